// bot_test_positions.h: positions for the bot's tests: FEN literals, the
// benchmark suite, and positions reached by random play, which the
// comparison tests search with both the real and the literal search.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "bench/positions.h"
#include "core/rules.h"
#include "engine/notation.h"

// fen returns the position of a FEN literal.
inline Pos fen(const char* text) { return fenPos(text); }

// randomPlayPositions returns count positions, each reached from start by
// minPly to maxPly random legal moves (fewer when the game ends first).
// std::mt19937 is fully specified, so every platform sees the same list.
inline std::vector<Pos> randomPlayPositions(const Pos& start, int count, int minPly, int maxPly, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<Pos> out;
    for (int i = 0; i < count; ++i) {
        Pos p = start;
        const int plies = minPly + static_cast<int>(rng() % static_cast<std::uint32_t>(maxPly - minPly + 1));
        for (int k = 0; k < plies; ++k) {
            const MoveList moves = genLegal(p);
            if (moves.empty()) break;
            p = applyMove(p, moves[static_cast<int>(rng() % static_cast<std::uint32_t>(moves.size()))]);
        }
        out.push_back(p);
    }
    return out;
}

// Short tactical positions whose searches meet mates, stalemates, promotions
// and kingless boards at every depth, the leaves included.
inline const char* const TACTICAL_FENS[] = {
    "kr6/8/6n1/8/7Q/8/5PPP/6K1 b - - 0 1",                                // Black mates in one (b8b1)
    "k7/r7/1r6/8/8/8/8/7K b - - 0 1",                                     // Black mates in two
    "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1",                                  // White mates in one (a1a8)
    "k7/8/1Q6/8/8/8/8/7K w - - 0 1",                                      // most White moves stalemate
    "7k/5Q2/6K1/8/8/8/8/8 w - - 0 1",                                     // mates and stalemates side by side
    "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",                                     // Black king boxed in
    "8/8/8/8/8/5k2/6q1/7K w - - 0 1",                                     // White is mated
    "7k/6pp/8/8/8/8/8/R5K1 b - - 0 1",                                    // Black to move, Ra8 threat
    "8/1P4k1/8/8/8/8/6p1/K7 w - - 0 1",                                   // both sides promote
    "8/1P4k1/8/8/8/8/6p1/K7 b - - 0 1",                                   //
    "4k3/8/8/8/8/8/4P3/1N6 w - - 0 1",                                    // White has no king
    "4k3/8/8/8/8/8/8/4K2R b - - 0 1",                                     //
    "8/8/8/8/8/8/8/4K3 b - - 0 1",                                        // Black has no piece at all
    "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",                               // castling both ways
    "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",                               //
    "k7/7p/1Q6/7P/8/8/8/7K b - - 0 1",                                    // Black's only move is h7h6
    "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 0 1",  // Qxf7 mates
    "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 0 1",      // White is mated
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
};
