// The council's unhappiness effects: kinds 3 and 4 add their value to every live affected nation's
// modifier or weight, reverting takes away the value of the moment, and a saved game with one in force
// loads with the modifier applied once.

#include <gtest/gtest.h>

#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/NationUnhappinessModule.h"
#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Council/UnhappinessEffects.h"

namespace unhappinesseffectstests
{
using Game::GameList;
using Game::Nation;
using Game::NationUnhappinessModule;
using Game::UnhappinessModifierEffect;
using Game::UnhappinessWeightEffect;

// Dereferences without a check, so it is only for nations that have an unhappiness module.
NationUnhappinessModule& Module(const Nation* nation)
{
    return *nation->GetUnhappinessModule();
}

class UnhappinessEffectsTest : public gametestsupport::GameEngineTest
{
};

TEST_F(UnhappinessEffectsTest, TheCouncilMakesBothKindsWithTheirDefaultValue)
{
    // The kinds are written as plain numbers, so a changed kKind would show up here. A
    // dynamic_cast to the wrong class gives null, so the asserts below check the class made as
    // well as its existence.
    auto* modifier = dynamic_cast<UnhappinessModifierEffect*>(Game::ResolutionManager::CreateEffect(3));
    auto* weight = dynamic_cast<UnhappinessWeightEffect*>(Game::ResolutionManager::CreateEffect(4));
    ASSERT_NE(nullptr, modifier);
    ASSERT_NE(nullptr, weight);
    EXPECT_EQ(3, modifier->EffectKind);
    EXPECT_EQ(4, weight->EffectKind);
    EXPECT_FLOAT_EQ(0.1f, modifier->GetValue());
    EXPECT_FLOAT_EQ(0.1f, weight->GetValue());
}

TEST_F(UnhappinessEffectsTest, ApplyThenRevertRestoresBothModifiersAndMissingNationsAreSkipped)
{
    Nation* first = MakeNation("first");
    Nation* second = MakeNation("second");
    // Each nation starts with one value that is not zero, so a revert that reset to zero instead
    // of subtracting would fail.
    Module(first).AddToModifier(0.3f);
    Module(second).AddToWeightModifier(-0.2f);
    UnhappinessModifierEffect* modifier = UnhappinessModifierEffect::New();
    UnhappinessWeightEffect* weight = UnhappinessWeightEffect::New();
    modifier->SetValue(0.7f);
    weight->SetValue(0.45f);
    // The null sits between the two nations, so the walk has to step over it and carry on in
    // either direction.
    GameList<Nation*> nations{first, nullptr, second};
    modifier->ApplyTo(nations);
    weight->ApplyTo(nations);
    // The amounts add to what was there: 0.3 + 0.7 = 1.0 for the first modifier, and -0.2 + 0.45 =
    // 0.25 for the second weight. The other two start at zero and take the effect's value as it
    // is.
    EXPECT_FLOAT_EQ(1.0f, Module(first).GetModifier());
    EXPECT_FLOAT_EQ(0.45f, Module(first).GetWeightModifier());
    EXPECT_FLOAT_EQ(0.7f, Module(second).GetModifier());
    EXPECT_FLOAT_EQ(0.25f, Module(second).GetWeightModifier());
    // The two effects touch separate numbers, so the order of the reverts does not matter to the
    // result.
    weight->RevertFrom(nations);
    modifier->RevertFrom(nations);
    EXPECT_FLOAT_EQ(0.3f, Module(first).GetModifier());
    EXPECT_FLOAT_EQ(0.0f, Module(first).GetWeightModifier());
    EXPECT_FLOAT_EQ(0.0f, Module(second).GetModifier());
    EXPECT_FLOAT_EQ(-0.2f, Module(second).GetWeightModifier());
}

TEST_F(UnhappinessEffectsTest, AnEmptyOrAllMissingListChangesNothing)
{
    Nation* bystander = MakeNation("bystander");
    Nation* gone = MakeNation("gone");
    // The pointer stays non-null after its game object is destroyed, so this entry is skipped by
    // the IsAlive check and not by a plain null test.
    VantoEngine::Object::DestroyImmediate(gone->get_gameObject());
    for (GameList<Nation*> nations : {GameList<Nation*>{}, GameList<Nation*>{nullptr, gone}})
    {
        UnhappinessModifierEffect::New()->ApplyTo(nations);
        UnhappinessWeightEffect::New()->ApplyTo(nations);
        UnhappinessWeightEffect::AddToNations(nations, 5.0f);
    }
    // Compared exactly, since no arithmetic at all should have reached the bystander.
    EXPECT_EQ(0.0f, Module(bystander).GetModifier());
    EXPECT_EQ(0.0f, Module(bystander).GetWeightModifier());
}

TEST_F(UnhappinessEffectsTest, RevertTakesAwayTheValueOfTheMomentSoAChangedValueLeavesTheDifference)
{
    Nation* nation = MakeNation("nation");
    GameList<Nation*> nations{nation};
    UnhappinessModifierEffect* modifier = UnhappinessModifierEffect::New();
    UnhappinessWeightEffect* weight = UnhappinessWeightEffect::New();
    modifier->SetValue(0.5f);
    weight->SetValue(0.5f);
    modifier->ApplyTo(nations);
    weight->ApplyTo(nations);
    // The values change between apply and revert: the modifier ends at 0.5 - 0.25 = 0.25 and the
    // weight at 0.5 - 0.75 = -0.25. One change goes down and the other up, so a leftover of either
    // sign is covered.
    modifier->SetValue(0.25f);
    weight->SetValue(0.75f);
    modifier->RevertFrom(nations);
    weight->RevertFrom(nations);
    EXPECT_FLOAT_EQ(0.25f, Module(nation).GetModifier());
    EXPECT_FLOAT_EQ(-0.25f, Module(nation).GetWeightModifier());
}

class UnhappinessSaveTest : public gamesessiontests::SaveGameSessionTest
{
protected:
    void UsesCouncil() { m_WithCouncil = true; }
};

// A resolution of kind 3 in force over two nations: the load gives each its modifier once (the nations
// forget it, the council applies it again) and saving the loaded game gives the same bytes.
TEST_F(UnhappinessSaveTest, ASavedGameWithAModifierInForceLoadsWithItOnceAndSavesTheSameBytes)
{
    // Called before the game is created, so that the session comes with the council asserted
    // below.
    UsesCouncil();
    Game::GameSession* session = PlayNewGame(5);
    Game::ResolutionManager* council = session->GetResolutionManager();
    ASSERT_NE(nullptr, council);
    Game::ResolutionDefinition* definition = Game::ResolutionDefinition::New("unrest");
    // The default value: the council's copy of its kinds keeps an effect's kind, not its settings.
    definition->Effects->Add(UnhappinessModifierEffect::New());
    // The load makes its council from the prefab: the kind must be known there too.
    Game::ResolutionManager* prefab = session->councilPrefab->GetComponent<Game::ResolutionManager>();
    council->Definitions->Add(definition);
    // The prefab may be the council itself or share its list; adding again in that case would
    // enter the definition twice.
    if (prefab != council && prefab->Definitions != council->Definitions)
        prefab->Definitions->Add(definition);

    const GameList<Nation*>& nations = session->GetWorldRegistry()->GetNations();
    // Three nations are needed: the first proposes and the next two are the candidates.
    ASSERT_GE(nations.size(), 3u);
    Game::Resolution* resolution = definition->CreateResolution();
    resolution->Proposer = nations[0];
    resolution->Candidates.push_back(nations[1]);
    resolution->Candidates.push_back(nations[2]);
    resolution->Enact();
    // Enact applies the effects, and the test itself lists the resolution as in force so that the
    // save includes it.
    council->InForce.push_back(resolution);
    // Confirms the starting point before saving: zero plus the default value of 0.1.
    ASSERT_FLOAT_EQ(0.1f, Module(nations[1]).GetModifier());

    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    // Taken before the reload, so that it can be compared with the state of the loaded game.
    const uint64_t before = gamesessiontests::SessionTestSavedStateHash(*session);
    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    EXPECT_EQ(before, gamesessiontests::SessionTestSavedStateHash(*session));
    // The nations are fetched again after the load instead of using the reference taken before it.
    const GameList<Nation*>& loaded = session->GetWorldRegistry()->GetNations();
    // The proposer was no candidate and stays at zero. For the other two, 0.1 means applied once:
    // 0 would mean the load never applied the effect again, and 0.2 that it was added on top of a
    // saved value.
    EXPECT_FLOAT_EQ(0.0f, Module(loaded[0]).GetModifier());
    EXPECT_FLOAT_EQ(0.1f, Module(loaded[1]).GetModifier());
    EXPECT_FLOAT_EQ(0.1f, Module(loaded[2]).GetModifier());
}
} // namespace unhappinesseffectstests
