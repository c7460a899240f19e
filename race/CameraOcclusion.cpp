#include "race/CameraOcclusion.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"
#include "engine/Time.h"

namespace {

// Where a mesh stands, read once: a sight line asks for its distance at up to 400 points.
struct Placement {
    eng::Vec3 scale;
    eng::Quat inverse;
    eng::Vec3 position;
};

// Distance from a point to the mesh's surface in world units, negative inside; unit meshes as the
// renderer draws them: Box 1x1x1, Sphere of diameter 1, Ring a torus of radius 0.42 and tube 0.08.
float Distance(eng::MeshKind kind, const Placement& at, eng::Vec3 p) {
    const eng::Vec3 s = at.scale;
    const eng::Vec3 q = at.inverse * (p - at.position);
    switch (kind) {
        case eng::MeshKind::Box: {
            const eng::Vec3 d{std::fabs(q.x) - std::fabs(s.x) / 2, std::fabs(q.y) - std::fabs(s.y) / 2,
                              std::fabs(q.z) - std::fabs(s.z) / 2};
            const eng::Vec3 out{std::max(d.x, 0.0f), std::max(d.y, 0.0f), std::max(d.z, 0.0f)};
            return out.Magnitude() + std::min(std::max({d.x, d.y, d.z}), 0.0f);
        }
        case eng::MeshKind::Sphere:
            return q.Magnitude() - 0.5f * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        case eng::MeshKind::Ring: {
            const float span = std::max(std::fabs(s.x), std::fabs(s.y));
            const float rho = std::sqrt(q.x * q.x + q.y * q.y);
            const float across = rho - 0.42f * span;
            return std::sqrt(across * across + q.z * q.z) - 0.08f * span;
        }
        default:
            return 1e9f;
    }
}

struct Bounds {
    eng::Vec3 min, max;
};

// The box around a unit mesh as Distance reckons its shape, turned and placed: Box and Sphere
// within half their scale, the Ring's torus within half its span across and 0.08 of it deep.
Bounds MeshBounds(eng::MeshKind kind, eng::Quat rotation, eng::Vec3 scale, eng::Vec3 position) {
    eng::Vec3 half{std::fabs(scale.x) / 2, std::fabs(scale.y) / 2, std::fabs(scale.z) / 2};
    if (kind == eng::MeshKind::Sphere) {
        const float r = std::max({half.x, half.y, half.z});
        return {position - eng::Vec3{r, r, r}, position + eng::Vec3{r, r, r}};
    }
    if (kind == eng::MeshKind::Ring) {
        const float span = std::max(std::fabs(scale.x), std::fabs(scale.y));
        half = {0.5f * span, 0.5f * span, 0.08f * span};
    }
    auto abs = [](eng::Vec3 v) { return eng::Vec3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; };
    const eng::Vec3 ax = abs(rotation * eng::Vec3{1, 0, 0}), ay = abs(rotation * eng::Vec3{0, 1, 0}),
                    az = abs(rotation * eng::Vec3{0, 0, 1});
    const eng::Vec3 extent = ax * half.x + ay * half.y + az * half.z;
    return {position - extent, position + extent};
}

float BoxDistance(const Bounds& b, eng::Vec3 p) {
    const eng::Vec3 d{std::max({b.min.x - p.x, 0.0f, p.x - b.max.x}), std::max({b.min.y - p.y, 0.0f, p.y - b.max.y}),
                      std::max({b.min.z - p.z, 0.0f, p.z - b.max.z})};
    return d.Magnitude();
}

// The part [from, to] of the segment from a along d (0 to 1) that runs inside the box grown by
// margin; false when none does.
bool Clip(const Bounds& b, float margin, eng::Vec3 a, eng::Vec3 d, float& from, float& to) {
    const float lo[] = {b.min.x - margin, b.min.y - margin, b.min.z - margin};
    const float hi[] = {b.max.x + margin, b.max.y + margin, b.max.z + margin};
    const float start[] = {a.x, a.y, a.z}, along[] = {d.x, d.y, d.z};
    for (int k = 0; k < 3; ++k) {
        if (!(lo[k] <= hi[k])) return true;  // not finite: the whole line is walked
        if (along[k] == 0) {
            if (start[k] < lo[k] || start[k] > hi[k]) return false;
            continue;
        }
        float t0 = (lo[k] - start[k]) / along[k], t1 = (hi[k] - start[k]) / along[k];
        if (t0 > t1) std::swap(t0, t1);
        from = std::max(from, t0);
        to = std::min(to, t1);
    }
    if (!(from <= to)) {
        // Not finite on the way: walk it all rather than trust the clip.
        if (std::isnan(from) || std::isnan(to)) {
            from = 0;
            to = 1;
            return true;
        }
        return false;
    }
    return true;
}

// How far the closest point of the segment from a to b lies from p.
float SegmentDistance(eng::Vec3 a, eng::Vec3 b, eng::Vec3 p) {
    const eng::Vec3 ab = b - a;
    const float length2 = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
    const eng::Vec3 ap = p - a;
    const float along =
        length2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y + ap.z * ab.z) / length2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * along)).Magnitude();
}

// Whether the mesh hangs over the ball below the camera's height: the column straight up from the
// ball to the camera's height, walked in steps shorter than the ball, enters it.
bool Overhangs(eng::MeshKind kind, const Placement& at, eng::Vec3 camera, eng::Vec3 ball, float ballRadius) {
    const float height = camera.y - ball.y;
    if (!(height > 0) || !std::isfinite(height) || !(ballRadius > 0)) return false;
    const int steps = static_cast<int>(std::clamp(height / (ballRadius * 0.5f), 1.0f, 400.0f));
    for (int i = 0; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        if (Distance(kind, at, {ball.x, ball.y + height * f, ball.z}) < 0) return true;
    }
    return false;
}

}  // namespace

bool CameraOcclusion::Occludes(const eng::GameObject& object, eng::MeshKind kind, eng::Vec3 camera, eng::Vec3 ball,
                               float ballRadius) {
    const eng::Transform& t = object.transform();
    const eng::Vec3 scale = t.lossyScale();
    const eng::Vec3 position = t.position();
    // Every unit mesh lies within half a unit cube's diagonal of its centre: a mesh that far from
    // the camera, or from the whole sight line, is nowhere near either, with room to spare for
    // rounding. Most solids are, so their turn is read only for the few that are not.
    const float reach = 0.5f * std::sqrt(3.0f) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    bool nearCamera = !((camera - position).Magnitude() - reach > kCameraMargin + 0.01f);
    // The sight line as a tube as wide as the ball, walked in steps shorter than the ball.
    const eng::Vec3 line = ball - camera;
    const float length = line.Magnitude();
    // A track data file may place things anywhere: no sight line, no occluder.
    bool nearLine = std::isfinite(length) && ballRadius > 0 &&
                    !(SegmentDistance(camera, ball, position) - reach > ballRadius * 1.01f + 0.01f);
    // A bar the ball skims under hides the way on behind its face long before the sight line
    // meets it, and the camera following above the ball flies into it next: it fades too.
    const eng::Vec3 above{ball.x, camera.y, ball.z};
    const bool nearColumn = camera.y > ball.y && !(SegmentDistance(ball, above, position) - reach > 0.01f);
    if (!nearCamera && !nearLine && !nearColumn) return false;
    const eng::Quat rotation = t.rotation();
    if (nearColumn && Overhangs(kind, {scale, rotation.Inverse(), position}, camera, ball, ballRadius)) return true;
    // Closer in: the box around the mesh as it stands. The mesh lies inside it, so a point away
    // from the box is at least that far from the mesh, and only the stretch of the line that
    // passes within a ball's width of the box needs walking.
    const Bounds box = MeshBounds(kind, rotation, scale, position);
    const float slack = 0.01f + 1e-5f * (std::fabs(position.x) + std::fabs(position.y) + std::fabs(position.z) + reach);
    if (nearCamera && BoxDistance(box, camera) - slack > kCameraMargin + 0.01f) nearCamera = false;
    float from = 0, to = 1;
    if (nearLine) nearLine = Clip(box, ballRadius * 1.01f + 0.01f + slack, camera, line, from, to);
    if (!nearCamera && !nearLine) return false;
    const Placement at{scale, rotation.Inverse(), position};
    if (nearCamera && Distance(kind, at, camera) < kCameraMargin) return true;
    if (!nearLine) return false;
    const float ratio = length / (ballRadius * 0.5f);
    const int steps = std::isfinite(ratio) ? static_cast<int>(std::clamp(ratio, 1.0f, 400.0f)) : 400;
    const auto stepsF = static_cast<float>(steps);
    const int first = std::max(1, static_cast<int>(std::floor(from * stepsF)) - 1);
    const int last = std::min(steps, static_cast<int>(std::ceil(to * stepsF)) + 1);
    for (int i = first; i <= last; ++i) {
        const float f = static_cast<float>(i) / stepsF;
        // Near the camera the tube narrows to nothing: there the view is wide around the line.
        if (Distance(kind, at, camera + line * f) < ballRadius * f) return true;
    }
    return false;
}

namespace {

// Half a unit cube's diagonal times the largest scale: every unit mesh lies within it of its
// centre, as Occludes reckons.
float Reach(eng::Vec3 scale) {
    return 0.5f * std::sqrt(3.0f) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

}  // namespace

void CameraOcclusion::Start() {
    if (watch_ < 0) watch_ = gameObject().scene().WatchPlaces();
    Gather();
}

void CameraOcclusion::OnDestroy() {
    gameObject().scene().UnwatchPlaces(watch_);
    watch_ = -1;
}

void CameraOcclusion::Gather() {
    for (uint32_t id = 0; id < solids_.size(); ++id) grid_.Remove(id);
    solids_.clear();
    ids_.clear();
    fading_.clear();
    const eng::GameObject* ball = target.get();
    for (auto& root : gameObject().scene().roots()) {
        for (auto* r : root->GetComponentsInChildren<eng::MeshRenderer>(true)) {
            const auto* filter = r->gameObject().GetComponent<eng::MeshFilter>();
            if (!filter || filter->kind == eng::MeshKind::Plane || filter->kind == eng::MeshKind::Quad) continue;
            bool own = false;
            for (const eng::GameObject* o = &r->gameObject(); o; o = o->parent())
                if (o == ball) own = true;
            if (own) continue;
            ids_[r] = static_cast<uint32_t>(solids_.size());
            solids_.push_back({r->handle<eng::MeshRenderer>(), {}, nullptr, nullptr, 1});
            File(static_cast<uint32_t>(solids_.size() - 1));
        }
    }
    // What moved before this is filed where it stands now.
    if (watch_ >= 0) gameObject().scene().TakeMoved(watch_, moved_);
    moved_.clear();
}

void CameraOcclusion::File(uint32_t id) {
    const eng::MeshRenderer* r = solids_[id].renderer.get();
    if (!r) {
        grid_.Remove(id);
        return;
    }
    const eng::Transform& t = r->gameObject().transform();
    const eng::Vec3 at = t.position();
    const float reach = Reach(t.lossyScale());
    grid_.Place(id, {at - eng::Vec3{reach, reach, reach}, at + eng::Vec3{reach, reach, reach}});
}

void CameraOcclusion::Refile() {
    if (watch_ < 0) {  // no watch to be had: every solid is filed again
        for (uint32_t id = 0; id < solids_.size(); ++id) File(id);
        return;
    }
    gameObject().scene().TakeMoved(watch_, moved_);
    for (auto& object : moved_)
        for (auto* r : object->GetComponentsInChildren<eng::MeshRenderer>(true))
            if (auto it = ids_.find(r); it != ids_.end() && solids_[it->second].renderer.get() == r) File(it->second);
    moved_.clear();
}

void CameraOcclusion::Near(eng::Vec3 camera, eng::Vec3 ball, std::vector<uint32_t>& out) {
    // Occludes rules out any solid whose reach stays this far from the camera and from the sight
    // line; a unit more keeps rounding on the safe side.
    const float margin = std::max(kCameraMargin + 0.01f, targetRadius * 1.01f + 0.01f) + 1;
    const eng::Vec3 pad{margin, margin, margin};
    const eng::Vec3 low{std::min(camera.x, ball.x), std::min(camera.y, ball.y), std::min(camera.z, ball.z)};
    const eng::Vec3 high{std::max(camera.x, ball.x), std::max(camera.y, ball.y), std::max(camera.z, ball.z)};
    grid_.Query({low - pad, high + pad}, out);
}

bool CameraOcclusion::Encloses(const eng::GameObject& object, eng::MeshKind kind, eng::Vec3 point) {
    const eng::Transform& t = object.transform();
    const eng::Vec3 scale = t.lossyScale(), position = t.position();
    if ((point - position).Magnitude() > Reach(scale)) return false;
    return Distance(kind, {scale, t.rotation().Inverse(), position}, point) < 0;
}

bool CameraOcclusion::Occluding(Fade& fade, eng::Vec3 camera, eng::Vec3 ball) {
    auto* r = fade.renderer.get();
    eng::MeshFilter* filter = fade.filter.get();
    if (!filter || filter->destroyed()) {
        filter = r->gameObject().GetComponent<eng::MeshFilter>();
        fade.filter = filter ? filter->handle<eng::MeshFilter>() : eng::Handle<eng::MeshFilter>();
    }
    return r->gameObject().activeInHierarchy() && filter &&
           Occludes(r->gameObject(), filter->kind, camera, ball, targetRadius);
}

std::vector<eng::MeshRenderer*> CameraOcclusion::InTheWay(eng::Vec3 camera, eng::Vec3 ball) {
    Refile();
    Near(camera, ball, near_);
    std::vector<eng::MeshRenderer*> out;
    for (uint32_t id : near_)
        if (solids_[id].renderer.get() && Occluding(solids_[id], camera, ball))
            out.push_back(solids_[id].renderer.get());
    return out;
}

void CameraOcclusion::LateUpdate() {
    const eng::GameObject* ball = target.get();
    if (!ball) return;
    const eng::Vec3 camera = transform().position();
    const eng::Vec3 at = ball->transform().position();
    if (auto* lens = gameObject().GetComponent<eng::Camera>()) {
        if (defaultNear_ < 0) defaultNear_ = lens->nearClip;
        const float clear = (at - camera).Magnitude() - targetRadius;
        if (std::isfinite(clear)) lens->nearClip = std::clamp(clear / 2, 0.01f, defaultNear_);
    }
    Refile();
    Near(camera, at, near_);
    // Away from the sight line a solid at full strength stays as it is: only those near it and
    // those still fading back take a step.
    look_ = near_;
    look_.insert(look_.end(), fading_.begin(), fading_.end());
    std::sort(look_.begin(), look_.end());
    look_.erase(std::unique(look_.begin(), look_.end()), look_.end());
    fading_.clear();
    const float dt = eng::Time::deltaTime();
    for (uint32_t id : look_) {
        Fade& fade = solids_[id];
        auto* r = fade.renderer.get();
        if (!r || !r->material) continue;
        const bool occluding = Occluding(fade, camera, at);
        // From inside a solid only its inner faces would show, a veil of its colour over the view.
        const auto* filter = fade.filter.get();
        const bool around = occluding && filter && Encloses(r->gameObject(), filter->kind, camera);
        Step(fade, occluding ? (around ? 0.0f : kFadedAlpha) : 1.0f, dt);
        if (fade.alpha < 1) fading_.push_back(id);
    }
}

void CameraOcclusion::Step(Fade& fade, float goal, float dt) {
    eng::MeshRenderer& r = *fade.renderer.get();
    // Someone else gave the renderer a new look: that is the look to fade from now.
    if (r.material != fade.faded && r.material != fade.original) {
        fade.original = r.material;
        fade.faded.reset();
    }
    if (!fade.original) fade.original = r.material;
    const float rate = (1 - kFadedAlpha) / (goal < fade.alpha ? kFadeOutSeconds : kFadeInSeconds);
    fade.alpha = fade.alpha > goal ? std::max(goal, fade.alpha - rate * dt) : std::min(goal, fade.alpha + rate * dt);
    if (fade.alpha >= 1) {
        r.material = fade.original;
        fade.faded.reset();
        return;
    }
    if (!fade.faded) fade.faded = std::make_shared<eng::Material>(*fade.original);
    fade.faded->color = fade.original->color;
    fade.faded->color.a = fade.original->color.a * fade.alpha;
    r.material = fade.faded;
}
