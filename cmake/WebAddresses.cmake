# The web addresses of the two online-play servers, settings of the build.
# RU is an https address and EU an http address, each the host name alone
# with no path. The defaults are placeholders under the reserved example
# domains; set the real ones with -DVELKARIS_URL_RU=... -DVELKARIS_URL_EU=...
set(VELKARIS_URL_RU "https://ru.example.org" CACHE STRING "Web address of the RU online-play server (https, host only)")
set(VELKARIS_URL_EU "http://eu.example.org" CACHE STRING "Web address of the EU online-play server (http, host only)")

# A host name: dot-separated labels of letters, digits and inner hyphens.
set(_velkaris_host "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*")
if(NOT VELKARIS_URL_RU MATCHES "^https://${_velkaris_host}$")
  message(FATAL_ERROR "VELKARIS_URL_RU must be https:// followed by a host name alone, with no path: '${VELKARIS_URL_RU}'")
endif()
if(NOT VELKARIS_URL_EU MATCHES "^http://${_velkaris_host}$")
  message(FATAL_ERROR "VELKARIS_URL_EU must be http:// followed by a host name alone, with no path: '${VELKARIS_URL_EU}'")
endif()
