# The device build (the Android Gradle project's externalNativeBuild): the libraries Debian gives the
# desktop are built here from their sources, dropped into android/ as android/README.md lists.
# The game itself becomes libmain.so, which SDL's activity loads next to libSDL2.so.
set(SKIMBALL_TESTS OFF CACHE BOOL "" FORCE)
set(SKIMBALL_BENCH OFF CACHE BOOL "" FORCE)
set(SKIMBALL_FUZZ OFF CACHE BOOL "" FORCE)
set(SKIMBALL_SANITIZE OFF CACHE BOOL "" FORCE)

# Static libraries end up in libmain.so.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Every shared library built from here on (libSDL2.so, libmain.so) gets 16 KB-aligned segments.
include(${PROJECT_SOURCE_DIR}/cmake/PageSize.cmake)
add_link_options(${SKIMBALL_16K_PAGE_LINK_OPTION})

set(SKIMBALL_ANDROID_DIR ${PROJECT_SOURCE_DIR}/android)
function(skimball_require_source dir file what)
  if(NOT EXISTS ${SKIMBALL_ANDROID_DIR}/${dir}/${file})
    message(FATAL_ERROR "android/${dir}/${file} is missing: put ${what} in android/${dir} (see android/README.md)")
  endif()
endfunction()
skimball_require_source(SDL CMakeLists.txt "the SDL2 source tree")
skimball_require_source(SDL_ttf CMakeLists.txt "the SDL2_ttf source tree")
skimball_require_source(SDL_mixer CMakeLists.txt "the SDL2_mixer source tree")
skimball_require_source(libpng CMakeLists.txt "the libpng source tree")
skimball_require_source(sqlite sqlite3.c "the SQLite amalgamation (sqlite3.c, sqlite3.h)")
skimball_require_source(json single_include/nlohmann/json.hpp "the nlohmann/json source tree")

# Third-party code builds without our warning flags (they are added after this file).
# SDL itself is shared: SDL's Java side loads libSDL2.so by name.
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${SKIMBALL_ANDROID_DIR}/SDL ${CMAKE_BINARY_DIR}/third_party/SDL EXCLUDE_FROM_ALL)

# The rest goes into libmain.so.
set(BUILD_SHARED_LIBS OFF)
set(SDL2TTF_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2TTF_HARFBUZZ OFF CACHE BOOL "" FORCE)
set(SDL2TTF_SAMPLES OFF CACHE BOOL "" FORCE)
add_subdirectory(${SKIMBALL_ANDROID_DIR}/SDL_ttf ${CMAKE_BINARY_DIR}/third_party/SDL_ttf EXCLUDE_FROM_ALL)

# The game's sounds are WAV only.
set(SDL2MIXER_VENDORED OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
foreach(codec CMD FLAC MOD MIDI MP3 OPUS VORBIS WAVPACK GME)
  set(SDL2MIXER_${codec} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${SKIMBALL_ANDROID_DIR}/SDL_mixer ${CMAKE_BINARY_DIR}/third_party/SDL_mixer EXCLUDE_FROM_ALL)

set(PNG_SHARED OFF CACHE BOOL "" FORCE)
set(PNG_STATIC ON CACHE BOOL "" FORCE)
set(PNG_TESTS OFF CACHE BOOL "" FORCE)
set(PNG_TOOLS OFF CACHE BOOL "" FORCE)
set(PNG_EXECUTABLES OFF CACHE BOOL "" FORCE)
add_subdirectory(${SKIMBALL_ANDROID_DIR}/libpng ${CMAKE_BINARY_DIR}/third_party/libpng EXCLUDE_FROM_ALL)

add_library(skimball_sqlite STATIC ${SKIMBALL_ANDROID_DIR}/sqlite/sqlite3.c)
target_include_directories(skimball_sqlite SYSTEM PUBLIC ${SKIMBALL_ANDROID_DIR}/sqlite)
target_compile_definitions(skimball_sqlite PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION)
add_library(SQLite::SQLite3 ALIAS skimball_sqlite)

add_library(skimball_json INTERFACE)
target_include_directories(skimball_json SYSTEM INTERFACE ${SKIMBALL_ANDROID_DIR}/json/single_include)
add_library(nlohmann_json::nlohmann_json ALIAS skimball_json)

# What engine/sdl links on the device in place of the desktop's pkg-config modules.
find_library(SKIMBALL_GLESV2 GLESv2 REQUIRED)
find_library(SKIMBALL_ANDROID_LOG log REQUIRED)
add_library(skimball_sdl_deps INTERFACE)
target_link_libraries(skimball_sdl_deps INTERFACE
  SDL2::SDL2 SDL2_ttf SDL2_mixer png_static ${SKIMBALL_GLESV2} ${SKIMBALL_ANDROID_LOG})
