// The plan of each frame, from its facts: when the screen, the world's copy and the panels' layer
// still serve. Each case is a run of frames, each with its facts and the plan it must get.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gl/FrameReuse.h"

namespace {

using eng::FrameMode;
using eng::gl::FrameFacts;
using eng::gl::FrameOutcome;
using eng::gl::FramePlan;
using eng::gl::FrameReuse;
using S = FramePlan::Show;
using W = FramePlan::World;
using P = FramePlan::Panels;

// For a plan that keeps or waits, the tests compare show alone; world and panels here matter only
// where the whole plan is handed to Settled.
constexpr FramePlan kKeep{S::Keep, W::Skip, P::FromLayer};
constexpr FramePlan kWait{S::Wait, W::Skip, P::Direct};
constexpr FramePlan Draw(W world, P panels) { return {S::Draw, world, panels}; }
// box is the part of the layer that is drawn again, in pixels: where the old and new lists differ,
// grown by one pixel on each side and held to the screen. A part 10 wide at y 100 that grows from
// 1 to 2 high covers 0 to 10 by 100 to 102, which gives {0, 99, 11, 103}. over is the place in the
// new list of a panel laid over the layer as a whole, or kNoneOver.
constexpr FramePlan Patch(W world, eng::gl::PixelBox box, uint32_t over = FramePlan::kNoneOver) {
    return {S::Draw, world, P::Patch, box, over};
}

// One frame's facts, beside the plan they must lead to. The table names the fields it sets, and
// C++ wants them in the order of declaration, so moving a field here breaks the rows that use it.
// The plan comes first so that a row can give it alone.
struct Frame {
    FramePlan plan;       // expected
    // Becomes the first number the world gathers, so a new value means the world moved.
    int world = 1;        // which still world the camera sees
    // Becomes the height of the changing part, or is added to 900 when the part is wide, so a new
    // value makes a list that differs in that one panel.
    int panels = 1;       // which list of panels
    bool wide = false;    // the list's changing part covers the screen
    bool opened = false;  // a dimmed panel over the whole screen, under the label
    // exposed is not a fact given to Plan: it calls Invalidate before the frame is planned. The
    // other four are passed on as facts.
    bool covered = false, loaded = false, putOff = false, flash = false, exposed = false;
    int width = 540;
    // What counts is a change from the frame before, not the number itself: the case for dropped
    // texts has the same size, world and panels as its last frame, and would be kept but for this.
    uint64_t drops = 0;
    FrameMode mode = FrameMode::Paced;
    // What the drawing tells Remember: first whether the copy of the world was made, then whether
    // the layer was. The default stands for both having worked, as the rows that go on to use them
    // show.
    FrameOutcome outcome = {};
};

// The frames of a case run in order through one FrameReuse, so a row's plan rests on the rows
// before it. With shortcuts off, every frame is drawn whole and directly.
struct Case {
    const char* name;
    std::vector<Frame> frames;
    bool shortcuts = true;
};

// Paced keeps a picture that has not changed, while this mode draws it again, which is why the
// cases that watch the copy and the layer settle use it.
constexpr FrameMode kEvery = FrameMode::EveryFrame;
constexpr FrameMode kSettled = FrameMode::Settled;

// Adding or removing a row moves the counts of those after it. Under EveryFrame a still screen
// goes so: the world is drawn, drawn and kept, then taken from the copy in frame 3; two frames
// later, in frame 5, the panels go into the layer, and from frame 6 they come from it. In the wide
// case the patch {0, 99, 251, 421} spans the small part that vanished (0 to 11, 99 to 102) and the
// label (199 to 251, 399 to 421), with the wide panel itself at place 1 as over.
const Case kCases[] = {
    {"a still menu after a drawn frame is kept",
     {{Draw(W::Draw, P::Direct)},
      {kKeep},
      {kKeep},
      {.plan = Draw(W::DrawAndKeep, P::Direct), .panels = 2},
      {.plan = kKeep, .panels = 2}}},
    {"drawn every frame, a still screen settles on the copy and the layer",
     {{.plan = Draw(W::Draw, P::Direct), .mode = kEvery},
      {.plan = Draw(W::DrawAndKeep, P::Direct), .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::Direct), .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::Direct), .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::IntoLayer), .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::FromLayer), .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::FromLayer), .mode = kEvery}}},
    {"a world still for two frames comes from the copy under changing panels",
     {{.plan = Draw(W::Draw, P::Direct)},
      {.plan = Draw(W::DrawAndKeep, P::Direct), .panels = 2},
      {.plan = Draw(W::FromCopy, P::Direct), .panels = 3},
      {.plan = Draw(W::Draw, P::Direct), .world = 2, .panels = 3},
      {.plan = Draw(W::DrawAndKeep, P::Direct), .world = 2, .panels = 4}}},
    {"a moving world is drawn, never copied",
     {{.plan = Draw(W::Draw, P::Direct)},
      {.plan = Draw(W::Draw, P::Direct), .world = 2},
      {.plan = Draw(W::Draw, P::IntoLayer), .world = 3},
      {.plan = Draw(W::Draw, P::FromLayer), .world = 4}}},
    {"panels are layered once they held for two frames, so panels changing every other frame never are",
     {{.plan = Draw(W::Draw, P::Direct)},
      {.plan = Draw(W::Draw, P::Direct), .world = 2},
      {.plan = Draw(W::Draw, P::Direct), .world = 3, .panels = 2},
      {.plan = Draw(W::Draw, P::Direct), .world = 4, .panels = 2},
      {.plan = Draw(W::Draw, P::Direct), .world = 5, .panels = 3},
      {.plan = Draw(W::Draw, P::Direct), .world = 6, .panels = 3},
      {.plan = Draw(W::Draw, P::IntoLayer), .world = 7, .panels = 3}}},
    {"panels over a world being copied are not layered, a layer already made still serves",
     {{.plan = Draw(W::Draw, P::Direct), .mode = kEvery},
      {.plan = Draw(W::Draw, P::Direct), .world = 2, .mode = kEvery},
      {.plan = Draw(W::DrawAndKeep, P::Direct), .world = 2, .mode = kEvery},
      {.plan = Draw(W::Draw, P::IntoLayer), .world = 3, .mode = kEvery},
      {.plan = Draw(W::DrawAndKeep, P::FromLayer), .world = 3, .mode = kEvery}}},
    {"a change over the layer is patched where the lists differ, then the layer serves",
     {{.plan = Draw(W::Draw, P::Direct), .mode = kEvery},
      {.plan = Draw(W::DrawAndKeep, P::Direct), .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::Direct), .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::Direct), .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::IntoLayer), .mode = kEvery},
      {.plan = Patch(W::FromCopy, {0, 99, 11, 103}), .panels = 2, .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::FromLayer), .panels = 2, .mode = kEvery},
      {.plan = Patch(W::FromCopy, {0, 99, 11, 103}), .panels = 1, .mode = kEvery},
      {.plan = Draw(W::Draw, P::Direct), .panels = 2, .width = 600, .mode = kEvery}}},
    {"a change over most of the screen goes over the layer after still panels, drawn directly while it goes on",
     {{.plan = Draw(W::Draw, P::Direct), .mode = kEvery},
      {.plan = Draw(W::DrawAndKeep, P::Direct), .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::Direct), .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::Direct), .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::IntoLayer), .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::FromLayer), .mode = kEvery},
      {.plan = Patch(W::FromCopy, {0, 99, 251, 421}, 1), .panels = 2, .wide = true, .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::Direct), .panels = 3, .wide = true, .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::Direct), .panels = 3, .wide = true, .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::IntoLayer), .panels = 3, .wide = true, .mode = kEvery}}},
    {"a panel opened over the layer goes over it, the label above it drawn again; closed, it is patched away",
     {{.plan = Draw(W::Draw, P::Direct), .mode = kEvery},
      {.plan = Draw(W::DrawAndKeep, P::Direct), .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::Direct), .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::Direct), .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::IntoLayer), .mode = kEvery},
      {.plan = Patch(W::FromCopy, {199, 399, 251, 421}, 2), .opened = true, .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::FromLayer), .opened = true, .mode = kEvery},
      {.plan = Patch(W::FromCopy, {0, 0, 540, 960}), .mode = kEvery},
      {.plan = Draw(W::FromCopy, P::FromLayer), .mode = kEvery}}},
    {"a scene load with a picture on screen waits, and text put off waits, four frames in a row at most",
     {{.plan = Draw(W::Draw, P::Direct)},
      {.plan = kWait, .loaded = true},
      {.plan = kWait, .putOff = true},
      {.plan = kWait, .putOff = true},
      {.plan = kWait, .loaded = true},
      {.plan = Draw(W::DrawAndKeep, P::Direct), .panels = 2, .loaded = true},
      {.plan = kWait, .panels = 2, .putOff = true}}},
    {"with nothing on screen a scene load draws", {{.plan = Draw(W::Draw, P::Direct), .loaded = true}}},
    {"an exposed window draws, and does not wait",
     {{.plan = Draw(W::Draw, P::Direct)},
      {.plan = Draw(W::DrawAndKeep, P::Direct), .exposed = true},
      {.plan = Draw(W::FromCopy, P::Direct), .loaded = true, .exposed = true}}},
    {"a world under a full-screen panel is not gathered",
     {{.plan = Draw(W::Skip, P::Direct), .covered = true},
      {.plan = kKeep, .world = 2, .covered = true},
      {.plan = Draw(W::Draw, P::Direct), .world = 2, .panels = 2}}},
    {"the flash draws every frame",
     {{.plan = Draw(W::Draw, P::Direct)},
      {.plan = Draw(W::DrawAndKeep, P::Direct), .flash = true},
      {.plan = Draw(W::FromCopy, P::Direct), .flash = true}}},
    {"a new size or a dropped text draws afresh",
     {{.plan = Draw(W::Draw, P::Direct)},
      {.plan = Draw(W::Draw, P::Direct), .width = 600},
      {.plan = Draw(W::DrawAndKeep, P::Direct), .width = 600, .drops = 1}}},
    {"a copy or a layer the driver refused is not used",
     {{.plan = Draw(W::Draw, P::Direct), .mode = kEvery},
      {.plan = Draw(W::DrawAndKeep, P::Direct), .mode = kEvery, .outcome = {false, true}},
      {.plan = Draw(W::DrawAndKeep, P::Direct), .mode = kEvery},
      {.plan = Draw(W::Draw, P::IntoLayer), .world = 2, .mode = kEvery, .outcome = {true, false}},
      {.plan = Draw(W::Draw, P::IntoLayer), .world = 3, .mode = kEvery},
      {.plan = Draw(W::Draw, P::FromLayer), .world = 4, .mode = kEvery}}},
    {"settling neither waits nor keeps, copies the world at once and layers the panels over it",
     {{.plan = Draw(W::DrawAndKeep, P::IntoLayer), .loaded = true, .mode = kSettled},
      {.plan = Draw(W::FromCopy, P::FromLayer), .loaded = true, .putOff = true, .mode = kSettled},
      {.plan = Draw(W::FromCopy, P::FromLayer), .mode = kSettled},
      {.plan = Draw(W::DrawAndKeep, P::IntoLayer), .world = 2, .mode = kSettled},
      {.plan = Patch(W::FromCopy, {0, 99, 11, 103}), .world = 2, .panels = 2, .mode = kSettled}}},
    {"settling over a copy the driver refused draws the panels into a layer of their own",
     {{.plan = Draw(W::DrawAndKeep, P::IntoLayer), .mode = kSettled, .outcome = {false, true}},
      {.plan = Draw(W::DrawAndKeep, P::IntoLayer), .mode = kSettled, .outcome = {false, true}},
      {.plan = Draw(W::DrawAndKeep, P::IntoLayer), .mode = kSettled}}},
    {"plain drawing draws everything directly, every frame",
     {{.plan = Draw(W::Draw, P::Direct)},
      {.plan = Draw(W::Draw, P::Direct)},
      {.plan = Draw(W::Draw, P::Direct), .loaded = true, .putOff = true},
      {.plan = Draw(W::Draw, P::Direct), .covered = true}},
     false},
};

TEST(FrameReuse, EachFrameGetsThePlanItsFactsCallFor) {
    for (const Case& c : kCases) {
        // A new one for each case, so nothing is on screen, copied or layered when its first frame
        // is planned.
        FrameReuse reuse(c.shortcuts);
        int gathered = 0;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& f = c.frames[i];
            SCOPED_TRACE(std::string(c.name) + ", frame " + std::to_string(i + 1));
            // Comes before Plan, as the loss of the picture has to be known when this frame is
            // decided.
            if (f.exposed) reuse.Invalidate();
            // A backdrop, the part that changes, and a label over it all.
            const float part = static_cast<float>(f.panels);
            // The label stands apart from the small part, so a change there leaves it out of the
            // patch. The wide part is half transparent and reaches the label, which then has to be
            // drawn again on top.
            std::vector<eng::gl::PanelCommand> panels{
                {0, 0, 540, 960, {1, 1, 1, 1}, 5, true, 0, 0, 1, 1},
                f.wide ? eng::gl::PanelCommand{0, 0, 540, 900 + part, {1, 1, 1, 0.5f}, 3, false, 0, 0, 1, 1}
                       : eng::gl::PanelCommand{0, 100, 10, part, {1, 1, 1, 1}, 3, false, 0, 0, 1, 1},
                {200, 400, 50, 20, {1, 1, 1, 1}, 4, false, 0, 0, 1, 1}};
            // Goes in at place 2, after the changing part and before the label. The plan thus
            // names 2 as over, and the patch is the label's 200 to 250 by 400 to 420 grown by one
            // pixel: {199, 399, 251, 421}.
            if (f.opened)
                panels.insert(panels.begin() + 2, {{0, 0, 540, 960, {0, 0, 0, 0.5f}, 0, false, 0, 0, 1, 1},
                                                   {20, 200, 500, 500, {1, 1, 1, 1}, 6, false, 0, 0, 1, 1}});
            FrameFacts facts;
            facts.sceneLoaded = f.loaded;
            facts.textPutOff = f.putOff;
            facts.panelsCoverScreen = f.covered;
            facts.flash = f.flash;
            // Given as a function so that Plan can leave the world ungathered; the counter shows
            // whether it was called.
            facts.world = [&gathered, &f] {
                ++gathered;
                return std::vector<float>{static_cast<float>(f.world), 0.5f};
            };
            facts.panels = panels;
            facts.textDrops = f.drops;
            facts.width = f.width;
            facts.height = 960;
            const int before = gathered;
            const FramePlan plan = reuse.Plan(facts, f.mode);
            EXPECT_EQ(plan.show, f.plan.show);
            // A kept or waiting frame draws nothing, so its world and panels are not compared;
            // patch and over are compared only for a patch.
            if (plan.show == S::Draw) {
                EXPECT_EQ(plan.world, f.plan.world);
                EXPECT_EQ(plan.panels, f.plan.panels);
                if (plan.panels == P::Patch) {
                    EXPECT_EQ(plan.patch, f.plan.patch)
                        << plan.patch.x0 << "," << plan.patch.y0 << "-" << plan.patch.x1 << "," << plan.patch.y1;
                    EXPECT_EQ(plan.over, f.plan.over);
                }
            }
            // Under a panel that covers the screen, Plan must decide without calling world at all.
            // Plain drawing is left out, as it draws the world even there.
            if (f.covered && c.shortcuts) {
                EXPECT_EQ(gathered, before) << "the hidden world was gathered";
            }
            // Closes every frame, kept and waiting ones too, before the next is planned. A refused
            // copy or layer reported here makes the next frames try again instead of using it.
            reuse.Remember(f.outcome);
        }
    }
}

// A menu held still gets a spare of its layer; a panel opened over it goes into the layer shown
// and, closed, the menu comes back from the spare, and the panel again from the other.
TEST(FrameReuse, APanelClosedComesBackFromTheSpareLayer) {
    // A run of equal frames: each of the times frames has the same facts and must get the same
    // plan and the same spare. A frame that asks for a spare therefore needs a step of its own.
    struct Step {
        int times;
        int panels;  // 1: the menu, 2: the menu with a panel over it, 3: the menu's other tab
        FramePlan plan;
        bool spare = false;
        FrameMode mode = FrameMode::EveryFrame;
        int world = 1;
    };
    // The layer is made in frame 5. After kSpareAfter - 3 more frames the spare is asked for in
    // frame kSpareAfter + 3, which is kSpareAfter frames after frame 3, the first to take the
    // world from the copy. The second spare likewise comes kSpareAfter frames after the patch for
    // the other tab. The panel is patched into layer 0 while layer 1 keeps the bare menu, so
    // closing shows 1, opening again shows 0, and neither needs a patch.
    const std::vector<Step> steps = {
        {1, 1, Draw(W::Draw, P::Direct)},
        {1, 1, Draw(W::DrawAndKeep, P::Direct)},
        {2, 1, Draw(W::FromCopy, P::Direct)},
        {1, 1, Draw(W::FromCopy, P::IntoLayer)},
        {FrameReuse::kSpareAfter - 3, 1, Draw(W::FromCopy, P::FromLayer)},
        {1, 1, Draw(W::FromCopy, P::FromLayer), true},
        {40, 1, Draw(W::FromCopy, P::FromLayer)},  // one spare is enough
        {1, 2, Patch(W::FromCopy, {199, 399, 251, 421}, 2)},
        {40, 2, Draw(W::FromCopy, P::FromLayer)},  // the spare holds the way back: kept
        {1, 1, {S::Draw, W::FromCopy, P::FromLayer, {}, FramePlan::kNoneOver, 1}},
        {1, 2, {S::Draw, W::FromCopy, P::FromLayer, {}, FramePlan::kNoneOver, 0}},
        {1, 1, {S::Draw, W::FromCopy, P::FromLayer, {}, FramePlan::kNoneOver, 1}},
        // Another tab, patched where it is: the spare (the panel over the first tab) is
        // replaced once the tab holds, so the panel opened over it comes back from it too.
        {1, 3, Patch(W::FromCopy, {0, 99, 11, 105})},
        {FrameReuse::kSpareAfter - 1, 3, {S::Draw, W::FromCopy, P::FromLayer, {}, FramePlan::kNoneOver, 1}},
        {1, 3, kKeep, true, FrameMode::Paced},
        {5, 3, kKeep, false, FrameMode::Paced},
        // The world moves and is copied anew: the spare, over the old copy, no longer serves.
        {1, 3, Draw(W::Draw, P::Direct), false, FrameMode::EveryFrame, 2},
        {1, 3, Draw(W::DrawAndKeep, P::Direct), false, FrameMode::EveryFrame, 2},
        {1, 3, Draw(W::FromCopy, P::Direct), false, FrameMode::EveryFrame, 2},
    };
    // One for all the steps, so the layers and counts of each step are the start of the next;
    // changing one step's times moves the plans after it.
    FrameReuse reuse;
    int frame = 0;
    for (const Step& step : steps)
        for (int i = 0; i < step.times; ++i) {
            ++frame;
            SCOPED_TRACE("frame " + std::to_string(frame));
            // The other tab is the same list with this part one pixel higher, so the two differ
            // within 100 to 104, and the patch is {0, 99, 11, 105}.
            const float part = step.panels == 3 ? 4.0f : 3.0f;
            std::vector<eng::gl::PanelCommand> panels{{0, 0, 540, 960, {1, 1, 1, 1}, 5, true, 0, 0, 1, 1},
                                                      {0, 100, 10, part, {1, 1, 1, 1}, 3, false, 0, 0, 1, 1},
                                                      {200, 400, 50, 20, {1, 1, 1, 1}, 4, false, 0, 0, 1, 1}};
            if (step.panels == 2)
                panels.insert(panels.begin() + 2, {{0, 0, 540, 960, {0, 0, 0, 0.5f}, 0, false, 0, 0, 1, 1},
                                                   {20, 200, 500, 500, {1, 1, 1, 1}, 6, false, 0, 0, 1, 1}});
            FrameFacts facts;
            facts.world = [&step] { return std::vector<float>{static_cast<float>(step.world)}; };
            facts.panels = panels;
            facts.width = 540;
            facts.height = 960;
            const FramePlan plan = reuse.Plan(facts, step.mode);
            EXPECT_EQ(plan.show, step.plan.show);
            if (plan.show == S::Draw) {
                EXPECT_EQ(plan.world, step.plan.world);
                EXPECT_EQ(plan.panels, step.plan.panels);
                // Which of the two layers is shown tells a return from the spare apart from a
                // layer that was simply kept, as both are FromLayer.
                if (plan.panels == P::FromLayer) {
                    EXPECT_EQ(plan.layer, step.plan.layer);
                }
                if (plan.panels == P::Patch) {
                    EXPECT_EQ(plan.patch, step.plan.patch);
                }
            }
            // Checked outside the branch for drawn frames because a spare can be asked for while
            // the picture is kept, as in the Paced step.
            EXPECT_EQ(plan.spare, step.spare);
            reuse.Remember();
        }
}

// MayWait is asked before a frame's facts are known, so it goes by the mode and by what earlier
// calls left behind: a frame planned and remembered allows waiting, and Invalidate takes that
// back.
TEST(FrameReuse, TextMayBeLeftForLaterOnlyWhereAPictureStaysOnScreen) {
    FrameReuse reuse;
    EXPECT_FALSE(reuse.MayWait(FrameMode::Paced)) << "nothing on screen yet";
    const std::vector<eng::gl::PanelCommand> none;
    FrameFacts facts;
    facts.panels = none;
    facts.width = 540;
    facts.height = 960;
    // The plan itself is not looked at; together with Remember it stands for a first picture put
    // on screen.
    reuse.Plan(facts, FrameMode::Paced);
    reuse.Remember();
    EXPECT_TRUE(reuse.MayWait(FrameMode::Paced));
    EXPECT_TRUE(reuse.MayWait(FrameMode::EveryFrame));
    EXPECT_FALSE(reuse.MayWait(FrameMode::Settled)) << "a settled picture is whole";
    reuse.Invalidate();
    EXPECT_FALSE(reuse.MayWait(FrameMode::Paced)) << "the picture on screen was lost";
    EXPECT_FALSE(FrameReuse(false).MayWait(FrameMode::Paced));
}

// A drawn plan counts as settled when its world is copied or skipped and its panels go through the
// layer, whether made now or earlier. Panels drawn directly, or a world only now being kept, mean
// that later frames will still be drawn another way. Without shortcuts there is nothing to settle
// into, so direct drawing is already the final state.
TEST(FrameReuse, ASettledPlanStandsOnTheCopyAndTheLayer) {
    // Both are const and have seen no frame, so the answer comes from the plan and the shortcuts
    // setting, not from any history.
    const FrameReuse reuse, plain(false);
    EXPECT_TRUE(reuse.Settled(kKeep));
    EXPECT_FALSE(reuse.Settled(kWait));
    EXPECT_TRUE(reuse.Settled(Draw(W::FromCopy, P::IntoLayer)));
    EXPECT_TRUE(reuse.Settled(Draw(W::Skip, P::FromLayer)));
    EXPECT_FALSE(reuse.Settled(Draw(W::FromCopy, P::Direct)));
    EXPECT_FALSE(reuse.Settled(Draw(W::DrawAndKeep, P::FromLayer)));
    EXPECT_TRUE(plain.Settled(Draw(W::Draw, P::Direct)));
}

}  // namespace
