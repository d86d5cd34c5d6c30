// movegen.cpp: genLegal, the only source of moves, countLegal and hasLegalMove. Each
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
//
// One generator serves three sinks: the list (genLegal), the counter
// (countLegal, which adds up each piece's destinations as a population count
// and lists nothing) and the test for a first move (hasLegalMove). A sink that
// needs each move in order gets them one by one; the others get whole sets.
#include "bitboard.h"
#include "rules.h"

// The generator is written in the square sets of bitboard.h.
using namespace bitboard;

namespace {

// PawnSets: the destinations of a set of the mover's pawns, by kind of move,
// as the board allows them (the king test aside). A pawn with no forward
// row shifts off the board and has none.
struct PawnSets {
    Bits single;   // one square forward onto an empty square
    Bits dbl;      // two squares forward from the start row, both empty
    Bits towardA;  // captures of an enemy piece toward file a
    Bits towardH;  // captures toward file h
};

constexpr Bits FILE_A = 0x0101010101010101ull;
constexpr Bits FILE_H = FILE_A << 7;
constexpr Bits rowSet(int row) { return Bits{0xFF} << (row * 8); }

// pawnSetsFor: White pawns step toward rank 8 (index - 8), Black toward rank
// 1 (index + 8); a White pawn from row 6 reaches row 4 through row 5, a Black
// one from row 1 row 3 through row 2.
template <int SIDE>
PawnSets pawnSetsFor(Bits pawns, Bits empty, Bits enemy) {
    PawnSets ps;
    if constexpr (SIDE == WHITE) {
        ps.single = (pawns >> 8) & empty;
        ps.dbl = ((ps.single & rowSet(5)) >> 8) & empty;
        ps.towardA = ((pawns & ~FILE_A) >> 9) & enemy;
        ps.towardH = ((pawns & ~FILE_H) >> 7) & enemy;
    } else {
        ps.single = (pawns << 8) & empty;
        ps.dbl = ((ps.single & rowSet(2)) << 8) & empty;
        ps.towardA = ((pawns & ~FILE_A) << 7) & enemy;
        ps.towardH = ((pawns & ~FILE_H) << 9) & enemy;
    }
    return ps;
}

// Gen: what one call knows about the position, all read from its board.
struct Gen {
    const std::int8_t* b;
    int side;
    std::uint8_t castle;
    Bits own, enemy, occ;
    // The enemy's pieces by the way they attack: pawns, knights, kings, the
    // line movers (rooks and queens) and the diagonal movers (bishops, queens).
    Bits ePawns, eKnights, eKings, eRQ, eBQ;
    int enemyIndex;    // the enemy's row of STEPS.pawnFrom
    int pawnIndex;     // the row whose entries are the squares the mover's pawn attacks
    int firstKing;     // the mover's first king in index order
    Bits checkers;     // enemy pieces attacking the (only) king
    Bits checkMask;    // where a move of any other piece must land
    Bits pinned;       // the mover's pieces pinned to the king
    Bits pinRay[64];   // for each pinned square: its line from the king to the pinner
    BoardSets planes;  // the board's bit planes
    PawnSets pawns;    // the destinations of the mover's pawns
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
    g.planes = readBoard(p.board);
    const BoardSets& s = g.planes;
    constexpr int side = SIDE, e = -SIDE;
    g.b = p.board;
    g.side = side;
    g.castle = p.castle;
    g.own = side == WHITE ? s.white() : s.black();
    g.enemy = side == WHITE ? s.black() : s.white();
    g.occ = s.occupied();
    const Kinds theirs = kindsOf<e>(s);
    g.ePawns = theirs.pawns;
    g.eKnights = theirs.knights;
    g.eKings = theirs.kings;
    g.eRQ = theirs.rooks | theirs.queens;
    g.eBQ = theirs.bishops | theirs.queens;
    g.enemyIndex = e == WHITE ? 0 : 1;
    g.pawnIndex = side == WHITE ? 1 : 0;
    g.pawns = pawnSetsFor<SIDE>(s.of(PAWN * side), ~g.occ, g.enemy);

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
            if (squareBit(first) & liners) {
                g.checkers |= squareBit(first);
                g.checkMask = ray ^ STEPS.ray[d][first];
            } else if (squareBit(first) & g.own) {
                const Bits beyond = STEPS.ray[d][first] & g.occ;
                if (!beyond) continue;
                const int second = nearest(d, beyond);
                if (squareBit(second) & liners) {
                    g.pinned |= squareBit(first);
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

// The sinks take the moves of one piece: add(from, to, promo) one move,
// ascending(from, targets, promo) one move to each square of the set in index
// order, descending(from, targets) the same in reverse index order. Each
// returns true to stop the generation. A sink with EACH set must see every
// move in list order; one without it only counts sets, so the generator may
// pass a piece's destinations as one set.

// rays passes the moves along dirs[D] to dirs[LAST], each ray walked outward.
template <int D, int LAST, class Sink>
bool rays(const Gen& g, int from, Bits allowed, Sink& sink) {
    if constexpr (!Sink::EACH) {
        if constexpr (D == 0 && LAST == 3) return sink.ascending(from, rookAttacks(from, g.occ) & allowed, 0);
        if constexpr (D == 4 && LAST == 7) return sink.ascending(from, bishopAttacks(from, g.occ) & allowed, 0);
        return sink.ascending(from, (rookAttacks(from, g.occ) | bishopAttacks(from, g.occ)) & allowed, 0);
    } else {
        const Bits targets = rayAttack(D, from, g.occ) & allowed;
        if (rayAscends(D) ? sink.ascending(from, targets, 0) : sink.descending(from, targets)) return true;
        if constexpr (D < LAST) return rays<D + 1, LAST>(g, from, allowed, sink);
        return false;
    }
}

// pawnMoves: single push, double push from the start row, then the captures
// toward file a and toward file h; a pawn with no forward row has none. The
// moves are those of the pawn sets that start on from.
template <class Sink>
bool pawnMoves(const Gen& g, int from, Bits allowed, Sink& sink) {
    const int side = g.side, r = rowOf(from), c = colOf(from);
    const int f = r - side;
    if (f < 0 || f > 7) return false;
    const int promo = f == (side == WHITE ? 0 : 7) ? QUEEN : 0;
    const int ahead = squareAt(f, c);
    if (g.pawns.single & allowed & squareBit(ahead)) {
        if (sink.add(from, ahead, promo)) return true;
    }
    if (r == (side == WHITE ? 6 : 1)) {
        const int dbl = squareAt(side == WHITE ? 4 : 3, c);
        if ((g.pawns.dbl & allowed & squareBit(dbl)) && sink.add(from, dbl, 0)) return true;
    }
    // Both capture squares lie on the forward row, file a's first; a square
    // of the capture sets that this pawn attacks is an enemy piece it takes.
    const Bits caps = STEPS.pawnFrom[g.pawnIndex][from] & (g.pawns.towardA | g.pawns.towardH);
    return sink.ascending(from, caps & allowed, promo);
}

// kingMoves: the neighbours in index order, then castling king side and
// queen side. With one king (LEGAL_ONLY) each neighbour is tested here, on the
// board without the king, so that no line piece sees through it.
template <bool LEGAL_ONLY, class Sink>
bool kingMoves(const Gen& g, int from, Sink& sink) {
    const Bits targets = STEPS.king[from] & ~g.own;
    if constexpr (LEGAL_ONLY) {
        const Bits occ = g.occ ^ squareBit(from);
        if (untilAscending(targets, [&](int to) { return !attacked(g, to, occ) && sink.add(from, to, 0); }))
            return true;
    } else {
        if (sink.ascending(from, targets, 0)) return true;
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
    if (kingSide && !attacked(g, home + 1, g.occ) && !attacked(g, home + 2, g.occ) && sink.add(from, home + 2, 0))
        return true;
    return queenSide && !attacked(g, home - 1, g.occ) && !attacked(g, home - 2, g.occ) && sink.add(from, home - 2, 0);
}

// pieceMoves passes the moves of the mover's piece on from to the sink.
template <bool LEGAL_ONLY, class Sink>
bool pieceMoves(const Gen& g, int from, Sink& sink) {
    Bits allowed = ~g.own;
    if constexpr (LEGAL_ONLY) {
        allowed &= g.checkMask;
        if (g.pinned & squareBit(from)) allowed &= g.pinRay[from];
    }
    switch (g.b[from] * g.side) {
    case PAWN: return pawnMoves(g, from, allowed, sink);
    case KNIGHT: return sink.ascending(from, STEPS.knight[from] & allowed, 0);
    case BISHOP: return allowed && rays<4, 7>(g, from, allowed, sink);
    case ROOK: return allowed && rays<0, 3>(g, from, allowed, sink);
    case QUEEN: return allowed && rays<0, 7>(g, from, allowed, sink);
    case KING: return kingMoves<LEGAL_ONLY>(g, from, sink);
    default: return false;
    }
}

// generate passes the moves of every piece of the mover to the sink, in list
// order. LEGAL_ONLY: only the legal moves (one king); otherwise every candidate.
template <bool LEGAL_ONLY, class Sink>
bool generate(const Gen& g, Sink& sink) {
    for (Bits pieces = g.own; pieces; pieces &= pieces - 1)
        if (pieceMoves<LEGAL_ONLY>(g, lowestSquare(pieces), sink)) return true;
    return false;
}

// generateSets passes the same legal moves (one king) to a sink that takes
// sets, by kind of piece rather than by square: the pawns off the pins all
// at once, each kind of move as one set (two pawns may take on one square,
// so the capture sets stay apart), then the pinned pawns, the knights off the
// pins (a pinned knight never stays on its line), the line pieces and the king.
template <int SIDE, class Sink>
bool generateSets(const Gen& g, Sink& sink) {
    const Bits allowed = ~g.own & g.checkMask;
    if (allowed) {
        const Bits pawns = g.planes.of(PAWN * SIDE);
        const Bits pinnedPawns = pawns & g.pinned;
        const PawnSets ps = pinnedPawns ? pawnSetsFor<SIDE>(pawns ^ pinnedPawns, ~g.occ, g.enemy) : g.pawns;
        if (sink.ascending(-1, (ps.single | ps.dbl) & allowed, 0) || sink.ascending(-1, ps.towardA & allowed, 0) ||
            sink.ascending(-1, ps.towardH & allowed, 0))
            return true;
        const auto pinnedPawn = [&](int from) { return pawnMoves(g, from, allowed & g.pinRay[from], sink); };
        if (untilAscending(pinnedPawns, pinnedPawn)) return true;
        const Kinds s = kindsOf<SIDE>(g.planes);
        const auto knight = [&](int from) { return sink.ascending(from, STEPS.knight[from] & allowed, 0); };
        if (untilAscending(s.knights & ~g.pinned, knight)) return true;
        const auto within = [&](int from) { return g.pinned & squareBit(from) ? allowed & g.pinRay[from] : allowed; };
        const Bits queens = s.queens;
        const auto diagonal = [&](int from) { return rays<4, 7>(g, from, within(from), sink); };
        if (untilAscending(s.bishops | queens, diagonal)) return true;
        const auto line = [&](int from) { return rays<0, 3>(g, from, within(from), sink); };
        if (untilAscending(s.rooks | queens, line)) return true;
    }
    return kingMoves<true>(g, g.firstKing, sink);
}

// Append: the list, in order. A set is one piece's destinations, and no
// piece reaches more than 27 squares (a queen in the centre of an empty
// board): room for that many is made once per set. A list of a legal
// position (218 moves at most) so stays within the inline storage.
struct Append {
    static constexpr bool EACH = true;
    static constexpr int MOST_PER_PIECE = 27;
    MoveList& out;
    bool add(int from, int to, int promo) {
        out.push_back({from, to, promo});
        return false;
    }
    bool ascending(int from, Bits targets, int promo) {
        if (!targets) return false;
        Move* const first = out.room(MOST_PER_PIECE);
        Move* at = first;
        untilAscending(targets, [&at, from, promo](int to) {
            *at++ = {from, to, promo};
            return false;
        });
        out.grown(static_cast<int>(at - first));
        return false;
    }
    bool descending(int from, Bits targets) {
        if (!targets) return false;
        Move* const first = out.room(MOST_PER_PIECE);
        Move* at = first;
        untilDescending(targets, [&at, from](int to) {
            *at++ = {from, to, 0};
            return false;
        });
        out.grown(static_cast<int>(at - first));
        return false;
    }
};

// Count: the number of moves, each set added up at once; HW: by the
// processor's population count (only where CPUID reports it).
template <bool HW>
struct Count {
    static constexpr bool EACH = false;
    int n = 0;
    static int squares(Bits b) {
#if VELKARIS_POPCNT_AT_RUN_TIME
        if constexpr (HW) return popCountHw(b);
#endif
        return popCount(b);
    }
    bool add(int, int, int) {
        ++n;
        return false;
    }
    bool ascending(int, Bits targets, int) {
        n += squares(targets);
        return false;
    }
    bool descending(int, Bits targets) {
        n += squares(targets);
        return false;
    }
};

// First: stops at the first move.
struct First {
    static constexpr bool EACH = false;
    bool add(int, int, int) { return true; }
    bool ascending(int, Bits targets, int) { return targets != 0; }
    bool descending(int, Bits targets) { return targets != 0; }
};

// Literal: the literal filter in front of another sink, move by move. The
// mover's king (the mover of p, not of the child) must exist after the move
// and not be attacked by the other side.
template <class Sink>
struct Literal {
    static constexpr bool EACH = true;
    const Pos& p;
    Sink& next;
    bool add(int from, int to, int promo) {
        const Pos q = applyMove(p, {from, to, promo});
        const int k = findKing(q, p.side);
        return k >= 0 && !isAttacked(q, k, -p.side) && next.add(from, to, promo);
    }
    bool ascending(int from, Bits targets, int promo) {
        return untilAscending(targets, [&](int to) { return add(from, to, promo); });
    }
    bool descending(int from, Bits targets) {
        return untilDescending(targets, [&](int to) { return add(from, to, 0); });
    }
};

template <int SIDE, class Sink>
bool runFor(const Pos& p, Sink& sink) {
    Gen g;
    switch (setupFor<SIDE>(p, g)) {
    case ONE_KING:
        if constexpr (Sink::EACH)
            return generate<true>(g, sink);
        else
            return generateSets<SIDE>(g, sink);
    case MANY_KINGS: {
        Literal<Sink> filter{p, sink};
        return generate<false>(g, filter);
    }
    default: return false;
    }
}

template <class Sink>
bool run(const Pos& p, Sink& sink) {
    return p.side == WHITE ? runFor<WHITE>(p, sink) : runFor<BLACK>(p, sink);
}

#if VELKARIS_POPCNT_AT_RUN_TIME
// countWithPopcnt: countLegal compiled whole for the processor's population
// count.
VELKARIS_TARGET_POPCNT int countWithPopcnt(const Pos& p) {
    Count<true> sink;
    run(p, sink);
    return sink.n;
}
#endif

}  // namespace

MoveList genLegal(const Pos& p) {
    MoveList result;
    Append sink{result};
    run(p, sink);
    return result;
}

int countLegal(const Pos& p) {
#if VELKARIS_POPCNT_AT_RUN_TIME
    if (cpuHere().popcnt) return countWithPopcnt(p);
#endif
    Count<false> sink;
    run(p, sink);
    return sink.n;
}

bool hasLegalMove(const Pos& p) {
    First sink;
    return run(p, sink);
}
