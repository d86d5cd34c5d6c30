// cell_words.h: consecutive cells of the board read as one machine word,
// cell i of the group as byte i of the word (bits 8i to 8i + 7), on either
// byte order. The board readers of bitboard.h and the king finder of
// reply.h work on such words.
#pragma once

#include <cstdint>
#include <cstring>

// VELKARIS_LITTLE_ENDIAN: the target stores a word's low byte first, so that
// one plain load gives the word above. GCC and clang say the byte order;
// MSVC targets only little-endian machines. Anywhere else (a big-endian
// machine such as s390x, or a compiler that does not say) the word is put
// together byte by byte, which is right on every byte order.
#if (defined(__BYTE_ORDER__) && defined(__ORDER_LITTLE_ENDIAN__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) || \
    (!defined(__BYTE_ORDER__) && defined(_MSC_VER))
#define VELKARIS_LITTLE_ENDIAN 1
#else
#define VELKARIS_LITTLE_ENDIAN 0
#endif

// cellWord returns cells p[0] to p[sizeof(Word) - 1] as one Word, p[i] its
// byte i; cellWord64 and cellWord32 are the two that the readers use.
template <typename Word>
inline Word cellWord(const std::int8_t* p) {
    Word w;
#if VELKARIS_LITTLE_ENDIAN
    std::memcpy(&w, p, sizeof w);
#else
    w = 0;
    for (unsigned i = 0; i < sizeof w; ++i) w |= Word{static_cast<std::uint8_t>(p[i])} << (8 * i);
#endif
    return w;
}
inline std::uint64_t cellWord64(const std::int8_t* p) { return cellWord<std::uint64_t>(p); }
inline std::uint32_t cellWord32(const std::int8_t* p) { return cellWord<std::uint32_t>(p); }
