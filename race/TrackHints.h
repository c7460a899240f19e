#pragma once
// Hints that belong to a place on the track (the first tier's lessons: fly low over the strip, take
// the ring, aim for the gap), shown on the race display while the ball flies over that place. A
// spot rides along with its terrain piece, so a hint comes where its lesson is in every order.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Widgets.h"

// Laid by the scene under a piece: its text shows from the spot's z for `length` units.
class HintSpot : public eng::Component {
public:
    std::string text;
    float length = 60;
    bool Covers(float z) const;
};

class TrackHints : public eng::Component {
public:
    // Wired by the scene; the ball is found by name when unset.
    eng::Handle<eng::Label> label;
    eng::Handle<eng::Image> plate;
    eng::Handle<eng::GameObject> ball;

    void Start() override;
    void Update() override;
    // The hint on show, empty when none.
    const std::string& shown() const { return shown_; }

private:
    void Show(const std::string& text);

    std::vector<eng::Handle<HintSpot>> spots_;
    std::string shown_ = " ";  // so the first Show("") hides what the scene built
};
