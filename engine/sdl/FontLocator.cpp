#include "engine/sdl/FontLocator.h"

#ifdef __ANDROID__
#include <filesystem>

namespace eng::sdl {

// No fontconfig on the device: the system's CJK fonts sit in known places.
std::optional<std::string> FindChineseFont() {
    for (const char* file : {"/system/fonts/NotoSansCJK-Regular.ttc", "/system/fonts/NotoSansSC-Regular.otf",
                             "/system/fonts/DroidSansFallback.ttf"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return std::string(file);
    }
    return std::nullopt;
}

}  // namespace eng::sdl
#else
#include <fontconfig/fontconfig.h>

#include <memory>

namespace eng::sdl {

namespace {
struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

// fontconfig always answers with its best match, often a Latin font: check for a glyph of "中".
std::optional<std::string> Match(const char* family) {
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(family)));
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match) return std::nullopt;
    FcCharSet* chars = nullptr;
    FcChar8* file = nullptr;
    if (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &chars) != FcResultMatch || !FcCharSetHasChar(chars, 0x4E2D))
        return std::nullopt;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(file));
}
}  // namespace

std::optional<std::string> FindChineseFont() {
    if (!FcInit()) return std::nullopt;
    std::optional<std::string> found;
    for (const char* family : {"WenQuanYi Micro Hei", "Noto Sans CJK SC", ":lang=zh-cn"})
        if ((found = Match(family))) break;
    // Only the file name is needed from here on.
    FcFini();
    return found;
}

}  // namespace eng::sdl
#endif
