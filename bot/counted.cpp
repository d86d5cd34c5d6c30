// counted.cpp: the bot's search and choice built with a counter of the
// positions visited (botscore::Count), for the UCI engine's info line and the
// bot benchmark. It is a library of its own (velkaris_bot_counted), so that
// the game's program, which links velkaris_bot alone, holds no counter.
#include "choice_impl.h"
#include "search_impl.h"

// The counting search.
template int botscore::search(const Pos&, int, int, int, int, botscore::Origin, botscore::Order, botscore::Count);
template botscore::Lowest botscore::lowestLeaf(const Pos&, const MoveList&, int, botscore::Count);

BotChoice botChoiceCounted(const Pos& pos, int level, std::int64_t& nodes) {
    nodes = 0;
    return botchoice::choice(pos, level, botscore::Count{&nodes});
}

std::int64_t botSearchNodes(const Pos& pos, int level) {
    const MoveList moves = genLegal(pos);
    std::int64_t nodes = 0;
    if (!moves.empty()) botchoice::searchedChoice(pos, moves, level, botscore::Count{&nodes});
    return nodes;
}
