# The plane-network file, the approximate coordinates and a job's figure
# written as a network, against values worked out apart from network/.
include(GoogleTest)
# The dense textbook adjustment the engine is checked against, compiled once
# for both test programs that use it.
add_library(kestavo_network_dense_check STATIC tests/network/dense_adjustment.cpp)
target_link_libraries(kestavo_network_dense_check PUBLIC kestavo_network_model Eigen3::Eigen)
target_include_directories(kestavo_network_dense_check PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/tests)
if(NOT KESTAVO_CORE_TESTS)
  set_target_properties(kestavo_network_dense_check PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()

add_executable(kestavo_network_model_tests
  tests/network/network_file_test.cpp
  tests/network/placing_test.cpp
  tests/network/approximate_test.cpp
  tests/network/from_job_test.cpp
  tests/network/placed_and_adjusted_test.cpp
)
target_link_libraries(kestavo_network_model_tests PRIVATE kestavo_network_model kestavo_network_adjust kestavo_network_dense_check Eigen3::Eigen
                                                          GTest::gtest GTest::gtest_main)
target_include_directories(kestavo_network_model_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
kestavo_unit_tests(kestavo_network_model_tests)
