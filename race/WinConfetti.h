#pragma once
// The win panel's celebration: paper confetti in the game's colours falls across the panel for a
// moment after it opens. It lies over all the panel shows (a layer of the panel's own, kept last),
// never blocks a press and changes nothing but its own pieces. It flutters slower than three times a second and
// does not flash.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

class WinConfetti : public eng::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Pieces falling now, for tests.
    int Showing() const;

    static constexpr int kPieces = 28;
    static constexpr float kSeconds = 1.8f;
    static constexpr float kFlutterPerSecond = 1.0f;  // its width swells twice a turn

private:
    struct Bit {
        eng::Handle<eng::GameObject> object;
        eng::Vec2 from{}, velocity{};
        float phase = 0, delay = 0;
    };
    eng::Handle<eng::GameObject> layer_;
    std::vector<Bit> bits_;
    float age_ = -1;
};
