# The station record of a traverse: read as the instrument gives it,
# reduced station by station with the field book's direction method and
# the standard's checks, its heights by trigonometric levelling, written
# as quantities, a plane-network file or a levelling file.
add_library(kestavo_record STATIC
  standard/distance_limits.cpp
  record/station_record.cpp
  record/station_reduction.cpp
  record/record_reduction.cpp
  record/record_files.cpp
  record/record_sheet.cpp
  record/record_command.cpp
)
target_link_libraries(kestavo_record PUBLIC kestavo_fieldbook kestavo_traverse kestavo_levelling kestavo_network_report
                                            kestavo_coord)
