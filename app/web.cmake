# The browser build of the game: build/web/skimball.{js,wasm,data} and the page around them.
set(SKIMBALL_WEB_ASSETS ${CMAKE_BINARY_DIR}/web-assets)
add_executable(skimball WebMain.cpp GameLoop.cpp RunFlight.cpp SdkOverlay.cpp AppOptions.cpp ScriptRunner.cpp AutoPilot.cpp)
target_link_libraries(skimball PRIVATE skimball_scene skimball_web)
set_target_properties(skimball PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(skimball PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -sMINIFY_HTML=0
  --use-preload-plugins
  "SHELL:--preload-file ${SKIMBALL_WEB_ASSETS}@/assets"
)
# The packed assets: everything the game reads, without what the browser brings itself (fonts).
add_custom_target(skimball_web_assets
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${SKIMBALL_WEB_ASSETS}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${SKIMBALL_ASSETS_DIR} ${SKIMBALL_WEB_ASSETS}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${SKIMBALL_WEB_ASSETS}/fonts
  COMMENT "Packing the assets for the page")
add_dependencies(skimball skimball_web_assets)
# The page itself.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html)
add_custom_target(skimball_page ALL DEPENDS ${CMAKE_BINARY_DIR}/index.html)
add_dependencies(skimball skimball_page)
find_package(nlohmann_json 3 REQUIRED)
target_link_libraries(skimball PRIVATE nlohmann_json::nlohmann_json)
