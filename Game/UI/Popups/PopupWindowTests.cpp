// The popup window as the HUD builds it: its registration above the backdrop, its option cells on
// touch input, what a shown message fills (title, caption, action rows, item chip), and an answer and
// the chip tapped through the event system.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/PopupIconLibrary.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Items/ItemFocusButton.h"
#include "Game/UI/Items/ItemTreeWindow.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace popupwindowtests
{
using Game::PopupWindow;

// A free function with no captured state stands behind the delegate, so the count of its runs
// lives at namespace scope, where both the function and the tests can reach it.
int s_Confirmed = 0;
void Confirmed()
{
    ++s_Confirmed;
}

class PopupWindowTest : public hudtestsupport::HudTest
{
protected:
    // The counter is static and outlives a test, so it is zeroed for each one; otherwise the
    // expected counts of 0 and 1 would depend on which tests ran before.
    void SetUp() override
    {
        HudTest::SetUp();
        s_Confirmed = 0;
    }
    // The delegate is built with PopupAction's own class, which is what makes the static cast
    // below valid. Each run of it adds one to s_Confirmed, so a test can tell an answer that ran
    // from a window that merely closed.
    static Game::PopupAction* Confirm()
    {
        return static_cast<Game::PopupAction*>(
            scriptrt::DelegateFromFunction<&Confirmed>(Game::PopupAction::StaticClass()));
    }
};

TEST_F(PopupWindowTest, ItRegistersAboveTheBackdrop)
{
    StartHud();
    ASSERT_NE(nullptr, Popup());
    EXPECT_EQ(PopupWindow::kWindowOrder, Popup()->GetSortOrder());
    EXPECT_EQ(Game::ModalBackdrop::kSortOrder, Panels()->GetModalBackdrop()->GetSortOrder());
    // The first two checks compare each window with its own constant and would still pass if the
    // constants swapped places; this one holds the order itself.
    EXPECT_GT(Popup()->GetSortOrder(), Panels()->GetModalBackdrop()->GetSortOrder());
    // The queue looks the window up by itself, and it has to find the same one the panels hold, or
    // messages would go to a window these tests do not look at.
    EXPECT_EQ(Popup(), Game::WindowQueue::GetPopupWindow());
}

TEST_F(PopupWindowTest, TouchInputGrowsTheOptionCellsByHalfEachTimeTheStepRuns)
{
    // The cells start 40 high. Touch input gives 40 × 1.5 = 60 after the start and 60 × 1.5 = 90
    // after a second run; with a mouse both runs leave 40. The width stays 200 in both cases.
    struct Case
    {
        bool mouse;
        float afterStart;
        float afterSecondRun;
    };
    for (const Case& c : {Case{false, 60.0f, 90.0f}, Case{true, 40.0f, 40.0f}})
    {
        StartHud(c.mouse);
        EXPECT_EQ((VantoEngine::Vector2{200.0f, c.afterStart}), Popup()->optionGrid->get_cellSize())
            << (c.mouse ? "mouse" : "touch");
        // The start step has already run the layout once. The factor applies to the current
        // height, not to a stored base, so every further call compounds.
        Popup()->ApplyTouchLayout();
        EXPECT_EQ((VantoEngine::Vector2{200.0f, c.afterSecondRun}), Popup()->optionGrid->get_cellSize())
            << (c.mouse ? "mouse" : "touch");
        // Both cases run inside one test, so this HUD goes before the next case starts its own.
        m_Hud.Destroy();
        DestroyMade();
    }
}

TEST_F(PopupWindowTest, TheTouchLayoutsTallerAnswersStandInsideThePanelUnderItsChipAndRows)
{
    StartHud();
    // The geometry below proves something about touch only if the cells have already grown, so the
    // test stops here if they have not.
    ASSERT_EQ(60.0f, Popup()->optionGrid->get_cellSize().y) << "the touch layout";
    // A choice is used because a plain message hides the second answer. It has no entry and no
    // rows, so the chip and the rows' container are inactive here, and their rectangles serve just
    // as the limits the answers must stay under.
    PopupWindow::ShowChoice(Confirm(), Confirm(), scriptrt::StringNew("Title"), scriptrt::StringNew("Text"), 0, true,
                            nullptr);
    // The message goes through the queue, so the window is not yet shown when the call returns;
    // frames have to run until the queue hands it over.
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the popup shown"));
    Driver().Frame();
    using Game::Testing::ScreenDriver;
    const VantoEngine::Rect panel =
        ScreenDriver::ScreenRect(ScreenDriver::Find("MainCanvas(Clone)/PopupWindow/Root/Panel"));
    const VantoEngine::Rect chip = ScreenDriver::ScreenRect(Popup()->entryChip->get_gameObject());
    const VantoEngine::Rect rows = ScreenDriver::ScreenRect(Popup()->optionsContainer);
    for (const char* answer : {"First", "Second"})
    {
        VantoEngine::GameObject* button =
            ScreenDriver::Find((std::string("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/") + answer).c_str());
        ASSERT_NE(nullptr, button) << answer;
        const VantoEngine::Rect rect = ScreenDriver::ScreenRect(button);
        EXPECT_GT(rect.get_y(), panel.get_y()) << answer << " above the panel's bottom edge";
        // An empty rectangle could pass the edge checks around it, so the width must be positive
        // first.
        EXPECT_LT(rect.get_xMin(), rect.get_xMax());
        EXPECT_GE(rect.get_xMin(), panel.get_xMin()) << answer;
        EXPECT_LE(rect.get_xMax(), panel.get_xMax()) << answer;
        // Screen y grows upward, so the lower of the two bottom edges is the limit. With the
        // chip's bottom at 100 and the rows' at 120, an answer's top may reach 100 at most.
        EXPECT_LE(rect.get_yMax(), std::min(chip.get_y(), rows.get_y())) << answer << " under the chip and the rows";
    }
}

// A message with a second caption (the front's news: "Show the front") shows its extra button beside the
// answer: it fills its cell as the answer does, so the touch layout makes both as tall, and the cell's upper
// part takes the tap too.
TEST_F(PopupWindowTest, TheExtraButtonStandsAsTallAsTheAnswerBesideItAndTakesTapsOverItsWholeCell)
{
    StartHud();
    PopupWindow::ShowMessage(Confirm(), scriptrt::StringNew("Title"), scriptrt::StringNew("Text"), 0, true, nullptr,
                             scriptrt::StringNew("Show the front"));
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the popup shown"));
    Driver().Frame();
    using Game::Testing::ScreenDriver;
    const VantoEngine::Rect answer =
        ScreenDriver::ScreenRect(ScreenDriver::Find("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First"));
    // The answer is itself a cell of the grid, while this button is a child of the cell ExtraArea.
    // The grid sizes only the cell, so the button has to stretch with it to match the answer.
    VantoEngine::GameObject* extra =
        ScreenDriver::Find("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/ExtraArea/Extra");
    ASSERT_NE(nullptr, extra);
    const VantoEngine::Rect rect = ScreenDriver::ScreenRect(extra);
    EXPECT_FLOAT_EQ(answer.get_y(), rect.get_y());
    EXPECT_FLOAT_EQ(answer.get_height(), rect.get_height());
    EXPECT_FLOAT_EQ(answer.get_width(), rect.get_width());

    // The tap is aimed at the button's middle in x but 4 below the answer's top in y. A button
    // that kept the 40 high size inside a 60 high cell could miss it.
    Driver().TapAt({rect.get_center().x, answer.get_yMax() - 4.0f});
    EXPECT_FALSE(Popup()->IsShown()) << "a tap near the top of the extra button's cell";
    // Confirm was passed as the first answer, so a closed window with a count of 0 means the tap
    // went to the other one.
    EXPECT_EQ(0, s_Confirmed) << "the extra button answers second";
}

TEST_F(PopupWindowTest, AShownMessageFillsOnlyTheAreasItHas)
{
    StartHud();
    // The confirm action is null, so the ChooseFirst further down also covers an answer that has
    // nothing to run.
    PopupWindow::ShowMessage(nullptr, scriptrt::StringNew("Title"), scriptrt::StringNew(""), 0, true, nullptr,
                             scriptrt::StringNew("More"));
    Driver().Frame();
    EXPECT_EQ("Title", scriptrt::StringToUTF8(Popup()->titleLabel->get_text()));
    EXPECT_FALSE(Popup()->textArea->get_activeSelf()) << "an empty text hides its area";
    EXPECT_FALSE(Popup()->pictureArea->get_activeSelf());
    EXPECT_FALSE(Popup()->secondAnswerButton->get_activeSelf()) << "a plain message has one answer";
    EXPECT_TRUE(Popup()->extraButtonArea->get_activeSelf()) << "a plain message with a caption";
    EXPECT_EQ("More", scriptrt::StringToUTF8(Popup()->extraButtonLabel->get_text()));
    // Answering frees the window for the choice queued next.
    Popup()->ChooseFirst();

    PopupWindow::ShowChoice(nullptr, nullptr, scriptrt::StringNew("Q"), scriptrt::StringNew("Why"), 0, true, nullptr);
    Driver().Frame();
    EXPECT_TRUE(Popup()->textArea->get_activeSelf());
    EXPECT_TRUE(Popup()->secondAnswerButton->get_activeSelf());
    EXPECT_FALSE(Popup()->extraButtonArea->get_activeSelf()) << "never for a choice";
}

TEST_F(PopupWindowTest, APassedPictureWinsOverTheIconNumbersSprite)
{
    StartHud();
    VantoEngine::Sprite* icon = Game::Authoring::HudBuilder::FlatSprite();
    VantoEngine::Sprite* passed = Game::Authoring::HudBuilder::FlatSprite();
    Game::PopupIconLibrary* library = Game::PopupIconLibrary::GetInstance();
    ASSERT_NE(nullptr, library);
    library->iconNumbers = scriptrt::List<int32_t>::New();
    library->sprites = scriptrt::List<VantoEngine::Sprite*>::New();
    // The two lists run in parallel, the number at an index belonging to the sprite at the same
    // index. Both pairs get the number 7, so the result shows which pair the lookup takes.
    for (int32_t number : {7, 7})
    {
        library->iconNumbers->Add(number);
        // The sprite list is empty only on the first pass, so the pairs are 7 with icon, then 7
        // with passed.
        library->sprites->Add(library->sprites->Count() == 0 ? icon : passed);
    }
    // The picture is settled when the message is made, so it can be read from the returned message
    // without running a frame.
    EXPECT_EQ(icon, PopupWindow::ShowMessage(nullptr, nullptr, nullptr, 7, true, nullptr, nullptr)->GetPicture())
        << "the first pair of the number";
    EXPECT_EQ(passed, PopupWindow::ShowMessage(nullptr, nullptr, nullptr, 7, true, passed, nullptr)->GetPicture());
    // No pair has the number 8, and a number without a pair leaves the message without a picture.
    EXPECT_EQ(nullptr, PopupWindow::ShowMessage(nullptr, nullptr, nullptr, 8, true, nullptr, nullptr)->GetPicture());
    for (VantoEngine::Sprite* sprite : {icon, passed})
    {
        // The texture is reached through its sprite, so it is fetched before the sprite is
        // destroyed.
        VantoEngine::Texture2D* texture = sprite->get_texture();
        VantoEngine::Object::DestroyImmediate(sprite);
        VantoEngine::Object::DestroyImmediate(texture);
    }
}

TEST_F(PopupWindowTest, ATapOnTheAnswerRunsItAndResumesTheClock)
{
    StartHud();
    PopupWindow::ShowMessage(Confirm(), scriptrt::StringNew("Title"), scriptrt::StringNew("Text"), 0, true, nullptr,
                             nullptr);
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the popup shown"));
    EXPECT_TRUE(Clock()->IsPaused());
    Driver().Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    EXPECT_EQ(1, s_Confirmed);
    EXPECT_FALSE(Popup()->IsShown());
    EXPECT_FALSE(Clock()->IsPaused());
    // The window is already hidden and its answer spent, so a second call must leave the count at
    // 1.
    Popup()->ChooseFirst();
    EXPECT_EQ(1, s_Confirmed) << "the answer ran once and was cleared";
}

TEST_F(PopupWindowTest, TheTitleTheCaptionAndTheRowsShowOnlyWithContent)
{
    StartHud();
    struct Case
    {
        const char* what;
        bool choice;
        const char* title;
        const char* caption;
        bool titleShown;
        bool captionShown;
    };
    for (const Case& c : {Case{"a titled message with a caption", false, "T", "More", true, true},
                          Case{"an untitled message without caption", false, "", "", false, false},
                          Case{"a choice given a caption", true, "Q", "More", true, false}})
    {
        Game::PopupMessage* message =
            c.choice
                ? PopupWindow::ShowChoice(nullptr, nullptr, scriptrt::StringNew(c.title), nullptr, 0, true, nullptr)
                : PopupWindow::ShowMessage(nullptr, scriptrt::StringNew(c.title), nullptr, 0, true, nullptr, nullptr);
        // The caption is set after the message was queued but before a frame hands it to the
        // window, so filling the window reads the new value. This is also how a choice gets a
        // caption, since ShowChoice takes none.
        message->SetSecondCaption(scriptrt::StringNew(c.caption));
        ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, c.what));
        EXPECT_EQ(c.titleShown, Popup()->titleObject->get_activeSelf()) << c.what;
        EXPECT_EQ(c.captionShown, Popup()->extraButtonArea->get_activeSelf()) << c.what;
        EXPECT_EQ(c.choice, Popup()->secondAnswerButton->get_activeSelf()) << c.what;
        EXPECT_FALSE(Popup()->optionsContainer->get_activeSelf()) << c.what << ": no rows";
        EXPECT_FALSE(Popup()->entryChip->get_gameObject()->get_activeSelf()) << c.what << ": no entry";
        // Without this answer the window would still be shown in the next pass, and the wait there
        // would end at once on the old message.
        Popup()->ChooseFirst();
    }
}

TEST_F(PopupWindowTest, TheExtrasFillTheRowsOfTheNextMessageOnlyAndTheirTextStays)
{
    StartHud();
    Game::Nation* nation = Nation("Ally");
    auto* options = scriptrt::List<Game::NationActionDefinition*>::New();
    // One action of the mirrored kind and one of another kind, so that a single message fills one
    // row with the nation and one with the text.
    for (int32_t kind : {Game::NationActionDefinition::kMirroredKind, 3})
    {
        Game::NationActionDefinition* option = Game::NationActionDefinition::New();
        option->kind = kind;
        options->Add(option);
    }
    scriptrt::String* text = scriptrt::StringNew("Trade opens");
    Popup()->SetNextExtras(options, nation, text);
    PopupWindow::ShowMessage(nullptr, scriptrt::StringNew("Deal"), nullptr, 0, true, nullptr, nullptr);
    // No frame runs between the two calls, which shows that the extras are taken when a message is
    // made, not when it is displayed: the first took the list, and this one finds none.
    Game::PopupMessage* next =
        PopupWindow::ShowMessage(nullptr, scriptrt::StringNew("Next"), nullptr, 0, true, nullptr, nullptr);
    EXPECT_EQ(text, next->GetEffectText()) << "the rows' text stays until it is replaced";
    EXPECT_EQ(nullptr, next->GetEffects());

    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the first message"));
    ASSERT_TRUE(Popup()->optionsContainer->get_activeSelf());
    ASSERT_EQ(2, Popup()->optionRows->Count());
    Game::ActionMessageItem* mirrored = (*Popup()->optionRows)[0];
    Game::ActionMessageItem* plain = (*Popup()->optionRows)[1];
    EXPECT_TRUE(mirrored->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(mirrored->flagObject->get_activeSelf()) << "the mirrored kind gets the nation";
    EXPECT_TRUE(plain->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(plain->flagObject->get_activeSelf()) << "every other action gets the text";
    EXPECT_EQ("Trade opens", scriptrt::StringToUTF8(plain->titleText->get_text()));
    Popup()->ChooseFirst();

    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the second message"));
    // The second message still carries the text, so it is the missing list of actions that hides
    // the container.
    EXPECT_FALSE(Popup()->optionsContainer->get_activeSelf()) << "the extras went with the first message";
}

TEST_F(PopupWindowTest, AnEntryShowsTheChipAndTheSameEntryAgainLeavesItAsItWas)
{
    StartHud();
    Game::ItemRegistryEntry* entry = Game::ItemRegistryEntry::New();
    entry->name = scriptrt::StringNew("Mill");
    Game::ItemFocusButton* chip = Popup()->entryChip;
    Popup()->SetNextEntry(entry);
    PopupWindow::ShowMessage(nullptr, scriptrt::StringNew("Built"), nullptr, 0, true, nullptr, nullptr);
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the message with an entry"));
    EXPECT_TRUE(chip->get_gameObject()->get_activeSelf());
    EXPECT_EQ("Mill", scriptrt::StringToUTF8(chip->nameText->get_text()));
    EXPECT_TRUE(chip->GetFocusEnabled());
    EXPECT_EQ(Popup(), chip->GetOwnerWindow());
    Popup()->ChooseFirst();

    // The label and the flag are altered by hand so that a refill would show: it would bring back
    // "Mill" and enable the focus again.
    chip->nameText->set_text(scriptrt::StringNew("Changed"));
    chip->SetFocusEnabled(false);
    // The first message consumed the pending entry, so the same object has to be set again.
    Popup()->SetNextEntry(entry);
    PopupWindow::ShowMessage(nullptr, scriptrt::StringNew("Again"), nullptr, 0, true, nullptr, nullptr);
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the same entry again"));
    EXPECT_EQ("Changed", scriptrt::StringToUTF8(chip->nameText->get_text())) << "the chip is not redrawn";
    EXPECT_FALSE(chip->GetFocusEnabled()) << "the same entry keeps the flag it had";
}

TEST_F(PopupWindowTest, TappingTheChipClosesThePopupAndAsksTheItemTreeToFocusTheItem)
{
    StartHud();
    Game::ItemNode* node = Game::ItemNode::New();
    // The key is what the item tree is later asked for; the entry's name "Mill" differs from it in
    // case, so the final check tells the two apart.
    node->key = scriptrt::StringNew("mill");
    Game::NationItemEntry* entry = Game::NationItemEntry::NewTemplate(node);
    entry->name = scriptrt::StringNew("Mill");
    Popup()->SetNextEntry(entry);
    PopupWindow::ShowMessage(nullptr, scriptrt::StringNew("Built"), nullptr, 0, true, nullptr, nullptr);
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the message with an entry"));
    auto* tree = VantoEngine::CheckedCast<Game::ItemTreeWindow>(Panels()->GetItemMapWindow());
    ASSERT_NE(nullptr, tree);
    EXPECT_FALSE(tree->IsShown());
    Driver().Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/EntryChip");
    EXPECT_FALSE(Popup()->IsShown());
    // The popup closes with the tap, but the tree's focus may take further frames, so the key is
    // awaited before it is read.
    ASSERT_TRUE(Driver().RunUntil([&] { return tree->GetFocusedKey() != nullptr; }, 3, "the item tree asked"));
    EXPECT_EQ("mill", scriptrt::StringToUTF8(tree->GetFocusedKey()));
}

TEST_F(PopupWindowTest, AMessageClosedByItsChipRunsNoAnswerAndTheNextQueuedMessageFollows)
{
    StartHud();
    Game::ItemNode* node = Game::ItemNode::New();
    node->key = scriptrt::StringNew("mill");
    Popup()->SetNextEntry(Game::NationItemEntry::NewTemplate(node));
    // Both messages carry the same counting action, so an answer run by either one would show in
    // the count.
    PopupWindow::ShowMessage(Confirm(), scriptrt::StringNew("Built"), nullptr, 0, true, nullptr, nullptr);
    PopupWindow::ShowMessage(Confirm(), scriptrt::StringNew("Next"), nullptr, 0, true, nullptr, nullptr);
    ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 3, "the message with an entry"));
    Driver().Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/EntryChip");
    EXPECT_EQ(0, s_Confirmed) << "closing by the chip is no answer";
    ASSERT_TRUE(Driver().RunUntil(
        [&] { return Popup()->IsShown() && scriptrt::StringToUTF8(Popup()->titleLabel->get_text()) == "Next"; }, 10,
        "the next message"));
    EXPECT_FALSE(Popup()->entryChip->get_gameObject()->get_activeSelf()) << "the next message has no entry";
    Driver().Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    // A total of 1 means the second message's answer ran and the first one's was not run late.
    EXPECT_EQ(1, s_Confirmed);
}
} // namespace popupwindowtests
