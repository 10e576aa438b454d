# The adjustment core every kind shares: sparse parametric least squares
# with the selected inverse of its normal matrix, the χ² quantiles of the
# s0 test, the tests' levels, the error ellipse and the variance
# components of groups of observations. The standard library and Eigen
# everywhere, so that the page carries the same engine as the desktop;
# natively CHOLMOD's supernodal factorisation with METIS's ordering besides
# (libsuitesparse-dev), the faster on large networks.
add_library(kestavo_adjustment STATIC
  adjustment/least_squares.cpp
  adjustment/selected_inverse.cpp
  adjustment/simplicial_factor.cpp
  adjustment/supernodal_or_simplicial.cpp
  adjustment/chi_square.cpp
  adjustment/variance_components.cpp
)
target_include_directories(kestavo_adjustment PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kestavo_adjustment PUBLIC Eigen3::Eigen)

if(NOT EMSCRIPTEN)
  find_path(CHOLMOD_INCLUDE cholmod.h PATH_SUFFIXES suitesparse)
  find_library(CHOLMOD_LIBRARY cholmod)
  if(CHOLMOD_INCLUDE AND CHOLMOD_LIBRARY)
    target_sources(kestavo_adjustment PRIVATE adjustment/supernodal_factor.cpp)
    target_include_directories(kestavo_adjustment PRIVATE ${CHOLMOD_INCLUDE})
    target_link_libraries(kestavo_adjustment PRIVATE ${CHOLMOD_LIBRARY})
    # The tests hold the two factorisations to each other where both exist.
    target_compile_definitions(kestavo_adjustment PUBLIC KESTAVO_CHOLMOD)
  else()
    message(WARNING "CHOLMOD not found (libsuitesparse-dev): the networks use Eigen's simplicial factor")
  endif()
endif()
