// The browser store's text storage: the page's localStorage (synchronous, kept across reloads
// and closed tabs). Storage that is switched off or full reads as absent and refuses writes.
#include <emscripten.h>

#include <cstdlib>

#include "engine/web/BrowserPrefsStore.h"

namespace {

// clang-format off
EM_JS(char*, skimball_storage_read, (const char* key), {
    try {
        var value = window.localStorage.getItem(UTF8ToString(key));
        if (value === null) return 0;
        var length = lengthBytesUTF8(value) + 1;
        var out = _malloc(length);
        stringToUTF8(value, out, length);
        return out;
    } catch (e) {
        console.warn("skimball: localStorage cannot be read: " + e);
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, skimball_storage_write, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

class LocalStorage final : public eng::web::TextStorage {
public:
    std::optional<std::string> Read(const std::string& key) override {
        char* text = skimball_storage_read(key.c_str());
        if (!text) return std::nullopt;
        std::string out(text);
        std::free(text);
        return out;
    }
    bool Write(const std::string& key, const std::string& text) override {
        return skimball_storage_write(key.c_str(), text.c_str()) != 0;
    }
};

}  // namespace

namespace eng::web {

std::unique_ptr<TextStorage> MakeLocalStorage() { return std::make_unique<LocalStorage>(); }

}  // namespace eng::web
