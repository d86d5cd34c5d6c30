# Settings every target of the project takes: velkaris_warnings, the warning
# set, clean in every build; velkaris_windows7, the oldest Windows a program
# runs on.
# velkaris_warnings(target): the project's warning set, clean in every build.
function(velkaris_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive- /utf-8)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  endif()
  if(WIN32)
    # Windows 7 is the oldest system the program runs on.
    target_compile_definitions(${target} PRIVATE _WIN32_WINNT=0x0601 WINVER=0x0601 UNICODE _UNICODE)
  endif()
endfunction()

# velkaris_windows7(target WINDOWS|CONSOLE): a Windows program marked with 6.1
# (Windows 7) as the oldest system it runs on, as a GUI or a console program.
# Nothing elsewhere.
function(velkaris_windows7 target subsystem)
  if(MINGW)
    target_link_options(${target} PRIVATE
      -Wl,--major-subsystem-version,6 -Wl,--minor-subsystem-version,1
      -Wl,--major-os-version,6 -Wl,--minor-os-version,1)
  elseif(MSVC)
    target_link_options(${target} PRIVATE /SUBSYSTEM:${subsystem},6.01)
  endif()
endfunction()
