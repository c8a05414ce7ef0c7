// The developer keys on the sample's session: off as the sample ships them, on with the session's
// cheats, acting only while playing, each pressed binding adding to its value in binding order.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Console/DeveloperKeys.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace developerkeystests
{
using Game::DeveloperKeys;

// Gives each test its own InputManager in the engine's manager table, so a key goes down only when
// the test sets it. m_Keys and m_Player stay null until StartSample has run, and Values and Press
// dereference them, so every test calls StartSample first.
class DeveloperKeysTest : public describedgametestsupport::DescribedGameTest
{
protected:
    void SetUp() override
    {
        DescribedGameTest::SetUp();
        // The table takes a raw pointer; m_Input keeps ownership of the new manager, and the one
        // found here goes back in TearDown.
        m_SavedInput = GetInputManagerPtr();
        m_Input = std::make_unique<InputManager>(kMemTest);
        SetManagerByIndex(ManagerContext::kInputManager, m_Input.get());
    }

    // Returns void because the ASSERT macros leave the function with a plain return when they
    // fail.
    void StartSample()
    {
        LogCapture quiet;
        // An empty string is the result of a successful start; any other text shows up in the
        // failure message.
        ASSERT_EQ(
            "", StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 3));
        m_Keys = m_Session->GetDeveloperKeys();
        ASSERT_NE(nullptr, m_Keys);
        m_Player = m_Session->GetPlayerNation();
        ASSERT_NE(nullptr, m_Player);
    }

    void TearDown() override
    {
        // The base teardown runs while the test's input manager is still registered. The saved
        // pointer then goes back into the table before the reset destroys the manager, so the
        // table does not point at a deleted object.
        DescribedGameTest::TearDown();
        SetManagerByIndex(ManagerContext::kInputManager, m_SavedInput);
        m_Input.reset();
    }

    // The five values the bindings change, in binding order.
    std::vector<double> Values() const
    {
        // Whole numbers and floats both widen to double without loss, so the tests can compare
        // whole vectors exactly. A module of neither type gives -1.
        const auto value = [](Game::NationModule* module) -> double
        {
            if (Game::IntValueModule* whole = Game::IntValueModule::Of(module))
                return whole->GetValue();
            if (Game::FloatValueModule* number = Game::FloatValueModule::Of(module))
                return number->GetValue();
            return -1.0;
        };
        // The position in this list is the binding's index, which the tests rely on: entry 1 is
        // the treasury because binding 1 adds to it.
        return {value(m_Player->GetModuleOfKind(5)), value(m_Player->GetStateSet()->GetTreasury()),
                value(m_Player->GetPrimaryModule()), value(m_Player->GetModuleOfKind(1)),
                value(m_Player->GetModuleOfKind(4))};
    }

    // Reads the key code from the binding, so the tests do not depend on the codes the sample
    // sets. The index must be 0 to 4, as GetBinding gives null outside that range.
    void Press(int32_t binding) { m_Input->SetKeyState(m_Keys->GetBinding(binding)->GetKeyCode(), true); }

    std::unique_ptr<InputManager> m_Input;
    InputManager* m_SavedInput = nullptr;
    DeveloperKeys* m_Keys = nullptr;
    Game::Nation* m_Player = nullptr;
};

TEST_F(DeveloperKeysTest, TheSamplesKeysAreOffUntilTheSessionsCheatsAreOn)
{
    StartSample();
    EXPECT_FALSE(m_Keys->IsEnabled());
    EXPECT_FALSE(m_Session->debugCheats);
    const std::vector<double> before = Values();
    for (int32_t i = 0; i < DeveloperKeys::kBindingCount; ++i)
        Press(i);
    m_Keys->Update();
    EXPECT_EQ(before, Values());
}

TEST_F(DeveloperKeysTest, TheCheatsOptionTurnsTheKeysOn)
{
    // The runtime's command line, as the player hands it over, for this test only.
    const std::vector<std::string> saved = scriptrt::GetCommandLineArguments();
    const char* const words[] = {"vanto", "--", "--debug-cheats"};
    scriptrt::SetCommandLineArguments(3, words);
    // The arguments must be in place before the start, because the session's cheat flag is read
    // right after it.
    StartSample();
    // These pointers refer to the strings in saved, which outlives the call that uses them.
    std::vector<const char*> back;
    for (const std::string& word : saved)
        back.push_back(word.c_str());
    scriptrt::SetCommandLineArguments(static_cast<int>(back.size()), back.data());
    EXPECT_TRUE(m_Session->debugCheats);
    EXPECT_TRUE(m_Keys->IsEnabled());
}

TEST_F(DeveloperKeysTest, TwoKeysInOneFrameAddBothAmountsInBindingOrder)
{
    StartSample();
    m_Keys->enabled = true;
    const std::vector<double> before = Values();
    // Catches the -1 that Values gives for a module it cannot read; the sums below would mean
    // nothing for such an entry.
    for (double value : before)
        ASSERT_GE(value, 0.0) << "every binding reaches a value module";
    Press(1);
    Press(3);
    m_Keys->Update();
    // Only entries 1 and 3 move, so comparing the whole vector also shows that the other three
    // values stay as they were.
    std::vector<double> expected = before;
    expected[1] += m_Keys->GetBinding(1)->GetAmount();
    expected[3] += m_Keys->GetBinding(3)->GetAmount();
    EXPECT_EQ(expected, Values());
    // Held into the next frame, a key is no longer going down.
    m_Input->ClearFrameState();
    m_Keys->Update();
    EXPECT_EQ(expected, Values());
}

TEST_F(DeveloperKeysTest, EveryBindingReachesItsValue)
{
    StartSample();
    m_Keys->enabled = true;
    for (int32_t i = 0; i < DeveloperKeys::kBindingCount; ++i)
    {
        SCOPED_TRACE(i);
        // Without clearing both the frame's key events and the held keys, presses of earlier
        // rounds could count in this one, where exactly one value is expected to change.
        m_Input->ClearFrameState();
        m_Input->ResetInputState();
        const std::vector<double> before = Values();
        Press(i);
        m_Keys->Update();
        std::vector<double> expected = before;
        expected[static_cast<size_t>(i)] += m_Keys->GetBinding(i)->GetAmount();
        EXPECT_EQ(expected, Values());
    }
}

TEST_F(DeveloperKeysTest, AnAdditionSaturatesThroughTheModulesSetter)
{
    StartSample();
    m_Keys->enabled = true;
    m_Keys->GetBinding(1)->amount = std::numeric_limits<int32_t>::max();
    Game::IntValueModule* treasury = Game::IntValueModule::Of(m_Player->GetStateSet()->GetTreasury());
    ASSERT_NE(nullptr, treasury);
    // 5 + 2147483647 is 2147483652, past the largest 32-bit integer; a wrapping sum would turn
    // negative and lower the treasury.
    treasury->SetValue(5);
    Press(1);
    m_Keys->Update();
    // The sum would pass the 32-bit bound; the module keeps its own upper bound instead.
    EXPECT_EQ(Game::IntValueModule::kMaximumValue, treasury->GetValue());
}

TEST_F(DeveloperKeysTest, NothingChangesOutsidePlay)
{
    StartSample();
    m_Keys->enabled = true;
    m_Session->PrepareForScene(0, nullptr, nullptr);
    // Confirms that the session has really left play. The keys are still enabled, so the game
    // state alone has to hold the addition back.
    ASSERT_NE(Game::GameSession::kStatePlaying, m_Session->GetGameState());
    const std::vector<double> before = Values();
    Press(1);
    m_Keys->Update();
    EXPECT_EQ(before, Values());
}
} // namespace developerkeystests
