#pragma once
// Whether the picture on screen, the world's copy and the panels' layer can still serve a frame,
// decided in one place: the facts of a frame in, one plan out. It remembers what the screen, the
// copy and the layer hold; it makes no GL call, so every rule is tested without a context.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/FrameMode.h"
#include "engine/gl/PanelCommand.h"

namespace eng::gl {

struct FrameFacts {
    bool sceneLoaded = false;        // a scene was built since the frame before
    bool textPutOff = false;         // text this frame needs was left for a later frame
    bool panelsCoverScreen = false;  // an opaque panel hides the whole world
    bool flash = false;              // the camera's flash is on
    // Gathers the world and gives what decides its picture; not called while the panels hide it.
    std::function<std::vector<float>()> world;
    std::span<const PanelCommand> panels;
    uint64_t textDrops = 0;  // grows when a text texture goes, so its name may return with other text
    int width = 0, height = 0;
};

// Screen pixels, origin top left, ends excluded.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const PixelBox&) const = default;
};

struct FramePlan {
    enum class Show : uint8_t { Keep, Wait, Draw };
    enum class World : uint8_t { Skip, FromCopy, Draw, DrawAndKeep };
    // Patch: the layer holds the panels before this frame's; only the box where they differ is
    // drawn into it again, then the layer is shown.
    enum class Panels : uint8_t { FromLayer, IntoLayer, Direct, Patch };
    // With Patch, the panels from this one on are drawn over the whole layer after the box (a
    // change at the end of the list: what it adds goes on top of what the layer holds).
    static constexpr uint32_t kNoneOver = UINT32_MAX;
    Show show = Show::Draw;
    World world = World::Draw;
    Panels panels = Panels::Direct;
    PixelBox patch{};  // with Patch
    uint32_t over = kNoneOver;
    uint8_t layer = 0;   // which of the two panel layers is shown or drawn into
    bool spare = false;  // the layer is copied into the other one too, for a change back to it
    bool operator==(const FramePlan&) const = default;
};

// What a drawn frame managed of its plan: a driver may refuse a copy or a layer.
struct FrameOutcome {
    bool copyKept = true;
    bool layerKept = true;
    bool spareKept = true;
};

class FrameReuse {
public:
    // Without shortcuts every frame draws everything directly.
    explicit FrameReuse(bool shortcuts = true) : shortcuts_(shortcuts) {}

    // Whether a frame now may leave text for later and keep showing the picture before it.
    bool MayWait(FrameMode mode) const;
    FramePlan Plan(const FrameFacts& facts, FrameMode mode);
    // The plan's picture stands on what a still screen is drawn from: the world's copy (or no
    // world) and the panels' layer. Without shortcuts any drawn frame is.
    bool Settled(const FramePlan& plan) const;
    // After the plan was carried out.
    void Remember(const FrameOutcome& outcome = {});
    // The screen lost its picture (exposed, resized, restored); the copy and the layer keep theirs.
    void Invalidate() { onScreen_ = false; }

    static constexpr int kMaxWaits = 4;
    // A change over more of the screen than this is patched only when the panels held still
    // before it: panels that keep changing there cost less drawn directly.
    static constexpr double kMaxPatchShare = 0.6;
    // Panels that held this many display frames get a spare of their layer (one copy, drawn
    // nowhere), so a panel opened over them and closed again comes back to it in one copy.
    static constexpr int kSpareAfter = 30;

private:
    struct Shown {
        std::optional<std::vector<float>> world;  // none: not drawn, hidden by the panels
        std::vector<PanelCommand> panels;
        bool backdrop = false;  // the panels went over the world's copy
        bool again = false;     // the drawn frame before this one showed the same panels
        uint64_t textDrops = 0;
        uint64_t copy = 0;  // the world's copy the panels went over, with a backdrop
        int width = 0, height = 0;
        // Member by member, so neither list is made anew each frame (std::swap of the whole, at
        // -O3, draws a false uninitialised warning from GCC 12).
        void Swap(Shown& other) {
            world.swap(other.world);
            panels.swap(other.panels);
            std::swap(backdrop, other.backdrop);
            std::swap(again, other.again);
            std::swap(textDrops, other.textDrops);
            std::swap(copy, other.copy);
            std::swap(width, other.width);
            std::swap(height, other.height);
        }
    };
    bool SamePanels(const FrameFacts& facts, bool backdrop) const;
    // Whether a layer holding these panels shows this frame's (over the copy there is now).
    bool Holds(const Shown& held, const FrameFacts& facts, bool backdrop) const;
    bool SpareDue(FrameMode mode) const;
    struct Patch {
        PixelBox box;
        uint32_t over = FramePlan::kNoneOver;
    };
    // Where the panels differ from those shown, if the layer can be patched there.
    std::optional<Patch> Patchable(const FrameFacts& facts, bool backdrop) const;

    bool shortcuts_;
    bool onScreen_ = false;  // a picture is on screen to go on showing
    int waits_ = 0;          // frames in a row that kept the picture before them
    Shown shown_;            // what the last drawn frame showed
    bool copyHoldsShown_ = false, layerHoldsShown_ = false;
    int current_ = 0;  // the layer that holds what was shown, when layerHoldsShown_
    Shown spare_;      // what the other layer holds, with hasSpare_
    bool hasSpare_ = false;
    uint64_t shownId_ = 0, spareOf_ = 0;  // counts the panels shown in turn; those the spare copied
    bool spareIsBefore_ = false;          // it holds the panels shown before those shown now
    uint64_t copies_ = 0;                 // the world's copies made so far
    int still_ = 0;                       // display frames the panels shown have held
    // Between Plan and Remember.
    FramePlan plan_;
    Shown next_;
};

}  // namespace eng::gl
