# The levelling field book: its file, every station's cells and checks
# against GB 50026 or GB/T 12898, the sections and their forward and back
# differences, and the book's outputs (CSV, the levelling file, the
# printed book laid out by the report's renderers). kestavo-level reads a
# book through levelbook/book_command.cpp.
add_library(kestavo_levelbook_limits STATIC standard/levelling_station_limits.cpp)
target_link_libraries(kestavo_levelbook_limits PUBLIC kestavo_levelling_limits)

add_library(kestavo_levelbook STATIC
  levelbook/book_file.cpp
  levelbook/book_cells.cpp
  levelbook/book_sections.cpp
  levelbook/book_report.cpp
  levelbook/book_output.cpp
  levelbook/book_sheet.cpp
  levelbook/book_entry.cpp
)
target_link_libraries(kestavo_levelbook PUBLIC kestavo_levelbook_limits kestavo_job kestavo_grade kestavo_report)

if(NOT EMSCRIPTEN)
  target_sources(kestavo-level PRIVATE levelbook/book_command.cpp)
  target_link_libraries(kestavo-level PRIVATE kestavo_levelbook)
endif()
