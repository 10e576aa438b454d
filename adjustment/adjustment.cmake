# The adjustment core every kind shares: sparse parametric least squares
# with the selected inverse of its normal matrix, the χ² quantiles of the
# s0 test, the tests' levels and the error ellipse. The standard library
# and Eigen only, so that the page carries the same engine as the desktop.
add_library(kestavo_adjustment STATIC
  adjustment/least_squares.cpp
  adjustment/chi_square.cpp
)
target_include_directories(kestavo_adjustment PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kestavo_adjustment PUBLIC Eigen3::Eigen)
