# The web addresses of the two online-play servers, settings of the build.
# RU is an https address and EU an http address, each the host name alone
# with no path. The defaults are two free online chess servers: lichess.org
# (with a Russian interface) and playok.com (run in Europe). A distributor
# may build in others with -DVELKARIS_URL_RU=... -DVELKARIS_URL_EU=...
set(VELKARIS_URL_RU "https://lichess.org" CACHE STRING "Web address of the RU online-play server (https, host only)")
set(VELKARIS_URL_EU "http://playok.com" CACHE STRING "Web address of the EU online-play server (http, host only)")

# A host name: dot-separated labels of letters, digits and inner hyphens.
set(_velkaris_host "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*")
if(NOT VELKARIS_URL_RU MATCHES "^https://${_velkaris_host}$")
  message(FATAL_ERROR "VELKARIS_URL_RU must be https:// followed by a host name alone, with no path: '${VELKARIS_URL_RU}'")
endif()
if(NOT VELKARIS_URL_EU MATCHES "^http://${_velkaris_host}$")
  message(FATAL_ERROR "VELKARIS_URL_EU must be http:// followed by a host name alone, with no path: '${VELKARIS_URL_EU}'")
endif()

# velkaris_placeholder_host(HOST OUT): OUT becomes why HOST is no real
# server, or empty when it may be one. Names reserved for documentation and
# tests never reach a server on the internet: example.org, example.com and
# any other example.<tld> with what lies under them, the top-level domains
# .example, .invalid, .test and .localhost, and localhost itself. Letter
# case does not matter in a host name.
function(velkaris_placeholder_host host out)
  string(TOLOWER "${host}" host)
  string(REGEX MATCH "[^.]+$" tld "${host}")
  set(why "")
  if(host STREQUAL "localhost")
    set(why "localhost")
  elseif(tld MATCHES "^(example|invalid|test|localhost)$")
    set(why "under the reserved top-level domain .${tld}")
  elseif(host MATCHES "(^|\\.)example\\.[^.]+$")
    string(REGEX MATCH "example\\.[^.]+$" domain "${host}")
    set(why "under the reserved domain ${domain}")
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

# A release must open real servers; test builds may keep test hosts.
# (VELKARIS_RELEASE is the option of cmake/Release.cmake, given on the
# command line or by the dist presets.)
if(VELKARIS_RELEASE)
  foreach(setting VELKARIS_URL_RU VELKARIS_URL_EU)
    string(REGEX REPLACE "^https?://" "" _velkaris_name "${${setting}}")
    velkaris_placeholder_host("${_velkaris_name}" _velkaris_why)
    if(_velkaris_why)
      message(FATAL_ERROR "${setting} is a placeholder host (${${setting}}: ${_velkaris_why}): a release needs a real "
                          "server; set -D${setting}=... (scripts/release.sh: ${setting}=... ./scripts/release.sh)")
    endif()
  endforeach()
endif()
