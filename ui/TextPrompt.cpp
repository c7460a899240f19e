#include "ui/TextPrompt.h"

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "ui/CanvasCoordTool.h"

TextPrompt* TextPrompt::Instance = nullptr;

void TextPrompt::Awake() { Instance = this; }

void TextPrompt::Start() {
    if (auto* label = gameObject().GetComponent<eng::Label>()) textComponent = label->handle<eng::Label>();
    if (auto* rect = gameObject().GetComponent<eng::RectTransform>()) rect->anchoredPosition = kRest;
}

void TextPrompt::Update() {
    if (eng::PlayerPrefs::TakeSavingNotice()) ShowText(eng::Scene::Current().Find("Canvas"), kCannotSave);
}

void TextPrompt::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TextPrompt::ShowText(eng::GameObject* _child, const std::string& _tip) {
    if (!textComponent)
        if (auto* label = gameObject().GetComponent<eng::Label>()) textComponent = label->handle<eng::Label>();
    auto* rect = gameObject().GetComponent<eng::RectTransform>();
    eng::Label* label = textComponent.get();
    if (!rect || !label) {
        eng::Log::Error("toast without a rectangle or label: " + _tip);
        return;
    }
    eng::Tweens::Kill(rect);
    eng::Tweens::Kill(label);

    eng::GameObject& anchor = _child ? *_child : gameObject();
    label->text = _tip;
    const auto p = CanvasCoordTool::MousePointToCanvasPoint(anchor);
    if (!p) return;
    rect->anchoredPosition = *p;

    // Completions run only while their target lives; the nested fade holds the label by handle.
    eng::Tweens::MoveAnchorY(*rect, p->y + kRise, kRiseTime).OnComplete([rect] { rect->anchoredPosition = {0, 0}; });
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
