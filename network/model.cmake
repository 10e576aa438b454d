# The plane network as observed: its model, its file, the approximate
# coordinates found from the observations, a job's figure written as one.
add_library(kestavo_network_model STATIC
  network/plane_network.cpp
)
target_include_directories(kestavo_network_model PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
