# The network's report and kestavo-net; included from the top CMakeLists.txt.
if(NOT EMSCRIPTEN AND TARGET kestavo-net)
  # The command on network files made from true coordinates: exit statuses,
  # the CSV read back, the report's sections, the drawing's scale, the
  # hand-over files read back by ezdxf and openpyxl, and a figure of a job
  # adjusted as a network against kestavo-report's condition method.
  add_test(NAME net_cli COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/network/net_cli_test.py
                                $<TARGET_FILE:kestavo-net> $<TARGET_FILE:kestavo-report>)
endif()

# The CSV read back against the adjustment, and the conclusion's verdicts.
include(GoogleTest)
add_executable(kestavo_network_report_tests tests/network/net_report_test.cpp
                                            tests/network/variance_components_test.cpp
                                            tests/network/network_faults_test.cpp)
target_link_libraries(kestavo_network_report_tests PRIVATE kestavo_network_report GTest::gtest GTest::gtest_main)
target_include_directories(kestavo_network_report_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
kestavo_unit_tests(kestavo_network_report_tests)

if(NOT EMSCRIPTEN AND TARGET kestavo_print AND TARGET kestavo-net AND TARGET kestavo-level)
  # The printed reports of a traverse network and a level net read back by
  # poppler: every word inside its cell, every coordinate and height whole.
  add_test(NAME printed_network COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/printed_network_test.py
                                        $<TARGET_FILE:kestavo-net> $<TARGET_FILE:kestavo-level>)
endif()
