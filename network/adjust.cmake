# The plane network's adjustment: sparse parametric least squares with the
# selected inverse of its normal matrix, the χ² quantiles of the s0 test,
# and the adjustment of a plane network with its statistics. Eigen only
# (no CHOLMOD), so that the page carries the same engine as the desktop.
add_library(kestavo_network_adjust STATIC
  network/least_squares.cpp
  network/chi_square.cpp
  network/observation_equations.cpp
  network/plane_adjustment.cpp
)
target_link_libraries(kestavo_network_adjust PUBLIC kestavo_network_model Eigen3::Eigen)
