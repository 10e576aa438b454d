# The networks' sessions: the tables and the text, the marks, the files
# opened and kept, the calculation against the commands' own CSV.
include(GoogleTest)
add_executable(kestavo_network_session_tests tests/network/network_session_test.cpp
                                             tests/network/table_session_test.cpp)
target_link_libraries(kestavo_network_session_tests PRIVATE kestavo_network_session kestavo_level_session GTest::gtest GTest::gtest_main)
target_include_directories(kestavo_network_session_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
kestavo_unit_tests(kestavo_network_session_tests)
if(TARGET kestavo-net)
  # The session's CSV against the command's own output for the same file.
  target_compile_definitions(kestavo_network_session_tests PRIVATE KESTAVO_NET_COMMAND="$<TARGET_FILE:kestavo-net>")
  add_dependencies(kestavo_network_session_tests kestavo-net)
endif()

add_executable(kestavo_level_session_tests tests/levelling/level_session_test.cpp)
target_link_libraries(kestavo_level_session_tests PRIVATE kestavo_level_session GTest::gtest GTest::gtest_main)
kestavo_unit_tests(kestavo_level_session_tests)
if(TARGET kestavo-level)
  target_compile_definitions(kestavo_level_session_tests PRIVATE KESTAVO_LEVEL_COMMAND="$<TARGET_FILE:kestavo-level>")
  add_dependencies(kestavo_level_session_tests kestavo-level)
endif()

# The network and level windows, offscreen, against the commands' CSV.
if(TARGET kestavo_window AND TARGET kestavo-net AND TARGET kestavo-level)
  add_executable(kestavo_network_window_tests tests/network_window_test.cpp)
  target_link_libraries(kestavo_network_window_tests PRIVATE kestavo_window Qt6::Test)
  target_include_directories(kestavo_network_window_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  set_target_properties(kestavo_network_window_tests PROPERTIES AUTOMOC ON)
  target_compile_definitions(kestavo_network_window_tests PRIVATE
    KESTAVO_NET_COMMAND="$<TARGET_FILE:kestavo-net>" KESTAVO_LEVEL_COMMAND="$<TARGET_FILE:kestavo-level>")
  add_dependencies(kestavo_network_window_tests kestavo-net kestavo-level)
  add_test(NAME network_window_tests COMMAND kestavo_network_window_tests)
  set_tests_properties(network_window_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

  # The table windows edited as a spreadsheet.
  add_executable(kestavo_table_window_tests tests/table_window_test.cpp)
  target_link_libraries(kestavo_table_window_tests PRIVATE kestavo_window Qt6::Test)
  target_include_directories(kestavo_table_window_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  set_target_properties(kestavo_table_window_tests PROPERTIES AUTOMOC ON)
  target_compile_definitions(kestavo_table_window_tests PRIVATE KESTAVO_NET_COMMAND="$<TARGET_FILE:kestavo-net>")
  add_dependencies(kestavo_table_window_tests kestavo-net)
  add_test(NAME table_window_tests COMMAND kestavo_table_window_tests)
  set_tests_properties(table_window_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()
