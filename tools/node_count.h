// node_count.h: the number of positions searched for one reply, counted by
// separate passes, so that the timed bot carries no counter: the literal
// search (the full legal list at every node) with a counter, walking the
// tree of the literal choice (each candidate in list order, a full window
// for each) or that of the bot's choice (the candidates likeliest first,
// each bounded by the best score so far, captures first below them).
// checkNodeCount compares the bot's pass with the real search before
// anything is timed. The bot benchmark and the UCI engine's info lines
// report these counts.
#pragma once

#include <cstdint>

#include "core/chess.h"

// searchedReplyNodes returns the number of positions searched by a reply
// at this level (level 0's searching half for level 0): one for every
// candidate's child and one for every position below it, in the bot's
// choice (bot) or in the literal one.
std::int64_t searchedReplyNodes(const Pos& pos, int level, bool bot);

// checkNodeCount returns true when the bot's counting pass scores every
// candidate of pos, in the bot's windows and order, exactly as the bot's
// search does and picks the move chooseBotMove picks.
bool checkNodeCount(const Pos& pos, int level);
