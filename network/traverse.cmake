# Traverses as a reviewer checks them: the routes found in a plane network,
# their angular and linear closures against GB 50026's table 3.3.1, the
# classic traverse table, and their part of the network's report.
add_library(kestavo_traverse STATIC
  standard/traverse_limits.cpp
  network/traverse/traverse_graph.cpp
  network/traverse/traverse_routes.cpp
  network/traverse/traverse_closure.cpp
  network/traverse/traverse_table.cpp
  network/traverse/traverse_report.cpp
  network/traverse/side_differences.cpp
)
target_link_libraries(kestavo_traverse PUBLIC kestavo_network_model kestavo_grade kestavo_report)
