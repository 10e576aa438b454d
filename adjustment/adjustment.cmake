# Estimation shared by the adjustments: the variance components of groups
# of observations on the sparse least squares.
add_library(kestavo_adjustment STATIC adjustment/variance_components.cpp)
target_include_directories(kestavo_adjustment PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kestavo_adjustment PUBLIC kestavo_network_adjust)
