# web_addresses_test.cmake: run with cmake -DWORK=<folder> -P. Configures a
# small project around cmake/WebAddresses.cmake with each address of the
# table below: a release (VELKARIS_RELEASE) must refuse every placeholder
# host, naming the setting, and accept real ones; a test build accepts
# both.
cmake_minimum_required(VERSION 3.25)
get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
if(NOT WORK)
  message(FATAL_ERROR "usage: cmake -DWORK=<folder> -P web_addresses_test.cmake")
endif()
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/src/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(WebAddresses LANGUAGES NONE)
include(\"${root}/cmake/WebAddresses.cmake\")
")

# Hosts no release may open: the reserved example.<tld> domains and what
# lies under them, the reserved top-level domains, localhost; any case.
set(PLACEHOLDERS
  example.org ru.example.org eu.example.org example.com www.example.net chess.example.info EXAMPLE.COM Ru.Example.Org
  chess.example example play.invalid chess.test TEST localhost LocalHost chess.localhost)
# Real hosts, some close to the reserved names.
set(REAL lichess.org playok.com examples.org example-chess.org myexample.com example.org.ru test.com invalid.ru
  localhost.ru chess.testing.net Lichess.ORG)

set(failures 0)
set(n 0)
# configure(NAME RELEASE RU EU): configures the project; sets ok to whether
# it succeeded and output to what CMake said.
function(configure name release ru eu)
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${WORK}/src" -B "${WORK}/${name}" -DVELKARIS_RELEASE=${release}
                          "-DVELKARIS_URL_RU=${ru}" "-DVELKARIS_URL_EU=${eu}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \n]+" " " said "${out}${err}")
  set(output "${said}" PARENT_SCOPE)
  if(rc EQUAL 0)
    set(ok TRUE PARENT_SCOPE)
  else()
    set(ok FALSE PARENT_SCOPE)
  endif()
endfunction()
macro(fail text)
  message(NOTICE "FAIL: ${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

foreach(host IN LISTS PLACEHOLDERS)
  # Each placeholder as either address, the other one real.
  foreach(setting RU EU)
    math(EXPR n "${n} + 1")
    if(setting STREQUAL "RU")
      set(ru "https://${host}")
      set(eu "http://playok.com")
      set(url "${ru}")
    else()
      set(ru "https://lichess.org")
      set(eu "http://${host}")
      set(url "${eu}")
    endif()
    configure(release-${n} ON "${ru}" "${eu}")
    if(ok)
      fail("a release accepts the placeholder VELKARIS_URL_${setting}=${url}")
    elseif(NOT output MATCHES "VELKARIS_URL_${setting} is a placeholder host \\(${url}:.*-DVELKARIS_URL_${setting}=")
      fail("a release refuses VELKARIS_URL_${setting}=${url} without naming the setting: ${output}")
    endif()
  endforeach()
  configure(test-${n} OFF "https://${host}" "http://${host}")
  if(NOT ok)
    fail("a test build refuses the test host ${host}: ${output}")
  endif()
endforeach()

foreach(host IN LISTS REAL)
  math(EXPR n "${n} + 1")
  configure(release-${n} ON "https://${host}" "http://${host}")
  if(NOT ok)
    fail("a release refuses the real host ${host}: ${output}")
  endif()
endforeach()

# The form is checked in every build: the RU scheme on the EU address.
configure(form OFF "https://lichess.org" "https://playok.com")
if(ok OR NOT output MATCHES "VELKARIS_URL_EU must be http://")
  fail("the EU address https://playok.com is accepted: ${output}")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of the web address cases failed")
endif()
list(LENGTH PLACEHOLDERS refused)
list(LENGTH REAL accepted)
message(STATUS "web addresses: ${refused} placeholder hosts refused for a release (as RU and as EU) and kept by a test "
               "build, ${accepted} real hosts accepted")
