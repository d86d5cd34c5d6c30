// cli_commands.cpp: the commands of velkaris-cli, the rules core and the bot
// from the command line. Every answer is collected as the text for standard
// output; bad input gives one line for standard error and status 2, and then
// no answer at all.
#include "tools/cli_commands.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "bot/bot.h"
#include "core/rules.h"
#include "engine/notation.h"
#include "engine/uci.h"
#include "tools/perft.h"

#include "velkaris/version.h"  // made by the build

namespace {

// Depth limits: the start position to depth 7 is 3.2 billion leaves, and a
// plain alpha-beta search to depth 6 of a busy middlegame takes minutes.
constexpr int MAX_PERFT_DEPTH = 7;
constexpr int MAX_SEARCH_DEPTH = 6;
// The bot's strongest level.
constexpr int MAX_LEVEL = LEVEL_COUNT - 1;

// usage returns the text of --help: every command, and every option of the
// UCI mode, from the engine's table.
std::string usage() {
    return "velkaris-cli: the rules core and the bot of Velkaris from the command line.\n"
           "\n"
           "Usage:\n"
           "  velkaris-cli moves \"<FEN>\"\n"
           "      The legal moves in generation order on one line, separated by single\n"
           "      spaces; an empty line when there are none.\n"
           "  velkaris-cli perft \"<FEN>\" <depth>\n"
           "      The number of leaves of the legal move tree, depth 0 to 7 (depth 0\n"
           "      prints 1, depth 1 the number of legal moves).\n"
           "  velkaris-cli divide \"<FEN>\" <depth>\n"
           "      One line \"<move>: <count>\" per root move in generation order, each\n"
           "      count being the leaves below that move, then an empty line and\n"
           "      \"Total: <n>\", the perft count; depth 1 to 7.\n"
           "  velkaris-cli eval \"<FEN>\"\n"
           "      The static evaluation, from White's point of view.\n"
           "  velkaris-cli search \"<FEN>\" <depth> [<alpha> <beta>]\n"
           "      The alpha-beta score, depth 0 to 6, with the window -999999 999999\n"
           "      unless one is given; alpha and beta lie within -999999..999999.\n"
           "  velkaris-cli bot \"<FEN>\" <level> [--seed <n>]\n"
           "      The bot's reply (it plays Black; Black must have a legal move),\n"
           "      level 0, 1 or 2. Level 0 seeds rand() with n (0 to 4294967295),\n"
           "      or with the clock when no seed is given; levels 1 and 2 draw none.\n"
           "  velkaris-cli uci\n"
           "      The bot as a UCI engine on standard input and output, for chess\n"
           "      programs, the same as velkaris-engine. It plays either colour and\n"
           "      keeps the game by standard rules (en passant, under-promotion).\n"
           "      Its options:\n" +
           optionsHelp(8) +
           "  velkaris-cli --version\n"
           "      \"velkaris-cli <version>\", the version of this build of Velkaris.\n"
           "  velkaris-cli --help (or -h, or help)\n"
           "      This text.\n"
           "\n"
           "FEN: piece placement, side to move (w or b) and castling field (letters\n"
           "of KQkq, or -); the en-passant field and the two move counters may follow\n"
           "and are ignored. Any board content is accepted.\n"
           "Moves are written in long algebraic notation: e2e4, castling as the\n"
           "king's move e1g1, a promotion with its piece a7a8q.\n"
           "Bad input: one line on standard error, exit status 2.\n";
}

// A command's failure, thrown by fail and turned into status 2 by runCli.
struct CliError {
    std::string message;
};

// fail ends the command with "velkaris-cli: <message>" for standard error.
[[noreturn]] void fail(const std::string& message) { throw CliError{"velkaris-cli: " + message + "\n"}; }

// readNumber returns text as a whole number within lo..hi, or fails naming
// what is wrong. Digits past twelve only make the number "too large", so no
// text overflows.
long long readNumber(const std::string& cmd, const char* what, std::string_view text, long long lo, long long hi) {
    const std::string name = cmd + ": " + what + " " + quotedText(text);
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    if (i == text.size()) fail(name + " is not a whole number");
    long long value = 0;
    bool huge = false;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch < '0' || ch > '9') fail(name + " is not a whole number");
        if (value < 1000000000000LL)
            value = value * 10 + (ch - '0');
        else
            huge = true;
    }
    if (negative) value = -value;
    const std::string range = " (it runs from " + std::to_string(lo) + " to " + std::to_string(hi) + ")";
    if (negative && value != 0 && lo >= 0) fail(name + " is negative" + range);
    if ((huge && !negative) || value > hi) fail(name + " is above the maximum " + std::to_string(hi));
    if (huge || value < lo) fail(name + " is below the minimum " + std::to_string(lo));
    return value;
}

// Arguments of one command, the command name taken off.
struct Args {
    std::string cmd;
    std::string form;  // the command's usage line, for messages
    std::vector<std::string_view> v;
    std::string& out;  // the answer, for standard output
};

// say appends one line of the answer.
void say(const Args& a, const std::string& line) { a.out += line + "\n"; }

// expectCount fails unless a holds the FEN, the second argument when one is
// named, and no more than hi arguments in all.
void expectCount(const Args& a, std::size_t hi, const char* second = nullptr) {
    const std::string usage = " (usage: velkaris-cli " + a.cmd + " " + a.form + ")";
    if (a.v.empty()) fail(a.cmd + ": missing FEN" + usage);
    if (second && a.v.size() < 2) fail(a.cmd + ": missing " + second + usage);
    if (a.v.size() > hi) fail(a.cmd + ": unexpected argument " + quotedText(a.v[hi]) + usage);
}

Pos readPos(const Args& a) {
    Pos p{};
    std::string error;
    if (!readFen(a.v[0], p, error)) fail(a.cmd + ": " + error);
    return p;
}

int readDepth(const Args& a, int lo, int hi) { return static_cast<int>(readNumber(a.cmd, "depth", a.v[1], lo, hi)); }

int cmdMoves(const Args& a) {
    expectCount(a, 1);
    const Pos p = readPos(a);
    say(a, movesText(genLegal(p)));
    return 0;
}

int cmdPerft(const Args& a) {
    expectCount(a, 2, "depth");
    const Pos p = readPos(a);
    const int depth = readDepth(a, 0, MAX_PERFT_DEPTH);
    say(a, std::to_string(perft(p, depth)));
    return 0;
}

int cmdDivide(const Args& a) {
    expectCount(a, 2, "depth");
    const Pos p = readPos(a);
    const int depth = readDepth(a, 1, MAX_PERFT_DEPTH);
    unsigned long long total = 0;
    for (const Move& m : genLegal(p)) {
        const unsigned long long n = perft(applyMove(p, m), depth - 1);
        say(a, moveText(m) + ": " + std::to_string(n));
        total += n;
    }
    say(a, "\nTotal: " + std::to_string(total));
    return 0;
}

int cmdEval(const Args& a) {
    expectCount(a, 1);
    say(a, std::to_string(evaluate(readPos(a))));
    return 0;
}

int cmdSearch(const Args& a) {
    expectCount(a, 4, "depth");
    const Pos p = readPos(a);
    const int depth = readDepth(a, 0, MAX_SEARCH_DEPTH);
    int alpha = -INF, beta = INF;
    if (a.v.size() == 3) fail(a.cmd + ": alpha given without beta (usage: velkaris-cli " + a.cmd + " " + a.form + ")");
    if (a.v.size() == 4) {
        alpha = static_cast<int>(readNumber(a.cmd, "alpha", a.v[2], -INF, INF));
        beta = static_cast<int>(readNumber(a.cmd, "beta", a.v[3], -INF, INF));
    }
    say(a, std::to_string(alphabeta(p, depth, alpha, beta)));
    return 0;
}

int cmdBot(const Args& a) {
    expectCount(a, 4, "level");
    const Pos p = readPos(a);
    const int level = static_cast<int>(readNumber(a.cmd, "level", a.v[1], 0, MAX_LEVEL));
    unsigned seed = static_cast<unsigned>(std::time(nullptr));
    if (a.v.size() > 2) {
        if (a.v[2] != "--seed")
            fail(a.cmd + ": unexpected argument " + quotedText(a.v[2]) + " (usage: velkaris-cli " + a.cmd + " " +
                 a.form + ")");
        if (a.v.size() < 4) fail(a.cmd + ": --seed needs a number");
        seed = static_cast<unsigned>(readNumber(a.cmd, "seed", a.v[3], 0, 4294967295LL));
    }
    if (p.side != BLACK) fail(a.cmd + ": White is to move, and the bot plays only Black");
    if (!hasLegalMove(p))
        fail(a.cmd + ": Black has no legal move (" + (inCheck(p, BLACK) ? "checkmate" : "stalemate") +
             "), so the bot cannot move");
    if (level == 0) std::srand(seed);
    say(a, moveText(chooseBotMove(p, level)));
    return 0;
}

struct Command {
    const char* name;
    const char* form;
    int (*run)(const Args&);
};

constexpr Command COMMANDS[] = {
    {"moves", "\"<FEN>\"", cmdMoves},
    {"perft", "\"<FEN>\" <depth>", cmdPerft},
    {"divide", "\"<FEN>\" <depth>", cmdDivide},
    {"eval", "\"<FEN>\"", cmdEval},
    {"search", "\"<FEN>\" <depth> [<alpha> <beta>]", cmdSearch},
    {"bot", "\"<FEN>\" <level> [--seed <n>]", cmdBot},
};

}  // namespace

int runCli(const std::vector<std::string_view>& args, std::string& out, std::string& err) {
    out.clear();
    err.clear();
    try {
        if (args.empty()) fail("no command given (try velkaris-cli --help)");
        const std::string_view cmd = args[0];
        if (cmd == "--help" || cmd == "-h" || cmd == "help") {
            out = usage();
            return 0;
        }
        if (cmd == "uci") {
            // The UCI mode itself is velkaris-cli's main loop (engine/uci.h).
            if (args.size() > 1) fail("uci: unexpected argument " + quotedText(args[1]) + " (usage: velkaris-cli uci)");
            fail("uci: the UCI mode runs on standard input, from velkaris-cli itself");
        }
        if (cmd == "--version") {
            if (args.size() > 1) fail("--version: unexpected argument " + quotedText(args[1]));
            out = std::string("velkaris-cli ") + VELKARIS_VERSION + "\n";
            return 0;
        }
        for (const Command& c : COMMANDS) {
            if (cmd != c.name) continue;
            Args a{c.name, c.form, std::vector<std::string_view>(args.begin() + 1, args.end()), out};
            return c.run(a);
        }
        fail("unknown command " + quotedText(cmd) + " (try velkaris-cli --help)");
    } catch (const CliError& e) {
        out.clear();
        err = e.message;
        return 2;
    }
}
