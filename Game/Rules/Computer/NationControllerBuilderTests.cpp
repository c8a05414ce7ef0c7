// The controllers' builder over a generated new game of four nations (n1 the player's): templates claim
// their nations in order, the default template takes the rest, the player gets only its own templates'
// controllers, a nation leaving play loses its controller, a refused factory makes nothing, and a saved
// game keeps the rules' state and refuses a damaged block of it whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/PolicyRateModule.h"
#include "Game/Rules/Computer/ComputerBlocBehaviour.h"
#include "Game/Rules/Computer/ControllerTemplate.h"
#include "Game/Rules/Computer/ItemPlanner.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Computer/NationControllerBuilder.h"
#include "Game/Rules/Computer/NationRuleFactory.h"
#include "Game/Rules/Computer/RateBehaviour.h"

namespace nationcontrollerbuildertests
{
using Game::ControllerBehaviourFactory;
using Game::ControllerTemplateDefinition;
using Game::NationController;
using Game::NationControllerBuilder;
using scriptrt::StringNew;

class NationControllerBuilderTest : public gamesessiontests::SaveGameSessionTest
{
protected:
    NationControllerBuilder* MakeBuilder()
    {
        builderPrefab = Instance<NationControllerBuilder>(
            MakePrefab(NationControllerBuilder::StaticClass(), "Controller Builder Prefab"));
        builderPrefab->definitions = scriptrt::List<ControllerTemplateDefinition*>::New();
        builderPrefab->playerTemplates = scriptrt::List<Game::ControllerTemplate*>::New();
        m_ControllerBuilderPrefab = builderPrefab->get_gameObject();
        return builderPrefab;
    }

    static ControllerTemplateDefinition* Definition(const char* name, std::vector<const char*> nations,
                                                    std::vector<int32_t> firstKinds,
                                                    std::vector<int32_t> secondKinds = {})
    {
        ControllerTemplateDefinition* definition = ControllerTemplateDefinition::New(StringNew(name));
        for (const char* nation : nations)
            definition->nationNames->Add(StringNew(nation));
        for (int32_t kind : firstKinds)
            definition->firstFactories->Add(ControllerBehaviourFactory::New(kind, nullptr));
        for (int32_t kind : secondKinds)
            definition->secondFactories->Add(ControllerBehaviourFactory::New(kind, nullptr));
        return definition;
    }

    // The new game started (its controllers built) and a frame for the builder to join the clock.
    void Start()
    {
        session = PlayNewGame(0);
        registry = session->GetWorldRegistry();
        builder = session->GetControllerBuilder();
        ASSERT_TRUE(VantoEngine::IsAlive(builder));
        session->StartPlay(false);
        Frame();
    }

    Game::Nation* N(const char* key) const { return registry->FindNationByName(StringNew(key)); }

    static std::vector<int32_t> Kinds(const Game::GameList<Game::NationRule*>& rules)
    {
        std::vector<int32_t> kinds;
        for (const Game::NationRule* rule : rules)
            kinds.push_back(rule->GetKind());
        return kinds;
    }

    NationControllerBuilder* builderPrefab = nullptr;
    Game::GameSession* session = nullptr;
    Game::WorldRegistry* registry = nullptr;
    NationControllerBuilder* builder = nullptr;
};

// Two templates name n0 (the first wins), the second also names the player's n1 (passed over) and a
// name outside the scenario (never tried); the default template takes n3. Asked for by name, a nation
// that does not exist is warned of.
TEST_F(NationControllerBuilderTest, TemplatesClaimTheirNationsInOrderAndTheDefaultTakesTheRest)
{
    MakeBuilder();
    builderPrefab->definitions->Add(Definition("rates", {"n0", "n2"}, {Game::RateBehaviour::kKind}));
    builderPrefab->definitions->Add(Definition("blocs", {"n0", "n1", "nowhere"}, {Game::ComputerBlocBehaviour::kKind}));
    builderPrefab->definitions->Add(
        Definition("default", {}, {Game::ItemPlanner::kKind}, {Game::RateBehaviour::kKind}));
    builderPrefab->defaultTemplateIndex = 2;
    LogCapture log;
    Start();

    ASSERT_EQ(3u, builder->GetControllers().size());
    const std::vector<int32_t> rate{Game::RateBehaviour::kKind};
    for (const char* key : {"n0", "n2"})
    {
        NationController* controller = N(key)->GetController();
        ASSERT_NE(nullptr, controller) << key;
        EXPECT_EQ(rate, Kinds(controller->GetFirstRules())) << key;
        EXPECT_TRUE(controller->GetSecondRules().empty());
        EXPECT_TRUE(controller->IsRegistered());
        EXPECT_EQ(N(key)->get_transform(), controller->get_transform()->get_parent());
        EXPECT_EQ(key, scriptrt::StringToUTF8(controller->GetControllerName()));
        // The rules sit under their controller, named after their kind and the controller.
        Game::NationRule* rule = controller->GetFirstRules()[0];
        EXPECT_EQ(controller->get_transform(), rule->get_transform()->get_parent());
        EXPECT_EQ(std::string("Rate (") + key + ")", scriptrt::StringToUTF8(rule->get_gameObject()->get_name()));
        EXPECT_EQ(N(key), rule->GetNation());
    }
    NationController* other = N("n3")->GetController();
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(std::vector<int32_t>{Game::ItemPlanner::kKind}, Kinds(other->GetFirstRules()));
    EXPECT_EQ(rate, Kinds(other->GetSecondRules()));
    EXPECT_EQ(other->GetSecondRules()[0], other->FindBehaviour(Game::RateBehaviour::kKind));
    EXPECT_EQ(nullptr, other->FindBehaviour(Game::ComputerBlocBehaviour::kKind));
    EXPECT_EQ(nullptr, N("n1")->GetController()) << "the player's nation";

    for (const LogCapture::Message& message : log.Messages())
        EXPECT_EQ(std::string::npos, message.text.find("nowhere")) << "a name outside the scenario is not tried";
    // A name without a nation is warned of, and no controller is made or listed.
    LogCapture warned;
    EXPECT_EQ(nullptr, builder->CreateController(StringNew("nowhere"), (*builder->GetTemplates()[0]).firstFactories,
                                                 nullptr, true, nullptr));
    ASSERT_EQ(1u, warned.Messages().size());
    EXPECT_EQ(std::string(Game::Keys::kControllerWithoutNationText) + "nowhere", warned.Messages()[0].text);
    EXPECT_EQ(3u, builder->GetControllers().size());
}

// Without the default template the unnamed nations stay without controllers; a player template gives
// the player's nation an unregistered controller with the template's display text and reference.
TEST_F(NationControllerBuilderTest, WithoutTheDefaultOnlyNamedNationsAndThePlayersTemplatesGetControllers)
{
    MakeBuilder();
    builderPrefab->definitions->Add(Definition("rates", {"n2"}, {Game::RateBehaviour::kKind}));
    builderPrefab->useDefaultTemplate = false;
    auto* playerTemplate =
        Instance<Game::ControllerTemplate>(MakePrefab(Game::ControllerTemplate::StaticClass(), "Player Template"));
    playerTemplate->Awake();
    playerTemplate->displayTextKey = StringNew("controller.player");
    playerTemplate->reference = playerTemplate->get_gameObject();
    playerTemplate->firstFactories->Add(ControllerBehaviourFactory::New(Game::RateBehaviour::kKind, nullptr));
    builderPrefab->playerTemplates->Add(playerTemplate);
    {
        LogCapture quiet;
        Start();
    }
    EXPECT_NE(nullptr, N("n2")->GetController());
    EXPECT_EQ(nullptr, N("n0")->GetController());
    EXPECT_EQ(nullptr, N("n3")->GetController());
    NationController* player = N("n1")->GetController();
    ASSERT_NE(nullptr, player);
    EXPECT_FALSE(player->IsRegistered());
    EXPECT_EQ("controller.player", scriptrt::StringToUTF8(player->GetDisplayText())) << "no table: the key";
    EXPECT_EQ(playerTemplate->get_gameObject(), player->GetTemplateReference());
    EXPECT_EQ(2u, builder->GetControllers().size());
}

// A nation leaving play takes its controller with it; removing a controller without a nation does
// nothing.
TEST_F(NationControllerBuilderTest, ANationLeavingPlayLosesItsController)
{
    MakeBuilder();
    builderPrefab->definitions->Add(Definition("default", {}, {Game::RateBehaviour::kKind}));
    {
        LogCapture quiet;
        Start();
    }
    ASSERT_EQ(3u, builder->GetControllers().size());
    Game::Nation* leaving = N("n3");
    NationController* controller = leaving->GetController();
    ASSERT_NE(nullptr, controller);
    {
        LogCapture quiet;
        registry->RemoveNation(leaving);
    }
    EXPECT_EQ(2u, builder->GetControllers().size());
    EXPECT_EQ(builder->GetControllers().end(), std::ranges::find(builder->GetControllers(), controller));
    Frame();
    EXPECT_FALSE(VantoEngine::IsAlive(controller));
    builder->RemoveController(nullptr);
    EXPECT_EQ(2u, builder->GetControllers().size());
}

// Registered controllers run their rules once a game day: the policy rate goes to the point between
// its bounds on the rule's first due day.
TEST_F(NationControllerBuilderTest, RegisteredControllersRunTheirRulesWithTheDay)
{
    MakeBuilder();
    builderPrefab->definitions->Add(Definition("default", {}, {Game::RateBehaviour::kKind}));
    {
        LogCapture quiet;
        Start();
    }
    Game::Nation* nation = N("n0");
    auto* rule = static_cast<Game::RateBehaviour*>(nation->GetController()->FindBehaviour(Game::RateBehaviour::kKind));
    ASSERT_NE(nullptr, rule);
    rule->period = 1;
    rule->targetFraction = 0.25f;
    auto* rate = Game::PolicyRateModule::Of(nation->GetStateSet()->GetPolicyRate());
    const float expected = rate->GetMinimum() + (rate->GetMaximum() - rate->GetMinimum()) * 0.25f;
    rate->SetLevel(rate->GetMaximum());
    PlayDays(1);
    EXPECT_FLOAT_EQ(expected, rate->GetLevel());
}

// A kind outside 0..16 is refused where the data enters (the scenario's check names the template and
// the factory) and the factory makes nothing for it; a rule kind whose class does not exist yet makes
// nothing either.
TEST_F(NationControllerBuilderTest, AKindOutsideTheRuleKindsIsRefusedAndCreatesNothing)
{
    ControllerTemplateDefinition* definition = Definition("broken", {}, {Game::RateBehaviour::kKind, 17});
    EXPECT_EQ(std::vector<std::string>{"controller template \"broken\": firstFactories[1]: kind 17 is not a rule kind "
                                       "(0 to 16)"},
              definition->Check());
    definition->DropInvalidFactories();
    EXPECT_EQ(1, definition->firstFactories->Count());
    for (int32_t kind : {-1, 17, 1000})
    {
        LogCapture log;
        EXPECT_EQ(nullptr, Game::NationRuleFactory::Create(kind, nullptr)) << kind;
        ASSERT_FALSE(log.Messages().empty());
        EXPECT_EQ(std::string(Game::Keys::kRuleKindOutOfRangeText) + std::to_string(kind), log.Messages()[0].text);
    }
    LogCapture log;
    EXPECT_EQ(nullptr, Game::NationRuleFactory::Create(15, nullptr)) << "no class of kind 15 yet";
    for (int32_t kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16})
    {
        Game::NationRule* rule = Game::NationRuleFactory::Create(kind, nullptr);
        ASSERT_NE(nullptr, rule) << kind;
        EXPECT_EQ(kind, rule->GetKind());
        EXPECT_EQ(scriptrt::StringToUTF8(rule->GetName()), scriptrt::StringToUTF8(rule->get_gameObject()->get_name()));
    }
}

// A saved game keeps the rules' state: loaded, it saves the same bytes, its controllers are built
// before the start of play (which keeps them) and their state hashes as the saved game's did.
TEST_F(NationControllerBuilderTest, ASavedGameKeepsTheRulesState)
{
    MakeBuilder();
    builderPrefab->definitions->Add(Definition(
        "default", {}, {Game::ComputerBlocBehaviour::kKind, Game::ItemPlanner::kKind, Game::RateBehaviour::kKind}));
    {
        LogCapture quiet;
        Start();
    }
    auto* bloc = static_cast<Game::ComputerBlocBehaviour*>(N("n2")->GetController()->FindBehaviour(4));
    bloc->SetInvitePeriod(23);
    bloc->SetLeavePeriod(41);
    auto* planner = static_cast<Game::ItemPlanner*>(N("n2")->GetController()->FindBehaviour(9));
    planner->candidates2->Add(Game::ItemPlannerCandidate::New(StringNew("roads")));
    planner->taken2->Add((*planner->candidates2)[0]);
    planner->SelectSecondPair();
    PlayDays(3);
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    const uint64_t before = SavedStateHashOf(*session);
    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    EXPECT_EQ(before, SavedStateHashOf(*session));
    builder = session->GetControllerBuilder();
    const size_t built = builder->GetControllers().size();
    EXPECT_EQ(3u, built);
    {
        LogCapture quiet;
        session->StartPlay(true);
    }
    EXPECT_EQ(built, builder->GetControllers().size()) << "the start of play keeps the loaded controllers";
    Game::Nation* loaded = session->GetWorldRegistry()->FindNationByName(StringNew("n2"));
    auto* restored = static_cast<Game::ComputerBlocBehaviour*>(loaded->GetController()->FindBehaviour(4));
    EXPECT_EQ(23, restored->GetInvitePeriod());
    EXPECT_EQ(41, restored->GetLeavePeriod());
    auto* restoredPlanner = static_cast<Game::ItemPlanner*>(loaded->GetController()->FindBehaviour(9));
    EXPECT_EQ(restoredPlanner->candidates2, restoredPlanner->GetCurrentCandidates());
    ASSERT_EQ(1, restoredPlanner->taken2->Count());
    EXPECT_EQ((*restoredPlanner->candidates2)[0], (*restoredPlanner->taken2)[0]) << "the same candidate";
}

// The rules' block ends the registry's record. Cut short anywhere, or forged to a count past the bytes
// left, a kind outside the rule kinds or a ratio that is no number, the whole file is refused and the
// game is as it was; the file as saved loads.
TEST_F(NationControllerBuilderTest, ADamagedRulesBlockRefusesTheWholeSave)
{
    MakeBuilder();
    builderPrefab->definitions->Add(Definition(
        "default", {}, {Game::ComputerBlocBehaviour::kKind, Game::ItemPlanner::kKind, Game::RateBehaviour::kKind}));
    {
        LogCapture quiet;
        Start();
    }
    auto* planner = static_cast<Game::ItemPlanner*>(N("n0")->GetController()->FindBehaviour(9));
    planner->candidates1->Add(Game::ItemPlannerCandidate::New(StringNew("roads")));
    PlayDays(2);
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    const uint64_t hash = SavedStateHashOf(*session);
    Game::BinaryWriter block;
    NationControllerBuilder::WriteStates(block, builder->SaveStates());
    const size_t end = gamesessiontests::SessionTestOffsetsOf(saved, session->GetWorldIndex()).blocs;
    ASSERT_GT(end, block.Bytes().size());
    const size_t start = end - block.Bytes().size();
    ASSERT_TRUE(
        std::equal(block.Bytes().begin(), block.Bytes().end(), saved.begin() + static_cast<std::ptrdiff_t>(start)))
        << "the block lies where the registry's record ends";
    // The first controller is n0's: its index, rebel flag and rule count, then the bloc rule (kind and
    // two periods), then the planner (kind, pair, net, ratio and its first list's count).
    const size_t firstRule = start + 4 + 9;
    const size_t plannerAt = firstRule + 12;
    struct Case
    {
        const char* what;
        size_t offset;
        int32_t value;
    };
    const Case cases[] = {
        {"a controller count past the bytes left", start, 0x7F000001},
        {"a rule count past the bytes left", start + 4 + 5, 0x7F000001},
        {"a candidate count past the bytes left", plannerAt + 16, 0x7F000001},
        {"a negative candidate count", plannerAt + 16, -1},
        {"a kind outside the rule kinds", firstRule, 17},
        {"a ratio that is no number", plannerAt + 12, 0x7FC00000},
    };
    LogCapture quiet;
    for (const Case& forged : cases)
    {
        std::vector<uint8_t> changed = saved;
        for (size_t i = 0; i < 4; ++i)
            changed[forged.offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(forged.value) >> (8 * i));
        ASSERT_TRUE(Game::SaveGameFile::Seal(changed));
        EXPECT_EQ("record 2 (WorldRegistry) cannot be read", gamesessiontests::SessionTestLoad(*session, changed))
            << forged.what;
        EXPECT_EQ(hash, SavedStateHashOf(*session)) << forged.what;
    }
    for (size_t kept = 0; kept < block.Bytes().size(); ++kept)
    {
        std::vector<uint8_t> cut = saved;
        cut.erase(cut.begin() + static_cast<std::ptrdiff_t>(start + kept),
                  cut.begin() + static_cast<std::ptrdiff_t>(end));
        ASSERT_TRUE(Game::SaveGameFile::Seal(cut));
        EXPECT_NE("", gamesessiontests::SessionTestLoad(*session, cut)) << kept << " bytes of the block kept";
    }
    EXPECT_EQ(hash, SavedStateHashOf(*session));
    EXPECT_EQ("", gamesessiontests::SessionTestLoad(*session, saved));
}
} // namespace nationcontrollerbuildertests
