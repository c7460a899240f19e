#pragma once
// Passes one switch to the touch-gesture facility's user-interface mode.
#include "engine/Component.h"

class UICompatibility : public eng::Component {
public:
    void SetCompatibility(bool value);
};
