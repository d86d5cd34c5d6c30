# The click storm: velkaris.exe under Wine, driven by a second driver
# program that shares the end-to-end driver and its run.sh (an Xvfb display
# and a Wine prefix of its own).
add_executable(velkaris_e2e_storm storm.cpp driver.cpp)
target_link_libraries(velkaris_e2e_storm PRIVATE velkaris_bot velkaris_core GTest::gtest_main user32 gdi32)
target_include_directories(velkaris_e2e_storm PRIVATE ${PROJECT_SOURCE_DIR})
velkaris_warnings(velkaris_e2e_storm)

add_test(NAME e2e.storm
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run.sh
    $<TARGET_FILE:velkaris_e2e_storm> $<TARGET_FILE:velkaris> $<TARGET_FILE:velkaris_e2e_recorder>
    ${CMAKE_BINARY_DIR}/artifacts/storm)
set_tests_properties(e2e.storm PROPERTIES TIMEOUT 300)
