# The fuzz stage (preset fuzz, VELKARIS_STAGE_TESTS=fuzz): the fuzz target
# built with clang, libFuzzer, ASan and UBSan (the preset's flags, which the
# core, bot, engine and tools libraries are built with too), in its two
# builds, the tool's commands and the UCI engine (fuzz_cli.cpp), each
# fuzzed for half of VELKARIS_FUZZ_SECONDS over the committed seed corpus as
# a test of its own (tests/fuzz/run.sh): fuzz.tool and fuzz.uci.
set(VELKARIS_FUZZ_SECONDS 60 CACHE STRING "The fuzz stage's fuzzing time, half of it for each build")
math(EXPR seconds "${VELKARIS_FUZZ_SECONDS} / 2")
foreach(part tool uci)
  string(TOUPPER ${part} PART)
  add_executable(velkaris_fuzz_${part} ${CMAKE_CURRENT_LIST_DIR}/fuzz_cli.cpp)
  target_compile_definitions(velkaris_fuzz_${part} PRIVATE VELKARIS_FUZZ_${PART})
  target_link_options(velkaris_fuzz_${part} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(velkaris_fuzz_${part} PRIVATE velkaris_cli_commands velkaris_uci velkaris_notation velkaris_perft velkaris_bot velkaris_core)
  target_include_directories(velkaris_fuzz_${part} PRIVATE ${PROJECT_SOURCE_DIR})
  velkaris_warnings(velkaris_fuzz_${part})
  add_test(NAME fuzz.${part}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/run.sh $<TARGET_FILE:velkaris_fuzz_${part}> ${seconds}
      ${CMAKE_CURRENT_BINARY_DIR}/fuzz-${part})
  math(EXPR limit "${seconds} + 90")
  set_tests_properties(fuzz.${part} PROPERTIES TIMEOUT ${limit})
endforeach()
