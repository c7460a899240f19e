#pragma once
// The browser's clipboard: navigator.clipboard where the page may use it (a secure page, after a
// tap). Where it may not, the code is put in a field of the page, selected, and copied by the
// browser's own copy command if it allows; else it stays there, selected, for the player to copy.
#include "engine/Clipboard.h"

namespace eng::web {

class WebClipboard final : public ClipboardHost {
public:
    void Copy(const std::string& text, std::function<void(bool)> done) override;
    void Paste(std::function<void(const std::string&)> done) override;
};

}  // namespace eng::web
