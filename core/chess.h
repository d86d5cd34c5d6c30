// chess.h: the vocabulary of the rules core. Squares, sides, piece codes,
// castling bits, the position and move records, the move list and the two
// step tables. Plain data only; the functions live in rules.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

// Squares: index = row * 8 + column. Row 0 is rank 8, row 7 is rank 1;
// column 0 is file a. So a8 = 0, h8 = 7, e1 = 60, h1 = 63.
constexpr int rowOf(int sq) { return sq >> 3; }
constexpr int colOf(int sq) { return sq & 7; }
constexpr int squareAt(int row, int col) { return row * 8 + col; }
// The one test for "on the board": steps are added to row and column
// separately, so no step wraps from one edge to the other.
constexpr bool onBoard(int row, int col) { return (unsigned)row < 8u && (unsigned)col < 8u; }

// Sides are multipliers: a piece code is type * side, the opponent is -side.
constexpr int WHITE = 1;
constexpr int BLACK = -1;

// Piece types; a piece code is type * side (White +1..+6, Black -1..-6).
constexpr int EMPTY = 0;
constexpr int PAWN = 1;
constexpr int KNIGHT = 2;
constexpr int BISHOP = 3;
constexpr int ROOK = 4;
constexpr int QUEEN = 5;
constexpr int KING = 6;

// Castling rights. A set bit only says that no move has yet started or ended
// on the king's or that rook's home square; bits are cleared, never set.
constexpr std::uint8_t CASTLE_WK = 1;
constexpr std::uint8_t CASTLE_WQ = 2;
constexpr std::uint8_t CASTLE_BK = 4;
constexpr std::uint8_t CASTLE_BQ = 8;

// Squares the rules name.
constexpr int SQ_A8 = 0, SQ_B8 = 1, SQ_C8 = 2, SQ_D8 = 3, SQ_E8 = 4, SQ_F8 = 5, SQ_G8 = 6, SQ_H8 = 7;
constexpr int SQ_A1 = 56, SQ_B1 = 57, SQ_C1 = 58, SQ_D1 = 59, SQ_E1 = 60, SQ_F1 = 61, SQ_G1 = 62, SQ_H1 = 63;

// The position: 64 piece codes, the side to move and the castling bits.
// No pointers, no cached king squares, no en-passant square, no counters.
struct Pos {
    std::int8_t board[64];
    std::int32_t side;
    std::uint8_t castle;
};

inline bool operator==(const Pos& a, const Pos& b) {
    return a.side == b.side && a.castle == b.castle && std::memcmp(a.board, b.board, 64) == 0;
}
inline bool operator!=(const Pos& a, const Pos& b) { return !(a == b); }

// A move: origin, destination and the promotion type (0 or QUEEN). Castling
// is the king's two-file move alone; a capture is a move onto a piece.
struct Move {
    std::int32_t from;
    std::int32_t to;
    std::int32_t promo;
};

inline bool operator==(const Move& a, const Move& b) { return a.from == b.from && a.to == b.to && a.promo == b.promo; }
inline bool operator!=(const Move& a, const Move& b) { return !(a == b); }

// isKingTwoStep returns true when piece, moved by m, is a king going two
// squares along its row: castling, whose rook applyMove moves with it when
// m ends on g1, c1, g8 or c8 (castleRookFor).
constexpr bool isKingTwoStep(int piece, const Move& m) {
    return (piece == KING || piece == -KING) && (m.to - m.from == 2 || m.from - m.to == 2);
}

// CastleRook: the rook's part of a castling: the corner it leaves, the
// square beside the king that it goes to, and its code.
struct CastleRook {
    int corner, to, code;
};

// castleRookFor returns the rook's part of the king's two-square move that
// ends on kingTo; for a square other than g1, c1, g8 and c8, corner is -1.
constexpr CastleRook castleRookFor(int kingTo) {
    switch (kingTo) {
    case SQ_G1: return {SQ_H1, SQ_F1, ROOK};
    case SQ_C1: return {SQ_A1, SQ_D1, ROOK};
    case SQ_G8: return {SQ_H8, SQ_F8, -ROOK};
    case SQ_C8: return {SQ_A8, SQ_D8, -ROOK};
    default: return {-1, -1, EMPTY};
    }
}

// MoveList: an ordered, growable sequence of moves, owned by value. The first
// INLINE_MOVES entries live inside the object (a legal position has at most
// 218 moves), so the lists of normal play never touch the heap; beyond that
// the list moves to heap storage and keeps growing, so that any board
// content fits. The order of the entries is the order of appending.
class MoveList {
public:
    static constexpr int INLINE_MOVES = 256;

    MoveList() = default;
    MoveList(const MoveList& o) { assign(o); }
    MoveList(MoveList&& o) noexcept { take(o); }
    MoveList& operator=(const MoveList& o) {
        if (this != &o) {
            n = 0;
            assign(o);
        }
        return *this;
    }
    MoveList& operator=(MoveList&& o) noexcept {
        if (this != &o) {
            heap.reset();
            cap = INLINE_MOVES;
            take(o);
        }
        return *this;
    }

    void push_back(const Move& m) {
        if (n == cap) grow();
        data()[n++] = m;
    }
    // room returns where the next k entries go, growing the storage first if
    // they would not fit; grown(j) then counts the j <= k entries written
    // there. For a producer that appends several entries at a time.
    Move* room(int k) {
        while (n + k > cap) grow();
        return data() + n;
    }
    void grown(int j) { n += j; }
    int size() const { return n; }
    bool empty() const { return n == 0; }
    void clear() { n = 0; }
    Move& operator[](int i) { return data()[i]; }
    const Move& operator[](int i) const { return data()[i]; }
    Move* begin() { return data(); }
    Move* end() { return data() + n; }
    const Move* begin() const { return data(); }
    const Move* end() const { return data() + n; }

    // The first entry with this origin and destination, or nullptr.
    const Move* find(int from, int to) const {
        for (const Move& m : *this)
            if (m.from == from && m.to == to) return &m;
        return nullptr;
    }

private:
    Move* data() { return heap ? heap.get() : inl; }
    const Move* data() const { return heap ? heap.get() : inl; }
    void grow() {
        int ncap = cap * 2;
        std::unique_ptr<Move[]> h(new Move[static_cast<std::size_t>(ncap)]);
        std::memcpy(h.get(), data(), sizeof(Move) * static_cast<std::size_t>(n));
        heap = std::move(h);
        cap = ncap;
    }
    void assign(const MoveList& o) {
        if (o.n > cap) {
            heap.reset(new Move[static_cast<std::size_t>(o.cap)]);
            cap = o.cap;
        }
        std::memcpy(data(), o.data(), sizeof(Move) * static_cast<std::size_t>(o.n));
        n = o.n;
    }
    void take(MoveList& o) {
        if (o.heap) {
            heap = std::move(o.heap);
            cap = o.cap;
        } else {
            std::memcpy(inl, o.inl, sizeof(Move) * static_cast<std::size_t>(o.n));
        }
        n = o.n;
        o.n = 0;
        o.cap = INLINE_MOVES;
    }

    int n = 0;
    int cap = INLINE_MOVES;
    std::unique_ptr<Move[]> heap;
    Move inl[INLINE_MOVES];
};

inline bool operator==(const MoveList& a, const MoveList& b) {
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The two step tables, for the rules core and its tests.
namespace steps {

// A (row step, column step) pair of the step tables.
struct Step {
    int dr;
    int dc;
};

// Knight steps. Their order fixes the order of knight moves in every list.
inline constexpr Step kn[8] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, -1}, {2, 1}};

// Sliding directions: 0..3 the rook lines (toward rank 8, rank 1, file a,
// file h), 4..7 the diagonals (toward a8, h8, a1, h1).
inline constexpr Step dirs[8] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

}  // namespace steps
