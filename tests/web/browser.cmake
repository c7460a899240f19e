# The page in a real browser: Debian's chromium, headless, driven by web/test/play.test.js over the
# DevTools protocol. Needs make web (build/web) and the pinned driver (make web-test-deps); without
# them the test reports itself skipped.
set(SKIMBALL_WEB_BUILD ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "The browser build the browser test opens")
find_program(SKIMBALL_NODE node)
if(SKIMBALL_NODE)
  add_test(NAME web_browser_play COMMAND ${SKIMBALL_NODE} ${CMAKE_SOURCE_DIR}/web/test/play.test.js ${SKIMBALL_WEB_BUILD})
  set_tests_properties(web_browser_play PROPERTIES LABELS web SKIP_RETURN_CODE 77 TIMEOUT 300
    ENVIRONMENT "NODE_PATH=${CMAKE_SOURCE_DIR}/web/node_modules")
endif()
