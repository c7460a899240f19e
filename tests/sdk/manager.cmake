# The SDK receiver and manager against real frames of the scene.
skimball_test(sdk_manager_tests LABEL sdk
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ManagerTest.cpp
  LIBS skimball_gamecode)
