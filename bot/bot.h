// bot.h: the bot that always plays Black. The static evaluation, the
// fixed-depth alpha-beta search and the choice of the bot's reply.
#pragma once

#include <cstdint>

#include "core/chess.h"

// Scores are signed 32-bit, from White's point of view.
// INF stands for infinity: no reachable score comes near it.
constexpr int INF = 999999;
// A mated side to move scores -(MATE + depth) for White, MATE + depth for
// Black, depth being the remaining depth, so the quicker mate scores more.
// No static score with both kings on the board comes near it.
constexpr int MATE = 50000;

// Material values, indexed by piece type (0 empty .. 6 king). The king's
// 20000 cancels while both kings are on the board.
inline constexpr int PIECE_VAL[7] = {0, 100, 320, 330, 500, 900, 20000};

// evaluate returns the static score of the board: material, the centre
// bonus and pawn advancement. Side to move and castling play no part.
int evaluate(const Pos& pos);

// alphabeta returns the fail-soft minimax score of pos searched to depth
// plies within (alpha, beta); mates and stalemates are scored at every node.
int alphabeta(const Pos& pos, int depth, int alpha, int beta);

// The bot's strength levels, 0 (the weakest) to LEVEL_COUNT - 1 (full
// strength): the game's three level buttons, the engine's Level option.
inline constexpr int LEVEL_COUNT = 3;

// botDepth returns the search depth D of a strength level: 1, 2, or 3 for
// level 2 and every level other than 0 and 1.
int botDepth(int level);

// chooseBotMove returns the bot's reply for pos (Black to move, with at
// least one legal move) at the given level: an entry of genLegal(pos), with
// its promotion piece. Level 0 draws one number from rand(), and a second
// one when it plays at random; levels 1 and 2 draw none. Called without a
// legal move it draws nothing and returns {0, 0, 0}, which is no move.
Move chooseBotMove(const Pos& pos, int level);

// BotChoice: the bot's reply, whether it was drawn at random (level 0's
// unsearched half) rather than chosen by the search, and for a searched
// reply its score: alphabeta's, White's view, of the position after it at
// depth botDepth(level) - 1 (0 for a random one).
struct BotChoice {
    Move move;
    bool random;
    int score;
};

// botChoice is chooseBotMove telling also how the move was chosen: the same
// move from the same draws of rand().
BotChoice botChoice(const Pos& pos, int level);

// botChoiceCounted is botChoice (the same reply from the same draws) that
// also counts the positions its search visits into nodes: one for every
// candidate's child and one for every position searched below it, a leaf
// included; 0 for a random reply or none. The game calls botChoice, whose
// search counts nothing.
BotChoice botChoiceCounted(const Pos& pos, int level, std::int64_t& nodes);

// botSearchNodes returns the number of positions that the searched reply at
// this level (for level 0 its searching half) visits, counted as
// botChoiceCounted counts them; it draws nothing.
std::int64_t botSearchNodes(const Pos& pos, int level);
