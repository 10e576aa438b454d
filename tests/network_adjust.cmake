# The plane network's adjustment against an independent dense adjustment,
# a network worked by hand and the blunder-detection rates; the page's
# factorisation against the desktop's.
include(GoogleTest)
add_executable(kestavo_network_adjust_tests
  tests/network/generated_networks_test.cpp
  tests/network/plane_adjustment_test.cpp
  tests/network/worked_network_test.cpp
  tests/network/blunder_detection_test.cpp
  tests/network/factorisations_test.cpp
)
target_link_libraries(kestavo_network_adjust_tests PRIVATE kestavo_network_adjust kestavo_network_dense_check Eigen3::Eigen
                                                           GTest::gtest GTest::gtest_main)
target_include_directories(kestavo_network_adjust_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
kestavo_unit_tests(kestavo_network_adjust_tests)
