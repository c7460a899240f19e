# skimball_test(NAME layer SOURCES ... LIBS ...): one GoogleTest executable, every case labelled with its layer.
find_package(GTest REQUIRED)
include(GoogleTest)
function(skimball_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE SKIMBALL_ASSETS_DIR="${SKIMBALL_ASSETS_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${T_LABEL}
    DISCOVERY_TIMEOUT 60)
endfunction()
