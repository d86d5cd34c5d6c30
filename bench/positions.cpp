// positions.cpp: the benchmark suite.
#include "bench/positions.h"

#include "engine/notation.h"

// Twenty-three middlegames from games of the bot against itself (searching
// three plies for both sides, choosing at random among moves within 15 of
// the best score) after twelve book openings, sampled with Black to move;
// then Kiwipete with Black to move, the classic busy test position. The
// comment gives the number of legal moves.
const char* const BENCH_POSITIONS[BENCH_POSITION_COUNT] = {
    "r1bqk2r/2pp1p1p/p1p1nb2/4N3/1PP2P2/3P4/P6P/RNBQ1RK1 b kq - 0 1",            // 26
    "2b1kb1r/1p3ppp/pNnp1n2/8/1PQ1PB2/q7/P1P2PPP/R3KB1R b KQ - 0 1",             // 42
    "r1bqk2r/p1p2ppp/1pn2n2/3Bp1B1/4P3/1QPP1N2/PP3KPP/RN5R b kq - 0 1",          // 35
    "r2q1rk1/ppp2ppp/2n2n2/3p2B1/3P1Pb1/P1P5/2Q1P2P/R3KBNR b KQ - 0 1",          // 35
    "r1b1k1nr/pp2pp1p/3p4/2p1n1Q1/P3P3/2NP2P1/1qPK1PBP/2R3NR b kq - 0 1",        // 40
    "r2qn1k1/1ppNpp2/3p2p1/p7/1nPPP1P1/1QN4P/P3BP1b/3RK3 b - - 0 1",             // 33
    "1rb3nr/1p1q2k1/2n1p1p1/2PpPp1p/pb5B/2N2NPP/PPPQ1P2/2R1KB1R b K - 0 1",      // 31
    "rn3k1r/5ppp/2pq1n2/pp3Q2/5PP1/8/PPP1K2P/1RB2B1R b - - 0 1",                 // 37
    "r1bk1b1r/pp6/7p/2q1P1p1/3nQ3/6P1/PP1P1P1P/R1BK1B1R b - - 0 1",              // 44
    "r1bq1rk1/1pp2ppp/2np1n2/p2Pp1B1/2P1P3/P1PB4/2Q2PPP/R3K1NR b KQ - 0 1",      // 30
    "r3k1r1/1b1n1pp1/p1p1pn2/1q2B3/P1pP3P/R4N2/4PP1P/1QK2B1R b q - 0 1",         // 36
    "r1bq1rk1/ppp1bppp/2n2n2/3p2B1/P2P4/2N1PN2/1P3PPP/R2QKB1R b KQ - 0 1",       // 32
    "rnq2rk1/ppp2pbp/3P2p1/7n/2P1PBb1/2N2N2/PP1Q1PPP/2R1KB1R b K - 0 1",         // 36
    "r3kb1r/ppp2ppp/2n5/3qp3/4P1b1/5NP1/PPQP1P1P/R1B1KB1R b KQkq - 0 1",         // 50
    "rnb2b1r/pp1k1pp1/2p2q1p/3p4/3P4/1PN2N2/P2QPPPP/R3KB1R b KQ - 0 1",          // 34
    "rn2kb1r/1p3ppp/p2p1q2/4p3/3NP1P1/2N5/PPP3PP/R2QKB1R b KQkq - 0 1",          // 29
    "rn2k1nr/1p1b1ppp/4p3/p1qpP3/Pb4P1/2N2P2/1PP4P/R1BQKBNR b KQkq - 0 1",       // 40
    "r3kb1r/ppp2ppp/2nq4/4p3/4P1b1/6P1/PPQP1P1P/R1B1KBNR b KQkq - 0 1",          // 48
    "rn2k2r/pp1N1pp1/2p1pq1p/2bp4/3P4/2N5/PP2PPPP/R2QKB1R b KQkq - 0 1",         // 34
    "r1b1k2r/1pp1b2p/2pq2p1/p7/2PPQ1p1/4B3/PP3PPP/RN2R1K1 b kq - 0 1",           // 34
    "rn1q1rk1/ppp1ppbp/3p2p1/8/2PPPnb1/2N2N1P/PP1Q1PP1/R3KB1R b KQ - 0 1",       // 41
    "2r1k1nr/1pqb1p2/2n1p1p1/p2pP2p/Pb3B2/2NB1P2/1PP1N1PP/R1Q1K2R b KQk - 0 1",  // 35
    "r2qk2r/ppp2pp1/1bnp1n1p/4p3/PPB1P1b1/2PP1N2/5PPP/RNBQK2R b KQkq - 0 1",     // 42
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",      // Kiwipete
};

Pos benchPos(int index) { return fenPos(BENCH_POSITIONS[index]); }
