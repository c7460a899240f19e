#include "engine/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Rendering.h"
#include "engine/Time.h"

namespace eng::gl {

std::optional<double> SceneRenderer::FlashAge() {
    Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    // The first filter that is on decides the age; later ones on the same camera are not looked
    // at.
    for (auto* f : camera->gameObject().GetComponents<FlashFilter>())
        if (f->isActiveAndEnabled()) return Time::time() - f->enabledAt();
    return std::nullopt;
}

// A hidden world is not gathered, so its clear uses the background of the last Gather.
void SceneRenderer::Draw(Scene& scene, int screenWidth, int screenHeight, bool hidden) {
    if (!hidden) Gather(scene, screenWidth, screenHeight);
    DrawGathered(screenWidth, screenHeight, hidden);
}

void SceneRenderer::Gather(Scene& scene, int screenWidth, int screenHeight) {
    opaque_.clear();
    translucent_.clear();
    Camera* camera = Camera::main();
    background_ = camera ? camera->background : Color{0.12f, 0.12f, 0.14f, 1};
    seen_ = camera && screenWidth > 0 && screenHeight > 0;
    if (!seen_) return;

    const Transform& ct = camera->transform();
    const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    viewProjection_ = Mat4::Perspective(camera->fieldOfView, aspect, camera->nearClip, camera->farClip) *
                      Mat4::View(ct.position(), ct.rotation());
    View view;
    view.position = ct.position();
    eye_ = view.position;
    view.inverse = ct.rotation().Inverse();
    view.tanY = std::tan(camera->fieldOfView * 3.14159265f / 360.0f);
    view.tanX = view.tanY * aspect;
    view.pixelsPerUnit = static_cast<float>(screenHeight) / 2 / view.tanY;
    view.farClip = camera->farClip;
    view.nearest = camera->nearClip * std::sqrt(1 + view.tanX * view.tanX + view.tanY * view.tanY);
    for (auto& root : scene.roots()) Collect(*root, view);
    // Nearest first; floors after what stands on them, since most of a floor's far part is hidden,
    // and a marking laid on a floor before the floor.
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        const bool fa = a.mesh == MeshKind::Plane, fb = b.mesh == MeshKind::Plane;
        if (fa != fb) return fb;
        if (fa && a.height != b.height) return a.height > b.height;
        return a.depth < b.depth;
    });
    if (shortcuts_) CutHiddenFloors(view);
    if (shortcuts_ && covering_) {
        covering_->Begin(screenWidth, screenHeight, camera->nearClip);
        CutCovered(opaque_, true);
        CutCovered(translucent_, false);
    }
}

namespace {

// A plane lying flat and square to the world's axes, as level floors are: where it lies.
std::optional<Floor> FlatFloor(const Transform& t) {
    const Quat q = t.rotation();
    if (std::fabs(q.x) > 1e-6f || std::fabs(q.y) > 1e-6f || std::fabs(q.z) > 1e-6f) return std::nullopt;
    const Vec3 at = t.position(), size = t.lossyScale();
    const float hx = std::fabs(size.x) / 2, hz = std::fabs(size.z) / 2;
    return Floor{{at.x - hx, at.z - hz, at.x + hx, at.z + hz}, at.y};
}

}  // namespace

// The floors come last, the highest first: each is cut by those drawn before it.
void SceneRenderer::CutHiddenFloors(const View& view) {
    const auto first =
        std::find_if(opaque_.begin(), opaque_.end(), [](const Item& i) { return i.mesh == MeshKind::Plane; });
    if (first == opaque_.end()) return;
    const FloorView seen{view.position.x, view.position.y, view.position.z, view.nearest};
    std::vector<Item> floors(first, opaque_.end());
    opaque_.erase(first, opaque_.end());
    std::vector<Floor> above;
    for (const Item& item : floors) {
        const std::optional<Floor> floor = FlatFloor(item.object->transform());
        // A textured floor's picture would need its texture cut too: drawn whole.
        if (!floor || !item.material->mainTexture.empty()) {
            opaque_.push_back(item);
        } else {
            std::vector<Floor> higher;
            for (const Floor& f : above)
                if (f.height > floor->height) higher.push_back(f);
            const std::vector<FloorRect> parts = OpenParts(*floor, higher, seen);
            if (parts.size() == 1 && parts.front() == floor->rect) {
                opaque_.push_back(item);
            } else {
                for (const FloorRect& r : parts) {
                    Item part = item;
                    part.part = true;
                    part.rect = r;
                    opaque_.push_back(part);
                }
            }
        }
        if (floor) above.push_back(*floor);
    }
}

Mat4 SceneRenderer::Model(const Item& item) const {
    const Transform& t = item.object->transform();
    if (!item.part) return Mat4::TRS(t.position(), t.rotation(), t.lossyScale());
    const FloorRect& r = item.rect;
    const Vec3 at = t.position(), size = t.lossyScale();
    return Mat4::TRS({(r.x0 + r.x1) / 2, at.y, (r.y0 + r.y1) / 2}, t.rotation(), {r.x1 - r.x0, size.y, r.y1 - r.y0});
}

// The opaque things come nearest first, so the covers of what is nearer are known before what
// stands behind it is held to what they leave.
void SceneRenderer::CutCovered(std::vector<Item>& items, bool opaque) {
    std::vector<Item> kept;
    kept.reserve(items.size());
    for (Item& item : items) {
        const Held held =
            covering_->Hold(viewProjection_ * Model(item), item.mesh, opaque && item.mesh == MeshKind::Box);
        if (held.hidden) continue;
        item.scissors = held.count;
        item.scissor = held.boxes;
        kept.push_back(item);
    }
    items.swap(kept);
}

void SceneRenderer::DrawGathered(int screenWidth, int screenHeight, bool hidden) {
    glViewport(0, 0, screenWidth, screenHeight);
    glClearColor(background_.r, background_.g, background_.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (hidden || !seen_) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Flat meshes show both faces; closed ones only their outer faces, so the inner half of a
    // ball or a ring is never rasterised.
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    culling_ = 0;
    glDisable(GL_BLEND);
    glVertexAttrib4f(Shader::kColor, 1, 1, 1, 1);
    for (const Item& item : opaque_) DrawHeld(item);
    // Sprites and translucent materials after the solid world, without writing depth.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Item& item : translucent_) DrawHeld(item);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

void SceneRenderer::DrawHeld(const Item& item) {
    if (!item.scissors) {
        DrawItem(item, viewProjection_);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    for (size_t i = 0; i < item.scissors; ++i) {
        const ScreenBox& b = item.scissor[i];
        glScissor(static_cast<GLint>(b.x0), static_cast<GLint>(b.y0), static_cast<GLsizei>(b.x1 - b.x0),
                  static_cast<GLsizei>(b.y1 - b.y0));
        DrawItem(item, viewProjection_);
    }
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::SetCulling(const Item& item) {
    // 0 is off, 1 keeps counter-clockwise faces, 2 clockwise ones. Going from 1 to 2 changes only
    // the winding, as culling is already on.
    const int want = !item.closed || !shortcuts_ ? 0 : item.mirrored ? 2 : 1;
    if (want == culling_) return;
    if (want == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        if (culling_ == 0) glEnable(GL_CULL_FACE);
        // The view mirrors the engine's left-handed space, which turns the meshes' outer faces
        // counter-clockwise on screen; a mirroring scale turns them back.
        glFrontFace(want == 2 ? GL_CW : GL_CCW);
    }
    culling_ = want;
}

void SceneRenderer::Collect(GameObject& object, const View& view) {
    // Returning here drops the whole subtree, which is why activeSelf is enough: the walk reaches
    // a child only through active parents.
    if (!object.activeSelf() || object.destroyed()) return;
    auto* sprite = object.GetComponent<SpriteRenderer>();
    auto* mesh = object.GetComponent<MeshRenderer>();
    auto* filter = object.GetComponent<MeshFilter>();
    const bool drawSprite = sprite && sprite->enabled() && sprite->material;
    // A mesh renderer without a mesh has nothing to draw.
    const bool drawMesh = !drawSprite && mesh && mesh->enabled() && mesh->material && filter;
    if (drawSprite || drawMesh) {
        const Material& m = drawSprite ? *sprite->material : *mesh->material;
        const MeshKind kind = drawSprite ? MeshKind::Quad : filter->kind;
        // Bounding sphere of the unit mesh, scaled: out of view means nothing to draw.
        const Vec3 scale = object.transform().lossyScale();
        // Half the diagonal of a unit cube is 0.866, rounded up; the largest scale makes the
        // sphere hold under any rotation. Scale (2, 1, 1) gives 1.74.
        const float radius = 0.87f * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        const Vec3 at = object.transform().position();
        const Vec3 v = view.inverse * (at - view.position);
        // The root turns the radius, measured square to the slanted side plane, into a distance
        // along x or y. With tanX 1, radius 1 and z 10, a centre is out beyond |x| = 10 + 1.41.
        const bool outside = v.z < -radius || v.z - radius > view.farClip ||
                             std::fabs(v.x) - radius * std::sqrt(1 + view.tanX * view.tanX) > v.z * view.tanX ||
                             std::fabs(v.y) - radius * std::sqrt(1 + view.tanY * view.tanY) > v.z * view.tanY;
        if (m.color.a > 0 && !outside) {
            // The sphere's diameter on screen: radius 0.87 at 935 pixels per unit covers 41 pixels
            // at distance 40 (coarse) and 54 at 30 (fine). A sphere reaching the camera's plane
            // stays fine, which also keeps the division off zero.
            const bool coarse = v.z > radius && 2 * radius * view.pixelsPerUnit / v.z < kCoarsePixels;
            // Sprites blend whatever their colour's alpha, since their texture may have alpha of
            // its own.
            const bool translucent = drawSprite || m.color.a < 0.999f;
            const bool closed = kind == MeshKind::Sphere || kind == MeshKind::Box || kind == MeshKind::Ring;
            (translucent ? translucent_ : opaque_)
                .push_back({&object, &m, kind, drawMesh, v.z, at.y, coarse, closed, scale.x * scale.y * scale.z < 0});
        }
    }
    // Children are visited even when this object is disabled or out of view; they are tested on
    // their own.
    for (auto& child : object.children()) Collect(*child, view);
}

void SceneRenderer::DrawItem(const Item& item, const Mat4& vp) {
    const Transform& t = item.object->transform();
    SetCulling(item);
    const Texture& texture = textures_.Get(item.material->mainTexture);
    Color color = item.material->color;
    bool lit = item.lit;
    // A flat mesh is lit alike all over: its light goes into the colour, and the pixels are
    // shaded without it (where no channel would clamp, the very same colours).
    if (lit && shortcuts_ && (item.mesh == MeshKind::Plane || item.mesh == MeshKind::Quad)) {
        const float light = SunLight(t.rotation() * (item.mesh == MeshKind::Plane ? Vec3{0, 1, 0} : Vec3{0, 0, -1}));
        if (std::max({color.r, color.g, color.b}) * light <= 1) {
            color = {color.r * light, color.g * light, color.b * light, color.a};
            lit = false;
        }
    }
    const Mat4 model = Model(item);
    const bool flat = shortcuts_ && !texture.id;
    if (flat && lit && item.mesh == MeshKind::Box && DrawBoxFaces(item, vp * model, color)) return;
    const Shader& shader = flat && !lit ? shaders_.Flat() : shaders_.Get(texture.id != 0, lit);
    shader.Use();
    shader.SetMvp(vp * model);
    if (lit) shader.SetModel(Mat4::TRS({}, t.rotation(), {1, 1, 1}));
    shader.SetColor(color);
    if (texture.id) shader.SetTexture(texture.id);
    meshes_.Get(item.mesh, item.coarse).Draw();
}

// Each face of a box is lit alike all over too: drawn face by face in its lit colour, only the
// faces turned to the camera. False (nothing drawn) where a face's light would clamp a channel.
bool SceneRenderer::DrawBoxFaces(const Item& item, const Mat4& mvp, Color color) {
    const Transform& t = item.object->transform();
    const Quat turn = t.rotation();
    const Vec3 at = t.position(), size = t.lossyScale();
    const float brightest = std::max({color.r, color.g, color.b});
    Color lit[6];
    bool shown[6];
    for (int f = 0; f < 6; ++f) {
        const Vec3 n{kBoxFaceNormals[f][0], kBoxFaceNormals[f][1], kBoxFaceNormals[f][2]};
        // A flat box has no face to tell which way it turns by.
        if ((n.x != 0 && size.x == 0) || (n.y != 0 && size.y == 0) || (n.z != 0 && size.z == 0)) return false;
        const float light = SunLight(turn * n);
        if (brightest * light > 1) return false;
        lit[f] = {color.r * light, color.g * light, color.b * light, color.a};
        // A mirroring scale turns the face's outside over.
        const Vec3 half{size.x * n.x / 2, size.y * n.y / 2, size.z * n.z / 2};
        const Vec3 out = turn * Vec3{n.x * (size.x < 0 ? -1.0f : 1.0f), n.y * (size.y < 0 ? -1.0f : 1.0f),
                                     n.z * (size.z < 0 ? -1.0f : 1.0f)};
        const Vec3 toEye = eye_ - (at + turn * half);
        const float facing = out.x * toEye.x + out.y * toEye.y + out.z * toEye.z;
        // Edge-on faces are left to the rasteriser's own culling.
        shown[f] = facing > -1e-3f * std::sqrt(toEye.x * toEye.x + toEye.y * toEye.y + toEye.z * toEye.z);
    }
    const Shader& shader = shaders_.Flat();
    shader.Use();
    shader.SetMvp(mvp);
    const GpuMesh& mesh = meshes_.Get(MeshKind::Box);
    for (int f = 0; f < 6; ++f) {
        if (!shown[f]) continue;
        shader.SetColor(lit[f]);
        mesh.DrawRange(f * kBoxFaceIndices, kBoxFaceIndices);
    }
    return true;
}

namespace {

void Put(std::vector<float>& out, Vec3 v) { out.insert(out.end(), {v.x, v.y, v.z}); }
void Put(std::vector<float>& out, Quat q) { out.insert(out.end(), {q.x, q.y, q.z, q.w}); }
void Put(std::vector<float>& out, const Color& c) { out.insert(out.end(), {c.r, c.g, c.b, c.a}); }
// Identities as numbers: compared, never read back.
void Put(std::vector<float>& out, const void* p) {
    // A float holds whole numbers exactly up to 2^24, so the address is split into 24, 24 and 16
    // bits; in one float, neighbouring addresses would compare equal.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    out.insert(out.end(), {static_cast<float>(bits & 0xffffff), static_cast<float>((bits >> 24) & 0xffffff),
                           static_cast<float>(bits >> 48)});
}

}  // namespace

std::vector<float> SceneRenderer::Signature() const {
    std::vector<float> out{static_cast<float>(seen_)};
    Put(out, background_);
    out.insert(out.end(), viewProjection_.m.begin(), viewProjection_.m.end());
    for (const auto* items : {&opaque_, &translucent_})
        for (const Item& item : *items) {
            Put(out, item.object);
            Put(out, item.material);
            Put(out, item.material->color);
            out.push_back(static_cast<float>(std::hash<std::string>{}(item.material->mainTexture) & 0xffffff));
            out.insert(out.end(),
                       {static_cast<float>(item.mesh), static_cast<float>(item.lit), static_cast<float>(item.coarse)});
            if (item.part) out.insert(out.end(), {item.rect.x0, item.rect.y0, item.rect.x1, item.rect.y1});
            const Transform& t = item.object->transform();
            Put(out, t.position());
            Put(out, t.rotation());
            Put(out, t.lossyScale());
        }
    return out;
}

// Get is called for what it leaves in the cache, under the same names DrawItem asks for; its
// result is not needed here.
void SceneRenderer::Prepare(Scene& scene) {
    for (auto& root : scene.roots()) {
        for (auto* r : root->GetComponentsInChildren<MeshRenderer>(true))
            if (r->material) textures_.Get(r->material->mainTexture);
        for (auto* r : root->GetComponentsInChildren<SpriteRenderer>(true))
            if (r->material) textures_.Get(r->material->mainTexture);
    }
}

}  // namespace eng::gl
