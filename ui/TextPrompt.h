#pragma once
// The toast: a short message that appears at the control it is about, rises and fades.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Widgets.h"

class TextPrompt : public eng::Component {
public:
    static TextPrompt* Instance;  // the toast of the loaded scene

    eng::Handle<eng::Label> textComponent;
    // A plate behind the text, on the toast's own object; it fades with the label.
    eng::Handle<eng::Image> backing;

    static constexpr float kRise = 200;      // canvas units
    static constexpr float kRiseTime = 2;    // seconds
    static constexpr float kFadeIn = 0.5f;   // seconds
    static constexpr float kFadeOut = 1.5f;  // seconds
    static constexpr eng::Vec2 kRest{0, -10000};
    // The plate's opacity per unit of the label's: it stays solid until the text is two thirds faded.
    static constexpr float kBackingAlpha = 1.5f;
    static constexpr float kPadding = 36;  // canvas units each side of the text

    static constexpr const char* kCannotSave = "存储空间不可用，进度暂时无法保存";
    // Stored progress could not be read and was set aside, on any host; the log says where.
    static constexpr const char* kCannotRead = "存档无法读取，原档已另存备份";

    void Awake() override;
    void Start() override;
    // Tells the player, once each, when the preference store set aside what it could not read and
    // when it stops saving. A notice stays at full strength kNoticeHold seconds, or until a tap,
    // then fades; the second waits for the first to be gone. While the host's consent step is up
    // a notice waits, or holds where it is.
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Shows _tip at _child (null: where the toast is now), cutting short a toast still in motion.
    void ShowText(eng::GameObject* _child, const std::string& _tip);
    // A store notice is on screen: the player has to read it, so adverts wait.
    bool NoticeUp() const { return noticeFor_ >= 0; }
    static constexpr float kNoticeHold = 3;  // seconds
    // A toast label built at run time, under "Canvas".
    static eng::Transform& CreateText();

private:
    // Places the toast with its text; false (logged) when it has no rectangle or label.
    bool Place(eng::GameObject* anchor, const std::string& tip);

    float noticeFor_ = -1;  // seconds the store's notice has been up; negative: none
    float noticeFadesAt_ = 0;
};
