// generator_test.cpp: the fast move generator against the literal one. At
// every node of perft trees, along seeded random playouts and on seeded
// boards built round the generator's shortcuts (checks, double checks, pins,
// castling paths, kings side by side, two kings of the mover, pawns on the
// first and last rows), genLegal must give the literal list entry for entry,
// countLegal its length and hasLegalMove whether it is empty.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/bitboard.h"
#include "core/rules.h"
#include "engine/notation.h"
#include "reference/rules.h"
#include "tests/property/random_board.h"

// The board readers and the set helpers are checked by their own names.
using namespace bitboard;

namespace {

// The square sets the generator reads from a board, cell by cell.
::testing::AssertionResult setsMatchCells(const BoardSets& s, const Pos& p) {
    Bits white = 0, black = 0;
    for (int sq = 0; sq < 64; ++sq) {
        if (p.board[sq] > 0) white |= bitAt(sq);
        if (p.board[sq] < 0) black |= bitAt(sq);
    }
    if (s.white() != white || s.black() != black || s.occupied() != (white | black))
        return ::testing::AssertionFailure() << "colours of " << writeFen(p);
    for (int code = -KING; code <= KING; ++code) {
        if (code == EMPTY) continue;
        Bits want = 0;
        for (int sq = 0; sq < 64; ++sq)
            if (p.board[sq] == code) want |= bitAt(sq);
        if (s.of(code) != want) return ::testing::AssertionFailure() << "code " << code << " of " << writeFen(p);
    }
    for (const int side : {WHITE, BLACK}) {
        const Kinds k = side == WHITE ? kindsOf<WHITE>(s) : kindsOf<BLACK>(s);
        const Bits byType[] = {k.pawns, k.knights, k.bishops, k.rooks, k.queens, k.kings};
        for (int type = PAWN; type <= KING; ++type)
            if (byType[type - PAWN] != s.of(type * side))
                return ::testing::AssertionFailure() << "kind " << type * side << " of " << writeFen(p);
    }
    return ::testing::AssertionSuccess();
}

// sameAsReference compares the three functions with the literal list on p.
::testing::AssertionResult sameAsReference(const Pos& p) {
    const MoveList want = referenceGenLegal(p);
    const MoveList got = genLegal(p);
    if (!(got == want))
        return ::testing::AssertionFailure()
               << writeFen(p) << "\n  genLegal:  " << movesText(got) << "\n  reference: " << movesText(want);
    if (countLegal(p) != want.size())
        return ::testing::AssertionFailure()
               << writeFen(p) << "\n  countLegal says " << countLegal(p) << " for a list of " << want.size();
    if (hasLegalMove(p) == want.empty())
        return ::testing::AssertionFailure()
               << writeFen(p) << "\n  hasLegalMove says " << !want.empty() << " for a list of " << want.size();
    return ::testing::AssertionSuccess();
}

// checkTree compares at every node of the legal move tree of p that has
// plies left and returns the leaf count, or -1 at the first difference.
long long checkTree(const Pos& p, int depth) {
    if (depth == 0) return 1;
    EXPECT_TRUE(sameAsReference(p));
    if (::testing::Test::HasFailure()) return -1;
    long long leaves = 0;
    for (const Move& m : genLegal(p)) {
        const long long n = checkTree(applyMove(p, m), depth - 1);
        if (n < 0) return -1;
        leaves += n;
    }
    return leaves;
}

struct TreeCase {
    const char* name;
    const char* fen;
    int depth;
};

// Positions whose trees are full of promotions, castling, pins and checks.
const TreeCase TREES[] = {
    {"initial", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3},
    {"kiwipete, Black", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1", 3},
    {"rook and pawns, pins", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4},
    {"promotions and checks", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3},
    {"promotion in the centre", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3},
    {"symmetric middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3},
    {"promotion race", "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 3},
    {"castling under fire", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 3},
    {"two White kings", "r3k2r/8/8/3K4/8/8/8/R3K2R w KQkq - 0 1", 3},
    {"two White kings, one behind the other", "4k3/8/8/8/8/8/3K4/r3K2R w K - 0 1", 3},
};

TEST(SpeedGenerator, BoardReadersAgreeWithTheCells) {
    for (int i = 0; i < 4000; ++i) {
        const Pos p = randomBoard(41, i);
        ASSERT_TRUE(setsMatchCells(readBoard(p.board), p)) << "board " << i;
        ASSERT_TRUE(setsMatchCells(readBoardPortable(p.board), p)) << "board " << i;
        ASSERT_TRUE(setsMatchCells(readBoardHalves(p.board), p)) << "board " << i;
#if VELKARIS_X86_SSE2
#if VELKARIS_SSE2_AT_RUN_TIME
        if (!cpuHere().sse2) continue;
#endif
        ASSERT_TRUE(setsMatchCells(readBoardSse2(p.board), p)) << "board " << i;
#endif
    }
}

// The set helpers of the counter and of the list against a square-by-square
// reading: sets of every density (sparse, dense, one half empty), the empty
// and the full set, and each single square.
TEST(SpeedGenerator, SetHelpersAgreeWithASquareBySquareReading) {
    Rng rng{5};
    std::vector<Bits> sets = {0, ~Bits{0}, 0xFFFFFFFFull, ~Bits{0} << 32};
    for (int sq = 0; sq < 64; ++sq) sets.push_back(bitAt(sq));
    for (int i = 0; i < 3000; ++i) {
        const Bits a = rng.next(), b = rng.next();
        const Bits mixed[] = {a, a & b, a & b & rng.next(), a | b, a & 0xFFFFFFFFull, a & ~Bits{0} << 32};
        sets.insert(sets.end(), std::begin(mixed), std::end(mixed));
    }
    for (const Bits set : sets) {
        std::vector<int> up, down;
        for (int sq = 0; sq < 64; ++sq)
            if (set & bitAt(sq)) up.push_back(sq);
        down.assign(up.rbegin(), up.rend());
        ASSERT_EQ(popCount(set), static_cast<int>(up.size())) << std::hex << set;
#if VELKARIS_POPCNT_AT_RUN_TIME
        if (cpuHere().popcnt) {
            ASSERT_EQ(popCountHw(set), static_cast<int>(up.size())) << std::hex << set;
        }
#endif
        std::vector<int> seen;
        untilAscending(set, [&seen](int sq) {
            seen.push_back(sq);
            return false;
        });
        ASSERT_EQ(seen, up) << std::hex << set;
        seen.clear();
        untilDescending(set, [&seen](int sq) {
            seen.push_back(sq);
            return false;
        });
        ASSERT_EQ(seen, down) << std::hex << set;
        if (set) {
            ASSERT_EQ(lowestSquare(set), up.front()) << std::hex << set;
            ASSERT_EQ(highestSquare(set), up.back()) << std::hex << set;
            // Stopping: the walk ends at the first square whose call says so.
            seen.clear();
            EXPECT_TRUE(untilAscending(set, [&seen](int sq) {
                seen.push_back(sq);
                return true;
            }));
            ASSERT_EQ(seen, std::vector<int>{up.front()});
        }
    }
}

TEST(SpeedGenerator, MatchesTheReferenceAtEveryNodeOfPerftTrees) {
    for (const TreeCase& t : TREES) {
        SCOPED_TRACE(t.name);
        const long long leaves = checkTree(fenPos(t.fen), t.depth);
        ASSERT_GE(leaves, 0);
        if (std::string(t.name) == "initial") {
            EXPECT_EQ(leaves, 197281);
        }
    }
}

TEST(SpeedGenerator, MatchesTheReferenceAlongRandomPlayouts) {
    Rng rng{7};
    for (const TreeCase& t : TREES) {
        SCOPED_TRACE(t.name);
        for (int game = 0; game < 40; ++game) {
            Pos p = fenPos(t.fen);
            for (int ply = 0; ply < 120; ++ply) {
                ASSERT_TRUE(sameAsReference(p)) << "game " << game << ", ply " << ply;
                const MoveList moves = genLegal(p);
                if (moves.empty()) break;
                p = applyMove(p, moves[rng.below(moves.size())]);
            }
        }
    }
}

// trickyBoard returns a seeded board built round the shortcuts: the mover's
// king (sometimes two of them, or none) with enemy line pieces aimed at it
// through zero, one or two pieces of either side, enemy knights, pawns and
// kings close by, pawns of both sides on any row, and often kings and rooks
// at home with random castling rights.
Pos trickyBoard(Rng& rng) {
    Pos p{};
    const int side = rng.chance(50) ? WHITE : BLACK;
    const auto put = [&p](int sq, int code) { p.board[sq] = static_cast<std::int8_t>(code); };
    const auto anyFree = [&p, &rng] {
        int sq = rng.below(64);
        while (p.board[sq] != EMPTY) sq = (sq + 1) & 63;
        return sq;
    };

    const bool atHome = rng.chance(40);
    const int home = side == WHITE ? SQ_E1 : SQ_E8;
    int king = atHome ? home : rng.below(64);
    const int kingPolicy = rng.below(20);  // 0: no king, 1..3: a second one close by
    if (kingPolicy != 0) put(king, KING * side);
    if (kingPolicy >= 1 && kingPolicy <= 3) {
        const int r = rowOf(king) + rng.below(5) - 2, c = colOf(king) + rng.below(5) - 2;
        if (onBoard(r, c)) put(squareAt(r, c), KING * side);
    }
    if (atHome || rng.chance(20)) {
        const int row = rowOf(home);
        if (rng.chance(80)) put(squareAt(row, 0), ROOK * side);
        if (rng.chance(80)) put(squareAt(row, 7), ROOK * side);
    }

    // Enemy line pieces on the king's lines, with blockers in between.
    for (int i = 0, n = 1 + rng.below(4); i < n; ++i) {
        const int d = rng.below(8);
        int r = rowOf(king), c = colOf(king);
        const int blockers = rng.below(3);
        for (int b = 0; b <= blockers; ++b) {
            const int gap = 1 + rng.below(3);
            for (int g = 0; g < gap; ++g) r += steps::dirs[d].dr, c += steps::dirs[d].dc;
            if (!onBoard(r, c) || p.board[squareAt(r, c)] != EMPTY) break;
            if (b == blockers) {
                const int liner = d < 4 ? (rng.chance(60) ? ROOK : QUEEN) : (rng.chance(60) ? BISHOP : QUEEN);
                put(squareAt(r, c), -liner * side);
            } else {
                const int owner = rng.chance(75) ? side : -side;
                put(squareAt(r, c), (1 + rng.below(5)) * owner);
            }
        }
    }
    // Close attackers and any other pieces, pawns of both sides on any row.
    for (int i = 0, n = rng.below(3); i < n; ++i) {
        const int k = rng.below(8), r = rowOf(king) + steps::kn[k].dr, c = colOf(king) + steps::kn[k].dc;
        if (onBoard(r, c) && p.board[squareAt(r, c)] == EMPTY) put(squareAt(r, c), -KNIGHT * side);
    }
    if (rng.chance(60)) put(anyFree(), -KING * side);
    for (int i = 0, n = rng.below(8); i < n; ++i) put(anyFree(), rng.chance(50) ? PAWN : -PAWN);
    for (int i = 0, n = rng.below(8); i < n; ++i) put(anyFree(), (1 + rng.below(6)) * (rng.chance(50) ? 1 : -1));
    if (atHome && rng.chance(50)) {
        // Empty the path between king and rooks so that castling comes in question.
        for (int c = 1; c < 7; ++c)
            if (c != 4) p.board[squareAt(rowOf(home), c)] = EMPTY;
    }
    p.side = side;
    p.castle = static_cast<std::uint8_t>(rng.chance(50) ? 15 : rng.below(16));
    return p;
}

TEST(SpeedGenerator, MatchesTheReferenceOnBoardsBuiltRoundTheShortcuts) {
    Rng rng{11};
    for (int i = 0; i < 20000; ++i) {
        const Pos p = trickyBoard(rng);
        ASSERT_TRUE(sameAsReference(p)) << "board " << i;
        ASSERT_TRUE(sameAsReference(mirrorBoard(p))) << "mirror of board " << i;
    }
}

TEST(SpeedGenerator, MatchesTheReferenceOnAnyBoard) {
    for (int i = 0; i < 8000; ++i) {
        const Pos p = randomBoard(29, i);
        ASSERT_TRUE(sameAsReference(p)) << "board " << i << ": " << describe(p);
        // Play on from each one a little, so that children of odd boards count too.
        const MoveList moves = genLegal(p);
        for (int j = 0; j < moves.size() && j < 4; ++j)
            ASSERT_TRUE(sameAsReference(applyMove(p, moves[j]))) << "child " << j << " of board " << i;
    }
}

#if VELKARIS_CPUID
// The choice is only as good as what cpuHere() says of the processor, so the
// test is told from outside what the processor has: VELKARIS_CPU_HAS lists
// it among sse2 and popcnt, by spaces, or says none (the no-sse2 stage sets
// it for each emulated model). Unset, the processor is the machine's own,
// which has SSE2 as every x86-64 processor does.
TEST(RunTimeChoice, SeesWhatTheProcessorHas) {
    const CpuFeatures& here = cpuHere();
    const char* told = std::getenv("VELKARIS_CPU_HAS");
    if (!told) {
        EXPECT_TRUE(here.sse2);
        return;
    }
    bool sse2 = false, popcnt = false;
    std::istringstream words(told);
    for (std::string word; words >> word;) {
        if (word == "sse2")
            sse2 = true;
        else if (word == "popcnt")
            popcnt = true;
        else
            ASSERT_EQ(word, "none") << "VELKARIS_CPU_HAS=" << told;
    }
    EXPECT_EQ(here.sse2, sse2) << "VELKARIS_CPU_HAS=" << told;
    EXPECT_EQ(here.popcnt, popcnt) << "VELKARIS_CPU_HAS=" << told;
}
#endif

}  // namespace
