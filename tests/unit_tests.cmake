# The GoogleTest programs. Natively each test is one of CTest's. In the
# WebAssembly build every program's sources make one program run under
# Node: the core's code is optimised at link time, and ten programs would
# optimise it ten times over.
include(GoogleTest)

function(kestavo_unit_tests program)
  if(EMSCRIPTEN)
    set_property(GLOBAL APPEND PROPERTY KESTAVO_UNIT_TEST_PROGRAMS ${program})
    set_target_properties(${program} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  elseif(KESTAVO_CORE_TESTS)
    gtest_discover_tests(${program})
  else()
    set_target_properties(${program} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endfunction()

# After every program is declared: the one WebAssembly program of them all.
function(kestavo_wasm_unit_tests)
  get_property(programs GLOBAL PROPERTY KESTAVO_UNIT_TEST_PROGRAMS)
  set(sources)
  set(libraries)
  set(includes)
  set(definitions)
  foreach(program IN LISTS programs)
    get_target_property(dir ${program} SOURCE_DIR)
    get_target_property(program_sources ${program} SOURCES)
    foreach(source IN LISTS program_sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
      list(APPEND sources ${source})
    endforeach()
    foreach(property_variable LINK_LIBRARIES:libraries INCLUDE_DIRECTORIES:includes
                              COMPILE_DEFINITIONS:definitions)
      string(REPLACE ":" ";" pair ${property_variable})
      list(GET pair 0 property)
      list(GET pair 1 variable)
      get_target_property(values ${program} ${property})
      if(values)
        list(APPEND ${variable} ${values})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES sources)
  list(REMOVE_DUPLICATES includes)
  list(REMOVE_DUPLICATES definitions)
  add_executable(kestavo_wasm_tests ${sources})
  target_link_libraries(kestavo_wasm_tests PRIVATE ${libraries})
  target_include_directories(kestavo_wasm_tests PRIVATE ${includes})
  target_compile_definitions(kestavo_wasm_tests PRIVATE ${definitions})
  # One file, reading the fuzz corpus from disk: Node 20 would fetch a
  # separate .wasm as a URL and fail.
  # Optimised lightly at link time: the page's -Oz would spend a minute
  # optimising a program that runs for seconds.
  target_link_options(kestavo_wasm_tests PRIVATE -O1)
  target_link_options(kestavo_wasm_tests PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sSINGLE_FILE=1
                      -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sEXPORTED_RUNTIME_METHODS=allocateUTF8)
  add_test(NAME unit_tests_wasm COMMAND node $<TARGET_FILE:kestavo_wasm_tests>)
endfunction()
