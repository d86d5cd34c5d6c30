// bitboard.h: 64-bit square sets for the move generator, internal to core/.
// Bit i stands for square i (a8 = bit 0, h1 = bit 63). The position stays
// the plain 64-cell board: these sets are derived from it inside one call and
// thrown away with it. Also the step tables turned into sets: the squares a
// knight, a king or a pawn reaches from each square, and the eight rays.
#pragma once

#include <cstdint>

#include "cell_words.h"
#include "chess.h"

// x86 targets. SSE2 is there on every x86-64 processor; a 32-bit build that
// does not assume it (the i686 Windows program runs on processors without
// it) chooses the SSE2 board reader at run time. The processor's population
// count (POPCNT) is assumed by no build here, and chosen at run time for the
// counter. Both choices ask CPUID once. VELKARIS_NO_RUN_TIME_CHOICE leaves
// the chosen code out, so that the tests can run the plain way alone.
#if (defined(__x86_64__) || defined(_M_X64) || defined(__i386__) || defined(_M_IX86)) && \
    (defined(__GNUC__) || defined(_MSC_VER)) && !defined(VELKARIS_NO_RUN_TIME_CHOICE)
#define VELKARIS_CPUID 1
#else
#define VELKARIS_CPUID 0
#endif
#if defined(__x86_64__) || defined(_M_X64) || defined(__SSE2__) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define VELKARIS_X86_SSE2 1
#define VELKARIS_SSE2_AT_RUN_TIME 0
#elif VELKARIS_CPUID
#define VELKARIS_X86_SSE2 1
#define VELKARIS_SSE2_AT_RUN_TIME 1
#else
#define VELKARIS_X86_SSE2 0
#define VELKARIS_SSE2_AT_RUN_TIME 0
#endif
#if VELKARIS_CPUID && !defined(__POPCNT__)
#define VELKARIS_POPCNT_AT_RUN_TIME 1
#else
#define VELKARIS_POPCNT_AT_RUN_TIME 0
#endif

#if defined(_MSC_VER)
#include <intrin.h>
#endif
#if VELKARIS_X86_SSE2
#include <emmintrin.h>
#endif
#if VELKARIS_CPUID && !defined(_MSC_VER)
#include <cpuid.h>
#endif
// The functions for an instruction set that the build does not assume are
// compiled for it one by one (MSVC takes the instructions anywhere); flatten
// compiles everything that such a function calls into it, for the same set.
#if VELKARIS_CPUID && defined(__GNUC__)
#define VELKARIS_TARGET_SSE2 __attribute__((target("sse2")))
#define VELKARIS_TARGET_POPCNT __attribute__((target("popcnt"), flatten))
#else
#define VELKARIS_TARGET_SSE2
#define VELKARIS_TARGET_POPCNT
#endif

// The sets and their helpers, for the move generator (movegen.cpp) and its
// tests.
namespace bitboard {

#if VELKARIS_CPUID
// CpuFeatures: what CPUID leaf 1 says of the processor that runs the program.
struct CpuFeatures {
    bool sse2;    // EDX bit 26
    bool popcnt;  // ECX bit 23
};

inline CpuFeatures askCpu() {
    unsigned ecx = 0, edx = 0;
#if defined(_MSC_VER)
    int r[4];
    __cpuid(r, 1);
    ecx = static_cast<unsigned>(r[2]);
    edx = static_cast<unsigned>(r[3]);
#else
    unsigned eax, ebx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) ecx = edx = 0;
#endif
    return {(edx & (1u << 26)) != 0, (ecx & (1u << 23)) != 0};
}

// cpuHere returns the answer, asked once.
inline const CpuFeatures& cpuHere() {
    static const CpuFeatures features = askCpu();
    return features;
}
#endif

using Bits = std::uint64_t;

// WIDE_WORDS: the target has 64-bit registers. Without them (the 32-bit
// Windows program) a set lives in two 32-bit registers, and the helpers below
// work on its halves: a variable 64-bit shift, a 64-bit bit scan and a 64-bit
// multiplication are each several instructions or a library call there.
#if UINTPTR_MAX > 0xFFFFFFFFu
#define VELKARIS_WIDE_WORDS 1
#else
#define VELKARIS_WIDE_WORDS 0
#endif

constexpr Bits bitAt(int sq) { return Bits{1} << sq; }

// The one-square sets as a table, for the 32-bit targets (a load in place of
// a 64-bit shift by a variable count).
struct SquareBits {
    Bits of[64];
    constexpr SquareBits() : of() {
        for (int sq = 0; sq < 64; ++sq) of[sq] = bitAt(sq);
    }
};
inline constexpr SquareBits SQUARE_BITS;

// squareBit returns bitAt(sq), by the cheaper way for the target.
inline Bits squareBit(int sq) {
#if VELKARIS_WIDE_WORDS
    return bitAt(sq);
#else
    return SQUARE_BITS.of[sq];
#endif
}

inline std::uint32_t lowHalf(Bits b) { return static_cast<std::uint32_t>(b); }
inline std::uint32_t highHalf(Bits b) { return static_cast<std::uint32_t>(b >> 32); }
// joinHalves returns the set whose low and high halves are half[0] and half[1].
inline Bits joinHalves(const std::uint32_t* half) { return Bits{half[0]} | Bits{half[1]} << 32; }

// lowestBit32 and highestBit32 return the index of the first and the last set
// bit of a non-zero 32-bit word.
inline int lowestBit32(std::uint32_t w) {
#if defined(_MSC_VER)
    unsigned long i;
    _BitScanForward(&i, w);
    return static_cast<int>(i);
#else
    return __builtin_ctz(w);
#endif
}

inline int highestBit32(std::uint32_t w) {
#if defined(_MSC_VER)
    unsigned long i;
    _BitScanReverse(&i, w);
    return static_cast<int>(i);
#else
    return 31 ^ __builtin_clz(w);
#endif
}

// lowestSquare and highestSquare return the first and the last square of a
// non-empty set, in index order.
inline int lowestSquare(Bits b) {
#if VELKARIS_WIDE_WORDS && defined(_MSC_VER)
    unsigned long i;
    _BitScanForward64(&i, b);
    return static_cast<int>(i);
#elif VELKARIS_WIDE_WORDS
    return __builtin_ctzll(b);
#else
    return lowHalf(b) ? lowestBit32(lowHalf(b)) : 32 + lowestBit32(highHalf(b));
#endif
}

inline int highestSquare(Bits b) {
#if VELKARIS_WIDE_WORDS && defined(_MSC_VER)
    unsigned long i;
    _BitScanReverse64(&i, b);
    return static_cast<int>(i);
#elif VELKARIS_WIDE_WORDS
    return 63 ^ __builtin_clzll(b);
#else
    return highHalf(b) ? 32 + highestBit32(highHalf(b)) : highestBit32(lowHalf(b));
#endif
}

// popCountHw: popCount by the processor's instruction, for the code that
// runs only where CPUID reports it (cpuHere().popcnt).
#if VELKARIS_POPCNT_AT_RUN_TIME
VELKARIS_TARGET_POPCNT inline int popCountHw(Bits b) {
#if defined(_MSC_VER) && defined(_M_X64)
    return static_cast<int>(__popcnt64(b));
#elif defined(_MSC_VER)
    return static_cast<int>(__popcnt(lowHalf(b)) + __popcnt(highHalf(b)));
#else
    return __builtin_popcountll(b);
#endif
}
#endif

// untilAscending calls stop(sq) for each square of the set in index order
// and returns true as soon as one call does; untilDescending the same in
// reverse index order. A 32-bit target walks the two halves one after the
// other with 32-bit operations: every square of the low half (0 to 31) comes
// before every square of the high one.
template <class F>
inline bool untilAscending(Bits b, F stop) {
#if VELKARIS_WIDE_WORDS
    for (; b; b &= b - 1)
        if (stop(lowestSquare(b))) return true;
#else
    for (std::uint32_t w = lowHalf(b); w; w &= w - 1)
        if (stop(lowestBit32(w))) return true;
    for (std::uint32_t w = highHalf(b); w; w &= w - 1)
        if (stop(32 + lowestBit32(w))) return true;
#endif
    return false;
}

template <class F>
inline bool untilDescending(Bits b, F stop) {
#if VELKARIS_WIDE_WORDS
    while (b) {
        const int sq = highestSquare(b);
        b ^= bitAt(sq);
        if (stop(sq)) return true;
    }
#else
    for (std::uint32_t w = highHalf(b); w;) {
        const int i = highestBit32(w);
        w ^= 1u << i;
        if (stop(32 + i)) return true;
    }
    for (std::uint32_t w = lowHalf(b); w;) {
        const int i = highestBit32(w);
        w ^= 1u << i;
        if (stop(i)) return true;
    }
#endif
    return false;
}

// popCount returns the number of squares in a set. The processor's own count
// only where the build may assume it; otherwise the bits are added up in
// parallel within the word (pairs, nibbles, bytes, then all bytes by one
// multiplication), on 32-bit targets in the two halves at once.
inline int popCount(Bits b) {
#if defined(__GNUC__) && defined(__POPCNT__)
    return __builtin_popcountll(b);
#elif VELKARIS_WIDE_WORDS
    b = b - ((b >> 1) & 0x5555555555555555ull);
    b = (b & 0x3333333333333333ull) + ((b >> 2) & 0x3333333333333333ull);
    b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((b * 0x0101010101010101ull) >> 56);
#else
    std::uint32_t lo = lowHalf(b), hi = highHalf(b);
    lo = lo - ((lo >> 1) & 0x55555555u);
    hi = hi - ((hi >> 1) & 0x55555555u);
    lo = (lo & 0x33333333u) + ((lo >> 2) & 0x33333333u);
    hi = (hi & 0x33333333u) + ((hi >> 2) & 0x33333333u);
    // Each byte now holds at most 8, the sum of both halves' bytes at most 16.
    const std::uint32_t bytes = ((lo + (lo >> 4)) & 0x0F0F0F0Fu) + ((hi + (hi >> 4)) & 0x0F0F0F0Fu);
    return static_cast<int>((bytes * 0x01010101u) >> 24);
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
            for (const steps::Step& k : steps::kn)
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
                for (int rr = r + steps::dirs[d].dr, cc = c + steps::dirs[d].dc; onBoard(rr, cc);
                     rr += steps::dirs[d].dr, cc += steps::dirs[d].dc)
                    ray[d][sq] |= bitAt(squareAt(rr, cc));
                (d < 4 ? rookLines : bishopLines)[sq] |= ray[d][sq];
            }
        }
    }
};
inline constexpr StepSets STEPS;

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

// Kinds: one side's pieces by type, read from the planes with shared terms.
// The low bits of a White type t are t, those of a Black one 8 - t:
//   White (sign clear): pawn 001, knight 010, bishop 011, rook 100, queen 101, king 110
//   Black (sign set):   pawn 111, knight 110, bishop 101, rook 100, queen 011, king 010
struct Kinds {
    Bits pawns, knights, bishops, rooks, queens, kings;
};

template <int SIDE>
Kinds kindsOf(const BoardSets& s) {
    Kinds k;
    if constexpr (SIDE == WHITE) {
        const Bits w = ~s.sign;
        const Bits high = w & s.low2, low = w & ~s.low2;
        const Bits rq = high & ~s.low1, nb = low & s.low1;
        k.pawns = low & ~s.low1 & s.low0;
        k.knights = nb & ~s.low0;
        k.bishops = nb & s.low0;
        k.rooks = rq & ~s.low0;
        k.queens = rq & s.low0;
        k.kings = high & s.low1 & ~s.low0;
    } else {
        const Bits high = s.sign & s.low2, low = s.sign & ~s.low2 & s.low1;
        const Bits pn = high & s.low1, br = high & ~s.low1;
        k.pawns = pn & s.low0;
        k.knights = pn & ~s.low0;
        k.bishops = br & s.low0;
        k.rooks = br & ~s.low0;
        k.queens = low & s.low0;
        k.kings = low & ~s.low0;
    }
    return k;
}

// readBoardPortable gathers the four planes in plain C++. Each row of eight
// cells is read as one 64-bit word, cell c of the row its byte c
// (cellWord64); the multiplication moves bit 0 of byte c to bit 56 + c
// without carries.
inline BoardSets readBoardPortable(const std::int8_t* board) {
    constexpr Bits LOW_BITS = 0x0101010101010101ull;
    constexpr Bits GATHER = 0x0102040810204080ull;
    BoardSets s{0, 0, 0, 0};
    for (int row = 0; row < 8; ++row) {
        const Bits w = cellWord64(board + row * 8);
        s.low0 |= (((w >> 0) & LOW_BITS) * GATHER >> 56) << (row * 8);
        s.low1 |= (((w >> 1) & LOW_BITS) * GATHER >> 56) << (row * 8);
        s.low2 |= (((w >> 2) & LOW_BITS) * GATHER >> 56) << (row * 8);
        s.sign |= (((w >> 7) & LOW_BITS) * GATHER >> 56) << (row * 8);
    }
    return s;
}

// readBoardHalves: the same planes from 32-bit words, for the targets
// without 64-bit registers. Each cell's four wanted bits (0, 1, 2 and the
// sign) are first packed into a nibble, the nibbles of cells 4 to 7 beside
// those of cells 0 to 3, so that byte c of one word holds cell c in its low
// nibble and cell c + 4 in its high one. Plane k of the row is then bit k
// and bit k + 4 of each byte, at bits 8c and 8c + 4 after a shift by k; the
// multiplication by 0x01020408 (bits 24, 17, 10, 3) moves them to bits 24 + c
// and 28 + c. Every partial product lands on a bit of its own, so nothing
// carries and the top byte is the row's plane.
inline BoardSets readBoardHalves(const std::int8_t* board) {
    constexpr std::uint32_t GATHER = 0x01020408u;
    constexpr std::uint32_t PAIRS = 0x11111111u;
    const auto nibbles = [](std::uint32_t w) { return (w & 0x07070707u) | ((w >> 4) & 0x08080808u); };
    std::uint32_t planes[4][2];
    for (int h = 0; h < 2; ++h) {
        std::uint32_t low0 = 0, low1 = 0, low2 = 0, sign = 0;
        for (int row = 0; row < 4; ++row) {
            const std::uint32_t w0 = cellWord32(board + h * 32 + row * 8);
            const std::uint32_t w1 = cellWord32(board + h * 32 + row * 8 + 4);
            const std::uint32_t z = nibbles(w0) | nibbles(w1) << 4;
            low0 |= ((z & PAIRS) * GATHER) >> 24 << (row * 8);
            low1 |= (((z >> 1) & PAIRS) * GATHER) >> 24 << (row * 8);
            low2 |= (((z >> 2) & PAIRS) * GATHER) >> 24 << (row * 8);
            sign |= (((z >> 3) & PAIRS) * GATHER) >> 24 << (row * 8);
        }
        planes[0][h] = low0;
        planes[1][h] = low1;
        planes[2][h] = low2;
        planes[3][h] = sign;
    }
    return {joinHalves(planes[0]), joinHalves(planes[1]), joinHalves(planes[2]), joinHalves(planes[3])};
}

// readBoardSse2: the same planes, 16 cells at a time: the byte mask takes
// the top bit of each cell, after a shift that brings the wanted bit to the
// top (a 16-bit lane's shift by 5 to 7 moves no bit across into the top bit
// of the next cell). Every x86-64 processor has SSE2; a 32-bit x86 build
// compiles this one function for SSE2 and calls it only when the processor
// says that it has SSE2 (readBoard below).
#if VELKARIS_X86_SSE2
VELKARIS_TARGET_SSE2 inline std::uint32_t cellTops(__m128i v) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(v));
}

VELKARIS_TARGET_SSE2 inline BoardSets readBoardSse2(const std::int8_t* board) {
    std::uint32_t low0[2], low1[2], low2[2], sign[2];
    for (int h = 0; h < 2; ++h) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(board + h * 32));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(board + h * 32 + 16));
        sign[h] = cellTops(a) | cellTops(b) << 16;
        low0[h] = cellTops(_mm_slli_epi16(a, 7)) | cellTops(_mm_slli_epi16(b, 7)) << 16;
        low1[h] = cellTops(_mm_slli_epi16(a, 6)) | cellTops(_mm_slli_epi16(b, 6)) << 16;
        low2[h] = cellTops(_mm_slli_epi16(a, 5)) | cellTops(_mm_slli_epi16(b, 5)) << 16;
    }
    return {joinHalves(low0), joinHalves(low1), joinHalves(low2), joinHalves(sign)};
}
#endif

// readBoard: the board's planes by the best way for the target and the
// processor.
inline BoardSets readBoard(const std::int8_t* board) {
#if VELKARIS_X86_SSE2 && !VELKARIS_SSE2_AT_RUN_TIME
    return readBoardSse2(board);
#elif VELKARIS_SSE2_AT_RUN_TIME
    return cpuHere().sse2 ? readBoardSse2(board) : readBoardHalves(board);
#elif VELKARIS_WIDE_WORDS
    return readBoardPortable(board);
#else
    return readBoardHalves(board);
#endif
}

}  // namespace bitboard
