// cli_test.cpp: velkaris-cli run as a program. Bad input of every kind gets
// exit status 2, one line on standard error and nothing on standard output;
// good input gets the answers of the library functions behind each command.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bot/bot.h"
#include "core/rules.h"
#include "engine/notation.h"
#include "tools/perft.h"

#include "velkaris/version.h"  // made by the build

namespace {

// Runs velkaris-cli as a separate process through the shell and checks its exit status and both
// output streams. A table of bad command lines drives one test; the others cover the help, the
// version and the commands that take a FEN. Expected answers are either fixed texts, which pin the
// behaviour itself, or the results of the library functions called in this process, which pin what
// the program prints. A run leaves its output in temporary files, which are read back into a
// Result and removed.
struct Result {
    int status;  // exit status, or -1 when the program did not exit normally
    std::string out, err;
};

// Between single quotes the shell takes every byte literally, newlines and \xff included. Only the
// quote itself must leave the quoting: it's becomes 'it'\''s'. An empty argument becomes '' and so
// still reaches the program as an argument.
std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
}

// Binary mode keeps the bytes as the program wrote them. A file that cannot be opened reads as an
// empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// run starts velkaris-cli with args and collects what it printed.
Result run(const std::vector<std::string>& args) {
    // The counter keeps the runs of one process apart, and the process id keeps apart test
    // processes that share the temporary directory.
    static int serial = 0;
    const std::string base =
        testing::TempDir() + "velkaris_cli_" + std::to_string(getpid()) + "_" + std::to_string(serial++);
    std::string cmd = shellQuoted(VELKARIS_CLI);
    for (const std::string& a : args) cmd += " " + shellQuoted(a);
    // Standard input is /dev/null, so a command that reads input meets its end at once instead of
    // waiting on a terminal.
    cmd += " </dev/null >" + shellQuoted(base + ".out") + " 2>" + shellQuoted(base + ".err");
    // std::system returns a wait status, not the exit code, so the macros below must unpack it.
    const int rc = std::system(cmd.c_str());
    Result r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(base + ".out"), slurp(base + ".err")};
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return r;
}

const std::string START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const std::string KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
// The bot plays Black and refuses a position with White to move, so its cases start from here and
// not from START.
const std::string AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";
// Black to move mates on the first rank: a2a1 first, a2b1 too.
const std::string MATE_IN_ONE = "6k1/8/8/8/8/8/q5PP/7K b - - 0 1";
// Black to move mates by promoting: a2a1q.
const std::string PROMOTION_MATE = "8/8/8/8/8/7k/p7/7K b - - 0 1";

// A FEN is one element of args, spaces included. Empty args run the program with no arguments at
// all.
struct ErrorCase {
    std::vector<std::string> args;
    const char* message;  // a part of the one line expected on standard error
};

// The FEN "<placement> w -" with one rank replaced.
std::string withRank1(const std::string& rank) { return "8/8/8/8/8/8/8/" + rank + " w -"; }

// Each entry pins which complaint comes out, not just that one does. Some traps: in "44K" the
// counts and the king make 4 + 4 + 1 = 9 files; a slash after the eighth rank opens an empty
// ninth; 4294967297 is 2^32 + 1, which would pass as depth 1 if it were cut to 32 bits; and longer
// digit strings must still be reported as too large or too small, not as non-numbers. When a limit
// of the program changes, the entries on both sides of it change too.
const ErrorCase ERRORS[] = {
    // The command line itself.
    {{}, "no command given"},
    {{"frob"}, "unknown command 'frob'"},
    {{"MOVES", START}, "unknown command 'MOVES'"},
    {{"\xff\n"}, "unknown command '\\xff\\x0a'"},
    {{"moves"}, "moves: missing FEN"},
    {{"moves", START, "extra"}, "unexpected argument 'extra'"},
    {{"eval", START, "1"}, "unexpected argument '1'"},
    {{"--version", "x"}, "--version: unexpected argument 'x'"},
    {{"-version"}, "unknown command '-version'"},
    // Rank count.
    {{"moves", "8/8/8/8/8/8/8 w -"}, "has 7 ranks, expected 8"},
    {{"moves", "8/8/8/8/8/8/8/8/8 w -"}, "has 9 ranks, expected 8"},
    {{"moves", "8/8/8/8/8/8/8/8/ w -"}, "has 9 ranks, expected 8"},
    {{"moves", "8 w -"}, "has 1 rank, expected 8"},
    // Ranks that do not add up to eight files.
    {{"moves", "rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq"}, "rank 7 'ppppppp' covers 7 files"},
    {{"moves", withRank1("RNBQKBNRR")}, "rank 1 'RNBQKBNRR' covers 9 files"},
    {{"moves", withRank1("9")}, "covers 9 files"},
    {{"moves", withRank1("44K")}, "covers 9 files"},
    {{"moves", "8/8/8//8/8/8/8 w -"}, "rank 5 '' covers 0 files"},
    {{"moves", withRank1("08")}, "empty-square count of 0"},
    // Unknown piece letters and odd bytes.
    {{"moves", withRank1("7x")}, "unknown piece letter 'x'"},
    {{"moves", withRank1("7\xff")}, "unknown piece letter '\\xff'"},
    {{"moves", withRank1("7\xe2\x99\x94")}, "unknown piece letter '\\xe2'"},
    {{"moves", withRank1("7-")}, "unknown piece letter '-'"},
    // Side to move.
    {{"moves", "8/8/8/8/8/8/8/8"}, "no side to move"},
    {{"moves", "8/8/8/8/8/8/8/8 x -"}, "side to move 'x' is neither w nor b"},
    {{"moves", "8/8/8/8/8/8/8/8 W -"}, "side to move 'W'"},
    {{"moves", "8/8/8/8/8/8/8/8 white -"}, "side to move 'white'"},
    // Castling field.
    {{"moves", "8/8/8/8/8/8/8/8 w"}, "no castling field"},
    {{"moves", "8/8/8/8/8/8/8/8 w KK"}, "repeats the letter 'K'"},
    {{"moves", "8/8/8/8/8/8/8/8 w KQkqq"}, "repeats the letter 'q'"},
    {{"moves", "8/8/8/8/8/8/8/8 w KX"}, "unknown letter 'X'"},
    {{"moves", "8/8/8/8/8/8/8/8 w w"}, "unknown letter 'w'"},
    {{"moves", "8/8/8/8/8/8/8/8 w K-"}, "mixes '-' with letters"},
    {{"moves", "8/8/8/8/8/8/8/8 w --"}, "mixes '-' with letters"},
    // The optional fields, when present, and trailing garbage.
    {{"moves", "8/8/8/8/8/8/8/8 w - e9"}, "en-passant field 'e9'"},
    {{"moves", "8/8/8/8/8/8/8/8 w - - x"}, "half-move counter 'x'"},
    {{"moves", "8/8/8/8/8/8/8/8 w - - 0 -1"}, "move number '-1'"},
    {{"moves", "8/8/8/8/8/8/8/8 w - - 0 1 2"}, "unexpected text after its six fields: '2'"},
    {{"moves", ""}, "FEN is empty"},
    {{"moves", " \t "}, "FEN is empty"},
    // Every command reads its FEN the same way.
    {{"perft", "8/8 w -", "1"}, "perft: FEN piece placement has 2 ranks"},
    {{"divide", "8/8 w -", "1"}, "divide: FEN piece placement has 2 ranks"},
    {{"eval", "8/8 w -"}, "eval: FEN piece placement has 2 ranks"},
    {{"search", "8/8 w -", "1"}, "search: FEN piece placement has 2 ranks"},
    {{"bot", "8/8 w -", "1"}, "bot: FEN piece placement has 2 ranks"},
    // Depths: missing, not a number, negative, above the maximum.
    {{"perft", START}, "perft: missing depth"},
    {{"perft", START, ""}, "depth '' is not a whole number"},
    {{"perft", START, "x"}, "depth 'x' is not a whole number"},
    {{"perft", START, "3.5"}, "depth '3.5' is not a whole number"},
    {{"perft", START, "+3"}, "depth '+3' is not a whole number"},
    {{"perft", START, " 3"}, "depth ' 3' is not a whole number"},
    {{"perft", START, "-"}, "depth '-' is not a whole number"},
    {{"perft", START, "-1"}, "depth '-1' is negative"},
    {{"perft", START, "-99999999999999999999999"}, "is negative"},
    {{"perft", START, "8"}, "depth '8' is above the maximum 7"},
    {{"perft", START, "4294967297"}, "is above the maximum 7"},
    {{"perft", START, "99999999999999999999999999999999"}, "is above the maximum 7"},
    {{"perft", START, "1", "2"}, "unexpected argument '2'"},
    {{"divide", START}, "divide: missing depth"},
    {{"divide", START, "0"}, "depth '0' is below the minimum 1"},
    {{"divide", START, "8"}, "is above the maximum 7"},
    {{"search", START}, "search: missing depth"},
    {{"search", START, "-1"}, "is negative"},
    {{"search", START, "7"}, "is above the maximum 6"},
    {{"search", START, "x"}, "not a whole number"},
    // The search window.
    {{"search", START, "1", "0"}, "alpha given without beta"},
    {{"search", START, "1", "a", "0"}, "alpha 'a' is not a whole number"},
    {{"search", START, "1", "0", "b"}, "beta 'b' is not a whole number"},
    {{"search", START, "1", "-1000000", "0"}, "alpha '-1000000' is below the minimum -999999"},
    {{"search", START, "1", "0", "1000000"}, "beta '1000000' is above the maximum 999999"},
    {{"search", START, "1", "-99999999999999999999", "0"}, "is below the minimum -999999"},
    {{"search", START, "1", "0", "99999999999999999999"}, "is above the maximum 999999"},
    {{"search", START, "1", "0", "1", "2"}, "unexpected argument '2'"},
    // The bot: level, seed, and positions where it cannot move.
    {{"bot", AFTER_E4}, "bot: missing level"},
    {{"bot", AFTER_E4, "3"}, "level '3' is above the maximum 2"},
    {{"bot", AFTER_E4, "-1"}, "level '-1' is negative"},
    {{"bot", AFTER_E4, "one"}, "level 'one' is not a whole number"},
    {{"bot", AFTER_E4, "0", "--seed"}, "--seed needs a number"},
    {{"bot", AFTER_E4, "0", "--seed", "x"}, "seed 'x' is not a whole number"},
    {{"bot", AFTER_E4, "0", "--seed", "-1"}, "seed '-1' is negative"},
    {{"bot", AFTER_E4, "0", "--seed", "4294967296"}, "above the maximum 4294967295"},
    {{"bot", AFTER_E4, "0", "--sed", "5"}, "unexpected argument '--sed'"},
    {{"bot", AFTER_E4, "0", "--seed", "5", "6"}, "unexpected argument '6'"},
    {{"bot", START, "1"}, "White is to move"},
    {{"bot", "R6k/6pp/8/8/8/8/8/6K1 b - - 0 1", "2"}, "Black has no legal move (checkmate)"},
    {{"bot", "k7/8/1Q6/8/8/8/8/2K5 b - - 0 1", "0"}, "Black has no legal move (stalemate)"},
    {{"bot", "8/8/8/8/8/8/8/4K3 b - - 0 1", "1"}, "Black has no legal move"},
};

TEST(CliErrors, OneLineOnStandardErrorAndExitStatusTwo) {
    for (const ErrorCase& c : ERRORS) {
        // The loop is a single test, so the trace has to say which command line failed.
        std::string shown;
        for (const std::string& a : c.args) shown += "[" + shownText(a) + "] ";
        SCOPED_TRACE(shown);
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // The checks below use size() - 1, which would wrap around on an empty string, so the test
        // stops here in that case.
        ASSERT_FALSE(r.err.empty());
        // The first newline being also the last character proves that there is one line and that
        // it is finished.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // exactly one line
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(r.err.rfind("velkaris-cli: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Only printable ASCII may come out, even where the argument holds a newline or \xff: such
        // bytes must be shown as escapes like \x0a. The final newline is cut off first.
        for (char ch : r.err.substr(0, r.err.size() - 1)) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << r.err;
    }
}

// The depth ranges looked for here are the ones whose far sides ERRORS tries: perft from 0 and
// divide from 1, both up to 7, and search up to 6.
TEST(CliHelp, PrintsTheUsageWithItsLimits) {
    for (const char* flag : {"--help", "-h", "help"}) {
        const Result r = run({flag});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        for (const char* part : {"moves", "perft", "divide", "eval", "search", "bot", "depth 0 to 7", "depth 1 to 7",
                                 "depth 0 to 6", "Total: <n>", "--seed"})
            EXPECT_NE(r.out.find(part), std::string::npos) << part;
    }
}

// The help names what the program takes: each command of its usage lines is
// one the program knows, and each option that `uci` lists is described, the
// range of each spin option as the engine gives it.
TEST(CliHelp, NamesEveryCommandAndEveryEngineOption) {
    const std::string help = run({"--help"}).out;
    std::istringstream lines(help);
    std::vector<std::string> commands;
    for (std::string line; std::getline(lines, line);) {
        // A usage line starts with two spaces, the program's name and a space: 2 + 12 + 1 = 15
        // characters, which is where substr below starts.
        if (line.rfind("  velkaris-cli ", 0) != 0) continue;
        std::istringstream words(line.substr(15));
        std::string command;
        words >> command;
        commands.push_back(command);
        // The made-up argument may make the command fail, and that is fine: the check is only that
        // the command's name was recognised.
        const Result r = run({command, "--no-such-argument"});
        EXPECT_EQ(r.err.find("unknown command"), std::string::npos) << line << ": " << r.err;
    }
    // The loop above would also pass on a help text with no usage lines, so the commands are
    // demanded by name here.
    for (const char* command : {"moves", "perft", "divide", "eval", "search", "bot", "uci", "--version", "--help"})
        EXPECT_NE(std::find(commands.begin(), commands.end(), command), commands.end()) << command;

    // run cannot serve here, because it gives the program an empty standard input and uci needs
    // its two commands piped in. The doubled backslashes leave \n for the shell's printf to turn
    // into newlines.
    const std::string base = testing::TempDir() + "velkaris_cli_uci_" + std::to_string(getpid());
    const std::string cmd = "printf 'uci\\nquit\\n' | " + shellQuoted(VELKARIS_CLI) + " uci >" + shellQuoted(base);
    // The status of a pipeline is that of its last command, so this is the program's own exit
    // status.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::istringstream uci(slurp(base));
    std::remove(base.c_str());
    int options = 0;
    for (std::string line; std::getline(uci, line);) {
        std::istringstream words(line);
        std::string option, name, id, type, kind, word;
        // An option line reads "option name <id> type <kind>" and then its details, so five words
        // reach the kind. This counts on ids of a single word. Other lines of the answer fail the
        // test on the first word and are skipped.
        words >> option >> name >> id >> type >> kind;
        if (option != "option") continue;
        ++options;
        // The spaces around the id keep it from matching inside a longer word.
        EXPECT_NE(help.find("  " + id + " "), std::string::npos) << "the help says nothing of " << id;
        if (kind != "spin") continue;
        std::string lo, hi;
        // What is left of the line is searched for min and max, so their order and any default
        // before them do not matter.
        while (words >> word) {
            if (word == "min") words >> lo;
            if (word == "max") words >> hi;
        }
        // The help may word a range in two ways: 0 and 2 are found as "0 to 2" or as "0, 1 or 2".
        const bool named =
            help.find(lo + " to " + hi) != std::string::npos || help.find(lo + ", 1 or " + hi) != std::string::npos;
        EXPECT_TRUE(named) << id << " runs from " << lo << " to " << hi << ", which the help does not say";
    }
    // Without a lower bound the loop would pass on an answer that lists no options.
    EXPECT_GE(options, 5);
}

// The version is the project's, from CMakeLists.txt, in the form x.y.z.
TEST(CliVersion, PrintsTheProjectVersion) {
    const Result r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, std::string("velkaris-cli ") + VELKARIS_VERSION + "\n");
    int major = -1, minor = -1, patch = -1;
    char end = 0;
    // The %c catches anything after the third number: "1.2.3" converts 3 items, "1.2.3-x" converts
    // 4 and "1.2" only 2.
    EXPECT_EQ(std::sscanf(VELKARIS_VERSION, "%d.%d.%d%c", &major, &minor, &patch, &end), 3) << VELKARIS_VERSION;
    EXPECT_NE(run({"--help"}).out.find("--version"), std::string::npos);
}

// Good FENs, in every accepted form.
const std::string GOOD[] = {
    START,
    KIWIPETE,
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w -",
    "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
    "R6k/6pp/8/8/8/8/8/6K1 b - - 0 1",
    "QQQQQQQQ/Q7/8/8/8/8/8/k6K w - - 0 1",
    "8/8/8/8/8/8/8/8 w - - 0 1",
};

TEST(CliMoves, PrintsTheLegalListOnOneLine) {
    const Result start = run({"moves", START});
    EXPECT_EQ(start.status, 0);
    EXPECT_EQ(start.err, "");
    // The whole line is compared, so the order in which moves are generated is pinned as well as
    // the set.
    EXPECT_EQ(start.out,
              "a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4 b1a3 b1c3 g1f3 g1h3\n");
    // Black is checkmated here: no legal move gives an empty line, not an error.
    EXPECT_EQ(run({"moves", "R6k/6pp/8/8/8/8/8/6K1 b - - 0 1"}).out, "\n");
    // The a7 pawn can push or capture on b8; either way it is listed once, as a queen promotion.
    EXPECT_EQ(run({"moves", "1r2k3/P7/8/8/8/8/8/4K3 w -"}).out, "a7a8q a7b8q e1d2 e1e2 e1f2 e1d1 e1f1\n");
    // Castling appears as a king move of two files, e1g1 and e1c1, after the king's single steps.
    EXPECT_EQ(run({"moves", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1"}).out,
              "a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 a1b1 a1c1 a1d1 e1d2 e1e2 e1f2 e1d1 e1f1 e1g1 e1c1 "
              "h1h2 h1h3 h1h4 h1h5 h1h6 h1h7 h1h8 h1g1 h1f1\n");
    for (const std::string& fen : GOOD) {
        SCOPED_TRACE(fen);
        // Here the library supplies the expected list, so this checks the reading of the FEN and
        // the printing; the fixed lists above check the moves themselves.
        EXPECT_EQ(run({"moves", fen}).out, movesText(genLegal(fenPos(fen))) + "\n");
    }
}

TEST(CliPerft, CountsLeavesAndDivideAddsUp) {
    const char* counts[] = {"1\n", "20\n", "400\n", "8902\n", "197281\n"};
    // The depth is the index into counts. Depth 0 counts the position itself, hence 1.
    for (int d = 0; d <= 4; ++d) EXPECT_EQ(run({"perft", START, std::to_string(d)}).out, counts[d]) << d;
    EXPECT_EQ(run({"perft", KIWIPETE, "3"}).out, "97766\n");
    EXPECT_EQ(run({"perft", "R6k/6pp/8/8/8/8/8/6K1 b - - 0 1", "0"}).out, "1\n");
    // A mated position still counts as one leaf at depth 0, but at any greater depth no line
    // reaches the leaves, so the count is 0.
    EXPECT_EQ(run({"perft", "R6k/6pp/8/8/8/8/8/6K1 b - - 0 1", "2"}).out, "0\n");

    for (const std::string& fen : GOOD) {
        for (int depth : {1, 3}) {
            SCOPED_TRACE(fen + " depth " + std::to_string(depth));
            const Pos p = fenPos(fen);
            std::string expected;
            // Each root move is followed by the leaves below it, one ply less deep, so from START
            // at depth 1 there are twenty lines ending in 1 and a total of 20. With no legal move
            // only the blank line and "Total: 0" remain.
            for (const Move& m : genLegal(p))
                expected += moveText(m) + ": " + std::to_string(perft(applyMove(p, m), depth - 1)) + "\n";
            const std::string total = std::to_string(perft(p, depth));
            const Result d = run({"divide", fen, std::to_string(depth)});
            EXPECT_EQ(d.status, 0);
            EXPECT_EQ(d.out, expected + "\nTotal: " + total + "\n");
            EXPECT_EQ(run({"perft", fen, std::to_string(depth)}).out, total + "\n");
        }
    }
}

TEST(CliEval, PrintsTheStaticScore) {
    EXPECT_EQ(run({"eval", START}).out, "0\n");
    // Black is to move, yet the score is positive: it is given from White's side and does not
    // change sign with the mover.
    EXPECT_EQ(run({"eval", AFTER_E4}).out, "32\n");
    EXPECT_EQ(run({"eval", "8/8/8/4p3/8/8/8/8 w -"}).out, "-132\n");
    for (const std::string& fen : GOOD) EXPECT_EQ(run({"eval", fen}).out, std::to_string(evaluate(fenPos(fen))) + "\n");
}

TEST(CliSearch, PrintsAlphabetaWithTheDefaultOrAGivenWindow) {
    // Mated at the root: -(50000 + depth) with White to move. Black to move
    // with a mate in one: the mated position is reached with depth - 1 left.
    EXPECT_EQ(run({"search", "7k/8/8/8/8/8/5PPP/r5K1 w - - 0 1", "2"}).out, "-50002\n");
    // Black's win is negative. A mate found sooner has more depth left and so a larger size, which
    // makes it the better one for Black, the side that seeks the lower score.
    EXPECT_EQ(run({"search", MATE_IN_ONE, "1"}).out, "-50000\n");
    EXPECT_EQ(run({"search", MATE_IN_ONE, "2"}).out, "-50001\n");
    for (const std::string& fen : GOOD) {
        const Pos p = fenPos(fen);
        for (int depth : {0, 1, 2}) {
            SCOPED_TRACE(fen + " depth " + std::to_string(depth));
            EXPECT_EQ(run({"search", fen, std::to_string(depth)}).out,
                      std::to_string(alphabeta(p, depth, -INF, INF)) + "\n");
            // A narrow window can change the returned value, so this also shows that alpha and
            // beta reach the search, and in that order.
            EXPECT_EQ(run({"search", fen, std::to_string(depth), "-50", "50"}).out,
                      std::to_string(alphabeta(p, depth, -50, 50)) + "\n");
            // Alpha above beta is accepted, not refused: the program checks the range of each
            // bound but not their order, and prints what alphabeta returns for such a window.
            EXPECT_EQ(run({"search", fen, std::to_string(depth), "999999", "-999999"}).out,
                      std::to_string(alphabeta(p, depth, INF, -INF)) + "\n");
        }
    }
}

TEST(CliBot, PlaysTheBotsMoveAtEachLevel) {
    const std::string busy[] = {
        AFTER_E4,
        "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 4 4",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
        MATE_IN_ONE,
        PROMOTION_MATE,
    };
    for (const std::string& fen : busy) {
        // Only level 0 draws random numbers, so these two levels must agree between the two
        // processes without any seed.
        for (int level : {1, 2}) {
            SCOPED_TRACE(fen + " level " + std::to_string(level));
            const Result r = run({"bot", fen, std::to_string(level)});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out, moveText(chooseBotMove(fenPos(fen), level)) + "\n");
        }
        // Level 0 draws from rand() seeded with the given seed, as here.
        for (unsigned seed : {0u, 1u, 7u, 12345u, 4294967295u}) {
            SCOPED_TRACE(fen + " seed " + std::to_string(seed));
            // The seed must be set right before the choice, since any draw in between would shift
            // the sequence away from the program's. The seeds include 0 and 4294967295, the two
            // ends of the accepted range.
            std::srand(seed);
            const std::string expected = moveText(chooseBotMove(fenPos(fen), 0)) + "\n";
            EXPECT_EQ(run({"bot", fen, "0", "--seed", std::to_string(seed)}).out, expected);
        }
    }
    // The first of the mates in one, and a promotion returned with its queen.
    for (const char* level : {"1", "2"}) {
        // a2b1 mates as well, so this pins which of two equal moves is taken.
        EXPECT_EQ(run({"bot", MATE_IN_ONE, level}).out, "a2a1\n");
        EXPECT_EQ(run({"bot", PROMOTION_MATE, level}).out, "a2a1q\n");
    }
    // Without a seed level 0 still answers with a legal move.
    const Result unseeded = run({"bot", AFTER_E4, "0"});
    EXPECT_EQ(unseeded.status, 0);
    Move m{};
    // The newline is cut off so that only the move is parsed, and the test stops if that fails,
    // because m would then not hold the bot's move.
    ASSERT_TRUE(parseMove(unseeded.out.substr(0, unseeded.out.size() - 1), m));
    // The move cannot be foretold without a seed, so only its legality is checked.
    EXPECT_NE(genLegal(fenPos(AFTER_E4)).find(m.from, m.to), nullptr);
}

}  // namespace
