# The adjusted plane network's report: its CSV, its sheet (laid out by the
# figure's renderers), its drawing, its verdicts and its hand-over files.
# The report's content builds everywhere, the page included; the workbook
# on the desktop only.
add_library(kestavo_network_report STATIC
  network/report/network_verdict.cpp
  network/report/angle_error.cpp
  network/report/network_csv.cpp
  network/report/network_sheet.cpp
  network/report/network_plot.cpp
  network/report/network_handover.cpp
  network/network_calculation.cpp
)
target_link_libraries(kestavo_network_report PUBLIC kestavo_network_adjust kestavo_traverse kestavo_network_model
                                                    kestavo_report kestavo_coord)

if(NOT EMSCRIPTEN)
  # The network's Excel workbook, through libxlsxwriter as the job's.
  add_library(kestavo_network_xlsx STATIC network/report/network_handover_xlsx.cpp network/report/traverse_xlsx.cpp)
  target_include_directories(kestavo_network_xlsx PRIVATE ${XLSXWRITER_INCLUDE})
  target_link_libraries(kestavo_network_xlsx PUBLIC kestavo_network_report PRIVATE ${XLSXWRITER_LIBRARY})
endif()

# kestavo-net: a network file adjusted, its report or hand-over file
# written; or a figure of a job written as a network file.
if(NOT EMSCRIPTEN)
  add_executable(kestavo-net network/net_main.cpp)
  target_link_libraries(kestavo-net PRIVATE kestavo_network_report kestavo_network_xlsx kestavo_command_files
                                            kestavo_record)
  # PDF through the printed report's pages where Qt is built; their library
  # is defined later in the top CMakeLists.txt, hence the deferred call.
  function(kestavo_net_pdf)
    if(TARGET kestavo_print)
      target_link_libraries(kestavo-net PRIVATE kestavo_print)
      target_compile_definitions(kestavo-net PRIVATE KESTAVO_PDF)
    endif()
  endfunction()
  cmake_language(DEFER CALL kestavo_net_pdf)
endif()
