# The browser build (Emscripten): the game as WebAssembly with the web host, no tests, no SDL,
# no SQLite (progress lives in the browser's storage).
set(SKIMBALL_TESTS OFF CACHE BOOL "" FORCE)
set(SKIMBALL_SDL OFF CACHE BOOL "" FORCE)
set(SKIMBALL_BENCH OFF CACHE BOOL "" FORCE)
set(SKIMBALL_FUZZ OFF CACHE BOOL "" FORCE)
set(SKIMBALL_SANITIZE OFF CACHE BOOL "" FORCE)
set(SKIMBALL_WEB ON)

# The game throws and catches (loaders, the SDK bridge). WebAssembly's own exceptions (every
# engine since 2022: Safari 15.2, Chrome 95, Firefox 100) cost nothing until one is thrown;
# -fexceptions, for older browsers, routes every call that may throw through JavaScript: a fifth
# more code and a third more time per game frame. Emscripten's clang 14 marks every use of
# <experimental/coroutine>, the only coroutine header its libc++ has, as deprecated.
set(SKIMBALL_WEB_EH "-fwasm-exceptions" CACHE STRING "How the browser build handles exceptions")
add_compile_options(${SKIMBALL_WEB_EH} -Wno-deprecated-experimental-coroutine)
add_link_options(${SKIMBALL_WEB_EH})

# The page's first download has a budget: built for size, the code is a fifth smaller, and a
# frame's logic (about a tenth of a millisecond in the page) costs about the same.
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")

# WebAssembly features every engine the page plays in has (Safari 15, Chrome 75, Firefox 79):
# copies as one memory.copy instead of a call out to JavaScript, float to int conversions without
# range checks around them, sign extension in one instruction.
set(SKIMBALL_WEB_FEATURES "-mbulk-memory;-mnontrapping-fptoint;-msign-ext" CACHE STRING
    "WebAssembly features the browser build uses")
add_compile_options(${SKIMBALL_WEB_FEATURES})
add_link_options(${SKIMBALL_WEB_FEATURES})

# Header-only libraries get an include folder of their own: the system include folder would
# bring glibc's headers into a build against Emscripten's libc.
set(SKIMBALL_WEB_INCLUDE ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${SKIMBALL_WEB_INCLUDE})
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
  message(FATAL_ERROR "nlohmann-json3-dev is missing (scripts/setup installs it)")
endif()
file(CREATE_LINK /usr/include/nlohmann ${SKIMBALL_WEB_INCLUDE}/nlohmann SYMBOLIC)
set(nlohmann_config_dir ${CMAKE_BINARY_DIR}/cmake/nlohmann_json)
file(WRITE ${nlohmann_config_dir}/nlohmann_jsonConfig.cmake
  "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
  "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
  "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${SKIMBALL_WEB_INCLUDE})\n"
  "endif()\n")
file(WRITE ${nlohmann_config_dir}/nlohmann_jsonConfigVersion.cmake
  "set(PACKAGE_VERSION 3.11)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
set(nlohmann_json_DIR ${nlohmann_config_dir} CACHE PATH "" FORCE)
