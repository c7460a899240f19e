#pragma once
// One cell of the skin strip: shows a skin, sells it once, and wears it when its card is tapped.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Widgets.h"
#include "game/Economy.h"
#include "game/SkinSerial.h"

class SkinItem : public eng::Component {
public:
    int ID = 0;
    int skinBaseGold = 1;
    int speed = 25;
    std::string texture;
    SkinSerial skinSerial;

    // Wired by the cell template.
    eng::Handle<eng::GameObject> lights;    // the buy button with the price ("light")
    eng::Handle<eng::GameObject> luck;      // lock overlay
    eng::Handle<eng::GameObject> selected;  // marker of the worn skin
    eng::Handle<eng::Label> speedTxt;

    void Awake() override;

    void SetInfo(SkinSerial skinSerial);
    void SetSprite(const std::string& _icon);
    // Lock and buy button shown while the skin is not bought.
    void init();
    void buy();
    void ClickHandle();
    void showLight();
    void HideLigth();

    // "skin" + id: -1 (or absent) not bought, 1 bought.
    static std::string PrefsKeyOf(int id) { return economy::SkinKey(id); }

private:
    bool Bought() const;
    static void Toast(eng::GameObject* anchor, const std::string& tip);
};
