#include "engine/gl/FrameReuse.h"

#include <algorithm>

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

bool FrameReuse::SamePanels(const FrameFacts& f, bool backdrop) const {
    return backdrop == shown_.backdrop && f.width == shown_.width && f.height == shown_.height &&
           f.textDrops == shown_.textDrops &&
           std::equal(f.panels.begin(), f.panels.end(), shown_.panels.begin(), shown_.panels.end());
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
        SamePanels(f, shown_.backdrop))
        return plan_ = {S::Keep, W::Skip, P::FromLayer};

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
    const bool backdrop = plan.world == W::FromCopy;
    const bool samePanels = SamePanels(f, backdrop);
    // A layer costs more than drawing the panels directly, so it is made only for panels that
    // have already held for two frames, and not over a world being copied: the next frame puts
    // the panels over the copy, where a layer made over the live world would not serve.
    if (samePanels && layerHoldsShown_)
        plan.panels = P::FromLayer;
    else if (samePanels && shown_.again && plan.world != W::DrawAndKeep)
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
    if (plan_.show == FramePlan::Show::Keep) return;
    onScreen_ = true;
    copyHoldsShown_ = (plan_.world == W::FromCopy || (plan_.world == W::DrawAndKeep && outcome.copyKept));
    layerHoldsShown_ = plan_.panels != P::Direct && outcome.layerKept;
    // The two swap, so neither list is made anew each frame.
    std::swap(shown_, next_);
}

}  // namespace eng::gl
