# rr_library(NAME folder DEPS ...): one static library per source folder, built
# from every .cpp in it and in its internal/ subfolder. Dependencies between
# folders are declared here and only here, so the graph stays visible (and CMake
# refuses cycles between them).
#
# A folder's internal/ headers (GL plumbing, Bullet state) carry no promise to
# the game: they change with the folder's implementation, and only the folder
# itself, its tests and the benchmarks include them.
function(rr_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/internal/*.cpp)
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE rr_warnings)
endfunction()

# rr_game_library(NAME FOLDERS ... DEPS ...): the game's classes call each other
# across folders (the level flow and the cars know each other), so the game is
# one library built from several folders.
function(rr_game_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  set(sources)
  foreach(folder ${ARG_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE rr_warnings)
endfunction()

# rr_test(NAME folder DEPS ...): one test executable per tested folder (and
# its subfolders).
function(rr_test name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock rr_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "RR_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# rr_benchmark(NAME file DEPS ...)
function(rr_benchmark name file)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${file})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main rr_warnings)
endfunction()
