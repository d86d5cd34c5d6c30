// bitboard.h: 64-bit square sets for the move generator, internal to core/.
// Bit i stands for square i (a8 = bit 0, h1 = bit 63). The position stays
// the plain 64-cell board: these sets are derived from it inside one call and
// thrown away with it. Also the step tables turned into sets: the squares a
// knight, a king or a pawn reaches from each square, and the eight rays.
#pragma once

#include <cstdint>
#include <cstring>

#include "chess.h"

#if defined(_MSC_VER)
#include <intrin.h>
#endif
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

using Bits = std::uint64_t;

constexpr Bits bitAt(int sq) { return Bits{1} << sq; }

// lowestSquare and highestSquare return the first and the last square of a
// non-empty set, in index order.
inline int lowestSquare(Bits b) {
#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_ARM64))
    unsigned long i;
    _BitScanForward64(&i, b);
    return static_cast<int>(i);
#elif defined(_MSC_VER)
    unsigned long i;
    if (_BitScanForward(&i, static_cast<unsigned long>(b))) return static_cast<int>(i);
    _BitScanForward(&i, static_cast<unsigned long>(b >> 32));
    return static_cast<int>(i) + 32;
#else
    return __builtin_ctzll(b);
#endif
}

inline int highestSquare(Bits b) {
#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_ARM64))
    unsigned long i;
    _BitScanReverse64(&i, b);
    return static_cast<int>(i);
#elif defined(_MSC_VER)
    unsigned long i;
    if (_BitScanReverse(&i, static_cast<unsigned long>(b >> 32))) return static_cast<int>(i) + 32;
    _BitScanReverse(&i, static_cast<unsigned long>(b));
    return static_cast<int>(i);
#else
    return 63 ^ __builtin_clzll(b);
#endif
}

// moreThanOne is true when the set holds two squares or more.
constexpr bool moreThanOne(Bits b) { return (b & (b - 1)) != 0; }

// A ray walks away from its square in index order when its step is
// positive (toward rank 1, or toward file h along a row) and against it
// when the step is negative: dirs 1, 3, 6 and 7 ascend, 0, 2, 4 and 5 descend.
constexpr bool rayAscends(int d) { return d == 1 || d == 3 || d == 6 || d == 7; }

// The step tables as sets, for every square.
struct StepSets {
    Bits knight[64];       // the squares a knight on sq reaches
    Bits king[64];         // the neighbours of sq
    Bits pawnFrom[2][64];  // [0] White, [1] Black: where that side's pawn attacking sq stands
    Bits ray[8][64];       // the squares along dirs[d] from sq, sq itself excluded
    Bits rookLines[64];    // rays 0..3 together
    Bits bishopLines[64];  // rays 4..7 together

    constexpr StepSets() : knight(), king(), pawnFrom(), ray(), rookLines(), bishopLines() {
        for (int sq = 0; sq < 64; ++sq) {
            const int r = rowOf(sq), c = colOf(sq);
            for (const Step& k : kn)
                if (onBoard(r + k.dr, c + k.dc)) knight[sq] |= bitAt(squareAt(r + k.dr, c + k.dc));
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if ((dr || dc) && onBoard(r + dr, c + dc)) king[sq] |= bitAt(squareAt(r + dr, c + dc));
            // A pawn of side s attacking sq stands one row nearer s's own back rank.
            for (int i = 0; i < 2; ++i) {
                const int pr = r + (i == 0 ? WHITE : BLACK);
                if (onBoard(pr, c - 1)) pawnFrom[i][sq] |= bitAt(squareAt(pr, c - 1));
                if (onBoard(pr, c + 1)) pawnFrom[i][sq] |= bitAt(squareAt(pr, c + 1));
            }
            for (int d = 0; d < 8; ++d) {
                for (int rr = r + dirs[d].dr, cc = c + dirs[d].dc; onBoard(rr, cc); rr += dirs[d].dr, cc += dirs[d].dc)
                    ray[d][sq] |= bitAt(squareAt(rr, cc));
                (d < 4 ? rookLines : bishopLines)[sq] |= ray[d][sq];
            }
        }
    }
};
constexpr StepSets STEPS;

// rayAttack returns the squares along dirs[d] from sq up to and including
// the first occupied one. The far end of a ray is found by a scan toward it
// from sq, with the last square of the board in that direction (h1 or a8,
// whose own rays that way are empty) as a stop when nothing is in the way.
inline Bits rayAttack(int d, int sq, Bits occ) {
    const Bits r = STEPS.ray[d][sq];
    const Bits blockers = r & occ;
    if (rayAscends(d)) return r ^ STEPS.ray[d][lowestSquare(blockers | bitAt(63))];
    return r ^ STEPS.ray[d][highestSquare(blockers | bitAt(0))];
}

inline Bits rookAttacks(int sq, Bits occ) {
    return rayAttack(0, sq, occ) | rayAttack(1, sq, occ) | rayAttack(2, sq, occ) | rayAttack(3, sq, occ);
}

inline Bits bishopAttacks(int sq, Bits occ) {
    return rayAttack(4, sq, occ) | rayAttack(5, sq, occ) | rayAttack(6, sq, occ) | rayAttack(7, sq, occ);
}

// BoardSets: the sets of one board, read from its 64 cells in one pass.
// A code from -6 to 6 is told apart by its three low bits and its sign
// (White t is t itself, Black t is 8 - t in the low bits, with the sign set),
// so four bit planes of the whole board give every piece's set.
struct BoardSets {
    Bits low0, low1, low2, sign;

    // of returns the squares holding the given code (not 0).
    Bits of(int code) const {
        const Bits m0 = (code & 1) ? low0 : ~low0;
        const Bits m1 = (code & 2) ? low1 : ~low1;
        const Bits m2 = (code & 4) ? low2 : ~low2;
        return m0 & m1 & m2 & (code < 0 ? sign : ~sign);
    }
    Bits black() const { return sign; }
    Bits white() const { return ~sign & (low0 | low1 | low2); }
    Bits occupied() const { return low0 | low1 | low2; }
};

// readBoardPortable gathers the four planes in plain C++. Each row of eight
// cells is read as one 64-bit word (the targets are little-endian, so cell c
// of the row is byte c); the multiplication moves bit 0 of byte c to bit
// 56 + c without carries.
inline BoardSets readBoardPortable(const std::int8_t* board) {
    constexpr Bits LOW_BITS = 0x0101010101010101ull;
    constexpr Bits GATHER = 0x0102040810204080ull;
    BoardSets s{0, 0, 0, 0};
    for (int row = 0; row < 8; ++row) {
        Bits w;
        std::memcpy(&w, board + row * 8, 8);
        s.low0 |= (((w >> 0) & LOW_BITS) * GATHER >> 56) << (row * 8);
        s.low1 |= (((w >> 1) & LOW_BITS) * GATHER >> 56) << (row * 8);
        s.low2 |= (((w >> 2) & LOW_BITS) * GATHER >> 56) << (row * 8);
        s.sign |= (((w >> 7) & LOW_BITS) * GATHER >> 56) << (row * 8);
    }
    return s;
}

// readBoard: the same planes. Where SSE2 is there (every x86-64 target), 16
// cells at a time: the byte mask takes the top bit of each cell, after a
// shift that brings the wanted bit to the top (a 16-bit lane's shift by 5 to
// 7 moves no bit across into the top bit of the next cell).
#if defined(__SSE2__) || defined(_M_X64)
inline BoardSets readBoard(const std::int8_t* board) {
    BoardSets s{0, 0, 0, 0};
    for (int q = 0; q < 4; ++q) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(board + q * 16));
        const auto mask = [q](__m128i x) {
            return static_cast<Bits>(static_cast<unsigned>(_mm_movemask_epi8(x))) << (q * 16);
        };
        s.sign |= mask(v);
        s.low0 |= mask(_mm_slli_epi16(v, 7));
        s.low1 |= mask(_mm_slli_epi16(v, 6));
        s.low2 |= mask(_mm_slli_epi16(v, 5));
    }
    return s;
}
#else
inline BoardSets readBoard(const std::int8_t* board) { return readBoardPortable(board); }
#endif
