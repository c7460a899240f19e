#pragma once
// Plays a script through the same input path as a player: pointer and key events fed before
// each game frame. One action per frame at most, so a press and its release never share one.
#include <functional>
#include <optional>

#include "app/Script.h"
#include "engine/Input.h"
#include "engine/Scene.h"

namespace app {

class ScriptRunner {
public:
    explicit ScriptRunner(Script script) : script_(std::move(script)) {}

    // For `autopilot-fly`: steers one frame of the run, false once the run has ended. The host
    // sets it; this library knows nothing of the race.
    std::function<bool(eng::Scene&)> flight;
    // For `consent`: answers the channel's consent step (true: agree); false when nothing is
    // being asked. Unset in a host without one.
    std::function<bool(bool)> consent;

    // Call before each scene tick.
    void BeforeFrame(eng::Scene& scene);
    bool finished() const { return next_ >= script_.actions.size() && !releaseAt_ && !keyUp_ && !flying_; }
    bool quitRequested() const { return quit_; }

    // Canvas units (1080 x 1920, origin top left) to screen pixels, letterboxed like the canvas.
    static eng::Vec2 ToScreen(eng::Vec2 canvasPoint);
    static std::optional<eng::KeyCode> KeyByName(const std::string& name);

private:
    void Run(const ScriptAction& a, eng::Scene& scene);

    Script script_;
    size_t next_ = 0;
    double readyAt_ = 0;
    std::optional<eng::Vec2> releaseAt_;  // a tap's release, due next frame
    std::optional<eng::KeyCode> keyUp_;
    bool quit_ = false;
    bool flying_ = false;  // the later actions wait for the run to end
};

}  // namespace app
