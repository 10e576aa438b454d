# Coordinate systems: Krüger's series against published worked examples
# and PROJ, the point lists' refusals, the four parameters against an
# independent least squares; and kestavo-coord against pyproj and numpy.
include(GoogleTest)
add_executable(kestavo_coord_tests
  tests/coord/gauss_kruger_test.cpp
  tests/coord/coord_input_test.cpp
  tests/coord/four_parameters_test.cpp
  tests/coord/seven_parameters_test.cpp
)
target_link_libraries(kestavo_coord_tests PRIVATE kestavo_coord GTest::gtest GTest::gtest_main)
kestavo_unit_tests(kestavo_coord_tests)
if(NOT EMSCRIPTEN)
  add_executable(kestavo_coord_proj_tests tests/coord/proj_series_test.cpp)
  target_link_libraries(kestavo_coord_proj_tests PRIVATE kestavo_coord_proj GTest::gtest GTest::gtest_main)
  kestavo_unit_tests(kestavo_coord_proj_tests)
  # The series alone, for the command's test to hold it to pyproj.
  add_executable(kestavo_series_probe tests/coord/series_probe.cpp)
  target_link_libraries(kestavo_series_probe PRIVATE kestavo_coord)
  add_test(NAME coord_cli COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/coord/coord_cli_test.py
                                  $<TARGET_FILE:kestavo-coord> $<TARGET_FILE:kestavo_series_probe>)
endif()
