#pragma once
// The in-race display: current and next level, and how far the ball is from start to finish.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Widgets.h"

class GamingUI : public eng::Component {
public:
    eng::Handle<eng::Label> CurrLevelTxt, NextLevelTxt;
    eng::Handle<eng::Image> Progress;
    // The ball and the finish come with the track; unset, they are found as "Player" and
    // "FinishPoint" (or the track's finish trigger).
    eng::Handle<eng::GameObject> player, endPoint;
    float gameLength = 0;
    float initZ = 0;

    void Start() override;
    void OnEnable() override;
    void Update() override;
};
