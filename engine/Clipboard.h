#pragma once
// The system clipboard, as a host reaches it: SDL's on the desktop and Android, the browser's
// where the page may use it. Answers may come on a later frame (the browser asks first); they
// arrive on the main thread. With no host installed (headless runs, tests) the text is kept here.
#include <functional>
#include <memory>
#include <string>

namespace eng {

class ClipboardHost {
public:
    virtual ~ClipboardHost() = default;
    // Puts `text` on the clipboard and tells `done` whether it got there; a host that cannot
    // leaves the text where the player can copy it by hand, where it can.
    virtual void Copy(const std::string& text, std::function<void(bool)> done) = 0;
    // The clipboard's text to `done`; "" when it is empty or may not be read.
    virtual void Paste(std::function<void(const std::string&)> done) = 0;
};

class Clipboard {
public:
    // Null: back to the text kept here.
    static void Install(std::unique_ptr<ClipboardHost> host);
    static void Copy(const std::string& text, std::function<void(bool)> done = {});
    static void Paste(std::function<void(const std::string&)> done);
    // What the kept clipboard holds while no host is installed; tests read and set it.
    static std::string& kept();
};

}  // namespace eng
