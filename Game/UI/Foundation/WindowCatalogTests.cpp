// The window layer's order: sort groups 0, 2, 1, 3, a pinned window placed by its order value alone,
// the container's windows made siblings in that order, and the touch variant of a prefab.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/WindowCatalog.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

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
