#pragma once
// The offline-earnings bar. Nothing accrues offline gold yet, so both collects pay totalEarned, 0.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Widgets.h"

class OfflineEarningTimer : public eng::Component {
public:
    static int totalEarned;  // lives as long as the process

    eng::Handle<eng::Label> earnedText;
    eng::Handle<eng::GameObject> offLineBar;
    eng::Handle<eng::GameObject> CollectBtnx2;
    eng::Handle<eng::Label> CollectText, Collectx2Text;
    int offlineMultiplier = 0;

    void Awake() override;
    // Bound to the collect button.
    void CollectHandle();
    // Bound to the collect-double button: pays through a rewarded video.
    void Collectx2Handle();
};
