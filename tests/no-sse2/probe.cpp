// probe.cpp: what the no-sse2 stage asks of the emulated processor before it
// trusts a run of the tests there, asked without the rules core's own code.
//   probe cpuid   prints what CPUID leaf 1 reports, "sse=B sse2=B popcnt=B"
//                 (EDX bit 25, EDX bit 26, ECX bit 23), then the two words
//   probe sse2    executes one SSE2 instruction (pmovmskb from an xmm
//                 register, as the board reader does), then prints "ran"
//   probe popcnt  the same with the population count instruction
// A processor without the instruction stops the program with SIGILL first.
#include <cpuid.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const char* ask = argc == 2 ? argv[1] : "";
    unsigned out = 0;
    if (std::strcmp(ask, "cpuid") == 0) {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
            std::puts("no CPUID leaf 1");
            return 1;
        }
        std::printf("sse=%u sse2=%u popcnt=%u edx=%08x ecx=%08x\n", (edx >> 25) & 1u, (edx >> 26) & 1u,
                    (ecx >> 23) & 1u, edx, ecx);
        return 0;
    }
    if (std::strcmp(ask, "sse2") == 0) {
        __asm__ volatile("pmovmskb %%xmm0, %0" : "=r"(out));
    } else if (std::strcmp(ask, "popcnt") == 0) {
        const unsigned in = static_cast<unsigned>(argc) * 0x01234567u;
        __asm__ volatile("popcnt %1, %0" : "=r"(out) : "r"(in));
    } else {
        std::fputs("usage: probe cpuid | sse2 | popcnt\n", stderr);
        return 2;
    }
    std::printf("%s ran (%u)\n", ask, out);
    return 0;
}
