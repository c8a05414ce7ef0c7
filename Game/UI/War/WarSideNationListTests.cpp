// The list of one war side's nations over a running war of two blocs: one row per nation of the shown
// side in the side's order, a second showing that leaves only its own rows, the mark for a nation the
// opposing side lists too, the panel's fade in and out, and rows gone under the list.
#include <gtest/gtest.h>

#include <vector>

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/UI/Nation/NationFlagLabel.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "Game/UI/War/WarSideNationList.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/CanvasGroup.h"

namespace warsidenationlisttests
{
using Game::FrontSide;
using Game::Nation;
using Game::WarSideNationList;
using Game::WarSideNationRow;
using VantoEngine::GameObject;

// Passing false keeps the child's local transform as it is instead of preserving its world
// position.
GameObject* Child(GameObject* parent, const char* name)
{
    GameObject* made = GameObject::New(scriptrt::StringNew(name));
    made->get_transform()->SetParent(parent->get_transform(), false);
    return made;
}

// Builds a real war between two blocs and a hand-made list, with no scene or authored template.
// The tests call the list directly and step frames where a fade or a delayed destruction has to
// finish.
class WarSideNationListTest : public warhudtestsupport::WarHudTest
{
protected:
    // Five nations: the bloc of 0 with 2 and 3 at war with the bloc of 1 with 4.
    void SetUp() override
    {
        WarHudTest::SetUp();
        MakeWarWorld(5);
        StartHudOnWorld();
        // The blocs are made before the war starts, so the sides can list the members along with
        // the two nations named in StartWar.
        MakeBloc({0, 2, 3});
        MakeBloc({1, 4});
        front = wars->StartWar(N(0), N(1), false, true)->CreateLink(0);

        m_Root = GameObject::New(scriptrt::StringNew("SideNations"));
        list = m_Root->AddComponent<WarSideNationList>();
        GameObject* panel = Child(m_Root, "Panel");
        panel->AddComponent<VantoEngine::CanvasGroup>();
        list->panel = panel;
        list->tweener = panel->AddComponent<WidgetKit::KitTween>();
        list->grid = Child(panel, "Grid")->AddComponent<WidgetKit::KitGrid>();
        GameObject* prefabs = Child(m_Root, "Prefabs");
        // The template sits under an inactive holder, so it is not active in the hierarchy, while
        // its own flag stays on and copies placed under the grid can show.
        prefabs->SetActive(false);
        GameObject* row = Child(prefabs, "Row");
        list->itemPrefab = row->AddComponent<WarSideNationRow>();
        list->itemPrefab->label = row->AddComponent<Game::NationFlagLabel>();
        list->itemPrefab->opposingMark = Child(row, "Opposing");
        // Matches the list's initial shown value of false, so the first Show has to activate the
        // panel itself.
        panel->SetActive(false);
    }

    void TearDown() override
    {
        // Destroyed at once and before the base teardown, so the list is gone while the war world
        // it points into still exists.
        VantoEngine::Object::DestroyImmediate(m_Root);
        WarHudTest::TearDown();
    }

    FrontSide* SideOf(int32_t nation) const { return front->GetSideOf(N(nation)); }

    // Reads the grid's children instead of list->views, so a leftover row that the list has
    // forgotten would still be counted.
    std::vector<WarSideNationRow*> Rows() const
    {
        std::vector<WarSideNationRow*> rows;
        VantoEngine::Transform* grid = list->grid->get_transform();
        for (int32_t i = 0; i < grid->get_childCount(); ++i)
            rows.push_back(grid->GetChild(i)->GetComponent<WarSideNationRow>());
        return rows;
    }

    // Asks each label which nation it shows, which proves that Refresh ran after Bind and not
    // merely that the row stored its nation.
    std::vector<Nation*> ShownNations() const
    {
        std::vector<Nation*> nations;
        for (WarSideNationRow* row : Rows())
            nations.push_back(row->label->GetShownNation());
        return nations;
    }

    Game::WarFront* front = nullptr;
    WarSideNationList* list = nullptr;
    GameObject* m_Root = nullptr;
};

TEST_F(WarSideNationListTest, EachNationOfTheSideGetsARowBoundToItInTheSideOrder)
{
    list->Show(SideOf(0));
    // The bloc of nation 0 was made as 0, 2, 3, and the rows must keep that order.
    EXPECT_EQ((std::vector<Nation*>{N(0), N(2), N(3)}), ShownNations());
    ASSERT_EQ(3, list->views->Count());
    for (WarSideNationRow* row : Rows())
    {
        EXPECT_EQ(SideOf(0), row->side);
        EXPECT_EQ(list, row->list);
        EXPECT_FALSE(row->opposingMark->get_activeSelf());
        EXPECT_EQ(list->grid->get_gameObject()->get_layer(), row->get_gameObject()->get_layer());
    }
    EXPECT_TRUE(list->IsShown());
    EXPECT_TRUE(list->panel->get_activeSelf());
    EXPECT_TRUE(list->tweener->IsPlaying());
}

TEST_F(WarSideNationListTest, ShowingAgainLeavesOnlyTheRowsOfTheSideShownLast)
{
    list->Show(SideOf(0));
    const std::vector<WarSideNationRow*> first = Rows();
    list->Show(SideOf(0));
    // No frame has run since the second Show, so the old rows may still await destruction. The
    // count is 3 and not 6 because they were detached from the grid first.
    ASSERT_EQ(3u, Rows().size());
    list->Show(SideOf(1));
    EXPECT_EQ((std::vector<Nation*>{N(1), N(4)}), ShownNations());
    EXPECT_EQ(2, list->views->Count());
    EXPECT_EQ(SideOf(1), list->GetSide());
    // Destroy takes effect at the end of a frame, so the first rows can be expected dead only
    // after one has passed.
    m_Driver->Frames(1);
    for (WarSideNationRow* row : first)
        EXPECT_FALSE(VantoEngine::IsAlive(row));
    EXPECT_EQ(2, list->grid->get_transform()->get_childCount());
}

TEST_F(WarSideNationListTest, ANationTheOpposingSideAlsoListsIsMarked)
{
    // The opposing side's owner taken from the shown side's bloc: its members are then on both lists.
    FrontSide* shownSide = SideOf(0);
    // Nation 2 belongs to the bloc of 0, so the opposing side now lists 0, 2 and 3 as well, and
    // all three rows are marked.
    SideOf(1)->SetOwner(N(2));
    list->Show(shownSide);
    ASSERT_EQ(3u, Rows().size());
    for (WarSideNationRow* row : Rows())
        EXPECT_TRUE(row->opposingMark->get_activeSelf());
}

TEST_F(WarSideNationListTest, NoSideOrASideWithoutItsNationLeavesTheGridEmpty)
{
    list->Show(SideOf(0));
    list->Show(nullptr);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(0, list->views->Count());
    // A side without a nation takes the non-null path through Show, yet must give the same empty
    // grid. The panel stays open in both cases.
    FrontSide* orphan = FrontSide::NewEmpty();
    list->Show(orphan);
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(list->IsShown());
}

TEST_F(WarSideNationListTest, HidingFadesThePanelOutOnceAndTheFlagFollowsThePanel)
{
    // The list was never shown, so Hide returns early and must not start the tween.
    list->Hide();
    EXPECT_FALSE(list->tweener->IsPlaying());
    list->Show(SideOf(0));
    // Thirty frames let the fade run to its end, where the factor is exactly 1; the same number
    // brings it back to 0 after Hide.
    m_Driver->Frames(30);
    EXPECT_FLOAT_EQ(1.0f, list->tweener->GetFactor());
    list->Hide();
    EXPECT_FALSE(list->IsShown());
    EXPECT_TRUE(list->tweener->IsPlaying());
    m_Driver->Frames(30);
    EXPECT_FLOAT_EQ(0.0f, list->tweener->GetFactor());
    // The finished fade has not switched the panel off; ApplyShown does so from the flag, which
    // Hide cleared.
    list->ApplyShown();
    EXPECT_FALSE(list->panel->get_activeSelf());
    list->panel->SetActive(true);
    list->ReadShown();
    EXPECT_TRUE(list->IsShown());
    // Only the root is switched off here. The panel's own flag is still on, so the false result
    // shows that ReadShown looks at the whole hierarchy.
    m_Root->SetActive(false);
    list->ReadShown();
    EXPECT_FALSE(list->IsShown());
}

TEST_F(WarSideNationListTest, ARowDestroyedUnderTheListIsPassedOverOnRefresh)
{
    list->Show(SideOf(0));
    // Takes the middle of three rows, so the refresh has to step over a dead entry and still reach
    // the live one after it.
    WarSideNationRow* gone = Rows()[1];
    VantoEngine::Object::DestroyImmediate(gone->get_gameObject());
    list->RefreshAll();
    // Showing again must clear the dead entry and give the full three rows.
    list->Show(SideOf(0));
    EXPECT_EQ(3u, Rows().size());
}
} // namespace warsidenationlisttests
