# Traverses: routes and closures against a computation written apart from
# network/, verdicts at and past every grade's limits, the traverse table
# and the report's rows.
include(GoogleTest)
add_executable(kestavo_traverse_tests
  tests/traverse/traverse_closure_test.cpp
  tests/traverse/traverse_verdict_test.cpp
  tests/traverse/traverse_textbook_test.cpp
  tests/traverse/traverse_table_test.cpp
)
target_link_libraries(kestavo_traverse_tests PRIVATE kestavo_traverse GTest::gtest GTest::gtest_main)
target_include_directories(kestavo_traverse_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
kestavo_unit_tests(kestavo_traverse_tests)

if(NOT EMSCRIPTEN AND TARGET kestavo-net)
  # kestavo-net on a traverse network file: the rows trav.k.*, the exit
  # status with a closure over its limit, the text report's section 导线.
  add_test(NAME traverse_cli COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/traverse/traverse_cli_test.py
                                     $<TARGET_FILE:kestavo-net>)
endif()
