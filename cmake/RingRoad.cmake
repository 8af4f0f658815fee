# rr_library(NAME folder DEPS ...): one static library per source folder (a
# room), built from every .cpp in it and in its internal/ subfolder. The
# dependencies between rooms are declared here and only here: CMake refuses
# cycles between them, and rr_check_include_graph() refuses an #include of a
# room that is not declared (directly or through another room) as a door.
#
# A folder's internal/ headers (GL plumbing, Bullet state) carry no promise to
# the game: they change with the folder's implementation, and only the folder
# itself, its tests and the benchmarks include them (the include check refuses
# them elsewhere).
function(rr_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/internal/*.cpp)
  file(RELATIVE_PATH room ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  set_property(GLOBAL APPEND PROPERTY RR_ROOMS ${name})
  set_property(GLOBAL PROPERTY RR_ROOM_FOLDER_${name} ${room})
  set_property(GLOBAL PROPERTY RR_ROOM_DEPS_${name} ${ARG_DEPS})
  if(NOT sources)
    # A room declared before its first class: its doors are fixed already.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE rr_warnings)
endfunction()

# rr_check_include_graph(): after every room is declared. Writes the rooms,
# their folders and the rooms each may include into the build tree, checks
# the sources against it now, and adds the same check as a test, so that an
# include added after configuring fails the next test run.
function(rr_check_include_graph)
  get_property(rooms GLOBAL PROPERTY RR_ROOMS)
  set(graph "set(RR_ROOMS ${rooms})\n")
  foreach(room ${rooms})
    get_property(folder GLOBAL PROPERTY RR_ROOM_FOLDER_${room})
    set(reachable)
    set(pending ${room})
    while(pending)
      list(POP_FRONT pending current)
      get_property(deps GLOBAL PROPERTY RR_ROOM_DEPS_${current})
      foreach(dep ${deps})
        if(dep IN_LIST rooms AND NOT dep IN_LIST reachable)
          list(APPEND reachable ${dep})
          list(APPEND pending ${dep})
        endif()
      endforeach()
    endwhile()
    get_property(deps GLOBAL PROPERTY RR_ROOM_DEPS_${room})
    set(doors)
    foreach(dep ${deps})
      if(dep IN_LIST rooms)
        list(APPEND doors ${dep})
      endif()
    endforeach()
    string(APPEND graph "set(RR_ROOM_FOLDER_${room} ${folder})\nset(RR_ROOM_DOORS_${room} ${doors})\n"
                        "set(RR_ROOM_REACHES_${room} ${reachable})\n")
  endforeach()
  set(graph_file ${PROJECT_BINARY_DIR}/IncludeGraph.cmake)
  file(WRITE ${graph_file} "${graph}")
  set(RR_INCLUDE_GRAPH ${graph_file})
  set(RR_SOURCE_DIR ${PROJECT_SOURCE_DIR})
  include(${PROJECT_SOURCE_DIR}/cmake/CheckIncludeGraph.cmake)
  if(RR_BUILD_TESTS)
    add_test(NAME IncludeGraph.EveryIncludeGoesThroughADeclaredDoor
             COMMAND ${CMAKE_COMMAND} -DRR_INCLUDE_GRAPH=${graph_file} -DRR_SOURCE_DIR=${PROJECT_SOURCE_DIR}
                     -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludeGraph.cmake)
  endif()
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
  # Test files share heavy headers (gtest, the engine, the automation JSON):
  # batching them cuts the build's CPU time by a third. The price is that
  # file-local helpers of a batch share one anonymous namespace, so two test
  # files must not define different things under one name.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # Under the sanitizers the optimiser only earns its keep in the code under
  # test; the tests' own files build at -O0, which halves the sanitizer
  # build's compile time of the test executables and still instruments them.
  if(RR_SANITIZE)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "RR_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# rr_benchmark(NAME file DEPS ...)
function(rr_benchmark name file)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${file})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main rr_warnings)
endfunction()
