# The printed report: any report's sheets on A4 pages through Qt's painter,
# for printing and PDF, on the desktop and in kestavo-report (which then
# runs Qt's offscreen platform and needs no display). Without Qt,
# kestavo-report writes every other format.
add_library(kestavo_print STATIC report/printed_sheets.cpp report/sheet_layout.cpp report/sheet_style.cpp)
target_link_libraries(kestavo_print PUBLIC kestavo_report Qt6::Gui Qt6::Svg)
target_link_libraries(kestavo_window PUBLIC kestavo_print)
target_link_libraries(kestavo-report PRIVATE kestavo_print)
target_compile_definitions(kestavo-report PRIVATE KESTAVO_PDF)
