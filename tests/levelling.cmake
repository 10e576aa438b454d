# The level network: its file and refusals, its adjustment against an
# independent dense adjustment and a published example, the routes'
# closures against GB 50026's limits; and kestavo-level's exit statuses
# and CSV read back with a plain CSV reader.
include(GoogleTest)
add_executable(kestavo_levelling_tests
  tests/levelling/level_file_test.cpp
  tests/levelling/level_adjustment_test.cpp
  tests/levelling/level_verdict_test.cpp
)
target_link_libraries(kestavo_levelling_tests PRIVATE kestavo_levelling Eigen3::Eigen GTest::gtest GTest::gtest_main)
target_include_directories(kestavo_levelling_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
kestavo_unit_tests(kestavo_levelling_tests)
if(NOT EMSCRIPTEN)
  add_test(NAME level_cli COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/levelling/level_cli_test.py
                                  $<TARGET_FILE:kestavo-level>)
endif()
