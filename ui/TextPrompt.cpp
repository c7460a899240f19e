#include "ui/TextPrompt.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/MenuQueue.h"
#include "ui/CanvasCoordTool.h"

TextPrompt* TextPrompt::Instance = nullptr;

namespace {

// About how wide a line of text is: Chinese characters one em, Latin letters and digits half.
float TextWidth(const std::string& utf8, int fontSize) {
    float ems = 0;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        ems += len >= 3 ? 1.0f : 0.55f;
        i += len;
    }
    return ems * static_cast<float>(fontSize);
}

// The toast's position moved just enough that its whole rise stays on the canvas.
eng::Vec2 InsideCanvas(eng::Vec2 p, eng::Vec2 size, const eng::GameObject& toast) {
    const eng::GameObject* parent = toast.parent();
    const auto* canvasRect = parent ? parent->GetComponent<eng::RectTransform>() : nullptr;
    if (!canvasRect) return p;
    const eng::Rect c = canvasRect->CanvasRect();
    const float maxX = std::max(0.0f, (c.width - size.x) / 2);
    const float minY = -(c.height - size.y) / 2, maxY = (c.height - size.y) / 2 - TextPrompt::kRise;
    return {std::clamp(p.x, -maxX, maxX), minY <= maxY ? std::clamp(p.y, minY, maxY) : p.y};
}

}  // namespace

void TextPrompt::Awake() { Instance = this; }

void TextPrompt::Start() {
    if (auto* label = gameObject().GetComponent<eng::Label>()) textComponent = label->handle<eng::Label>();
    if (auto* image = gameObject().GetComponent<eng::Image>()) backing = image->handle<eng::Image>();
    LateUpdate();
    if (auto* rect = gameObject().GetComponent<eng::RectTransform>()) rect->anchoredPosition = kRest;
}

void TextPrompt::Update() {
    // The host's consent step covers the whole screen and takes the taps: a notice beneath it
    // could not be read, so a new one waits for the step to go and one already up holds.
    if (MenuQueue::HostPanelUp()) return;
    if (noticeFor_ >= 0) {
        noticeFor_ += eng::Time::deltaTime();
        const bool read = noticeFor_ >= kNoticeHold || (noticeFor_ > kFadeIn && eng::Input::GetMouseButtonDown(0));
        if (noticeFadesAt_ == 0 && read) {
            noticeFadesAt_ = noticeFor_;
            if (eng::Label* label = textComponent.get()) eng::Tweens::FadeLabel(*label, 0, kFadeOut);
        }
        if (noticeFadesAt_ > 0 && noticeFor_ >= noticeFadesAt_ + kFadeOut) noticeFor_ = -1;
    }
    const char* notice = eng::PlayerPrefs::TakeSetAsideNotice()                   ? kCannotRead
                         : noticeFor_ < 0 && eng::PlayerPrefs::TakeSavingNotice() ? kCannotSave
                                                                                  : nullptr;
    if (!notice) return;
    transform().SetAsLastSibling();  // over the login panel or whatever else is open
    // No rise: a notice stays where it can be read, at the middle of the canvas.
    if (!Place(eng::Scene::Current().Find("Canvas"), notice)) return;
    if (eng::Label* label = textComponent.get()) eng::Tweens::FadeLabel(*label, 1, kFadeIn);
    noticeFor_ = 0;
    noticeFadesAt_ = 0;
}

void TextPrompt::LateUpdate() {
    if (eng::Image* plate = backing.get())
        plate->color.a = textComponent ? std::min(1.0f, textComponent->color.a * kBackingAlpha) : 0;
}

void TextPrompt::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool TextPrompt::Place(eng::GameObject* _child, const std::string& _tip) {
    if (!textComponent)
        if (auto* label = gameObject().GetComponent<eng::Label>()) textComponent = label->handle<eng::Label>();
    auto* rect = gameObject().GetComponent<eng::RectTransform>();
    eng::Label* label = textComponent.get();
    if (!rect || !label) {
        eng::Log::Error("toast without a rectangle or label: " + _tip);
        return false;
    }
    eng::Tweens::Kill(rect);
    eng::Tweens::Kill(label);

    eng::GameObject& anchor = _child ? *_child : gameObject();
    label->text = _tip;
    auto p = CanvasCoordTool::MousePointToCanvasPoint(anchor);
    if (!p) return false;
    // A plate as wide as the text; at a control near an edge the toast moves inwards so all
    // of it stays readable. A toast without an anchor rises where it is, seen or not.
    rect->sizeDelta.x = TextWidth(_tip, label->fontSize) + 2 * kPadding;
    if (_child) p = InsideCanvas(*p, rect->sizeDelta, gameObject());
    rect->anchoredPosition = *p;
    return true;
}

void TextPrompt::ShowText(eng::GameObject* _child, const std::string& _tip) {
    if (!Place(_child, _tip)) return;
    auto* rect = gameObject().GetComponent<eng::RectTransform>();
    eng::Label* label = textComponent.get();
    const eng::Vec2 p = rect->anchoredPosition;
    // A toast cuts a notice short.
    noticeFor_ = -1;

    // Completions run only while their target lives; the nested fade holds the label by handle.
    eng::Tweens::MoveAnchorY(*rect, p.y + kRise, kRiseTime).OnComplete([rect] { rect->anchoredPosition = {0, 0}; });
    eng::Tweens::FadeLabel(*label, 1, kFadeIn).OnComplete([fading = textComponent] {
        if (eng::Label* l = fading.get()) eng::Tweens::FadeLabel(*l, 0, kFadeOut);
    });
}

eng::Transform& TextPrompt::CreateText() {
    eng::Scene& scene = eng::Scene::Current();
    eng::GameObject* canvas = scene.Find("Canvas");
    if (!canvas) eng::Log::Error("no \"Canvas\" for a new toast; it is made a root");
    eng::GameObject& toast = scene.CreateObject("TextPrompt", canvas);
    auto& rect = toast.AddComponent<eng::RectTransform>();
    rect.sizeDelta = {200, 40};
    auto& label = toast.AddComponent<eng::Label>();
    label.color = eng::Color::White();
    label.fontSize = 30;
    return toast.transform();
}
