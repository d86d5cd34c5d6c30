// random_board.h: seeded, reproducible random boards for the property tests.
// Any of the thirteen codes may stand on any square, the side to move and
// the castling bits are random, and kings may be missing or doubled. A few
// kinds of board are mixed in on purpose: dense and sparse ones, castling
// set-ups around e1 and e8, and queen swarms whose move lists outgrow the
// inline storage of MoveList.
#pragma once

#include <cstdint>
#include <string>

#include "core/chess.h"
#include "tests/support/rng.h"

// The kinds of random board, picked in turn by board number.
enum BoardKind { KIND_DENSE, KIND_SPARSE, KIND_CASTLING, KIND_QUEENS, KIND_COUNT };

// randomBoard returns board number index of the stream of the given seed.
// The same (seed, index) always gives the same board.
inline Pos randomBoard(std::uint64_t seed, int index) {
    Rng rng{seed * 0x100000001B3ull + static_cast<std::uint64_t>(index)};
    Pos p{};
    const int kind = index % KIND_COUNT;
    const auto anyPiece = [&rng] {
        const int code = rng.below(12) + 1;  // 1..12 -> -6..-1, 1..6
        return static_cast<std::int8_t>(code <= 6 ? -code : code - 6);
    };

    if (kind == KIND_DENSE) {
        for (std::int8_t& sq : p.board) sq = static_cast<std::int8_t>(rng.below(13) - 6);
    } else if (kind == KIND_QUEENS) {
        // A swarm of the mover's queens. Ringed round the edge of an almost
        // empty board they have well over 256 moves, so the list must move to
        // the heap; scattered at random they block each other.
        const int mover = rng.chance(50) ? WHITE : BLACK;
        const bool ring = rng.chance(70);
        for (int sq = 0; sq < 64; ++sq) {
            const bool edge = rowOf(sq) == 0 || rowOf(sq) == 7 || colOf(sq) == 0 || colOf(sq) == 7;
            if (ring ? edge && rng.chance(93) : rng.chance(25)) p.board[sq] = static_cast<std::int8_t>(QUEEN * mover);
        }
        for (int i = 0, n = rng.below(3); i < n; ++i) p.board[rng.below(64)] = anyPiece();
        p.board[rng.below(64)] = static_cast<std::int8_t>(KING * mover);
        if (rng.chance(50)) p.board[rng.below(64)] = static_cast<std::int8_t>(-KING * mover);
        p.side = mover;
        p.castle = static_cast<std::uint8_t>(rng.below(16));
        return p;
    } else {
        const int density = 3 + rng.below(kind == KIND_CASTLING ? 30 : 60);
        for (std::int8_t& sq : p.board)
            if (rng.chance(density)) sq = anyPiece();
    }

    // Kings: usually one a side, sometimes left as drawn (none or several).
    if (kind != KIND_DENSE || rng.chance(50)) {
        const int policy = rng.below(10);
        if (policy < 8) {
            for (std::int8_t& sq : p.board)
                if (sq == KING || sq == -KING) sq = EMPTY;
            if (policy < 7 || rng.chance(50)) p.board[rng.below(64)] = KING;
            if (policy < 7 || rng.chance(50)) p.board[rng.below(64)] = -KING;
        }
    }

    if (kind == KIND_CASTLING) {
        // Kings at home with rooks in the corners, often with an open path.
        for (const int side : {WHITE, BLACK}) {
            const int home = side == WHITE ? SQ_E1 : SQ_E8;
            const int row = rowOf(home);
            if (!rng.chance(85)) continue;
            for (std::int8_t& sq : p.board)
                if (sq == KING * side) sq = EMPTY;
            p.board[home] = static_cast<std::int8_t>(KING * side);
            for (const int corner : {squareAt(row, 0), squareAt(row, 7)})
                if (rng.chance(80)) p.board[corner] = static_cast<std::int8_t>(ROOK * side);
            for (int c = 1; c < 7; ++c)
                if (c != 4 && rng.chance(60)) p.board[squareAt(row, c)] = EMPTY;
        }
    }
    p.side = rng.chance(50) ? WHITE : BLACK;
    p.castle = static_cast<std::uint8_t>(rng.below(16));
    return p;
}

// mirrorBoard returns the board turned top to bottom with every piece's
// colour swapped: the side to move and the castling rights swap with it.
inline Pos mirrorBoard(const Pos& p) {
    Pos m{};
    for (int sq = 0; sq < 64; ++sq) m.board[sq ^ 56] = static_cast<std::int8_t>(-p.board[sq]);
    m.side = -p.side;
    m.castle = static_cast<std::uint8_t>(((p.castle & 3) << 2) | ((p.castle >> 2) & 3));
    return m;
}

// describe returns a readable one-line dump of a board for failure messages:
// rank 8 to rank 1, '.' empty, capitals White; then the side and the rights.
inline std::string describe(const Pos& p) {
    static const char glyph[] = "kqrbnp.PNBRQK";
    std::string s;
    for (int sq = 0; sq < 64; ++sq) {
        if (sq && sq % 8 == 0) s += '/';
        const int code = p.board[sq];
        s += code >= -6 && code <= 6 ? glyph[code + 6] : '?';
    }
    s += p.side == WHITE ? " w " : p.side == BLACK ? " b " : " ? ";
    s += std::to_string(p.castle);
    return s;
}
