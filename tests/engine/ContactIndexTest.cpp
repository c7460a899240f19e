// The contact grid answers as the full walk does: random tracks of boxes and balls, some under
// moving, turned and scaled parents, crossed by movers, with colliders moved, reshaped, switched
// off, hidden, re-parented, destroyed and added along the way; every report of every step is
// compared.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <random>

#include "EngineFixture.h"
#include "engine/BoxGrid.h"

namespace enginetest {
namespace {

// Run plays one seeded world from start to end and returns its journal, with useIndex choosing how
// contacts are found. The test plays each seed both ways and compares the journals line by line,
// so the script of random draws must not hang on useIndex or on what physics reports, or the two
// runs would drift apart for reasons that are not the grid's.
class ContactIndexTest : public EngineTest {
protected:
    // useIndex is shared by the whole program, not held by the fixture, so the value the last Run
    // left would reach later tests. TearDown also runs after a failed ASSERT.
    void TearDown() override {
        eng::Physics::useIndex = true;
        EngineTest::TearDown();
    }

    std::vector<std::string> Run(unsigned seed, bool useIndex) {
        Fresh();
        journal.lines.clear();
        eng::Physics::useIndex = useIndex;
        std::mt19937 rng(seed);
        // Every random choice below draws from the one rng, so the order of the draws is the
        // script: one draw more or less changes everything after it for that seed.
        auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
        auto chance = [&](float p) { return uni(0, 1) < p; };
        // n must be above zero: n - 1 on a size_t of 0 would wrap to the largest index.
        auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };

        std::vector<eng::GameObject*> pieces;
        for (int i = 0; i < 3; ++i) {
            auto& piece = scene().CreateObject("Piece" + std::to_string(i));
            piece.transform().localPosition = {0, 0, 60.0f * static_cast<float>(i)};
            if (i == 1) piece.transform().localScale = {2, 1, 0.5f};
            if (i == 2) piece.transform().SetLocalEulerAngles({0, 30, 0});
            pieces.push_back(&piece);
        }
        std::vector<eng::GameObject*> things;
        // Only goes up, so a thing made after another was destroyed gets a new name and the two
        // cannot be confused in the journal.
        int made = 0;
        auto make = [&] {
            eng::GameObject* parent = chance(0.6f) ? pieces[pick(pieces.size())] : nullptr;
            auto& o = scene().CreateObject("T" + std::to_string(made++), parent);
            o.SetTag(chance(0.5f) ? "Obstacle" : "Untagged");
            o.transform().localPosition = {uni(-50, 50), uni(0, 20), uni(-20, 200)};
            o.transform().localScale = {uni(0.5f, 8), uni(0.5f, 8), uni(0.5f, 8)};
            eng::Collider* c = nullptr;
            if (chance(0.7f)) {
                auto& box = o.AddComponent<eng::BoxCollider>();
                // With a z scale from 0.5 to 8 the 400 becomes 200 to 3200 long, before any
                // parent's scale.
                if (chance(0.05f)) box.size = {1, 1, 400};  // longer than the grid files in cells
                c = &box;
            } else {
                c = &o.AddComponent<eng::SphereCollider>();
            }
            c->isTrigger = chance(0.5f);
            AddProbe(o, o.name());
            things.push_back(&o);
        };
        for (int i = 0; i < 160; ++i) make();

        std::vector<eng::GameObject*> movers;
        for (int i = 0; i < 3; ++i) {
            auto& m = scene().CreateObject("Mover" + std::to_string(i));
            m.SetTag("Player");
            m.AddComponent<eng::Rigidbody>();
            // The things start between -20 and 200 along z in their parent's space. A mover gains
            // 1.25 a step on average, so 220 steps carry it from -30 to about 245, through most of
            // them.
            m.transform().localPosition = {Lane(i), uni(0, 15), -30};
            if (i == 2) {  // its collider on a child, as a model under the body
                auto& child = scene().CreateObject("Hull", &m);
                child.AddComponent<eng::BoxCollider>().isTrigger = true;
                AddProbe(child, "hull");
            } else {
                auto& s = m.AddComponent<eng::SphereCollider>();
                s.radius = 1.5f;
                s.isTrigger = i == 1;
            }
            AddProbe(m, m.name());
            movers.push_back(&m);
        }

        for (int step = 0; step < 220; ++step) {
            for (int i = 0; i < 3; ++i) {
                // Height and z go on from the last step, while x is drawn afresh around the lane.
                // Lanes are 40 apart and each mover strays by 4 at most, so two movers' centres
                // stay at least 32 apart.
                const eng::Vec3 p = movers[static_cast<size_t>(i)]->transform().position();
                movers[static_cast<size_t>(i)]->transform().SetPosition(
                    {Lane(i) + uni(-4, 4), std::clamp(p.y + uni(-1, 1), -2.0f, 22.0f), p.z + uni(0.5f, 2)});
            }
            if (chance(0.3f)) {
                auto* o = things[pick(things.size())];
                o->transform().localPosition =
                    o->transform().localPosition.get() + eng::Vec3{uni(-6, 6), 0, uni(-6, 6)};
            }
            if (chance(0.05f)) {
                // Moves every child's collider without writing to the child's own transform, so
                // the grid has to notice a change that came through the parent.
                auto* piece = pieces[pick(pieces.size())];
                piece->transform().localPosition =
                    piece->transform().localPosition.get() + eng::Vec3{uni(-5, 5), 0, uni(-20, 20)};
            }
            if (chance(0.05f)) pieces[pick(pieces.size())]->transform().SetLocalEulerAngles({0, uni(0, 90), 0});
            if (chance(0.1f)) {
                // The new size is at most 3 a side, so a box that began 400 long may turn into one
                // small enough for the cells, and must change over in mid-run.
                auto* c = things[pick(things.size())]->GetComponent<eng::Collider>();
                if (auto* box = dynamic_cast<eng::BoxCollider*>(c))
                    box->size = {uni(0.5f, 3), uni(0.5f, 3), uni(0.5f, 3)};
                else if (auto* ball = dynamic_cast<eng::SphereCollider*>(c))
                    ball->radius = uni(0.2f, 2);
                if (c) c->center = {uni(-1, 1), uni(-1, 1), uni(-1, 1)};
            }
            if (chance(0.1f)) {
                auto* o = things[pick(things.size())];
                o->SetActive(!o->activeSelf());
            }
            if (chance(0.1f)) {
                auto* c = things[pick(things.size())]->GetComponent<eng::Collider>();
                if (c) c->SetEnabled(!c->enabled());
            }
            if (chance(0.05f))
                things[pick(things.size())]->SetParent(chance(0.5f) ? pieces[pick(pieces.size())] : nullptr);
            if (chance(0.05f)) {
                const size_t i = pick(things.size());
                scene().Destroy(*things[i]);
                // Leaves the list together with the scene, or a later pick would touch a destroyed
                // object.
                things.erase(things.begin() + static_cast<long>(i));
            }
            if (chance(0.08f)) make();
            // Later moves add to the old position, and NaN plus a number is still NaN, so such a
            // thing cannot be placed for the rest of its life.
            if (chance(0.02f))  // what a broken track file may hold
                things[pick(things.size())]->transform().localPosition = {std::numeric_limits<float>::quiet_NaN(), 0,
                                                                          std::numeric_limits<float>::infinity()};
            // Marks where this step's lines begin, so that the reordering below never mixes steps.
            const size_t from = journal.lines.size();
            scene().Tick();
            // Ends are told in the order of the colliders' addresses, which differ from run to run.
            auto ends = std::stable_partition(journal.lines.begin() + static_cast<long>(from), journal.lines.end(),
                                              [](const std::string& l) { return l.find("Exit") == std::string::npos; });
            // Only the ends are sorted by their text; the other lines keep the order in which they
            // were told, so a difference in that order still fails the test.
            std::sort(ends, journal.lines.end());
            // Written even when nothing was reported, so a contact told one step late shows as a
            // difference.
            journal.Add("step " + std::to_string(step));
        }
        return journal.lines;
    }
    // Movers keep apart: which of two touching movers is told first also follows their addresses.
    static float Lane(int i) { return -40.0f + 40.0f * static_cast<float>(i); }
};

// Both ways must also report more than ten entries' worth of contact, since two empty journals
// would agree and prove nothing.
TEST_F(ContactIndexTest, GridReportsWhatTheFullWalkReports) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const auto walked = Run(seed, false);
        const auto indexed = Run(seed, true);
        EXPECT_GT(std::count_if(walked.begin(), walked.end(),
                                [](const std::string& l) { return l.find("Enter") != std::string::npos; }),
                  10)
            << "seed " << seed << ": too few contacts to tell anything";
        // The form with both ends given stops at the shorter journal, so equality needs both
        // iterators at their ends: a journal that is merely the start of the other fails.
        const auto differ = std::mismatch(indexed.begin(), indexed.end(), walked.begin(), walked.end());
        ASSERT_TRUE(differ.first == indexed.end() && differ.second == walked.end())
            << "seed " << seed << ", line " << (differ.first - indexed.begin()) << ": grid "
            << (differ.first != indexed.end() ? *differ.first : "(end)") << ", full walk "
            << (differ.second != walked.end() ? *differ.second : "(end)");
    }
}

// The grid alone: each box once, the far ones left out, what cannot be filed always returned.
TEST(BoxGridTest, QueriesReturnEachNearBoxOnceAndEveryUnfiledOne) {
    eng::BoxGrid grid(10);
    // From 0 to 35 with cells of 10 is 4 cells along x and 4 along z. The query reaches several of
    // them, yet the box may come back only once.
    grid.Place(0, {{0, 0, 0}, {35, 1, 35}});  // spans 16 cells
    grid.Place(1, {{100, 0, 100}, {101, 1, 101}});
    grid.Place(2, {{0, 0, 0}, {1, 1, std::numeric_limits<float>::infinity()}});
    grid.Place(3, {{-5, 0, -5}, {5, 1, 1e6f}});  // far too many cells: kept apart
    grid.Place(4, {{2, 50, 2}, {3, 51, 3}});     // above the query
    std::vector<uint32_t> out;
    grid.Query({{1, 0, 1}, {30, 1, 30}}, out);
    std::sort(out.begin(), out.end());
    EXPECT_THAT(out, ::testing::ElementsAre(0, 2, 3));
    grid.Place(1, {{20, 0, 20}, {21, 1, 21}});  // moved near
    grid.Remove(2);
    // out still holds the last answer; three entries are expected afterwards, so Query must
    // replace what it finds there.
    grid.Query({{1, 0, 1}, {30, 1, 30}}, out);
    std::sort(out.begin(), out.end());
    EXPECT_THAT(out, ::testing::ElementsAre(0, 1, 3));
    // Box 2 was removed, so 0, 1, 3 and 4 remain, and even the one high above comes back.
    grid.Query({{0, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 1, 1}}, out);
    EXPECT_EQ(out.size(), 4u) << "a query that cannot be placed returns every box";
}

}  // namespace
}  // namespace enginetest
