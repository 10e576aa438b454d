# The shared adjustment core: the sparse solution and its selected inverse
# against a dense one, the χ² quantiles against printed tables, the
# portable arithmetic against the C library's.
include(GoogleTest)
add_executable(kestavo_adjustment_tests
  tests/adjustment/least_squares_test.cpp
  tests/adjustment/chi_square_test.cpp
  tests/adjustment/portable_math_test.cpp
)
target_link_libraries(kestavo_adjustment_tests PRIVATE kestavo_adjustment Eigen3::Eigen GTest::gtest GTest::gtest_main)
kestavo_unit_tests(kestavo_adjustment_tests)
