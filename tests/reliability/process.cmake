# The game as a process under stress (scripts/reliability): a few SIGKILLs with the preference
# journal checked after each, a short soak (a sanitizer build also checks leaks at its exit),
# and the simulated channel's faults. The long versions: make reliability.
# The fuzz build makes only its fuzz targets, not the game.
if(SKIMBALL_FUZZ)
  return()
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

add_executable(prefs_journal_check ${CMAKE_CURRENT_LIST_DIR}/process/PrefsJournalCheck.cpp)
target_link_libraries(prefs_journal_check PRIVATE skimball_app)

skimball_test(journal_prefs_store_test LABEL reliability
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/process/JournalPrefsStoreTest.cpp
  LIBS skimball_app)

skimball_test(journal_check_test LABEL reliability
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/process/JournalCheckTest.cpp
  LIBS skimball_engine)
target_compile_definitions(journal_check_test PRIVATE SKIMBALL_JOURNAL_CHECK="$<TARGET_FILE:prefs_journal_check>")
add_dependencies(journal_check_test prefs_journal_check)

set(reliability_script ${PROJECT_SOURCE_DIR}/scripts/reliability)
set(reliability_work ${CMAKE_CURRENT_BINARY_DIR}/process)
add_test(NAME reliability_kills
  COMMAND ${Python3_EXECUTABLE} ${reliability_script} kills --kills 4 --max-delay 3
          --exe $<TARGET_FILE:skimball> --checker $<TARGET_FILE:prefs_journal_check> --dir ${reliability_work}/kills)
# The sanitizer build's own bookkeeping grows some 50 kB a run; a leak of a scene is far more.
set(soak_args soak --runs 4 --rss-every 2 --max-growth-kb 1024)
add_test(NAME reliability_soak
  COMMAND ${Python3_EXECUTABLE} ${reliability_script} ${soak_args}
          --exe $<TARGET_FILE:skimball> --dir ${reliability_work}/soak)
# The same soak must fail a game whose memory grows.
add_test(NAME reliability_soak_catches_growth
  COMMAND ${Python3_EXECUTABLE} ${reliability_script} ${soak_args}
          --exe ${CMAKE_CURRENT_LIST_DIR}/process/growing_game.py --dir ${reliability_work}/soak_growth)
set_tests_properties(reliability_soak_catches_growth PROPERTIES
  PASS_REGULAR_EXPRESSION "FAIL: soak: resident memory grew [0-9]+ kB after run 2 \\(limit 1024 kB\\)")
add_test(NAME reliability_sim_faults
  COMMAND ${Python3_EXECUTABLE} ${reliability_script} faults --runs 2
          --exe $<TARGET_FILE:skimball> --dir ${reliability_work}/faults)
set_tests_properties(reliability_kills reliability_soak reliability_soak_catches_growth reliability_sim_faults
  PROPERTIES LABELS reliability)
