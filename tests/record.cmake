# The station record by command: an exam's two-way trigonometric heighting,
# a record made from true coordinates reduced against the formulas and
# adjusted back to them, the limits' verdicts and the refusals.
if(NOT EMSCRIPTEN)
  add_test(NAME record_cli COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/record/record_cli_test.py
                                   $<TARGET_FILE:kestavo-net> $<TARGET_FILE:kestavo-level>)
endif()

add_executable(kestavo_record_tests tests/record/record_test.cpp)
target_link_libraries(kestavo_record_tests PRIVATE kestavo_record GTest::gtest GTest::gtest_main)
kestavo_unit_tests(kestavo_record_tests)
