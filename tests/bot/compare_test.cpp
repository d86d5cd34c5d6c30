// compare_test.cpp: the search and the bot's choice against their literal
// readings (reference/rules.h), which generate the full move
// list at every node, the leaves included. The real search only asks at a
// leaf whether a legal move exists; these tests show that it returns the
// same score for every position, depth and window, inside or outside it,
// and that, built to count, it visits as many positions as the literal one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "bot/bot.h"
#include "bot/score.h"
#include "core/rules.h"
#include "reference/rules.h"
#include "tests/bot/bot_test_positions.h"
#include "tests/property/random_board.h"

namespace {

// The positions searched: the benchmark suite, the tactical list, and
// positions of random play from the start, from the suite and from the
// tactical list (so that many leaves are mates, stalemates or kingless).
std::vector<Pos> comparisonPositions(int randomCount) {
    std::vector<Pos> out;
    for (const char* f : BENCH_POSITIONS) out.push_back(fen(f));
    for (const char* f : TACTICAL_FENS) out.push_back(fen(f));
    Pos start;
    initPos(start);
    for (const Pos& p : randomPlayPositions(start, randomCount, 1, 60, 1)) out.push_back(p);
    for (const char* f : TACTICAL_FENS)
        for (const Pos& p : randomPlayPositions(fen(f), 3, 1, 12, 2)) out.push_back(p);
    return out;
}

struct Window {
    int alpha, beta;
};

// The windows tried around a position's true score v: the full one, narrow
// ones on either side of v, closed and inverted ones, windows wholly above
// or below v (the fail-soft results), and the mate bounds.
std::vector<Window> windowsAround(int v) {
    return {{-INF, INF},     {v - 1, v + 1},   {v, v},          {v - 1, v},         {v, v + 1},      {v + 1, v + 60},
            {v - 60, v - 1}, {v + 30, v - 30}, {INF, -INF},     {-INF, v},          {v, INF},        {-INF, -INF},
            {INF, INF},      {-50000, 50000},  {v - 7, v + 13}, {-MATE - 3, -MATE}, {MATE, MATE + 3}};
}

// compareAt checks every window at one depth and counts the results that
// lie outside their window, so that the fail-soft cases are known to occur.
// The search built to count walks the same tree in list order: the same
// score, and one position per call of the reference, the leaves that the
// search proves to have a move without a call included.
void compareAt(int depth, const std::vector<Pos>& positions, int* outside) {
    for (const Pos& p : positions) {
        const int v = referenceAlphabeta(p, depth, -INF, INF);
        for (const Window& w : windowsAround(v)) {
            std::int64_t visited = 0, literal = 0;
            const int got = alphabeta(p, depth, w.alpha, w.beta);
            ASSERT_EQ(got, referenceAlphabeta(p, depth, w.alpha, w.beta, &literal))
                << "depth " << depth << " window " << w.alpha << " " << w.beta << " side " << p.side;
            ASSERT_EQ(botscore::search(p, depth, w.alpha, w.beta, evaluate(p), botscore::Origin::Any,
                                       botscore::Order::List, botscore::Count{&visited}),
                      got);
            ASSERT_EQ(visited, literal) << "depth " << depth << " window " << w.alpha << " " << w.beta;
            if (w.alpha < w.beta && (got <= w.alpha || got >= w.beta)) ++*outside;
        }
    }
}

TEST(AlphabetaMatchesReference, DepthsZeroToTwo) {
    const std::vector<Pos> positions = comparisonPositions(60);
    int outside = 0;
    for (int depth = 0; depth <= 2; ++depth) compareAt(depth, positions, &outside);
    EXPECT_GT(outside, 0);
}

TEST(AlphabetaMatchesReference, DepthThree) {
    // The tactical list and its random continuations, up to 32 legal moves
    // (busier positions are searched to depth 2 below every candidate of the
    // level-2 choice).
    std::vector<Pos> positions;
    for (const char* f : TACTICAL_FENS) {
        positions.push_back(fen(f));
        for (const Pos& p : randomPlayPositions(fen(f), 2, 1, 8, 3)) positions.push_back(p);
    }
    positions.erase(
        std::remove_if(positions.begin(), positions.end(), [](const Pos& p) { return genLegal(p).size() > 32; }),
        positions.end());
    int outside = 0;
    compareAt(3, positions, &outside);
    EXPECT_GT(outside, 0);
}

// Leaves that the search must not take for positions with a move: a mate
// by a discovered check, where the mated side still has a pawn push far
// from its king; a stalemate in which the only piece besides the king is
// pinned; a mate by castling. Each with the colours swapped, searched at
// depths 1 and 2 in every window (a closed one scores the first move alone).
TEST(AlphabetaMatchesReference, MatesAndStalematesBehindALine) {
    const char* fens[] = {
        "k5rr/8/8/7n/8/8/P7/7K b - - 0 1",      // the knight's every move uncovers the h-file: mate
        "4k2b/8/8/8/8/1p6/1Np5/K7 b - - 0 1",   // king moves leave White stalemated, the knight pinned
        "4k2r/8/5K1p/8/7n/8/P7/4r3 b k - 0 1",  // only castling mates: the king takes g7 from White
    };
    for (const char* f : fens) {
        for (const Pos& p : {fen(f), mirrorBoard(fen(f))})
            for (int depth = 1; depth <= 2; ++depth)
                for (const Window& w : windowsAround(referenceAlphabeta(p, depth, -INF, INF)))
                    EXPECT_EQ(alphabeta(p, depth, w.alpha, w.beta), referenceAlphabeta(p, depth, w.alpha, w.beta))
                        << f << " depth " << depth << " window " << w.alpha << " " << w.beta;
    }
}

TEST(ChooseBotMoveMatchesReference, SearchingLevels) {
    const int noDraws[2] = {0, 0};
    std::vector<Pos> positions;
    for (int i = 0; i < BENCH_POSITION_COUNT; i += 4) positions.push_back(fen(BENCH_POSITIONS[i]));
    for (const char* f : TACTICAL_FENS) positions.push_back(fen(f));
    Pos start;
    initPos(start);
    for (const Pos& p : randomPlayPositions(start, 30, 1, 60, 4)) positions.push_back(p);
    for (const char* f : TACTICAL_FENS)
        for (const Pos& p : randomPlayPositions(fen(f), 3, 1, 12, 5)) positions.push_back(p);
    int differ = 0;
    for (const Pos& p : positions) {
        if (p.side != BLACK || genLegal(p).empty()) continue;
        const Move one = chooseBotMove(p, 1), two = chooseBotMove(p, 2);
        ASSERT_EQ(one, referenceChooseBotMove(p, 1, noDraws));
        ASSERT_EQ(two, referenceChooseBotMove(p, 2, noDraws));
        if (one != two) ++differ;
    }
    EXPECT_GT(differ, 0);  // the two levels are told apart by these positions
}

// chooseSearching returns the reply at level, at level 0 from a seed whose
// first draw takes the searching half.
Move chooseSearching(const Pos& p, int level) {
    if (level == 0) {
        unsigned seed = 1;
        for (;; ++seed) {
            std::srand(seed);
            if (std::rand() % 100 >= 50) break;
        }
        std::srand(seed);
    }
    return chooseBotMove(p, level);
}

// orderedSearch is the bot's own search of a candidate's child: captures
// first at every node, the carried score started from evaluate.
int orderedSearch(const Pos& p, int depth, int alpha, int beta) {
    return botscore::search(p, depth, alpha, beta, evaluate(p), botscore::Origin::LegalMove,
                            botscore::Order::CapturesFirst);
}

// The bot's search with captures first keeps the promise that the choice
// relies on, for every window: a score strictly inside the window exactly,
// one at or below alpha at or below alpha, one at or above beta at or above
// beta; and it differs from alphabeta outside the window, so the order is
// really another.
TEST(OrderedSearch, ExactInsideTheWindowAndOnTheRightSideOutside) {
    std::vector<Pos> positions = comparisonPositions(30);
    positions.erase(std::remove_if(positions.begin(), positions.end(),
                                   [](const Pos& p) { return genLegal(p).empty() || inCheck(p, -p.side); }),
                    positions.end());  // made by a legal move: the other side is not in check
    int differ = 0;
    for (int depth = 1; depth <= 2; ++depth)
        for (const Pos& p : positions) {
            const int v = referenceAlphabeta(p, depth, -INF, INF);
            for (const Window& w : windowsAround(v)) {
                if (w.alpha >= w.beta) continue;
                const int r = orderedSearch(p, depth, w.alpha, w.beta);
                const bool kept = v <= w.alpha ? r <= w.alpha : v >= w.beta ? r >= w.beta : r == v;
                ASSERT_TRUE(kept) << "depth " << depth << " window " << w.alpha << " " << w.beta << ": " << r << " for "
                                  << v;
                differ += r != alphabeta(p, depth, w.alpha, w.beta);
            }
        }
    EXPECT_GT(differ, 0);
}

// The choice takes the candidates likeliest first and bounds each by the
// best score so far. Against the literal choice (a full window for every
// candidate, in list order) at every level, on the whole suite and on
// positions of random play, where mates in one and candidates sharing the
// lowest score both occur. The bounds' own promise is checked too: with the
// window (-INF, best) or (-INF, best + 1) a candidate scoring below the
// bound comes back exact, any other at or above it.
TEST(ChooseBotMoveMatchesReference, BoundedChoiceAtEveryLevel) {
    const int searching[2] = {50, 0};
    std::vector<Pos> positions;
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i) positions.push_back(benchPos(i));
    for (const char* f : TACTICAL_FENS) positions.push_back(fen(f));
    positions.push_back(fen("k7/2p2p2/8/8/8/8/8/7K b - - 0 1"));   // two pawn moves tie at every level
    positions.push_back(fen("6r1/8/8/8/8/r1k5/8/1K6 b - - 0 1"));  // a mate in two before a mate in one
    for (const char* f : TACTICAL_FENS)
        for (const Pos& p : randomPlayPositions(fen(f), 4, 1, 10, 6)) positions.push_back(p);
    Pos start;
    initPos(start);
    for (const Pos& p : randomPlayPositions(start, 12, 10, 60, 7)) positions.push_back(p);
    int ties = 0, matesInOne = 0, above = 0, exact = 0;
    for (const Pos& p : positions) {
        const MoveList moves = genLegal(p);
        if (p.side != BLACK || moves.empty()) continue;
        for (int level = 0; level <= 2; ++level) {
            // The literal choice worked out from the candidates' full-window
            // scores (alphabeta's full-window scores are the reference's, see
            // above), as referenceChooseBotMove does, which is also called at
            // the cheap levels; beside it the bounded searches of each candidate.
            const int d = botDepth(level);
            Move literal = moves[0];
            int best = INF, lowestCount = 0;
            for (const Move& m : moves) {
                const Pos child = applyMove(p, m);
                const int v = alphabeta(child, d - 1, -INF, INF);
                if (best < INF)
                    for (const int bound : {best, best + 1}) {
                        const int r = orderedSearch(child, d - 1, -INF, bound);
                        if (v < bound) {
                            ASSERT_EQ(r, v) << "level " << level;
                            ++exact;
                        } else {
                            ASSERT_GE(r, bound) << "level " << level;
                            ++above;
                        }
                    }
                if (v < best) {
                    best = v;
                    literal = m;
                    lowestCount = 1;
                } else {
                    lowestCount += v == best;
                }
            }
            if (level < 2) {
                ASSERT_EQ(literal, referenceChooseBotMove(p, level, searching));
            }
            ASSERT_EQ(chooseSearching(p, level), literal) << "level " << level;
            ties += lowestCount > 1;
            matesInOne += best == -MATE - (d - 1);
        }
    }
    EXPECT_GT(ties, 0);
    EXPECT_GT(matesInOne, 0);
    EXPECT_GT(above, exact);  // most candidates are cut short
}

TEST(ChooseBotMoveMatchesReference, OtherLevelsSearchLikeLevelTwo) {
    const int noDraws[2] = {0, 0};
    for (const char* f : TACTICAL_FENS) {
        const Pos p = fen(f);
        if (p.side != BLACK || genLegal(p).empty()) continue;
        const Move expected = referenceChooseBotMove(p, 2, noDraws);
        for (int level : {3, -1, 100}) EXPECT_EQ(chooseBotMove(p, level), expected) << f << " level " << level;
    }
}

// Level 0 with a seeded rand(): the draws are worked out by reseeding and
// calling rand() here, then handed to the reference. The call takes exactly
// one draw when the first is 50 or more (mod 100), two when it is below 50:
// the next rand() after the call must be the next number of the sequence.
TEST(ChooseBotMoveMatchesReference, LevelZeroDraws) {
    int randomHalf = 0, searchingHalf = 0;
    const std::vector<Pos> positions = comparisonPositions(40);
    unsigned seed = 1;
    for (const Pos& p : positions) {
        if (p.side != BLACK || genLegal(p).empty()) continue;
        for (int k = 0; k < 4; ++k, ++seed) {
            std::srand(seed);
            const int r1 = std::rand(), r2 = std::rand(), r3 = std::rand();
            const int draws[2] = {r1, r2};
            std::srand(seed);
            const Move got = chooseBotMove(p, 0);
            const int next = std::rand();
            ASSERT_EQ(got, referenceChooseBotMove(p, 0, draws)) << "seed " << seed;
            if (r1 % 100 < 50) {
                ASSERT_EQ(got, genLegal(p)[r2 % genLegal(p).size()]);
                ASSERT_EQ(next, r3) << "two draws expected, seed " << seed;
                ++randomHalf;
            } else {
                ASSERT_EQ(next, r2) << "one draw expected, seed " << seed;
                ++searchingHalf;
            }
        }
    }
    EXPECT_GT(randomHalf, 0);
    EXPECT_GT(searchingHalf, 0);
}

}  // namespace
