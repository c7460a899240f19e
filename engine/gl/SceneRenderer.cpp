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
    for (auto* f : camera->gameObject().GetComponents<FlashFilter>())
        if (f->isActiveAndEnabled()) return Time::time() - f->enabledAt();
    return std::nullopt;
}

void SceneRenderer::Draw(Scene& scene, int screenWidth, int screenHeight, bool hidden) {
    glViewport(0, 0, screenWidth, screenHeight);
    Camera* camera = Camera::main();
    const Color bg = camera ? camera->background : Color{0.12f, 0.12f, 0.14f, 1};
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (hidden || !camera || screenWidth <= 0 || screenHeight <= 0) return;

    const Transform& ct = camera->transform();
    const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    const Mat4 vp = Mat4::Perspective(camera->fieldOfView, aspect, camera->nearClip, camera->farClip) *
                    Mat4::View(ct.position(), ct.rotation());

    opaque_.clear();
    translucent_.clear();
    View view;
    view.position = ct.position();
    view.inverse = ct.rotation().Inverse();
    view.tanY = std::tan(camera->fieldOfView * 3.14159265f / 360.0f);
    view.tanX = view.tanY * aspect;
    view.pixelsPerUnit = static_cast<float>(screenHeight) / 2 / view.tanY;
    view.farClip = camera->farClip;
    for (auto& root : scene.roots()) Collect(*root, view);
    // Nearest first; floors after what stands on them, since most of a floor's far part is hidden.
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        const bool fa = a.mesh == MeshKind::Plane, fb = b.mesh == MeshKind::Plane;
        return fa != fb ? fb : a.depth < b.depth;
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The engine's camera space is left-handed, so the mirror flips winding: draw both faces.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    for (const Item& item : opaque_) DrawItem(item, vp);
    // Sprites and translucent materials after the solid world, without writing depth.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Item& item : translucent_) DrawItem(item, vp);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::Collect(GameObject& object, const View& view) {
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
        const float radius = 0.87f * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        const Vec3 v = view.inverse * (object.transform().position() - view.position);
        const bool outside = v.z < -radius || v.z - radius > view.farClip ||
                             std::fabs(v.x) - radius * std::sqrt(1 + view.tanX * view.tanX) > v.z * view.tanX ||
                             std::fabs(v.y) - radius * std::sqrt(1 + view.tanY * view.tanY) > v.z * view.tanY;
        if (m.color.a > 0 && !outside) {
            const bool coarse = v.z > radius && 2 * radius * view.pixelsPerUnit / v.z < kCoarsePixels;
            const bool translucent = drawSprite || m.color.a < 0.999f;
            (translucent ? translucent_ : opaque_).push_back({&object, &m, kind, drawMesh, v.z, coarse});
        }
    }
    for (auto& child : object.children()) Collect(*child, view);
}

void SceneRenderer::DrawItem(const Item& item, const Mat4& vp) {
    const Transform& t = item.object->transform();
    const Texture& texture = textures_.Get(item.material->mainTexture);
    const Shader& shader = shaders_.Get(texture.id != 0, item.lit);
    shader.Use();
    shader.SetMvp(vp * Mat4::TRS(t.position(), t.rotation(), t.lossyScale()));
    if (item.lit) shader.SetModel(Mat4::TRS({}, t.rotation(), {1, 1, 1}));
    shader.SetColor(item.material->color);
    if (texture.id) shader.SetTexture(texture.id);
    meshes_.Get(item.mesh, item.coarse).Draw();
}

namespace {

void Put(std::vector<float>& out, Vec3 v) { out.insert(out.end(), {v.x, v.y, v.z}); }
void Put(std::vector<float>& out, Quat q) { out.insert(out.end(), {q.x, q.y, q.z, q.w}); }
void Put(std::vector<float>& out, const Color& c) { out.insert(out.end(), {c.r, c.g, c.b, c.a}); }
// Identities as numbers: compared, never read back.
void Put(std::vector<float>& out, const void* p) {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    out.insert(out.end(), {static_cast<float>(bits & 0xffffff), static_cast<float>((bits >> 24) & 0xffffff),
                           static_cast<float>(bits >> 48)});
}

void Sign(GameObject& object, std::vector<float>& out) {
    if (!object.activeSelf() || object.destroyed()) return;
    auto* sprite = object.GetComponent<SpriteRenderer>();
    auto* mesh = object.GetComponent<MeshRenderer>();
    auto* filter = object.GetComponent<MeshFilter>();
    const Material* m = sprite && sprite->enabled() && sprite->material       ? sprite->material.get()
                        : mesh && mesh->enabled() && mesh->material && filter ? mesh->material.get()
                                                                              : nullptr;
    if (m) {
        Put(out, &object);
        Put(out, m);
        Put(out, m->color);
        out.push_back(static_cast<float>(std::hash<std::string>{}(m->mainTexture) & 0xffffff));
        out.push_back(sprite && m == sprite->material.get() ? -1 : static_cast<float>(filter->kind));
        const Transform& t = object.transform();
        Put(out, t.position());
        Put(out, t.rotation());
        Put(out, t.lossyScale());
    }
    for (auto& child : object.children()) Sign(*child, out);
}

}  // namespace

std::vector<float> SceneRenderer::Signature(Scene& scene, int screenWidth, int screenHeight) const {
    std::vector<float> out{static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    if (Camera* camera = Camera::main()) {
        Put(out, camera);
        Put(out, camera->transform().position());
        Put(out, camera->transform().rotation());
        Put(out, camera->background);
        out.insert(out.end(), {camera->fieldOfView, camera->nearClip, camera->farClip});
    }
    for (auto& root : scene.roots()) Sign(*root, out);
    return out;
}

void SceneRenderer::Prepare(Scene& scene) {
    for (auto& root : scene.roots()) {
        for (auto* r : root->GetComponentsInChildren<MeshRenderer>(true))
            if (r->material) textures_.Get(r->material->mainTexture);
        for (auto* r : root->GetComponentsInChildren<SpriteRenderer>(true))
            if (r->material) textures_.Get(r->material->mainTexture);
    }
}

}  // namespace eng::gl
