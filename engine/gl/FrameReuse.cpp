#include "engine/gl/FrameReuse.h"

#include <algorithm>
#include <cmath>

namespace eng::gl {

bool FrameReuse::Settled(const FramePlan& p) const {
    using S = FramePlan::Show;
    using W = FramePlan::World;
    if (p.show != S::Draw) return p.show == S::Keep;
    return !shortcuts_ || ((p.world == W::Skip || p.world == W::FromCopy) && p.panels != FramePlan::Panels::Direct);
}

bool FrameReuse::MayWait(FrameMode mode) const {
    return shortcuts_ && mode != FrameMode::Settled && onScreen_ && waits_ < kMaxWaits;
}

bool FrameReuse::Holds(const Shown& held, const FrameFacts& f, bool backdrop) const {
    return backdrop == held.backdrop && (!backdrop || held.copy == copies_) && f.width == held.width &&
           f.height == held.height && f.textDrops == held.textDrops &&
           std::equal(f.panels.begin(), f.panels.end(), held.panels.begin(), held.panels.end());
}

// Not over the one the spare holds already, nor over the panels shown before these, which a
// change back would want.
bool FrameReuse::SpareDue(FrameMode mode) const {
    return mode != FrameMode::Settled && layerHoldsShown_ && still_ + 1 >= kSpareAfter && !spareIsBefore_ &&
           !(hasSpare_ && spareOf_ == shownId_);
}

// What is shown holds its own copy.
bool FrameReuse::SamePanels(const FrameFacts& f, bool backdrop) const { return Holds(shown_, f, backdrop); }

namespace {
// The pixels a run of rectangles touches, a pixel's edge more on each side for whatever the
// rasteriser rounds; nullopt when it touches none.
std::optional<PixelBox> Bounds(std::span<const PanelCommand> a, std::span<const PanelCommand> b, int width,
                               int height) {
    float x0 = static_cast<float>(width), y0 = static_cast<float>(height), x1 = 0, y1 = 0;
    for (const auto run : {a, b})
        for (const PanelCommand& c : run) {
            x0 = std::min(x0, c.x);
            y0 = std::min(y0, c.y);
            x1 = std::max(x1, c.x + c.w);
            y1 = std::max(y1, c.y + c.h);
        }
    if (!(x0 <= x1 && y0 <= y1)) return std::nullopt;
    const PixelBox box{static_cast<int>(std::max(0.0f, std::floor(x0) - 1)),
                       static_cast<int>(std::max(0.0f, std::floor(y0) - 1)),
                       static_cast<int>(std::min(static_cast<float>(width), std::ceil(x1) + 1)),
                       static_cast<int>(std::min(static_cast<float>(height), std::ceil(y1) + 1))};
    if (box.x1 <= box.x0 || box.y1 <= box.y0) return std::nullopt;
    return box;
}

double Area(const std::optional<PixelBox>& box) {
    return box ? static_cast<double>(box->x1 - box->x0) * (box->y1 - box->y0) : 0.0;
}
}  // namespace

std::optional<FrameReuse::Patch> FrameReuse::Patchable(const FrameFacts& f, bool backdrop) const {
    if (!layerHoldsShown_ || backdrop != shown_.backdrop || f.width != shown_.width || f.height != shown_.height ||
        f.textDrops != shown_.textDrops || f.width <= 0 || f.height <= 0)
        return std::nullopt;
    // What both lists begin and end with draws the same pixels outside the rectangles between.
    const std::span<const PanelCommand> was = shown_.panels, now = f.panels;
    const size_t most = std::min(was.size(), now.size());
    size_t head = 0, tail = 0;
    while (head < most && was[head] == now[head]) ++head;
    while (tail < most - head && was[was.size() - 1 - tail] == now[now.size() - 1 - tail]) ++tail;
    const auto between = Bounds(was.subspan(head, was.size() - tail - head),
                                now.subspan(head, now.size() - tail - head), f.width, f.height);
    // Or what was there from the first difference on is taken away (the layer drawn again where it
    // lay, with what comes before it), and what is there now goes over the whole layer: for a
    // panel opened over others, where only what lies above it (a small bar, a ring) is drawn again.
    const auto under = Bounds(was.subspan(head), {}, f.width, f.height);
    Patch patch;
    if (head < now.size() && (!between || Area(under) < Area(between))) {
        patch.over = static_cast<uint32_t>(head);
        if (under) patch.box = *under;
    } else if (between) {
        patch.box = *between;
    } else {
        return std::nullopt;
    }
    const double share = Area(patch.box) / (static_cast<double>(f.width) * f.height);
    // Panels that keep changing over most of the screen cost less drawn directly.
    if (share > kMaxPatchShare && !shown_.again) return std::nullopt;
    return patch;
}

FramePlan FrameReuse::Plan(const FrameFacts& f, FrameMode mode) {
    using S = FramePlan::Show;
    using W = FramePlan::World;
    using P = FramePlan::Panels;
    next_.world.reset();
    if ((f.sceneLoaded || f.textPutOff) && MayWait(mode)) return plan_ = {S::Wait, W::Skip, P::Direct};
    const bool gather = !f.panelsCoverScreen || !shortcuts_;
    if (gather && f.world) next_.world = f.world();
    if (!shortcuts_) return plan_ = {S::Draw, W::Draw, P::Direct};

    const bool sameSize = f.width == shown_.width && f.height == shown_.height;
    const bool stillWorld = next_.world && sameSize && next_.world == shown_.world;
    if (mode == FrameMode::Paced && onScreen_ && !f.flash && next_.world == shown_.world &&
        SamePanels(f, shown_.backdrop)) {
        plan_ = {S::Keep, W::Skip, P::FromLayer};
        plan_.layer = static_cast<uint8_t>(current_);
        plan_.spare = SpareDue(mode);
        return plan_;
    }

    FramePlan plan;
    if (!next_.world)
        plan.world = W::Skip;
    else if (stillWorld && copyHoldsShown_)
        plan.world = W::FromCopy;
    // A moving world is not copied each frame: only one seen still a second time, or one that
    // will not move before it is shown.
    else if (stillWorld || mode == FrameMode::Settled)
        plan.world = W::DrawAndKeep;
    else
        plan.world = W::Draw;
    // Settling, the panels go into the layer over the copy in the very frame that makes it.
    const bool layerOverNewCopy = mode == FrameMode::Settled && plan.world == W::DrawAndKeep;
    const bool backdrop = plan.world == W::FromCopy || layerOverNewCopy;
    const bool samePanels = SamePanels(f, backdrop);
    // A layer costs more than drawing the panels directly, so it is made only for panels that
    // have already held for two frames (or, settling, held for one: a still picture's panels do
    // not move), and not over a world being copied: the next frame puts the panels over the
    // copy, where a layer made over the live world would not serve.
    // A layer that held the panels before takes a change where it happened, in this frame.
    plan.layer = static_cast<uint8_t>(current_);
    if (layerOverNewCopy)
        plan.panels = P::IntoLayer;
    else if (samePanels && layerHoldsShown_) {
        plan.panels = P::FromLayer;
        plan.spare = SpareDue(mode);
    } else if (hasSpare_ && plan.world != W::DrawAndKeep && Holds(spare_, f, backdrop)) {
        // Back to panels shown before: the other layer still holds them.
        plan.panels = P::FromLayer;
        plan.layer = static_cast<uint8_t>(1 - current_);
    } else if (const auto patch = samePanels ? std::nullopt : Patchable(f, backdrop)) {
        plan.panels = P::Patch;
        plan.patch = patch->box;
        plan.over = patch->over;
    } else if (samePanels && (shown_.again || mode == FrameMode::Settled) && plan.world != W::DrawAndKeep)
        plan.panels = P::IntoLayer;
    next_.again = samePanels;
    next_.panels.assign(f.panels.begin(), f.panels.end());
    next_.backdrop = backdrop;
    next_.textDrops = f.textDrops;
    next_.width = f.width;
    next_.height = f.height;
    return plan_ = plan;
}

void FrameReuse::Remember(const FrameOutcome& outcome) {
    using W = FramePlan::World;
    using P = FramePlan::Panels;
    if (plan_.show == FramePlan::Show::Wait) {
        ++waits_;
        return;
    }
    waits_ = 0;
    const bool drawn = plan_.show == FramePlan::Show::Draw;
    const bool same = !drawn || next_.again;
    if (plan_.spare) {
        if (outcome.spareKept) {
            spare_ = shown_;
            spareOf_ = shownId_;
        }
        hasSpare_ = outcome.spareKept;
        spareIsBefore_ = false;
    }
    still_ = same ? still_ + 1 : 0;
    if (!drawn) return;
    onScreen_ = true;
    copyHoldsShown_ = (plan_.world == W::FromCopy || (plan_.world == W::DrawAndKeep && outcome.copyKept));
    if (plan_.world == W::DrawAndKeep && outcome.copyKept) ++copies_;
    next_.copy = copies_;
    const bool layered = plan_.panels != P::Direct && outcome.layerKept;
    if (plan_.layer != current_) {
        // Back to the other layer: the one shown before becomes the spare, holding the panels
        // shown before.
        hasSpare_ = layerHoldsShown_;
        spare_ = shown_;
        spareOf_ = shownId_;
        spareIsBefore_ = hasSpare_;
        current_ = plan_.layer;
    } else if (!same) {
        // A panel opened over the others: the spare is the way back if it holds the panels
        // before. Any other change wants a spare of what it shows.
        spareIsBefore_ =
            plan_.panels == P::Patch && plan_.over != FramePlan::kNoneOver && hasSpare_ && spareOf_ == shownId_;
    }
    if (!same) ++shownId_;
    layerHoldsShown_ = layered;
    shown_.Swap(next_);
}

}  // namespace eng::gl
