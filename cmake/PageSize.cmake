# Android 15 and later may run with 16 KB memory pages: a native library loads there only if its
# LOAD segments are aligned to 16 KB. The device build links every library with this; the desktop
# tests link one with it too, to check the page check (scripts/check-page-size).
set(SKIMBALL_16K_PAGE_LINK_OPTION "LINKER:-z,max-page-size=16384")
