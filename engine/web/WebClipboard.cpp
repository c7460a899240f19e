/*
 * Hands text to and from the page's clipboard and brings each answer back to the caller's
 * callback. Copy and Paste file the callback under a fresh number and pass that number to the
 * page's script, which calls back into the exported functions with it. Those look the callback up,
 * take it out of the map and run it, so each request is answered at most once.
 */
#include "engine/web/WebClipboard.h"

#include <emscripten.h>

#include <map>

namespace {

// The answers the page owes, by the number it was asked with.
struct Waiting {
    int next = 1;
    std::map<int, std::function<void(bool)>> copies;
    std::map<int, std::function<void(const std::string&)>> pastes;
};

Waiting& W() {
    static Waiting w;
    return w;
}

// clang-format off
EM_JS(void, skimball_clipboard_copy, (const char* utf8, int id), {
    var text = UTF8ToString(utf8);
    var answer = function(ok) { Module.ccall("skimball_clipboard_copied", null, ["number", "number"], [id, ok ? 1 : 0]); };
    // Left in a field of the page, selected: the browser's copy command, or the player's own.
    var byHand = function() {
        // A second copy while the field is still up reuses it with the new text; once it loses
        // focus it removes itself.
        var field = document.getElementById("skimball-copy");
        if (!field) {
            field = document.createElement("textarea");
            field.id = "skimball-copy";
            field.readOnly = true;
            field.setAttribute("aria-label", "存档码");
            field.style.cssText = "position:fixed;left:5%;width:90%;top:12%;height:4.5em;z-index:20;font:18px monospace;" +
                                  "text-align:center;background:#fff;color:#111;border:3px solid #f9c23c;border-radius:8px";
            field.addEventListener("blur", function() { field.remove(); });
            document.body.appendChild(field);
        }
        field.value = text;
        field.focus({preventScroll: true});
        field.select();
        field.setSelectionRange(0, text.length);
        var ok = false;
        try { ok = document.execCommand("copy"); } catch (e) {}
        // On failure the field stays selected for the player, and the caller hears false.
        if (ok) field.remove();
        answer(ok);
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).then(function() { answer(true); }, byHand);
    } else {
        byHand();
    }
});

EM_JS(void, skimball_clipboard_paste, (int id), {
    var answer = function(text) { Module.ccall("skimball_clipboard_pasted", null, ["number", "string"], [id, text || ""]); };
    if (!navigator.clipboard || !navigator.clipboard.readText) return answer("");
    navigator.clipboard.readText().then(answer, function() { answer(""); });
});
// clang-format on

}  // namespace

namespace eng::web {

void WebClipboard::Copy(const std::string& text, std::function<void(bool)> done) {
    // Copies and pastes draw on one counter: a copy given 1 makes the next paste 2.
    const int id = W().next++;
    // Stored before the page is asked, since without navigator.clipboard the answer comes inside
    // the call below.
    W().copies[id] = std::move(done);
    skimball_clipboard_copy(text.c_str(), id);
}

void WebClipboard::Paste(std::function<void(const std::string&)> done) {
    const int id = W().next++;
    W().pastes[id] = std::move(done);
    skimball_clipboard_paste(id);
}

}  // namespace eng::web

// The page's answers; they run between frames, on the one thread.
extern "C" {

EMSCRIPTEN_KEEPALIVE void skimball_clipboard_copied(int id, int ok) {
    const auto it = W().copies.find(id);
    if (it == W().copies.end()) return;
    auto done = std::move(it->second);
    W().copies.erase(it);
    if (done) done(ok != 0);
}

// A refused read arrives as empty text, just as an empty clipboard does.
EMSCRIPTEN_KEEPALIVE void skimball_clipboard_pasted(int id, const char* text) {
    const auto it = W().pastes.find(id);
    if (it == W().pastes.end()) return;
    auto done = std::move(it->second);
    // Erased before the call, so the callback may itself start another paste.
    W().pastes.erase(it);
    if (done) done(text ? text : "");
}

}  // extern "C"
