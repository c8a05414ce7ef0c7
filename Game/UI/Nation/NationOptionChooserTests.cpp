// The option chooser on the HUD of a played sample game, tapped through the real event system: the
// master toggle switches the choice on (the first option active) and off (none), a row makes its option
// the active one (the previous released), a choice cleared elsewhere switches the master off at the next
// frame, the reset picks the first option again, a game without option templates shows no chooser, and a
// saved game loaded back shows the choice it was saved with.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Data/Saves/SaveGameFile.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationOption.h"
#include "Game/Model/Session/NationOptionManager.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/UI/Nation/NationOptionChooser.h"
#include "Game/UI/Nation/NationOptionToggle.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Text.h"

namespace nationoptionchoosertests
{
// The rows have no path here; tests reach them through the chooser's own list, because their
// number and order come from the nation's options.
constexpr const char* kChooserPath = "HudCanvas/OptionChooser";
constexpr const char* kMasterPath = "HudCanvas/OptionChooser/Master";
constexpr const char* kResetPath = "HudCanvas/OptionChooser/Reset";

std::string Utf8(scriptrt::String* text)
{
    return scriptrt::StringToUTF8(text);
}

// Plays a fresh sample game for each test, while the HUD is built only when a test calls BuildHud,
// so a test can first change the options or the manager that the chooser reads when it makes its
// rows. m_Player and the helpers that read it belong to one state of the session: a load replaces
// the nation, and the test must fetch it again.
class NationOptionChooserTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // Read before the game starts and put back in TearDown, so a text table installed by the
        // game does not outlast the test.
        m_PreviousTextTable = Game::TextTable::GetInstance();
        // Start answers with an error text, so the empty string means success; a failed assertion
        // here makes GoogleTest skip the test's body but still run TearDown.
        ASSERT_EQ("", m_Game.Start(livegametestsupport::SampleDescription(), livegametestsupport::SampleFolder(), 7,
                                   [this] { Frame(kFrameSeconds); }));
        m_Session = m_Game.GetSession();
        m_Player = m_Session->GetPlayerNation();
        ASSERT_TRUE(Game::Nation::IsAlive(m_Player));
    }

    void TearDown() override
    {
        // The list holds a plain pointer to the chooser's native behaviour, so it is emptied
        // before the HUD goes; otherwise a later frame could update a destroyed object.
        m_Updated.clear();
        m_Hud.Destroy();
        m_Game.Stop();
        VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kLanguagePreference));
        Game::TextTable::SetInstance(m_PreviousTextTable);
        HudTest::TearDown();
    }

    // The chooser refreshes itself every frame, as the player's loop updates it.
    void BuildHud()
    {
        m_Hud = Game::Authoring::HudBuilder::Build();
        m_Hud.Activate();
        m_Updated.clear();
        if (Game::NationOptionChooser* chooser = Chooser())
            m_Updated.push_back(static_cast<NovaBehaviour*>(chooser->GetNativePtr()));
        Driver().Frames(2);
    }

    static Game::NationOptionChooser* Chooser()
    {
        // Looked up by path on each call instead of being cached, so it follows a rebuilt HUD. The
        // result is null when the object is missing, and Row, MasterOn and StateText use it
        // without a check, so they need a built HUD.
        VantoEngine::GameObject* object = Game::Testing::ScreenDriver::Find(kChooserPath);
        return object != nullptr ? object->GetComponent<Game::NationOptionChooser>() : nullptr;
    }
    Game::NationOption* Option(int32_t index) const { return (*m_Player->GetOptions())[index]; }
    Game::NationOptionToggle* Row(int32_t index) const { return (*Chooser()->rows)[index]; }
    bool RowShown(int32_t index) const { return Row(index)->get_gameObject()->get_activeSelf(); }
    static bool MasterOn() { return Chooser()->masterToggle->get_isOn(); }
    static std::string StateText() { return Utf8(Chooser()->stateLabel->get_text()); }
    static std::string Text(const char* key) { return Utf8(Game::TextTable::LookUp(key)); }
    // A tap, then frames for the rows it shows to be laid out.
    void TapRow(int32_t index)
    {
        Driver().Tap(Row(index)->get_gameObject());
        Driver().Frames(2);
    }
    void Tap(const char* path)
    {
        Driver().Tap(path);
        Driver().Frames(2);
    }
    // How many of the player's options are applied: one while the choice is on, none while it is off.
    int32_t AppliedCount() const
    {
        // Counts the options' own flags instead of asking for the active option, so it also
        // catches a previous option left applied: after 0 and then 2 are picked the answer must be
        // 1, not 2.
        int32_t applied = 0;
        for (int32_t i = 0; i < m_Player->GetOptions()->Count(); ++i)
            applied += Option(i)->IsApplied() ? 1 : 0;
        return applied;
    }

    livegametestsupport::LiveGame m_Game;
    Game::Nation* m_Player = nullptr;
    Game::TextTable* m_PreviousTextTable = nullptr;
};

TEST_F(NationOptionChooserTest, TheMasterSwitchesTheChoiceOnWithTheFirstOptionAndARowTapPicksAnother)
{
    BuildHud();
    Game::NationOptionChooser* chooser = Chooser();
    ASSERT_NE(nullptr, chooser);
    ASSERT_TRUE(chooser->get_gameObject()->get_activeInHierarchy()) << "the sample has option templates";
    ASSERT_EQ(3, m_Player->GetOptions()->Count());
    ASSERT_EQ(3, chooser->rows->Count()) << "one row per option of the player";
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Option(i), Row(i)->option) << "in the nation's order";
        EXPECT_EQ(Utf8(Option(i)->GetNameText()), Utf8(Row(i)->GetLabel()->get_text()));
        EXPECT_EQ(Utf8(Option(i)->GetNameText()), Utf8(Row(i)->GetTooltipText()));
        EXPECT_FALSE(RowShown(i));
    }
    EXPECT_EQ(Text(Game::Keys::kOptionChooserOffKey), StateText());
    EXPECT_TRUE(chooser->offObject->get_activeSelf());
    EXPECT_FALSE(chooser->onObject->get_activeSelf());
    EXPECT_EQ(nullptr, m_Player->GetActiveOption());

    Tap(kMasterPath);
    ASSERT_TRUE(MasterOn());
    EXPECT_EQ(Option(0), m_Player->GetActiveOption()) << "switched on, the first option is chosen";
    EXPECT_TRUE(Option(0)->IsApplied());
    EXPECT_EQ(Text(Game::Keys::kOptionChooserOnKey), StateText());
    EXPECT_TRUE(chooser->onObject->get_activeSelf());
    EXPECT_FALSE(chooser->offObject->get_activeSelf());
    // Every row lies inside the rows' holder, clear of the reset button beside it.
    const VantoEngine::Rect holder = Game::Testing::ScreenDriver::ScreenRect(chooser->rowParent);
    const VantoEngine::Rect reset = Game::Testing::ScreenDriver::ScreenRect(chooser->onObject);
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(RowShown(i)) << i;
        const VantoEngine::Rect row = Game::Testing::ScreenDriver::ScreenRect(Row(i)->get_gameObject());
        EXPECT_GE(row.get_x(), holder.get_x()) << i;
        // Half a unit of slack absorbs rounding in the layout at the holder's right edge; the
        // reset's left edge below gets none.
        EXPECT_LE(row.get_x() + row.get_width(), holder.get_x() + holder.get_width() + 0.5f) << i;
        EXPECT_LE(row.get_x() + row.get_width(), reset.get_x()) << i;
    }

    TapRow(2);
    EXPECT_EQ(Option(2), m_Player->GetActiveOption());
    EXPECT_FALSE(Option(0)->IsApplied()) << "the previous option is released";
    EXPECT_EQ(1, AppliedCount());
    EXPECT_TRUE(Row(2)->toggle->get_isOn());
    EXPECT_FALSE(Row(0)->toggle->get_isOn()) << "one row on at a time";

    // The active option's row again changes nothing.
    TapRow(2);
    EXPECT_EQ(Option(2), m_Player->GetActiveOption());
    EXPECT_TRUE(Row(2)->toggle->get_isOn());
    EXPECT_EQ(1, AppliedCount());

    // Switched off while option 2 is active, so the clearing must release whichever option is
    // chosen and not just the first.
    Tap(kMasterPath);
    EXPECT_FALSE(MasterOn());
    EXPECT_EQ(nullptr, m_Player->GetActiveOption()) << "switched off, the choice is cleared";
    EXPECT_EQ(0, AppliedCount());
    EXPECT_EQ(Text(Game::Keys::kOptionChooserOffKey), StateText());
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(RowShown(i)) << i;
}

TEST_F(NationOptionChooserTest, AChoiceClearedElsewhereSwitchesTheMasterOffAndOneMadeElsewhereShowsItsRow)
{
    BuildHud();
    Tap(kMasterPath);
    ASSERT_EQ(Option(0), m_Player->GetActiveOption());

    // Set on the nation directly, with no tap, so the single frame that follows must carry the
    // change to the chooser through its per-frame Refresh.
    m_Player->SetActiveOption(nullptr);
    Driver().Frame();
    EXPECT_FALSE(MasterOn());
    EXPECT_FALSE(RowShown(0));
    EXPECT_EQ(Text(Game::Keys::kOptionChooserOffKey), StateText());

    m_Player->SetActiveOption(Option(1));
    Driver().Frame();
    EXPECT_TRUE(MasterOn());
    EXPECT_TRUE(RowShown(1));
    EXPECT_TRUE(Row(1)->toggle->get_isOn());
    EXPECT_FALSE(Row(0)->toggle->get_isOn());
    // Should the refresh's change of the toggle reach OnToggleChanged, that method finds the
    // option already active and sets nothing.
    EXPECT_EQ(Option(1), m_Player->GetActiveOption()) << "showing the choice does not change it";
    EXPECT_EQ(Text(Game::Keys::kOptionChooserOnKey), StateText());
}

// The row tapped before the save is the loaded game's choice: the load makes the player's nation anew, and the
// chooser shows the loaded nation's option on, although the choice was switched off after the save.
TEST_F(NationOptionChooserTest, AGameSavedWithAChoiceLoadsBackWithItsRowOn)
{
    BuildHud();
    Tap(kMasterPath);
    TapRow(2);
    ASSERT_EQ(Option(2), m_Player->GetActiveOption());
    Game::BinaryWriter writer;
    std::string error;
    ASSERT_TRUE(Game::SaveGameFile::Write(*m_Session, {2017, 12, 31, 23, 59, 58}, writer, error)) << error;
    // Copied out of the writer, so the load below works from the bytes as they were before the
    // choice is switched off.
    const std::vector<uint8_t> saved(writer.Bytes().begin(), writer.Bytes().end());
    // Makes the running game differ from the saved one; with option 2 still active, a load that
    // restored nothing would pass the checks.
    Tap(kMasterPath);
    ASSERT_EQ(nullptr, m_Player->GetActiveOption());

    {
        LogCapture quiet;
        const Game::SaveResult loaded = m_Session->GetSaveGames()->LoadBytes(saved, "test");
        ASSERT_TRUE(loaded.ok) << loaded.message;
    }
    // Option and AppliedCount read m_Player, so it must name the loaded nation before the checks;
    // the old pointer belongs to the nation the load replaced.
    m_Player = m_Session->GetPlayerNation();
    ASSERT_TRUE(Game::Nation::IsAlive(m_Player));
    Driver().Frames(2);
    EXPECT_EQ(Option(2), m_Player->GetActiveOption());
    EXPECT_EQ(1, AppliedCount());
    EXPECT_TRUE(MasterOn());
    // Asserted before the rows are read, since rows of the earlier nation would say nothing about
    // the loaded choice.
    ASSERT_EQ(m_Player, Chooser()->nation) << "the chooser follows the loaded player";
    EXPECT_TRUE(RowShown(2));
    EXPECT_TRUE(Row(2)->toggle->get_isOn());
    EXPECT_EQ(Text(Game::Keys::kOptionChooserOnKey), StateText());
}

TEST_F(NationOptionChooserTest, TheResetPicksTheFirstOptionAgain)
{
    BuildHud();
    Tap(kMasterPath);
    TapRow(1);
    ASSERT_EQ(Option(1), m_Player->GetActiveOption());

    // The reset keeps the choice on and goes back to index 0, here from 1, with a single option
    // applied afterwards.
    Tap(kResetPath);
    EXPECT_TRUE(MasterOn());
    EXPECT_EQ(Option(0), m_Player->GetActiveOption());
    EXPECT_EQ(1, AppliedCount());
    EXPECT_TRUE(Row(0)->toggle->get_isOn());
}

TEST_F(NationOptionChooserTest, AGameWithoutOptionTemplatesShowsNoChooser)
{
    // There are two ways to have no templates: the session has no manager at all, or it has one
    // whose list is empty.
    for (bool managerLeft : {false, true})
    {
        SCOPED_TRACE(managerLeft ? "templates emptied" : "no manager");
        Game::NationOptionManager* manager = m_Session->GetOptionManager();
        ASSERT_NE(nullptr, manager);
        // Kept so the round can put it back; the second round asserts that the manager is there
        // again.
        scriptrt::List<Game::NationOption*>* templates = manager->templates;
        if (managerLeft)
            manager->templates = scriptrt::List<Game::NationOption*>::New();
        else
            m_Session->SetOptionManager(nullptr);
        BuildHud();
        VantoEngine::GameObject* object = Game::Testing::ScreenDriver::Find(kChooserPath);
        ASSERT_NE(nullptr, object);
        EXPECT_FALSE(object->get_activeSelf()) << "the chooser hides itself";
        m_Updated.clear();
        m_Hud.Destroy();
        Driver().Frame();
        // Put back only after the HUD is destroyed and a frame has passed, so this round's chooser
        // is not refreshed against the restored manager.
        m_Session->SetOptionManager(manager);
        manager->templates = templates;
    }
}

TEST_F(NationOptionChooserTest, ANationWithoutOptionsShowsTheMasterWhoseTapsChangeNothing)
{
    // Emptied before the HUD is built, while the session keeps its templates: the chooser then has
    // no reason to hide but gets no rows.
    m_Player->GetOptions()->Clear();
    BuildHud();
    ASSERT_NE(nullptr, Chooser());
    EXPECT_EQ(0, Chooser()->rows->Count());
    const std::string before = StateText();
    // Two taps try the switch both ways; with no first option to make active, the state text must
    // stay as it was.
    for (int tap = 0; tap < 2; ++tap)
    {
        Tap(kMasterPath);
        EXPECT_EQ(nullptr, m_Player->GetActiveOption());
        EXPECT_EQ(before, StateText());
    }
}

// Each nation holds its own copies of the session's templates: one nation's choice is not another's.
TEST_F(NationOptionChooserTest, EachNationHoldsItsOwnCopiesAndAnOptionItDoesNotHoldIsRefused)
{
    Game::Nation* other = nullptr;
    // The loop does not stop at a match, so it ends with the last living nation other than the
    // player.
    for (Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
        if (Game::Nation::IsAlive(nation) && nation != m_Player)
            other = nation;
    ASSERT_NE(nullptr, other);
    Game::NationOptionManager* manager = m_Session->GetOptionManager();
    // Equal counts make the shared index below valid; each pair is then compared by pointer for
    // identity and by key text for content.
    ASSERT_EQ(manager->templates->Count(), other->GetOptions()->Count());
    for (int32_t i = 0; i < other->GetOptions()->Count(); ++i)
    {
        EXPECT_NE(Option(i), (*other->GetOptions())[i]);
        EXPECT_NE((*manager->templates)[i], Option(i)) << "a copy, not the template";
        EXPECT_EQ(Utf8((*manager->templates)[i]->nameKey), Utf8(Option(i)->nameKey));
    }
    m_Player->SetActiveOption(Option(0));
    // Option(1) comes from the player's list. The refusal must leave no trace on either side: no
    // active option on the other nation, and the flag of the player's option still off.
    other->SetActiveOption(Option(1));
    EXPECT_EQ(nullptr, other->GetActiveOption()) << "the player's option is not the other nation's";
    EXPECT_FALSE(Option(1)->IsApplied());
    EXPECT_FALSE((*other->GetOptions())[0]->IsApplied());
}
} // namespace nationoptionchoosertests
