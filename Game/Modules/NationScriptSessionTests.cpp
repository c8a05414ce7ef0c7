// The nation script module in a played game: its upkeep rates through a save, and the events its actions
// start for named nations.

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/ActionParameter.h"
#include "Game/Modules/NationScriptModule.h"

namespace nationscriptsessiontests
{
namespace Names = Game::Keys::ScriptMember;

class NationScriptSessionTest : public gamesessiontests::SaveGameSessionTest
{
protected:
    static Game::NationScriptModule* ScriptOf(Game::Nation* nation)
    {
        return Game::NationScriptModule::Of(nation->GetKind22Module());
    }
};

TEST_F(NationScriptSessionTest, ChangedUpkeepRatesSaveLoadAndSaveToTheSameBytes)
{
    Game::GameSession* session = PlayNewGame(3);
    Game::Nation* player = session->GetPlayerNation();
    ASSERT_NE(nullptr, ScriptOf(player));
    ScriptOf(player)->SetRateA(1.75f);
    Game::Nation* other = session->GetWorldRegistry()->GetNationByIndex(2);
    ScriptOf(other)->SetRateA(0.25f);
    PlayDays(2);
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    const uint64_t savedHash = SavedStateHashOf(*session);
    // The second rate is in no save: it moves the whole state's hash, not the saved state's.
    const uint64_t wholeHash = HashOf(*session);
    ScriptOf(player)->SetRateB(0.5f);
    EXPECT_EQ(savedHash, SavedStateHashOf(*session));
    EXPECT_NE(wholeHash, HashOf(*session));
    ScriptOf(player)->SetRateA(1.5f);
    EXPECT_NE(savedHash, SavedStateHashOf(*session));

    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    EXPECT_EQ(1.75f, ScriptOf(session->GetPlayerNation())->GetRateA());
    EXPECT_EQ(0.25f, ScriptOf(session->GetWorldRegistry()->GetNationByIndex(2))->GetRateA());
    EXPECT_EQ(savedHash, SavedStateHashOf(*session));
}

TEST_F(NationScriptSessionTest, AnEventForANamedNationHonoursTheIgnoreFlagAndTrimsItsKeys)
{
    m_WithEvents = true;
    Game::GameSession* session = PlayNewGame(1);
    Game::ScenarioEventManager* events = session->GetEventManager();
    ASSERT_NE(nullptr, events);
    Game::Nation* named = session->GetWorldRegistry()->GetNationByIndex(2);
    const auto pendingFor = [&](const Game::Nation* nation)
    {
        return std::count_if(events->GetPendingStarts().begin(), events->GetPendingStarts().end(),
                             [&](const Game::PendingEventStart* start) { return start->nation == nation; });
    };
    const auto write = [&](bool ignore)
    {
        Game::ActionParameter* parameter = Game::ActionParameter::New(
            Game::ActionParameter::Form::TextAndInt, scriptrt::StringNew(" n2 "), 5.0f, scriptrt::StringNew(" event0\t"));
        parameter->ignore = ignore;
        ScriptOf(session->GetPlayerNation())
            ->SetFieldValue(Game::MemberValue::Object(parameter), scriptrt::StringNew(Names::kTriggerEventFor));
    };
    const auto before = pendingFor(named);
    write(true);
    EXPECT_EQ(before, pendingFor(named)) << "the ignore flag stops the action";
    write(false);
    ASSERT_EQ(before + 1, pendingFor(named));
    const Game::PendingEventStart* start = events->GetPendingStarts().back();
    EXPECT_EQ("event0", scriptrt::StringToUTF8(start->definition->eventKey));
    EXPECT_EQ(5, start->delay);
}
} // namespace nationscriptsessiontests
