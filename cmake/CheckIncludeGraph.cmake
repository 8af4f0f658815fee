# Checks that every project #include of a room's sources goes through a door
# declared in the build files: a header of the room itself, or of a room it
# reaches through its declared dependencies. Headers under another room's
# internal/ are refused whatever the doors: they carry no promise outside.
#
# Inputs: RR_INCLUDE_GRAPH (written by rr_check_include_graph) and
# RR_SOURCE_DIR. Runs at configure time and as a test (cmake -P). With
# -DRR_PRINT_ROOMS=ON it prints each room's folder and doors instead, the
# graph docs/ARCHITECTURE.md shows:
#   cmake -DRR_INCLUDE_GRAPH=build/debug/IncludeGraph.cmake -DRR_PRINT_ROOMS=ON -P cmake/CheckIncludeGraph.cmake

cmake_minimum_required(VERSION 3.25)
include(${RR_INCLUDE_GRAPH})

if(RR_PRINT_ROOMS)
  foreach(room ${RR_ROOMS})
    string(REPLACE ";" " " doors "${RR_ROOM_DOORS_${room}}")
    message("${RR_ROOM_FOLDER_${room}} -> ${doors}")
  endforeach()
  return()
endif()

# The room whose folder holds header (a path like "game/core/X.h"), or empty
# for a header of no room.
function(rr_room_of header out_room)
  set(best "")
  set(best_length 0)
  foreach(room ${RR_ROOMS})
    set(folder ${RR_ROOM_FOLDER_${room}})
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${header}" 0 ${length} prefix)
    if(prefix STREQUAL "${folder}/" AND length GREATER best_length)
      set(best ${room})
      set(best_length ${length})
    endif()
  endforeach()
  set(${out_room} "${best}" PARENT_SCOPE)
endfunction()

set(problems "")
foreach(room ${RR_ROOMS})
  set(folder ${RR_ROOM_FOLDER_${room}})
  file(GLOB files ${RR_SOURCE_DIR}/${folder}/*.h ${RR_SOURCE_DIR}/${folder}/*.cpp
       ${RR_SOURCE_DIR}/${folder}/internal/*.h ${RR_SOURCE_DIR}/${folder}/internal/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^#include \"(engine|game|sdk)/")
    file(RELATIVE_PATH shown ${RR_SOURCE_DIR} ${file})
    foreach(line ${lines})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      rr_room_of("${header}" target)
      if(target STREQUAL "")
        continue()
      endif()
      if(NOT target STREQUAL room AND header MATCHES "/internal/")
        string(APPEND problems "  ${shown} includes ${header}, an internal header of ${target}\n")
      elseif(NOT target STREQUAL room AND NOT target IN_LIST RR_ROOM_REACHES_${room})
        string(APPEND problems "  ${shown} includes ${header}, but ${room} has no door to ${target}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes that break the room graph:\n${problems}"
                      "Either declare the dependency in the room's CMakeLists.txt (if the graph allows it "
                      "without a cycle) or open a door: an interface in the lower room that the upper room "
                      "implements (docs/ARCHITECTURE.md, \"The game layer\").")
endif()
