# What the Linux cross toolchains share (linux-s390x.cmake,
# linux-arm64.cmake): clang for the target VELKARIS_CROSS_TRIPLE, with
# Debian's cross C library, libstdc++ and binutils for it in
# /usr/VELKARIS_CROSS_TRIPLE, which install beside g++-multilib where the GNU
# cross compilers cannot; the programs found on this machine, the rest in
# that folder only. The including file sets CMAKE_SYSTEM_PROCESSOR, the
# triple and the emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET ${VELKARIS_CROSS_TRIPLE})
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET ${VELKARIS_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH /usr/${VELKARIS_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
