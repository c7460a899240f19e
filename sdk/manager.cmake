target_sources(skimball_gamecode PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/NimboSDKCallback.cpp ${CMAKE_CURRENT_SOURCE_DIR}/SDKManager.cpp)
