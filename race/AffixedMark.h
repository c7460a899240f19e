#pragma once
// The race display's "贴地" mark: shown while the ball flies affixed, with the multiplier the
// speed-up module puts on that flight, so a player sees when low flight counts and what an upgrade
// changes. Only shows; the gold is the ball's and the settlement's.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Widgets.h"

class PlayerController;

class AffixedMark : public eng::Component {
public:
    static constexpr const char* kMark = "贴地";

    // Wired by the scene; the ball is found by name when unset.
    eng::Handle<eng::Label> label;
    eng::Handle<eng::Image> plate;
    eng::Handle<PlayerController> ball;

    void Start() override;
    void Update() override;
    bool showing() const { return showing_; }
    // The mark's text for a multiplier: "贴地 x2".
    static std::string Text(int mutli);

private:
    void Show(bool on);

    bool showing_ = true;  // so the first Show(false) hides what the scene built
    int shownMutli_ = -1;
};
