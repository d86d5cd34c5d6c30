# VELKARIS_RELEASE: the build of the published programs (scripts/release.sh).
# The same sources give the same bytes wherever and whenever they are built:
# no time stamp in the PE header, no build folder in the binary, no symbols.
# It also writes README.txt, the text that goes into the zip beside the
# program, from docs/README.txt.in, and LICENSE.txt from LICENSE.
option(VELKARIS_RELEASE "Build the published programs: reproducible, stripped, with README.txt and LICENSE.txt" OFF)
set(VELKARIS_RELEASE_SUFFIX "" CACHE STRING "Added to the version in the release's name (-dirty for uncommitted changes)")
set(VELKARIS_SOURCE_COMMIT "" CACHE STRING "The commit the release is built from, named in README.txt")

if(VELKARIS_RELEASE)
  if(MSVC)
    add_compile_options(/Brepro)
    add_link_options(/Brepro)
  else()
    # Source and build folders are left out of every file name the compiler
    # records (__FILE__, debug information). The build folder's map comes
    # last because GCC uses the last map that matches, and it may lie
    # inside the source folder.
    add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=" "-ffile-prefix-map=${CMAKE_BINARY_DIR}/=")
    add_link_options(-s)
    if(MINGW)
      add_link_options(-Wl,--no-insert-timestamp)
    endif()
  endif()

  # README.txt is read with Notepad on Windows 7, which wants CRLF line
  # ends and a byte order mark to show the Cyrillic of UTF-8 text.
  set(VELKARIS_RELEASE_VERSION "${VELKARIS_VERSION}${VELKARIS_RELEASE_SUFFIX}")
  if(VELKARIS_SOURCE_COMMIT)
    set(VELKARIS_SOURCE_LINE "${VELKARIS_SOURCE_COMMIT}")
  else()
    set(VELKARIS_SOURCE_LINE "-")
  endif()
  file(READ "${PROJECT_SOURCE_DIR}/docs/README.txt.in" _velkaris_readme)
  string(REPLACE "\r\n" "\n" _velkaris_readme "${_velkaris_readme}")
  string(ASCII 239 187 191 _velkaris_bom)
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/README.txt" CONTENT "${_velkaris_bom}${_velkaris_readme}" @ONLY
       NEWLINE_STYLE CRLF)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/docs/README.txt.in")
  # LICENSE.txt, the licence beside the program, with CRLF line ends too.
  configure_file("${PROJECT_SOURCE_DIR}/LICENSE" "${CMAKE_BINARY_DIR}/LICENSE.txt" @ONLY NEWLINE_STYLE CRLF)
endif()
