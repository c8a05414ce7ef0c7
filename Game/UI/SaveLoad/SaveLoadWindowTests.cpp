// The save and load window over a played sample game and the built HUD, clicked through the screen
// driver: saving under a typed or an existing name, the cleaned name, refused saves and loads with
// their messages, the slot items' lines and the delete question.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Popups/ScenarioEventOptionItem.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "Game/UI/SaveLoad/SaveLoadTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/SendMessageOptions.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Graphics/Text.h"

namespace saveloadwindowtests
{
using saveloadtestsupport::SaveLoadBody;
using saveloadtestsupport::SaveLoadFailOnRename;
using saveloadtestsupport::SaveLoadReadFile;
using saveloadtestsupport::SaveLoadText;
using saveloadtestsupport::SaveLoadWindowTest;
using saveloadtestsupport::SaveLoadWriteFile;
using VantoEngine::GameObject;

// Each check follows two frames after the open. The name row is turned on or off by the mode, so
// the same window is opened in save mode, closed by its own button and opened again in load mode.
// A row left on from the first opening would fail the second half.
TEST_F(SaveLoadWindowTest, SaveModeShowsTheNameRowWithTheDefaultNameAndLoadModeHidesIt)
{
    m_Window->OpenSave();
    Driver().Frames(2);
    EXPECT_TRUE(m_Window->IsShown());
    EXPECT_TRUE(m_Window->GetSaveRow()->get_activeSelf());
    const std::string nation = scriptrt::StringToUTF8(m_Session->GetPlayerNation()->GetDefinition()->displayName);
    EXPECT_EQ(0u, Typed().find(nation + " ")) << Typed();
    // The suffix is 11 bytes, one space and the ten of the date. Together with the prefix check
    // above, the size leaves no room for anything after the date, such as a number added to tell
    // two saves apart.
    EXPECT_EQ(nation.size() + std::string(" 2000-01-01").size(), Typed().size())
        << "the nation's name and the date, no index: " << Typed();
    EXPECT_EQ("Save the game", SaveLoadText(m_Window->titleLabel));
    Driver().Tap(InWindow("Panel/Close"));
    EXPECT_FALSE(m_Window->IsShown());
    m_Window->OpenLoad();
    Driver().Frames(2);
    EXPECT_FALSE(m_Window->GetSaveRow()->get_activeSelf());
    EXPECT_EQ("Load a game", SaveLoadText(m_Window->titleLabel));
}

// The nation's name is the player's own typing: the default name built from it keeps only what a typed
// name may, and a save under it lands inside the save folder.
TEST_F(SaveLoadWindowTest, TheDefaultNameKeepsOfTheNationsNameOnlyWhatATypedNameMay)
{
    // The definition belongs to the running session, so the name is changed in place and the old
    // one is put back on the last line. A failed ASSERT leaves the test before that line is
    // reached.
    Game::NationDefinition* definition = m_Session->GetPlayerNation()->GetDefinition();
    scriptrt::String* before = definition->displayName;
    struct Case
    {
        const char* nation;
        const char* kept;
    };
    // The cases go through both steps of SaveNameRule::Clean. The extension in "Größe.sav" goes as
    // a whole part, while the tab, semicolon and backslash of "a\tb;c\\d" are dropped one by one
    // as characters that are not allowed. "ö", "ß" and "東京" stay because characters past ASCII are
    // judged by the locale's own idea of a letter or digit.
    for (const Case& c : {Case{"../../Evil/Land", "EvilLand"}, Case{"Größe.sav", "Größe"}, Case{"a\tb;c\\d", "abcd"},
                          Case{".hidden", "hidden"}, Case{"東京", "東京"}})
    {
        // The name must be set before the window opens, since Show is what builds the default name
        // and puts it in the field.
        definition->displayName = scriptrt::StringNew(c.nation);
        m_Window->OpenSave();
        Driver().Frames(2);
        EXPECT_EQ(std::string(c.kept) + " 2000-01-01", Typed()) << c.nation;
        m_Window->Hide();
    }
    definition->displayName = scriptrt::StringNew("../../Evil/Land");
    m_Window->OpenSave();
    Driver().Frames(2);
    Driver().Tap(InWindow("Panel/SaveRow/Save"));
    // A refused or failed save leaves the window open, so waiting for it to hide also tells that
    // the save went through.
    ASSERT_TRUE(Driver().RunUntil([&] { return !m_Window->IsShown(); }, 20, "the save"));
    EXPECT_FALSE(SaveLoadReadFile(SlotPath("EvilLand 2000-01-01")).empty());
    definition->displayName = before;
}

// The list's bar stands upright at the list's right edge inside the panel, as tall as the list: a bar
// turned upward after it was placed would lie across the window's bottom and out of it.
TEST_F(SaveLoadWindowTest, TheListsScrollBarStandsUprightBesideTheListInsideThePanel)
{
    using Game::Testing::ScreenDriver;
    m_Window->OpenLoad();
    Driver().Frames(2);
    // The rectangles are compared on the screen rather than in local coordinates, so a rotation or
    // an anchor anywhere above the bar counts too. Half a pixel is allowed for rounding.
    const VantoEngine::Rect panel = ScreenDriver::ScreenRect(InWindow("Panel"));
    const VantoEngine::Rect list = ScreenDriver::ScreenRect(InWindow("Panel/List"));
    const VantoEngine::Rect bar = ScreenDriver::ScreenRect(m_Window->scrollbar->get_gameObject());
    EXPECT_NEAR(list.get_xMax(), bar.get_xMin(), 0.5f) << "beside the list";
    EXPECT_NEAR(list.get_yMin(), bar.get_yMin(), 0.5f);
    EXPECT_NEAR(list.get_height(), bar.get_height(), 0.5f) << "as tall as the list";
    EXPECT_LT(bar.get_width(), bar.get_height()) << "upright";
    EXPECT_LE(bar.get_xMax(), panel.get_xMax() + 0.5f) << "inside the panel";
}

// The wheel over a list longer than its view scrolls it, and the bar beside it follows the content down.
TEST_F(SaveLoadWindowTest, TheWheelOverALongListScrollsItAndItsBarFollows)
{
    using Game::Testing::ScreenDriver;
    SaveThroughWindow("Slot00");
    const std::vector<uint8_t> bytes = SaveLoadReadFile(SlotPath("Slot00"));
    // One real save is copied thirteen times, which gives fourteen valid slots without playing or
    // saving again. The files are written before the window opens, so that they are there when its
    // list is filled.
    for (int i = 1; i < 14; ++i)
        SaveLoadWriteFile(SlotPath(("Slot" + std::to_string(i)).c_str()), bytes);
    m_Window->OpenLoad();
    Driver().Frames(2);
    auto* scroll = InWindow("Panel/List")->GetComponent<VantoEngine::UI::ScrollRect>();
    ASSERT_NE(nullptr, scroll);
    // A value of 1 is the top and 0 the bottom. ScrollToTop sets the bar after one frame and again
    // after the next, which the two frames above leave time for. The wheel checks need this start:
    // they take anything below 1 as movement downward.
    ASSERT_FLOAT_EQ(1.0f, m_Window->scrollbar->get_value()) << "the list opens at its top";
    // The wheel goes to whatever lies under the pointer, so the pointer has to be over the list
    // before the first notch.
    Driver().HoverAt(ScreenDriver::ScreenCentre(InWindow("Panel/List")));
    for (int notch = 1; notch <= 2; ++notch)
    {
        Driver().Wheel(-1.0f);
        Driver().Frame();
        const float content = scroll->get_verticalNormalizedPosition();
        EXPECT_LT(content, 1.0f) << "notch " << notch;
        EXPECT_NEAR(content, m_Window->scrollbar->get_value(), 1e-4f) << "the bar follows, notch " << notch;
    }
}

// The window's buttons read as buttons: each caption covers its button and is centred in it (it stood in the
// button's top left corner, "X" and "Save" half off their faces).
TEST_F(SaveLoadWindowTest, TheButtonsCaptionsStandCentredInTheirButtons)
{
    using Game::Testing::ScreenDriver;
    m_Window->OpenSave();
    Driver().Frames(2);
    // Equal centres alone would not do: a caption's rectangle can be centred while its text is
    // drawn in a corner of it. The alignment is therefore checked as well as the two rectangles.
    for (const char* button : {"Panel/Close", "Panel/SaveRow/Save"})
    {
        GameObject* caption = InWindow((std::string(button) + "/Caption").c_str());
        ASSERT_NE(nullptr, caption) << button;
        const VantoEngine::Rect face = ScreenDriver::ScreenRect(InWindow(button));
        const VantoEngine::Rect text = ScreenDriver::ScreenRect(caption);
        EXPECT_NEAR(face.get_center().x, text.get_center().x, 0.5f) << button;
        EXPECT_NEAR(face.get_center().y, text.get_center().y, 0.5f) << button;
        EXPECT_EQ(VantoEngine::TextAnchor::MiddleCenter,
                  caption->GetComponent<VantoEngine::UI::Text>()->get_alignment())
            << button;
    }
}

// The panel manager hands the window out as its base class, so a caller there opens it by sending
// a method's name as text. The compiler cannot check such a name, and the two names used here are
// not those of OpenSave and OpenLoad.
TEST_F(SaveLoadWindowTest, TheMenusMessagesThroughThePanelSlotOpenItInEachMode)
{
    Game::GameWindowBase* slot = Game::PanelManager::GetInstance()->GetSaveLoadWindow();
    ASSERT_EQ(m_Window, slot);
    struct Case
    {
        const char* message;
        bool saveMode;
        const char* title;
    };
    for (const Case& c : {Case{"OpenForSave", true, "Save the game"}, Case{"OpenForLoad", false, "Load a game"}})
    {
        // With DontRequireReceiver a message that nothing answers raises no error, so a misspelt
        // or unregistered name would show up just in the checks that follow.
        slot->SendMessage(scriptrt::StringNew(c.message), VantoEngine::SendMessageOptions::DontRequireReceiver);
        Driver().Frames(2);
        EXPECT_TRUE(m_Window->IsShown()) << c.message;
        EXPECT_EQ(c.saveMode, m_Window->IsSaveMode()) << c.message;
        EXPECT_EQ(c.saveMode, m_Window->GetSaveRow()->get_activeSelf()) << c.message;
        EXPECT_EQ(c.title, SaveLoadText(m_Window->titleLabel)) << c.message;
        Driver().Tap(InWindow("Panel/Close"));
        EXPECT_FALSE(m_Window->IsShown()) << c.message;
    }
}

// Save(false) finds the slot's name taken and asks instead of writing; the first answer of the
// popup leads to ConfirmOverwrite, which is Save(true) and skips the question. The slot is reused,
// so one slot remains at the end.
TEST_F(SaveLoadWindowTest, SavingUnderAnExistingNameAsksFirstAndConfirmingSavesIntoThatSlot)
{
    SaveThroughWindow("Kept");
    const std::vector<uint8_t> first = SaveLoadReadFile(SlotPath("Kept"));
    // The days are played while the window is closed, since an open one holds the clock. They also
    // make the second save differ from the first, which the wait for changed bytes below depends
    // on.
    m_Game.PlayDays(3);
    m_Window->OpenSave();
    Driver().Frames(2);
    Type("Kept");
    Driver().Tap(InWindow("Panel/SaveRow/Save"));
    ASSERT_TRUE(Driver().RunUntil([&] { return PopupShown(); }, 10, "the overwrite question"));
    EXPECT_EQ("Overwrite the save?", PopupTitle());
    // Extra frames give a save wrongly started before the answer the time to reach the disk.
    // Without them the comparison could pass too early.
    Driver().Frames(4);
    EXPECT_EQ(first, SaveLoadReadFile(SlotPath("Kept"))) << "nothing is saved before the answer";
    Driver().Tap(PopupAnswer("First"));
    ASSERT_TRUE(Driver().RunUntil([&] { return SaveLoadReadFile(SlotPath("Kept")) != first; }, 20, "the save"));
    EXPECT_FALSE(m_Window->IsShown());
    EXPECT_EQ(1u, m_Session->GetSaveGames()->GetSlots().size());
}

// The same overwrite as through the typed name, but started from the slot's own item, whose action
// button saves or loads according to the window's mode. No name is typed here: the slot to write
// comes from the item.
TEST_F(SaveLoadWindowTest, AnItemsActionInSaveModeAsksAndThenOverwritesItsSlot)
{
    SaveThroughWindow("Item");
    const std::vector<uint8_t> first = SaveLoadReadFile(SlotPath("Item"));
    m_Game.PlayDays(3);
    m_Window->OpenSave();
    Driver().Frames(2);
    Game::SaveSlotItem* item = ItemOf("Item");
    ASSERT_NE(nullptr, item);
    EXPECT_EQ("Save", SaveLoadText(item->actionLabel));
    Driver().Tap(ItemButton(item, "Action"));
    ASSERT_TRUE(Driver().RunUntil([&] { return PopupShown(); }, 10, "the overwrite question"));
    EXPECT_EQ("Overwrite the save?", PopupTitle());
    EXPECT_EQ(first, SaveLoadReadFile(SlotPath("Item")));
    Driver().Tap(PopupAnswer("First"));
    ASSERT_TRUE(Driver().RunUntil([&] { return SaveLoadReadFile(SlotPath("Item")) != first; }, 20, "the save"));
    Driver().Frames(2);
    EXPECT_FALSE(m_Window->IsShown());
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(1u, m_Session->GetSaveGames()->GetSlots().size());
}

// The save is started and the whole HUD destroyed before another frame runs. The write must not
// depend on the window, which is why OnSaveDone is static and has to cope with GetInstance giving
// none.
TEST_F(SaveLoadWindowTest, ASaveInFlightWhenTheScreensGoStillWritesItsSlot)
{
    m_Window->OpenSave();
    Driver().Frames(2);
    Type("Flight");
    Driver().Tap(InWindow("Panel/SaveRow/Save"));
    // The window goes with the HUD, so the fixture's pointer to it is cleared on the next line and
    // nothing below may use it.
    m_Hud.Destroy();
    m_Window = nullptr;
    Driver().Frames(4);
    EXPECT_FALSE(SaveLoadReadFile(SlotPath("Flight")).empty());
    EXPECT_EQ(nullptr, Game::SaveLoadWindow::GetInstance());
}

// An empty name is passed over in silence, unlike a name the save manager refuses, which is
// explained in a popup. The folder is checked too, so that a file written without any message
// would be noticed.
TEST_F(SaveLoadWindowTest, AnEmptyNameSavesNothing)
{
    m_Window->OpenSave();
    Driver().Frames(2);
    Type("");
    Driver().Tap(InWindow("Panel/SaveRow/Save"));
    Driver().Frames(6);
    EXPECT_TRUE(m_Window->IsShown());
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(std::filesystem::is_empty(m_SaveFolder));
}

TEST_F(SaveLoadWindowTest, ATypedNameShowsItsCleanedForm)
{
    m_Window->OpenSave();
    Driver().Frames(2);
    struct Case
    {
        const char* typed;
        const char* shown;
    };
    // "..sav.sav" fixes the order in which the parts are removed. With ".." taken out first it
    // becomes "sav.sav" and then "sav". With ".sav" first it would go twice and leave a single
    // dot, which the character filter drops, so the name would end up empty. ".hidden" loses its
    // dot to that filter alone.
    for (const Case& c :
         {Case{"plain", "plain"}, Case{"a/b\\c", "abc"}, Case{"x..y", "xy"}, Case{"game.sav", "game"},
          Case{"w:h*a?t\"<>|", "what"}, Case{"tab\there", "tabhere"}, Case{"Aster 1900-01-01", "Aster 1900-01-01"},
          Case{"Größe", "Größe"}, Case{"..sav.sav", "sav"}, Case{".hidden", "hidden"}, Case{"a;b(c)!", "abc"},
          Case{"Ελλάδα 東京", "Ελλάδα 東京"}})
    {
        Type(c.typed);
        EXPECT_EQ(c.shown, Typed()) << c.typed;
    }
    // A slot's name holds at most 100 bytes: the field keeps as many whole characters as fit.
    std::string umlauts;
    // Each "Ä" is two bytes in UTF-8, so sixty of them make 120 bytes, 20 over the limit.
    for (int i = 0; i < 60; ++i)
        umlauts += "Ä";
    Type(umlauts.c_str());
    EXPECT_EQ(umlauts.substr(0, 100), Typed()) << "fifty of sixty two-byte characters";
    // The one-byte "a" shifts every later character to an odd offset. After 49 umlauts the name
    // holds 99 bytes, and a fiftieth would make 101, so Clean stops there. Cutting at byte 100
    // instead would split a character and leave invalid UTF-8.
    Type(("a" + umlauts).c_str());
    EXPECT_EQ("a" + umlauts.substr(0, 98), Typed()) << "the character across the limit goes whole";
    // Clean and Problem use the same byte limit, so what the field keeps must not be refused when
    // it is saved. The name is new as well, so no overwrite question can come up and any popup
    // here would be a refusal.
    Driver().Tap(InWindow("Panel/SaveRow/Save"));
    Driver().Frames(6);
    EXPECT_FALSE(PopupShown()) << "the kept name is one a slot takes";
}

TEST_F(SaveLoadWindowTest, ASaveFailureShowsTheReasonAndKeepsTheOldFile)
{
    SaveThroughWindow("Old");
    const std::vector<uint8_t> old = SaveLoadReadFile(SlotPath("Old"));
    m_Game.PlayDays(2);
    // The hook is set after the first save, which has to succeed so that there is an old file to
    // keep. From here on the rename step fails.
    Game::SaveGameManager::SetFaultHook(&SaveLoadFailOnRename);
    m_Window->OpenSave();
    Driver().Frames(2);
    Type("Old");
    Driver().Tap(InWindow("Panel/SaveRow/Save"));
    ASSERT_TRUE(Driver().RunUntil([&] { return PopupShown(); }, 10, "the overwrite question"));
    LogCapture failure;
    Driver().Tap(PopupAnswer("First"));
    // The overwrite question is itself a popup, so waiting for a shown popup alone could end on
    // the question just answered. The title tells the failure's message from it.
    ASSERT_TRUE(Driver().RunUntil([&] { return PopupShown() && PopupTitle() == "The game was not saved"; }, 20,
                                  "the failure's message"));
    EXPECT_NE(std::string::npos, PopupText().find("the game cannot be saved into \"Old\"")) << PopupText();
    EXPECT_TRUE(m_Window->IsShown()) << "a failed save does not close the window as a save does";
    EXPECT_EQ(old, SaveLoadReadFile(SlotPath("Old")));
}

// With no earlier file to fall back on, a failed save must undo everything: the file on disk, the
// item in the list and the manager's record of the slot. A record left behind would make the next
// try under that name ask about overwriting a save that does not exist.
TEST_F(SaveLoadWindowTest, AFailedFirstSaveOfANewNameLeavesNoFileNoItemAndTheNameFree)
{
    Game::SaveGameManager::SetFaultHook(&SaveLoadFailOnRename);
    m_Window->OpenSave();
    Driver().Frames(2);
    Type("Fresh");
    LogCapture failure;
    Driver().Tap(InWindow("Panel/SaveRow/Save"));
    ASSERT_TRUE(Driver().RunUntil([&] { return PopupShown() && PopupTitle() == "The game was not saved"; }, 20,
                                  "the failure's message"));
    EXPECT_FALSE(std::filesystem::exists(SlotPath("Fresh")));
    EXPECT_TRUE(std::filesystem::is_empty(m_SaveFolder)) << "no slot file and no temporary file stay";
    EXPECT_EQ(nullptr, ItemOf("Fresh"));
    EXPECT_FALSE(m_Session->GetSaveGames()->SlotExists("Fresh"));
    // The failed save left the window open, so once its message is put away the name can be typed
    // again without reopening anything.
    Popup()->Hide();
    Driver().Frames(2);

    // The name is free again: the next save asks nothing and writes the slot.
    Game::SaveGameManager::SetFaultHook(nullptr);
    Type("Fresh");
    Driver().Tap(InWindow("Panel/SaveRow/Save"));
    // An overwrite question would keep the window open and let this wait run out, so reaching the
    // hidden state also shows that none was asked.
    ASSERT_TRUE(Driver().RunUntil([&] { return !m_Window->IsShown(); }, 20, "the save without a question"));
    EXPECT_FALSE(SaveLoadReadFile(SlotPath("Fresh")).empty());
}

// A is saved, the game moves on, A is loaded and B is saved at once from the loaded state. Equal
// bodies then mean that loading and saving again neither loses nor changes anything the body
// holds.
TEST_F(SaveLoadWindowTest, SaveLoadSaveThroughTheWindowGivesTheSameBodyAndTheSameGame)
{
    m_Game.PlayDays(5);
    SaveThroughWindow("A");
    const int32_t savedDay = m_Session->GetClock()->GetDay();
    // These days take the clock past the saved day. Otherwise the wait for that day after the load
    // would be true before anything was loaded.
    m_Game.PlayDays(7);
    // An event the days brought is answered first: its popup lies over the window.
    Game::ScenarioEventPopup* popup = Game::ScenarioEventPopupHolder::GetCurrent()->popup;
    if (popup->IsOpenOrOpening())
    {
        // The popup opens and closes through a tween, so the test waits for the open state before
        // it taps an answer and for the hidden state before it opens the window beneath.
        ASSERT_TRUE(Driver().RunUntil([&] { return popup->GetState() == Game::TweenedWindow::kOpen; }, 60, "open"));
        Driver().Frame();
        Driver().Tap((*popup->optionItems)[0]->get_gameObject());
        ASSERT_TRUE(
            Driver().RunUntil([&] { return popup->GetState() == Game::TweenedWindow::kHidden; }, 60, "answered"));
    }
    m_Window->OpenLoad();
    Driver().Frames(2);
    Game::SaveSlotItem* item = ItemOf("A");
    ASSERT_NE(nullptr, item);
    EXPECT_EQ("Load", SaveLoadText(item->actionLabel));
    Driver().Tap(ItemButton(item, "Action"));
    // The generator's state is not saved, so the game is told by its clock; its records by the body below.
    ASSERT_TRUE(Driver().RunUntil([&] { return m_Session->GetClock()->GetDay() == savedDay; }, 10, "the loaded game"));
    EXPECT_FALSE(m_Window->IsShown());
    EXPECT_FALSE(PopupShown());
    SaveThroughWindow("B");
    EXPECT_EQ(SaveLoadBody(SaveLoadReadFile(SlotPath("A"))), SaveLoadBody(SaveLoadReadFile(SlotPath("B"))));
}

TEST_F(SaveLoadWindowTest, ATruncatedSlotIsRefusedWithTheReadersMessageAndTheGameUnchanged)
{
    SaveThroughWindow("Cut");
    std::vector<uint8_t> bytes = SaveLoadReadFile(SlotPath("Cut"));
    // Nine bytes are cut from the end, so the start of the file is intact and the slot is still
    // listed with an item. The damage comes to light when the slot is loaded.
    bytes.resize(bytes.size() - 9);
    SaveLoadWriteFile(SlotPath("Cut"), bytes);
    // Playing on makes the running game differ from the saved one. A load that replaced even part
    // of it before failing would then change the hash.
    m_Game.PlayDays(2);
    const uint64_t before = m_Game.Hash();
    m_Window->OpenLoad();
    Driver().Frames(2);
    Game::SaveSlotItem* item = ItemOf("Cut");
    ASSERT_NE(nullptr, item);
    {
        // The block ends this capture before the second one begins for the direct load further
        // down.
        LogCapture refusal;
        Driver().Tap(ItemButton(item, "Action"));
        ASSERT_TRUE(Driver().RunUntil([&] { return PopupShown(); }, 10, "the refusal"));
    }
    EXPECT_EQ("The game was not loaded", PopupTitle());
    const std::string shown = PopupText();
    // The message holds the clock while it is up; answered, the game is the one before.
    Driver().Tap(PopupAnswer("First"));
    ASSERT_TRUE(Driver().RunUntil([&] { return !PopupShown(); }, 10, "the message answered"));
    EXPECT_EQ(before, m_Game.Hash());
    LogCapture again;
    // The same slot is loaded again straight through the manager, to have its own message to
    // compare with. The popup must show that message word for word, with nothing added or
    // shortened.
    const Game::SaveResult reader = m_Session->GetSaveGames()->LoadSlot(m_Session->GetSaveGames()->FindSlot("Cut"));
    EXPECT_EQ(reader.message, shown);
}

TEST_F(SaveLoadWindowTest, ASaveOfTheContentPackIsNotLoadedWhileThePackIsOff)
{
    SaveThroughWindow("Pack");
    // The header's first value: saved with option 1 on.
    std::vector<uint8_t> bytes = SaveLoadReadFile(SlotPath("Pack"));
    bytes[0] = 1;
    SaveLoadWriteFile(SlotPath("Pack"), bytes);
    m_Game.PlayDays(2);
    m_Window->OpenLoad();
    Driver().Frames(2);
    // The open window holds the clock: the game as it stands behind it.
    const uint64_t before = m_Game.Hash();
    Game::SaveSlotItem* item = ItemOf("Pack");
    ASSERT_NE(nullptr, item);
    // Makes sure that the changed byte was read from the file as intended; without it the refusal
    // below could have some other cause.
    ASSERT_TRUE(item->GetSlot()->WasSavedWithPack());
    EXPECT_FALSE(item->packMarker->get_activeSelf()) << "the marker shows only while the pack is on";
    Driver().Tap(ItemButton(item, "Action"));
    ASSERT_TRUE(Driver().RunUntil([&] { return PopupShown(); }, 10, "the message"));
    EXPECT_EQ("Content pack needed", PopupTitle());
    Driver().Tap(PopupAnswer("First"));
    ASSERT_TRUE(Driver().RunUntil([&] { return !PopupShown(); }, 10, "the message answered"));
    EXPECT_EQ(before, m_Game.Hash());
    EXPECT_TRUE(m_Window->IsShown());

    // With the pack on, the marker shows and its indicator tells the slot was saved with it.
    Game::DebugOptions::SetMask(Game::DebugOptions::kChainEvents);
    // An item takes its state in Setup, so changing the option does not alter one already on the
    // screen until it is set up again. The second argument is the mode, here false for loading.
    item->Setup(item->GetSlot(), false);
    EXPECT_TRUE(item->packMarker->get_activeSelf());
    EXPECT_FALSE(item->packIndicator->get_activeSelf());
}

// An item's name line is usually the slot's name, but the autosave slot shows a caption of its
// own. The item is still found by the slot's real name, which the manager gives.
TEST_F(SaveLoadWindowTest, TheItemLinesFollowTheSlotKindAndTheQuickSaveNames)
{
    SaveThroughWindow("Mine");
    ASSERT_TRUE(m_Session->GetSaveGames()->SaveToAutoSlot().ok);
    m_Window->OpenLoad();
    Driver().Frames(2);
    Game::SaveSlotItem* mine = ItemOf("Mine");
    ASSERT_NE(nullptr, mine);
    Game::SaveSlot* slot = mine->GetSlot();
    EXPECT_EQ("Mine", SaveLoadText(mine->nameLabel));
    EXPECT_EQ(scriptrt::StringToUTF8(slot->GetText()) + " - " + scriptrt::StringToUTF8(slot->nationName) + " - " +
                  scriptrt::StringToUTF8(slot->gameDateText),
              SaveLoadText(mine->infoLabel));
    EXPECT_EQ(scriptrt::StringToUTF8(slot->GetText()), SaveLoadText(mine->slotTextLabel));
    EXPECT_EQ("", SaveLoadText(mine->thirdLabel));
    Game::SaveSlotItem* quick = ItemOf(m_Session->GetSaveGames()->GetAutosaveSlotName().c_str());
    ASSERT_NE(nullptr, quick);
    EXPECT_EQ("Quick save", SaveLoadText(quick->nameLabel));

    // The state is set by hand on the slot the item already shows, then the item is set up again
    // in save mode. The information line has to be emptied, not left with the text of the first
    // Setup.
    slot->state = 2;
    mine->Setup(slot, true);
    EXPECT_EQ("", SaveLoadText(mine->infoLabel));
    EXPECT_EQ("Save", SaveLoadText(mine->actionLabel));
}

TEST_F(SaveLoadWindowTest, DeleteDoesNothingWhileAPopupIsQueuedAndAsksOtherwise)
{
    SaveThroughWindow("Gone");
    m_Window->OpenLoad();
    Driver().Frames(2);
    Game::PopupWindow::ShowMessage(nullptr, scriptrt::StringNew("Busy"), scriptrt::StringNew("A message"), 0, true,
                                   nullptr, nullptr);
    Driver().Frames(2);
    ASSERT_TRUE(PopupShown());
    Game::SaveSlotItem* item = ItemOf("Gone");
    ASSERT_NE(nullptr, item);
    // Called directly, because the popup lies over the window and would take a tap meant for the
    // item's button.
    item->AskDelete();
    Driver().Frames(2);
    EXPECT_EQ("Busy", PopupTitle());
    // The title alone would still read "Busy" if the delete question were waiting behind the
    // message. A count of zero shows that the request was dropped, not put off.
    EXPECT_EQ(0, Queue()->WaitingMessageCount());
    Driver().Tap(PopupAnswer("First"));
    ASSERT_TRUE(Driver().RunUntil([&] { return !PopupShown(); }, 10, "the message answered"));

    Driver().Tap(ItemButton(item, "Delete"));
    ASSERT_TRUE(Driver().RunUntil([&] { return PopupShown(); }, 10, "the delete question"));
    EXPECT_EQ("Delete the save?", PopupTitle());
    // The file must outlast the question and go after the answer, as with overwriting.
    EXPECT_TRUE(std::filesystem::exists(SlotPath("Gone")));
    Driver().Tap(PopupAnswer("First"));
    ASSERT_TRUE(Driver().RunUntil([&] { return !std::filesystem::exists(SlotPath("Gone")); }, 10, "the deletion"));
    EXPECT_EQ(nullptr, ItemOf("Gone"));
}

// The item is added to a bare object with no prefab and no Setup, so what is found here comes from
// its construction alone. Captions and question texts need their keys from that moment, while the
// slot and the window are given later.
TEST_F(SaveLoadWindowTest, ANewItemHasNoSlotAndNoWindowAndItsKeysAreSet)
{
    GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Item")));
    auto* item = holder->AddComponent<Game::SaveSlotItem>();
    EXPECT_EQ(nullptr, item->GetSlot());
    EXPECT_EQ(nullptr, item->GetWindow());
    for (scriptrt::String* key : {item->loadCaptionKey, item->saveCaptionKey, item->deleteTitleKey, item->deleteTextKey,
                                  item->overwriteTitleKey, item->overwriteTextKey})
        EXPECT_FALSE(Game::ScreenText::IsNullOrEmpty(key));
    item->SetWindow(m_Window);
    EXPECT_EQ(m_Window, item->GetWindow());
}
} // namespace saveloadwindowtests
