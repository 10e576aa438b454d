# The levelling book: a published student's book cell by cell, each limit
# at and past its value, the file's refusals with their line, the sections
# and the levelling file they make; and kestavo-level --book as a user
# runs it.
add_executable(kestavo_levelbook_tests
  tests/levelbook/book_cells_test.cpp
  tests/levelbook/book_limits_test.cpp
  tests/levelbook/book_file_test.cpp
  tests/levelbook/book_entry_test.cpp
)
target_link_libraries(kestavo_levelbook_tests PRIVATE kestavo_levelbook kestavo_levelling GTest::gtest GTest::gtest_main)
target_include_directories(kestavo_levelbook_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
kestavo_unit_tests(kestavo_levelbook_tests)
if(NOT EMSCRIPTEN)
  add_test(NAME level_book_cli COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/levelbook/level_book_cli_test.py
                                       $<TARGET_FILE:kestavo-level>)
endif()

# 水准手簿…, offscreen.
if(TARGET kestavo_window)
  add_executable(kestavo_level_book_window_tests tests/levelbook/level_book_window_test.cpp)
  target_link_libraries(kestavo_level_book_window_tests PRIVATE kestavo_window Qt6::Test)
  target_include_directories(kestavo_level_book_window_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  set_target_properties(kestavo_level_book_window_tests PROPERTIES AUTOMOC ON)
  add_test(NAME level_book_window_tests COMMAND kestavo_level_book_window_tests)
  set_tests_properties(level_book_window_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()
