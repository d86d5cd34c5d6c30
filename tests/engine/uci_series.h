// uci_series.h: the engine's moves as recorded at commit 6963d29, before
// its analysis lines and its options' table: for each strength setting and
// seed, the bestmove series of one session over the bench positions (Black
// to move), then their mirrors (White to move), each sent as `position fen`
// and `go` after `setoption name Seed value <seed>` and the setting (with
// UCI_LimitStrength true for a UCI_Elo). Made by piping those sessions to
// that commit's velkaris-engine, built natively, so the series drawn from
// rand() are the GNU C library's. A change to what the engine reports or
// how it reads its options must leave every series as it is.
#pragma once

// Holds the expected answers for a regression check on the engine's playing strength: constant
// data with no code that runs. Each row pairs the settings of one engine session (an option, its
// value and a seed) with the moves that session must produce, so a session can be set up from the
// first three fields and its output compared with the last. The drawn flag tells whether the
// comparison also depends on the C library in use. The rows below are filled by position, so a new
// or moved field means changing every row; swapping value and seed would still compile and quietly
// describe other sessions.
struct RecordedSeries {
    // This is the option's name as it goes into a setoption command, so its spelling is part of
    // the data. It also gives value its scale, so a row is identified by option, value and seed
    // together: with seed 1, Level 1 begins h8g8 f6e4, while UCI_Elo 1 begins f6e5 a3a4. The
    // pointer refers to a string literal, which lives as long as the program and is never freed.
    // Compare it by content, since == on two such pointers compares addresses, and equal literals
    // need not share one.
    const char* option;  // "Level" or "UCI_Elo"
    // The UCI_Elo values include both sides of the points where play starts or stops being random.
    // At 515 the series is the one of Level 1 and is not drawn, and at 516 it is marked drawn. At
    // 905 it is still drawn, and at 906 it is the series of Level 2, again not drawn. A limit
    // shifted by one can therefore show up here, which values picked from the middle of a range
    // would miss. At the low end, 0 and 1 give the same series for the same seed. Keep these
    // neighbouring pairs together when rows are added or removed.
    int value;
    // The seed matters only where moves are drawn. UCI_Elo 515 and 906 are recorded with seeds 1,
    // 2 and 3, and the three series are identical, which pins down that the seed has no influence
    // there; Level 1 and Level 2 have a single row with seed 1. At Level 0 the seeds part at the
    // second move: f6e4 for seed 1, f6h5 for seed 2. The type is unsigned, like the parameter of
    // srand().
    unsigned seed;
    // The C standard leaves the algorithm of rand() open, so the same seed can give other numbers,
    // and thus other moves, with another C library; rows marked false can be compared on any
    // platform. The flag has to be recorded because it can't be worked out from the moves: all
    // three UCI_Elo 516 rows are marked true, yet their series equal the undrawn ones of 515. For
    // a row marked true, the number and order of the rand() calls count as well, so an added or
    // dropped call can change the series even when the rules for choosing a move stay the same.
    bool drawn;         // the series draws from rand(): the GNU C library's series
    // A move's place in the string names its position, so the order of the bench positions is part
    // of the data, and adding, removing or reordering one invalidates the rows. A row holds 48
    // moves: 24 for the positions, then 24 for their mirrors, so entry i and entry i + 24 belong
    // together. In the Level 1 row entry 0 is h8g8 and entry 24 is h1g1, the same move with the
    // ranks turned over (8 becomes 1), and its other pairs match likewise. Drawn rows need not
    // match this way: at Level 0 with seed 1, entry 2 is d8d5 but entry 26 is c1a3. No space
    // follows the last move, which matters when whole strings are compared.
    const char* moves;  // the bestmoves, separated by single spaces
};

// clang-format off
inline constexpr RecordedSeries RECORDED_SERIES[] = {
    {"Level", 0, 1, true, "f6e5 f6e4 d8d5 f8e8 e5g4 d8d7 c6d4 d6f4 d4b5 f6d5 b5b1 f6d7 c7c5 f8a3 f6f3 e5d4 c5c6 f7f5 c5b4 c6c5 f4d5 b4c3 g4f3 b4c3 f3e4 f3e5 c1a3 c3e2 b7c8 d1d2 c3a4 f1e1 c4c8 h2h3 b4b8 c3d5 h4f5 g5f6 f3f6 e4d5 b5c6 d3d7 c4b3 d3d5 b2b4 g3g4 f3d4 b5c6"},
    {"Level", 0, 2, true, "f6e5 f6h5 d8d5 c6d4 b2c1 d8d7 b4c3 f6e8 c5a5 f6e8 g8h8 c6d4 h5f4 g4f3 f6h4 e5d4 b4c3 f8e7 b8d7 b7b5 g4f3 b4c3 a8b8 b4c3 d2d3 f3e5 d1d4 c3d5 b7c8 d1d2 b5c6 d3f5 d5b4 f3d4 b4b8 c3d5 h4g6 g5f6 b2b4 e4d5 b5c6 d3d7 b1d2 a1a3 f5h6 b5c6 g5f6 h1h4"},
    {"Level", 0, 3, true, "f6e7 f6e4 g7g6 c6d4 b2c1 a5a4 b4c3 d6d4 c5a3 f6d7 b5b1 d8d6 f7f6 f8d6 f6f3 b8c6 c5b6 d6d2 b8d7 d6a3 g4f3 g6g5 g4c8 b4c3 f3e4 f3e5 c1h6 c3d5 b7c8 a1a2 b5c6 d3d5 c4c8 f3d4 f3d4 e2b5 c2d3 g5f6 f3d3 g2g4 b5c6 d3d7 b1d2 d3e3 g5h6 b5c6 f3d2 b5c6"},
    {"Level", 1, 1, false, "h8g8 f6e4 f6g4 c6d4 e5d3 d8d7 b4c3 d6e7 d4e6 b7b5 b5b1 c6d4 c7d6 d5d6 a7a5 e5d4 b4c3 c6d4 b8d7 b7b5 g4f3 b4c3 g4f3 b4c3 h1g1 f3e5 f3g5 c3d5 e4d6 d1d2 b5c6 d3e2 d5e3 b2b4 b4b8 c3d5 c2d3 d4d3 a2a4 e4d5 b5c6 c3d5 b1d2 b2b4 g5f6 b5c6 g5f6 b5c6"},
    {"Level", 2, 1, false, "d7d6 c8e6 f6g4 a7a5 h7h6 d8d7 b8a8 b8d7 a7a5 h7h6 b5b1 a7a5 c7d6 d5d6 f8b4 e5d4 b8c6 d6d4 b8d7 c8f5 g4f3 f7f5 h6h5 b4c3 d2d3 c1e3 f3g5 a2a4 h2h3 d1d2 b1a1 b1d2 a2a4 h2h3 b4b8 a2a4 c2d3 d4d3 f1b5 e4d5 b1c3 d3d5 b1d2 c1f4 g5f6 f2f4 h3h4 b5c6"},
    {"UCI_Elo", 0, 1, true, "f6e5 a3a4 d8d5 g4h5 g8h6 d8d7 b4a3 f6g8 c5c1 f6d5 b5b1 c6d4 c8d7 f8d6 f6f3 e5d4 c5a7 c6b4 f6e7 d6a3 g7h6 b4c3 g4f3 b4c3 f3e4 a6b6 c1f4 d1d3 e2e3 g1h2 g2f2 d3f5 c1g5 f3d4 d2b1 c3d5 h4f5 g5f6 d2d1 e4d5 b5c6 a2a4 f3f4 e1g1 g5f6 b5c6 b3f7 b3d4"},
    {"UCI_Elo", 0, 2, true, "e8g8 f6e4 d8d5 c6d4 e5d7 d6d5 d7e8 d6f4 a7a5 c8h3 a8c8 c6d4 c7d6 g4f3 f6g5 e5d4 b4c3 d6d2 b7b6 d6d4 g8h8 c6d4 g4f3 b4c3 a1a2 f3e5 c3a4 c3d5 b7c8 d1d2 d2c2 d3f5 c4c8 f3d2 a1b1 c3d5 g2h1 g5f6 f3d3 e4d5 b5c6 c3d5 b1d2 b2b4 g5f6 b5c4 g5f6 b5c6"},
    {"UCI_Elo", 0, 3, true, "f6e5 f6e4 d8d5 c6a5 e5d3 d8d7 b4c3 d6e7 c5a5 f6g4 b5b1 c6d4 h5f4 g4f3 f6f4 e5d4 b4c3 d6d2 b8d7 d6d4 g4f3 b4c3 g4f3 b4c3 e1g1 a6a5 f3g5 a2a4 b7c8 d1d2 d2d1 a1a2 c1f4 g1h1 d2f1 c3d5 h4f5 c3a4 f3f6 e4d5 c4b3 d3d7 b1d2 d3d2 g2d5 b5c6 g2g3 e1d1"},
    {"UCI_Elo", 1, 1, true, "f6e5 a3a4 d8d5 g4h5 g8h6 d8d7 b4a3 f6g8 c5c1 f6d5 b5b1 c6d4 c8d7 f8d6 f6f3 e5d4 c5a7 c6b4 f6e7 d6a3 g7h6 b4c3 g4f3 b4c3 f3e4 a6b6 c1f4 d1d3 e2e3 g1h2 g2f2 d3f5 c1g5 f3d4 d2b1 c3d5 h4f5 g5f6 d2d1 e4d5 b5c6 a2a4 f3f4 e1g1 g5f6 b5c6 b3f7 b3d4"},
    {"UCI_Elo", 1, 2, true, "e8g8 f6e4 d8d5 c6d4 e5d7 d6d5 d7e8 d6f4 a7a5 c8h3 a8c8 c6d4 c7d6 g4f3 f6g5 e5d4 b4c3 d6d2 b7b6 d6d4 g8h8 c6d4 g4f3 b4c3 a1a2 f3e5 c3a4 c3d5 b7c8 d1d2 d2c2 d3f5 c4c8 f3d2 a1b1 c3d5 g2h1 g5f6 f3d3 e4d5 b5c6 c3d5 b1d2 b2b4 g5f6 b5c4 g5f6 b5c6"},
    {"UCI_Elo", 1, 3, true, "f6e5 f6e4 d8d5 c6a5 e5d3 d8d7 b4c3 d6e7 c5a5 f6g4 b5b1 c6d4 h5f4 g4f3 f6f4 e5d4 b4c3 d6d2 b8d7 d6d4 g4f3 b4c3 g4f3 b4c3 e1g1 a6a5 f3g5 a2a4 b7c8 d1d2 d2d1 a1a2 c1f4 g1h1 d2f1 c3d5 h4f5 c3a4 f3f6 e4d5 c4b3 d3d7 b1d2 d3d2 g2d5 b5c6 g2g3 e1d1"},
    {"UCI_Elo", 100, 1, true, "f6e5 a3a4 f6g4 c6d4 c5c4 d8c8 b4c3 d6d2 d4e6 d8d7 b5b1 c6d4 h5f4 d5d6 d7e6 f6g6 b4c3 d6d2 b8d7 e8f7 h7h5 b4c3 c6e7 e7d6 h1g1 f3e5 f3g5 c3d5 e4d6 d1d2 b5c6 d3f5 d1e2 b2b3 b4b6 f3e5 g5e3 g5f6 f3h5 e4d5 b5c6 c3d5 b1d2 h2h4 g5f6 b2b3 g5f6 b5c6"},
    {"UCI_Elo", 100, 2, true, "e8g8 f6e4 f6g4 c6d4 e5d3 h2e5 b4c3 d6e7 d4e6 b7b5 b5b1 c6d4 h5f4 f7f6 d7c7 e5d4 b4c3 d6d2 c5b4 b7b5 g4f3 b4c3 g4f3 b4c3 h1g1 f3e5 d1d4 c3d5 c1h6 d1d2 b5c6 f3h4 d5e3 f3d4 a1b1 c3d5 h4f5 d4d3 h1g1 e4d5 b5c6 d3d7 b1d2 b2b4 b1d2 b5c6 g5c1 b5c6"},
    {"UCI_Elo", 100, 3, true, "f6e5 f6e4 f6g4 c6d4 b2c1 d8d7 b4c3 d6e6 d4e6 b7b5 b5b1 c6b8 c7d6 g4f3 f6f3 e5d4 b4c3 d6a3 b8d7 d6h2 g4f3 b4c3 g4f3 b4c3 f3e4 c1g5 e1f1 c3d5 e4d6 h7g6 g2f1 d3e2 d1e2 b2b4 b4b8 c3d5 b2b4 d4d3 f3f6 e4d5 b5c6 c3d5 e1e2 d3c4 g5f6 b5c6 a1b1 b5c6"},
    {"UCI_Elo", 250, 1, true, "f6e5 a3a4 f6g4 c6d4 c5c4 d8d7 b4c3 d6e7 d4e6 a8a7 b5b1 c6d4 c7d6 d5d6 a7a5 e5d4 b4c3 c6d4 b8d7 c6c5 g7h8 b4c3 g4f3 b4c3 f3g4 f3e5 e1e2 c3d5 e4d6 h7g6 g1f3 d3e2 c4c8 b2b4 b4b8 c3d5 c2d3 d4d3 a2a4 e4d5 c4c5 c3d5 c4b5 b2b4 g5f6 b5c6 e1g1 b5c6"},
    {"UCI_Elo", 250, 2, true, "e8g8 f6e4 f6g4 c6d4 b2c1 d8d7 b4c3 d6f4 d4e6 b7b5 a8c8 c6d4 c7d6 d5d6 a7a5 h7h6 c5d6 c6d4 b8d7 b7b5 g4f3 b4c3 g4f3 b4c3 h1g1 f3e5 d1d4 c3d5 e4d6 d1d2 b5c6 d3f5 d5e3 f3d4 c3c4 c3d5 c1f4 d4d3 f3f6 e4d5 b5c6 c3d5 b1d2 b2b4 g5h6 b5c6 g5f6 b5c6"},
    {"UCI_Elo", 250, 3, true, "h8g8 f6e4 f6g4 c6d4 e5d3 d8d7 b4c3 b8d7 d4e6 b7b5 b5b1 c6d4 g7c3 d5d6 a7a5 e5d4 b4c3 c6d4 b8d7 b7b5 g4f3 b4c3 g4f3 b4c3 f3e4 a6h6 f3g5 c3d5 e4d6 d1d2 b5c6 d3e2 d5e3 f3d4 f3d4 g1h1 c2d3 d4d3 a2a4 e4d5 b5c6 c3d5 b1d2 b2b4 g5f6 b5c6 g5f6 b5c6"},
    {"UCI_Elo", 400, 1, true, "h8g8 f6e4 f6g4 c6d4 e5g4 d8d7 b4c3 d6e7 d4e6 b7b5 b5b1 c6d4 g7c3 d5d6 a7a5 e5d4 b4c3 c6d4 b8d7 b7b5 g4f3 b4c3 g4f3 b4c3 d2d3 f3e5 f3g5 c3d5 e4d6 d1d2 b5c6 f3d2 d5e3 b2b4 b4b8 c3d5 c2d3 d4d3 f3g3 e4d5 b5c6 c3d5 b1d2 d3d5 g5f6 b5c6 g5f6 b5c6"},
    {"UCI_Elo", 400, 2, true, "h8g8 f6e4 f6g4 c6d4 e5d3 d8d7 b4c3 d6e7 d4e6 b7b5 b5b1 c6d4 c7d6 e8d7 f6f3 e5d4 b4c3 c6d4 b8d7 b7b5 g4f3 c6b8 g4f3 b4c3 h1g1 f3e5 f3g5 c3d5 b7c8 d1d2 b5c6 d3e2 d5e3 b2b4 b4b8 c3d5 c2d3 d4d3 f3f6 e4d5 b5c6 f1e2 b1d2 b2b4 g5f6 b5c6 g5f6 b5c6"},
    {"UCI_Elo", 400, 3, true, "h8g8 f6e4 f6g4 c6d4 e5d3 d8d7 b4c3 d6e7 c5c1 b7b5 b5b1 c6d4 c7d6 a7a5 a7a5 e5d4 b4c3 c6d4 b8d7 b7b5 g4f3 b4c3 g4f3 b4c3 h1g1 f3e5 f3g5 c3d5 e4d6 d1d2 b5c6 d3e2 d5e3 b2b4 b4b8 c3d5 c2d3 d4d3 a2a4 e4d5 a1a3 a2a4 b1d2 b2b4 g5f6 b5c6 g5f6 b5c6"},
    {"UCI_Elo", 515, 1, false, "h8g8 f6e4 f6g4 c6d4 e5d3 d8d7 b4c3 d6e7 d4e6 b7b5 b5b1 c6d4 c7d6 d5d6 a7a5 e5d4 b4c3 c6d4 b8d7 b7b5 g4f3 b4c3 g4f3 b4c3 h1g1 f3e5 f3g5 c3d5 e4d6 d1d2 b5c6 d3e2 d5e3 b2b4 b4b8 c3d5 c2d3 d4d3 a2a4 e4d5 b5c6 c3d5 b1d2 b2b4 g5f6 b5c6 g5f6 b5c6"},
    {"UCI_Elo", 515, 2, false, "h8g8 f6e4 f6g4 c6d4 e5d3 d8d7 b4c3 d6e7 d4e6 b7b5 b5b1 c6d4 c7d6 d5d6 a7a5 e5d4 b4c3 c6d4 b8d7 b7b5 g4f3 b4c3 g4f3 b4c3 h1g1 f3e5 f3g5 c3d5 e4d6 d1d2 b5c6 d3e2 d5e3 b2b4 b4b8 c3d5 c2d3 d4d3 a2a4 e4d5 b5c6 c3d5 b1d2 b2b4 g5f6 b5c6 g5f6 b5c6"},
    {"UCI_Elo", 515, 3, false, "h8g8 f6e4 f6g4 c6d4 e5d3 d8d7 b4c3 d6e7 d4e6 b7b5 b5b1 c6d4 c7d6 d5d6 a7a5 e5d4 b4c3 c6d4 b8d7 b7b5 g4f3 b4c3 g4f3 b4c3 h1g1 f3e5 f3g5 c3d5 e4d6 d1d2 b5c6 d3e2 d5e3 b2b4 b4b8 c3d5 c2d3 d4d3 a2a4 e4d5 b5c6 c3d5 b1d2 b2b4 g5f6 b5c6 g5f6 b5c6"},
    {"UCI_Elo", 516, 1, true, "h8g8 f6e4 f6g4 c6d4 e5d3 d8d7 b4c3 d6e7 d4e6 b7b5 b5b1 c6d4 c7d6 d5d6 a7a5 e5d4 b4c3 c6d4 b8d7 b7b5 g4f3 b4c3 g4f3 b4c3 h1g1 f3e5 f3g5 c3d5 e4d6 d1d2 b5c6 d3e2 d5e3 b2b4 b4b8 c3d5 c2d3 d4d3 a2a4 e4d5 b5c6 c3d5 b1d2 b2b4 g5f6 b5c6 g5f6 b5c6"},
    {"UCI_Elo", 516, 2, true, "h8g8 f6e4 f6g4 c6d4 e5d3 d8d7 b4c3 d6e7 d4e6 b7b5 b5b1 c6d4 c7d6 d5d6 a7a5 e5d4 b4c3 c6d4 b8d7 b7b5 g4f3 b4c3 g4f3 b4c3 h1g1 f3e5 f3g5 c3d5 e4d6 d1d2 b5c6 d3e2 d5e3 b2b4 b4b8 c3d5 c2d3 d4d3 a2a4 e4d5 b5c6 c3d5 b1d2 b2b4 g5f6 b5c6 g5f6 b5c6"},
    {"UCI_Elo", 516, 3, true, "h8g8 f6e4 f6g4 c6d4 e5d3 d8d7 b4c3 d6e7 d4e6 b7b5 b5b1 c6d4 c7d6 d5d6 a7a5 e5d4 b4c3 c6d4 b8d7 b7b5 g4f3 b4c3 g4f3 b4c3 h1g1 f3e5 f3g5 c3d5 e4d6 d1d2 b5c6 d3e2 d5e3 b2b4 b4b8 c3d5 c2d3 d4d3 a2a4 e4d5 b5c6 c3d5 b1d2 b2b4 g5f6 b5c6 g5f6 b5c6"},
    {"UCI_Elo", 600, 1, true, "h8g8 f6e4 f6g4 c6d4 e5d3 d8d7 b4c3 d6e7 d4e6 b7b5 b5b1 c6d4 c7d6 d5d6 a7a5 e5d4 b4c3 c6d4 b8d7 b7b5 g4f3 b4c3 h6h5 b4c3 d2d3 f3e5 f3g5 a2a4 e4d6 d1d2 b5c6 d3e2 d5e3 b2b4 b4b8 c3d5 c2d3 d4d3 a2a4 e4d5 b5c6 c3d5 b1d2 b2b4 g5f6 b5c6 g5f6 b5c6"},
    {"UCI_Elo", 600, 2, true, "h8g8 f6e4 f6g4 a7a5 e5d3 d8d7 b4c3 b8d7 d4e6 b7b5 b5b1 c6d4 c7d6 d5d6 a7a5 e5d4 b4c3 c6d4 b8d7 b7b5 g4f3 b4c3 g4f3 b4c3 h1g1 f3e5 f3g5 c3d5 h2h3 d1d2 b5c6 d3e2 d5e3 b2b4 b4b8 a2a4 c2d3 d4d3 a2a4 e4d5 b5c6 c3d5 b1d2 b2b4 g5f6 b5c6 g5f6 b5c6"},
    {"UCI_Elo", 600, 3, true, "h8g8 c8e6 f6g4 c6d4 e5d3 d8d7 b4c3 d6e7 d4e6 h7h6 b5b1 c6d4 c7d6 d5d6 a7a5 e5d4 b8c6 c6d4 b8d7 b7b5 g4f3 b4c3 h6h5 b4c3 d2d3 f3e5 f3g5 c3d5 h2h3 d1d2 b5c6 d3e2 a2a4 h2h3 b4b8 c3d5 c2d3 d4d3 a2a4 e4d5 b1c3 c3d5 b1d2 c1f4 g5f6 b5c6 h3h4 b5c6"},
    {"UCI_Elo", 710, 1, true, "h8g8 c8e6 f6g4 c6d4 e5d3 d8d7 b8a8 d6e7 a7a5 b7b5 b5b1 c6d4 c7d6 d5d6 a7a5 e5d4 b4c3 c6d4 b8d7 b7b5 g4f3 f7f5 h6h5 b4c3 d2d3 c1e3 f3g5 a2a4 e4d6 d1d2 b5c6 d3e2 d5e3 h2h3 b4b8 c3d5 c2d3 d4d3 f1b5 e4d5 b5c6 c3d5 b1d2 b2b4 g5f6 f2f4 g5f6 b5c6"},
    {"UCI_Elo", 710, 2, true, "h8g8 f6e4 f6g4 a7a5 h7h6 d8d7 b4c3 b8d7 d4e6 b7b5 b5b1 a7a5 c7d6 d5d6 a7a5 e5d4 b8c6 c6d4 b8d7 c8f5 g4f3 b4c3 g4f3 b4c3 d2d3 f3e5 f3g5 a2a4 h2h3 d1d2 b5c6 d3e2 d5e3 b2b4 b4b8 a2a4 c2d3 d4d3 f1b5 e4d5 b1c3 d3d5 b1d2 b2b4 g5f6 b5c6 g5f6 b5c6"},
    {"UCI_Elo", 710, 3, true, "h8g8 c8e6 f6g4 a7a5 h7h6 d8d7 b4c3 d6e7 d4e6 h7h6 b5b1 a7a5 c7d6 d5d6 a7a5 e5d4 b8c6 d6d4 b8d7 c8f5 g4f3 f7f5 h6h5 b4c3 d2d3 f3e5 f3g5 c3d5 h2h3 d1d2 b5c6 d3e2 a2a4 h2h3 b4b8 a2a4 c2d3 d4d3 f1b5 e4d5 b1c3 d3d5 b1d2 c1f4 g5f6 b5c6 h3h4 b5c6"},
    {"UCI_Elo", 850, 1, true, "d7d6 c8e6 f6g4 a7a5 e5d3 d8d7 b8a8 b8d7 a7a5 h7h6 b5b1 a7a5 c7d6 d5d6 a7a5 e5d4 b8c6 d6d4 b8d7 c8f5 g4f3 f7f5 h6h5 b4c3 d2d3 c1e3 f3g5 a2a4 e4d6 d1d2 b1a1 b1d2 a2a4 h2h3 b4b8 a2a4 c2d3 d4d3 f1b5 e4d5 b1c3 d3d5 b1d2 b2b4 g5f6 f2f4 h3h4 b5c6"},
    {"UCI_Elo", 850, 2, true, "d7d6 c8e6 f6g4 a7a5 h7h6 d8d7 b8a8 b8d7 a7a5 h7h6 b5b1 a7a5 c7d6 d5d6 a7a5 e5d4 b8c6 c6d4 b8d7 c8f5 g4f3 f7f5 h6h5 b4c3 d2d3 f3e5 f3g5 a2a4 h2h3 d1d2 b1a1 b1d2 a2a4 h2h3 b4b8 a2a4 c2d3 d4d3 f1b5 e4d5 b1c3 d3d5 b1d2 c1f4 g5f6 b5c6 g5f6 b5c6"},
    {"UCI_Elo", 850, 3, true, "d7d6 c8e6 f6g4 a7a5 h7h6 d8d7 b8a8 d6e7 d4e6 h7h6 b5b1 a7a5 c7d6 d5d6 a7a5 e5d4 b8c6 d6d4 b8d7 c8f5 g4f3 f7f5 h6h5 b4c3 d2d3 f3e5 f3g5 a2a4 h2h3 d1d2 b1a1 b1d2 a2a4 h2h3 b4b8 a2a4 c2d3 d4d3 f1b5 e4d5 b1c3 d3d5 b1d2 c1f4 g5f6 f2f4 h3h4 b5c6"},
    {"UCI_Elo", 905, 1, true, "d7d6 c8e6 f6g4 a7a5 h7h6 d8d7 b8a8 b8d7 a7a5 h7h6 b5b1 a7a5 c7d6 d5d6 f8b4 e5d4 b8c6 d6d4 b8d7 c8f5 g4f3 f7f5 h6h5 b4c3 d2d3 c1e3 f3g5 a2a4 e4d6 d1d2 b1a1 b1d2 a2a4 h2h3 b4b8 a2a4 c2d3 d4d3 f1b5 e4d5 b1c3 d3d5 b1d2 c1f4 g5f6 f2f4 h3h4 b5c6"},
    {"UCI_Elo", 905, 2, true, "d7d6 c8e6 f6g4 a7a5 h7h6 d8d7 b8a8 b8d7 a7a5 h7h6 b5b1 a7a5 c7d6 d5d6 f8b4 e5d4 b8c6 d6d4 b8d7 c8f5 g4f3 f7f5 h6h5 b4c3 d2d3 c1e3 f3g5 a2a4 h2h3 d1d2 b1a1 b1d2 a2a4 h2h3 b4b8 a2a4 c2d3 d4d3 f1b5 e4d5 b1c3 d3d5 b1d2 c1f4 g5f6 f2f4 h3h4 b5c6"},
    {"UCI_Elo", 905, 3, true, "d7d6 c8e6 f6g4 a7a5 h7h6 d8d7 b8a8 b8d7 a7a5 h7h6 b5b1 a7a5 c7d6 d5d6 f8b4 e5d4 b8c6 d6d4 b8d7 c8f5 g4f3 f7f5 h6h5 b4c3 d2d3 c1e3 f3g5 a2a4 h2h3 d1d2 b1a1 b1d2 a2a4 h2h3 b4b8 a2a4 c2d3 d4d3 f1b5 e4d5 b1c3 d3d5 b1d2 c1f4 g5f6 f2f4 h3h4 b5c6"},
    {"UCI_Elo", 906, 1, false, "d7d6 c8e6 f6g4 a7a5 h7h6 d8d7 b8a8 b8d7 a7a5 h7h6 b5b1 a7a5 c7d6 d5d6 f8b4 e5d4 b8c6 d6d4 b8d7 c8f5 g4f3 f7f5 h6h5 b4c3 d2d3 c1e3 f3g5 a2a4 h2h3 d1d2 b1a1 b1d2 a2a4 h2h3 b4b8 a2a4 c2d3 d4d3 f1b5 e4d5 b1c3 d3d5 b1d2 c1f4 g5f6 f2f4 h3h4 b5c6"},
    {"UCI_Elo", 906, 2, false, "d7d6 c8e6 f6g4 a7a5 h7h6 d8d7 b8a8 b8d7 a7a5 h7h6 b5b1 a7a5 c7d6 d5d6 f8b4 e5d4 b8c6 d6d4 b8d7 c8f5 g4f3 f7f5 h6h5 b4c3 d2d3 c1e3 f3g5 a2a4 h2h3 d1d2 b1a1 b1d2 a2a4 h2h3 b4b8 a2a4 c2d3 d4d3 f1b5 e4d5 b1c3 d3d5 b1d2 c1f4 g5f6 f2f4 h3h4 b5c6"},
    {"UCI_Elo", 906, 3, false, "d7d6 c8e6 f6g4 a7a5 h7h6 d8d7 b8a8 b8d7 a7a5 h7h6 b5b1 a7a5 c7d6 d5d6 f8b4 e5d4 b8c6 d6d4 b8d7 c8f5 g4f3 f7f5 h6h5 b4c3 d2d3 c1e3 f3g5 a2a4 h2h3 d1d2 b1a1 b1d2 a2a4 h2h3 b4b8 a2a4 c2d3 d4d3 f1b5 e4d5 b1c3 d3d5 b1d2 c1f4 g5f6 f2f4 h3h4 b5c6"},
};
// clang-format on
