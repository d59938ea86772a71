# The browser build (Emscripten). Its libraries come from the prefix that
# tools/web/build-deps.sh builds; the header-only ones are Debian's.
set(WILDMEND_WEB_PREFIX "" CACHE PATH "Prefix with the libraries built for the browser (tools/web/build-deps.sh)")
if(NOT WILDMEND_WEB_PREFIX)
  message(FATAL_ERROR "The browser build needs WILDMEND_WEB_PREFIX (run 'make web')")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${WILDMEND_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${WILDMEND_WEB_PREFIX}")

# Emscripten's sysroot has configs of its own for these that fetch its ports.
foreach(lib SDL2 SDL2_image SDL2_ttf)
  set(${lib}_DIR "${WILDMEND_WEB_PREFIX}/lib/cmake/${lib}" CACHE PATH "" FORCE)
endforeach()
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
# Static builds name their targets with -static.
foreach(lib SDL2_image SDL2_ttf)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  IMPORTED_LOCATION "${WILDMEND_WEB_PREFIX}/lib/libsqlite3.a"
  INTERFACE_INCLUDE_DIRECTORIES "${WILDMEND_WEB_PREFIX}/include")

# Debian's header-only libraries, seen through a folder of their own so that
# the rest of /usr/include (the desktop's C library) stays out of sight.
set(web_headers "${CMAKE_BINARY_DIR}/debian-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(dir nlohmann CLI)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing (tools/install-deps.sh installs it)")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${web_headers}/${dir}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_headers}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_headers}")

# Emscripten's own OpenAL; no threads in the browser.
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")
add_library(Threads::Threads INTERFACE IMPORTED)

# CLI11 and nlohmann-json throw and catch; symmetric transfer between
# coroutines needs tail calls.
add_compile_options(-fexceptions -mtail-call)
# Its library keeps the coroutine types under std::experimental (engine/core/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

# The page: the game, its assets and the two fonts packed in one data file,
# and the shell with the loading bar and the browser glue.
function(wildmend_web_page target)
  set(fonts "${WILDMEND_DEJAVU_DIR}")
  # The page's own lines (loading, another tab, storage trouble) from the
  # tables' "page" sections, beside its script: they are shown before the
  # data file with the tables has arrived.
  file(GLOB tables CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/text/*.json")
  set(texts "")
  foreach(table ${tables})
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${table}")
    get_filename_component(code "${table}" NAME_WE)
    file(READ "${table}" content)
    string(JSON page ERROR_VARIABLE missing GET "${content}" page)
    if(NOT missing)
      string(APPEND texts "\"${code}\": ${page},\n")
    endif()
  endforeach()
  set(page_texts "${CMAKE_BINARY_DIR}/page-texts.js")
  file(CONFIGURE OUTPUT "${page_texts}" CONTENT "var wildmendPageTexts = {\n${texts}};\n" @ONLY)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sMINIFY_HTML=0 -lidbfs.js -lopenal
    "-sEXPORTED_FUNCTIONS=['_main','_wildmend_dump','_wildmend_locate','_wildmend_back']"
    "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString']"
    "--shell-file=${CMAKE_SOURCE_DIR}/web/shell.html" "--pre-js=${page_texts}" "--pre-js=${CMAKE_SOURCE_DIR}/web/page.js"
    "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
    "--preload-file=${fonts}/DejaVuSans.ttf@/assets/fonts/DejaVuSans.ttf"
    "--preload-file=${fonts}/DejaVuSans-Bold.ttf@/assets/fonts/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${CMAKE_SOURCE_DIR}/web/shell.html" "${page_texts}" "${CMAKE_SOURCE_DIR}/web/page.js")

  # Beside the page, for adding it to a home screen: the manifest, and the
  # icons that app-icons (built for node) draws from the title badge.
  add_executable(app-icons EXCLUDE_FROM_ALL "${CMAKE_SOURCE_DIR}/web/AppIcons.cpp")
  target_link_libraries(app-icons PRIVATE wildmend_engine)
  # Compiled at once: this Emscripten would fetch() the .wasm, which node cannot by path.
  target_link_options(app-icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0)
  set(badge "${CMAKE_SOURCE_DIR}/assets/pictures/TitleBadge.svg")
  set(icons "")
  foreach(icon icon-192 icon-512 icon-maskable-512 apple-touch-icon)
    list(APPEND icons "${CMAKE_BINARY_DIR}/${icon}.png")
  endforeach()
  add_custom_command(OUTPUT ${icons}
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} "$<TARGET_FILE:app-icons>" "${badge}" "${CMAKE_BINARY_DIR}"
    DEPENDS app-icons "${badge}" COMMENT "Drawing the home-screen icons" VERBATIM)
  set(manifest "${CMAKE_BINARY_DIR}/manifest.webmanifest")
  add_custom_command(OUTPUT "${manifest}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest" "${manifest}"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest" VERBATIM)
  add_custom_target(${target}-home-screen DEPENDS ${icons} "${manifest}")
  add_dependencies(${target} ${target}-home-screen)
endfunction()
