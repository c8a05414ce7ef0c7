// The nation script module in a played game: its upkeep rates through a save, and the events its actions
// start for named nations.

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/ActionParameter.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationScriptModule.h"

namespace nationscriptsessiontests
{
namespace Names = Game::Keys::ScriptMember;

// Each test starts a game with PlayNewGame, acts through a nation's script module and then reads
// nations, blocs, pending events or state hashes. Actions enter by two routes: SetFieldValue with
// an ActionParameter object, or ApplyModifier with an action name and text arguments. Checks on
// what a save carries compare two hashes: HashOf covers the whole state, SavedStateHashOf the part
// that is saved.
class NationScriptSessionTest : public gamesessiontests::SaveGameSessionTest
{
protected:
    static Game::NationScriptModule* ScriptOf(Game::Nation* nation)
    {
        // The module is looked up afresh on each call, so a test can pass a nation fetched after a
        // reload and holds no module pointer from before it.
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
    // The two nations get different rates, so a load that mixed them up would show. Both values
    // are exact in binary, which lets the checks compare floats without a tolerance.
    ScriptOf(other)->SetRateA(0.25f);
    // Days are played after the change, so the save is of a game that has run with these rates.
    PlayDays(2);
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    const uint64_t savedHash = SavedStateHashOf(*session);
    // The second rate is in no save: it moves the whole state's hash, not the saved state's.
    const uint64_t wholeHash = HashOf(*session);
    ScriptOf(player)->SetRateB(0.5f);
    EXPECT_EQ(savedHash, SavedStateHashOf(*session));
    EXPECT_NE(wholeHash, HashOf(*session));
    // This rate is saved, so the hash must move. It also leaves the live game at 1.5, so the 1.75
    // read after the reload can come from the saved bytes alone.
    ScriptOf(player)->SetRateA(1.5f);
    EXPECT_NE(savedHash, SavedStateHashOf(*session));

    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    // Both nations are fetched from the session again, so the checks read the loaded game and not
    // pointers taken before it.
    EXPECT_EQ(1.75f, ScriptOf(session->GetPlayerNation())->GetRateA());
    EXPECT_EQ(0.25f, ScriptOf(session->GetWorldRegistry()->GetNationByIndex(2))->GetRateA());
    EXPECT_EQ(savedHash, SavedStateHashOf(*session));
}

TEST_F(NationScriptSessionTest, AnEventForANamedNationHonoursTheIgnoreFlagAndTrimsItsKeys)
{
    // Set before PlayNewGame, which starts the session the event manager is then taken from.
    m_WithEvents = true;
    Game::GameSession* session = PlayNewGame(1);
    Game::ScenarioEventManager* events = session->GetEventManager();
    ASSERT_NE(nullptr, events);
    Game::Nation* named = session->GetWorldRegistry()->GetNationByIndex(2);
    // Counts the starts of one nation by pointer, so starts waiting for other nations do not
    // disturb the comparison.
    const auto pendingFor = [&](const Game::Nation* nation)
    {
        return std::count_if(events->GetPendingStarts().begin(), events->GetPendingStarts().end(),
                             [&](const Game::PendingEventStart* start) { return start->nation == nation; });
    };
    const auto write = [&](bool ignore)
    {
        // Both texts carry white space on purpose: the action finds its targets only if " n2 " is
        // read as n2 and " event0\t" as event0. The number is the delay, passed as 5.0 and read
        // back as the integer 5.
        Game::ActionParameter* parameter =
            Game::ActionParameter::New(Game::ActionParameter::Form::TextAndInt, scriptrt::StringNew(" n2 "), 5.0f,
                                       scriptrt::StringNew(" event0\t"));
        parameter->ignore = ignore;
        ScriptOf(session->GetPlayerNation())
            ->SetFieldValue(Game::MemberValue::Object(parameter), scriptrt::StringNew(Names::kTriggerEventFor));
    };
    // A baseline is taken instead of assuming zero, since the new game may already have starts
    // waiting for this nation.
    const auto before = pendingFor(named);
    write(true);
    EXPECT_EQ(before, pendingFor(named)) << "the ignore flag stops the action";
    write(false);
    // This has to stop the test on failure: a count of at least one is what allows back() below,
    // and the new start is expected at the end of the list.
    ASSERT_EQ(before + 1, pendingFor(named));
    const Game::PendingEventStart* start = events->GetPendingStarts().back();
    EXPECT_EQ("event0", scriptrt::StringToUTF8(start->definition->eventKey));
    EXPECT_EQ(5, start->delay);
}
TEST_F(NationScriptSessionTest, BlocsAreDissolvedAndLeftOnlyByWhoMay)
{
    Game::GameSession* session = PlayNewGame(1);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Game::Nation* leader = registry->GetNationByIndex(1);
    Game::Nation* member = registry->GetNationByIndex(0);
    Game::Bloc* bloc = leader->GetBloc();
    // These three checks pin down the setup: nation 1 leads and nation 0 is in the same bloc.
    // Without them the "nothing changed" checks further down could pass for the wrong reason, for
    // instance with both blocs null.
    ASSERT_NE(nullptr, bloc);
    ASSERT_EQ(leader, bloc->GetLeader());
    ASSERT_EQ(bloc, member->GetBloc());
    LogCapture quiet;
    // A member does not lead: its dissolution changes nothing; nor does the leader leaving by A2.
    ScriptOf(member)->ApplyModifier(2, scriptrt::StringNew(Names::kDissolveOwnBloc), nullptr, nullptr, 1.0f);
    ScriptOf(member)->ApplyModifier(2, scriptrt::StringNew(Names::kLeaveBloc), scriptrt::StringNew("n1"), nullptr,
                                    0.0f);
    EXPECT_EQ(bloc, member->GetBloc());
    EXPECT_EQ(bloc, leader->GetBloc());
    // A2 for the member: it leaves, and the bloc of one is no more.
    ScriptOf(leader)->ApplyModifier(2, scriptrt::StringNew(Names::kLeaveBloc), scriptrt::StringNew(" n0 "), nullptr,
                                    0.0f);
    EXPECT_EQ(nullptr, member->GetBloc());
}

TEST_F(NationScriptSessionTest, TheBlocScoreRaisedIsThePlayersWhoeverActsAndStaysOutOfTheSavedState)
{
    Game::GameSession* session = PlayNewGame(1);
    Game::Nation* player = session->GetPlayerNation();
    Game::Bloc* bloc = player->GetBloc();
    ASSERT_NE(nullptr, bloc);
    // Takes the first nation whose bloc is not the player's. A nation without a bloc qualifies
    // too, because null differs from the bloc asserted above.
    Game::Nation* outsider = nullptr;
    for (Game::Nation* nation : session->GetWorldRegistry()->GetNations())
        if (outsider == nullptr && nation != nullptr && nation->GetBloc() != bloc)
            outsider = nation;
    ASSERT_NE(nullptr, outsider);
    const uint64_t savedHash = SavedStateHashOf(*session);
    const auto raise = [&](Game::Nation* actor, float amount, bool ignore)
    {
        Game::ActionParameter* parameter =
            Game::ActionParameter::New(Game::ActionParameter::Form::Float, nullptr, amount, nullptr);
        parameter->ignore = ignore;
        ScriptOf(actor)->SetFieldValue(Game::MemberValue::Object(parameter),
                                       scriptrt::StringNew(Names::kRaiseBlocScore));
    };
    // Both amounts must land in the player's bloc: 2.5 + 1.0 = 3.5, from a score that starts at 0.
    // Had the flag been honoured the score would be 2.5; had the outsider's raise gone elsewhere,
    // 1.0.
    raise(outsider, 2.5f, false);
    raise(player, 1.0f, true); // the flag is not read
    EXPECT_EQ(3.5f, bloc->GetScore());
    EXPECT_EQ(savedHash, SavedStateHashOf(*session));
}

TEST_F(NationScriptSessionTest, TheLeaderDissolvesItsBloc)
{
    Game::GameSession* session = PlayNewGame(1);
    Game::Nation* leader = session->GetWorldRegistry()->GetNationByIndex(1);
    Game::Nation* member = session->GetWorldRegistry()->GetNationByIndex(0);
    ASSERT_NE(nullptr, leader->GetBloc());
    LogCapture quiet;
    ScriptOf(leader)->ApplyModifier(2, scriptrt::StringNew(Names::kDissolveOwnBloc), nullptr, nullptr, 1.0f);
    // The member is checked as well as the leader, because dissolving must release the others and
    // not just the nation that acts.
    EXPECT_EQ(nullptr, member->GetBloc());
    EXPECT_EQ(nullptr, leader->GetBloc());
}

TEST_F(NationScriptSessionTest, ForeignProvincesBreakAwayAndAnnexingWholeTakesEverything)
{
    Game::GameSession* session = PlayNewGame(1);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Game::Nation* split = registry->GetNationByIndex(2);
    // With the capital alone nothing could break away, and the province and nation counts below
    // would hold without the action doing anything.
    ASSERT_GT(split->GetProvinces().size(), 1u);
    const size_t held = split->GetProvinces().size();
    const size_t nations = registry->GetNations().size();
    // No culture accepted: every province but the capital breaks away as a nation of its own.
    split->GetDefinition()->traits.clear();
    // Both the list and its keys are emptied, so no province's culture can still count as accepted
    // through either of them.
    split->GetDefinition()->traitKeys = Game::NationDefinition::KeyList::New();
    {
        LogCapture quiet;
        ScriptOf(split)->ApplyModifier(2, scriptrt::StringNew(Names::kBreakAway), nullptr, nullptr, 0.0f);
    }
    ASSERT_EQ(1u, split->GetProvinces().size());
    EXPECT_TRUE(split->GetProvinces()[0]->IsCapital());
    // Each lost province makes one nation: with 3 held, 2 break away and the registry grows by 3 -
    // 1 = 2.
    ASSERT_EQ(nations + held - 1, registry->GetNations().size());
    // New nations are appended, so the last entry is one of those just created.
    Game::Nation* created = registry->GetNations().back();
    for (Game::NationModule* component :
         {created->GetKind13Module(), created->GetKind14Module(), created->GetKind15Module()})
        EXPECT_EQ(1, Game::IntValueModule::Of(component)->GetValue());

    // A10: one nation takes all of another's provinces; the other leaves play.
    Game::Nation* taker = registry->GetNationByIndex(3);
    // The split nation is down to its capital by now, so taking everything adds exactly one
    // province, and the capital is not exempt.
    const size_t before = taker->GetProvinces().size();
    {
        LogCapture quiet;
        ScriptOf(taker)->ApplyModifier(2, scriptrt::StringNew(Names::kAnnexWhole), scriptrt::StringNew("n2"), nullptr,
                                       0.0f);
    }
    EXPECT_EQ(before + 1, taker->GetProvinces().size());
    EXPECT_TRUE(split->IsRemoved());
}
} // namespace nationscriptsessiontests

namespace nationscriptsessiontests
{
// A keyed counter is kept for the session only: no save carries it, so the saved state's hash leaves it
// out (else a loaded game would never hash as the game that carried on).
TEST_F(NationScriptSessionTest, ACounterAddedByScenarioActionStaysOutOfTheSavedState)
{
    Game::GameSession* session = PlayNewGame(1);
    Game::Nation* nation = session->GetWorldRegistry()->GetNationByIndex(2);
    const uint64_t savedHash = SavedStateHashOf(*session);
    const uint64_t wholeHash = HashOf(*session);
    ScriptOf(nation)->ApplyModifier(2, scriptrt::StringNew(Names::kAddToCounter), scriptrt::StringNew("wins"), nullptr,
                                    3.0f);
    // Proves that the action took effect; otherwise an action that did nothing would also leave
    // the saved hash unchanged.
    ASSERT_EQ(1u, nation->GetCounters().size());
    EXPECT_EQ(savedHash, SavedStateHashOf(*session));
    EXPECT_NE(wholeHash, HashOf(*session));
}

// What scenario actions change in a nation's definition (claims, accepted cultures, colour) is part of
// the saved game: loading a save made before them gives the definition back as it was saved.
TEST_F(NationScriptSessionTest, LoadingAnEarlierSaveGivesBackTheDefinitionAsItWasSaved)
{
    Game::GameSession* session = PlayNewGame(1);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Game::Nation* actor = registry->GetNationByIndex(0);
    // A province held by another nation serves as the claim, and the next two checks make sure
    // that neither the claim nor the culture is there beforehand.
    scriptrt::String* key = registry->GetNationByIndex(2)->GetProvinces().front()->GetKey();
    ASSERT_FALSE(actor->GetDefinition()->Contains(key));
    ASSERT_FALSE(actor->GetDefinition()->HasTraitKey(scriptrt::StringNew("c1")));
    // Kept as a copy, since the action below changes the colour in the definition itself.
    const VantoEngine::Color colour = actor->GetDefinition()->colour;
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    {
        LogCapture quiet;
        ScriptOf(actor)->ApplyModifier(2, scriptrt::StringNew(Names::kClaimOwn), key, nullptr, 0.0f);
        ScriptOf(actor)->ApplyModifier(2, scriptrt::StringNew(Names::kAcceptCulture), scriptrt::StringNew("c1"),
                                       nullptr, 0.0f);
        ScriptOf(actor)->ApplyModifier(2, scriptrt::StringNew(Names::kSetColour), scriptrt::StringNew("0.1,0.2,0.3"),
                                       nullptr, 0.0f);
    }
    ASSERT_TRUE(actor->GetDefinition()->Contains(key));
    // The bytes were taken before the three actions, so saving again after the load matches them
    // only if the claim, the culture and the colour are all undone.
    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    const Game::NationDefinition* loaded = session->GetWorldRegistry()->GetNationByIndex(0)->GetDefinition();
    EXPECT_FALSE(loaded->Contains(key));
    EXPECT_FALSE(loaded->HasTraitKey(scriptrt::StringNew("c1")));
    EXPECT_EQ(colour.r, loaded->colour.r);
    EXPECT_EQ(colour.b, loaded->colour.b);
}
} // namespace nationscriptsessiontests
