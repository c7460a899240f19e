#pragma once
// What the host draws a scene object with, and the other devices the game touches: camera,
// flash filter, meshes and materials, animators, audio, vibration and the touch-gesture switch.
// All of it is plain state here; only the hosts (engine/gl, engine/sdl) turn it into pixels and sound.
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/VibrationHost.h"

namespace eng {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f, farClip = 3000;
    Color background{0.55f, 0.8f, 0.98f, 1};
    static Camera* main();  // the first active camera of the scene
    // Screen pixels (origin top left) and depth; nullopt behind the camera.
    std::optional<Vec3> WorldToScreenPoint(Vec3 world) const;
};

// The camera's full-screen flash; the host draws it by the game time since it was switched on.
// Switched on again sooner than a third of a second after the last start, it does not start
// over: nothing flashes more than three times a second.
class FlashFilter : public Component {
public:
    void OnEnable() override;
    double enabledAt() const { return enabledAt_; }

    // How strongly the flash shows this many game seconds after it went on, 0..1: a glow that
    // fades within kGlowSeconds, or, with reduced motion, a steady tint while the filter is on.
    static float Strength(double age, bool reducedMotion);
    static constexpr float kGlowSeconds = 0.5f;
    static constexpr float kSteadyTint = 0.3f;

private:
    double enabledAt_ = 0;
    bool started_ = false;
};

struct Material {
    std::string mainTexture;  // texture name under assets/textures
    std::string shader = "Standard";
    Color color = Color::White();
    void SetTexture(const std::string& property, const std::string& texture) {
        if (property == "_MainTex") mainTexture = texture;
    }
};

enum class MeshKind { Sphere, Box, Ring, Plane, Quad };

class MeshFilter : public Component {
public:
    MeshKind kind = MeshKind::Box;
    std::string meshName() const;
};

class Renderer : public Component {
public:
    std::shared_ptr<Material> material = std::make_shared<Material>();
    int lightmapIndex = -1;
    Vec4 lightmapScaleOffset{1, 1, 0, 0};
};
class MeshRenderer : public Renderer {};
class SpriteRenderer : public Renderer {};

class Animator : public Component {
public:
    std::string state;
    int layer = 0;
    float normalizedTime = 0;
    void Play(const std::string& stateName, int layer_, float normalizedTime_) {
        state = stateName;
        layer = layer_;
        normalizedTime = normalizedTime_;
    }
    void Advance(float seconds) { normalizedTime += seconds; }
};

class AudioSource : public Component {
public:
    std::string clip;
    bool loop = true;
    float volume = 1;
    void Play() {
        playing_ = true;
        ++plays_;
    }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    int playCount() const { return plays_; }

private:
    bool playing_ = false;
    int plays_ = 0;
};

// Every vibration is counted, and made by the installed host if there is one.
class Handheld {
public:
    static void Vibrate();
    static int vibrationCount();
    // Replaces the host; nullptr leaves only the count.
    static void Install(std::unique_ptr<VibrationHost> host);
    static void ResetForTests();
};

// The touch-gesture facility; the game only flips its user-interface mode.
class TouchGesture : public Component {
public:
    bool uiMode = false;
};

}  // namespace eng
