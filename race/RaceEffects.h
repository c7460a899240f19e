#pragma once
// What the race shows besides the rules: a burst where a ring is passed, streaks past the ball
// while a ring's boost lasts (whenever the ball's boost particle is on), and the ball breaking
// apart and the view shaking when a run is lost (the finish has the win panel's confetti,
// race/WinConfetti). It only watches the run
// (the ring count, the run's phase, the particle) and moves its own pieces; nothing it does
// changes the race. With reduced motion the shake is left out; nothing here flashes.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

class PlayerController;

class RaceEffects : public eng::Component {
public:
    enum class Kind { Burst, Streak, Shard };

    void Start() override;
    void LateUpdate() override;

    // Pieces of a kind on show now, for tests.
    int Showing(Kind kind) const;
    // How far the view is shaken off its place now.
    float ShakeOffset() const { return shakeOffset_; }

    static constexpr int kBurstPieces = 14, kStreaks = 8, kShards = 10;
    static constexpr float kBurstSeconds = 0.45f, kShardSeconds = 0.9f;
    static constexpr float kShakeSeconds = 0.35f;
    // A streak runs past the ball and fades in this long: slower than three times a second.
    static constexpr float kStreakCycle = 0.4f;

private:
    struct Piece {
        eng::Handle<eng::GameObject> object;
        Kind kind = Kind::Burst;
        eng::Vec3 velocity{}, spin{};
        eng::Color color{};
        float age = 0, life = 0, size = 1;
        bool alive = false;
    };
    Piece* Spare(Kind kind);
    void Launch(Kind kind, eng::Vec3 at, eng::Vec3 velocity, float life, eng::Color color, float size);
    void Burst(eng::Vec3 at, float forward);
    void BreakApart(eng::Vec3 at);
    void MovePieces(float dt);
    void MoveStreaks(float dt, bool boosting);
    void Shake(float dt);
    float Unit();  // 0..1, from the effects' own numbers

    eng::Handle<PlayerController> player_;
    std::vector<Piece> pieces_;
    int rings_ = 0;
    int phase_ = -1;  // the run's phase last frame
    int levelAtPlay_ = 0;
    float streakTime_ = 0;
    float shakeAge_ = -1, shakeOffset_ = 0;
    eng::Vec3 cameraRest_{};
    uint64_t random_ = 0x5EED5EEDull;
};
