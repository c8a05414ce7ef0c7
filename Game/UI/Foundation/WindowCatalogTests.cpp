// The window layer's order: sort groups 0, 2, 1, 3, a pinned window placed by its order value alone,
// the holder's windows made siblings in that order, and the touch variant of a prefab.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/SafeAreaLayout.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/WindowCatalog.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace windowcatalogtests
{
using Game::GameList;
using Game::GameWindowBase;
using Game::WindowCatalog;
using VantoEngine::GameObject;

class WindowCatalogTest : public screentestsupport::ScreenTest
{
protected:
    GameWindowBase* Window(const char* name, int32_t group, int32_t order, bool pinned = false)
    {
        auto* window = Game::Authoring::WindowRoot<GameWindowBase>(name, nullptr);
        window->sortGroup = group;
        window->sortOrder = order;
        window->pinned = pinned;
        window->get_gameObject()->SetActive(false);
        Keep(window->get_gameObject());
        return window;
    }
    static std::string Names(std::span<GameWindowBase* const> windows)
    {
        std::string names;
        for (GameWindowBase* window : windows)
            names += (names.empty() ? "" : " ") + scriptrt::StringToUTF8(window->get_gameObject()->get_name());
        return names;
    }
};

TEST_F(WindowCatalogTest, GroupsSortZeroTwoOneThreeAndAPinnedWindowGoesByItsOrderAlone)
{
    struct Case
    {
        std::vector<GameWindowBase*> windows;
        const char* sorted;
    };
    const std::vector<Case> cases = {
        {{Window("g3", 3, 0), Window("g1", 1, 0), Window("g0", 0, 0), Window("g2", 2, 0)}, "g0 g2 g1 g3"},
        // Within a group, by order; across groups the order values are not read.
        {{Window("a", 0, 9), Window("b", 0, 1), Window("c", 3, -5), Window("d", 2, 7)}, "b a d c"},
        // Pinned in group 3 with the lowest order: before everything.
        {{Window("zero", 0, 5), Window("one", 1, 10), Window("pin", 3, 0, true)}, "pin zero one"},
        // Pinned in group 0 with a high order: after a window of group 3 with a lower one.
        {{Window("pin", 0, 50, true), Window("three", 3, 1), Window("zero", 0, 2)}, "zero three pin"},
        // Groups outside 0 to 3 compare equal to group 1 and keep their places.
        {{Window("g5", 5, 0), Window("g1", 1, 0), Window("g4", 4, 0)}, "g5 g1 g4"},
    };
    for (const Case& c : cases)
    {
        GameList<GameWindowBase*> windows(c.windows.begin(), c.windows.end());
        WindowCatalog::SortWindows(windows);
        EXPECT_EQ(c.sorted, Names(windows)) << Names(c.windows);
    }
    EXPECT_EQ(-1, WindowCatalog::CompareWindows(nullptr, Window("x", 0, 0)));
}

TEST_F(WindowCatalogTest, AShownSetStandsInSortedOrderAndIsMadeOnce)
{
    GameObject* canvas = Keep(ScreenCanvas("Main"));
    auto* catalog = canvas->AddComponent<WindowCatalog>();
    catalog->firstSetPrefabs = scriptrt::List<GameObject*>::New();
    for (GameWindowBase* window : {Window("g3", 3, 0), Window("g1", 1, 0), Window("g0", 0, 0), Window("g2", 2, 0)})
        catalog->firstSetPrefabs->Add(window->get_gameObject());
    catalog->ShowFirstSet();
    catalog->ShowFirstSet();
    ASSERT_EQ(4, catalog->firstSet->Count()) << "shown twice, made once";
    std::vector<std::string> order;
    for (int32_t i = 0; i < canvas->get_transform()->get_childCount(); ++i)
        order.push_back(scriptrt::StringToUTF8(canvas->get_transform()->GetChild(i)->get_gameObject()->get_name()));
    EXPECT_EQ((std::vector<std::string>{"g0(Clone)", "g2(Clone)", "g1(Clone)", "g3(Clone)"}), order);
}

TEST_F(WindowCatalogTest, AWindowOfASetStandsAtScaleOneAndItsHoldersOriginWhateverItsPrefabSays)
{
    GameObject* canvas = Keep(ScreenCanvas("Main"));
    auto* catalog = canvas->AddComponent<WindowCatalog>();
    catalog->firstSetPrefabs = scriptrt::List<GameObject*>::New();
    GameWindowBase* prefab = Window("Moved", 0, 0);
    prefab->get_transform()->set_localScale({2.0f, 0.5f, 3.0f});
    prefab->GetComponent<VantoEngine::RectTransform>()->set_anchoredPosition({40.0f, -25.0f});
    catalog->firstSetPrefabs->Add(prefab->get_gameObject());
    catalog->ShowFirstSet();
    ASSERT_EQ(1, catalog->firstSet->Count());
    GameObject* made = (*catalog->firstSet)[0];
    const VantoEngine::Vector3 scale = made->get_transform()->get_localScale();
    EXPECT_EQ(1.0f, scale.x);
    EXPECT_EQ(1.0f, scale.y);
    EXPECT_EQ(1.0f, scale.z);
    const VantoEngine::Vector2 position = made->GetComponent<VantoEngine::RectTransform>()->get_anchoredPosition();
    EXPECT_EQ(0.0f, position.x);
    EXPECT_EQ(0.0f, position.y);
}

TEST_F(WindowCatalogTest, TouchInputMakesAPrefabsTouchAlternative)
{
    GameWindowBase* desktop = Window("Desktop", 0, 0);
    GameWindowBase* touch = Window("Touch", 0, 0);
    desktop->touchAlternative = touch->get_gameObject();
    EXPECT_EQ(desktop->get_gameObject(), WindowCatalog::ChooseVariant(desktop->get_gameObject(), false));
    EXPECT_EQ(touch->get_gameObject(), WindowCatalog::ChooseVariant(desktop->get_gameObject(), true));
    EXPECT_EQ(touch->get_gameObject(), WindowCatalog::ChooseVariant(touch->get_gameObject(), true)) << "none: itself";
}
} // namespace windowcatalogtests

namespace windowcatalogtests
{
using Game::SafeAreaLayout;

// The fit's insets: none for a safe area that is the whole screen, each edge outside it taken off the
// rect in canvas units, and a safe area reaching past the screen insetting nothing on that side.
TEST(SafeAreaLayoutTest, TheRectIsInsetByTheEdgesOutsideTheSafeArea)
{
    struct Case
    {
        VantoEngine::Rect safe;
        float unitsPerPixel;
        SafeAreaLayout::Placement placed;
        const char* why;
    };
    const SafeAreaLayout::Placement stored{{0.0f, 0.0f}, {0.0f, 0.0f}};
    const VantoEngine::Vector2 screen{2436.0f, 1125.0f};
    const Case cases[] = {
        {{0.0f, 0.0f, 2436.0f, 1125.0f}, 1.0f, {{0.0f, 0.0f}, {0.0f, 0.0f}}, "the whole screen"},
        {{132.0f, 0.0f, 2172.0f, 1125.0f}, 0.5f, {{-132.0f, 0.0f}, {0.0f, 0.0f}}, "both sides alike"},
        {{132.0f, 63.0f, 2304.0f, 1062.0f}, 1.0f, {{-132.0f, -63.0f}, {66.0f, 31.5f}}, "left and bottom"},
        {{-40.0f, 0.0f, 2600.0f, 1125.0f}, 1.0f, {{0.0f, 0.0f}, {0.0f, 0.0f}}, "past the screen"},
    };
    for (const Case& c : cases)
    {
        const SafeAreaLayout::Placement placed = SafeAreaLayout::Inset(stored, c.safe, screen, c.unitsPerPixel);
        EXPECT_FLOAT_EQ(c.placed.size.x, placed.size.x) << c.why;
        EXPECT_FLOAT_EQ(c.placed.size.y, placed.size.y) << c.why;
        EXPECT_FLOAT_EQ(c.placed.position.x, placed.position.x) << c.why;
        EXPECT_FLOAT_EQ(c.placed.position.y, placed.position.y) << c.why;
    }
}

// A set made restores its holder's recorded rect; a tenth of a second after the windows stand the
// rect is fitted to the shell's safe area, which here is the whole window: the recorded rect again.
TEST_F(WindowCatalogTest, TheHoldersLayoutIsRestoredBeforeASetAndFittedAfterIt)
{
    GameObject* canvas = Keep(ScreenCanvas("Main"));
    GameObject* root = Game::Authoring::RectObject("Windows", canvas->get_transform());
    Game::Authoring::Place(root, {10.0f, 20.0f, 300.0f, 200.0f});
    auto* rect = dynamic_cast<VantoEngine::RectTransform*>(root->get_transform());
    auto* layout = root->AddComponent<SafeAreaLayout>();
    ASSERT_TRUE(layout->recorded);
    const VantoEngine::Vector2 size = rect->get_sizeDelta();
    const VantoEngine::Vector2 position = rect->get_anchoredPosition();
    auto* catalog = canvas->AddComponent<WindowCatalog>();
    catalog->firstHolder = root->get_transform();
    ASSERT_EQ(layout, catalog->GetLayout(false));
    ASSERT_EQ(nullptr, catalog->GetLayout(true)) << "the second set has no holder: the catalogue's object";
    catalog->firstSetPrefabs = scriptrt::List<GameObject*>::New();
    catalog->firstSetPrefabs->Add(Window("Only", 0, 0)->get_gameObject());

    rect->set_sizeDelta({1.0f, 1.0f});
    rect->set_anchoredPosition({5.0f, 5.0f});
    catalog->ShowFirstSet();
    EXPECT_EQ(size, rect->get_sizeDelta()) << "restored before the windows are made";
    EXPECT_EQ(position, rect->get_anchoredPosition());

    rect->set_sizeDelta({1.0f, 1.0f});
    // Frames of a fixed step, however loaded the machine: the wait counts their time.
    Frame(0.02);
    Frame(0.02);
    EXPECT_TRUE(catalog->ordering) << "the fit waits a tenth of a second";
    EXPECT_EQ((VantoEngine::Vector2{1.0f, 1.0f}), rect->get_sizeDelta());
    for (int frames = 0; frames < 20 && catalog->ordering; ++frames)
        Frame(0.02);
    ASSERT_FALSE(catalog->ordering) << "the steps end";
    EXPECT_EQ(size, rect->get_sizeDelta()) << "fitted to a safe area that is the whole window";
    EXPECT_EQ(position, rect->get_anchoredPosition());
}
} // namespace windowcatalogtests
