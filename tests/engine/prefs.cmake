skimball_test(engine_prefs_tests LABEL engine SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/PrefsStoreTest.cpp LIBS skimball_engine)
