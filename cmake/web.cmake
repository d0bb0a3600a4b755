# The browser build (emcmake cmake, driven by tools/build-web). The libraries are the static
# archives tools/build-web made with emcc under STRIKE_WEB_PREFIX; here they take the target
# names the desktop's package lookups give, so the engine and the game link the same way.
if(NOT STRIKE_WEB_PREFIX)
  message(FATAL_ERROR "STRIKE_WEB_PREFIX: the folder of the browser libraries (tools/build-web sets it)")
endif()
set(web_include ${STRIKE_WEB_PREFIX}/include)
set(web_lib ${STRIKE_WEB_PREFIX}/lib)

# SDL2 and its add-ons; the add-ons come first, the archives are read in order.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${web_include}/SDL2 ${web_include}/freetype2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${web_lib}/libSDL2_image.a ${web_lib}/libSDL2_ttf.a
  ${web_lib}/libfreetype.a ${web_lib}/libSDL2_mixer.a ${web_lib}/libSDL2.a)
# GL entry points are emscripten's own (engine/render/gl_api.h).
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE ${web_include}/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${web_lib}/libbullet.a)
# Header-only here: glm, nlohmann-json, and fmt in its header-only form (a copy of the installed
# headers, never the system's include folder, whose C headers are not emscripten's).
add_library(glm::glm INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE ${web_include}/headers)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${web_include}/headers)
target_include_directories(fmt::fmt INTERFACE ${web_include}/headers)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
# No threads in the browser build; nothing in the game starts one.
add_library(Threads::Threads INTERFACE IMPORTED)

# Exceptions are off by default in emscripten; the JSON readers rely on them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# wasm-ld takes the same flags as GNU ld for linking an archive whole.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Where the packed assets sit in the page's file system (app/CMakeLists.txt packs them).
set(STRIKE_RUNTIME_SOURCE_ASSETS /assets)
set(STRIKE_RUNTIME_GENERATED_ASSETS /generated-assets)
