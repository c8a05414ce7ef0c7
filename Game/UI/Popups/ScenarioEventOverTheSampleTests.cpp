// The scenario event window over the played sample: what an outcome's parameter names (a nation of the
// world, the text of a contest's or program's key) completes its row, the sample's fair event shows the
// contest it opens, and another nation's header, tapped, takes the camera to that nation's capital.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/TweenedWindow.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "Game/UI/Objectives/ObjectivesTestSupport.h"
#include "Game/UI/Popups/ScenarioEventOptionItem.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace scenarioeventoverthesampletests
{
using screentestsupport::Utf8;

class ScenarioEventOverTheSampleTest : public objectivestestsupport::ObjectivesSampleTest
{
protected:
    Game::Nation* OtherNation() const
    {
        for (Game::Nation* nation : Session()->GetWorldRegistry()->GetNations())
            if (nation != Player())
                return nation;
        return nullptr;
    }
    static std::string Text(const char* key) { return Utf8(Game::TextTable::LookUp(key)); }
};

// Each rule of the table for its kinds and parameter name; another kind, another name or a value that
// names nothing leaves the texts as the module wrote them (a missing nation says "several nations").
TEST_F(ScenarioEventOverTheSampleTest, AnOutcomesParameterCompletesItsTitleOrDetail)
{
    StartSample();
    Game::Nation* other = OtherNation();
    ASSERT_NE(nullptr, other);
    const std::string key = Utf8(other->GetDefinition()->key);
    const std::string name = Utf8(other->GetDefinition()->displayName);
    struct Case
    {
        int32_t kind;
        const char* parameter;
        std::string value;
        std::string title;
        std::string detail;
    };
    const Case cases[] = {
        {4, Game::Keys::kPopupOptionNationParameter, key, "Base (" + name + ")", "Detail"},
        {19, Game::Keys::kPopupOptionNationParameter, key, "Base (" + name + ")", "Detail"},
        {9, Game::Keys::kPopupOptionNationParameter, key, name, "Detail"},
        {9, Game::Keys::kPopupOptionNationParameter, "no.such.nation", "Base",
         Text(Game::Keys::kEventOptionSeveralKey)},
        {22, Game::Keys::ScriptMember::kStartContest, "contest.fair", Text("contest.fair"), "Detail"},
        {22, Game::Keys::ScriptMember::kStartProgram, "program.works", Text("program.works"), "Detail"},
        {22, Game::Keys::ScriptMember::kStartContest, "contest.none", "Base", "Detail"},
        {5, Game::Keys::kPopupOptionNationParameter, key, "Base", "Detail"},
        {9, "OtherParameter", key, "Base", "Detail"},
    };
    ASSERT_NE("contest.fair", Text("contest.fair")) << "the sample's texts are loaded";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.parameter + " " + c.value);
        Game::NationActionDefinition* outcome = Game::NationActionDefinition::New();
        outcome->kind = c.kind;
        outcome->key = scriptrt::StringNew(c.parameter);
        outcome->targetText = scriptrt::StringNew(c.value.c_str());
        scriptrt::String* title = scriptrt::StringNew("Base");
        scriptrt::String* detail = scriptrt::StringNew("Detail");
        Game::ScenarioEventOptionItem::DescribeOutcome(title, detail, *outcome);
        EXPECT_EQ(c.title, Utf8(title));
        EXPECT_EQ(c.detail, Utf8(detail));
    }
}

// The sample's fair event, shown to the player, names the contest its option opens on its one row, and
// a tap on that row answers the event.
TEST_F(ScenarioEventOverTheSampleTest, TheFairsOptionShowsTheContestItOpens)
{
    StartSample();
    Game::ScenarioEventManager* events = Session()->GetEventManager();
    ASSERT_NE(nullptr, events);
    Game::ScenarioEventDefinition* fair = events->FindDefinition(scriptrt::StringNew("event.fair"));
    ASSERT_NE(nullptr, fair);
    Game::ScenarioEventDefinition* shown = fair->Clone();
    shown->nation = Player();
    ASSERT_TRUE(Game::ScenarioEventPopupHolder::OpenFor(shown));
    m_Driver->Frames(2);
    Game::ScenarioEventPopup* popup = Game::ScenarioEventPopupHolder::GetCurrent()->popup;
    Game::ScenarioEventOptionItem* item = (*popup->optionItems)[0];
    ASSERT_EQ(1, item->GetShownRowCount());
    EXPECT_EQ(Text("contest.fair"), Utf8(item->GetShownRow(0)->titleText->get_text()));
    // The row takes no tap: one on it chooses the option, as anywhere on the button.
    Until([&] { return popup->GetState() == Game::TweenedWindow::kOpen && popup->AreOptionsReady(); },
          "the popup open with its options ready");
    m_Driver->Tap(item->GetShownRow(0)->titleText->get_gameObject());
    Until([&] { return popup->GetState() == Game::TweenedWindow::kHidden; }, "the tapped option answers the event");
}

// Another nation's event: its header, tapped, takes the map camera to that nation's capital; the
// player's own event has no header and no nation to go to.
TEST_F(ScenarioEventOverTheSampleTest, TappingTheTargetHeaderTakesTheCameraToTheNationsCapital)
{
    StartSample();
    // The live scene in process has no map built: a camera rig of its own.
    if (Game::GameSession::GetLiveMapCamera() == nullptr)
        Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Camera Rig")))
            ->AddComponent<Game::MapCameraController>();
    Game::MapCameraController* camera = Game::GameSession::GetLiveMapCamera();
    ASSERT_NE(nullptr, camera);
    Game::Nation* other = OtherNation();
    ASSERT_NE(nullptr, other->GetCapitalView()) << "the sample's capitals have their views";
    Game::ScenarioEventDefinition* shown =
        Session()->GetEventManager()->FindDefinition(scriptrt::StringNew("event.fair"))->Clone();
    shown->nation = other;
    camera->SetDestination({0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(Game::ScenarioEventPopupHolder::OpenFor(shown));
    Game::ScenarioEventPopup* popup = Game::ScenarioEventPopupHolder::GetCurrent()->popup;
    Until([&] { return popup->GetState() == Game::TweenedWindow::kOpen; }, "the popup open");
    ASSERT_TRUE(Active(popup->targetHeader));
    m_Driver->Tap(popup->targetFlag->get_gameObject());
    m_Driver->Frame();
    const VantoEngine::Vector3 anchor = other->GetCapitalView()->GetAnchorPosition();
    EXPECT_FLOAT_EQ(anchor.x, camera->GetDestination().x);
    EXPECT_FLOAT_EQ(anchor.z, camera->GetDestination().z);
    popup->Close();
    m_Driver->Frames(20);
    shown->nation = Player();
    camera->SetDestination({0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(Game::ScenarioEventPopupHolder::OpenFor(shown));
    EXPECT_FALSE(Active(popup->targetHeader));
    popup->FocusTarget();
    EXPECT_FLOAT_EQ(0.0f, camera->GetDestination().x) << "no nation to go to";
}

// The sample's harvest, answered by a tap on its option, moves the player's treasury exactly as the
// event manager's own choice of that option does: its one outcome, once, on the effect day.
TEST_F(ScenarioEventOverTheSampleTest, ATappedOptionChangesTheModelAsTheManagersChoiceDoes)
{
    StartSample();
    Game::ScenarioEventManager* events = Session()->GetEventManager();
    Game::ScenarioEventDefinition* harvest = events->FindDefinition(scriptrt::StringNew("event.harvest"));
    ASSERT_NE(nullptr, harvest);
    ASSERT_EQ(1, harvest->GetStageCount());
    const auto treasury = [&]
    { return dynamic_cast<Game::IntValueModule&>(*Player()->GetStateSet()->GetTreasury()).GetValue(); };
    const auto playUntilSettled = [&]
    {
        for (int day = 0; day < 3; ++day)
        {
            m_Game.PlayDays(1);
            m_Driver->Frame();
        }
    };
    Game::ScenarioEventPopup* popup = Game::ScenarioEventPopupHolder::GetCurrent()->popup;

    const int32_t beforeTap = treasury();
    Game::ScenarioEventDefinition* tapped = harvest->Clone();
    events->ShowEvent(tapped, Player());
    Until([&] { return popup->GetState() == Game::TweenedWindow::kOpen && popup->AreOptionsReady(); },
          "the harvest's popup open with its options ready");
    m_Driver->Tap((*popup->optionItems)[0]->get_gameObject());
    m_Driver->Tap((*popup->optionItems)[0]->get_gameObject());
    ASSERT_EQ(nullptr, events->GetCurrentEvent());
    playUntilSettled();
    const int32_t byTap = treasury() - beforeTap;

    const int32_t beforeChoice = treasury();
    Game::ScenarioEventDefinition* chosen = harvest->Clone();
    events->ShowEvent(chosen, Player());
    ASSERT_EQ(chosen, events->GetCurrentEvent());
    events->ChooseOption(chosen, 0, Player(), false);
    popup->Close();
    playUntilSettled();
    const int32_t byChoice = treasury() - beforeChoice;

    EXPECT_EQ(60, byTap) << "the harvest's outcome, once";
    EXPECT_EQ(byChoice, byTap);
}
} // namespace scenarioeventoverthesampletests
