# The plane network as observed: its model, its file, the approximate
# coordinates found from the observations, a job's figure written as one.
add_library(kestavo_network_model STATIC
  network/model/plane_network.cpp
  network/file/observed_value.cpp
  network/file/network_file.cpp
  network/file/network_file_text.cpp
  network/file/from_job.cpp
  network/placing/placing.cpp
  network/placing/placing_state.cpp
  network/placing/placing_candidates.cpp
  network/placing/placing_rounds.cpp
  network/placing/free_start.cpp
  network/placing/approximate.cpp
)
target_include_directories(kestavo_network_model PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
# The job's text encodings, angle forms and figures; the core's portable
# arithmetic.
target_link_libraries(kestavo_network_model PUBLIC kestavo_job kestavo_grade kestavo_adjustment)
