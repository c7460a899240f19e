/*
 * Runs one cell of the skin strip. Ownership lives in the preferences under the skin's ID, where
 * -1 or no entry means locked, so the cell's look is derived from there and not kept in a field. A
 * tap on the icon or card goes to ClickHandle, which wears a bought skin through ShopManager; a
 * tap on the price goes to buy, which pays and unlocks but does not wear it.
 */
#include "shop/SkinItem.h"

#include "core/SceneObjectExtension.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "game/Economy.h"
#include "game/GameManager.h"
#include "game/GameSounds.h"
#include "shop/ShopManager.h"
#include "ui/TextPrompt.h"

namespace {

eng::Button* ButtonOf(eng::GameObject* object) { return object ? object->GetComponent<eng::Button>() : nullptr; }

}  // namespace

void SkinItem::Awake() {
    auto* icon = transform().Find("icon");
    if (auto* button = ButtonOf(icon ? &icon->gameObject() : nullptr))
        button->onClick.AddListener(*this, [this] { ClickHandle(); });
    else
        eng::Log::Error("skin cell " + gameObject().name() + " has no \"icon\" button");
    // The whole card wears a bought skin, not only its small picture; the price's button, on top
    // while the skin is locked, still buys.
    if (auto* card = gameObject().GetComponent<eng::Button>())
        card->onClick.AddListener(*this, [this] { ClickHandle(); });
    if (auto* button = ButtonOf(lights.get())) button->onClick.AddListener(*this, [this] { buy(); });
    Show(selected, false);
}

void SkinItem::SetInfo(SkinSerial record) {
    // The parameter is moved from here, so everything below reads skinSerial.
    skinSerial = std::move(record);
    skinBaseGold = skinSerial.awardGold;
    speed = skinSerial.speed;
    // The label shows awardGold, while buy() charges the separate field price.
    if (speedTxt) speedTxt->text = std::to_string(skinSerial.awardGold);
    texture = skinSerial.texture;
    SetSprite(skinSerial.icon);
}

void SkinItem::SetSprite(const std::string& _icon) {
    auto* icon = transform().Find("icon");
    auto* image = icon ? icon->gameObject().GetComponent<eng::Image>() : nullptr;
    if (image) image->sprite = _icon;
}

// Any stored value except -1 counts as bought, 0 included.
bool SkinItem::Bought() const { return eng::PlayerPrefs::GetInt(PrefsKeyOf(ID), -1) != -1; }

// Relies on ID being set already, since Bought() builds its key from it.
void SkinItem::init() {
    const bool locked = !Bought();
    Show(luck, locked);
    Show(lights, locked);
}

void SkinItem::buy() {
    auto* game = GameManager::_gameManager;
    if (!game) {
        eng::Log::Error("skin " + std::to_string(ID) + ": no game controller to pay with");
        return;
    }
    if (game->GetCoin() < skinSerial.price) {
        auto* light = transform().Find("light");
        GameSounds::Play(GameSound::Refused);
        Toast(light ? &light->gameObject() : nullptr, "金币不足");
        return;
    }
    // A repeated tap on an owned skin ends here, before any coins are taken.
    if (Bought()) return;
    // The skin and its price land together: a kill in between must not hand out a free skin.
    eng::PrefsTransaction tx;
    // Spend has the last word on payment: if it refuses, the skin is not written and the
    // transaction is not committed.
    if (!economy::Spend(skinSerial.price)) return;
    eng::PlayerPrefs::SetInt(PrefsKeyOf(ID), 1);
    tx.Commit();
    GameSounds::Play(GameSound::Purchase);
    // The lock is hidden only after the commit, so the cell never shows a skin as unlocked before
    // it is stored.
    Show(luck, false);
    Show(lights, false);
}

void SkinItem::ClickHandle() {
    if (!Bought()) {
        Toast(&gameObject(), "未解锁");
        return;
    }
    // Marks this cell only; ShopManager sends the record and moves the marker.
    Show(selected, true);
    if (ShopManager::Instance) ShopManager::Instance->ChangeSkinBaseGold(ID, skinSerial);
}

void SkinItem::showLight() { Show(lights, true); }
void SkinItem::HideLigth() { Show(lights, false); }

void SkinItem::Toast(eng::GameObject* anchor, const std::string& tip) {
    if (TextPrompt::Instance)
        TextPrompt::Instance->ShowText(anchor, tip);
    else
        eng::Log::Debug("toast without a prompt: " + tip);
}
