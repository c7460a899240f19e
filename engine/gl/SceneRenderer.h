#pragma once
// The 3D pass: every active mesh and sprite renderer seen through the main camera, with depth
// and one directional light. Opaque things go first, nearest first, so hidden surfaces are
// rejected before shading (floors last, the highest first, so markings laid on a floor hide it);
// translucent ones follow in hierarchy order without writing depth. Of a floor under other floors
// only the parts they leave open are drawn, and what is lit alike all over (a floor, each face of
// a box) is shaded in one colour with nothing interpolated per pixel: a software rasteriser pays
// for every pixel it shades, hidden or not, and for every input it interpolates there.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Scene.h"
#include "engine/gl/FloorCut.h"
#include "engine/gl/ScreenCover.h"
#include "engine/gl/Mat4.h"
#include "engine/gl/Meshes.h"
#include "engine/gl/Shader.h"
#include "engine/gl/TextureCache.h"

namespace eng::gl {

class SceneRenderer {
public:
    // Without shortcuts both faces of every mesh are drawn and every lit one is lit per vertex.
    // With a covering, what nearer boxes hide on screen is scissored away (with shortcuts).
    SceneRenderer(const Shaders& shaders, const MeshSet& meshes, TextureCache& textures, bool shortcuts = true,
                  ScreenCovering* covering = nullptr)
        : shaders_(shaders), meshes_(meshes), textures_(textures), shortcuts_(shortcuts), covering_(covering) {}

    // Clears to the camera's background (dark grey without a camera); draws the world unless
    // something in front hides all of it.
    void Draw(Scene& scene, int screenWidth, int screenHeight, bool hidden = false);
    // Game seconds since the main camera's flash filter went on; empty while it is off. The
    // flash itself is drawn over the world.
    static std::optional<double> FlashAge();
    // Draw in two steps: what the camera sees, then drawing it. Gather touches no GL.
    void Gather(Scene& scene, int screenWidth, int screenHeight);
    void DrawGathered(int screenWidth, int screenHeight, bool hidden);
    // Everything that decides what the gathered world looks like (camera, and each object's mesh,
    // material and placement), so that two frames with equal signatures look the same.
    std::vector<float> Signature() const;
    // Loads every texture the scene's materials name, active or not.
    void Prepare(Scene& scene);

private:
    struct Item {
        GameObject* object;
        const Material* material;
        MeshKind mesh;
        bool lit;
        float depth;
        float height;  // world y, to order floors
        bool coarse;
        // Closed meshes show only their outer faces; a mirroring scale turns their winding.
        bool closed, mirrored;
        // Drawn over this part of its floor only.
        bool part = false;
        FloorRect rect{};
        // Drawn only inside these boxes of the screen, where nothing nearer covers it; none: all.
        uint8_t scissors = 0;
        std::array<ScreenBox, 4> scissor{};
    };
    // What the camera sees, for culling and for choosing the coarse meshes.
    struct View {
        Vec3 position;
        Quat inverse;         // world to camera rotation
        float tanX, tanY;     // half the view's extent at unit distance
        float pixelsPerUnit;  // screen pixels per world unit at unit distance
        float farClip;
        float nearest;  // the least distance drawn along any line of sight
    };
    void Collect(GameObject& object, const View& view);
    void CutHiddenFloors(const View& view);
    // Each thing held to what the covers of the boxes nearer it leave; opaque boxes cover.
    void CutCovered(std::vector<Item>& items, bool opaque);
    Mat4 Model(const Item& item) const;
    void DrawItem(const Item& item, const Mat4& viewProjection);
    void DrawHeld(const Item& item);
    bool DrawBoxFaces(const Item& item, const Mat4& mvp, Color color);
    void SetCulling(const Item& item);

    static constexpr float kCoarsePixels = 48;
    const Shaders& shaders_;
    const MeshSet& meshes_;
    TextureCache& textures_;
    std::vector<Item> opaque_, translucent_;
    Color background_{};
    bool seen_ = false;  // a camera and a screen to draw on
    Mat4 viewProjection_;
    bool shortcuts_;
    int culling_ = -1;  // what the GL state holds: off, outer faces, mirrored outer faces
    Vec3 eye_;          // the camera's place
    ScreenCovering* covering_;
};

}  // namespace eng::gl
