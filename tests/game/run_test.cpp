// run_test.cpp: the program's run (runGame) against the recording fake: the
// game set up before the window is opened, the window shown and its loop
// run, and a window that cannot be made ending the run at once with exit
// code 0 instead of waiting for ever in a loop that no window can end.
#include <cstdlib>
#include <vector>

#include "core/rules.h"
#include "tests/game/game_support.h"

namespace {

std::vector<CallKind> kinds() {
    std::vector<CallKind> out;
    for (const PlatformCall& c : fake::calls()) out.push_back(c.kind);
    return out;
}

struct RunCase {
    bool windowMade;
    std::vector<CallKind> calls;
};

}  // namespace

TEST(RunGame, OpensTheWindowOnTheSetUpGameAndEndsWithZero) {
    const RunCase CASES[] = {
        {true, {CallKind::OpenMainWindow, CallKind::ShowMainWindow, CallKind::MessageLoop}},
        {false, {CallKind::OpenMainWindow}},
    };
    Pos initial;
    initPos(initial);
    for (const RunCase& c : CASES) {
        SCOPED_TRACE(c.windowMade ? "a window made" : "no window made");
        fake::reset();
        if (!c.windowMade) fake::failNextWindow();
        gPos = Pos{};  // whatever the variables held, the run sets the game up
        gLegal = MoveList{};
        EXPECT_EQ(runGame(1), 0);
        ASSERT_EQ(kinds(), c.calls);
        const PlatformCall& open = fake::calls()[0];
        EXPECT_EQ(open.game.pos, initial);
        EXPECT_EQ(open.game.legal, genLegal(initial));
        EXPECT_EQ(open.window, c.windowMade ? fake::WINDOW : nullptr);
        for (std::size_t i = 1; i < fake::calls().size(); ++i) EXPECT_EQ(fake::calls()[i].window, fake::WINDOW);
    }
}

TEST(RunGame, SeedsRandWithItsSeed) {
    for (const unsigned seed : {1u, 7u, 12345u}) {
        fake::reset();
        runGame(seed);
        const int drawn[2] = {std::rand(), std::rand()};
        std::srand(seed);
        const int expected[2] = {std::rand(), std::rand()};
        EXPECT_EQ(drawn[0], expected[0]) << "seed " << seed;
        EXPECT_EQ(drawn[1], expected[1]) << "seed " << seed;
    }
}
