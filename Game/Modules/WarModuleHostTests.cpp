/*
 * Checks how the war module host picks a rule for a nation, recomputes army war records, flushes
 * pending markers and clones its templates for wars. The fixture builds a session around one host
 * and activates the armies of the registry's nations; in the shared war N(0) attacks N(2) and N(1)
 * has no part. Marker calls and record changes go into one log as short texts, so a comparison of
 * the log checks their order as well as their content. The day tests move the clock first, clear
 * the log and then call Tick themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/WarModuleHost.h"
#include "Game/Rules/Computer/WarRuleTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace warmodulehosttests
{
using Game::ArmyModule;
using Game::Nation;
using Game::WarModuleHost;
using Game::WarModuleTemplate;
using Game::WarRule;

class WarModuleHostTest : public warruletestsupport::WarRuleTest
{
protected:
    // The base fixture must run first, since the session world is put together from its stages,
    // registry, relations and wars. The host gets an empty rule list here, which tests fill before
    // Init indexes it.
    void SetUp() override
    {
        WarRuleTest::SetUp();
        host = static_cast<WarModuleHost*>(Make(WarModuleHost::StaticClass(), true, "Host").GetInstance());
        host->rules = scriptrt::List<WarRule*>::New();
        Game::SetSessionlessModuleWorld({stages, nullptr, registry, nullptr, nullptr, relations, blocs, wars, nullptr,
                                         0, nullptr, nullptr, nullptr, host});
        for (Nation* nation : registry->GetNations())
            Army(nation)->SetActive(true);
        // The log is static, so entries of an earlier test would still be in it without this.
        log.clear();
    }

    void TearDown() override
    {
        // Screens is static too. The hook is dropped before the base takes the world down, so that
        // RecordMarker can't be called with a nation that is going away.
        WarModuleHost::Screens = {};
        WarRuleTest::TearDown();
    }

    static ArmyModule* Army(Nation* nation) { return ArmyModule::Of(nation->GetKind24Module()); }
    // Every nation's stage carries the key.
    void SetStageKeys(int32_t key)
    {
        // The category is the key by which FindRule matches a stage to a rule, so after this loop
        // the nations all look for the same rule.
        for (int32_t i = 0; i < stages->stages->Count(); ++i)
            (*stages->stages)[i]->category = key;
    }
    static std::string Name(const Nation* nation) { return scriptrt::StringToUTF8(nation->GetDefinition()->key); }
    // The hook is a plain function pointer without a context argument, which is why this function
    // and the log it writes to are static.
    static void RecordMarker(Nation* nation, bool wanted)
    {
        log.push_back("marker " + Name(nation) + (wanted ? " on" : " off"));
    }
    static void RecordChange(scriptrt::ManagedObject*, ArmyModule* army)
    {
        // The count is read at the time of the change, so "records n2 1" means that n2's army
        // already held its one record when the handler ran.
        log.push_back("records " + Name(army->GetNation()) + " " + std::to_string(army->warRecords.Count()));
    }
    void AdvanceTo(int32_t day)
    {
        // Goes day by day instead of jumping, and does nothing if the day has been reached.
        while (warClock->GetDay() < day)
            NextDay();
    }

    WarModuleHost* host = nullptr;
    static inline std::vector<std::string> log;
};

TEST_F(WarModuleHostTest, TheFirstRuleOfAKeyDecidesAndANationWithoutARuleCountsEveryRunningWar)
{
    SetStageKeys(5);
    host->rules->Add(WarRule::New(5, false, true));
    host->rules->Add(WarRule::New(5, true, true));
    host->rules->Add(WarRule::New(8, true, false));
    host->Init();
    EXPECT_EQ((*host->rules)[0], host->FindRule(N(0)));
    // N(0) attacks in this war, so the first rule's countsAttacks = false refuses it, while N(2)
    // defends and passes by countsDefences = true. Had the second rule of key 5 won, N(0) would
    // count too.
    EXPECT_FALSE(host->WarCounts(N(0), war)) << "the first rule of key 5 refuses attacks";
    EXPECT_TRUE(host->WarCounts(N(2), war)) << "and counts defences";

    // No second Init is needed: the index holds the rules' keys, and the stage's key is read at
    // the lookup. No rule has key 3, so the war counts by default.
    SetStageKeys(3);
    EXPECT_EQ(nullptr, host->FindRule(N(0)));
    EXPECT_TRUE(host->WarCounts(N(0), war));
    war->SetRebellionWar(true);
    EXPECT_FALSE(host->WarCounts(N(0), war)) << "a rebellion's war fails the flag test";
    // Taken back before the front is closed, so that the last check fails for the closed front
    // alone.
    war->SetRebellionWar(false);
    war->CloseLink();
    EXPECT_FALSE(host->WarCounts(N(0), war)) << "a war whose front is closed fails the link test";
}

TEST_F(WarModuleHostTest, TheThirtiethDayRecomputesEveryArmyBeforeTheFlushAndTheNextDayOnlyFlushes)
{
    host->Init();
    host->SetClock(warClock);
    WarModuleHost::Screens.setMarker = &RecordMarker;
    for (Nation* nation : registry->GetNations())
        Army(nation)->AddChangedHandler(nullptr, &RecordChange);
    AdvanceTo(30);
    // Drops whatever was logged on the way to day 30, leaving the explicit Tick below as the sole
    // source of entries.
    log.clear();
    host->AddPending(N(1));
    host->Tick();
    // Nations from the last to the first; only those at war gain a record.
    EXPECT_EQ((std::vector<std::string>{"records n2 1", "records n0 1", "marker n1 on"}), log);
    EXPECT_TRUE(host->GetPendingNations().empty());

    NextDay();
    log.clear();
    // With its front closed the war no longer counts, so a recomputation on day 31 would show up
    // as a changed record.
    war->CloseLink();
    host->AddPending(N(0));
    host->Tick();
    EXPECT_EQ(std::vector<std::string>{"marker n0 on"}, log) << "no recomputation on day 31";
    EXPECT_EQ(1, Army(N(0))->warRecords.Count()) << "the ended war's record waits for the next full refresh";
    for (Nation* nation : registry->GetNations())
        Army(nation)->RemoveChangedHandler(nullptr, &RecordChange);
}

TEST_F(WarModuleHostTest, AnArmyThatStopsBeingActiveLosesItsMarkerAtTheFlushAndTheListEmpties)
{
    host->Init();
    WarModuleHost::Screens.setMarker = &RecordMarker;
    // No flush is called here, yet the marker goes off and the list is empty: the change of the
    // army's state brings its own refresh.
    Army(N(0))->SetBlocked(true);
    EXPECT_EQ(std::vector<std::string>{"marker n0 off"}, log);
    EXPECT_TRUE(host->GetPendingNations().empty());
    log.clear();
    Army(N(0))->SetBlocked(false);
    EXPECT_EQ(std::vector<std::string>{"marker n0 on"}, log);

    // Without the layer's hook a flush only empties the list.
    WarModuleHost::Screens = {};
    host->AddPending(N(1));
    host->AddPending(N(1));
    EXPECT_EQ(1u, host->GetPendingNations().size()) << "a nation is listed once";
    host->FlushPending();
    EXPECT_TRUE(host->GetPendingNations().empty());
}

TEST_F(WarModuleHostTest, ASecondInitLeavesOneSetOfTemplateInstancesAndEachNewWarGetsBoundClones)
{
    auto* prefab = static_cast<WarModuleTemplate*>(MakePrefab(WarModuleTemplate::StaticClass(), "Tpl").GetInstance());
    host->templatePrefabs = scriptrt::List<WarModuleTemplate*>::New();
    host->templatePrefabs->Add(prefab);
    host->Init();
    ASSERT_EQ(1u, host->GetTemplateInstances().size());
    WarModuleTemplate* first = host->GetTemplateInstances()[0];
    host->Init();
    // A frame passes before the old instance is checked, and the child count of 1 then shows that
    // it has left the host's hierarchy as well.
    Frame();
    ASSERT_EQ(1u, host->GetTemplateInstances().size());
    EXPECT_NE(first, host->GetTemplateInstances()[0]);
    EXPECT_FALSE(VantoEngine::IsAlive(first)) << "the first call's instance is gone";
    EXPECT_EQ(1, host->get_transform()->get_childCount());

    Army(N(0))->RecomputeWars();
    Game::ArmyWarRecord* record = *Army(N(0))->warRecords.Find(war);
    ASSERT_EQ(1u, record->clones.size());
    auto* clone = static_cast<WarModuleTemplate*>(record->clones[0]);
    EXPECT_EQ(N(0), clone->nation);
    EXPECT_EQ(war, clone->war);
    EXPECT_EQ(N(2), clone->opponent);
    EXPECT_EQ(N(0)->get_transform(), clone->get_transform()->get_parent());
    // The record pointer from before is used again on purpose: a repeated recomputation must
    // neither replace the record nor add a second clone to it.
    Army(N(0))->RecomputeWars();
    EXPECT_EQ(1u, record->clones.size()) << "a war keeps its record and clones";

    // A record the war action code asks for first (as after a load) has its clones too.
    Game::ArmyWarRecord* asked = Army(N(2))->GetWarRecord(war);
    ASSERT_NE(nullptr, asked);
    ASSERT_EQ(1u, asked->clones.size());
    // From the defender's side the opponent is the attacker, N(0).
    EXPECT_EQ(N(0), static_cast<WarModuleTemplate*>(asked->clones[0])->opponent);
}

// A handler that ends the game destroys the host while its day runs: the rest of the day leaves the
// armies alone and calls no marker of a map that went with the host.
TEST_F(WarModuleHostTest, AHostDestroyedByAHandlerInItsOwnDayEndsItsDayThere)
{
    host->Init();
    host->SetClock(warClock);
    // Static, so that the lambda can reach it without a capture; a lambda with captures would not
    // convert to the handler's function pointer.
    static WarModuleHost* doomed = nullptr;
    doomed = host;
    const auto destroy = [](scriptrt::ManagedObject*, ArmyModule*)
    {
        // The handler hangs on several armies and may run again after the host is gone, so it
        // destroys the host once.
        if (VantoEngine::IsAlive(doomed))
            VantoEngine::Object::DestroyImmediate(doomed->get_gameObject());
    };
    WarModuleHost::Screens.setMarker = &RecordMarker;
    for (Nation* nation : registry->GetNations())
        Army(nation)->AddChangedHandler(nullptr, destroy);
    AdvanceTo(30);
    log.clear();
    host->AddPending(N(1));
    host->Tick();
    EXPECT_FALSE(VantoEngine::IsAlive(host));
    // Nations run from the last to the first: N(2) gains its record, its handler destroys the
    // host, and N(0), whose turn would come later, stays at 0. The marker pending for N(1) is not
    // called either.
    EXPECT_EQ(1, Army(N(2))->warRecords.Count());
    EXPECT_EQ(0, Army(N(0))->warRecords.Count()) << "no army recomputes after the host is gone";
    EXPECT_EQ(std::vector<std::string>{}, log);
    // The clock must also get through a day after the host's destruction.
    NextDay();
    for (Nation* nation : registry->GetNations())
        Army(nation)->RemoveChangedHandler(nullptr, destroy);
    doomed = nullptr;
}
} // namespace warmodulehosttests
