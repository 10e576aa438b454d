# The networks as the window and the page enter them: tables of cells kept
# as typed, the file's text, the calculation by the commands' own path and
# its results as tables. Toolkit-free, for every front end.
add_library(kestavo_network_session STATIC
  network/session/session_cells.cpp
  network/session/session_results.cpp
  network/session/network_session.cpp
  network/session/network_session_grid.cpp
  network/session/network_session_drawing.cpp
)
target_link_libraries(kestavo_network_session PUBLIC kestavo_network_report kestavo_job)
