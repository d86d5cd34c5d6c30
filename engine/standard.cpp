// standard.cpp: the legal moves of standard chess, built on the core's.
// The core's moves are all legal in standard chess: its castling asks for
// the same empty and unattacked squares, and its rights are cleared by the
// same moves. What it lacks is added here: a promotion to a rook, bishop or
// knight is legal exactly when the queen's is (the piece made does not
// change which squares the other side attacks), and an en-passant capture
// is tried on the board with the taken pawn removed.
#include "engine/standard.h"

#include <vector>

#include "core/rules.h"
#include "engine/notation.h"

namespace {

// The square of the pawn that an en-passant capture onto ep takes, for the
// side to move: one row beyond ep, seen from the mover.
int takenSquare(int ep, int side) { return ep + 8 * side; }

// The en-passant target's row for the side to move: rank 6 for White, 3 for Black.
int targetRow(int side) { return side == WHITE ? 2 : 5; }

int countOf(const Pos& p, int code) {
    int n = 0;
    for (const std::int8_t c : p.board) n += c == code;
    return n;
}

// The position after the en-passant capture m (its legality not tested).
Pos takeEnPassant(const Pos& p, const Move& m, int ep) {
    Pos q = applyMove(p, m);
    q.board[takenSquare(ep, p.side)] = EMPTY;
    return q;
}

}  // namespace

StdPos startStd() {
    StdPos s{};
    initPos(s.pos);
    s.ep = -1;
    return s;
}

bool readStdFen(std::string_view fen, StdPos& out, std::string& error) {
    Pos p{};
    if (!readFen(fen, p, error)) return false;
    for (int side : {WHITE, BLACK}) {
        const int kings = countOf(p, KING * side);
        if (kings != 1) {
            error = std::string("FEN has ") + std::to_string(kings) + (side == WHITE ? " White" : " Black") +
                    (kings == 1 ? " king" : " kings") + ", expected 1";
            return false;
        }
    }
    for (int col = 0; col < 8; ++col)
        for (int row : {0, 7})
            if (p.board[squareAt(row, col)] == PAWN || p.board[squareAt(row, col)] == -PAWN) {
                error = "FEN has a pawn on " + squareName(squareAt(row, col)) + ", on the first or last rank";
                return false;
            }
    if (inCheck(p, -p.side)) {
        error = std::string("FEN leaves ") + (p.side == WHITE ? "Black" : "White") + ", the side not to move, in check";
        return false;
    }

    // The en-passant field, the fourth: readFen has checked that it is "-"
    // or a square.
    const std::vector<std::string_view> fields = splitFields(fen);
    const int ep = fields.size() > 3 ? parseSquare(fields[3]) : -1;
    if (ep >= 0) {
        const int origin = ep - 8 * p.side;  // where the pawn that moved two squares started
        const int pawn = takenSquare(ep, p.side);
        if (rowOf(ep) != targetRow(p.side) || p.board[ep] != EMPTY || p.board[origin] != EMPTY ||
            p.board[pawn] != -PAWN * p.side) {
            error = "FEN en-passant square " + squareName(ep) + " was not just passed over by a " +
                    (p.side == WHITE ? "Black" : "White") + " pawn's two-square move";
            return false;
        }
    }
    out = StdPos{p, ep};
    return true;
}

MoveList standardMoves(const StdPos& s) {
    const Pos& p = s.pos;
    const MoveList core = genLegal(p);
    MoveList all;
    for (const Move& m : core) {
        all.push_back(m);
        if (m.promo == QUEEN)
            for (int piece : {ROOK, BISHOP, KNIGHT}) all.push_back(Move{m.from, m.to, piece});
    }
    if (s.ep < 0) return all;
    const int pawnRow = rowOf(takenSquare(s.ep, p.side));
    for (int dc : {-1, 1}) {
        const int col = colOf(s.ep) + dc;
        if (!onBoard(pawnRow, col) || p.board[squareAt(pawnRow, col)] != PAWN * p.side) continue;
        const Move m{squareAt(pawnRow, col), s.ep, 0};
        if (!inCheck(takeEnPassant(p, m, s.ep), p.side)) all.push_back(m);
    }
    return all;
}

bool isEnPassant(const StdPos& s, const Move& m) {
    const int piece = s.pos.board[m.from];
    return s.ep >= 0 && m.to == s.ep && (piece == PAWN || piece == -PAWN) && colOf(m.from) != colOf(m.to);
}

StdPos playStandard(const StdPos& s, const Move& m) {
    const int piece = s.pos.board[m.from];
    StdPos next{isEnPassant(s, m) ? takeEnPassant(s.pos, m, s.ep) : applyMove(s.pos, m), -1};
    if ((piece == PAWN || piece == -PAWN) && (m.to - m.from == 16 || m.from - m.to == 16))
        next.ep = (m.from + m.to) / 2;
    return next;
}

Pos mirrored(const Pos& pos) {
    Pos m{};
    for (int sq = 0; sq < 64; ++sq) m.board[sq ^ 56] = static_cast<std::int8_t>(-pos.board[sq]);
    m.side = -pos.side;
    // White's rights (bits 1, 2) and Black's (4, 8) change places.
    m.castle = static_cast<std::uint8_t>(((pos.castle & 3) << 2) | ((pos.castle >> 2) & 3));
    return m;
}

Move mirroredMove(const Move& m) { return Move{m.from ^ 56, m.to ^ 56, m.promo}; }
