// The script action that switches a nation's scenario set-up, in the sample: a key the scenario keeps an
// object under becomes the nation's set-up key and its definition's reference, both found again after a
// save and a load; a key the scenario lacks, or none, changes nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/NationModule.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Testing/LogCapture.h"

namespace samplesetupswitchtests
{
namespace
{
using SampleSetupSwitchTest = describedgametestsupport::DescribedGameTest;

// A nation without a set-up key reads as "(none)", so the tests can compare a null key as text and
// a failure prints it.
std::string KeyOf(const Game::Nation* nation)
{
    return nation->GetSetupKey() != nullptr ? scriptrt::StringToUTF8(nation->GetSetupKey()) : "(none)";
}

// Goes through the module's field setter with the action's name as the member, the text being the
// value, instead of writing the nation's key directly.
void Switch(Game::Nation* nation, const char* text)
{
    nation->GetKind22Module()->SetFieldValue(Game::MemberValue::Text(scriptrt::StringNew(text)),
                                             scriptrt::StringNew(Game::Keys::ScriptMember::kSwitchSetup));
}
} // namespace

TEST_F(SampleSetupSwitchTest, AKeyedValueSwitchesTheSetupAndTheKeyIsSavedWithTheNation)
{
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    Game::ScenarioDefinition* scenario = m_Session->GetCurrentScenario();
    ASSERT_NE(nullptr, scenario);
    // The list may be null on the scenario, so it is made here before the entry is added.
    if (scenario->keyedValues == nullptr)
        scenario->keyedValues = scriptrt::List<Game::ScenarioKeyedValue*>::New();
    auto* entry = static_cast<Game::ScenarioKeyedValue*>(scriptrt::ObjectNew(Game::ScenarioKeyedValue::StaticClass()));
    entry->key = scriptrt::StringNew("setup.north");
    // The scenario's own game object serves as the value: the checks only need a known object to
    // compare the definition's reference with.
    entry->value = scenario->get_gameObject();
    scenario->keyedValues->Add(entry);
    Game::Nation* nation = m_Session->GetWorldRegistry()->GetNationByIndex(1);
    ASSERT_NE(nullptr, nation);

    // Runs before any switch succeeds, since "(none)" and a null reference are expected only while
    // the nation has no key yet.
    for (const char* nothing : {"", "setup.none"})
    {
        Switch(nation, nothing);
        EXPECT_EQ("(none)", KeyOf(nation)) << '"' << nothing << '"';
        EXPECT_EQ(nullptr, nation->GetDefinition()->setupReference) << '"' << nothing << '"';
    }
    // The leading space and trailing tab are not part of the entry's key: " setup.north\t" has to
    // match "setup.north" and be stored in that form.
    Switch(nation, " setup.north\t");
    EXPECT_EQ("setup.north", KeyOf(nation)) << "the key trimmed";
    EXPECT_EQ(entry->value, nation->GetDefinition()->setupReference);
    Switch(nation, "setup.none");
    EXPECT_EQ("setup.north", KeyOf(nation)) << "a key the scenario lacks keeps the switched set-up";

    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*m_Session, saved);
    // The nation is looked up again so that the checks read what the registry holds after the
    // reload, not the earlier pointer.
    Game::Nation* loaded = m_Session->GetWorldRegistry()->GetNationByIndex(1);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ("setup.north", KeyOf(loaded));
    // Compares identity: the reloaded definition must refer to the very object the entry holds,
    // not an equal copy.
    EXPECT_EQ(entry->value, loaded->GetDefinition()->setupReference);
    EXPECT_EQ("(none)", KeyOf(m_Session->GetWorldRegistry()->GetNationByIndex(0))) << "another nation";
}
} // namespace samplesetupswitchtests
