# The version of Velkaris is written in one place: the project() line of the
# main CMakeLists.txt. This file is how everything else learns it.
#  - Included by the main build right after project(): VELKARIS_VERSION is
#    PROJECT_VERSION, and the reading below must agree with it, so that the
#    others can never be handed a different number.
#  - Included by the standalone project bench/bot/standalone, which has no
#    project() of Velkaris: the number read from the main CMakeLists.txt.
#  - Run as a script, `cmake -P cmake/Version.cmake`, it prints the number:
#    how the shell scripts (scripts/release.sh, tests/release/reproducible.sh)
#    ask for it.
# A build also gets the header velkaris/version.h, with VELKARIS_VERSION as
# a string literal, through the interface library velkaris_version.
get_filename_component(_velkaris_lists "${CMAKE_CURRENT_LIST_DIR}/../CMakeLists.txt" ABSOLUTE)
file(STRINGS "${_velkaris_lists}" _velkaris_project
     REGEX "^project\\(Velkaris VERSION [0-9]+\\.[0-9]+\\.[0-9]+[ )]")
string(REGEX REPLACE "^project\\(Velkaris VERSION ([0-9.]+).*" "\\1" _velkaris_read "${_velkaris_project}")
if(NOT _velkaris_read MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "cmake/Version.cmake: no line 'project(Velkaris VERSION x.y.z ...)' in ${_velkaris_lists}")
endif()

if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${_velkaris_read}")
  return()
endif()

if(PROJECT_NAME STREQUAL "Velkaris")
  if(NOT _velkaris_read STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "cmake/Version.cmake reads the version '${_velkaris_read}' from CMakeLists.txt, but project() "
                        "says '${PROJECT_VERSION}': keep the project() line as 'project(Velkaris VERSION x.y.z ...)'")
  endif()
  set(VELKARIS_VERSION ${PROJECT_VERSION})
else()
  set(VELKARIS_VERSION ${_velkaris_read})
endif()

configure_file("${CMAKE_CURRENT_LIST_DIR}/version.h.in" "${PROJECT_BINARY_DIR}/generated/velkaris/version.h" @ONLY)
add_library(velkaris_version INTERFACE)
target_include_directories(velkaris_version INTERFACE "${PROJECT_BINARY_DIR}/generated")
