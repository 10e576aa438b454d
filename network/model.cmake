# The plane network as observed: its model, its file, the approximate
# coordinates found from the observations, a job's figure written as one.
add_library(kestavo_network_model STATIC
  network/plane_network.cpp
  network/observed_value.cpp
  network/network_file.cpp
  network/network_file_text.cpp
  network/placing.cpp
  network/placing_state.cpp
  network/placing_candidates.cpp
  network/placing_rounds.cpp
  network/free_start.cpp
  network/approximate.cpp
  network/from_job.cpp
)
target_include_directories(kestavo_network_model PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
# The job's text encodings, angle forms and figures.
target_link_libraries(kestavo_network_model PUBLIC kestavo_job kestavo_grade)
