/*
 * Covers the helpers that work on scene objects: time texts, component lookup, showing and hiding,
 * name searches, template copies, anchored positions, click handlers and the mesh listing. The
 * scene cases build a small tree in the scene that the fixture empties, call a helper through an
 * object or its transform, and compare the result with references kept while building. The time
 * cases need no scene and use plain TEST. The mesh case also writes to disk, so it points the
 * application's data folder at a temporary one and puts it back.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "CoreFixture.h"
#include "core/SceneObjectExtension.h"
#include "core/SceneObjectHelper.h"
#include "engine/Application.h"
#include "engine/Rendering.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace {

// Counts changes of state, so a helper that switched an object off and on again, or repeated a
// switch, would show up as an extra call.
struct EnableCounter : eng::Component {
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

using SceneObjectTest = CoreTest;

struct TimeCase {
    int seconds;
    bool showSeconds;
    const char* expected;
};

TEST(SceneObjectHelperTime, ChineseUnits) {
    // Units that are zero are left out, and seconds appear only on request. 90061 is 86400 + 3600
    // + 60 + 1, one of each unit; 86460 is a day and a minute with no hours between them; 59
    // without seconds leaves nothing to show. Zero and negative times give an empty text.
    const TimeCase cases[] = {
        {90061, true, "1天1小时1分钟1秒"}, {3600, false, "1小时"}, {59, false, ""},        {0, true, ""},
        {86460, true, "1天1分钟"},         {-90061, true, ""},     {61, true, "1分钟1秒"},
    };
    for (const TimeCase& c : cases)
        EXPECT_EQ(SceneObjectHelper::GetTimeString(c.seconds, c.showSeconds), c.expected) << c.seconds;
}

TEST(SceneObjectHelperTime, Colons) {
    // Hours are not turned into days and not padded: 90061 seconds are 25 hours, 1 minute and 1
    // second. 3725 is 3600 + 2 * 60 + 5. Exact hours end in a single pair of zeros, as 86400 does
    // with "24:00".
    const std::pair<int, const char*> cases[] = {
        {5, "05"},      {65, "01:05"},    {600, "10:00"}, {3725, "1:02:05"}, {90061, "25:01:01"},
        {3600, "1:00"}, {86400, "24:00"}, {0, "00"},      {-5, ""},          {-60, "00"},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(SceneObjectHelper::GetTimeStringType2(seconds), expected) << seconds;
}

TEST_F(SceneObjectTest, GetAddsTheComponentOnlyOnce) {
    auto& root = scene().CreateObject("Root");
    root.AddChild("Child");
    auto& first = SceneObjectExtension::Get<eng::Image>(root);
    // The call through the transform finds the image that the first call added, so both return the
    // same address.
    EXPECT_EQ(&first, &SceneObjectExtension::Get<eng::Image>(root.transform()));
    EXPECT_EQ(root.GetComponents<eng::Image>().size(), 1u);
    // The index picks a child, and the component is added there and not on the root. Root has one
    // child, so index 1 throws.
    auto& onChild = SceneObjectExtension::Get<eng::Image>(root, 0);
    EXPECT_EQ(onChild.gameObject().name(), "Child");
    EXPECT_THROW(SceneObjectExtension::Get<eng::Image>(root, 1), std::out_of_range);
}

TEST_F(SceneObjectTest, ShowAndHideLeaveAnObjectInTheWantedStateAlone) {
    auto& object = scene().CreateObject("Panel");
    auto& counter = object.AddComponent<EnableCounter>();
    SceneObjectExtension::Show(object);
    // The one enable comes from adding the component to an active object; Show finds the object
    // already active.
    EXPECT_EQ(counter.enables, 1);
    SceneObjectExtension::Hide(object.transform());
    SceneObjectExtension::Hide(object);
    // Two calls to Hide, one through the transform, cause one disable.
    EXPECT_EQ(counter.disables, 1);
    EXPECT_FALSE(object.activeSelf());
    SceneObjectExtension::Show(object.transform());
    EXPECT_EQ(counter.enables, 2);
}

TEST_F(SceneObjectTest, SearchesSeeInactiveObjectsButActiveOnlyHelpersSkipThem) {
    auto& root = scene().CreateObject("Root");
    auto& hidden = root.AddChild("Hidden");
    auto& deep = hidden.AddChild("Deep");
    auto& shown = root.AddChild("Shown");
    auto& hiddenAnimator = deep.AddComponent<eng::Animator>();
    auto& shownAnimator = shown.AddComponent<eng::Animator>();
    hiddenAnimator.state = "Idle";
    // This takes Deep out of the active tree as well, although Deep itself is not switched off.
    hidden.SetActive(false);

    EXPECT_EQ(SceneObjectHelper::GetSceneObjectByName(root, "Deep"), &deep);
    EXPECT_EQ(SceneObjectHelper::GetSceneObjectByName(root.transform(), "Deep"), &deep.transform());
    // The search for a single object wants the whole name; the plural one below accepts a name
    // that contains the text.
    EXPECT_EQ(SceneObjectHelper::GetSceneObjectByName(root, "Dee"), nullptr);
    EXPECT_EQ(SceneObjectHelper::GetComponentByName<eng::Animator>(root, "Deep"), &hiddenAnimator);
    // The root takes part in its own search, and parents come before their children.
    EXPECT_EQ(SceneObjectHelper::GetSceneObjectsByName(root, "o"), (std::vector<eng::GameObject*>{&root, &shown}));
    EXPECT_EQ(SceneObjectHelper::GetSceneObjectsByName(root, "e"), (std::vector<eng::GameObject*>{&hidden, &deep}));

    // Deep comes first in the tree, but it is inactive through its parent, so the animator of
    // Shown is the one found.
    EXPECT_EQ(SceneObjectExtension::GetChild<eng::Animator>(root), &shownAnimator);
    // A time other than zero shows that PlayerAnimator restarts the state from its beginning.
    shownAnimator.normalizedTime = 0.7f;
    EXPECT_EQ(&SceneObjectExtension::PlayerAnimator(root, "Run"), &root);
    EXPECT_EQ(shownAnimator.state, "Run");
    EXPECT_EQ(shownAnimator.normalizedTime, 0.0f);
    EXPECT_EQ(hiddenAnimator.state, "Idle");
}

TEST_F(SceneObjectTest, FindInParentsWalksUpToTheRoot) {
    auto& root = scene().CreateObject("Root");
    auto& leaf = root.AddChild("Mid").AddChild("Leaf");
    // A null start is allowed and gives null, the same answer as a walk that finds nothing up to
    // the root.
    EXPECT_EQ(SceneObjectHelper::FindInParents<eng::Image>(nullptr), nullptr);
    EXPECT_EQ(SceneObjectHelper::FindInParents<eng::Image>(&leaf), nullptr);
    auto& image = root.AddComponent<eng::Image>();
    EXPECT_EQ(SceneObjectHelper::FindInParents<eng::Image>(&leaf), &image);
}

TEST_F(SceneObjectTest, ATemplateCopyKeepsTheNameUnderItsParentWithIdentityTransform) {
    auto& holder = scene().CreateObject("Holder");
    auto& cell = scene().CreateObject("Cell");
    // The builder sets a position and the line after it gives the template a scale, both unlike
    // the identity. Neither may show in the copy, so the transform has to be reset after the
    // builder has run.
    cell.SetTemplateBuilder([](eng::GameObject& o) {
        o.AddComponent<eng::Image>();
        o.transform().localPosition = {3, 4, 5};
    });
    cell.transform().localScale = {2, 2, 2};
    auto& copy = SceneObjectHelper::InstantiateObjectByTemplate(cell, &holder.transform());
    EXPECT_EQ(copy.name(), "Cell");
    EXPECT_EQ(copy.parent(), &holder);
    EXPECT_NE(copy.GetComponent<eng::Image>(), nullptr);
    EXPECT_EQ(copy.transform().localPosition, (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(copy.transform().localScale, (eng::Vec3{1, 1, 1}));
    // Without a parent the copy becomes a root object.
    EXPECT_EQ(SceneObjectHelper::CreateFromTemplate(cell, nullptr).parent(), nullptr);
}

TEST_F(SceneObjectTest, AnchoredPositionsNeedARectangle) {
    auto& plain = scene().CreateObject("Plain");
    plain.transform().localPosition = {1, 2, 3};
    SceneObjectExtension::SetAnchorPosition(plain, eng::Vec2{5, 6});
    // An object without a RectTransform reports zero; its localPosition of (1, 2, 3) is not used
    // as a substitute.
    EXPECT_EQ(SceneObjectExtension::GetAnchorPosition(plain), (eng::Vec2{0, 0}));

    auto& button = scene().CreateObject("Button");
    auto& rect = button.AddComponent<eng::RectTransform>();
    SceneObjectExtension::SetAnchorPosition3D(button.transform(), eng::Vec3{7, 8, 9});
    EXPECT_EQ(rect.anchoredPosition, (eng::Vec2{7, 8}));
    EXPECT_EQ(rect.anchoredZ, 9.0f);
    // The 3D getter returns x and y with 0 for z; the stored depth is read from anchoredZ.
    EXPECT_EQ(SceneObjectExtension::GetAnchorPosition3D(button.transform()), (eng::Vec3{7, 8, 0}));
}

TEST_F(SceneObjectTest, OnClickAddsToTheButtonAndGoesWithIt) {
    auto& object = scene().CreateObject("Play");
    auto& button = object.AddComponent<eng::Button>();
    int plain = 0;
    eng::GameObject* clicked = nullptr;
    SceneObjectExtension::OnClick(object, [&] { ++plain; });
    // Adds to the first callback and does not replace it, so a single click runs both. This form
    // receives the object that was clicked.
    SceneObjectExtension::OnClick(object, [&](eng::GameObject& go) { clicked = &go; });
    button.Click();
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(clicked, &object);

    auto& bare = scene().CreateObject("Bare");
    // A missing button leads to a logged error that names the object, not to an exception.
    SceneObjectExtension::OnClick(bare, [&] { ++plain; });
    EXPECT_TRUE(log->Contains("OnClick: Bare has no button", eng::LogLevel::Error));
}

TEST_F(SceneObjectTest, TheMeshListingWritesDistinctMeshesToTheDataFolder) {
    const auto folder = std::filesystem::temp_directory_path() / ("skimball-core-" + std::to_string(::getpid()));
    // The listing is written below this path, so it must be set before GetComponentsByName runs.
    eng::Application::SetPersistentDataPath(folder);
    auto& root = scene().CreateObject("Track");
    auto add = [&](const char* name, eng::MeshKind kind, bool renderer) -> eng::GameObject& {
        auto& o = root.AddChild(name);
        o.AddComponent<eng::MeshFilter>().kind = kind;
        if (renderer) o.AddComponent<eng::MeshRenderer>();
        return o;
    };
    add("BallA", eng::MeshKind::Sphere, true);
    add("BoxNoRenderer", eng::MeshKind::Box, false);
    add("BallB", eng::MeshKind::Sphere, true).SetActive(false);
    add("Ring", eng::MeshKind::Ring, true);

    // For mesh filters this search also logs each mesh and writes meshText.txt. All four filters
    // are returned, including the inactive one and the one without a renderer. The logged count is
    // 2 because the two balls share a mesh and the box has no renderer, which leaves sphere and
    // ring.
    const auto filters = SceneObjectHelper::GetComponentsByName<eng::MeshFilter>(root);
    EXPECT_EQ(filters.size(), 4u);
    EXPECT_EQ(log->Count("count: 2"), 1u);
    const std::string sphere = root.transform().GetChild(0).gameObject().GetComponent<eng::MeshFilter>()->meshName();
    EXPECT_TRUE(log->Contains("BallA, mesh name: " + sphere + " ,GetSiblingIndex: 0"));

    std::ifstream in(folder / "meshText.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string ring = root.transform().GetChild(3).gameObject().GetComponent<eng::MeshFilter>()->meshName();
    // After each name the file holds a backslash and the letter n as two characters; the only real
    // line break is the one at the very end.
    EXPECT_EQ(text.str(), sphere + "\\n" + ring + "\\n\n");

    // The path is held by the application and outlives the fixture, so it is cleared before the
    // folder is deleted.
    eng::Application::SetPersistentDataPath({});
    std::filesystem::remove_all(folder);
}

}  // namespace
