# 64-bit Linux on s390x, a big-endian machine, for the big-endian stage
# (preset linux-s390x, tests/big-endian/): clang cross-compiles with Debian's s390x C
# library and libstdc++ (libstdc++-12-dev-s390x-cross) and binutils
# (binutils-s390x-linux-gnu), which install beside g++-multilib where the
# GNU s390x compiler cannot. The programs are linked statically and run
# under qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(VELKARIS_CROSS_TRIPLE s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-clang-cross.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x)
