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

// cellWord64 returns cells p[0] to p[7] as one word, p[i] its byte i.
inline std::uint64_t cellWord64(const std::int8_t* p) {
    std::uint64_t w;
#if VELKARIS_LITTLE_ENDIAN
    std::memcpy(&w, p, 8);
#else
    w = 0;
    for (int i = 0; i < 8; ++i) w |= std::uint64_t{static_cast<std::uint8_t>(p[i])} << (8 * i);
#endif
    return w;
}

// cellWord32 returns cells p[0] to p[3] as one word, p[i] its byte i.
inline std::uint32_t cellWord32(const std::int8_t* p) {
    std::uint32_t w;
#if VELKARIS_LITTLE_ENDIAN
    std::memcpy(&w, p, 4);
#else
    w = 0;
    for (int i = 0; i < 4; ++i) w |= std::uint32_t{static_cast<std::uint8_t>(p[i])} << (8 * i);
#endif
    return w;
}
