# The plane network's adjustment: its observation equations, and the
# adjustment with its statistics on the shared least-squares core.
add_library(kestavo_network_adjust STATIC
  network/model/observation_equations.cpp
  network/model/plane_adjustment.cpp
)
target_link_libraries(kestavo_network_adjust PUBLIC kestavo_network_model kestavo_adjustment)
