target_sources(skimball_engine PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/PrefsValue.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/MemoryPrefsStore.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PlayerPrefs.cpp
)
if(NOT EMSCRIPTEN)
  target_sources(skimball_engine PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/SqlitePrefsStore.cpp)
endif()
