// fuzz_cli.cpp: the fuzz target over the FEN reader and the engine commands
// of velkaris-cli, taken the way the tool takes them: the FEN is read with
// readFen and, when it is good, one command runs on the position with the
// tool's own preconditions and with small depths.
//
// An input is one command byte, one parameter byte and the FEN text:
//   byte 0  m moves, p perft, d divide, e eval, s search, b bot, u the UCI
//           engine (any other byte picks a command by its value)
//   byte 1  the depth, level or seed: a digit stands for its value, any
//           other byte for its own value; reduced to the command's range
//           (perft 0..2, divide 1..2, search 0..1, bot level 0..2)
//   rest    the FEN, any bytes; for u, the lines of a UCI session
// so "p2rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" is perft 2
// of the initial position, and "u0position startpos\ngo" a UCI reply.
//
// Every input must end in a result or in the reader's one-line error; any
// broken promise below aborts, and the sanitizers catch the rest. The same
// input also runs through the tool's own command dispatch (runCli), with the
// parameter as command-line text, some of it malformed on purpose. A UCI
// session must answer in whole lines of the protocol's kinds, keep a
// position of standard chess, and give a bestmove only from the legal moves
// of standard chess, "(none)" only when there are none.
//
// The corpus replay takes every command. tests/fuzz/run.sh fuzzes two builds
// of this file, each for half of its time: VELKARIS_FUZZ_TOOL (the commands
// but u) and VELKARIS_FUZZ_UCI (u alone, whatever byte 0 holds). A UCI
// session's every go is a whole bot reply: a seed of it takes about 45 times
// as long as one of the other commands, so in one build the sessions would
// take nearly all the executions.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bot/bot.h"
#include "core/rules.h"
#include "engine/notation.h"
#include "engine/standard.h"
#include "engine/uci.h"
#include "tools/cli_commands.h"
#include "tools/perft.h"

namespace {

// check aborts with a message when a promise of the tool is broken.
void check(bool ok, const char* what, std::string_view fen) {
    if (ok) return;
    std::fprintf(stderr, "broken: %s\n  FEN: %s\n", what, shownText(fen).c_str());
    std::abort();
}

bool wellFormed(const Pos& p) {
    for (const std::int8_t code : p.board)
        if (code < -KING || code > KING) return false;
    return (p.side == WHITE || p.side == BLACK) && p.castle <= 15;
}

// A clear error is one non-empty line of printable ASCII.
bool clearError(const std::string& e) {
    if (e.empty()) return false;
    for (const char ch : e)
        if (ch < 0x20 || ch > 0x7e) return false;
    return true;
}

std::uint64_t divide(const Pos& p, int depth) {
    std::uint64_t total = 0;
    for (const Move& m : genLegal(p)) total += perft(applyMove(p, m), depth - 1);
    return total;
}

void runCommand(char cmd, int param, const Pos& p, std::string_view fen) {
    switch (cmd) {
    case 'm': {
        const MoveList list = genLegal(p);
        check(hasLegalMove(p) == !list.empty(), "hasLegalMove disagrees with genLegal", fen);
        for (const Move& m : list) {
            Move back{};
            check(parseMove(moveText(m), back) && back == m, "a listed move does not read back", fen);
        }
        const std::string text = movesText(list);
        check(list.empty() == text.empty(), "moves text", fen);
        break;
    }
    case 'p': {
        const int depth = param % 3;
        const std::uint64_t n = perft(p, depth);
        if (depth == 1)
            check(n == static_cast<std::uint64_t>(genLegal(p).size()), "perft 1 is not the list length", fen);
        if (depth == 0) check(n == 1, "perft 0 is not 1", fen);
        break;
    }
    case 'd': {
        const int depth = 1 + param % 2;
        check(divide(p, depth) == perft(p, depth), "divide's total differs from perft", fen);
        break;
    }
    case 'e': {
        const int score = evaluate(p);
        Pos turned = p;
        turned.side = -p.side;
        check(evaluate(turned) == score, "the side to move changed the evaluation", fen);
        break;
    }
    case 's': {
        const int depth = param % 2;
        // Bit 1 narrows the window, as "search <FEN> <depth> <alpha> <beta>".
        const int alpha = param & 2 ? -(param * 37) : -INF, beta = param & 2 ? param * 53 : INF;
        const int score = alphabeta(p, depth, alpha, beta);
        // No move: mate or stalemate at any depth; a leaf with moves: the evaluation.
        if (!hasLegalMove(p)) {
            const int mated = p.side == WHITE ? -MATE - depth : MATE + depth;
            check(score == (inCheck(p, p.side) ? mated : 0), "mate or stalemate scored wrongly", fen);
        } else if (depth == 0) {
            check(score == evaluate(p), "a leaf is not its evaluation", fen);
        }
        break;
    }
    case 'b': {
        const int level = param % 3;
        // The tool's preconditions: Black to move, with a legal move.
        if (p.side != BLACK || !hasLegalMove(p)) break;
        std::srand(static_cast<unsigned>(param));
        const Move m = chooseBotMove(p, level);
        check(genLegal(p).find(m.from, m.to) != nullptr, "the bot chose a move that is not legal", fen);
        break;
    }
    default: break;
    }
}

// paramText is the command-line text of the parameter: its value, reduced
// to the command's range, or for a control byte a malformed number.
std::string paramText(std::uint8_t raw, int reduced) {
    static const char* const BAD[] = {"", "-1", "99999999999999999999", "1x", "+1", "0x1", " 1"};
    if (raw < 0x20) return BAD[raw % (sizeof BAD / sizeof BAD[0])];
    return std::to_string(reduced);
}

// runTool runs the command through runCli, as a command line reaches it (an
// argument ends at its first NUL byte, as in argv), and checks the tool's
// promise: status 0 with an answer, or 2 with one line on standard error
// and no answer; a FEN the reader refuses is refused with the reader's words.
void runTool(char cmd, std::uint8_t raw, int param, std::string_view fen) {
    const std::string fenArg(fen.substr(0, fen.find('\0')));
    std::vector<std::string> args;
    switch (cmd) {
    case 'm': args = {"moves", fenArg}; break;
    case 'p': args = {"perft", fenArg, paramText(raw, param % 3)}; break;
    case 'd': args = {"divide", fenArg, paramText(raw, 1 + param % 2)}; break;
    case 'e': args = {"eval", fenArg}; break;
    case 's':
        args = {"search", fenArg, paramText(raw, param % 2)};
        if (param & 2) {
            args.push_back(std::to_string(-(param * 37)));
            args.push_back(std::to_string(param * 53));
        }
        break;
    default: args = {"bot", fenArg, paramText(raw, param % 3), "--seed", std::to_string(raw)}; break;
    }
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::string out, err;
    const int status = runCli(views, out, err);
    check(status == 0 || status == 2, "the tool's status is neither 0 nor 2", fen);
    if (status == 0) {
        check(err.empty() && !out.empty() && out.back() == '\n', "an answer without its line, or with an error", fen);
    } else {
        check(out.empty(), "an error with an answer", fen);
        check(err.size() > 1 && err.back() == '\n' && clearError(err.substr(0, err.size() - 1)),
              "the tool's error is not one printable line", fen);
    }
    Pos p{};
    std::string error;
    if (!readFen(fenArg, p, error))
        check(status == 2 && err.find(error) != std::string::npos, "a refused FEN was not refused with its reason",
              fen);
}

// A position of standard chess: one king of each colour, no pawn on the
// first or last rank, the side not to move not in check.
bool standardGame(const StdPos& s) {
    std::string error;
    StdPos again{};
    return wellFormed(s.pos) && readStdFen(writeFen(s.pos), again, error) && again.pos == s.pos;
}

// runUciSession feeds text to a UCI engine line by line and checks each answer.
void runUciSession(std::uint8_t seed, std::string_view text) {
    std::srand(seed);
    UciEngine e = newUciEngine();
    static constexpr const char* KINDS[] = {"id ", "option ", "uciok", "readyok", "info ", "bestmove "};
    for (std::size_t start = 0; start <= text.size() && !e.quit;) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const StdPos before = e.game;
        std::string out;
        uciLine(e, text.substr(start, end - start), out);
        start = end + 1;
        check(out.empty() || out.back() == '\n', "a UCI answer does not end its line", text);
        for (std::size_t at = 0; at < out.size();) {
            const std::size_t eol = out.find('\n', at);
            const std::string line = out.substr(at, eol - at);
            at = eol + 1;
            check(clearError(line), "a UCI answer line is empty or not printable", text);
            bool known = false;
            for (const char* k : KINDS) known = known || line.rfind(k, 0) == 0 || line == std::string(k);
            check(known, "a UCI answer line of no known kind", text);
            if (line.rfind("bestmove ", 0) != 0) continue;
            // The bestmove answers a go in the position before this line.
            const MoveList legal = standardMoves(before);
            if (line == "bestmove (none)") {
                check(legal.empty(), "bestmove (none) with a legal move", text);
                continue;
            }
            Move m{};
            check(parseMove(line.substr(9), m), "a bestmove that is not a move", text);
            bool found = false;
            for (const Move& l : legal) found = found || l == m;
            check(found, "a bestmove that is not legal in standard chess", text);
        }
        check(e.level >= 0 && e.level <= 2, "the level left 0..2", text);
        check(standardGame(e.game), "the engine keeps a position that no game reaches", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#if defined(VELKARIS_FUZZ_UCI)
    static constexpr char COMMANDS[] = {'u'};
#elif defined(VELKARIS_FUZZ_TOOL)
    static constexpr char COMMANDS[] = {'m', 'p', 'd', 'e', 's', 'b'};
#else
    static constexpr char COMMANDS[] = {'m', 'p', 'd', 'e', 's', 'b', 'u'};
#endif
    char cmd = size > 0 ? static_cast<char>(data[0]) : 'm';
    if (!std::memchr(COMMANDS, cmd, sizeof COMMANDS)) cmd = COMMANDS[(size > 0 ? data[0] : 0) % sizeof COMMANDS];
    const int param = size > 1 ? (data[1] >= '0' && data[1] <= '9' ? data[1] - '0' : data[1]) : 0;
    const std::string_view fen(reinterpret_cast<const char*>(data) + (size > 2 ? 2 : size), size > 2 ? size - 2 : 0);

    if (cmd == 'u') {
        runUciSession(size > 1 ? data[1] : 0, fen);
        return 0;
    }
    runTool(cmd, size > 1 ? data[1] : 0, param, fen);

    // A failed read leaves the position alone and names the fault.
    Pos p;
    std::memset(&p, 0x5A, sizeof p);
    const Pos untouched = p;
    std::string error;
    if (!readFen(fen, p, error)) {
        check(std::memcmp(&p, &untouched, sizeof p) == 0, "a failed read changed the position", fen);
        check(clearError(error), "the error is not one printable line", fen);
        return 0;
    }
    check(wellFormed(p), "the reader made a position outside the codes", fen);
    Pos again{};
    std::string error2;
    check(readFen(writeFen(p), again, error2) && again == p, "writeFen does not read back", fen);

    runCommand(cmd, param, p, fen);
    return 0;
}
