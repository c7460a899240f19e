/*
 * Passes each request to the installed host, or else serves it from one kept string, in which case
 * the callback runs before the call returns.
 */
#include "engine/Clipboard.h"

namespace eng {

namespace {

std::unique_ptr<ClipboardHost>& Host() {
    static std::unique_ptr<ClipboardHost> host;
    return host;
}

}  // namespace

void Clipboard::Install(std::unique_ptr<ClipboardHost> host) { Host() = std::move(host); }

std::string& Clipboard::kept() {
    static std::string text;
    return text;
}

void Clipboard::Copy(const std::string& text, std::function<void(bool)> done) {
    // Calling an empty std::function throws, so a missing callback becomes one that does nothing.
    if (!done) done = [](bool) {};
    if (Host()) return Host()->Copy(text, std::move(done));
    kept() = text;
    done(true);
}

void Clipboard::Paste(std::function<void(const std::string&)> done) {
    if (!done) return;
    if (Host()) return Host()->Paste(std::move(done));
    done(kept());
}

}  // namespace eng
