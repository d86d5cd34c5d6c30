// probe.cpp: what the big-endian stage asks of the build and the machine
// that runs it before it trusts a run of the tests there. Prints two words,
// "big-endian" or "little-endian": the order in which the machine stores the
// bytes of a word, seen in memory at run time, and the order that the cell
// readers were compiled for (core/cell_words.h).
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/cell_words.h"

int main() {
    volatile std::uint32_t word = 0x01020304u;
    const std::uint32_t held = word;
    unsigned char first;
    std::memcpy(&first, &held, 1);
    const char* machine = first == 0x01 ? "big-endian" : first == 0x04 ? "little-endian" : "mixed";
    std::printf("%s %s\n", machine, VELKARIS_LITTLE_ENDIAN ? "little-endian" : "big-endian");
    return 0;
}
