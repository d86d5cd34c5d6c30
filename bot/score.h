// score.h: inside the bot. The evaluation as a table of piece-square values,
// and the change that one move makes to it, so that the search carries each
// position's score down from its parent instead of adding up 64 squares at
// every leaf.
#pragma once

#include <cstdint>
#include <vector>

#include "bot.h"

namespace botscore {

// Square bonus: 20 on the four centre squares, 8 on the twelve squares
// around them, 0 elsewhere; one bonus per square at most.
constexpr int centreBonus(int sq) {
    const int r = sq >> 3, c = sq & 7;
    if (r >= 3 && r <= 4 && c >= 3 && c <= 4) return 20;
    if (r >= 2 && r <= 5 && c >= 2 && c <= 5) return 8;
    return 0;
}

// The value of each piece code (index code + 6) on each square, White
// positive: material, square bonus and 6 per row a pawn has advanced. The
// empty code's row is all 0. evaluate is the sum of one entry per square.
struct PieceSquare {
    int v[13][64];
    constexpr PieceSquare() : v() {
        for (int code = -6; code <= 6; ++code)
            for (int sq = 0; sq < 64; ++sq) {
                if (code == 0) continue;
                const int t = code < 0 ? -code : code;
                int x = PIECE_VAL[t] + centreBonus(sq);
                if (code == 1) x += 6 * (6 - (sq >> 3));
                if (code == -1) x += 6 * ((sq >> 3) - 1);
                v[code + 6][sq] = code > 0 ? x : -x;
            }
    }
    constexpr int at(int code, int sq) const { return v[code + 6][sq]; }
};
inline constexpr PieceSquare PST{};

// moveDelta returns evaluate(applyMove(p, m)) - evaluate(p) for a move that
// meets applyMove's preconditions: for every square that applyMove writes,
// the value of its new content less that of its old. These are the origin
// (left empty), the destination (the piece or its promotion, over whatever
// stood there) and, for the king's two-square move to g1, c1, g8 or c8, the
// rook's corner (emptied) and the square beside the king (the rook written),
// whatever they held before; a corner that is also the origin (a king
// starting on a1 or a8) is already empty when the rook's move comes.
inline int moveDelta(const Pos& p, const Move& m) {
    const std::int8_t* b = p.board;
    const int piece = b[m.from];
    const int arriving = m.promo ? m.promo * p.side : piece;
    int d = PST.at(arriving, m.to) - PST.at(piece, m.from) - PST.at(b[m.to], m.to);
    if (isKingTwoStep(piece, m)) {
        const CastleRook rook = castleRookFor(m.to);
        if (rook.corner >= 0) {
            const int cornerHeld = rook.corner == m.from ? EMPTY : b[rook.corner];
            d += PST.at(rook.code, rook.to) - PST.at(b[rook.to], rook.to) - PST.at(cornerHeld, rook.corner);
        }
    }
    return d;
}

// Candidates: the moves of a bot reply with their own change of the score
// (delta[i] for moves[i]) and the order in which the choice takes them,
// lowest change first, equal changes in list order.
struct Candidates {
    std::vector<int> order, delta;
};
Candidates likeliestFirst(const Pos& pos, const MoveList& moves);

// NoCount and Count: what the search does at each position it visits,
// chosen when it is compiled. The game's search counts nothing (NoCount, an
// empty struct whose visit does no work); Count adds one to *nodes for every
// position visited: every node the search is called on and every leaf that
// a depth-1 node scores, whether it was proved to have a move or not.
struct NoCount {
    void visit() const {}
};
struct Count {
    std::int64_t* nodes;
    void visit() const { ++*nodes; }
};

// Origin: how the searched position came about. LegalMove: by a legal move
// (from genLegal) of the side not to move, whose king (the first in index
// order) is therefore not in check. Any: nothing is known of it.
enum class Origin : bool { Any, LegalMove };

// Order: the order in which every node of the search tries its moves. List:
// list order, alphabeta's. CapturesFirst: the captures first, then the other
// moves, each in list order; the score is then that of alphabeta only where
// alphabeta's is exact (strictly inside the window); outside it, it lies on
// the same side of the window, which is all that the bot's choice asks.
enum class Order : bool { List, CapturesFirst };

// search is alphabeta for a position whose evaluate(pos) is score, reached
// as origin says, its nodes' moves taken in order. counter visits pos and
// every position below it that the search reaches.
template <class Counter = NoCount>
int search(const Pos& pos, int depth, int alpha, int beta, int score, Origin origin, Order order,
           Counter counter = Counter{});

// Lowest: lowestLeaf's answer, the index of a move and its child's score.
// lowestLeaf returns the index, in moves (the legal moves of pos, whose
// evaluate is score), of the first move whose child has the lowest depth-0
// score (its evaluation, or its mate or stalemate score), and that score;
// counter visits every child.
struct Lowest {
    int index, score;
};
template <class Counter = NoCount>
Lowest lowestLeaf(const Pos& pos, const MoveList& moves, int score, Counter counter = Counter{});

}  // namespace botscore
