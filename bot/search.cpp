// search.cpp: alphabeta, a fixed-depth fail-soft minimax search with
// alpha-beta cut-offs in list order. No transposition table, no quiescence.
//
// The static score is carried down the tree: a child's score is its
// parent's plus the change that the move makes (botscore::moveDelta), which
// equals evaluate of the child, and a depth-1 node proves for most of its
// leaves that they have a legal move without generating one (ReplyTest,
// core/reply.h), so a leaf costs little. Everything else is the search as
// written: every node generates its moves, scores mates and stalemates, and
// loops in list order with the same window updates and cut-offs, so
// alphabeta's score is the same for every window. Only the bot's choice asks
// for another order (Order::CapturesFirst: captures first), where all it needs is which
// side of its bound a score lies on (see choose.cpp).
//
// The search is built twice, chosen by its counter (search_impl.h): here the
// game's, which counts nothing (botscore::NoCount); in counted.cpp, a library
// of its own, the one behind the UCI engine's info line and the bot
// benchmark, which counts every position it visits (botscore::Count), the
// leaves that ReplyTest settles without a call included.
#include "search_impl.h"

// The game's search.
template int botscore::search(const Pos&, int, int, int, int, botscore::Origin, botscore::Order, botscore::NoCount);
template botscore::Lowest botscore::lowestLeaf(const Pos&, const MoveList&, int, botscore::NoCount);

int alphabeta(const Pos& pos, int depth, int alpha, int beta) {
    return botscore::search(pos, depth, alpha, beta, evaluate(pos), botscore::Origin::Any, botscore::Order::List);
}
