// movegen.cpp: genLegal, the only source of moves, and hasLegalMove. Each
// piece's candidates come in their fixed order (by origin square, then the
// piece's own order) and are kept when the mover's king is not attacked
// after the move.
//
// The king test is not made by playing each candidate on a copy. With one
// king of the mover on the board, the generator finds it once, knows which
// enemy pieces give check and which of the mover's pieces are pinned to it,
// and so knows before the move which squares each piece may go to: a pinned
// piece stays on its line, a check must be blocked or its piece captured,
// and a king's destination must not be attacked once the king has left its
// square. Castling needs no test after the move: its destination was tested
// before it, and the move opens no line onto it, since the rook lands between
// the king's old and new squares and beyond the rook's corner lies the edge.
// Boards with two kings of the mover (only the first in index order is the
// king the test looks at, and a move may change which one that is) take the
// literal way: every candidate played on a copy and tested. Without a king
// the mover has no legal move at all.
#include "bitboard.h"
#include "rules.h"

namespace {

// Gen: what one call knows about the position, all read from its board.
struct Gen {
    const std::int8_t* b;
    int side;
    std::uint8_t castle;
    Bits own, enemy, occ;
    // The enemy's pieces by the way they attack: pawns, knights, kings, the
    // line movers (rooks and queens) and the diagonal movers (bishops, queens).
    Bits ePawns, eKnights, eKings, eRQ, eBQ;
    int enemyIndex;   // the enemy's row of STEPS.pawnFrom
    int pawnIndex;    // the row whose entries are the squares the mover's pawn attacks
    int firstKing;    // the mover's first king in index order
    Bits checkers;    // enemy pieces attacking the (only) king
    Bits checkMask;   // where a move of any other piece must land
    Bits pinned;      // the mover's pieces pinned to the king
    Bits pinRay[64];  // for each pinned square: its line from the king to the pinner
};

enum Mode { NO_KING, ONE_KING, MANY_KINGS };

// attacked returns isAttacked(position, sq, -side) for the board with the
// given occupancy (the pieces themselves as in g): the cheap patterns first,
// the lines only when an enemy line piece stands on one of them.
inline bool attacked(const Gen& g, int sq, Bits occ) {
    if ((STEPS.knight[sq] & g.eKnights) | (STEPS.pawnFrom[g.enemyIndex][sq] & g.ePawns) | (STEPS.king[sq] & g.eKings))
        return true;
    if ((STEPS.rookLines[sq] & g.eRQ) && (rookAttacks(sq, occ) & g.eRQ)) return true;
    return (STEPS.bishopLines[sq] & g.eBQ) && (bishopAttacks(sq, occ) & g.eBQ);
}

// nearest returns the square of a non-empty set along dirs[d] that comes
// first when walking from the ray's origin.
inline int nearest(int d, Bits set) { return rayAscends(d) ? lowestSquare(set) : highestSquare(set); }

// setupFor fills g from the board and tells how the king test is to be made;
// with one king it also finds the checks and the pins. SIDE is the side to
// move, a constant, so that each piece's set takes a few operations.
template <int SIDE>
Mode setupFor(const Pos& p, Gen& g) {
    const BoardSets s = readBoard(p.board);
    constexpr int side = SIDE, e = -SIDE;
    g.b = p.board;
    g.side = side;
    g.castle = p.castle;
    g.own = side == WHITE ? s.white() : s.black();
    g.enemy = side == WHITE ? s.black() : s.white();
    g.occ = s.occupied();
    g.ePawns = s.of(PAWN * e);
    g.eKnights = s.of(KNIGHT * e);
    g.eKings = s.of(KING * e);
    const Bits eQueens = s.of(QUEEN * e);
    g.eRQ = s.of(ROOK * e) | eQueens;
    g.eBQ = s.of(BISHOP * e) | eQueens;
    g.enemyIndex = e == WHITE ? 0 : 1;
    g.pawnIndex = side == WHITE ? 1 : 0;

    const Bits kings = s.of(KING * side);
    if (!kings) return NO_KING;
    const int k = lowestSquare(kings);
    g.firstKing = k;
    if (moreThanOne(kings)) return MANY_KINGS;

    g.checkers =
        (STEPS.knight[k] & g.eKnights) | (STEPS.pawnFrom[g.enemyIndex][k] & g.ePawns) | (STEPS.king[k] & g.eKings);
    g.checkMask = g.checkers;
    g.pinned = 0;
    // Along each line from the king that holds an enemy line piece of the
    // right kind: that piece gives check when it is the first piece on the
    // line, and pins the first piece when that is the mover's and it comes next.
    if ((STEPS.rookLines[k] & g.eRQ) | (STEPS.bishopLines[k] & g.eBQ)) {
        for (int d = 0; d < 8; ++d) {
            const Bits liners = d < 4 ? g.eRQ : g.eBQ;
            const Bits ray = STEPS.ray[d][k];
            if (!(ray & liners)) continue;
            const int first = nearest(d, ray & g.occ);
            if (bitAt(first) & liners) {
                g.checkers |= bitAt(first);
                g.checkMask = ray ^ STEPS.ray[d][first];
            } else if (bitAt(first) & g.own) {
                const Bits beyond = STEPS.ray[d][first] & g.occ;
                if (!beyond) continue;
                const int second = nearest(d, beyond);
                if (bitAt(second) & liners) {
                    g.pinned |= bitAt(first);
                    g.pinRay[first] = ray ^ STEPS.ray[d][second];
                }
            }
        }
    }
    if (!g.checkers)
        g.checkMask = ~Bits{0};
    else if (moreThanOne(g.checkers))
        g.checkMask = 0;  // only the king can answer two checks
    return ONE_KING;
}

Mode setup(const Pos& p, Gen& g) { return p.side == WHITE ? setupFor<WHITE>(p, g) : setupFor<BLACK>(p, g); }

// The emitters pass each move to the sink, which returns true to stop.

template <class Sink>
bool emitAscending(int from, Bits targets, Sink& sink) {
    for (; targets; targets &= targets - 1)
        if (sink(from, lowestSquare(targets), 0)) return true;
    return false;
}

template <class Sink>
bool emitDescending(int from, Bits targets, Sink& sink) {
    while (targets) {
        const int to = highestSquare(targets);
        targets ^= bitAt(to);
        if (sink(from, to, 0)) return true;
    }
    return false;
}

// rays emits the moves along dirs[D] to dirs[LAST], each ray walked outward.
template <int D, int LAST, class Sink>
bool rays(const Gen& g, int from, Bits allowed, Sink& sink) {
    const Bits targets = rayAttack(D, from, g.occ) & allowed;
    if (rayAscends(D) ? emitAscending(from, targets, sink) : emitDescending(from, targets, sink)) return true;
    if constexpr (D < LAST) return rays<D + 1, LAST>(g, from, allowed, sink);
    return false;
}

// pawnMoves: single push, double push from the start row, then the captures
// toward file a and toward file h; a pawn with no forward row has none.
template <class Sink>
bool pawnMoves(const Gen& g, int from, Bits allowed, Sink& sink) {
    const int side = g.side, r = rowOf(from), c = colOf(from);
    const int f = r - side;
    if (f < 0 || f > 7) return false;
    const int promo = f == (side == WHITE ? 0 : 7) ? QUEEN : 0;
    const int ahead = squareAt(f, c);
    if (g.b[ahead] == EMPTY) {
        if ((allowed & bitAt(ahead)) && sink(from, ahead, promo)) return true;
        if (r == (side == WHITE ? 6 : 1)) {
            const int dbl = squareAt(side == WHITE ? 4 : 3, c);
            if (g.b[dbl] == EMPTY && (allowed & bitAt(dbl)) && sink(from, dbl, 0)) return true;
        }
    }
    // Both capture squares lie on the forward row, file a's first.
    for (Bits caps = STEPS.pawnFrom[g.pawnIndex][from] & g.enemy & allowed; caps; caps &= caps - 1)
        if (sink(from, lowestSquare(caps), promo)) return true;
    return false;
}

// kingMoves: the neighbours in index order, then castling king side and
// queen side. With one king (LEGAL_ONLY) each neighbour is tested here, on the
// board without the king, so that no line piece sees through it.
template <bool LEGAL_ONLY, class Sink>
bool kingMoves(const Gen& g, int from, Sink& sink) {
    const Bits targets = STEPS.king[from] & ~g.own;
    if constexpr (LEGAL_ONLY) {
        const Bits occ = g.occ ^ bitAt(from);
        for (Bits t = targets; t; t &= t - 1) {
            const int to = lowestSquare(t);
            if (!attacked(g, to, occ) && sink(from, to, 0)) return true;
        }
    } else {
        if (emitAscending(from, targets, sink)) return true;
    }

    const int home = g.side == WHITE ? SQ_E1 : SQ_E8;
    if (from != home) return false;
    const std::int8_t* b = g.b;
    const int rook = ROOK * g.side, rights = g.side == WHITE ? 0 : 2;
    const std::uint8_t castle = static_cast<std::uint8_t>(g.castle >> rights);
    const bool kingSide = (castle & CASTLE_WK) && b[home + 1] == EMPTY && b[home + 2] == EMPTY && b[home + 3] == rook;
    const bool queenSide = (castle & CASTLE_WQ) && b[home - 4] == rook && b[home - 3] == EMPTY &&
                           b[home - 2] == EMPTY && b[home - 1] == EMPTY;
    if (!kingSide && !queenSide) return false;
    // No castling in check: the check is that of the first king.
    if (LEGAL_ONLY ? g.checkers != 0 : attacked(g, g.firstKing, g.occ)) return false;
    if (kingSide && !attacked(g, home + 1, g.occ) && !attacked(g, home + 2, g.occ) && sink(from, home + 2, 0))
        return true;
    return queenSide && !attacked(g, home - 1, g.occ) && !attacked(g, home - 2, g.occ) && sink(from, home - 2, 0);
}

// generate passes the moves of every piece of the mover to the sink, in list
// order. LEGAL_ONLY: only the legal moves (one king); otherwise every candidate.
template <bool LEGAL_ONLY, class Sink>
bool generate(const Gen& g, Sink& sink) {
    for (Bits pieces = g.own; pieces; pieces &= pieces - 1) {
        const int from = lowestSquare(pieces);
        Bits allowed = ~g.own;
        if constexpr (LEGAL_ONLY) {
            allowed &= g.checkMask;
            if (g.pinned & bitAt(from)) allowed &= g.pinRay[from];
        }
        switch (g.b[from] * g.side) {
        case PAWN:
            if (pawnMoves(g, from, allowed, sink)) return true;
            break;
        case KNIGHT:
            if (emitAscending(from, STEPS.knight[from] & allowed, sink)) return true;
            break;
        case BISHOP:
            if (allowed && rays<4, 7>(g, from, allowed, sink)) return true;
            break;
        case ROOK:
            if (allowed && rays<0, 3>(g, from, allowed, sink)) return true;
            break;
        case QUEEN:
            if (allowed && rays<0, 7>(g, from, allowed, sink)) return true;
            break;
        case KING:
            if (kingMoves<LEGAL_ONLY>(g, from, sink)) return true;
            break;
        default: break;
        }
    }
    return false;
}

// The sinks: append to a list, or stop at the first move.
struct Append {
    MoveList& out;
    bool operator()(int from, int to, int promo) {
        out.push_back({from, to, promo});
        return false;
    }
};

struct First {
    bool operator()(int, int, int) { return true; }
};

// Literal: the literal filter in front of another sink. The mover's king
// (the mover of p, not of the child) must exist after the move and not be
// attacked by the other side.
template <class Sink>
struct Literal {
    const Pos& p;
    Sink& next;
    bool operator()(int from, int to, int promo) {
        const Pos q = applyMove(p, {from, to, promo});
        const int k = findKing(q, p.side);
        return k >= 0 && !isAttacked(q, k, -p.side) && next(from, to, promo);
    }
};

template <class Sink>
bool run(const Pos& p, Sink& sink) {
    Gen g;
    switch (setup(p, g)) {
    case ONE_KING: return generate<true>(g, sink);
    case MANY_KINGS: {
        Literal<Sink> filter{p, sink};
        return generate<false>(g, filter);
    }
    default: return false;
    }
}

}  // namespace

MoveList genLegal(const Pos& p) {
    MoveList result;
    Append sink{result};
    run(p, sink);
    return result;
}

bool hasLegalMove(const Pos& p) {
    First sink;
    return run(p, sink);
}
