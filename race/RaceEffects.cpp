/*
 * Turns changes between two frames into moving pieces drawn from a fixed pool. LateUpdate compares
 * the ring count and the run's phase with those it kept from the frame before, and starts a burst
 * or the break-up when they differ. Sparks and shards are launched once, then aged by MovePieces
 * until they return to the pool. Streaks take no part in that: MoveStreaks works out their place
 * from the boost's running time. The camera shake keeps its own clock and puts the camera back
 * when it ends.
 */
#include "race/RaceEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/Accessibility.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/GameManager.h"
#include "race/CameraController.h"
#include "race/PlayerController.h"

namespace {

constexpr float kGravity = 30;
constexpr float kShakeReach = 0.8f;  // world units at the shake's start
constexpr eng::Color kGold{1, 0.93f, 0.45f, 1};
constexpr eng::Color kStreak{0.7f, 0.95f, 1, 0.8f};
constexpr eng::Color kShard{0.92f, 0.92f, 0.95f, 1};

eng::MeshKind MeshOf(RaceEffects::Kind kind) {
    switch (kind) {
        case RaceEffects::Kind::Burst:
            return eng::MeshKind::Sphere;
        default:
            return eng::MeshKind::Box;
    }
}

}  // namespace

// A xorshift generator with a fixed start, so the sequence is the same each time. Its state must
// not be 0, for it would then stay 0 for good.
float RaceEffects::Unit() {
    // Our own numbers: the game's random draws (the runners' scores) stay as they would be.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 7;
    random_ ^= random_ << 17;
    // The top 24 bits divided by 2^24 fit a float exactly, so the result can be 0 but never
    // reaches 1.
    return static_cast<float>(random_ >> 40) / static_cast<float>(1 << 24);
}

void RaceEffects::Start() {
    if (auto* ball = gameObject().scene().Find("Player"))
        if (auto* pc = ball->GetComponent<PlayerController>()) player_ = pc->handle<PlayerController>();
    // Every piece is made once, hidden, and used again.
    const std::pair<Kind, int> pool[] = {{Kind::Burst, kBurstPieces}, {Kind::Streak, kStreaks}, {Kind::Shard, kShards}};
    // Makes 14 + 8 + 10 = 32 objects. The pool does not grow afterwards, which keeps the pointers
    // given out by Spare valid.
    for (const auto& [kind, count] : pool)
        for (int i = 0; i < count; ++i) {
            auto& o = gameObject().scene().CreateObject("Effect", &gameObject());
            o.AddComponent<eng::MeshFilter>().kind = MeshOf(kind);
            o.AddComponent<eng::MeshRenderer>();
            o.SetActive(false);
            Piece p;
            p.object = o.handle();
            p.kind = kind;
            pieces_.push_back(p);
        }
}

// Asks the objects rather than the alive flag, because streaks are shown without ever being marked
// alive.
int RaceEffects::Showing(Kind kind) const {
    int n = 0;
    for (const Piece& p : pieces_)
        if (p.kind == kind && p.object && p.object->activeSelf()) ++n;
    return n;
}

RaceEffects::Piece* RaceEffects::Spare(Kind kind) {
    for (Piece& p : pieces_)
        if (p.kind == kind && !p.alive && p.object) return &p;
    return nullptr;
}

void RaceEffects::Launch(Kind kind, eng::Vec3 at, eng::Vec3 velocity, float life, eng::Color color, float size) {
    Piece* p = Spare(kind);
    // With no spare piece the launch is dropped. The pool holds exactly one burst, so a ring
    // passed while the last sparks still fly adds none.
    if (!p) return;
    p->alive = true;
    p->age = 0;
    p->life = life;
    p->velocity = velocity;
    p->color = color;
    p->size = size;
    // Degrees per second about each axis, from -360 up to 360.
    p->spin = {Unit() * 720 - 360, Unit() * 720 - 360, Unit() * 720 - 360};
    eng::GameObject& o = *p->object;
    o.transform().SetPosition(at);
    o.transform().localScale = {size, size, size};
    if (auto* r = o.GetComponent<eng::MeshRenderer>()) r->material->color = color;
    o.SetActive(true);
}

void RaceEffects::Burst(eng::Vec3 at, float forward) {
    // A ring of sparks across the ring's face, carried along a little so the camera sees them.
    for (int i = 0; i < kBurstPieces; ++i) {
        // Each spark has a slot of 360 / 14, about 25.7 degrees, and strays over at most half of
        // it, so the ring looks uneven but has no large gaps.
        const float a = 6.2831853f * (static_cast<float>(i) + Unit() * 0.5f) / kBurstPieces;
        const float speed = 16 + 8 * Unit();
        // The ball's speed already includes the ring's boost here: at 35 the sparks travel 31.5
        // forward and drop behind slowly.
        Launch(Kind::Burst, at, {std::cos(a) * speed, std::sin(a) * speed, forward * 0.9f}, kBurstSeconds, kGold, 0.9f);
    }
}

void RaceEffects::BreakApart(eng::Vec3 at) {
    if (auto* pc = player_.get())
        if (auto* model = pc->model.get()) model->SetActive(false);
    for (int i = 0; i < kShards; ++i) {
        // Sideways is even, height leans upwards (-0.3 to 1.2) and depth leans backwards (-1.4 to
        // 0.6), against the flight.
        const eng::Vec3 out{Unit() * 2 - 1, Unit() * 1.5f - 0.3f, Unit() * 2 - 1.4f};
        Launch(Kind::Shard, at + out * 0.6f, out * (8 + 6 * Unit()) + eng::Vec3{0, 6, 0}, kShardSeconds, kShard,
               0.45f + 0.35f * Unit());
    }
    // Leaves before the shake is armed; the shards fly with reduced motion too.
    if (eng::Accessibility::reducedMotion()) return;
    if (auto* cam = CameraController::instance) {
        // The resting place must be noted before the first offset, since Shake measures from it
        // and returns to it.
        cameraRest_ = cam->transform().position();
        shakeAge_ = 0;
    }
}

void RaceEffects::MovePieces(float dt) {
    for (Piece& p : pieces_) {
        if (!p.alive || p.kind == Kind::Streak || !p.object) continue;
        p.age += dt;
        eng::GameObject& o = *p.object;
        if (p.age >= p.life) {
            p.alive = false;
            o.SetActive(false);
            continue;
        }
        // Falls from 1 at launch to 0 at the end of life; size and fade follow it.
        const float left = 1 - p.age / p.life;
        if (p.kind == Kind::Shard) p.velocity.y -= kGravity * dt;
        eng::Vec3 at = o.transform().position() + p.velocity * dt;
        if (p.kind == Kind::Shard && at.y < 0.2f) {  // shards come to rest on the ground
            at.y = 0.2f;
            // A shard landing at 10 downwards keeps 4 of it and leaves upwards at 1.2, while its
            // sideways speed falls to 0.4 of what it was.
            p.velocity = p.velocity * 0.4f;
            p.velocity.y = std::fabs(p.velocity.y) * 0.3f;
        }
        o.transform().SetPosition(at);
        // Worked out from the age instead of added up, so the turn does not depend on how the
        // frames were divided.
        o.transform().SetEulerAngles(p.spin * p.age);
        // Sparks shrink towards 0.4 of their size; shards keep theirs.
        const float size = p.kind == Kind::Burst ? p.size * (0.4f + 0.6f * left) : p.size;
        o.transform().localScale = {size, size, size};
        if (auto* r = o.GetComponent<eng::MeshRenderer>()) {
            // A fade out, never back in: nothing blinks.
            eng::Color c = p.color;
            // Full strength until a third of the life is left: a spark of 0.45 s starts to fade at
            // 0.3 s.
            c.a = p.color.a * std::min(1.0f, left * 3);
            r->material->color = c;
        }
    }
}

void RaceEffects::MoveStreaks(float dt, bool boosting) {
    auto* pc = player_.get();
    // Back to 0 between boosts, so each boost starts its streaks from the same places.
    streakTime_ = boosting ? streakTime_ + dt : 0;
    const eng::Vec3 ball = pc ? pc->transform().position() : eng::Vec3{};
    int i = 0;
    for (Piece& p : pieces_) {
        if (p.kind != Kind::Streak || !p.object) continue;
        eng::GameObject& o = *p.object;
        if (!boosting) {
            if (o.activeSelf()) o.SetActive(false);
            ++i;
            continue;
        }
        // Each streak starts beside the ball and slides back past it, one after another.
        const float phase = std::fmod(streakTime_ / kStreakCycle + static_cast<float>(i) / kStreaks, 1.0f);
        // 0.382 of a turn is about 137.5 degrees, which sets successive streaks well apart around
        // the ball.
        const float a = 6.2831853f * (static_cast<float>(i) * 0.382f);
        // Distances of 1.6, 2.0 and 2.4 in turn.
        const float reach = 1.6f + 0.8f * static_cast<float>(i % 3) / 2;
        o.transform().SetPosition(ball + eng::Vec3{std::cos(a) * reach, std::sin(a) * reach, -1 - 7 * phase});
        o.transform().SetRotation({});
        o.transform().localScale = {0.12f, 0.12f, 2.5f};
        if (auto* r = o.GetComponent<eng::MeshRenderer>()) {
            eng::Color c = kStreak;
            // The sine is 0 at both ends of the run, which hides the jump from 8 units behind the
            // ball back to 1.
            c.a = kStreak.a * std::sin(3.1415927f * phase);  // grows in and out along its run, never a blink
            r->material->color = c;
        }
        if (!o.activeSelf()) o.SetActive(true);
        ++i;
    }
}

void RaceEffects::Shake(float dt) {
    auto* cam = CameraController::instance;
    // A negative age means no shake is running.
    if (shakeAge_ < 0 || !cam) return;
    shakeAge_ += dt;
    // Reduced motion switched on during a shake ends it at once, with the camera back in place.
    if (shakeAge_ >= kShakeSeconds || eng::Accessibility::reducedMotion()) {
        cam->transform().SetPosition(cameraRest_);
        shakeAge_ = -1;
        shakeOffset_ = 0;
        return;
    }
    // The camera stands still once a run has ended, so the offset is ours alone.
    shakeOffset_ = kShakeReach * (1 - shakeAge_ / kShakeSeconds);
    // Two unrelated frequencies keep the view from swinging along one line. The offset is added to
    // the resting place, not to the current one, so it cannot drift.
    const eng::Vec3 off{std::sin(shakeAge_ * 97.0f), std::sin(shakeAge_ * 131.0f + 1), 0};
    cam->transform().SetPosition(cameraRest_ + off * shakeOffset_);
}

void RaceEffects::LateUpdate() {
    const float dt = eng::Time::deltaTime();
    GameManager* gm = GameManager::_gameManager;
    PlayerController* pc = player_.get();
    if (gm && pc) {
        const eng::Vec3 ball = pc->transform().position();
        // Only a rise counts; when the count drops back, rings_ follows it without a burst.
        if (gm->annulusCount > rings_) Burst(ball, pc->speed);
        rings_ = gm->annulusCount;
        const int phase = static_cast<int>(gm->gameState);
        // The finish raises the race level; a crash or a fall does not (a crash may already have
        // settled to none within its frame, as the finish does).
        if (phase_ == static_cast<int>(GameState::Playing) && gm->gameState != GameState::Playing &&
            gm->GetLevel() <= levelAtPlay_)
            BreakApart(ball);
        // Notes the level as play begins, for the comparison above when it ends. Both need the old
        // phase_, so it is stored after them.
        if (gm->gameState == GameState::Playing && phase_ != phase) levelAtPlay_ = gm->GetLevel();
        phase_ = phase;
        MoveStreaks(dt, pc->Particle && pc->Particle->activeSelf());
    }
    // Outside the check, so pieces in flight and a running shake finish even without a ball or
    // manager.
    MovePieces(dt);
    Shake(dt);
}
