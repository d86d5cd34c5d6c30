# 32-bit Linux build with the code generation of the MinGW i686 program
# (cmake/mingw-w64-i686.cmake), for the no-sse2 stage: the same GCC's
# defaults there are i686 (pentiumpro), tuned generic, x87 maths, no MMX and
# no SSE; the flags below say each of them, so that a changed default of
# Debian's g++ -m32 cannot bring SSE in. Needs g++-multilib. The programs are
# linked statically and run under qemu-i386 with an explicit processor model
# (tests/no-sse2/qemu.sh refuses to run without one).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(VELKARIS_I686_FLAGS "-m32 -march=i686 -mtune=generic -mfpmath=387 -mno-mmx -mno-sse")
set(CMAKE_C_FLAGS_INIT "${VELKARIS_I686_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${VELKARIS_I686_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -static")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/no-sse2/qemu.sh)
