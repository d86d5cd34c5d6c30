// uci_test.cpp: the UCI engine, line by line. Its replies are the bot's own
// (Black) or the bot's own on the mirrored board (White), always legal in
// standard chess; its scores are the mover's; it holds a bestmove only for
// infinite and ponder; it plays at full strength unless limited, then as
// UCI_Elo's blend of two levels, and analyses at full strength; its info
// lines are the strongest level's search, then the move played's when it is
// another; its moves are those recorded before that change; bad input
// gets an info string and changes nothing, but that a `position` command
// keeps its moves before a bad one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bad_input.h"
#include "bench/positions.h"
#include "bot/bot.h"
#include "core/rules.h"
#include "engine/notation.h"
#include "engine/standard.h"
#include "engine/uci.h"
#include "uci_series.h"

#include "velkaris/version.h"  // made by the build

namespace {

// untimed returns out with the milliseconds of each info line's time, which
// vary from run to run, written as "time T"; an info line without a time is
// a failure.
std::string untimed(const std::string& out) {
    std::string kept;
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = std::min(out.find('\n', at), out.size());
        std::string line = out.substr(at, end - at);
        at = end + 1;
        if (line.rfind("info depth ", 0) == 0) {
            const std::size_t t = line.find(" time ");
            const std::size_t digits = t == std::string::npos ? 0 : line.find_first_not_of("0123456789", t + 6);
            if (t == std::string::npos || digits == t + 6 || digits == std::string::npos || line[digits] != ' ')
                ADD_FAILURE() << "an info line without its time: " << line;
            else
                line.replace(t + 6, digits - t - 6, "T");
        }
        kept += line + "\n";
    }
    return kept;
}

// session feeds lines to one engine and returns everything it answered,
// its times untimed.
std::string session(UciEngine& e, const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) uciLine(e, l, out);
    return untimed(out);
}

std::string session(const std::vector<std::string>& lines) {
    UciEngine e = newUciEngine();
    return session(e, lines);
}

// lastBest returns the move of the last "bestmove" line of out.
std::string lastBest(const std::string& out) {
    const std::size_t at = out.rfind("bestmove ");
    if (at == std::string::npos) return "";
    return out.substr(at + 9, out.find('\n', at) - at - 9);
}

StdPos stdFen(const std::string& fen) {
    StdPos s{};
    std::string error;
    EXPECT_TRUE(readStdFen(fen, s, error)) << error;
    return s;
}

// sameWordForTest compares two words without regard to ASCII case.
bool sameWordForTest(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

TEST(Uci, Handshake) {
    const std::string out = session({"uci", "isready"});
    EXPECT_EQ(out.substr(0, out.find('\n')), std::string("id name Velkaris ") + VELKARIS_VERSION);
    EXPECT_NE(out.find("\nid author "), std::string::npos);
    // Full strength unless asked to be weaker: Level 2, and UCI_Elo at its top.
    EXPECT_NE(out.find("\noption name Level type spin default 2 min 0 max 2\n"), std::string::npos);
    EXPECT_NE(out.find("\noption name UCI_LimitStrength type check default false\n"), std::string::npos);
    const std::string top = std::to_string(LEVEL_ELO[LEVEL_COUNT - 1]);
    EXPECT_NE(out.find("\noption name UCI_Elo type spin default " + top + " min " + std::to_string(UCI_ELO_MIN) +
                       " max " + top + "\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\noption name UCI_AnalyseMode type check default false\n"), std::string::npos);
    EXPECT_NE(out.find("\noption name Seed type string default clock\n"), std::string::npos);
    EXPECT_NE(out.find("\nuciok\nreadyok\n"), std::string::npos) << out;
}

// Each option of the table is set by its name, in any case, and sets its
// own value alone; `uci` lists the table, each line with a new session's value.
TEST(Uci, EachOptionSetsItsOwnValue) {
    const std::pair<const char*, const char*> CASES[] = {
        {"level", "0"}, {"UCI_LIMITSTRENGTH", "true"}, {"uci_elo", "300"}, {"Uci_AnalyseMode", "true"}};
    const UciEngine fresh = newUciEngine();
    for (const auto& [name, value] : CASES) {
        UciEngine e = newUciEngine();
        EXPECT_EQ(session(e, {std::string("setoption name ") + name + " value " + value}), "") << name;
        int changed = 0;
        for (const UciOption& o : UCI_OPTIONS) {
            if (o.get(e) == o.get(fresh)) continue;
            ++changed;
            EXPECT_TRUE(sameWordForTest(o.name, name)) << name << " changed " << o.name;
            EXPECT_EQ(o.get(e), value) << o.name;
        }
        EXPECT_EQ(changed, 1) << name;
    }
    std::string listed;
    for (const UciOption& o : UCI_OPTIONS) listed += optionLine(o) + "\n";
    const std::string out = session({"uci"});
    EXPECT_NE(out.find("\n" + listed + "uciok\n"), std::string::npos) << out;
}

// Black's reply is chooseBotMove's with the same seed; White's is the
// mirror of the reply to the mirrored position, and both are legal.
TEST(Uci, PlaysTheBotsMoveForEitherColour) {
    std::mt19937 rng(15);
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i) {
        const Pos black = benchPos(i);
        for (int level = 0; level <= 2; ++level) {
            const unsigned seed = static_cast<unsigned>(rng());
            std::srand(seed);
            const Move bot = chooseBotMove(black, level);
            std::srand(seed);
            const UciReply b = uciReply(StdPos{black, -1}, level);
            ASSERT_TRUE(b.found);
            EXPECT_EQ(b.move, bot) << "position " << i << " level " << level;

            std::srand(seed);
            const UciReply w = uciReply(StdPos{mirrored(black), -1}, level);
            EXPECT_EQ(w.move, mirroredMove(bot)) << "position " << i << " level " << level;
            EXPECT_EQ(w.score, b.score);
            EXPECT_EQ(w.random, b.random);
            const MoveList legal = standardMoves(StdPos{mirrored(black), -1});
            EXPECT_NE(legal.find(w.move.from, w.move.to), nullptr);
        }
    }
}

TEST(Uci, ScoresAreTheMoversAndMatesCountMoves) {
    struct Case {
        const char* fen;
        int level;
        const char* ends;  // the end of the answer, from its score; it starts "info depth 3 nodes "
    };
    const Case CASES[] = {
        // Black mates at once on the first rank: a mate in 1 for the mover.
        {"6k1/8/8/8/8/8/q5PP/7K b - - 0 1", 2, "score mate 1 pv a2a1\nbestmove a2a1\n"},
        // The same mirrored, White to move, at level 1, which finds it too.
        {"7k/Q5pp/8/8/8/8/8/6K1 w - - 0 1", 1, "score mate 1 pv a7a8\nbestmove a7a8\n"},
        // h2h1q is Black's only move and mates: level 0 plays it whether it
        // draws a random move or searches, and the search looks at the one
        // position after it.
        {"k7/P7/PP6/8/8/8/PP5p/K7 b - - 0 1", 0, "nodes 1 time T score mate 1 pv h2h1q\nbestmove h2h1q\n"},
    };
    for (const Case& c : CASES) {
        const std::string out = session(
            {"setoption name Level value " + std::to_string(c.level), std::string("position fen ") + c.fen, "go"});
        EXPECT_EQ(out.rfind("info depth 3 nodes ", 0), 0u) << out;
        EXPECT_EQ(out.substr(out.size() - std::min(out.size(), std::strlen(c.ends))), c.ends) << out;
    }
    // Black to move has only h5h4, and Qb7 or Qa7 mates: the mover is mated in 1.
    UciReply r = uciReply(stdFen("k7/2Q5/1K6/7p/8/8/8/8 b - - 0 1"), 2);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.mateIn, -1);
    // Material: White to move, a queen up, scores about +900 for the mover.
    r = uciReply(stdFen("4k3/8/8/8/8/8/8/3QK3 w - - 0 1"), 1);
    EXPECT_EQ(r.mateIn, 0);
    EXPECT_GT(r.score, 800);
    // Black to move in the same position scores about -900 for Black.
    r = uciReply(stdFen("4k3/8/8/8/8/8/8/3QK3 b - - 0 1"), 1);
    EXPECT_LT(r.score, -800);
}

TEST(Uci, NoMoveGivesNoneAndAnEnPassantOnlyPositionIsPlayed) {
    // Checkmated and stalemated sides to move.
    EXPECT_NE(session({"position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "go"}).find("score mate 0\nbestmove (none)\n"),
              std::string::npos);
    EXPECT_NE(session({"position fen k7/8/1QK5/8/8/8/8/8 b - - 0 1", "go"}).find("score cp 0\nbestmove (none)\n"),
              std::string::npos);
    // Black's only legal move is d4 takes e3 en passant, which the bot's
    // rules do not know; both colours. Played without a search, it counts
    // one position, the one it is scored by.
    std::string out = session({"position fen 8/8/8/8/3pP3/3P4/5K2/5N1k b - e3 0 1", "go"});
    EXPECT_EQ(lastBest(out), "d4e3") << out;
    EXPECT_NE(out.find("info string the bot's rules have no en-passant capture"), std::string::npos);
    EXPECT_NE(out.find("\ninfo depth 1 nodes 1 time T score cp -302 pv d4e3\nbestmove d4e3\n"), std::string::npos)
        << out;
    out = session({"position fen 5n1K/5k2/3p4/3Pp3/8/8/8/8 w - e6 0 1", "go"});
    EXPECT_EQ(lastBest(out), "d5e6") << out;
    EXPECT_NE(out.find("\ninfo depth 1 nodes 1 time T score cp -302 pv d5e6\nbestmove d5e6\n"), std::string::npos)
        << out;
    // Reached by moves: e7e5 passes over e6 and d5 takes it.
    out = session({"position fen 7k/4p3/8/3P4/8/8/8/K7 b - - 0 1 moves e7e5", "setoption name Level value 2", "go"});
    EXPECT_NE(out.find("bestmove "), std::string::npos);
    UciEngine e = newUciEngine();
    session(e, {"position fen 7k/4p3/8/3P4/8/8/8/K7 b - - 0 1 moves e7e5 d5e6"});
    EXPECT_EQ(writeFen(e.game.pos), "7k/8/4P3/8/8/8/8/K7 b - - 0 1");
}

// A promotion piece in upper case, as some chess programs write it, is read
// as the lower-case one: the position is the promotion's, and go answers
// for the side to move after it, in lower case.
TEST(Uci, PromotionPieceIsReadInEitherCase) {
    const std::string race = "position startpos moves a2a4 h7h5 a4a5 h5h4 a5a6 h4h3 a6b7 h3g2 ";
    struct Case {
        std::string line;
        const char* fen;  // the engine's position after the line
    };
    const Case CASES[] = {
        {race + "b7a8q", "Qnbqkbnr/p1ppppp1/8/8/8/8/1PPPPPpP/RNBQKBNR b KQk - 0 1"},
        {race + "b7a8Q", "Qnbqkbnr/p1ppppp1/8/8/8/8/1PPPPPpP/RNBQKBNR b KQk - 0 1"},
        // Black under-promotes in upper case, after White did.
        {race + "b7a8Q g2h1N", "Qnbqkbnr/p1ppppp1/8/8/8/8/1PPPPP1P/RNBQKBNn w Qk - 0 1"},
        {"position fen 4k3/P7/8/8/8/8/8/4K3 w - - 0 1 moves a7a8R", "R3k3/8/8/8/8/8/8/4K3 b - - 0 1"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.line);
        UciEngine e = newUciEngine();
        EXPECT_EQ(session(e, {c.line}), "");
        EXPECT_EQ(writeFen(e.game.pos), c.fen);
        Move m{};
        ASSERT_TRUE(parseMove(lastBest(session(e, {"go"})), m));
        EXPECT_NE(standardMoves(e.game).find(m.from, m.to), nullptr) << "not a move of the side to move";
    }
}

TEST(Uci, InfiniteAndPonderHoldTheirBestmove) {
    UciEngine e = newUciEngine();
    std::string out = session(e, {"position startpos moves e2e4", "go infinite", "isready"});
    EXPECT_EQ(out.find("bestmove"), std::string::npos) << out;
    EXPECT_NE(out.find("readyok\n"), std::string::npos);
    out = session(e, {"stop"});
    EXPECT_EQ(out.substr(0, 9), "bestmove ") << out;
    EXPECT_EQ(session(e, {"stop"}), "") << "a second stop has nothing to give";

    out = session(e, {"go ponder wtime 1000 btime 1000", "ponderhit"});
    EXPECT_EQ(out.substr(out.find('\n') + 1, 9), "bestmove ") << out;
    // A go while one is held gives the held one first: one bestmove per go.
    out = session(e, {"go infinite", "go movetime 10"});
    std::size_t bests = 0;
    for (std::size_t at = out.find("bestmove"); at != std::string::npos; at = out.find("bestmove", at + 1)) ++bests;
    EXPECT_EQ(bests, 2u) << out;
    // Every clock argument is accepted, negative times too; the answer is immediate.
    out = session(e, {"go wtime -5 btime 300000 winc 0 binc 100 movestogo 40 depth 9 nodes 100 movetime 50"});
    EXPECT_EQ(out.find("info string"), std::string::npos) << out;
    EXPECT_NE(out.find("bestmove "), std::string::npos);
}

// BadRow: a row of tests/uci/bad_input.txt: the line as sent, its \xNN and
// \\ escapes undone, a part of the info string it gets and, for a
// `position` command with a bad move, the command cut before it.
struct BadRow {
    std::string line;
    std::string said;
    std::string cut;
};

std::vector<BadRow> badInput() {
    std::vector<BadRow> rows;
    const std::string text = BAD_INPUT_TABLE;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t nl = std::min(text.find('\n', at), text.size());
        const std::string row = text.substr(at, nl - at);
        at = nl + 1;
        if (row.empty() || row[0] == '#') continue;
        const std::size_t tab = row.find('\t');
        EXPECT_NE(tab, std::string::npos) << row;
        if (tab == std::string::npos) continue;
        std::string line;
        for (std::size_t i = 0; i < tab; ++i) {
            if (row[i] == '\\' && i + 1 < tab && row[i + 1] == '\\') {
                line += '\\';
                ++i;
            } else if (row[i] == '\\' && i + 3 < tab && row[i + 1] == 'x') {
                line += static_cast<char>(std::stoi(row.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else {
                line += row[i];
            }
        }
        const std::string rest = row.substr(tab + 1);
        const std::size_t cutAt = rest.find('\t');
        rows.push_back({line, rest.substr(0, cutAt), cutAt == std::string::npos ? "" : rest.substr(cutAt + 1)});
    }
    return rows;
}

// expectSameState checks that two sessions play alike: the same position,
// en-passant square and options.
void expectSameState(const UciEngine& got, const UciEngine& want, const std::string& trace) {
    EXPECT_EQ(writeFen(got.game.pos), writeFen(want.game.pos)) << trace;
    EXPECT_EQ(got.game.ep, want.game.ep) << trace;
    EXPECT_EQ(got.level, want.level) << trace;
    EXPECT_EQ(got.limitStrength, want.limitStrength) << trace;
    EXPECT_EQ(got.elo, want.elo) << trace;
    EXPECT_EQ(got.analyseMode, want.analyseMode) << trace;
}

TEST(Uci, BadInputIsNamedAndChangesNothing) {
    const auto rows = badInput();
    ASSERT_GT(rows.size(), 10u) << "the table of bad input did not load";
    const std::vector<std::string> setup = {"setoption name Level value 2", "position startpos moves d2d4"};
    for (const BadRow& row : rows) {
        UciEngine e = newUciEngine();
        session(e, setup);
        const std::string out = session(e, {row.line});
        // The first answer line is the info string that names the fault.
        const std::string first = out.substr(0, out.find('\n'));
        EXPECT_EQ(first.rfind("info string ", 0), 0u) << row.line << "\n" << out;
        EXPECT_NE(first.find(row.said), std::string::npos) << row.line << "\n" << out;
        // The state is the setup's, or that of the command cut before its bad move.
        UciEngine want = newUciEngine();
        session(want, setup);
        if (!row.cut.empty()) {
            EXPECT_EQ(session(want, {row.cut}), "") << row.cut;
        }
        expectSameState(e, want, row.line);
    }
    // A bad value of a check option set true keeps it true, and says so.
    const std::pair<const char*, bool UciEngine::*> checks[] = {{"UCI_LimitStrength", &UciEngine::limitStrength},
                                                                {"UCI_AnalyseMode", &UciEngine::analyseMode}};
    for (const auto& [id, option] : checks) {
        UciEngine set = newUciEngine();
        session(set, {std::string("setoption name ") + id + " value true"});
        EXPECT_EQ(session(set, {std::string("setoption name ") + id + " value maybe"}),
                  std::string("info string ") + id + " 'maybe' is neither true nor false; it stays true\n");
        EXPECT_TRUE(set.*option) << id;
    }
    // Option names and the word clock are read without regard to case.
    UciEngine e = newUciEngine();
    EXPECT_EQ(session(e, {"setoption name LEVEL value 0", "setoption name seed value CLOCK"}), "");
    EXPECT_EQ(e.level, 0);
    // Blank lines and debug or register say nothing.
    EXPECT_EQ(session({"", "   ", "debug on", "register later"}), "");
}

// A `position` command with a bad move sets its start and plays the moves
// before that one, wherever the engine was: `go` answers as for the command
// cut there. Chess programs send a FEN with the move that reached it.
TEST(Uci, BadMoveKeepsTheMovesBeforeIt) {
    const std::string e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
    const std::string rook = "4k3/8/8/8/8/8/8/4K2R w K - 0 1";
    struct Case {
        std::string earlier;  // the position before the command
        std::string line;
        std::string cut;   // the command cut before the bad move
        std::string said;  // the start of the info string
    };
    const Case CASES[] = {
        // The move that reached the FEN, sent again.
        {"position startpos moves d2d4 d7d5", "position fen " + e4 + " moves e2e4", "position fen " + e4,
         "illegal move 'e2e4' in rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1; the moves before it"},
        // The same knight move twice, after moves.
        {"position fen " + rook, "position startpos moves g1f3 g8f6 g1f3 f6g8", "position startpos moves g1f3 g8f6",
         "illegal move 'g1f3' in rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 0 1"},
        // Onto a square of the mover's own pawn.
        {"position startpos moves e2e4 c7c5", "position startpos moves e2e4 e7e5 b1d2 b8c6",
         "position startpos moves e2e4 e7e5", "illegal move 'b1d2' in "},
        // A word that is no move, after castling.
        {"position startpos moves d2d4", "position fen " + rook + " moves e1g1 e8d7 Rf1 d7e7",
         "position fen " + rook + " moves e1g1 e8d7", "illegal move 'Rf1' in 8/3k4/8/8/8/8/8/5RK1 w - - 0 1"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.line);
        UciEngine e = newUciEngine();
        session(e, {"setoption name Level value 2", c.earlier});
        const std::string out = session(e, {c.line, "go"});
        ASSERT_EQ(out.rfind("info string " + c.said, 0), 0u) << out;
        UciEngine want = newUciEngine();
        EXPECT_EQ(session(want, {"setoption name Level value 2", c.cut}), "");
        expectSameState(e, want, c.line);
        EXPECT_EQ(out.substr(out.find('\n') + 1), session(want, {"go"}));
    }
}

// playedAs returns the answers, seeded alike, to go in positions for both
// sides after the option lines.
std::string playedAs(UciEngine& e, const std::vector<std::string>& options) {
    std::vector<std::string> lines = {"setoption name Seed value 7"};
    lines.insert(lines.end(), options.begin(), options.end());
    for (const char* p : {"position startpos moves e2e4 e7e5 g1f3", "position startpos moves e2e4 e7e5 g1f3 b8c6",
                          "position startpos moves d2d4 d7d5 c2c4 e7e6 b1c3"})
        for (int i = 0; i < 3; ++i) {
            lines.push_back(p);
            lines.push_back("go");
        }
    return session(e, lines);
}

std::string eloOption(long long n) { return "setoption name UCI_Elo value " + std::to_string(n); }
std::string levelOption(int n) { return "setoption name Level value " + std::to_string(n); }
const char* const LIMIT = "setoption name UCI_LimitStrength value true";

// A new session plays as Level 2. With UCI_LimitStrength, a UCI_Elo at a
// level's own rating plays that level, the same answers from the same seed
// (so it draws nothing more); without it Level rules. Neither changes
// Level as set, and Level set meanwhile is kept for later. A UCI_Elo
// outside its range plays as its nearer end: below 0 as 0 (the blend of
// levels 0 and 1), above the top as the top.
TEST(Uci, StrengthSettingsPlayTheirLevels) {
    std::string asLevel[LEVEL_COUNT];
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        UciEngine e = newUciEngine();
        asLevel[level] = playedAs(e, {levelOption(level)});
    }
    ASSERT_NE(asLevel[0], asLevel[1]);
    ASSERT_NE(asLevel[1], asLevel[2]);
    ASSERT_NE(asLevel[0], asLevel[2]);
    const int mid = LEVEL_ELO[1], top = LEVEL_ELO[2];
    UciEngine atZero = newUciEngine();
    const std::string asZero = playedAs(atZero, {LIMIT, eloOption(UCI_ELO_MIN)});
    ASSERT_NE(asZero, asLevel[0]);
    ASSERT_NE(asZero, asLevel[1]);
    struct Case {
        std::vector<std::string> options;
        int plays;   // the level it plays as, or -1 for UCI_Elo 0
        int stored;  // Level as stored after the options
    };
    const Case CASES[] = {
        {{}, 2, 2},       // the default
        {{LIMIT}, 2, 2},  // the default UCI_Elo, the top
        {{levelOption(2), LIMIT, eloOption(mid)}, 1, 2},
        {{levelOption(0), eloOption(mid), LIMIT}, 1, 0},
        {{levelOption(1), LIMIT, eloOption(LEVEL_ELO[0])}, -1, 1},
        {{LIMIT, eloOption(-1000000000000LL)}, -1, 2},
        {{LIMIT, eloOption(mid), eloOption(top + 1)}, 2, 2},
        {{levelOption(1), eloOption(top), "setoption name uci_limitstrength value True"}, 2, 1},
        // Level set while the limit holds is kept, and rules again without it.
        {{eloOption(top), LIMIT, levelOption(0)}, 2, 0},
        {{eloOption(mid + 1), LIMIT, levelOption(0), "setoption name UCI_LimitStrength value false"}, 0, 0},
        {{levelOption(1), eloOption(UCI_ELO_MIN)}, 1, 1},  // UCI_Elo alone changes nothing
    };
    for (const Case& c : CASES) {
        std::string trace;
        for (const std::string& o : c.options) trace += o + "; ";
        UciEngine e = newUciEngine();
        std::string out = playedAs(e, c.options);
        // A clamped value says so first; the rest is as the end of the range plays.
        if (out.rfind("info string UCI_Elo '", 0) == 0) out = out.substr(out.find('\n') + 1);
        EXPECT_EQ(out, c.plays < 0 ? asZero : asLevel[c.plays]) << trace;
        EXPECT_EQ(e.level, c.stored) << trace;
    }
    // Outside the range, the value taken is said; an end itself is taken silently.
    const std::string range = " its range " + std::to_string(UCI_ELO_MIN) + " to " + std::to_string(top) + "; it is ";
    struct Clamp {
        std::string value;
        int elo;
        std::string said;
    };
    const Clamp CLAMPED[] = {
        {"-500", UCI_ELO_MIN, "info string UCI_Elo '-500' is below" + range + std::to_string(UCI_ELO_MIN) + "\n"},
        {"-1", UCI_ELO_MIN, "info string UCI_Elo '-1' is below" + range + std::to_string(UCI_ELO_MIN) + "\n"},
        {std::to_string(top + 1), top,
         "info string UCI_Elo '" + std::to_string(top + 1) + "' is above" + range + std::to_string(top) + "\n"},
        {"123456789012345678901234567890", top,
         "info string UCI_Elo '123456789012345678901234567890' is above" + range + std::to_string(top) + "\n"},
        {"-0", UCI_ELO_MIN, ""},
        {std::to_string(UCI_ELO_MIN), UCI_ELO_MIN, ""},
        {std::to_string(top), top, ""},
    };
    for (const Clamp& c : CLAMPED) {
        UciEngine e = newUciEngine();
        EXPECT_EQ(session(e, {eloOption(300), "setoption name UCI_Elo value " + c.value}), c.said) << c.value;
        EXPECT_EQ(e.elo, c.elo) << c.value;
    }
}

// Between two levels' ratings every UCI_Elo has a chance of its own of the
// stronger level's move: rising from near 0 just above the weaker level's
// rating to near 1000 just below the stronger's, one rating to the next.
TEST(Uci, EveryEloBetweenTwoLevelsHasItsOwnChance) {
    for (int k = 0; k + 1 < LEVEL_COUNT; ++k) {
        int before = -1;
        for (int elo = LEVEL_ELO[k] + 1; elo < LEVEL_ELO[k + 1]; ++elo) {
            const EloBlend b = eloBlend(elo);
            ASSERT_EQ(b.weaker, k) << elo;
            ASSERT_EQ(b.stronger, k + 1) << elo;
            ASSERT_GT(b.chance, before) << "UCI_Elo " << elo << " plays as " << elo - 1 << " does";
            before = b.chance;
        }
        EXPECT_LT(eloBlend(LEVEL_ELO[k] + 1).chance, BLEND_ONE * 3 / 100);
        EXPECT_GT(before, BLEND_ONE * 97 / 100);
        EXPECT_LE(before, BLEND_ONE);
        const EloBlend at = eloBlend(LEVEL_ELO[k]);
        EXPECT_EQ(at.weaker, k);
        EXPECT_EQ(at.stronger, k);
    }
}

// A UCI_Elo between levels 1 and 2 answers with both levels' moves, each
// go drawing from the Seed generator: after e2e4 level 1 plays e7e5 and
// level 2 d7d5. The share of level 2's is near the chance, the info line
// names the level of each move, and the same seed gives the same series.
TEST(Uci, BlendDrawsBothLevelsMovesFromTheSeed) {
    const int elo = (LEVEL_ELO[1] + LEVEL_ELO[2]) / 2;
    const int chance = eloBlend(elo).chance;
    ASSERT_GT(chance, BLEND_ONE / 10);
    ASSERT_LT(chance, BLEND_ONE * 9 / 10);
    const auto series = [&](const std::string& seed) {
        std::vector<std::string> lines = {"setoption name Seed value " + seed, LIMIT, eloOption(elo),
                                          "position startpos moves e2e4"};
        for (int i = 0; i < 400; ++i) lines.push_back("go");
        return session(lines);
    };
    const std::string out = series("7");
    int strong = 0, weak = 0;
    for (std::size_t at = 0; (at = out.find("this one is level ", at)) != std::string::npos; ++at) {
        const char level = out[at + 18];
        const std::size_t best = out.find("bestmove ", at);
        const std::string move = out.substr(best + 9, 4);
        if (level == '2') {
            ++strong;
            EXPECT_EQ(move, "d7d5");
        } else {
            ++weak;
            EXPECT_EQ(level, '1');
            EXPECT_EQ(move, "e7e5");
        }
    }
    ASSERT_EQ(strong + weak, 400) << out.substr(0, 400);
    // Within 4.5 standard deviations of the binomial count.
    const double p = static_cast<double>(chance) / BLEND_ONE, sd = std::sqrt(400 * p * (1 - p));
    EXPECT_NEAR(strong, 400 * p, 4.5 * sd) << "chance " << p;
    EXPECT_EQ(series("7"), out);
    EXPECT_NE(series("8"), out);

    // Between levels 0 and 1 too: both levels' moves, level 0's own draws after the blend's.
    UciEngine e = newUciEngine();
    std::vector<std::string> lines = {"setoption name Seed value 3", LIMIT,
                                      eloOption((LEVEL_ELO[0] + LEVEL_ELO[1]) / 2), "position startpos moves d2d4"};
    for (int i = 0; i < 100; ++i) lines.push_back("go");
    const std::string low = session(e, lines);
    EXPECT_NE(low.find("this one is level 0's"), std::string::npos);
    EXPECT_NE(low.find("this one is level 1's"), std::string::npos);
}

// Near either end of each gap, far from a half, the share of the stronger
// level's move is the blend's chance, not one less the chance: the draw
// gives the stronger level the chance and the weaker the rest. After e2e4
// level 2 plays d7d5, level 1 e7e5, and level 0 d7d5 when it searches and
// any of the 20 moves at random (half of the time): so between levels 0
// and 1 e7e5 comes with the chance and with a 40th of the rest.
TEST(Uci, BlendGivesTheStrongerLevelItsChance) {
    const int low = LEVEL_ELO[1] - LEVEL_ELO[0], high = LEVEL_ELO[2] - LEVEL_ELO[1];
    struct Case {
        int elo;
        const char* stronger;  // the stronger level's move
        double otherwise;      // the share of that move among the weaker level's
    };
    const Case CASES[] = {
        {UCI_ELO_MIN, "e7e5", 1.0 / 40},
        {LEVEL_ELO[1] - low / 12, "e7e5", 1.0 / 40},
        {LEVEL_ELO[1] + high / 12, "d7d5", 0},
        {LEVEL_ELO[2] - high / 12, "d7d5", 0},
    };
    constexpr int GOES = 400;
    for (const Case& c : CASES) {
        SCOPED_TRACE("UCI_Elo " + std::to_string(c.elo));
        const double chance = static_cast<double>(eloBlend(c.elo).chance) / BLEND_ONE;
        ASSERT_TRUE(chance < 0.2 || chance > 0.8) << chance << ": too near a half to tell the levels apart";
        std::vector<std::string> lines = {"setoption name Seed value 11", LIMIT, eloOption(c.elo),
                                          "position startpos moves e2e4"};
        for (int i = 0; i < GOES; ++i) lines.push_back("go");
        const std::string out = session(lines);
        int strong = 0;
        for (std::size_t at = 0; (at = out.find("bestmove ", at)) != std::string::npos; at += 9)
            strong += out.compare(at + 9, 4, c.stronger) == 0;
        // Within 4.5 standard deviations of the binomial count.
        const double p = chance + (1 - chance) * c.otherwise, sd = std::sqrt(GOES * p * (1 - p));
        EXPECT_NEAR(strong, GOES * p, 4.5 * sd) << "chance " << chance;
    }
}

// The blend's info string, exactly, at a rating half way between levels 0
// and 1, where the chance is BLEND_CHANCE's own point: its thousandths as a
// percentage with one decimal.
TEST(Uci, BlendSaysItsChance) {
    ASSERT_EQ((LEVEL_ELO[1] - LEVEL_ELO[0]) % 2, 0) << "take another rating: the half way is no whole number";
    const int elo = (LEVEL_ELO[0] + LEVEL_ELO[1]) / 2, point = BLEND_CHANCE[0][BLEND_POINTS / 2];
    const std::string out =
        session({"setoption name Seed value 1", LIMIT, eloOption(elo), "position startpos moves e2e4", "go"});
    const std::string said = out.substr(0, out.find('\n'));
    const std::string level = said.substr(said.size() - 3, 1);
    EXPECT_EQ(said, "info string UCI_Elo " + std::to_string(elo) + " plays level 1's move with chance " +
                        std::to_string(point / 10) + "." + std::to_string(point % 10) +
                        " %, else level 0's; this one is level " + level + "'s");
    EXPECT_TRUE(level == "0" || level == "1") << said;
}

// The engine plays the moves it played before its reports and its options'
// reading were changed: every level, and UCI_Elo from 0 up, at three seeds
// (tests/engine/uci_series.h). The series drawn from rand() hold for the GNU
// C library's generator; the Windows C library draws another series from a
// seed, so there only the series that draw nothing are compared.
TEST(Uci, MovesAreTheRecordedSeries) {
    std::vector<std::string> positions;
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i) positions.push_back(BENCH_POSITIONS[i]);
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i) positions.push_back(writeFen(mirrored(benchPos(i))));
    int compared = 0;
    for (const RecordedSeries& r : RECORDED_SERIES) {
#ifdef _WIN32
        if (r.drawn) continue;
#endif
        std::vector<std::string> lines = {"setoption name Seed value " + std::to_string(r.seed)};
        if (std::string(r.option) == "UCI_Elo") lines.push_back(LIMIT);
        lines.push_back(std::string("setoption name ") + r.option + " value " + std::to_string(r.value));
        for (const std::string& p : positions) {
            lines.push_back("position fen " + p);
            lines.push_back("go");
        }
        const std::string out = session(lines);
        std::string moves;
        for (std::size_t at = 0; (at = out.find("bestmove ", at)) != std::string::npos; at += 9)
            moves += (moves.empty() ? "" : " ") + out.substr(at + 9, out.find('\n', at) - at - 9);
        EXPECT_EQ(moves, r.moves) << r.option << " " << r.value << ", Seed " << r.seed;
        ++compared;
    }
    EXPECT_GE(compared, 8);
}

// lineList splits an answer into its lines.
std::vector<std::string> lineList(const std::string& out) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t nl = out.find('\n', at);
        lines.push_back(out.substr(at, nl - at));
        at = nl + 1;
    }
    return lines;
}

// cpOf returns the centipawns of an info line's "score cp X".
int cpOf(const std::string& line) {
    const std::size_t at = line.find(" score cp ");
    return at == std::string::npos ? 0 : std::stoi(line.substr(at + 10));
}

// Every go reports the strongest level's search first, its line exactly as
// Level 2 gives it, whatever the strength settings: a chess program shows
// those lines as the engine's analysis. When the move played is another,
// an info string says whose it is and a last info line gives that move's
// line, scored by the same search (so no better than the best), so that the
// last line's first move is the bestmove.
TEST(Uci, EveryGoReportsTheStrongestSearchFirst) {
    std::vector<std::string> positions;
    for (int i = 0; i < BENCH_POSITION_COUNT; i += 3) {
        positions.push_back(BENCH_POSITIONS[i]);
        positions.push_back(writeFen(mirrored(benchPos(i))));
    }
    std::vector<std::string> strongest;  // Level 2's info line in each position
    for (const std::string& p : positions) {
        const std::vector<std::string> l = lineList(session({"position fen " + p, "go"}));
        ASSERT_EQ(l.size(), 2u) << p;
        strongest.push_back(l[0]);
    }
    const std::vector<std::vector<std::string>> SETTINGS = {{levelOption(0)},
                                                            {levelOption(1)},
                                                            {LIMIT, eloOption(UCI_ELO_MIN)},
                                                            {LIMIT, eloOption(300)},
                                                            {LIMIT, eloOption(710)}};
    for (const auto& options : SETTINGS) {
        SCOPED_TRACE(options.back());
        UciEngine e = newUciEngine();
        session(e, {"setoption name Seed value 5"});
        session(e, options);
        int weaker = 0;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            std::vector<std::string> l = lineList(session(e, {"position fen " + positions[i], "go"}));
            SCOPED_TRACE(positions[i]);
            // The blend's draw may come first; then the search.
            if (l[0].rfind("info string UCI_Elo ", 0) == 0) l.erase(l.begin());
            ASSERT_GE(l.size(), 2u);
            EXPECT_EQ(l[0], strongest[i]);
            if (l[1] == "info string level 0 plays a random legal move half of the time; this one is random")
                l.erase(l.begin() + 1);
            const std::string best = lastBest(l.back() + "\n");
            const std::string top = strongest[i].substr(strongest[i].rfind(' ') + 1);
            if (best == top) {
                EXPECT_EQ(l.size(), 2u) << "the strongest search's move needs no second line";
                continue;
            }
            ++weaker;
            ASSERT_EQ(l.size(), 4u);
            EXPECT_EQ(l[1].rfind("info string level ", 0), 0u) << l[1];
            EXPECT_NE(
                l[1].find(" plays " + best + ", not " + top + ": the line of its move, by the same search, follows"),
                std::string::npos)
                << l[1];
            EXPECT_EQ(l[2].rfind("info depth 3 time T score ", 0), 0u) << l[2];
            EXPECT_EQ(l[2].substr(l[2].size() - best.size() - 4), " pv " + best) << l[2];
            if (l[2].find(" mate ") == std::string::npos && strongest[i].find(" mate ") == std::string::npos) {
                EXPECT_LE(cpOf(l[2]), cpOf(strongest[i])) << l[2] << " beside " << strongest[i];
            }
        }
        EXPECT_GT(weaker, 0) << "no move but the strongest's: nothing shown";
    }
}

// Every info line of a go carries its time, the milliseconds since the go
// arrived, rounded up: ChessX takes no line without one, nor one of time 0,
// into its analysis. Each line is made within its go, so its time is at
// most the go's own, measured around it by the same clock and rounded up
// too; the pause before each go would show in a time
// measured from anything earlier, and the pause before stop in a held last
// line timed when it is given rather than when it was made.
TEST(Uci, EveryInfoLineCarriesItsTimeSinceTheGo) {
    using Clock = std::chrono::steady_clock;
    const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); };
    // A seed with which UCI_Elo 0 plays another move than level 2's in the
    // position, so that the last line of the weaker move is there.
    const std::vector<std::string> lowest = {LIMIT, eloOption(UCI_ELO_MIN)};
    const std::string e4 = "position startpos moves e2e4";
    int seed = 1;
    const std::string strongest = lastBest(session({e4, "go"}));
    while (seed < 100) {
        std::vector<std::string> lines = {"setoption name Seed value " + std::to_string(seed)};
        lines.insert(lines.end(), lowest.begin(), lowest.end());
        lines.insert(lines.end(), {e4, "go"});
        if (lastBest(session(lines)) != strongest) break;
        ++seed;
    }
    ASSERT_LT(seed, 100) << "no seed draws a weaker move";
    struct Case {
        std::vector<std::string> setup;
        const char* go;
        std::size_t lines;  // the info depth lines that it gives
    };
    const Case CASES[] = {
        {{e4}, "go movetime 3000", 1},
        {{"setoption name Seed value " + std::to_string(seed), LIMIT, eloOption(UCI_ELO_MIN), e4}, "go", 2},
        {{"setoption name Seed value " + std::to_string(seed), LIMIT, eloOption(UCI_ELO_MIN), e4}, "go infinite", 2},
        {{"position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1"}, "go", 1},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.setup.back() + "; " + c.go);
        UciEngine e = newUciEngine();
        std::string out;
        for (const std::string& l : c.setup) uciLine(e, l, out);
        out.clear();
        pause();
        const Clock::time_point before = Clock::now();
        uciLine(e, c.go, out);
        const long long most = std::chrono::ceil<std::chrono::milliseconds>(Clock::now() - before).count();
        if (e.held) {
            pause();
            uciLine(e, "stop", out);
        }
        std::size_t timed = 0;
        for (const std::string& line : lineList(out)) {
            if (line.rfind("info depth ", 0) != 0) continue;
            const std::size_t at = line.find(" time ");
            ASSERT_NE(at, std::string::npos) << line;
            const long long ms = std::stoll(line.substr(at + 6));
            EXPECT_GE(ms, 1) << line << ": ChessX shows no line of time 0";
            EXPECT_LE(ms, std::max(1LL, most)) << line;
            ++timed;
        }
        EXPECT_EQ(timed, c.lines) << out;
    }
}

// UCI_AnalyseMode: a `go infinite` plays the strongest level's move
// whatever the strength settings, and still waits for stop; other searches
// keep the settings. A held search gives its search's line at once, and
// with stop or ponderhit the rest of what a plain go gives: the weaker
// move's line, then bestmove.
TEST(Uci, AnalyseModeSearchesAtFullStrength) {
    const std::string position = "position startpos moves e2e4 e7e5 g1f3";
    const std::string analyse = "setoption name UCI_AnalyseMode value true";
    const std::vector<std::string> lowest = {LIMIT, eloOption(UCI_ELO_MIN)};
    struct Case {
        std::vector<std::string> options;
        const char* go;
        std::vector<std::string> playsAs;  // the options whose plain go it answers as
    };
    const Case CASES[] = {
        {{LIMIT, eloOption(UCI_ELO_MIN), analyse}, "go infinite", {}},
        {{levelOption(0), analyse}, "go infinite", {}},
        {{LIMIT, eloOption(UCI_ELO_MIN), analyse}, "go", lowest},
        {{LIMIT, eloOption(UCI_ELO_MIN), analyse}, "go ponder", lowest},
        {{LIMIT, eloOption(UCI_ELO_MIN)}, "go infinite", lowest},
        {{levelOption(0), analyse, "setoption name UCI_AnalyseMode value false"}, "go infinite", {levelOption(0)}},
    };
    const auto played = [&](const std::vector<std::string>& options, const char* go, int seed) {
        std::vector<std::string> lines = {"setoption name Seed value " + std::to_string(seed)};
        lines.insert(lines.end(), options.begin(), options.end());
        lines.push_back(position);
        lines.push_back(go);
        return lines;
    };
    const std::string strongest = lastBest(session({position, "go"}));
    for (const Case& c : CASES) {
        std::string trace = std::string(c.go) + " after ";
        for (const std::string& o : c.options) trace += o + "; ";
        // A seed with which the weaker setting plays another move than the
        // strongest level's, when it is a weaker setting.
        int seed = 1;
        while (!c.playsAs.empty() && seed < 100 && lastBest(session(played(c.playsAs, "go", seed))) == strongest)
            ++seed;
        ASSERT_LT(seed, 100) << trace << "no seed draws a weaker move";
        UciEngine e = newUciEngine();
        const std::string held = session(e, played(c.options, c.go, seed));
        const std::string want = session(played(c.playsAs, "go", seed));
        const std::string out = held + session(e, {std::string(c.go) == "go ponder" ? "ponderhit" : "stop"});
        EXPECT_EQ(out, want) << trace;
        if (std::string(c.go) != "go") {
            // Held: the lines up to the search's, and no more.
            EXPECT_EQ(held.find("bestmove"), std::string::npos) << trace << held;
            EXPECT_EQ(held, want.substr(0, want.find('\n', want.find("info depth")) + 1)) << trace;
        }
    }
}

// The levels' ratings are those that docs/strength.md gives, in its table
// of ratings ("| level 0 | -113 [-224, -3] | -113 | 400 |").
TEST(Uci, LevelRatingsAreTheMeasuredOnes) {
    std::FILE* f = std::fopen(VELKARIS_STRENGTH_DOC, "r");
    ASSERT_NE(f, nullptr) << VELKARIS_STRENGTH_DOC;
    std::vector<int> found(LEVEL_COUNT, 0), rating(LEVEL_COUNT, 0);
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) {
        int level = 0, elo = 0;
        char open = 0;
        if (std::sscanf(buf, "| level %d | %d %c", &level, &elo, &open) == 3 && open == '[') {
            ASSERT_TRUE(level >= 0 && level < LEVEL_COUNT) << buf;
            ++found[level];
            rating[level] = elo;
        }
    }
    std::fclose(f);
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        EXPECT_EQ(found[level], 1) << "rows of level " << level;
        EXPECT_EQ(rating[level], LEVEL_ELO[level]) << "level " << level << " in docs/strength.md";
    }
}

// The blend's chances are the calibration's, as docs/strength.md records
// them in its section "The blend's chances" ("| level 0 and level 1 | 0 |
// 326 | 628 | 840 | 1000 |"), one row for each gap.
TEST(Uci, BlendChancesAreTheCalibratedOnes) {
    std::FILE* f = std::fopen(VELKARIS_STRENGTH_DOC, "r");
    ASSERT_NE(f, nullptr) << VELKARIS_STRENGTH_DOC;
    std::vector<int> found(LEVEL_COUNT - 1, 0);
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) {
        int weaker = 0, stronger = 0, used = 0;
        if (std::sscanf(buf, "| level %d and level %d |%n", &weaker, &stronger, &used) != 2 || used == 0) continue;
        ASSERT_TRUE(weaker >= 0 && weaker + 1 < LEVEL_COUNT && stronger == weaker + 1) << buf;
        ++found[weaker];
        const char* at = buf + used;
        for (int q = 0; q < BLEND_POINTS; ++q) {
            int chance = -1, step = 0;
            ASSERT_EQ(std::sscanf(at, " %d |%n", &chance, &step), 1) << "point " << q << " of " << buf;
            at += step;
            EXPECT_EQ(BLEND_CHANCE[weaker][q], chance) << "level " << weaker << " and " << stronger << ", point " << q;
        }
        EXPECT_STREQ(at, "\n") << "more points than BLEND_POINTS in " << buf;
    }
    std::fclose(f);
    for (int k = 0; k + 1 < LEVEL_COUNT; ++k)
        EXPECT_EQ(found[k], 1) << "rows of levels " << k << " and " << k + 1 << " in docs/strength.md";
}

TEST(Uci, ProgramLoopAnswersEachLineAndStopsAtQuitOrTheEnd) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    ASSERT_TRUE(in && out);
    const std::string overlong(1 << 21, 'x');
    const std::string input = "isready\r\n" + overlong + "\nposition startpos\ngo\nquit\nisready\n";
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    EXPECT_EQ(runUci(in, out), 0);
    std::rewind(out);
    std::string text;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
    EXPECT_EQ(text.substr(0, 8), "readyok\n") << text.substr(0, 200);
    EXPECT_NE(text.find("info string a line longer than"), std::string::npos);
    EXPECT_NE(text.find("bestmove "), std::string::npos);
    EXPECT_EQ(text.find("readyok", 8), std::string::npos) << "a line after quit was answered";
    std::fclose(in);
    std::fclose(out);

    // Without quit the loop ends with the input.
    in = std::tmpfile();
    out = std::tmpfile();
    std::fputs("isready", in);
    std::rewind(in);
    EXPECT_EQ(runUci(in, out), 0);
    std::rewind(out);
    EXPECT_EQ(std::fgets(buf, sizeof buf, out), buf);
    EXPECT_STREQ(buf, "readyok\n");
    std::fclose(in);
    std::fclose(out);
}

}  // namespace
