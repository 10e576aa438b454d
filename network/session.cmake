# The networks as the window and the page enter them: tables of cells kept
# as typed, the file's text, the calculation by the commands' own path and
# its results as tables. Toolkit-free, for every front end.
add_library(kestavo_network_session STATIC
  network/session_cells.cpp
  network/session_results.cpp
  network/network_session.cpp
  network/network_session_grid.cpp
  network/table_session.cpp
)
target_link_libraries(kestavo_network_session PUBLIC kestavo_network_report kestavo_job)

# The level network's session, on the same result tables.
add_library(kestavo_level_session STATIC
  levelling/level_session_cells.cpp
  levelling/level_session.cpp
  levelling/level_session_tables.cpp
)
target_link_libraries(kestavo_level_session PUBLIC kestavo_levelling kestavo_network_session)
