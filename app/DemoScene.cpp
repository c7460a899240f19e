/*
 * Builds a small scene entirely in code: a rolling ball on a strip of ground, with a joystick, a
 * title, a click counter and a progress bar over it. Registration only hands over the builder,
 * which creates the world objects first and the canvas after them. Two small components bring it
 * to life, one moving the ball from the joystick and one answering the button. They reach other
 * objects through handles that the builder fills in and that are tested before use.
 */
#include "app/DemoScene.h"

#include <string>

#include "engine/FloatingText.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace app {

namespace {

// Rolls the ball and lets the joystick push it about, so a window shows something alive.
class DemoBall : public eng::Component {
public:
    // Filled in by the builder once the joystick exists; while it is empty the ball only rolls.
    eng::Handle<eng::Joystick> stick;
    void Update() override {
        auto& t = transform();
        // Both the turn and the push are scaled by the frame time, so the speed does not depend on
        // the frame rate. A direction of length 1 moves the ball 3 units a second.
        t.RotateWorld({1, 0, 0}, 180 * eng::Time::deltaTime());
        if (auto* s = stick.get()) {
            const eng::Vec2 d = s->Direction();
            // The stick's vertical axis lifts the ball rather than sending it along the track,
            // since z stays unchanged.
            t.localPosition += eng::Vec3{d.x, d.y, 0} * (3 * eng::Time::deltaTime());
        }
    }
};

class DemoButton : public eng::Component {
public:
    eng::Handle<eng::Label> caption;
    eng::Handle<eng::GameObject> ball;
    int clicks = 0;
    void Clicked() {
        ++clicks;
        if (auto* c = caption.get()) c->text = "点了 " + std::to_string(clicks) + " 次";
        // Looked up on each click, so the button needs no link to the camera object that carries
        // the host. With no host or no ball the count still goes up and only the floating text is
        // left out.
        auto* host = gameObject().scene().FindObjectOfType<eng::FloatingTextHost>();
        if (host && ball) host->Show({.text = "+10", .color = eng::Color::Yellow()}, *ball);
    }
};

eng::GameObject& UiRect(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 pos,
                        eng::Vec2 size, eng::Vec2 pivot = {0.5f, 0.5f}) {
    auto& o = parent.AddChild(name);
    // With the default pivot, pos places the middle of the rectangle; callers that think in
    // corners must pass their own.
    o.AddComponent<eng::RectTransform>().Place(anchor, pos, size, pivot);
    return o;
}

eng::GameObject& Mesh(eng::Scene& scene, const std::string& name, eng::MeshKind kind, eng::Vec3 pos, eng::Vec3 scale,
                      eng::Color color, const std::string& texture = "") {
    auto& o = scene.CreateObject(name);
    o.transform().localPosition = pos;
    o.transform().localScale = scale;
    o.AddComponent<eng::MeshFilter>().kind = kind;
    auto& r = o.AddComponent<eng::MeshRenderer>();
    r.material->color = color;
    r.material->SetTexture("_MainTex", texture);
    return o;
}

void BuildDemo(eng::Scene& scene) {
    auto& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.transform().localPosition = {0, 3, -6};
    cameraObject.transform().SetLocalEulerAngles({18, 0, 0});
    cameraObject.AddComponent<eng::Camera>();
    cameraObject.AddComponent<eng::FloatingTextHost>();

    Mesh(scene, "Ground", eng::MeshKind::Box, {0, -0.6f, 14}, {6, 0.2f, 40}, {0.35f, 0.75f, 0.4f, 1});
    Mesh(scene, "Ring", eng::MeshKind::Ring, {0, 1.2f, 6}, {2.5f, 2.5f, 2.5f}, {1, 0.8f, 0.2f, 1});
    auto& ball =
        Mesh(scene, "Player", eng::MeshKind::Sphere, {0, 0.5f, 0}, {1, 1, 1}, eng::Color::White(), "ball_default");
    auto& shadow = scene.CreateObject("Shadow");
    // For a box of side 1 the ground's top is at -0.6 + 0.2 / 2 = -0.5. The shadow sits 0.01 above
    // it, as two surfaces at the same height would flicker.
    shadow.transform().localPosition = {0, -0.49f, 0};
    shadow.transform().SetLocalEulerAngles({90, 0, 0});
    shadow.transform().localScale = {1.2f, 1.2f, 1};
    shadow.AddComponent<eng::SpriteRenderer>().material->SetTexture("_MainTex", "shadow");

    auto& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<eng::RectTransform>();
    canvasObject.AddComponent<eng::Canvas>();

    // Centred 450 above the bottom edge and 900 high, so it covers 0 to 900. The play button below
    // spans 965 to 1135 and stays clear of it.
    auto& stickObject = UiRect(canvasObject, "Joystick", {0.5f, 0}, {0, 450}, {1080, 900});
    auto& stick = stickObject.AddComponent<eng::Joystick>();

    // The top left pivot makes the position that of the panel's corner, measured from the screen's
    // top left.
    auto& banner = UiRect(canvasObject, "TitlePanel", {0, 1}, {kDemoTitleX, -140}, {kDemoTitleW, kDemoTitleH}, {0, 1});
    banner.AddComponent<eng::Image>().color = {0.08f, 0.1f, 0.22f, 0.85f};
    auto& title = UiRect(banner, "Title", {0.5f, 0.5f}, {0, 0}, {kDemoTitleW, kDemoTitleH});
    auto& titleLabel = title.AddComponent<eng::Label>();
    titleLabel.text = "贴地飞球 演示";
    titleLabel.fontSize = 90;
    titleLabel.bold = true;
    titleLabel.color = kDemoTitleColor;

    auto& button = UiRect(canvasObject, "PlayButton", {0.5f, 0}, {0, 1050}, {520, 170});
    auto& image = button.AddComponent<eng::Image>();
    image.sprite = "ui_button";
    image.color = {0.3f, 0.82f, 0.36f, 1};
    auto& click = button.AddComponent<eng::Button>();
    auto& caption = UiRect(button, "Label", {0.5f, 0.5f}, {0, 0}, {500, 150}).AddComponent<eng::Label>();
    caption.text = "开始";
    caption.fontSize = 64;
    auto& counter = button.AddComponent<DemoButton>();
    counter.caption = caption.handle<eng::Label>();
    counter.ball = ball.handle();
    // The listener captures counter by reference, so the component has to exist for as long as the
    // button can call it.
    click.onClick.AddListener(counter, [&counter] { counter.Clicked(); });

    auto& bar = UiRect(canvasObject, "Progress", {0.5f, 1}, {0, -380}, {800, 40});
    auto& fill = bar.AddComponent<eng::Image>();
    // The fill amount set below belongs to this image type, and it stays at 0.6 because nothing
    // here updates it.
    fill.type = eng::Image::Type::Filled;
    fill.color = {0.2f, 0.6f, 1, 1};
    fill.SetFillAmount(0.6f);

    // Left to the end because the ball is made before the joystick whose handle it needs.
    ball.AddComponent<DemoBall>().stick = stick.handle<eng::Joystick>();
}

}  // namespace

void RegisterDemoScene(eng::Scene& scene) { scene.RegisterScene(kDemoScene, BuildDemo); }

}  // namespace app
