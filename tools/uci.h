// uci.h: velkaris-cli uci, the bot as a UCI engine that chess programs
// (GUIs, match managers, adapters) can drive. The game is kept by standard
// rules (tools/standard.h); the bot answers every `go` at once with the
// move of its level, for either colour: with Black to move it plays what
// chooseBotMove plays, with White to move it plays the same choice on the
// mirrored position, mirrored back. Bad input is ignored with an
// `info string` (but a `position` command keeps its start and its moves up
// to the first that is not legal); nothing the engine reads can stop it or
// make it hang.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "core/chess.h"
#include "tools/standard.h"

// The levels' ratings, Elo on Stockfish's UCI_Elo scale, as measured by
// scripts/strength.sh: the table "Ratings" of docs/strength.md, which a test
// reads, so a new measurement must be copied here. UCI_Elo plays as the
// level whose rating is nearest; its range is from the first to the last.
constexpr int LEVEL_ELO[] = {-113, 514, 813};
constexpr int LEVEL_COUNT = static_cast<int>(sizeof LEVEL_ELO / sizeof LEVEL_ELO[0]);

// UciEngine: the state of one UCI session. With limitStrength false the
// bot plays at level; with it true at eloLevel(elo), and level is kept,
// unchanged, for when it is false again.
struct UciEngine {
    StdPos game;                 // the position of the last `position` command that set one
    int level = 1;               // the option Level, 0..2; a new game in the window starts at 1
    bool limitStrength = false;  // the option UCI_LimitStrength
    int elo = LEVEL_ELO[1];      // the option UCI_Elo, LEVEL_ELO's first to last
    bool held = false;           // a `go infinite` or `go ponder` waits for stop or ponderhit
    std::string heldMove;        // the bestmove line that it waits to give
    bool quit = false;           // `quit` was read
};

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

// eloLevel returns the level whose rating in LEVEL_ELO is nearest to elo,
// the lower of two as near.
int eloLevel(int elo);

// playingLevel returns the level that e's bot plays at: eloLevel(e.elo)
// with UCI_LimitStrength, e.level without.
int playingLevel(const UciEngine& e);

// uciReply returns the bot's reply to s at level (0..2), drawing from
// rand() exactly as chooseBotMove does for that position.
UciReply uciReply(const StdPos& s, int level);

// newUciEngine returns a session at the initial position, level 1.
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
