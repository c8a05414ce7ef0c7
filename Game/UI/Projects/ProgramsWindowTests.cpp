// The program screens over the played sample with its content pack applied (three programs of four
// tasks): the programs window opened from the category window's Programs page, its fixed order and item
// heights, a stopped program's countdown and its reactivation at exactly its price through the popup
// (kind 53), a stop asked through kind 52, the task block or the waiting text, the pack's own texts and
// icon, one rebuild per pack change and no marker for a change seen; the task-completed window's queue
// and clock; the switch row and its preference.

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleRecords.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Content/ContentPack.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramObjectiveManager.h"
#include "Game/Rules/Programs/ProgramStateModule.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Foundation/IconRow.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Foundation/TooltipText.h"
#include "Game/UI/Objectives/ObjectivesTestSupport.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Projects/ProgramSwitch.h"
#include "Game/UI/Projects/ProgramsWindow.h"
#include "Game/UI/Projects/TaskCompletedWindow.h"
#include "Packages/TextMesh/MeshText.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace programswindowtests
{
using Game::NationalProgram;
using Game::ProgramStateModule;
using screentestsupport::Utf8;

// Tests use the indices 0 to 2 and fixed sums such as 750 (300 + 300 + 150), so a different count
// here means going through those numbers too.
constexpr int32_t kPrograms = 3;
// Besides sizing the sample, this feeds the economy value that completes the tasks: 600 + 100 * 4
// = 1000.
constexpr int32_t kTasks = 4;
constexpr const char* kNationTab = "HudCanvas/CategoryMenu/Tabs/category.nation";
constexpr const char* kProgramsItem = "HudCanvas/CategoryWindow(Clone)/Root/Panel/Items/Item8";
constexpr const char* kPopupFirst = "MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First";
constexpr const char* kTaskClose = "MainCanvas(Clone)/TaskCompletedWindow/Root/Panel/Close";

// Shared ground for these tests: it starts the sample and looks programs, items and windows up
// anew on each call instead of keeping pointers. Tests change rules through the pack or the task
// manager and use taps where the player's path is the subject.
class ProgramsWindowTest : public objectivestestsupport::ObjectivesSampleTest
{
protected:
    void SetUp() override
    {
        // The base fixture must be set up before StartSample, which works on it. The fatal
        // assertions below also guard the tests: when one fails in SetUp, googletest does not run
        // the test body.
        ObjectivesSampleTest::SetUp();
        StartSample(kPrograms, kTasks);
        ASSERT_TRUE(Game::DebugOptions::HasFlag(Game::DebugOptions::kContentApplied));
        // List() and many tests dereference the window without a check, so a missing one has to
        // stop the test here.
        ASSERT_NE(nullptr, Window());
    }

    static Game::ContentPack* Pack() { return Game::ContentPack::GetInstance(); }
    // Finds the program by its key in the current pack. Tests compare the returned pointers, so
    // repeated lookups of one index must give the same object.
    static NationalProgram* Program(int32_t index)
    {
        return Pack()->FindProgram(scriptrt::StringNew(samplecontentpack::ProgramKey(index).c_str()));
    }
    static Game::ProgramObjectiveManager* Tasks() { return Game::ProgramObjectiveManager::GetCurrent(); }
    Game::ProgramsWindow* Window() const
    {
        return VantoEngine::TryCast<Game::ProgramsWindow>(Panels()->GetProgramsWindow());
    }
    Game::ProgramList* List() const { return Window()->list; }
    // Searches by the program each item shows at this moment, not by position, so the answer
    // follows a reorder. A rebuild may bind an item to another program: ask again after a change
    // of order. Gives null when no item shows the program, and most callers dereference the result
    // directly.
    Game::ProgramListItem* ItemOf(const NationalProgram* program) const
    {
        for (int32_t i = 0; i < List()->itemViews->Count(); ++i)
            if ((*List()->itemViews)[i]->GetItem() == program)
                return (*List()->itemViews)[i];
        return nullptr;
    }
    // Reads the player's primary module, the same points that the action button compares with a
    // program's cost and that a reactivation takes. It needs a player nation, so it must not be
    // called while that is null.
    Game::IntValueModule& Points() const { return *Game::IntValueModule::Of(Player()->GetPrimaryModule()); }
    // The module of kind 8. Two tests raise its value to complete the drawn tasks on the next
    // daily step.
    Game::IntValueModule& Economy() const { return *Game::IntValueModule::Of(Player()->GetModuleOfKind(8)); }
    Game::PopupWindow* Popup() const { return Panels()->GetPopupWindow(); }
    Game::TaskCompletedWindow* TaskWindow() const
    {
        return VantoEngine::TryCast<Game::TaskCompletedWindow>(Panels()->GetTaskCompletedWindow());
    }

    // The nation tab, its Programs item, then the page's button, as a player does.
    void OpenFromCategory()
    {
        m_Driver->Tap(kNationTab);
        // The category window is opened by the tap above, so its item may not exist yet or may
        // still be inactive. Both are checked before it is tapped.
        Until(
            [&]
            {
                VantoEngine::GameObject* item = Game::Testing::ScreenDriver::Find(kProgramsItem);
                return item != nullptr && item->get_activeInHierarchy();
            },
            "the nation tab's items");
        // An active item is not yet taken as ready for a tap: 20 more frames pass first, which
        // gives the opening window time to settle.
        m_Driver->Frames(20);
        m_Driver->Tap(kProgramsItem);
        Game::ProgramsButton* button = nullptr;
        Until(
            [&]
            {
                // The button is looked for under the panel manager's object first and under the
                // HUD canvas only if nothing was found there, so the helper works with the page in
                // either place.
                scriptrt::TypedArray<Game::ProgramsButton*>* buttons =
                    Panels()->get_gameObject()->GetComponentsInChildren<Game::ProgramsButton>(false);
                button = buttons->Length() > 0 ? (*buttons)[0] : nullptr;
                if (button == nullptr)
                    if (VantoEngine::GameObject* hud = Game::Testing::ScreenDriver::Find("HudCanvas"))
                    {
                        scriptrt::TypedArray<Game::ProgramsButton*>* onHud =
                            hud->GetComponentsInChildren<Game::ProgramsButton>(false);
                        button = onHud->Length() > 0 ? (*onHud)[0] : nullptr;
                    }
                // The lambda writes to the outer variable by reference, so the button found in the
                // last round is the one tapped below.
                return button != nullptr;
            },
            "the Programs page's button");
        m_Driver->Frames(2);
        m_Driver->Tap(button->get_gameObject());
        // Opening is awaited by state rather than by a frame count. The extra frame afterwards
        // lets the shown window run once before a test reads its list.
        Until([&] { return Window()->IsShown(); }, "the programs window shown");
        m_Driver->Frame();
    }
    // Looks the item up at the moment of the tap, so it hits the right button even after items
    // have swapped programs. It goes through screen input, unlike a direct OnClick, so a disabled
    // or covered button is tested as the player meets it.
    void TapAction(const NationalProgram* program)
    {
        m_Driver->Tap(ItemOf(program)->actionButton->get_gameObject());
        m_Driver->Frame();
    }
    // The question's first answer tapped; gives its title.
    std::string AnswerPopup()
    {
        std::string title;
        Until([&] { return Popup()->IsShown(); }, "the program question");
        // The title has to be read before the tap, because the answer closes the question. Without
        // a message the title stays empty and the caller's comparison fails instead of a null
        // being dereferenced.
        if (Popup()->GetShownMessage() != nullptr)
            title = Utf8(Popup()->GetShownMessage()->GetTitle());
        m_Driver->Tap(kPopupFirst);
        m_Driver->Frame();
        return title;
    }
    // Reads the height the layout really gave the item's rectangle, not the answer of HeightFor,
    // so a list that computes a height but does not apply it is noticed.
    static float Height(Game::ProgramListItem* item)
    {
        return VantoEngine::CheckedCast<VantoEngine::RectTransform>(item->get_transform())->get_sizeDelta().y;
    }
};

// The programs are put into the three states against their index order: 2 ends up stopped, 1
// active and 0 untouched, hence locked. The expected order is therefore 1, 2, 0, which a list left
// in pack order (0, 1, 2) could not produce by chance.
TEST_F(ProgramsWindowTest, ActiveThenStoppedThenLockedWithLockedItemsHalfAsHigh)
{
    ASSERT_TRUE(Pack()->ActivateProgram(Program(2)->key));
    PlayDays(1);
    ASSERT_TRUE(Pack()->ActivateProgram(Program(1)->key));
    ASSERT_TRUE(Pack()->StopProgram(Program(2)->key));
    // Opened only after the states are set, so the order checked is the one built for the opening.
    OpenFromCategory();
    EXPECT_EQ(Program(1), (*List()->itemViews)[0]->GetItem()) << "the active program first";
    EXPECT_EQ(Program(2), (*List()->itemViews)[1]->GetItem()) << "then the stopped one";
    EXPECT_EQ(Program(0), (*List()->itemViews)[2]->GetItem()) << "the locked one last";
    // An active and a stopped program both get the full height; only the locked state shortens an
    // item, to half of it.
    EXPECT_FLOAT_EQ(300.0f, Height(ItemOf(Program(1))));
    EXPECT_FLOAT_EQ(300.0f, Height(ItemOf(Program(2))));
    EXPECT_FLOAT_EQ(150.0f, Height(ItemOf(Program(0))));
    const float content = List()->content->get_sizeDelta().y;
    // Three items give 300 + 300 + 150 = 750, and three items have two gaps between them, so the
    // spacing counts twice, not three times.
    EXPECT_FLOAT_EQ(List()->paddingTop + List()->paddingBottom + 750.0f + 2.0f * List()->spacing, content);
    Game::ProgramListItem* locked = ItemOf(Program(0));
    EXPECT_TRUE(Active(locked->lockedBlock));
    // A locked program can be neither stopped nor reactivated, so its item has no action to offer
    // and the button is hidden, not merely disabled.
    EXPECT_FALSE(Active(locked->actionButton->get_gameObject()));
    EXPECT_FALSE(Active(locked->task->get_gameObject())) << "the task block shows only for active programs";
    // The title of a locked item shows this general text in place of the program's own name.
    EXPECT_EQ("Locked program", Utf8(locked->title->label->get_text()));
    EXPECT_TRUE(Active(ItemOf(Program(2))->stoppedBlock));
}

// Each item sits below the heights of those before it (and the layout's padding and spacing), and each
// program knows the item that shows it, also after the order changed.
TEST_F(ProgramsWindowTest, ItemsSitAtTheirOffsetsAndEachProgramKnowsItsItem)
{
    ASSERT_TRUE(Pack()->ActivateProgram(Program(2)->key));
    PlayDays(1);
    ASSERT_TRUE(Pack()->ActivateProgram(Program(1)->key));
    ASSERT_TRUE(Pack()->StopProgram(Program(2)->key));
    OpenFromCategory();
    Game::ProgramList* list = List();
    // GetItemOffset adds up heights only: 300 before item 1, 600 before item 2. Index 3 equals the
    // item count and gives the full 750; index 9 lies past the end and must give the same 750
    // instead of reading beyond the list.
    const std::vector<std::pair<int32_t, float>> offsets = {
        {0, 0.0f}, {1, -300.0f}, {2, -600.0f}, {3, -750.0f}, {9, -750.0f}};
    for (const auto& [index, expected] : offsets)
        EXPECT_FLOAT_EQ(expected, list->GetItemOffset(index).y) << "before item " << index;
    for (int32_t i = 0; i < list->itemViews->Count(); ++i)
    {
        Game::ProgramListItem* item = (*list->itemViews)[i];
        const float y =
            VantoEngine::CheckedCast<VantoEngine::RectTransform>(item->get_transform())->get_anchoredPosition().y;
        // Positions run downwards as negative values, and the layout adds what GetItemOffset
        // leaves out: item 1 sits at -300 - paddingTop - 1 * spacing, item 2 at -600 - paddingTop
        // - 2 * spacing.
        EXPECT_FLOAT_EQ(list->GetItemOffset(i).y - list->paddingTop - static_cast<float>(i) * list->spacing, y)
            << "item " << i;
        EXPECT_EQ(item, item->GetItem()->GetListItemView()) << "item " << i;
    }
    // Stopped, the active program moves behind the other stopped one: the items swap programs.
    ASSERT_TRUE(Pack()->StopProgram(Program(1)->key));
    // The link is checked from both ends: ItemOf goes from item to program, GetListItemView from
    // program to item. When two items swap programs, binding one must not clear or overwrite the
    // link the other has just set.
    EXPECT_EQ(ItemOf(Program(1)), Program(1)->GetListItemView());
    EXPECT_EQ(ItemOf(Program(2)), Program(2)->GetListItemView());
}

// A task drawn while the window is up rebuilds its list once (the pack's change) and shows in the
// program's item; while it is closed the task manager's refreshes touch the item alone, never the list.
TEST_F(ProgramsWindowTest, ADrawnTaskRebuildsTheOpenListOnceAndAClosedListNotAtAll)
{
    NationalProgram* program = Program(0);
    ASSERT_TRUE(Pack()->ActivateProgram(program->key));
    OpenFromCategory();
    Game::ProgramListItem* item = ItemOf(program);
    // Activation alone draws no task; that happens on the daily step, so the item starts with the
    // waiting block.
    ASSERT_TRUE(Active(item->task->waitingBlock));
    // Taken after the opening, so rebuilds done to open the window are not counted as the drawn
    // task's.
    const int32_t before = List()->refreshCount;
    PlayDays(1);
    ASSERT_NE(nullptr, Tasks()->GetOffer(program)) << "a task drawn on the daily step";
    EXPECT_EQ(before + 1, List()->refreshCount) << "one rebuild for one drawn task";
    // The item pointer is still good after the rebuild: the list reuses its views, and the only
    // active program stays in first place.
    EXPECT_TRUE(Active(item->task->taskBlock));

    Window()->Hide();
    m_Driver->Frame();
    // Counted again after Hide, so that only what follows the closing is measured.
    const int32_t closed = List()->refreshCount;
    // The list object is still awake at this point, so the call has to ask whether the window is
    // shown. Without that check the count would go up here.
    Window()->RefreshListIfActive();
    EXPECT_EQ(closed, List()->refreshCount) << "the list stays awake beside the hidden root";
    Tasks()->DropTask(program, true);
    EXPECT_EQ(nullptr, Tasks()->GetOffer(program));
    EXPECT_EQ(closed, List()->refreshCount) << "a dropped task refreshes its item only";
    // The program's item must be refreshed even though the list is not rebuilt; otherwise it would
    // still show the dropped task.
    EXPECT_TRUE(Active(item->task->waitingBlock)) << "the item shows the wait again";
}

TEST_F(ProgramsWindowTest, AStoppedProgramWaitsGreyForItsDayAndReactivatesAtExactlyItsCost)
{
    NationalProgram* program = Program(0);
    // Set before the stop, so that the day the program becomes available again is worked out from
    // these 3 days.
    program->cooldownDays = 3;
    program->reactivationCost = 30;
    ASSERT_TRUE(Pack()->ActivateProgram(program->key));
    ASSERT_TRUE(Pack()->StopProgram(program->key));
    // Exactly the cost, the lowest amount that still suffices: 30 - 30 leaves 0, and a comparison
    // that demanded more than the cost would keep the button disabled.
    Points().SetValue(30);
    OpenFromCategory();
    Game::ProgramActionButton* button = ItemOf(program)->actionButton;
    // Disabled by the wait alone, since the points already cover the cost.
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_TRUE(Active(button->countdownLabel->get_gameObject()));
    EXPECT_EQ("3 days", Utf8(button->countdownLabel->get_text()));
    EXPECT_FLOAT_EQ(0.5f, button->button->get_targetGraphic()->get_color().r) << "grey while it waits";
    TapAction(program);
    EXPECT_FALSE(Popup()->IsShown()) << "a disabled button asks nothing";
    // The wait counts down from 3 to 1 over these two days. One further day brings it to 0, the
    // first value at which the button is usable. The window stays open throughout, so the button
    // must follow the daily step without being reopened.
    PlayDays(2);
    EXPECT_FALSE(button->IsEnabled()) << "one day left";
    PlayDays(1);
    EXPECT_TRUE(button->IsEnabled()) << "usable on the day itself";
    EXPECT_FALSE(Active(button->countdownLabel->get_gameObject()));
    // The colour has to come back together with the usability; the red channel stands for the
    // whole tint, 0.5 for grey and 1 for normal.
    EXPECT_FLOAT_EQ(1.0f, button->button->get_targetGraphic()->get_color().r);
    TapAction(program);
    // AnswerPopup also taps the first answer, so the payment and the restart checked below happen
    // inside this line.
    EXPECT_EQ("Reactivate the program", AnswerPopup());
    EXPECT_EQ(0, Points().GetValue()) << "the cost taken";
    EXPECT_EQ(ProgramStateModule::kRunning, program->GetState());
}

// Asked twice before the answer (a double tap, or a call while the question is up), the reactivation is
// asked once and paid once.
TEST_F(ProgramsWindowTest, AReactivationAskedTwiceIsPaidOnce)
{
    NationalProgram* program = Program(0);
    program->reactivationCost = 30;
    ASSERT_TRUE(Pack()->ActivateProgram(program->key));
    ASSERT_TRUE(Pack()->StopProgram(program->key));
    // Three times the cost, so a second payment would go through and be seen: paid once leaves 60,
    // paid twice would leave 30.
    Points().SetValue(90);
    OpenFromCategory();
    TapAction(program);
    TapAction(program);
    // Calls the item directly, past the button and whatever covers it, so a repeated request has
    // to be turned away by the code behind the button as well.
    ItemOf(program)->ConfirmReactivate();
    m_Driver->Frame();
    EXPECT_EQ("Reactivate the program", AnswerPopup());
    // A second question waiting behind the first would open only after the answer; these frames
    // give it time to appear.
    m_Driver->Frames(30);
    EXPECT_FALSE(Popup()->IsShown()) << "no second question";
    EXPECT_EQ(60, Points().GetValue()) << "the cost taken once";
    EXPECT_EQ(ProgramStateModule::kRunning, program->GetState());
}

// The lower side of the same boundary: 29 points against a cost of 30. No question may open and no
// point may be taken.
TEST_F(ProgramsWindowTest, OnePointShortTheReactivationIsRefusedAndTheTooltipSaysWhy)
{
    NationalProgram* program = Program(0);
    program->reactivationCost = 30;
    ASSERT_TRUE(Pack()->ActivateProgram(program->key));
    ASSERT_TRUE(Pack()->StopProgram(program->key));
    Points().SetValue(29);
    VantoEngine::Sprite* icon = Game::Authoring::IconSprite(Game::Authoring::Icon::Peace);
    Pack()->tooltipIcon = icon;
    OpenFromCategory();
    Game::ProgramActionButton* button = ItemOf(program)->actionButton;
    EXPECT_FALSE(button->IsEnabled());
    ASSERT_TRUE(button->FillTooltip());
    Game::TooltipPanel* tooltip = Panels()->GetTooltipPanel();
    // Two lines are expected, and the last of them carries the pack's icon, so the order in which
    // FillTooltip adds its lines matters.
    ASSERT_EQ(2, tooltip->GetLineCount());
    EXPECT_EQ(icon, tooltip->GetLastLine()->GetIcon()->get_sprite()) << "the pack's tooltip icon";
    TapAction(program);
    EXPECT_FALSE(Popup()->IsShown());
    EXPECT_EQ(29, Points().GetValue());
}

TEST_F(ProgramsWindowTest, TheStopIsAskedThroughItsPopupAndDropsTheTaskWithoutItsPenalty)
{
    NationalProgram* program = Program(0);
    ASSERT_TRUE(Pack()->ActivateProgram(program->key));
    PlayDays(1);
    ASSERT_NE(nullptr, Tasks()->GetOffer(program)) << "a task drawn on the daily step";
    // Read after the daily step and just before the stop, so any difference at the end could only
    // come from the stop. A dropped task that counted as failed would show up here.
    const float progress = program->GetProgress();
    OpenFromCategory();
    Game::ProgramListItem* item = ItemOf(program);
    EXPECT_TRUE(Active(item->task->taskBlock));
    EXPECT_FALSE(Active(item->task->waitingBlock));
    TapAction(program);
    EXPECT_EQ("Stop the program", AnswerPopup());
    EXPECT_EQ(ProgramStateModule::kEnded, program->GetState());
    EXPECT_EQ(nullptr, Tasks()->GetOffer(program));
    EXPECT_FLOAT_EQ(progress, program->GetProgress());
}

// The window closed under its stop question takes the question with it: nothing stopped, the clock and
// the backdrop as before the question.
TEST_F(ProgramsWindowTest, ClosingTheWindowUnderItsStopQuestionStopsNothingAndGivesTheClockBack)
{
    NationalProgram* program = Program(0);
    ASSERT_TRUE(Pack()->ActivateProgram(program->key));
    // The clock is set running first, so a pause left behind by the question can be told from one
    // that was there before.
    Clock()->SetSpeed(1);
    OpenFromCategory();
    const bool pausedBefore = Clock()->IsPaused();
    // Both values are read with the programs window open but before the question. They must be
    // equal again with both closed, so the programs window itself may add neither a pause nor a
    // backdrop count that its closing would take away.
    const int32_t backdrop = Panels()->GetModalBackdrop()->GetOpenCount();
    TapAction(program);
    Until([&] { return Popup()->IsShown(); }, "the stop question");
    Window()->Hide();
    // Closing may take several frames; waiting also shows that the question does not come back
    // once its window is gone.
    m_Driver->Frames(30);
    EXPECT_FALSE(Popup()->IsShown());
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_EQ(ProgramStateModule::kRunning, program->GetState());
    EXPECT_EQ(pausedBefore, Clock()->IsPaused());
    EXPECT_EQ(backdrop, Panels()->GetModalBackdrop()->GetOpenCount());
    // Opened again, the next stop asks again and is carried out.
    Game::ProgramsWindow::OpenWindow();
    Until([&] { return Window()->IsShown(); }, "the programs window again");
    m_Driver->Frame();
    TapAction(program);
    // A question closed without an answer must not leave the item believing that one is still
    // pending; otherwise this second tap would ask nothing.
    EXPECT_EQ("Stop the program", AnswerPopup());
    EXPECT_EQ(ProgramStateModule::kEnded, program->GetState());
}

TEST_F(ProgramsWindowTest, WithoutATaskTheWaitingTextShows)
{
    NationalProgram* program = Program(0);
    // Set before the activation, so the first task is still days away when the window opens; no
    // day is played in this test.
    program->firstObjectiveDelay = 5;
    ASSERT_TRUE(Pack()->ActivateProgram(program->key));
    OpenFromCategory();
    Game::TaskView* view = ItemOf(program)->task;
    EXPECT_TRUE(Active(view->get_gameObject()));
    EXPECT_FALSE(Active(view->taskBlock));
    EXPECT_TRUE(Active(view->waitingBlock));
    // Searched as a part of the label, so other words or a number of days beside it do not matter.
    EXPECT_NE(std::string::npos, Utf8(view->waitingLabel->get_text()).find("Waiting for the next task"));
}

// An item shows one icon per effect of its program, the picture of the effect's field in its module
// kind; bound to another program it shows that one's, reusing its images and hiding the rest.
TEST_F(ProgramsWindowTest, AnItemShowsItsProgramsEffectIconsAndTheNextProgramsInTheirPlace)
{
    Game::NationModule* kind8 = Session()->GetModuleTemplates()->FindTemplate(8);
    ASSERT_NE(nullptr, kind8);
    // The template may come without a field list. The pictures are added to the template itself,
    // since an item finds an icon by the effect's module kind and its key.
    if (kind8->fieldInfos == nullptr)
        kind8->fieldInfos = scriptrt::List<Game::ModuleFieldInfo*>::New();
    VantoEngine::Sprite* star = Game::Authoring::IconSprite(Game::Authoring::Icon::Star);
    VantoEngine::Sprite* disc = Game::Authoring::IconSprite(Game::Authoring::Icon::Disc);
    const std::pair<const char*, VantoEngine::Sprite*> fields[] = {{"test.effectA", star}, {"test.effectB", disc}};
    for (const auto& [key, picture] : fields)
    {
        Game::ModuleFieldInfo* info = Game::ModuleFieldInfo::New(scriptrt::StringNew(key));
        info->picture = picture;
        kind8->fieldInfos->Add(info);
    }
    // Builds an effect with just the two values the icon lookup needs: module kind 8 and the
    // field's key.
    const auto effect = [](const char* key)
    {
        Game::NationActionDefinition* made = Game::NationActionDefinition::New();
        made->kind = 8;
        made->key = scriptrt::StringNew(key);
        return made;
    };
    NationalProgram* two = Program(1);
    two->actions->Add(effect("test.effectA"));
    two->actions->Add(effect("test.effectB"));
    two->actions->Add(effect("test.noField")); // a field the kind does not keep: an empty icon
    NationalProgram* one = Program(2);
    one->actions->Add(effect("test.effectB"));
    OpenFromCategory();

    Game::ProgramListItem* item = ItemOf(Program(0));
    ASSERT_NE(nullptr, item);
    ASSERT_NE(nullptr, item->effectIcons);
    // Collects the pictures of the visible images in order. A visible image without a picture
    // counts as a null entry, while a hidden one is left out, so the two cases stay apart.
    const auto shown = [&]
    {
        std::vector<VantoEngine::Sprite*> sprites;
        for (VantoEngine::UI::Image* image : item->effectIcons->GetImages())
            if (Active(image->get_gameObject()))
                sprites.push_back(image->get_sprite());
        return sprites;
    };
    EXPECT_TRUE(shown().empty()) << "the sample's programs have no effects";
    // Binds the existing item to another program directly, without a rebuild, so the change of
    // icons comes from SetItem alone.
    item->SetItem(two);
    // The third effect has no field of its key, yet it keeps its place as an empty icon, so the
    // number of icons still equals the number of effects.
    EXPECT_EQ((std::vector<VantoEngine::Sprite*>{star, disc, nullptr}), shown());
    item->SetItem(one);
    EXPECT_EQ((std::vector<VantoEngine::Sprite*>{disc}), shown());
    // Three images were made for the program with three effects. With one effect bound, one is
    // reused and two are hidden, not destroyed.
    EXPECT_EQ(3u, item->effectIcons->GetImages().size()) << "the images are reused";
}

TEST_F(ProgramsWindowTest, ThePacksTextsNameTheQuestionsAndAChangeRebuildsTheOpenListOnceWithoutAMarker)
{
    // Keys of existing texts are borrowed here, so the titles expected below can come only from
    // the pack's own keys and not from the usual question.
    Pack()->stopTitleKey = scriptrt::StringNew("objectives.title");
    Pack()->stopTextKey = scriptrt::StringNew("objectives.none");
    NationalProgram* program = Program(0);
    ASSERT_TRUE(Pack()->ActivateProgram(program->key));
    OpenFromCategory();
    auto* blinker = Panels()->get_gameObject()->GetComponentInChildren<Game::ProgramsAttentionBlinker>(true);
    if (blinker == nullptr)
        blinker = Game::Testing::ScreenDriver::Find("HudCanvas")
                      ->GetComponentInChildren<Game::ProgramsAttentionBlinker>(true);
    ASSERT_NE(nullptr, blinker);
    // The blinker joins the behaviours the fixture updates, so the frames run below reach it and
    // its state is current when it is read.
    m_Updated.push_back(static_cast<NovaBehaviour*>(blinker->GetNativePtr()));
    m_Driver->Frames(2);
    // Read after the opening and two settled frames; the next activation is then the only change
    // that can raise it.
    const int32_t rebuilt = List()->refreshCount;
    ASSERT_TRUE(Pack()->ActivateProgram(Program(1)->key));
    EXPECT_EQ(rebuilt + 1, List()->refreshCount) << "one rebuild for one change";
    m_Driver->Frames(2);
    EXPECT_FALSE(blinker->IsBlinking()) << "the change was made while the window was open";
    // A change made in front of the player counts as seen at once, so the pack's flag must be
    // cleared too; left set, it would start the marker later.
    EXPECT_FALSE(Game::ContentPack::HasChanged());
    TapAction(program);
    Until([&] { return Popup()->IsShown(); }, "the stop question");
    EXPECT_EQ("Objectives", Utf8(Popup()->GetShownMessage()->GetTitle()));
    EXPECT_EQ("No objectives", Utf8(Popup()->GetShownMessage()->GetText()));
}

TEST_F(ProgramsWindowTest, AChangeWhileTheWindowIsClosedStartsTheMarkerAndOpeningItStopsIt)
{
    // Opening the window once marks earlier changes as seen, so the marker seen later can come
    // only from the activation made after the closing.
    OpenFromCategory();
    Window()->Hide();
    auto* blinker =
        Game::Testing::ScreenDriver::Find("HudCanvas")->GetComponentInChildren<Game::ProgramsAttentionBlinker>(true);
    ASSERT_NE(nullptr, blinker);
    m_Updated.push_back(static_cast<NovaBehaviour*>(blinker->GetNativePtr()));
    ASSERT_TRUE(Pack()->ActivateProgram(Program(0)->key));
    m_Driver->Frames(2);
    EXPECT_TRUE(blinker->IsBlinking());
    // Opened without the category window: the opening itself has to clear the change, whichever
    // way the window was reached.
    Game::ProgramsWindow::OpenWindow();
    m_Driver->Frames(2);
    EXPECT_FALSE(blinker->IsBlinking());
    EXPECT_FALSE(Game::ContentPack::HasChanged());
}

TEST_F(ProgramsWindowTest, ThreeTasksCompletedTogetherShowInTurnAndTheClockRunsAgainAfterTheThird)
{
    // No objective opens: its own completion window would keep the game stopped after the tasks'.
    Objectives()->maxActive = 0;
    for (int32_t p = 0; p < kPrograms; ++p)
        ASSERT_TRUE(Pack()->ActivateProgram(Program(p)->key));
    PlayDays(1);
    for (int32_t p = 0; p < kPrograms; ++p)
        ASSERT_NE(nullptr, Tasks()->GetOffer(Program(p)));
    // This gives 1000, enough to complete the drawn task of all three programs in the same daily
    // step.
    Economy().SetValue(600 + 100 * kTasks);
    Clock()->SetSpeed(1);
    PlayDays(1);
    Game::TaskCompletedWindow* window = TaskWindow();
    ASSERT_TRUE(window->IsShown());
    // Three tasks completed: one is shown and two wait behind it.
    EXPECT_EQ(2u, window->GetPendingCount());
    EXPECT_EQ(1000, window->GetSortOrder());
    EXPECT_TRUE(Clock()->IsPaused());
    // The order in which the tasks are shown is left open; the programs are collected and only
    // checked for repeats.
    std::vector<const NationalProgram*> shownPrograms;
    for (int32_t shown = 0; shown < kPrograms; ++shown)
    {
        EXPECT_TRUE(Clock()->IsPaused()) << "task " << shown;
        shownPrograms.push_back(window->GetCurrentProgram());
        m_Driver->Tap(kTaskClose);
        m_Driver->Frame();
    }
    // std::unique finds only equal neighbours, so the pointers must be sorted first. It returns
    // the end exactly when no program was shown twice.
    std::sort(shownPrograms.begin(), shownPrograms.end());
    EXPECT_EQ(shownPrograms.end(), std::unique(shownPrograms.begin(), shownPrograms.end()))
        << "each program's task once";
    EXPECT_FALSE(window->IsShown());
    // The window must remember the clock's state from before the first task. Taken anew for each
    // task, it would find its own pause and leave the game stopped.
    EXPECT_FALSE(Clock()->IsPaused()) << "it ran before the first task completed";
}

// Escape leaves a task's window up (its close button brings the next); the game's windows closed (as a load
// does) take its tasks with it, the clock runs again and a later completion opens the window at once.
TEST_F(ProgramsWindowTest, EscapeLeavesATaskUpAndClosingTheGamesWindowsDropsTheWaitingTasks)
{
    Objectives()->maxActive = 0;
    for (int32_t p = 0; p < kPrograms; ++p)
        ASSERT_TRUE(Pack()->ActivateProgram(Program(p)->key));
    PlayDays(1);
    Economy().SetValue(600 + 100 * kTasks);
    Clock()->SetSpeed(1);
    PlayDays(1);
    Game::TaskCompletedWindow* window = TaskWindow();
    ASSERT_TRUE(window->IsShown());
    ASSERT_EQ(2u, window->GetPendingCount());
    // Kept so that the same completion can be reported again after the windows were closed.
    Game::ScenarioObjective* first = window->GetCurrentTask();
    NationalProgram* firstProgram = window->GetCurrentProgram();
    m_Driver->Key(SDLK_ESCAPE);
    m_Driver->Frames(2);
    EXPECT_TRUE(window->IsShown()) << "Escape does not answer it";
    EXPECT_EQ(first, window->GetCurrentTask());
    m_Driver->Tap(kTaskClose);
    m_Driver->Frame();
    ASSERT_TRUE(window->IsShown());
    EXPECT_EQ(1u, window->GetPendingCount()) << "the button brought the next";

    // One task is shown and one is waiting here, so both the shown task and the queue have to be
    // emptied.
    Panels()->CloseGameWindows();
    m_Driver->Frame();
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(nullptr, window->GetCurrentTask());
    EXPECT_EQ(0u, window->GetPendingCount());
    EXPECT_FALSE(Clock()->IsPaused()) << "it ran before the first task completed";
    // Reports a completion through the hook the task manager uses, without playing a day. A shown
    // task left over from before the closing would make this one wait in the queue instead of
    // opening.
    Game::ProgramObjectiveManager::Screens.showTaskCompleted(first, firstProgram);
    m_Driver->Frame();
    EXPECT_TRUE(window->IsShown()) << "a later completion opens the window";
    EXPECT_EQ(first, window->GetCurrentTask());
}

TEST_F(ProgramsWindowTest, ClosingWhileThePlayerPausedKeepsThePauseAndAPlainDescriptionStaysAsItIs)
{
    NationalProgram* program = Program(0);
    ASSERT_TRUE(Pack()->ActivateProgram(program->key));
    PlayDays(1);
    Game::ScenarioObjective* task = Tasks()->GetOffer(program);
    ASSERT_NE(nullptr, task);
    task->description = scriptrt::StringNew("Build {roads} everywhere");
    // With no key and no parameters there is nothing to look up or fill in, so the window has to
    // show the description as it stands.
    task->descriptionKey = nullptr;
    task->textParameters = {};
    // The clock is stopped before the window opens, so closing the window must not start it; the
    // window resumes only a clock it found running.
    Clock()->SetSpeed(0);
    Game::ProgramObjectiveManager::Screens.showTaskCompleted(task, program);
    m_Driver->Frame();
    Game::TaskCompletedWindow* window = TaskWindow();
    ASSERT_TRUE(window->IsShown());
    EXPECT_TRUE(window->GetClockWasPaused());
    task->description = scriptrt::StringNew("Build roads everywhere");
    // Closed by a direct call, so the next report opens the window afresh with the changed
    // description rather than queueing behind the first.
    window->CloseAndNext();
    Game::ProgramObjectiveManager::Screens.showTaskCompleted(task, program);
    m_Driver->Frame();
    EXPECT_EQ("Build roads everywhere", Utf8(window->descriptionLabel->get_text()));
    m_Driver->Tap(kTaskClose);
    m_Driver->Frame();
    EXPECT_TRUE(Clock()->IsPaused());
}

// A completion that arrives while no nation is on the screens is not kept as the shown task: the next one
// opens the window instead of waiting behind it. The window's icon tells the program's name as its tooltip.
TEST_F(ProgramsWindowTest, ATaskThatCannotShowHoldsUpNoLaterTaskAndTheIconsTooltipNamesTheProgram)
{
    NationalProgram* program = Program(0);
    ASSERT_TRUE(Pack()->ActivateProgram(program->key));
    PlayDays(1);
    Game::ScenarioObjective* task = Tasks()->GetOffer(program);
    ASSERT_NE(nullptr, task);
    Game::TaskCompletedWindow* window = TaskWindow();
    Game::Nation* player = Player();
    Session()->SetPlayerNation(nullptr);
    window->ShowTask(task, program);
    // The player is put back before any frame runs, so no other screen has to cope with a missing
    // nation.
    Session()->SetPlayerNation(player);
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(nullptr, window->GetCurrentTask());
    // The same task is offered again. Had the refused call kept it as the shown task, this one
    // would only join the queue and the pending count below would be 1.
    window->ShowTask(task, program);
    m_Driver->Frame();
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(task, window->GetCurrentTask());
    EXPECT_EQ(0u, window->GetPendingCount());
    ASSERT_NE(nullptr, window->programTooltip);
    // The tooltip has to sit on the icon's own object, because that object is what the tap hits
    // and what the panel reports as its anchor.
    EXPECT_EQ(window->programIcon->get_gameObject(), window->programTooltip->get_gameObject());
    EXPECT_EQ(Utf8(Game::TextTable::LookUp(program->key)), Utf8(window->programTooltip->text));
    Game::TooltipPanel* tooltip = Panels()->GetTooltipPanel();
    m_Driver->Tap(window->programIcon->get_gameObject());
    // The anchor is compared as well, so a tooltip still open for some other object does not end
    // the wait.
    Until([&] { return tooltip->IsShown() && tooltip->GetAnchor() == window->programIcon->get_gameObject(); },
          "the icon's tooltip on a tap");
    ASSERT_EQ(1, tooltip->GetLineCount());
    EXPECT_EQ(Utf8(Game::TextTable::LookUp(program->key)), Utf8(tooltip->GetLastLine()->GetLabel()->get_text()));
    m_Driver->Tap(kTaskClose);
    m_Driver->Frame();
    EXPECT_FALSE(window->IsShown());
}

TEST_F(ProgramsWindowTest, TheSwitchRowWritesZeroOnItsFirstRunAndTwoTogglesRestoreItAll)
{
    scriptrt::String* key = scriptrt::StringNew(Game::Keys::kProgramsSwitchedOffPreference);
    // Without the key the row finds the state of a first run, whatever earlier tests or runs have
    // stored.
    VantoEngine::PlayerPrefs::DeleteKey(key);
    auto* row = Game::Testing::ScreenDriver::Find("MainCanvas(Clone)")
                    ->GetComponentInChildren<Game::ContentPackSwitchRow>(true);
    ASSERT_NE(nullptr, row);
    row->Refresh();
    // Asked separately from the value, because reading a missing key can give 0 too; only this
    // shows that Refresh really wrote it.
    ASSERT_TRUE(VantoEngine::PlayerPrefs::HasKey(key));
    EXPECT_EQ(0, VantoEngine::PlayerPrefs::GetInt(key));
    // The preference stores "off", not "on": 0 means the programs are available and 1 that they
    // are switched off. The indicator follows the stored value, so it is hidden while the programs
    // are on.
    EXPECT_FALSE(Game::ContentPack::IsSwitchedOff());
    EXPECT_TRUE(Game::ProgramsAttentionBlinker::IsFeatureAvailable());
    EXPECT_FALSE(Active(row->indicator));
    EXPECT_EQ("Programs: on", Utf8(row->label->get_text()));
    row->Toggle();
    // One toggle has to reach the stored value, the pack's answer, the marker's availability and
    // the row's own display together.
    EXPECT_EQ(1, VantoEngine::PlayerPrefs::GetInt(key));
    EXPECT_TRUE(Game::ContentPack::IsSwitchedOff());
    EXPECT_FALSE(Game::ProgramsAttentionBlinker::IsFeatureAvailable());
    EXPECT_TRUE(Active(row->indicator));
    EXPECT_EQ("Programs: off", Utf8(row->label->get_text()));
    row->Toggle();
    EXPECT_EQ(0, VantoEngine::PlayerPrefs::GetInt(key));
    EXPECT_FALSE(Game::ContentPack::IsSwitchedOff());
    EXPECT_FALSE(Active(row->indicator));
    // Preferences outlive the test, so the key is removed again and later tests start without a
    // stored choice.
    VantoEngine::PlayerPrefs::DeleteKey(key);
}
} // namespace programswindowtests
