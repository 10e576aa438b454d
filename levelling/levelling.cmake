# Filled in as the pieces are written; included from the top CMakeLists.txt.
