# 64-bit Linux on arm64 (aarch64), as a package for another architecture is
# cross-built: clang with Debian's arm64 C library and libstdc++
# (libstdc++-12-dev-arm64-cross) and binutils (binutils-aarch64-linux-gnu),
# which install beside g++-multilib where the GNU arm64 compiler cannot.
# Its tests, if built, run under qemu-aarch64 (qemu-user).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(VELKARIS_CROSS_TRIPLE aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-clang-cross.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
