# Levelling networks: GB 50026's closure limits, the level network and its
# file, the adjustment on the shared sparse least squares, the
# routes' closures, and the reports of kestavo-level.
add_library(kestavo_levelling_limits STATIC standard/levelling_limits.cpp standard/trig_levelling.cpp)
target_include_directories(kestavo_levelling_limits PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

add_library(kestavo_levelling STATIC
  levelling/level_network.cpp
  levelling/level_file.cpp
  levelling/level_adjustment.cpp
  levelling/level_routes.cpp
  levelling/shortest_closures.cpp
  levelling/level_report.cpp
  levelling/level_csv.cpp
)
target_link_libraries(kestavo_levelling PUBLIC kestavo_levelling_limits kestavo_adjustment kestavo_job kestavo_grade)

# The reports: the sheet the text and HTML are laid out from, the
# schematic drawing, the hand-over files.
target_sources(kestavo_levelling PRIVATE
  levelling/level_sheet.cpp
  levelling/level_plot.cpp
  levelling/level_dxf.cpp
  levelling/level_handover.cpp
)
target_link_libraries(kestavo_levelling PUBLIC kestavo_report)

# The level network as the window and the page enter it.
add_library(kestavo_level_session STATIC
  levelling/level_session_cells.cpp
  levelling/level_session.cpp
  levelling/level_session_tables.cpp
)
target_link_libraries(kestavo_level_session PUBLIC kestavo_levelling kestavo_job)

if(NOT EMSCRIPTEN)
  # The workbook, through libxlsxwriter as the job's.
  add_library(kestavo_levelling_xlsx STATIC levelling/level_xlsx.cpp)
  target_include_directories(kestavo_levelling_xlsx PRIVATE ${XLSXWRITER_INCLUDE})
  target_link_libraries(kestavo_levelling_xlsx PUBLIC kestavo_levelling PRIVATE ${XLSXWRITER_LIBRARY})

  add_executable(kestavo-level levelling/level_main.cpp)
  target_link_libraries(kestavo-level PRIVATE kestavo_levelling kestavo_levelling_xlsx kestavo_command_files)
  # The printed report (PDF) where the build has its painter, which needs
  # Qt and is defined later in the top directory: looked for once it is done.
  function(kestavo_level_printing)
    if(TARGET kestavo_print)
      target_link_libraries(kestavo-level PRIVATE kestavo_print)
      target_compile_definitions(kestavo-level PRIVATE KESTAVO_PDF)
    endif()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kestavo_level_printing)
endif()
