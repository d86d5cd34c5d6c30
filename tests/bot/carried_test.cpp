// carried_test.cpp: the search's carried static score. Each child's score is
// its parent's plus moveDelta of the move; these tests show that it equals
// evaluate of the child on every node of whole search trees and along
// random games, for every legal move, castling and promotion included.
#include <gtest/gtest.h>

#include "bot/bot.h"
#include "bot/score.h"
#include "tests/bot/bot_test_positions.h"

namespace {

// walk visits the full tree below pos to depth plies (no cut-offs), carrying
// score down as the search does, and checks it against evaluate at every
// node. It returns the number of nodes checked.
long walk(const Pos& pos, int depth, int score) {
    EXPECT_EQ(score, evaluate(pos));
    if (score != evaluate(pos) || depth == 0) return 1;
    long nodes = 1;
    for (const Move& m : genLegal(pos))
        nodes += walk(applyMove(pos, m), depth - 1, score + botscore::moveDelta(pos, m));
    return nodes;
}

TEST(CarriedScore, EqualsEvaluateOnEveryNodeOfTheTrees) {
    long nodes = 0;
    for (int i = 0; i < BENCH_POSITION_COUNT; i += 3) nodes += walk(benchPos(i), 2, evaluate(benchPos(i)));
    for (const char* f : TACTICAL_FENS) nodes += walk(fen(f), 3, evaluate(fen(f)));
    EXPECT_GT(nodes, 10000);
}

TEST(CarriedScore, EqualsEvaluateAlongRandomGames) {
    // Random games from the start and from the suite, every legal move of
    // every position on the way checked; castling and promotions must occur.
    int castles = 0, promotions = 0, captures = 0;
    std::vector<Pos> starts;
    Pos start;
    initPos(start);
    for (int k = 0; k < 4; ++k) starts.push_back(start);
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i) starts.push_back(benchPos(i));
    for (const char* f : TACTICAL_FENS) starts.push_back(fen(f));
    std::mt19937 rng(11);
    for (const Pos& s : starts) {
        Pos p = s;
        for (int ply = 0; ply < 200; ++ply) {
            const MoveList moves = genLegal(p);
            if (moves.empty()) break;
            const int score = evaluate(p);
            for (const Move& m : moves) {
                const Pos child = applyMove(p, m);
                ASSERT_EQ(score + botscore::moveDelta(p, m), evaluate(child));
                castles += isKingTwoStep(p.board[m.from], m);
                promotions += m.promo != 0;
                captures += p.board[m.to] != EMPTY;
            }
            p = applyMove(p, moves[static_cast<int>(rng() % static_cast<std::uint32_t>(moves.size()))]);
        }
    }
    EXPECT_GT(castles, 0);
    EXPECT_GT(promotions, 0);
    EXPECT_GT(captures, 0);
}

}  // namespace
