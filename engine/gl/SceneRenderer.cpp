#include "engine/gl/SceneRenderer.h"

#include "engine/Rendering.h"

namespace eng::gl {

bool SceneRenderer::FlashOn() {
    Camera* camera = Camera::main();
    if (!camera) return false;
    for (auto* f : camera->gameObject().GetComponents<FlashFilter>())
        if (f->isActiveAndEnabled()) return true;
    return false;
}

void SceneRenderer::Draw(Scene& scene, int screenWidth, int screenHeight) {
    glViewport(0, 0, screenWidth, screenHeight);
    Camera* camera = Camera::main();
    const Color bg = camera ? camera->background : Color{0.12f, 0.12f, 0.14f, 1};
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || screenWidth <= 0 || screenHeight <= 0) return;

    const Transform& ct = camera->transform();
    const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    const Mat4 vp = Mat4::Perspective(camera->fieldOfView, aspect, camera->nearClip, camera->farClip) *
                    Mat4::View(ct.position(), ct.rotation());

    shader_.Use();
    shader_.SetLit(true);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The engine's camera space is left-handed, so the mirror flips winding: draw both faces.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    for (auto& root : scene.roots()) DrawObject(*root, vp, false);
    // Sprites and translucent materials after the solid world, without writing depth.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (auto& root : scene.roots()) DrawObject(*root, vp, true);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawObject(GameObject& object, const Mat4& vp, bool transparentPass) {
    if (!object.activeSelf() || object.destroyed()) return;
    auto* sprite = object.GetComponent<SpriteRenderer>();
    auto* mesh = object.GetComponent<MeshRenderer>();
    auto* filter = object.GetComponent<MeshFilter>();
    const bool drawSprite = sprite && sprite->enabled() && sprite->material;
    // A mesh renderer without a mesh has nothing to draw.
    const bool drawMesh = !drawSprite && mesh && mesh->enabled() && mesh->material && filter;
    if (drawSprite || drawMesh) {
        const Material& m = drawSprite ? *sprite->material : *mesh->material;
        const bool transparent = drawSprite || m.color.a < 0.999f;
        if (transparent == transparentPass) {
            const Transform& t = object.transform();
            shader_.SetMvp(vp * Mat4::TRS(t.position(), t.rotation(), t.lossyScale()));
            shader_.SetModel(Mat4::TRS({}, t.rotation(), {1, 1, 1}));
            shader_.SetColor(m.color);
            shader_.SetTexture(textures_.Get(m.mainTexture));
            shader_.SetLit(drawMesh);
            meshes_.Get(drawSprite ? MeshKind::Quad : filter->kind).Draw(shader_.position(), shader_.normal(), shader_.uv());
        }
    }
    for (auto& child : object.children()) DrawObject(*child, vp, transparentPass);
}

}  // namespace eng::gl
