/*
 * Feeds a parsed script into the game's input, one step per frame. BeforeFrame first finishes what
 * an earlier frame began, a tap's or key's release and then a running flight, and only then starts
 * the next action that is due. Run carries that action out and leaves behind what later calls
 * need: a pending release, a time to wait for, a flight under way or the quit flag. An action that
 * cannot be done is logged and the script goes on.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <map>

#include "engine/Log.h"
#include "engine/MessageQueue.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"

namespace app {

eng::Vec2 ScriptRunner::ToScreen(eng::Vec2 p) {
    // The game's canvas, wherever the screen's safe area puts it.
    eng::Canvas layout;
    // Script points count y down from the top and the canvas counts it up from the bottom: at a
    // reference height of 1920, y = 100 becomes 1820.
    return layout.CanvasToScreen({p.x, layout.referenceResolution.y - p.y});
}

std::optional<eng::KeyCode> ScriptRunner::KeyByName(const std::string& name) {
    using K = eng::KeyCode;
    static const std::map<std::string, K> keys{
        {"Escape", K::Escape}, {"Back", K::Escape}, {"Home", K::Home},
        {"Return", K::Return}, {"Tab", K::Tab},     {"Backspace", K::Backspace},
        {"Left", K::Left},     {"Right", K::Right}, {"Up", K::Up},
        {"Down", K::Down},     {"W", K::W},         {"A", K::A},
        {"S", K::S},           {"D", K::D},         {"Space", K::Space},
        {"P", K::P},
    };
    auto it = keys.find(name);
    if (it == keys.end()) return std::nullopt;
    return it->second;
}

void ScriptRunner::BeforeFrame(eng::Scene& scene) {
    // The second half of last frame's tap or key.
    if (releaseAt_) {
        // Returning here gives the release a frame of its own, so the next action starts a frame
        // later at the earliest.
        eng::Input::PointerUp(*releaseAt_);
        releaseAt_.reset();
        return;
    }
    if (keyUp_) {
        eng::Input::KeyUp(*keyUp_);
        keyUp_.reset();
        return;
    }
    if (flying_ && !quit_) {
        // When the flight reports its end, control falls through and the next action may start in
        // this same frame.
        if (flight(scene)) return;
        flying_ = false;
    }
    if (next_ >= script_.actions.size() || quit_) return;
    const ScriptAction& a = script_.actions[next_];
    const double now = eng::Time::time();
    // An action waits for the later of its own time and the end of the last wait: with readyAt_ at
    // 7, one marked 6 runs at 7, and so does one marked -1. The small margin absorbs rounding in
    // the clock.
    if (now + 1e-9 < std::max(readyAt_, a.at)) return;
    // Moved on before running, so an action that fails is not tried again.
    ++next_;
    Run(a, scene);
}

void ScriptRunner::Run(const ScriptAction& a, eng::Scene& scene) {
    const std::string where = "script line " + std::to_string(a.line) + ": ";
    switch (a.verb) {
        case ScriptVerb::Tap:
        case ScriptVerb::TapIfShown: {
            eng::GameObject* o = scene.Find(a.text);
            const auto p = o ? eng::EventSystem::ScreenCenter(*o) : std::nullopt;
            if (!p) {
                if (a.verb == ScriptVerb::Tap)
                    eng::Log::Error(where + "no active user-interface object \"" + a.text + "\" to tap");
                else
                    eng::Log::Debug(where + "\"" + a.text + "\" is not shown; nothing to tap");
                break;
            }
            eng::Input::PointerDown(*p);
            // The point is kept rather than the object, so the release lands where the press did
            // even if the object moves or goes away.
            releaseAt_ = *p;
            break;
        }
        case ScriptVerb::TapPoint: {
            const eng::Vec2 p = ToScreen(a.point);
            eng::Input::PointerDown(p);
            releaseAt_ = p;
            break;
        }
        case ScriptVerb::Press:
            // Unlike a tap, no release is queued: the pointer stays down until the script releases
            // it.
            eng::Input::PointerDown(ToScreen(a.point));
            break;
        case ScriptVerb::Drag:
            eng::Input::PointerMove(ToScreen(a.point));
            break;
        case ScriptVerb::Release:
            eng::Input::PointerUp(ToScreen(a.point));
            break;
        case ScriptVerb::Type:
            if (eng::InputField* f = eng::EventSystem::focusedField())
                f->Type(a.text);
            else
                eng::Log::Error(where + "no text field has the focus; nothing typed");
            break;
        case ScriptVerb::Key: {
            const auto key = KeyByName(a.text);
            if (!key) {
                eng::Log::Error(where + "unknown key \"" + a.text + "\"");
                break;
            }
            eng::Input::KeyDown(*key);
            // Backspace acts on the focused field directly, besides sending its key event.
            if (*key == eng::KeyCode::Backspace)
                if (eng::InputField* f = eng::EventSystem::focusedField()) f->Backspace();
            keyUp_ = *key;
            break;
        }
        case ScriptVerb::Pause:
            scene.SetPaused(true);
            break;
        case ScriptVerb::Resume:
            scene.SetPaused(false);
            break;
        case ScriptVerb::Message:
            eng::MessageQueue::Post("OrbReceive", "recieveMessageFromAndroid", a.text);
            break;
        case ScriptVerb::Wait:
            // Counted from the frame that runs the wait, not from the time the script gives it.
            readyAt_ = eng::Time::time() + a.seconds;
            break;
        case ScriptVerb::Quit:
            quit_ = true;
            scene.Quit();
            break;
        case ScriptVerb::Consent:
            // Already given on an earlier launch, or an SDK that asks nothing: the script goes on.
            if (!consent || !consent(a.text == "agree")) eng::Log::Debug(where + "no consent is being asked");
            break;
        case ScriptVerb::AutopilotFly:
            if (!flight) {
                eng::Log::Error(where + "no pilot in this host; not flying");
                break;
            }
            // The first frame is flown at once; if there is no run to fly, flying_ stays false and
            // the script continues on the next frame.
            flying_ = flight(scene);
            break;
    }
}

}  // namespace app
