# The browser build (emcc's toolchain, configured by scripts/build web): the
# targets the desktop build finds on the system, made from the libraries
# scripts/web-libs compiled with emcc (RR_WEB_SDL2, RR_WEB_BULLET and
# RR_WEB_SQLITE name their prefixes) and from emscripten's own GL, OpenAL and
# threads-less runtime; and rr_web_page(), which links the game as a page.
foreach(prefix RR_WEB_SDL2 RR_WEB_BULLET RR_WEB_SQLITE)
  if(NOT EXISTS "${${prefix}}/.built")
    message(FATAL_ERROR "${prefix} (${${prefix}}) holds no emcc-built library: run scripts/build web")
  endif()
endforeach()

# A coroutine that resumes another (await_suspend returning a handle) needs
# guaranteed tail calls; every current browser runs WebAssembly's.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# This libc++ has coroutines as the Coroutines TS (engine/timing/Coroutine.h),
# whose use clang 14 reports as deprecated, and lacks std::bit_cast.
add_compile_options(-Wno-deprecated-experimental-coroutine -include ${PROJECT_SOURCE_DIR}/web/LibraryGaps.h)

# glm, nlohmann/json and stb are headers only: the system's copies serve, seen
# through a folder of their own so the rest of /usr/include stays out of emcc's
# way.
set(host_headers ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${host_headers})
foreach(folder glm nlohmann stb)
  file(CREATE_LINK /usr/include/${folder} ${host_headers}/${folder} SYMBOLIC)
endforeach()
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${host_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${host_headers})

# A page has one thread; the few places that would start more ask
# engine/timing/WorkerLaunch.h or do without (NetworkReachability).
add_library(Threads::Threads INTERFACE IMPORTED)
# emcc links WebGL and OpenAL from its own JavaScript libraries.
add_library(OpenGL INTERFACE)
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)

add_library(SDL2 STATIC IMPORTED)
set_target_properties(SDL2 PROPERTIES IMPORTED_LOCATION ${RR_WEB_SDL2}/lib/libSDL2.a)
target_include_directories(SDL2 SYSTEM INTERFACE ${RR_WEB_SDL2}/include)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${RR_WEB_BULLET}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${RR_WEB_BULLET}/lib/libBulletDynamics.a
                      ${RR_WEB_BULLET}/lib/libBulletCollision.a ${RR_WEB_BULLET}/lib/libLinearMath.a)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${RR_WEB_SQLITE}/lib/libsqlite3.a)
target_include_directories(SQLite::SQLite3 SYSTEM INTERFACE ${RR_WEB_SQLITE}/include)

# rr_web_page(TARGET): links TARGET as TARGET.html (+ .js, .wasm, and .data:
# the assets and the fonts the engine looks for, at the paths it looks at)
# with the page's shell, its script and its offline worker beside it.
function(rr_web_page target)
  set(web ${PROJECT_SOURCE_DIR}/web)
  set(fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
            /usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf)
  # SHELL: keeps CMake from folding the repeated option into one.
  set(packed "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
  foreach(font ${fonts})
    list(APPEND packed "SHELL:--preload-file ${font}@${font}")
  endforeach()
  set_target_properties(${target} PROPERTIES SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  # clang 14's WebAssembly optimiser loses the vertex colours of
  # MeshLibrary's boxes (all of them at -O3, red and blue at -O2: kerbs,
  # fences and benches drawn in their normals' colours); that one file is
  # built for the page at -O1, which keeps them.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/engine/render/MeshLibrary.cpp DIRECTORY ${PROJECT_SOURCE_DIR}/engine PROPERTIES
                              COMPILE_OPTIONS -O1)
  target_link_options(
    ${target} PRIVATE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMINIFY_HTML=0 -lidbfs.js --shell-file ${web}/shell.html --pre-js ${web}/page.js ${packed})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/page.js)
  add_custom_target(${target}_page_files ALL COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/offline.js
                                                    ${web}/index.html $<TARGET_FILE_DIR:${target}>)
endfunction()
