# Fuzz targets that drive the game's own readers and the whole scene from fuzzed resources,
# messages and stored preferences.
skimball_fuzz(award_tables AwardTablesFuzz.cpp skimball_testsupport)
skimball_fuzz(skin_data SkinDataFuzz.cpp skimball_testsupport)
skimball_fuzz(player_name PlayerNameFuzz.cpp skimball_testsupport)
skimball_fuzz(orb_receive_component OrbReceiveComponentFuzz.cpp MAX_LEN 65536 skimball_testsupport)
skimball_fuzz(terrain_info TerrainInfoFuzz.cpp skimball_testsupport)
skimball_fuzz(prefs_startup PrefsStartupFuzz.cpp skimball_testsupport)
skimball_fuzz(track TrackFuzz.cpp MAX_LEN 65536 skimball_testsupport)
skimball_fuzz(script ScriptFuzz.cpp skimball_app)
skimball_fuzz(app_options AppOptionsFuzz.cpp skimball_app)
