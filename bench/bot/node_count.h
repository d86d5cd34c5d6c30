// node_count.h: the number of positions the bot's search visits for one
// reply, counted by a separate pass: the literal search (the full legal list
// at every node) with a counter, so that the timed bot carries none. The
// pass follows exactly the tree that alphabeta walks (same moves in the same
// order, same windows, same cut-offs); checkNodeCount compares its scores
// with the real search before anything is timed.
#pragma once

#include <cstdint>

#include "core/chess.h"

// searchedReplyNodes returns the number of alphabeta calls made by a reply
// that searches at this level (level 0's searching half for level 0): one
// for every candidate's child and one for every position below it.
std::int64_t searchedReplyNodes(const Pos& pos, int level);

// checkNodeCount returns true when the counting pass scores every candidate
// of pos exactly as alphabeta does and picks the move chooseBotMove picks.
bool checkNodeCount(const Pos& pos, int level);
