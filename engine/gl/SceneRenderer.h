#pragma once
// The 3D pass: every active mesh and sprite renderer seen through the main camera, with depth
// and one directional light, then the camera's white flash when its filter is on.
#include "engine/Scene.h"
#include "engine/gl/Mat4.h"
#include "engine/gl/Meshes.h"
#include "engine/gl/Shader.h"
#include "engine/gl/TextureCache.h"

namespace eng::gl {

class SceneRenderer {
public:
    SceneRenderer(const Shader& shader, const MeshSet& meshes, TextureCache& textures)
        : shader_(shader), meshes_(meshes), textures_(textures) {}

    // Clears to the camera's background (dark grey without a camera) and draws the world.
    void Draw(Scene& scene, int screenWidth, int screenHeight);
    // Whether the main camera's flash filter is on; the flash itself is drawn over the world.
    static bool FlashOn();

private:
    void DrawObject(GameObject& object, const Mat4& viewProjection, bool transparentPass);

    const Shader& shader_;
    const MeshSet& meshes_;
    TextureCache& textures_;
};

}  // namespace eng::gl
