// Two widgets of the selected-nation group over the built HUD. The value header: the score of the
// nation the map focuses (the player's without one) and its relation toward the player, which focusing
// a foreign nation shows and the player's own nation hides. The unit total: the units in service of the
// player's nation, or with its flag cleared of the focused nation.

#include <gtest/gtest.h>

#include <string>

#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Hud/NationValueHeader.h"
#include "Game/UI/Hud/SelectedNationWidget.h"
#include "Game/UI/Hud/UnitTotalLabel.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace nationvaluewidgetstests
{
using VantoEngine::GameObject;

// Builds a small world of two provinces, one owned by the player's nation with score 120 and one
// by a foreign nation with score 45, and puts a header and two unit totals under one widget group.
// Tests then change a value or the focus and read the labels.
class NationValueWidgetsTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        m_Index = Game::WorldIndex::New({worldtestsupport::NewSmallDatabase(), nullptr, nullptr, nullptr, nullptr});
        m_Own = View("p1");
        m_Foreign = View("p2");
        m_Index->CreateProvinces(1);
        m_Player = AwakeNation("Player", 0, 120);
        m_Other = AwakeNation("Other", 1, 45);
        // Owners are set after CreateProvinces, since GetProvince is dereferenced here without a
        // check.
        m_Own->GetProvince()->SetOwner(m_Player);
        m_Foreign->GetProvince()->SetOwner(m_Other);

        GameObject* cameraObject = Keep(GameObject::New(scriptrt::StringNew("Camera")));
        // Inactive before the component is added, so the camera does not wake; the tests use its
        // selection and its event directly. The relations object below is made the same way.
        cameraObject->SetActive(false);
        m_Camera = cameraObject->AddComponent<Game::MapCameraController>();
        GameObject* relationsObject = Keep(GameObject::New(scriptrt::StringNew("Relations")));
        relationsObject->SetActive(false);
        m_Relations = relationsObject->AddComponent<Game::NationRelations>();
        m_Relations->EnsurePair(m_Other, m_Player, false);
        // Adds the gap to the present value, so the relation ends at 42.5 whatever EnsurePair
        // began with: from 10 it would add 32.5.
        m_Relations->AddAccumulated(m_Other, m_Player, 42.5f - m_Relations->GetRelation(m_Other, m_Player));

        StartHud();
        m_Session->SetPlayerNation(m_Player);
        m_Session->SetMapCamera(m_Camera);
        m_Session->SetRelations(m_Relations);

        // The header under a widget group, as a panel holds it; labels first, so that its wake finds them.
        GameObject* group = Game::Authoring::RectObject("Group", ScreenCanvas("HeaderCanvas")->get_transform());
        // Kept inactive until the header, the totals and their labels are in place, so the group
        // wakes with its members complete.
        group->SetActive(false);
        m_Group = group->AddComponent<Game::SelectedNationWidgetGroup>();
        GameObject* holder = Game::Authoring::RectObject("Header", group->get_transform());
        m_Header = holder->AddComponent<Game::NationValueHeader>();
        m_Header->valueLabel = Game::Authoring::Label("Value", holder->get_transform(), {0, 0, 80, 20}, "");
        m_Header->relationLabel = Game::Authoring::Label("Relation", holder->get_transform(), {0, 20, 80, 20}, "");
        m_PlayerUnits = UnitTotal(group, "PlayerUnits", true);
        m_FocusedUnits = UnitTotal(group, "FocusedUnits", false);
        group->SetActive(true);
        // The group is made after StartHud, so it is put on the list of updated behaviours by
        // hand.
        m_Updated.push_back(static_cast<NovaBehaviour*>(m_Group->GetNativePtr()));
        // The first test reads its labels with no step of its own, so the first refresh has to
        // happen here.
        Driver().Frames(2);
    }

    void TearDown() override
    {
        // The session lets go of the camera and the relations before the base fixture takes the
        // rest down.
        m_Session->SetMapCamera(nullptr);
        m_Session->SetRelations(nullptr);
        HudTest::TearDown();
    }

    // The nation is switched on before its score is set; the module is used without a null check,
    // so it has to exist by then.
    Game::Nation* AwakeNation(const char* name, int32_t index, int32_t score)
    {
        Game::Nation* nation = Nation(name);
        nation->SetIndex(index);
        nation->get_gameObject()->SetActive(true);
        Game::IntValueModule::Of(nation->GetKind1Module())->SetValue(score);
        return nation;
    }

    static Game::UnitTotalLabel* UnitTotal(GameObject* group, const char* name, bool playerOnly)
    {
        GameObject* holder = Game::Authoring::RectObject(name, group->get_transform());
        auto* label = holder->AddComponent<Game::UnitTotalLabel>();
        // Set while the group is still inactive, so the first refresh already knows which nation
        // to count: true for the player's, false for the focused one.
        label->optionFlag = playerOnly;
        label->label = Game::Authoring::Label("Count", holder->get_transform(), {0, 0, 80, 20}, "");
        return label;
    }

    // Checks that the value written is the one StrengthOf reads back, so a wrong label later
    // points at the widget. A failed ASSERT leaves just this helper, not the test that called it,
    // and it needs the void return type.
    static void SetUnits(Game::Nation* nation, int32_t count)
    {
        nation->GetModuleHost()->GetMainState()->SetValue(count);
        ASSERT_EQ(count, Game::MainStateModule::StrengthOf(*nation));
    }

    static std::string TextOf(const Game::UnitTotalLabel* label)
    {
        return scriptrt::StringToUTF8(label->label->get_text());
    }

    // The key is set while the object is inactive, so the view has it when it wakes.
    Game::ProvinceView* View(const char* key)
    {
        GameObject* holder = Keep(GameObject::New(scriptrt::StringNew(key)));
        holder->SetActive(false);
        auto* view = holder->AddComponent<Game::ProvinceView>();
        view->key = scriptrt::StringNew(key);
        holder->SetActive(true);
        return view;
    }

    // The camera selects the view and tells its listeners, as a tap on the province does.
    void Focus(Game::ProvinceView* view)
    {
        // Selected before the event is raised, so a listener that asks the camera for the focused
        // nation gets the new one.
        m_Camera->SelectProvinceView(view);
        m_Camera->ProvinceClicked.Raise(view);
        Driver().Frames(1);
    }

    std::string Value() const { return scriptrt::StringToUTF8(m_Header->valueLabel->get_text()); }
    std::string Relation() const { return scriptrt::StringToUTF8(m_Header->relationLabel->get_text()); }
    // Reads the label object's own flag, the one the header switches, and not whether its parents
    // are active.
    bool RelationShown() const { return m_Header->relationLabel->get_gameObject()->get_activeSelf(); }

    Game::WorldIndex* m_Index = nullptr;
    Game::ProvinceView* m_Own = nullptr;
    Game::ProvinceView* m_Foreign = nullptr;
    Game::Nation* m_Player = nullptr;
    Game::Nation* m_Other = nullptr;
    Game::MapCameraController* m_Camera = nullptr;
    Game::NationRelations* m_Relations = nullptr;
    Game::SelectedNationWidgetGroup* m_Group = nullptr;
    Game::NationValueHeader* m_Header = nullptr;
    Game::UnitTotalLabel* m_PlayerUnits = nullptr;
    Game::UnitTotalLabel* m_FocusedUnits = nullptr;
};

TEST_F(NationValueWidgetsTest, TheFocusedNationsScoreAndRelationShowAndThePlayersOwnNationHidesTheRelation)
{
    // The header and the two unit totals, which shows that the group found them all when it woke.
    ASSERT_EQ(3, m_Group->members->Count());
    EXPECT_EQ("120", Value()) << "nothing focused: the player's nation";
    EXPECT_FALSE(RelationShown()) << "no relation toward oneself";

    Focus(m_Foreign);
    // Focusing a view has to lead to its province's owner; checked first, so a failure here is not
    // taken for one of the header.
    ASSERT_EQ(m_Other, m_Camera->GetFocusedNation());
    EXPECT_EQ("45", Value()) << "the group refreshed it when the focus moved";
    EXPECT_TRUE(RelationShown());
    EXPECT_EQ("42.5", Relation());

    // The focus does not move here, so 46 can reach the label just through the time step that
    // follows.
    Game::IntValueModule::Of(m_Other->GetKind1Module())->SetValue(46);
    WindowGroup(m_Session)->Tick();
    EXPECT_EQ("46", Value()) << "a time step of the windows' group";

    // Going back from a foreign nation tests that the relation is hidden again, not merely hidden
    // from the start.
    Focus(m_Own);
    EXPECT_EQ("120", Value());
    EXPECT_FALSE(RelationShown()) << "the player's own nation focused";
}

TEST_F(NationValueWidgetsTest, TheUnitTotalShowsThePlayersUnitsOrWithItsFlagClearedTheFocusedNations)
{
    // Different counts for the two nations, so a total that reads the wrong one shows it: 12
    // against 30.
    SetUnits(m_Player, 12);
    SetUnits(m_Other, 30);
    WindowGroup(m_Session)->Tick();
    EXPECT_EQ("12", TextOf(m_PlayerUnits));
    EXPECT_EQ("12", TextOf(m_FocusedUnits)) << "nothing focused: the player's nation";

    Focus(m_Foreign);
    EXPECT_EQ("12", TextOf(m_PlayerUnits)) << "the flag keeps the player's nation";
    EXPECT_EQ("30", TextOf(m_FocusedUnits));

    // Changed with no frame or time step before the group goes inactive, so the label still holds
    // 30 and just a refresh could bring 31.
    SetUnits(m_Other, 31);
    m_Group->get_gameObject()->SetActive(false);
    WindowGroup(m_Session)->Tick();
    EXPECT_EQ("30", TextOf(m_FocusedUnits)) << "an inactive group ignores the time step";
    m_Group->get_gameObject()->SetActive(true);
    // Another time step is run after the group is switched on again, so the test does not require
    // that switching it on refreshes by itself.
    WindowGroup(m_Session)->Tick();
    EXPECT_EQ("31", TextOf(m_FocusedUnits));
}
} // namespace nationvaluewidgetstests
