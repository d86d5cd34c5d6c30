// uci.h: velkaris-cli uci, the bot as a UCI engine that chess programs
// (GUIs, match managers, adapters) can drive. The game is kept by standard
// rules (engine/standard.h); the bot answers every `go` at once with the
// move of its level, for either colour: with Black to move it plays what
// chooseBotMove plays, with White to move it plays the same choice on the
// mirrored position, mirrored back. Its info lines give the strongest
// level's search first, whatever level plays, since chess programs show
// them as the engine's analysis; a weaker move played gets a last line of
// its own, so that the last line's first move is the bestmove. Each carries
// its time, the milliseconds since its go arrived. Bad input is
// ignored with an `info string` (but a `position` command keeps its start
// and its moves up to the first that is not legal); nothing the engine
// reads can stop it or make it hang.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "bot/bot.h"
#include "core/chess.h"
#include "engine/standard.h"

// The levels' ratings, Elo on Stockfish's UCI_Elo scale, as measured by
// scripts/strength.sh: the table "Ratings" of docs/strength.md, which a test
// reads, so a new measurement must be copied here.
inline constexpr int LEVEL_ELO[] = {-61, 515, 906};
static_assert(sizeof LEVEL_ELO / sizeof LEVEL_ELO[0] == LEVEL_COUNT, "one rating for each of the bot's levels");

// UCI_Elo runs from UCI_ELO_MIN to the strongest level's rating; a value
// outside is taken as the nearer end. The minimum is 0, not level 0's own
// rating: chess programs that take digits alone (Scid) cannot type a
// negative rating, nor clear the field once it holds one. UCI_Elo 0 plays
// the blend of levels 0 and 1 that eloBlend gives it; level 0 itself is
// the option Level 0.
inline constexpr int UCI_ELO_MIN = 0;
static_assert(UCI_ELO_MIN > LEVEL_ELO[0] && UCI_ELO_MIN < LEVEL_ELO[1], "UCI_Elo 0 lies between levels 0 and 1");

// A UCI_Elo between two levels' ratings plays the blend of the two: at
// every `go` one draw from rand() (the Seed generator) picks the stronger
// level's move with a chance that rises with the rating, the weaker's
// otherwise. BLEND_CHANCE[k] holds that chance in thousandths at the
// quarters of the gap from level k to k + 1 (0 at level k's rating, 1000
// at k + 1's), linear between them. Calibrated by matches
// (scripts/strength.sh), so that a setting's measured rating is near the
// setting: the table "The blend's chances" of docs/strength.md, which a
// test reads, so a new calibration must be copied here. The levels' moves
// themselves are the game's.
constexpr int BLEND_POINTS = 5;
inline constexpr int BLEND_CHANCE[LEVEL_COUNT - 1][BLEND_POINTS] = {
    {0, 326, 628, 840, 1000},
    {0, 270, 507, 751, 1000},
};

// UciEngine: the state of one UCI session. With limitStrength false the
// bot plays at level; with it true as UCI_Elo elo asks (eloBlend), and
// level is kept, unchanged, for when it is false again. With analyseMode
// true a `go infinite` plays the strongest level's move whatever the rest.
struct UciEngine {
    StdPos game;                           // the position of the last `position` command that set one
    int level = LEVEL_COUNT - 1;           // the option Level, 0..2: full strength unless asked to be weaker
    bool limitStrength = false;            // the option UCI_LimitStrength
    int elo = LEVEL_ELO[LEVEL_COUNT - 1];  // the option UCI_Elo, UCI_ELO_MIN to the last level's rating
    bool analyseMode = false;              // the option UCI_AnalyseMode
    bool held = false;                     // a `go infinite` or `go ponder` waits for stop or ponderhit
    std::string heldLines;                 // the lines that it waits to give, its bestmove last
    bool quit = false;                     // `quit` was read
};

// UciOption: an option of the engine, its one description: `uci` lists it
// (optionLine), `setoption` sets it by its setter, and both programs'
// --help texts describe it (optionsHelp). Its default is a new session's
// value, get(UciEngine{}).
struct UciOption {
    const char* name;
    const char* type;                        // "spin", "check" or "string", as UCI writes it
    int min, max;                            // a spin's range
    const char* help;                        // what it does, one sentence or a few
    std::string (*get)(const UciEngine& e);  // the option's value in e, as UCI writes it
    // set reads value for e, or leaves e as it was; either way it appends an
    // info string to out when it did not take value as it stands.
    void (*set)(UciEngine& e, const UciOption& o, const std::string& value, std::string& out);
};
constexpr int UCI_OPTION_COUNT = 6;
extern const UciOption UCI_OPTIONS[UCI_OPTION_COUNT];

// optionLine returns o's line of the answer to `uci`: "option name Level
// type spin default 2 min 0 max 2".
std::string optionLine(const UciOption& o);

// optionSummary returns o's type, range and default as the docs give them:
// "spin, 0 to 2, default 2", "check, default false".
std::string optionSummary(const UciOption& o);

// optionsHelp returns the options for a --help text: for each, its name and
// "(summary)" after indent spaces, then its help line wrapped to 78
// columns, 4 spaces further in.
std::string optionsHelp(std::size_t indent);

// EloBlend: how a UCI_Elo plays: level weaker's move, or with chance
// chance / BLEND_ONE level stronger's. At a level's own rating both are
// that level and the chance is 0, and no draw is made.
constexpr int BLEND_ONE = 100000;
struct EloBlend {
    int weaker;
    int stronger;
    int chance;  // 0..BLEND_ONE, fine enough that every UCI_Elo has its own
};

// eloBlend returns the blend of a rating in LEVEL_ELO's range.
EloBlend eloBlend(int elo);

// LevelChoice: the level of a `go`, and the blend it was drawn from; when
// no draw was made, blend is that level alone (weaker == stronger).
struct LevelChoice {
    int level;
    EloBlend blend;
};

// playingLevel returns the level that e's bot plays its next `go` at, for
// a `go infinite` when infinite is true: the strongest with analyseMode and
// infinite; e.level without limitStrength; else the blend of e.elo, drawing
// one number from rand() when it lies between two levels.
LevelChoice playingLevel(const UciEngine& e, bool infinite = false);

// UciReply: the engine's answer to `go` in one position. When there is no
// legal move, found is false and mated tells checkmate from stalemate.
struct UciReply {
    bool found;
    bool mated;
    Move move;
    bool random;         // level 0's random half chose it
    bool enPassantOnly;  // the bot had no move, standard chess only en-passant captures
    int depth;           // plies behind the score
    long long nodes;     // positions searched for it
    int score;           // centipawns from the mover's point of view, when mateIn is 0
    int mateIn;          // moves to mate: > 0 the mover mates, < 0 the mover is mated, 0 no mate
};

// uciReply returns the bot's reply to s at level (0..2), drawing from
// rand() exactly as chooseBotMove does for that position.
UciReply uciReply(const StdPos& s, int level);

// newUciEngine returns a session at the initial position, level 2.
UciEngine newUciEngine();

// uciLine handles one line of input (without its line end) and appends
// the engine's answer, whole lines each ending in '\n', to out.
void uciLine(UciEngine& e, std::string_view line, std::string& out);

// runUci seeds rand() as "Seed clock" does (from the clocks and the process
// id, so that engines started together draw differently), then reads lines
// from in until `quit` or the end of input, writing and flushing each answer
// line to out as soon as it is made. Lines end in LF or CRLF; answers end in
// LF, and in and out should be binary streams, so that every byte is taken
// as it is. Returns the exit status, 0.
int runUci(std::FILE* in, std::FILE* out);
