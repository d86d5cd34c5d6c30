// uci.cpp: the UCI engine. One line in, its whole answer out; the bot's
// reply is made as soon as `go` arrives, so no command ever waits on a
// search and no thread is needed. Only `go infinite` and `go ponder` hold
// their bestmove, until `stop` or `ponderhit`.
#include "engine/uci.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include "bot/bot.h"
#include "core/rules.h"
#include "engine/notation.h"

#include "velkaris/version.h"  // made by the build

namespace {

constexpr int MAX_LEVEL = LEVEL_COUNT - 1;
// A longer line is read to its end and ignored: a game of a thousand moves
// in one `position` command is about 5 KB.
constexpr std::size_t MAX_LINE = 1 << 20;

void say(std::string& out, const std::string& line) { out += line + "\n"; }
void info(std::string& out, const std::string& text) { say(out, "info string " + text); }

// readWhole reads text as a whole number in lo..hi, written in decimal
// with a '-' before a negative one; false for anything else.
bool readWhole(std::string_view text, long long lo, long long hi, long long& value) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > 12) return false;
    long long v = 0;
    for (const char ch : digits) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
    }
    if (negative) v = -v;
    if (v < lo || v > hi) return false;
    value = v;
    return true;
}

// readNearest reads text as a whole number in decimal, with a '-' before
// a negative one, of any length, and sets value to it or to the nearer of
// lo and hi when it lies outside them, and outside to -1 below lo, 1 above
// hi, else 0; false for anything else.
bool readNearest(std::string_view text, long long lo, long long hi, long long& value, int& outside) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty()) return false;
    long long v = 0;
    for (const char ch : digits) {
        if (ch < '0' || ch > '9') return false;
        v = std::min(v * 10 + (ch - '0'), 1000000000000LL);  // beyond any range, and no overflow
    }
    if (negative) v = -v;
    outside = v < lo ? -1 : v > hi ? 1 : 0;
    value = std::clamp(v, lo, hi);
    return true;
}

// joined returns the tokens t[from..to) separated by single spaces.
std::string joined(const std::vector<std::string_view>& t, std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t i = from; i < to && i < t.size(); ++i) {
        if (!s.empty()) s += ' ';
        s += t[i];
    }
    return s;
}

// processId returns the id of this process, which no other process running
// at the same time has.
unsigned long long processId() {
#ifdef _WIN32
    return static_cast<unsigned long long>(_getpid());
#else
    return static_cast<unsigned long long>(getpid());
#endif
}

// mixed is a 64-bit finaliser (SplitMix64's): every bit of x changes about
// half of the bits of the result.
std::uint64_t mixed(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// clockSeed returns the seed of "Seed clock", the default: the calendar
// clock in seconds, the process id, the fine-grained clocks and a count of
// the calls, mixed into one unsigned. Engines that a match manager starts in
// the same second differ by their process ids, and a session that asks for
// clock twice in a second by the fine clocks and the count.
unsigned clockSeed() {
    static std::uint64_t calls = 0;
    const std::uint64_t parts[] = {
        static_cast<std::uint64_t>(std::time(nullptr)),
        processId(),
        static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()),
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()),
        ++calls,
    };
    std::uint64_t h = 0;
    for (const std::uint64_t part : parts) h = mixed(h ^ part);
    return static_cast<unsigned>(h ^ (h >> 32));
}

// lowerAscii returns c in lower case when it is an ASCII capital letter.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// sameWord compares option names and words as the protocol asks: without
// regard to case.
bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

std::string checkText(bool b) { return b ? "true" : "false"; }

// setCheck sets a check option from "true" or "false"; any other value
// leaves it as it was, and says so.
void setCheck(const UciOption& o, const std::string& value, bool& option, std::string& out) {
    if (sameWord(value, "true") || sameWord(value, "false"))
        option = sameWord(value, "true");
    else
        info(out, std::string(o.name) + " " + quotedText(value) + " is neither true nor false; it stays " +
                      checkText(option));
}

// setSpin sets a spin option from a whole number in its range; any other
// value leaves it as it was, and says so.
void setSpin(const UciOption& o, const std::string& value, int& option, std::string& out) {
    long long n = 0;
    if (readWhole(value, o.min, o.max, n))
        option = static_cast<int>(n);
    else
        info(out, std::string(o.name) + " " + quotedText(value) + " is not a whole number " + std::to_string(o.min) +
                      " to " + std::to_string(o.max) + "; it stays " + std::to_string(option));
}

// setNearest sets a spin option from any whole number, one outside the
// range taken as its nearer end and said, as chess programs that let any
// number be typed expect; any other value leaves it as it was, and says so.
void setNearest(const UciOption& o, const std::string& value, int& option, std::string& out) {
    long long n = 0;
    int outside = 0;
    if (!readNearest(value, o.min, o.max, n, outside)) {
        info(out, std::string(o.name) + " " + quotedText(value) + " is not a whole number; it stays " +
                      std::to_string(option));
        return;
    }
    option = static_cast<int>(n);
    if (outside != 0)
        info(out, std::string(o.name) + " " + quotedText(value) + " is " + (outside < 0 ? "below" : "above") +
                      " its range " + std::to_string(o.min) + " to " + std::to_string(o.max) + "; it is " +
                      std::to_string(option));
}

void setSeed(const UciOption& o, const std::string& value, std::string& out) {
    long long n = 0;
    if (sameWord(value, "clock"))
        std::srand(clockSeed());
    else if (readWhole(value, 0, 4294967295LL, n))
        std::srand(static_cast<unsigned>(n));
    else
        info(out,
             std::string(o.name) + " " + quotedText(value) + " is neither clock nor a whole number 0 to 4294967295");
}

// wrapped returns text in lines of at most width characters, each after
// indent spaces.
std::string wrapped(const std::string& text, std::size_t indent, std::size_t width) {
    std::string all, line;
    for (const std::string_view word : splitFields(text)) {
        if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
            all += std::string(indent, ' ') + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + std::string(word);
    }
    if (!line.empty()) all += std::string(indent, ' ') + line + "\n";
    return all;
}

}  // namespace

// The options. Level, UCI_LimitStrength and UCI_Elo are each kept as set:
// while UCI_LimitStrength is true a Level set is stored and waits for it to
// be false again. The defaults are a new session's (UciEngine): the
// strongest level, as chess programs expect of an engine that is not asked
// to be weaker; UCI_Elo at the top; the seed of the draws from the clocks.
const UciOption UCI_OPTIONS[UCI_OPTION_COUNT] = {
    {"Level", "spin", 0, MAX_LEVEL,
     "The bot's level, 2 the strongest, as in the game: searching 1, 2 or 3 plies, level 0 playing a random legal "
     "move half of the time.",
     [](const UciEngine& e) { return std::to_string(e.level); },
     [](UciEngine& e, const UciOption& o, const std::string& v, std::string& out) { setSpin(o, v, e.level, out); }},
    {"UCI_LimitStrength", "check", 0, 0, "When true, UCI_Elo sets the strength instead of Level.",
     [](const UciEngine& e) { return checkText(e.limitStrength); },
     [](UciEngine& e, const UciOption& o, const std::string& v, std::string& out) {
         setCheck(o, v, e.limitStrength, out);
     }},
    {"UCI_Elo", "spin", UCI_ELO_MIN, LEVEL_ELO[MAX_LEVEL],
     "The strength, on the scale of the levels' measured ratings: at a level's rating that level, between two "
     "levels' ratings each move the one's or the other's, drawn with a chance that rises with the rating. A value "
     "outside the range is taken as its nearer end.",
     [](const UciEngine& e) { return std::to_string(e.elo); },
     [](UciEngine& e, const UciOption& o, const std::string& v, std::string& out) { setNearest(o, v, e.elo, out); }},
    {"UCI_AnalyseMode", "check", 0, 0, "When true, go infinite plays at full strength whatever the rest says.",
     [](const UciEngine& e) { return checkText(e.analyseMode); },
     [](UciEngine& e, const UciOption& o, const std::string& v, std::string& out) {
         setCheck(o, v, e.analyseMode, out);
     }},
    {"Seed", "string", 0, 0,
     "The seed of the random draws, level 0's and UCI_Elo's: a whole number 0 to 4294967295, or clock, a new seed "
     "from the clocks and the process id.",
     [](const UciEngine&) { return std::string("clock"); },
     [](UciEngine&, const UciOption& o, const std::string& v, std::string& out) { setSeed(o, v, out); }},
    {"Ponder", "check", 0, 0, "Accepted, and needs nothing: every reply is made at once.",
     [](const UciEngine&) { return std::string("false"); },
     // Pondering needs nothing: the reply is made at once and held.
     [](UciEngine&, const UciOption&, const std::string&, std::string&) {}},
};

std::string optionLine(const UciOption& o) {
    std::string line = std::string("option name ") + o.name + " type " + o.type + " default " + o.get(UciEngine{});
    if (std::string_view(o.type) == "spin") line += " min " + std::to_string(o.min) + " max " + std::to_string(o.max);
    return line;
}

std::string optionSummary(const UciOption& o) {
    std::string text = o.type;
    if (std::string_view(o.type) == "spin") text += ", " + std::to_string(o.min) + " to " + std::to_string(o.max);
    return text + ", default " + o.get(UciEngine{});
}

std::string optionsHelp(std::size_t indent) {
    std::string text;
    for (const UciOption& o : UCI_OPTIONS) {
        text += std::string(indent, ' ') + o.name + " (" + optionSummary(o) + ")\n";
        text += wrapped(o.help, indent + 4, 78);
    }
    return text;
}

namespace {

void setOption(UciEngine& e, const std::vector<std::string_view>& t, std::string& out) {
    // setoption name <id, possibly several words> [value <x, possibly several words>]
    std::size_t nameAt = 0, valueAt = t.size();
    for (std::size_t i = 1; i < t.size(); ++i) {
        if (t[i] == "name" && nameAt == 0)
            nameAt = i;
        else if (t[i] == "value" && nameAt != 0 && valueAt == t.size())
            valueAt = i;
    }
    if (nameAt == 0 || nameAt + 1 >= valueAt) {
        info(out, "setoption needs: setoption name <id> [value <x>]");
        return;
    }
    const std::string name = joined(t, nameAt + 1, valueAt);
    const std::string value = joined(t, valueAt + 1, t.size());
    for (const UciOption& o : UCI_OPTIONS)
        if (sameWord(name, o.name)) return o.set(e, o, value, out);
    info(out, "unknown option " + quotedText(name));
}

// readUciMove reads a move of a `position` command: long algebraic, with the
// promotion piece in either case, since some chess programs write it in
// upper case ("b7a8Q"). The notation itself (parseMove) and every move the
// engine writes stay lower case.
bool readUciMove(std::string_view text, Move& m) {
    if (text.size() != 5) return parseMove(text, m);
    std::string lower(text);
    lower[4] = lowerAscii(lower[4]);
    return parseMove(lower, m);
}

void setPosition(UciEngine& e, const std::vector<std::string_view>& t, std::string& out) {
    std::size_t i = 1;
    StdPos s{};
    if (i < t.size() && t[i] == "startpos") {
        s = startStd();
        ++i;
    } else if (i < t.size() && t[i] == "fen") {
        std::size_t end = i + 1;
        while (end < t.size() && t[end] != "moves") ++end;
        std::string error;
        if (!readStdFen(joined(t, i + 1, end), s, error)) {
            info(out, "bad position: " + error + "; the position stays as it was");
            return;
        }
        i = end;
    } else {
        info(out, "position needs startpos or fen <FEN>; the position stays as it was");
        return;
    }
    if (i < t.size() && t[i] != "moves") {
        info(out, "position: unexpected " + quotedText(t[i]) + "; the position stays as it was");
        return;
    }
    for (++i; i < t.size(); ++i) {
        Move m{};
        const MoveList legal = standardMoves(s);
        const Move* hit = nullptr;
        if (readUciMove(t[i], m))
            for (const Move& l : legal)
                if (l == m) hit = &l;
        if (!hit) {
            // The start and the moves before this one stand, as in other
            // engines: a chess program that sends a move its FEN already
            // holds still gets the board that the FEN gives.
            info(out, "illegal move " + quotedText(t[i]) + " in " + writeFen(s.pos) +
                          "; the moves before it are played, the rest ignored");
            break;
        }
        s = playStandard(s, *hit);
    }
    e.game = s;
}

// percentText returns a chance in 1/BLEND_ONE as a percentage with one
// decimal, rounded down: "49.8 %".
std::string percentText(int chance) {
    const int tenths = chance / (BLEND_ONE / 1000);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " %";
}

// scoreText returns the UCI score of a reply: "mate N" or "cp X".
std::string scoreText(const UciReply& r) {
    return r.mateIn != 0 ? "mate " + std::to_string(r.mateIn) : "cp " + std::to_string(r.score);
}

// infoLine returns the info line of a reply made ms milliseconds after its
// `go` arrived: "info depth D [nodes N] time T score S pv M", the nodes left
// out when none were counted.
std::string infoLine(const UciReply& r, long long ms) {
    return "info depth " + std::to_string(r.depth) + (r.nodes > 0 ? " nodes " + std::to_string(r.nodes) : "") +
           " time " + std::to_string(ms) + " score " + scoreText(r) + " pv " + moveText(r.move);
}

// setScore sets the mover's score of a reply from v, the bot's score (its
// frame: White's view, the bot playing Black) of the position after the
// reply, searched r.depth - 1 plies deep.
void setScore(UciReply& r, int v) {
    // The mover is the bot, so its view is the negation. A mate score
    // MATE + d was found with d plies left, at ply depth - d from here.
    const int mine = -v;
    const int magnitude = mine < 0 ? -mine : mine;
    if (magnitude >= MATE) {
        const int ply = r.depth - (magnitude - MATE);
        r.mateIn = mine > 0 ? (ply + 1) / 2 : -(ply / 2);
    } else {
        r.score = mine;
    }
}

// strongestLineOf returns move m of s (a legal move of the bot's rules)
// scored as the strongest level scores each of its candidates: the position
// after it searched one ply less than that level's depth, with the whole
// window; its nodes are not counted. It draws nothing.
UciReply strongestLineOf(const StdPos& s, const Move& m) {
    UciReply r{};
    r.found = true;
    r.move = m;
    r.depth = botDepth(MAX_LEVEL);
    const Pos after = playStandard(s, m).pos;
    setScore(r, alphabeta(s.pos.side == WHITE ? mirrored(after) : after, r.depth - 1, -INF, INF));
    return r;
}

void go(UciEngine& e, const std::vector<std::string_view>& t, std::string& out) {
    static const std::vector<std::string_view> NUMBERED = {"wtime",    "btime", "winc",  "binc", "movestogo",
                                                           "movetime", "depth", "nodes", "mate"};
    // Each info line's time: the milliseconds from the go's arrival to the
    // line, by the steady clock, which no change of the calendar clock moves,
    // rounded up: the line came within that time. A search takes well under
    // a millisecond, and ChessX takes no line whose time is 0 into its
    // analysis; a line is never made at the instant its go arrives, so 1 is
    // the least.
    const auto arrived = std::chrono::steady_clock::now();
    const auto sinceArrival = [arrived] {
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::chrono::steady_clock::now() - arrived);
        return std::max(1LL, static_cast<long long>(ms.count()));
    };
    bool hold = false, infinite = false;
    for (std::size_t i = 1; i < t.size(); ++i) {
        if (t[i] == "infinite" || t[i] == "ponder") {
            hold = true;
            infinite = infinite || t[i] == "infinite";
        } else if (t[i] == "searchmoves") {
            info(out, "searchmoves is not supported: the bot chooses among all its moves");
            while (i + 1 < t.size() && parseSquare(t[i + 1].substr(0, 2)) >= 0) ++i;
        } else if (std::find(NUMBERED.begin(), NUMBERED.end(), t[i]) != NUMBERED.end()) {
            // The value, negative for a clock that has run out, does not
            // change the bot's reply.
            long long n = 0;
            const std::string_view v = i + 1 < t.size() ? t[i + 1] : std::string_view();
            if (readWhole(v, -999999999999LL, 999999999999LL, n))
                ++i;
            else
                info(out, "go: " + std::string(t[i]) + " without a number");
        } else {
            info(out, "go: unknown token " + quotedText(t[i]) + " ignored");
        }
    }
    // The strongest level's search of the position comes first, whatever
    // the options ask for: a chess program shows the engine's info lines as
    // its analysis. Level 2 draws nothing from rand(), so the draws of the
    // move played (the blend's, then level 0's) are those they ever were.
    const LevelChoice c = playingLevel(e, infinite);
    if (c.blend.weaker != c.blend.stronger)
        info(out, "UCI_Elo " + std::to_string(e.elo) + " plays level " + std::to_string(c.blend.stronger) +
                      "'s move with chance " + percentText(c.blend.chance) + ", else level " +
                      std::to_string(c.blend.weaker) + "'s; this one is level " + std::to_string(c.level) + "'s");
    const UciReply full = uciReply(e.game, MAX_LEVEL);
    std::string tail;  // what follows the search's line: given at once, or held until stop or ponderhit
    if (!full.found) {
        say(out, "info depth 0 time " + std::to_string(sinceArrival()) + " score " + (full.mated ? "mate 0" : "cp 0"));
        say(tail, "bestmove (none)");
    } else {
        if (full.enPassantOnly)
            info(out, "the bot's rules have no en-passant capture, and only en-passant captures are legal here");
        say(out, infoLine(full, sinceArrival()));
        const UciReply r = c.level == MAX_LEVEL ? full : uciReply(e.game, c.level);
        if (r.random) info(tail, "level 0 plays a random legal move half of the time; this one is random");
        if (r.move != full.move) {
            // The move played is a weaker level's: its own line, scored by
            // the strongest search, is the last, so that the last line's
            // first move is always the bestmove. The line has its time but
            // no nodes. It is no search of the position, only the score of
            // one move of the search already reported, so it has no count
            // of its own to give, and UCI asks for none. It keeps chess
            // programs' analysis the real search: ChessX takes only a line
            // with time, nodes and a score into its analysis, so it keeps
            // showing the search's line and gives the move played as its
            // suggested move, where a count here would put the weaker
            // move's line in the search's place. Scid shows every line, so
            // this one once the search ends. A held go's last line is made
            // with its search, so its time does not count the wait for stop.
            info(tail, "level " + std::to_string(c.level) + " plays " + moveText(r.move) + ", not " +
                           moveText(full.move) + ": the line of its move, by the same search, follows");
            const UciReply line = strongestLineOf(e.game, r.move);
            say(tail, infoLine(line, sinceArrival()));
        }
        say(tail, "bestmove " + moveText(r.move));
    }
    if (hold) {
        e.held = true;
        e.heldLines = tail;
    } else {
        out += tail;
    }
}

// The commands of the protocol; a line's first known token picks one.
constexpr const char* COMMANDS[] = {"uci",      "debug", "isready", "setoption", "register", "ucinewgame",
                                    "position", "go",    "stop",    "ponderhit", "quit"};

bool isCommand(std::string_view t) {
    for (const char* c : COMMANDS)
        if (t == c) return true;
    return false;
}

}  // namespace

UciReply uciReply(const StdPos& s, int level) {
    UciReply r{};
    const bool mirror = s.pos.side == WHITE;  // the bot plays Black: White's turn is played mirrored
    const Pos pos = mirror ? mirrored(s.pos) : s.pos;
    std::int64_t searched = 0;  // the positions that the reply's search visits, for the info line
    const BotChoice c = botChoiceCounted(pos, level, searched);
    if (c.move.from != c.move.to) {
        r.move = mirror ? mirroredMove(c.move) : c.move;
        r.random = c.random;
    } else {
        const MoveList all = standardMoves(s);
        if (all.empty()) {
            r.mated = inCheck(s.pos, s.pos.side);
            return r;
        }
        r.move = all[0];  // only en-passant captures are left: the core does not list them
        r.enPassantOnly = true;
    }
    r.found = true;
    // The score behind the move, in the bot's frame (White's view, the bot
    // playing Black): the choice's own at the level's depth, or for a move
    // that was not searched the static score of the position after it.
    int v = c.score;
    if (!r.random && !r.enPassantOnly) {
        r.depth = botDepth(level);
        r.nodes = searched;
    } else {
        const Pos after = playStandard(s, r.move).pos;
        r.depth = 1;
        r.nodes = 1;
        v = alphabeta(mirror ? mirrored(after) : after, 0, -INF, INF);
    }
    setScore(r, v);
    return r;
}

EloBlend eloBlend(int elo) {
    int k = 0;
    while (k + 1 < MAX_LEVEL && elo >= LEVEL_ELO[k + 1]) ++k;
    const int lo = LEVEL_ELO[k], hi = LEVEL_ELO[k + 1];
    if (elo <= lo) return {k, k, 0};
    if (elo >= hi) return {k + 1, k + 1, 0};
    // Where elo lies in the gap, in steps of 1/BLEND_ONE of a quarter; the
    // table's thousandths are BLEND_ONE / 1000 steps of the chance.
    const long long at = static_cast<long long>(elo - lo) * (BLEND_POINTS - 1) * BLEND_ONE / (hi - lo);
    const int quarter = static_cast<int>(at / BLEND_ONE);
    const long long part = at % BLEND_ONE;
    const int* table = BLEND_CHANCE[k];
    const long long chance = static_cast<long long>(table[quarter]) * (BLEND_ONE / 1000) +
                             (table[quarter + 1] - table[quarter]) * part / 1000;
    return {k, k + 1, static_cast<int>(chance)};
}

LevelChoice playingLevel(const UciEngine& e, bool infinite) {
    const auto alone = [](int level) { return LevelChoice{level, {level, level, 0}}; };
    if (infinite && e.analyseMode) return alone(MAX_LEVEL);
    if (!e.limitStrength) return alone(e.level);
    const EloBlend b = eloBlend(e.elo);
    if (b.weaker == b.stronger) return alone(b.weaker);
    const long long drawn = static_cast<long long>(std::rand()) * BLEND_ONE / (static_cast<long long>(RAND_MAX) + 1);
    return {drawn < b.chance ? b.stronger : b.weaker, b};
}

UciEngine newUciEngine() {
    UciEngine e;
    e.game = startStd();
    return e;
}

void uciLine(UciEngine& e, std::string_view line, std::string& out) {
    const std::vector<std::string_view> all = splitFields(line);
    // Unknown tokens before the command are skipped, as the protocol asks.
    std::size_t first = 0;
    while (first < all.size() && !isCommand(all[first])) ++first;
    if (first == all.size()) {
        if (!all.empty()) info(out, "unknown command " + quotedText(all[0]) + " ignored");
        return;
    }
    if (first > 0) info(out, "unknown " + quotedText(all[0]) + " before " + std::string(all[first]) + " ignored");
    const std::vector<std::string_view> t(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());
    const std::string_view cmd = t[0];

    // A held bestmove is given before anything that starts over.
    const bool release = cmd == "stop" || cmd == "ponderhit" || cmd == "go" || cmd == "position" || cmd == "ucinewgame";
    if (e.held && release) {
        out += e.heldLines;
        e.held = false;
        e.heldLines.clear();
    }
    if (cmd == "uci") {
        say(out, std::string("id name Velkaris ") + VELKARIS_VERSION);
        say(out, "id author the Velkaris developers");
        for (const UciOption& o : UCI_OPTIONS) say(out, optionLine(o));
        say(out, "uciok");
    } else if (cmd == "isready") {
        say(out, "readyok");
    } else if (cmd == "setoption") {
        setOption(e, t, out);
    } else if (cmd == "ucinewgame") {
        e.game = startStd();
    } else if (cmd == "position") {
        setPosition(e, t, out);
    } else if (cmd == "go") {
        go(e, t, out);
    } else if (cmd == "quit") {
        e.quit = true;
    }
    // debug, register, stop and ponderhit need nothing more.
}

int runUci(std::FILE* in, std::FILE* out) {
    std::srand(clockSeed());
    UciEngine e = newUciEngine();
    std::string line, answer;
    bool tooLong = false;
    for (;;) {
        const int ch = std::fgetc(in);
        if (ch != EOF && ch != '\n') {
            if (line.size() < MAX_LINE)
                line += static_cast<char>(ch);
            else
                tooLong = true;
            continue;
        }
        // A line may end in CRLF as well as LF: the CR is not part of it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        answer.clear();
        if (tooLong)
            info(answer, "a line longer than " + std::to_string(MAX_LINE) + " bytes was ignored");
        else
            uciLine(e, line, answer);
        // Each line is flushed as it is written: a GUI reads line by line.
        for (std::size_t at = 0; at < answer.size();) {
            const std::size_t nl = answer.find('\n', at);
            const std::size_t eol = nl == std::string::npos ? answer.size() : nl + 1;
            std::fwrite(answer.data() + at, 1, eol - at, out);
            std::fflush(out);
            at = eol;
        }
        line.clear();
        tooLong = false;
        if (e.quit || ch == EOF) return 0;
    }
}
