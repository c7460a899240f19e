// The browser store's text storage: the page's localStorage (synchronous, kept across reloads
// and closed tabs). Storage that is switched off or full reads as absent and refuses writes.
#include <emscripten.h>

#include <cstdlib>

#include "engine/web/BrowserPrefsStore.h"

namespace {

// Texts go both ways with their length, so a NUL inside one is kept like any other character.
// clang-format off
EM_JS(char*, skimball_storage_read, (const char* key, int* length), {
    try {
        var value = window.localStorage.getItem(UTF8ToString(key));
        if (value === null) return 0;
        var bytes = new TextEncoder().encode(value);
        var out = _malloc(bytes.length + 1);
        HEAPU8.set(bytes, out);
        HEAP32[length >> 2] = bytes.length;
        return out;
    } catch (e) {
        console.warn("skimball: localStorage cannot be read: " + e);
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, skimball_storage_write, (const char* key, const char* text, int length), {
    if (Module.skimballStorageClosed) return 0;
    try {
        window.localStorage.setItem(UTF8ToString(key), new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
        return 1;
    } catch (e) {
        console.warn("skimball: localStorage refuses to store: " + e);
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(void, skimball_storage_close, (), { Module.skimballStorageClosed = true; });
// clang-format on

class LocalStorage final : public eng::web::TextStorage {
public:
    std::optional<std::string> Read(const std::string& key) override {
        int length = 0;
        char* text = skimball_storage_read(key.c_str(), &length);
        if (!text) return std::nullopt;
        std::string out(text, static_cast<size_t>(length));
        std::free(text);
        return out;
    }
    bool Write(const std::string& key, const std::string& text) override {
        return skimball_storage_write(key.c_str(), text.data(), static_cast<int>(text.size())) != 0;
    }
};

}  // namespace

namespace eng::web {

std::unique_ptr<TextStorage> MakeLocalStorage() { return std::make_unique<LocalStorage>(); }

void CloseLocalStorage() { skimball_storage_close(); }

}  // namespace eng::web
