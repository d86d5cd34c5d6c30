# velkaris_uci_tests(ENGINE cmd... [CLI cmd...] [PIPE_ONLY] [CONSOLE]
#                    [PIPE_ARGS args...] [SCALE n]): the engine's tests of
# tests/uci, the one registration for every build that runs them (native,
# the Windows builds, no-sse2 and big-endian). ENGINE is the command that
# starts velkaris-engine (through Wine or an emulator where it must), CLI
# that of `velkaris-cli uci` where there is one (natively): the games and
# uci.pipe-cli then play it, and uci.harness, the referee's own test, runs
# beside them. PIPE_ONLY registers uci.pipe alone (a build where the games
# would take too long), CONSOLE checks the banner on a terminal, PIPE_ARGS
# go to uci_pipe.py, SCALE multiplies each test's limit (an emulator).
#
# Whole games of the UCI engine against programs written elsewhere, each
# move checked by a separate Stockfish: against Debian's stockfish (the
# engine as White, then as Black) and driven through Debian's polyglot, the
# UCI-to-xboard adapter (both colours); the engine programs through a pipe,
# byte for byte (uci_pipe.py, with the table bad_input.txt), and several
# started at once (uci_seeds.py). Debian's python3 runs the tests (standard
# library only); scripts/install-deps.sh installs all three programs. Each
# test starts through needs.sh (tests/CMakeLists.txt), naming what it needs,
# so that it is skipped, saying why, without them (and fails instead under
# VELKARIS_STRICT, as in test.sh's presets). Every test takes the
# properties of VELKARIS_TEST_PROPERTIES (a fixture the build's tests need).
set(VELKARIS_UCI_DIR ${CMAKE_CURRENT_LIST_DIR})
function(velkaris_uci_tests)
  cmake_parse_arguments(U "PIPE_ONLY;CONSOLE" "SCALE" "ENGINE;CLI;PIPE_ARGS" ${ARGN})
  if(NOT U_SCALE)
    set(U_SCALE 1)
  endif()
  find_program(VELKARIS_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
  velkaris_tool(VELKARIS_PYTHON3 python3)
  velkaris_tool(VELKARIS_STOCKFISH stockfish /usr/games)
  velkaris_tool(VELKARIS_POLYGLOT polyglot /usr/games)
  set(python ${VELKARIS_PYTHON3_COMMAND})
  set(stockfish ${VELKARIS_STOCKFISH_COMMAND})
  set(polyglot ${VELKARIS_POLYGLOT_COMMAND})
  set(dir ${VELKARIS_UCI_DIR})
  set(tests uci.pipe)
  math(EXPR pipe_limit "120 * ${U_SCALE}")

  # The engine program through a pipe: the table of bad input with CRLF
  # line ends, every byte, a 2 MiB line, the input closed without quit; the
  # program's arguments; with CONSOLE also its banner on a terminal
  # (skipped, after the rest has passed, without a pseudo-terminal to open).
  set(pipe ${VELKARIS_NEEDS} ${python} -- ${python} ${dir}/uci_pipe.py)
  set(console "")
  if(U_CONSOLE)
    set(console --console)
  endif()
  add_test(NAME uci.pipe COMMAND ${pipe} ${U_PIPE_ARGS} --program ${VELKARIS_VERSION} ${console} -- ${U_ENGINE})
  set_tests_properties(uci.pipe PROPERTIES TIMEOUT ${pipe_limit})

  if(NOT U_PIPE_ONLY)
    set(player ${U_ENGINE})
    if(U_CLI)
      set(player ${U_CLI})
    endif()
    math(EXPR game_limit "180 * ${U_SCALE}")
    foreach(game stockfish-white stockfish-black polyglot-white polyglot-black)
      set(needs ${python} ${stockfish})
      if(game MATCHES "^polyglot")
        list(APPEND needs ${polyglot})
      endif()
      add_test(NAME uci.${game}
        COMMAND ${VELKARIS_NEEDS} ${needs} -- ${python} ${dir}/uci_games.py ${game}
          --stockfish ${stockfish} --polyglot ${polyglot} -- ${player})
      set_tests_properties(uci.${game} PROPERTIES TIMEOUT ${game_limit})
      list(APPEND tests uci.${game})
    endforeach()
    # Engines started in the same second, as a match manager starts them,
    # play differently at level 0 with the default seed and after Seed clock.
    add_test(NAME uci.seeds COMMAND ${VELKARIS_NEEDS} ${python} -- ${python} ${dir}/uci_seeds.py -- ${U_ENGINE})
    set_tests_properties(uci.seeds PROPERTIES TIMEOUT ${pipe_limit})
    list(APPEND tests uci.seeds)
  endif()
  if(U_CLI)
    add_test(NAME uci.pipe-cli COMMAND ${pipe} -- ${U_CLI})
    # The referee's game ends and the strength script's statistics, on known cases.
    add_test(NAME uci.harness
      COMMAND ${VELKARIS_NEEDS} ${python} ${stockfish} --
        ${python} ${dir}/test_chessmatch.py --stockfish ${stockfish})
    list(APPEND tests uci.pipe-cli uci.harness)
  endif()
  set_tests_properties(${tests} PROPERTIES SKIP_RETURN_CODE ${VELKARIS_SKIPPED} ${VELKARIS_TEST_PROPERTIES})
endfunction()
