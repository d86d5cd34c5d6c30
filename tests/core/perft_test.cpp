// perft_test.cpp: leaf counts of the legal move tree. The published perft
// figures assume en passant and all four promotion pieces, which these rules
// do not have, so each count below says why it holds here:
//  - "published": no en-passant capture and no promotion can occur within
//    the depth (or the board has no pawns), so the move trees are the same
//    and the published figure holds as it stands;
//  - "published - X": the differing moves are all at the last ply, where
//    they are leaves, and the published break-down counts them;
//  - "independent": no such derivation; the figure was computed by the
//    literal reference generator and matched by an independent legal-move
//    generator restricted to these rules (standard legal moves less en
//    passant and under-promotion).
#include <gtest/gtest.h>

#include "engine/notation.h"
#include "tools/perft.h"

namespace {

struct PerftCase {
    const char* fen;
    int depth;
    std::uint64_t leaves;
};

constexpr char START[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Castling both ways for both sides, pins along the back ranks, checks.
constexpr char KIWIPETE[] = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
// A rook and pawn ending: pins along the fifth rank, checks, pawn races.
constexpr char ENDING[] = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
// White in check, Black's b2 pawn promoting by capture; and its mirror.
constexpr char PROMO_CHECK[] = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
constexpr char PROMO_CHECK_MIRROR[] = "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1";
// A promotion by capture at once, a knight on f2 forking.
constexpr char PROMO_CAPTURE[] = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";
// Six pawns one step from promotion, with and without capture.
constexpr char PROMOTIONS[] = "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1";
// No pawns: kings and rooks with every castling right.
constexpr char CASTLING[] = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
constexpr char SHORT_CASTLE[] = "8/8/8/8/8/8/6k1/4K2R w K - 0 1";

const PerftCase CASES[] = {
    // Published: the earliest en-passant capture is at ply 5 and the
    // earliest promotion later still.
    {START, 1, 20},
    {START, 2, 400},
    {START, 3, 8902},
    {START, 4, 197281},
    // Published 4865609 less its 258 en-passant captures, all at ply 5.
    {START, 5, 4865351},
    // Published; no en passant is possible at ply 1, no promotion at ply 2.
    {KIWIPETE, 1, 48},
    // Published 2039 less its one en-passant capture (a2a4 b4a3).
    {KIWIPETE, 2, 2038},
    {KIWIPETE, 3, 97766},    // independent
    {KIWIPETE, 4, 4068217},  // independent
    // Published; no en passant or promotion within two plies.
    {ENDING, 1, 14},
    {ENDING, 2, 191},
    // Published 2812 less its two en-passant captures at ply 3.
    {ENDING, 3, 2810},
    {ENDING, 4, 43087},   // independent
    {ENDING, 5, 671300},  // independent
    // Published; White has no promotion at ply 1.
    {PROMO_CHECK, 1, 6},
    // Published 264 has 48 promotions at ply 2, the leaves: 12 moves with
    // four pieces each; here one piece each, 264 - 48 + 12.
    {PROMO_CHECK, 2, 228},
    {PROMO_CHECK, 3, 8083},    // independent
    {PROMO_CHECK, 4, 320639},  // independent
    // The mirror image with the colours swapped has the same tree.
    {PROMO_CHECK_MIRROR, 1, 6},
    {PROMO_CHECK_MIRROR, 2, 228},
    {PROMO_CHECK_MIRROR, 3, 8083},
    {PROMO_CHECK_MIRROR, 4, 320639},
    // Published 44 has d7xc8 with four pieces; here one: 44 - 3.
    {PROMO_CAPTURE, 1, 41},
    {PROMO_CAPTURE, 2, 1373},     // independent
    {PROMO_CAPTURE, 3, 54007},    // independent
    {PROMO_CAPTURE, 4, 1806790},  // independent
    // Published 24 has g2g1, g2xf1 and g2xh1 with four pieces each; here
    // 24 - 12 + 3.
    {PROMOTIONS, 1, 15},
    {PROMOTIONS, 2, 210},     // independent
    {PROMOTIONS, 3, 3253},    // independent
    {PROMOTIONS, 4, 47828},   // independent
    {PROMOTIONS, 5, 807048},  // independent
    // Published: no pawns, so nothing differs at any depth.
    {CASTLING, 1, 26},
    {CASTLING, 2, 568},
    {CASTLING, 3, 13744},
    {CASTLING, 4, 314346},
    {SHORT_CASTLE, 1, 12},
    {SHORT_CASTLE, 2, 38},
    {SHORT_CASTLE, 3, 564},
    {SHORT_CASTLE, 4, 2219},
    {SHORT_CASTLE, 5, 37735},
};

TEST(Perft, CountsTheLeavesOfEachTree) {
    for (const PerftCase& c : CASES) {
        SCOPED_TRACE(std::string(c.fen) + " depth " + std::to_string(c.depth));
        EXPECT_EQ(perft(fenPos(c.fen), c.depth), c.leaves);
    }
}

TEST(Perft, DepthZeroIsOneLeaf) {
    EXPECT_EQ(perft(fenPos(START), 0), 1u);
    EXPECT_EQ(perft(fenPos("R6k/6pp/8/8/8/8/8/6K1 b - - 0 1"), 0), 1u);  // even when mated
    EXPECT_EQ(perft(fenPos("R6k/6pp/8/8/8/8/8/6K1 b - - 0 1"), 3), 0u);
}

}  // namespace
