# Coordinate systems: the Gauss–Krüger projection by Krüger's series (the
# standard library alone, for the page too), zones and projection
# surfaces, point lists, the four-parameter similarity and the reports;
# natively PROJ and kestavo-coord.
add_library(kestavo_coord STATIC
  coord/ellipsoids.cpp
  coord/decimal_text.cpp
  coord/gauss_kruger.cpp
  coord/grid_system.cpp
  coord/grid_detail.cpp
  coord/geodetic_angle.cpp
  coord/point_list.cpp
  coord/grid_tasks.cpp
  coord/four_parameters.cpp
  coord/seven_parameters.cpp
  coord/coord_csv.cpp
  coord/coord_sheet.cpp
)
target_link_libraries(kestavo_coord PUBLIC kestavo_report kestavo_job)

if(NOT EMSCRIPTEN)
  # PROJ (Debian's libproj-dev), found through its pkg-config file.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(PROJ REQUIRED IMPORTED_TARGET proj)
  add_library(kestavo_coord_proj STATIC coord/proj_projection.cpp)
  target_link_libraries(kestavo_coord_proj PUBLIC kestavo_coord PRIVATE PkgConfig::PROJ)

  add_executable(kestavo-coord coord/coord_main.cpp coord/coord_command_line.cpp)
  target_link_libraries(kestavo-coord PRIVATE kestavo_coord_proj kestavo_command_files)
  # The printed report (PDF) where the build has its painter, defined later
  # in the top directory: looked for once it is done.
  function(kestavo_coord_printing)
    if(TARGET kestavo_print)
      target_link_libraries(kestavo-coord PRIVATE kestavo_print)
      target_compile_definitions(kestavo-coord PRIVATE KESTAVO_PDF)
    endif()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kestavo_coord_printing)
endif()
