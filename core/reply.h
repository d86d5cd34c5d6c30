// reply.h: ReplyTest, a quick proof that the side to move after a move has
// a legal move, read from the position before the move. The search asks it
// at every leaf, where generating the child's moves would cost more than
// the rest of the leaf; where it cannot tell, hasLegalMove decides, so its
// answers only ever save work. Header only, so that it inlines into the
// search.
#pragma once

#include <cstdint>

#include "cell_words.h"
#include "chess.h"
#include "rules.h"

namespace reply_detail {

// Lines: for squares a and b on one row, column or diagonal, the entry of
// dirs that steps from a toward b; -1 for squares on no common line.
struct Lines {
    std::int8_t dir[64][64];
    constexpr Lines() : dir() {
        for (int a = 0; a < 64; ++a) {
            for (int b = 0; b < 64; ++b) dir[a][b] = -1;
            for (int d = 0; d < 8; ++d)
                for (int r = rowOf(a) + steps::dirs[d].dr, c = colOf(a) + steps::dirs[d].dc; onBoard(r, c);
                     r += steps::dirs[d].dr, c += steps::dirs[d].dc)
                    dir[a][squareAt(r, c)] = static_cast<std::int8_t>(d);
        }
    }
};
inline constexpr Lines LINES;

// aligned returns true when squares a and b share a row, a column or a diagonal.
inline bool aligned(int a, int b) { return LINES.dir[a][b] >= 0; }

// slides returns true when a piece of type t moves along dirs[d]: rooks and
// queens along rows and columns (0 to 3), bishops and queens along diagonals.
inline bool slides(int t, int d) { return t == QUEEN || t == (d < 4 ? ROOK : BISHOP); }

// indexStep is the change of square index of one step along dirs[d]; on a
// line between two squares of the board it never wraps.
inline int indexStep(int d) { return steps::dirs[d].dr * 8 + steps::dirs[d].dc; }

// Child: the board after a move that is not castling, read from the board
// before it: the origin empty, the arriving piece on the destination, every
// other square as it was.
struct Child {
    const std::int8_t* b;
    int from, to, arriving;
    int at(int sq) const { return sq == from ? EMPTY : sq == to ? arriving : b[sq]; }
};

// attacksKing returns true when the piece code on sq (of the child c)
// attacks k.
inline bool attacksKing(const Child& c, int sq, int code, int k) {
    const int t = code < 0 ? -code : code;
    const int dr = rowOf(k) - rowOf(sq), dc = colOf(k) - colOf(sq);
    const int adr = dr < 0 ? -dr : dr, adc = dc < 0 ? -dc : dc;
    switch (t) {
    case PAWN: return adc == 1 && dr == (code > 0 ? -1 : 1);  // a pawn attacks one row forward
    case KNIGHT: return adr * adc == 2;
    case KING: return adr <= 1 && adc <= 1;
    case EMPTY: return false;
    default: {
        const int d = LINES.dir[sq][k];
        if (d < 0 || !slides(t, d)) return false;
        const int step = indexStep(d);
        for (int x = sq + step; x != k; x += step)
            if (c.at(x) != EMPTY) return false;
        return true;
    }
    }
}

// opensLine returns true when the first piece of the child c met walking
// from k through the square v (aligned with k) is a line piece of side s on
// its line: a check.
inline bool opensLine(const Child& c, int k, int v, int s) {
    const int d = LINES.dir[k][v];
    const int sr = steps::dirs[d].dr, sc = steps::dirs[d].dc;
    for (int r = rowOf(k) + sr, col = colOf(k) + sc; onBoard(r, col); r += sr, col += sc) {
        const int code = c.at(squareAt(r, col));
        if (code == EMPTY) continue;
        return code * s > 0 && slides(code * s, d);
    }
    return false;
}

}  // namespace reply_detail

// ReplyTest tells, for most moves of a position, without playing the move,
// that the side to move after it (the other side o) has a legal move; where
// it cannot tell, hasLegalMove of the child decides. It holds o's only king,
// not in check in the position, and a few moves of o's pieces that stand on
// no line through that king: a pawn's push onto an empty square, or a
// knight's jump or any other piece's first step onto a square that o does
// not hold. After the move of the side to move, o's king is still not in
// check unless a piece that arrived (the mover, or the rook of a castling)
// attacks it or a line through the square that was left opens onto it:
// every other attack was there before the move. Then any of those moves
// that is still there is legal: its piece leaves no line through the king,
// its destination only blocks lines, and no knight, pawn or king attack
// changes but by a capture. Such a move is gone only when its piece was
// taken or, for a push, a piece arrived on its square. A position whose
// other side has no king or several, or is in check, or has none of those
// moves, gets no shortcut.
struct ReplyTest {
    struct Mover {
        int from, to;
        bool push;
    };
    int king = -1;  // -1: no shortcut for this position
    int count = 0;
    Mover movers[4];

    // byLegalMove: pos was made by a legal move of o, so o's only king is not
    // in check there.
    ReplyTest(const Pos& pos, bool byLegalMove) {
        const int o = -pos.side;
        const std::int8_t* b = pos.board;
        const int k = onlyKing(b, KING * o);
        if (k < 0 || (!byLegalMove && isAttacked(pos, k, pos.side))) return;
        // o's pieces from o's own back rank on, where they stand thickest.
        const int first = o == WHITE ? 63 : 0, step = o == WHITE ? -1 : 1;
        for (int i = 0, sq = first; i < 64 && count < 4; ++i, sq += step) {
            const int t = b[sq] * o;
            if (t <= 0 || t == KING || reply_detail::aligned(sq, k)) continue;
            const int to = firstStep(b, sq, t, o);
            if (to >= 0) movers[count++] = {sq, to, t == PAWN};
        }
        if (count > 0) king = k;
    }

    // onlyKing returns the square of the one cell of b holding code, or -1
    // when none or several do. Four cells at a time, cell q + i byte i of the
    // word (cellWord32): a cell equal to code is a zero byte of w ^ code,
    // whose top bit stays clear in the sum below.
    static int onlyKing(const std::int8_t* b, int code) {
        const std::uint32_t pattern = 0x01010101u * static_cast<std::uint8_t>(code);
        int k = -1;
        for (int q = 0; q < 64; q += 4) {
            const std::uint32_t x = cellWord32(b + q) ^ pattern;
            std::uint32_t zero = ~(((x & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | x) & 0x80808080u;
            for (; zero; zero &= zero - 1) {
                if (k >= 0) return -1;
                int byte = 0;
                while (!(zero & (0x80u << (8 * byte)))) ++byte;
                k = q + byte;
            }
        }
        return k;
    }

    // firstStep returns a destination of the piece of type t and side o on sq
    // as described above, or -1.
    static int firstStep(const std::int8_t* b, int sq, int t, int o) {
        const int r = rowOf(sq), c = colOf(sq);
        if (t == PAWN) {
            const int f = r - o;
            return onBoard(f, c) && b[squareAt(f, c)] == EMPTY ? squareAt(f, c) : -1;
        }
        const steps::Step* table = t == KNIGHT ? steps::kn : steps::dirs;
        const int lo = t == BISHOP ? 4 : 0, hi = t == ROOK ? 4 : 8;
        for (int i = lo; i < hi; ++i) {
            const int rr = r + table[i].dr, cc = c + table[i].dc;
            if (onBoard(rr, cc) && b[squareAt(rr, cc)] * o <= 0) return squareAt(rr, cc);
        }
        return -1;
    }

    // hasReply returns true when the child that the legal move m makes from
    // pos surely has a legal move; false when that is not known.
    bool hasReply(const Pos& pos, const Move& m) const {
        if (king < 0 || m.to == king) return false;  // no shortcut, or the king is taken
        const int piece = pos.board[m.from];
        if (isKingTwoStep(piece, m)) {
            const CastleRook rook = castleRookFor(m.to);
            if (rook.corner >= 0) return hasReplyAfterCastling(pos, m, rook);
        }
        const reply_detail::Child c{pos.board, m.from, m.to, m.promo ? m.promo * pos.side : piece};
        if (reply_detail::attacksKing(c, m.to, c.arriving, king)) return false;
        if (reply_detail::aligned(m.from, king) && reply_detail::opensLine(c, king, m.from, pos.side)) return false;
        for (int i = 0; i < count; ++i)
            if (movers[i].from != m.to && !(movers[i].push && movers[i].to == m.to)) return true;
        return false;
    }

    // hasReplyAfterCastling: the same when m castles, moving rook. The
    // child is played: it has two new pieces (the king and the rook beside
    // it) and two emptied squares, the king's and the corner, which opens no
    // line: beyond a corner lies the edge.
    bool hasReplyAfterCastling(const Pos& pos, const Move& m, const CastleRook& rook) const {
        const Pos q = applyMove(pos, m);
        const int rookTo = rook.to, corner = rook.corner, s = pos.side;
        const reply_detail::Child c{q.board, -1, -1, EMPTY};
        if (q.board[king] != -KING * s) return false;
        if (reply_detail::attacksKing(c, m.to, q.board[m.to], king) ||
            reply_detail::attacksKing(c, rookTo, q.board[rookTo], king))
            return false;
        if (reply_detail::aligned(m.from, king) && reply_detail::opensLine(c, king, m.from, s)) return false;
        for (int i = 0; i < count; ++i) {
            const Mover& v = movers[i];
            if (v.from == m.to || v.from == rookTo || v.from == corner) continue;
            if (!(v.push && (v.to == m.to || v.to == rookTo))) return true;
        }
        return false;
    }
};
