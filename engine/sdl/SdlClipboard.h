#pragma once
// SDL's clipboard: the desktop's, and Android's through SDL's activity. Needs SDL's video.
#include "engine/Clipboard.h"

namespace eng::sdl {

class SdlClipboard final : public ClipboardHost {
public:
    void Copy(const std::string& text, std::function<void(bool)> done) override;
    void Paste(std::function<void(const std::string&)> done) override;
};

}  // namespace eng::sdl
