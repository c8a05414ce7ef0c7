// The scenario event popup as the HUD builds it, opened by the event manager's player events through
// the screens' hook: its items grow and are reused, the title takes the target nation's name (or
// nothing), the container is laid out once per opening, and a tapped option is chosen for the player.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/UI/Foundation/ContentSizeLayout.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Popups/ScenarioEventOptionItem.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Packages/WidgetKit/KitBoxCollider.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTexture.h"
#include "Packages/WidgetKit/KitTween.h"
#include "Packages/WidgetKit/KitWidget.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Settings/Time.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Controls/Selectable.h"

namespace scenarioeventpopuptests
{
using Game::ScenarioEventDefinition;
using Game::ScenarioEventPopup;
using Game::TweenedWindow;

class ScenarioEventPopupTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
        m_Player = Nation("Player");
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Events")));
        holder->SetActive(false);
        m_Events = holder->AddComponent<Game::ScenarioEventManager>();
        m_Session->SetPlayerNation(m_Player);
        m_Session->SetEventManager(m_Events);
        Game::ScenarioEventPopupHolder* link = Game::ScenarioEventPopupHolder::GetCurrent();
        ASSERT_NE(nullptr, link);
        m_Popup = link->popup;
    }
    void TearDown() override
    {
        if (m_Session != nullptr)
            m_Session->SetEventManager(nullptr);
        HudTest::TearDown();
    }

    static ScenarioEventDefinition* Event(const char* key, const char* title, int options)
    {
        ScenarioEventDefinition* event = ScenarioEventDefinition::New();
        event->eventKey = scriptrt::StringNew(key);
        event->title = scriptrt::StringNew(title);
        event->body = scriptrt::StringNew("Body");
        for (int i = 0; i < options; ++i)
        {
            Game::EventStage* stage = Game::EventStage::New();
            stage->stageTitle = scriptrt::StringNew((std::string(key) + " option " + std::to_string(i)).c_str());
            event->AddStage(stage);
        }
        return event;
    }
    // Shown by the manager to the player, as a day's start does; true once the popup is open and its
    // options take clicks.
    bool ShowAndOpen(ScenarioEventDefinition* event)
    {
        m_Events->ShowEvent(event, m_Player);
        return Driver().RunUntil(OpenAndReady(), 60, "the popup open");
    }
    std::function<bool()> OpenAndReady() const
    {
        return [popup = m_Popup] { return popup->GetState() == TweenedWindow::kOpen && popup->AreOptionsReady(); };
    }
    // The shown event answered (its first option) and the popup closed, so that the next one shows at once.
    bool AnswerAndCloseFully()
    {
        m_Events->ChooseOption(m_Events->GetCurrentEvent(), 0, m_Player, false);
        return CloseFully();
    }
    bool CloseFully()
    {
        m_Popup->Close();
        return Driver().RunUntil([&] { return m_Popup->GetState() == TweenedWindow::kHidden; }, 60, "the popup hidden");
    }
    std::vector<Game::ScenarioEventOptionItem*> Items() const
    {
        std::vector<Game::ScenarioEventOptionItem*> items;
        for (int32_t i = 0; i < m_Popup->optionItems->Count(); ++i)
            items.push_back((*m_Popup->optionItems)[i]);
        return items;
    }
    static std::string TextOf(WidgetKit::KitLabel* label) { return scriptrt::StringToUTF8(label->get_text()); }
    static std::string Utf8(scriptrt::String* text) { return text != nullptr ? scriptrt::StringToUTF8(text) : ""; }
    // The titles of the item's outcome rows in use, as shown.
    static std::vector<std::string> RowTitles(Game::ScenarioEventOptionItem* item)
    {
        std::vector<std::string> titles;
        for (int32_t i = 0; i < item->GetShownRowCount(); ++i)
            titles.push_back(Utf8(item->GetShownRow(i)->titleText->get_text()));
        return titles;
    }
    Game::Nation* NamedNation(const char* name)
    {
        Game::Nation* nation = Nation(name);
        Game::NationDefinition* definition = Game::NationDefinition::New();
        definition->displayName = scriptrt::StringNew(name);
        nation->SetDefinition(definition);
        return nation;
    }
    static Game::NationActionDefinition* Action(const char* name)
    {
        Game::NationActionDefinition* action = Game::NationActionDefinition::New();
        action->name = scriptrt::StringNew(name);
        return action;
    }

    Game::Nation* m_Player = nullptr;
    Game::ScenarioEventManager* m_Events = nullptr;
    ScenarioEventPopup* m_Popup = nullptr;
};

TEST_F(ScenarioEventPopupTest, AnEventOfThreeOptionsAfterOneOfFiveReusesTheItemsAndSitsAtThreeCells)
{
    ASSERT_TRUE(ShowAndOpen(Event("five", "Five", 5)));
    EXPECT_EQ(5, m_Popup->GetOptionItemCount());
    ASSERT_TRUE(AnswerAndCloseFully());
    ASSERT_TRUE(ShowAndOpen(Event("three", "Three", 3)));
    const std::vector<Game::ScenarioEventOptionItem*> items = Items();
    ASSERT_EQ(5u, items.size()) << "the list grows, never shrinks";
    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ(i < 3, items[i]->get_gameObject()->get_activeSelf()) << i;
        if (i < 3)
        {
            EXPECT_EQ("three option " + std::to_string(i), TextOf(items[i]->label));
        }
    }
    EXPECT_FLOAT_EQ(3.0f * m_Popup->grid->GetCellHeight(), m_Popup->grid->get_transform()->get_localPosition().y);
    // The grid stacks the three active items, and the container is sized to them.
    EXPECT_FLOAT_EQ(-2.0f * m_Popup->grid->GetCellHeight(), items[2]->get_transform()->get_localPosition().y);
    const VantoEngine::Vector2 size = m_Popup->container->GetComponent<WidgetKit::KitWidget>()->get_size();
    EXPECT_FLOAT_EQ(3.0f * items[0]->GetComponent<WidgetKit::KitWidget>()->get_size().y, size.y);
}

TEST_F(ScenarioEventPopupTest, TheTitleTakesTheTargetNationsNameOrTheEmptyText)
{
    ScenarioEventDefinition* untargeted = Event("none", "News from {0}!", 1);
    m_Popup->ShowEvent(untargeted);
    EXPECT_EQ("News from !", TextOf(m_Popup->eventTitleLabel));
    EXPECT_EQ("Body", TextOf(m_Popup->textLabel));

    ScenarioEventDefinition* targeted = Event("named", "News from {0}!", 1);
    targeted->nation = Nation("Target");
    Game::NationDefinition* definition = Game::NationDefinition::New();
    definition->displayName = scriptrt::StringNew("Aland");
    targeted->nation->SetDefinition(definition);
    m_Popup->ShowEvent(targeted);
    EXPECT_EQ("News from Aland!", TextOf(m_Popup->eventTitleLabel));
}

TEST_F(ScenarioEventPopupTest, ThePictureShowsTheEventsImageAndHidesForAnEventWithout)
{
    ScenarioEventDefinition* pictured = Event("pictured", "Pictured", 1);
    VantoEngine::Texture2D* image = VantoEngine::Texture2D::New(4, 4);
    pictured->image = image;
    m_Popup->ShowEvent(pictured);
    EXPECT_TRUE(m_Popup->picture->get_gameObject()->get_activeSelf());
    EXPECT_EQ(image, m_Popup->picture->get_mainTexture());
    m_Popup->ShowEvent(Event("plain", "Plain", 1));
    EXPECT_FALSE(m_Popup->picture->get_gameObject()->get_activeSelf()) << "no white box";
    m_Popup->ShowEvent(pictured);
    EXPECT_TRUE(m_Popup->picture->get_gameObject()->get_activeSelf());
    VantoEngine::Object::DestroyImmediate(image);
}

// Read on screen once the popup is open: the picture and the text share a row, so a hidden picture leaves
// its place to the text; the options span the panel within its margin, the last above its bottom edge.
TEST_F(ScenarioEventPopupTest, TheTextTakesAHiddenPicturesPlaceAndTheOptionsKeepThePanelsMargin)
{
    using Game::Testing::ScreenDriver;
    ScenarioEventDefinition* pictured = Event("pictured", "Pictured", 2);
    VantoEngine::Texture2D* image = VantoEngine::Texture2D::New(4, 4);
    pictured->image = image;
    constexpr float kMargin = 16.0f;
    for (const bool withPicture : {true, false, true})
    {
        ASSERT_TRUE(ShowAndOpen(withPicture ? pictured : Event("plain", "Plain", 2)));
        Driver().Frame();
        const VantoEngine::Rect panel = ScreenDriver::ScreenRect(m_Popup->panel);
        const VantoEngine::Rect text = ScreenDriver::ScreenRect(m_Popup->textLabel->get_gameObject());
        EXPECT_NEAR(panel.get_xMax() - kMargin, text.get_xMax(), 0.5f) << withPicture;
        if (withPicture)
        {
            const VantoEngine::Rect picture = ScreenDriver::ScreenRect(m_Popup->picture->get_gameObject());
            EXPECT_NEAR(panel.get_xMin() + kMargin, picture.get_xMin(), 0.5f);
            EXPECT_NEAR(picture.get_xMax() + kMargin, text.get_xMin(), 0.5f) << "the text beside the picture";
        }
        else
            EXPECT_NEAR(panel.get_xMin() + kMargin, text.get_xMin(), 0.5f) << "no gap where no picture is";
        float lowest = panel.get_yMax();
        for (Game::ScenarioEventOptionItem* item : Items())
        {
            if (!item->get_gameObject()->get_activeSelf())
                continue;
            const VantoEngine::Rect option = ScreenDriver::ScreenRect(item->get_gameObject());
            EXPECT_NEAR(panel.get_xMin() + kMargin, option.get_xMin(), 0.5f) << withPicture;
            EXPECT_NEAR(panel.get_xMax() - kMargin, option.get_xMax(), 0.5f) << withPicture;
            lowest = std::min(lowest, option.get_yMin());
        }
        EXPECT_NEAR(panel.get_yMin() + kMargin, lowest, 0.5f) << withPicture;
        ASSERT_TRUE(AnswerAndCloseFully());
    }
    VantoEngine::Object::DestroyImmediate(image);
}

// An option lists its outcomes as action rows only for an event of the player's own nation; the rows are
// pooled: a later event with fewer outcomes hides the surplus and makes none.
TEST_F(ScenarioEventPopupTest, AnOptionShowsItsOutcomeRowsOnlyForAnEventOfThePlayersNation)
{
    ScenarioEventDefinition* event = Event("effects", "Effects", 1);
    for (const char* name : {"Treasury +5", "Unrest -1", "Army -2"})
        event->GetStage(0)->actions->Add(Action(name));
    event->nation = m_Player;
    m_Popup->ShowEvent(event);
    Game::ScenarioEventOptionItem* item = Items()[0];
    EXPECT_EQ((std::vector<std::string>{"Treasury +5", "Unrest -1", "Army -2"}), RowTitles(item));
    const int32_t pooled = item->rows->Count();
    event->GetStage(0)->actions->RemoveAt(2);
    m_Popup->ShowEvent(event);
    EXPECT_EQ((std::vector<std::string>{"Treasury +5", "Unrest -1"}), RowTitles(item));
    EXPECT_EQ(pooled, item->rows->Count()) << "surplus rows are hidden, not destroyed";
    event->nation = Nation("Other");
    m_Popup->ShowEvent(event);
    EXPECT_EQ(0, item->GetShownRowCount()) << "another nation's event shows no outcomes";
    EXPECT_EQ(pooled, item->rows->Count());
}

// An action with a note marks its row with the note's text after its title; one without keeps its title;
// an option without actions shows its text alone, its rows hidden.
TEST_F(ScenarioEventPopupTest, AnActionWithANoteMarksItsRowAndAnOptionWithoutActionsShowsOnlyItsText)
{
    ScenarioEventDefinition* event = Event("notes", "Notes", 1);
    event->GetStage(0)->actions->Add(Action("Treasury +5"));
    Game::NationActionDefinition* noted = Action("Unrest -1");
    noted->note = 1;
    event->GetStage(0)->actions->Add(noted);
    event->nation = m_Player;
    m_Popup->ShowEvent(event);
    const std::string note = Utf8(Game::TextTable::LookUp(Game::Keys::kEventOptionNoteKey));
    ASSERT_FALSE(note.empty());
    EXPECT_EQ((std::vector<std::string>{"Treasury +5", "Unrest -1 (" + note + ")"}), RowTitles(Items()[0]));
    event->GetStage(0)->actions->Clear();
    m_Popup->ShowEvent(event);
    EXPECT_EQ(0, Items()[0]->GetShownRowCount());
    EXPECT_FALSE(Utf8(Items()[0]->label->get_text()).empty()) << "the option's text stays";
}

// The first side's nation names a two-sided option, and its outcomes come before the second side's; a
// one-sided option shows its own title as it stands and only its first list. A lasting outcome takes the
// option's duration after its title.
TEST_F(ScenarioEventPopupTest, ATwoSidedOptionIsNamedForItsFirstSideAndListsThatSidesOutcomesFirst)
{
    ScenarioEventDefinition* event = Event("sides", "Sides", 1);
    event->nation = m_Player;
    Game::EventStage* option = event->GetStage(0);
    option->stageTitle = scriptrt::StringNew("Side with {0}");
    option->firstNation = NamedNation("Aland");
    option->secondNation = NamedNation("Borea");
    option->stageValue2 = 30;
    Game::NationActionDefinition* lasting = Action("Unrest -1");
    lasting->tracking = Game::NationActionDefinition::kTrackingReversed;
    option->actions->Add(Action("Treasury +5"));
    option->actions->Add(lasting);
    option->secondActions->Add(Action("Army -2"));
    // The duration's words are the text table's (this HUD has none: the key stands for them).
    std::string days = Utf8(Game::TextTable::LookUp(Game::Keys::kEventOptionDurationKey));
    if (const size_t at = days.find("{0}"); at != std::string::npos)
        days.replace(at, 3, "30");
    const std::string lastingTitle = "Unrest -1 (" + days + ")";
    struct Case
    {
        bool twoSided;
        const char* label;
        std::vector<std::string> rows;
    };
    for (const Case& c : {Case{true, "Side with Aland", {"Treasury +5", lastingTitle, "Army -2"}},
                          Case{false, "Side with {0}", {"Treasury +5", lastingTitle}}})
    {
        option->twoSided = c.twoSided;
        m_Popup->ShowEvent(event);
        EXPECT_EQ(c.label, TextOf(Items()[0]->label)) << c.twoSided;
        EXPECT_EQ(c.rows, RowTitles(Items()[0])) << c.twoSided;
    }
    option->stageValue2 = 0;
    m_Popup->ShowEvent(event);
    EXPECT_EQ((std::vector<std::string>{"Treasury +5", "Unrest -1"}), RowTitles(Items()[0]))
        << "no duration, no suffix";
}

// Another nation's event names that nation (its name and flag at the title line's end) and is what the
// focus goes to; the player's own event shows no such header.
TEST_F(ScenarioEventPopupTest, TheTargetHeaderNamesAnotherNationAndHidesForThePlayersOwn)
{
    Game::Nation* other = NamedNation("Aland");
    ScenarioEventDefinition* event = Event("header", "Header", 2);
    for (Game::Nation* target : {other, m_Player, static_cast<Game::Nation*>(nullptr), other})
    {
        event->nation = target;
        m_Popup->ShowEvent(event);
        const bool shown = target == other;
        EXPECT_EQ(shown, m_Popup->targetHeader->get_activeSelf()) << (target != nullptr);
        EXPECT_EQ(shown ? other : nullptr, m_Popup->GetFocusNation());
        if (shown)
        {
            EXPECT_EQ("Aland", TextOf(m_Popup->targetNameLabel));
        }
    }
}

// With a mouse a click that reaches the window within half a second of real time after it was shown is
// ignored: the event waits, drawn with its options greyed; then a click answers it. A touch screen's
// options take the first tap.
TEST_F(ScenarioEventPopupTest, WithAMouseTheOptionsIgnoreClicksForHalfASecondAfterTheWindowIsShown)
{
    for (const bool mouse : {true, false})
    {
        m_Session->SetMouseInput(mouse);
        ScenarioEventDefinition* event = Event(mouse ? "mouse" : "touch", "Guarded", 2);
        const float shownAt = VantoEngine::Time::get_unscaledTime();
        m_Events->ShowEvent(event, m_Player);
        ASSERT_TRUE(Driver().RunUntil([&] { return m_Popup->GetState() == TweenedWindow::kOpen; }, 60, "open"));
        Driver().Frame();
        ASSERT_LT(VantoEngine::Time::get_unscaledTime() - shownAt, 0.5f) << "the fade is shorter than the guard";
        Driver().Tap(Items()[1]->get_gameObject());
        if (mouse)
        {
            EXPECT_EQ(event, m_Events->GetCurrentEvent()) << "the early click chose nothing";
            EXPECT_TRUE(m_Events->GetRunningEvents().empty());
            EXPECT_FALSE(Items()[0]->GetButton()->get_interactable());
            ASSERT_TRUE(Driver().RunUntil([&] { return m_Popup->AreOptionsReady(); }, 60, "the options ready"));
            EXPECT_GE(VantoEngine::Time::get_unscaledTime() - shownAt, 0.5f - 1e-4f);
            EXPECT_TRUE(Items()[0]->GetButton()->get_interactable());
            Driver().Tap(Items()[1]->get_gameObject());
        }
        EXPECT_EQ(nullptr, m_Events->GetCurrentEvent()) << mouse;
        ASSERT_FALSE(m_Events->GetRunningEvents().empty()) << mouse;
        EXPECT_EQ(event, m_Events->GetRunningEvents().back()->definition) << mouse;
        EXPECT_EQ(1, m_Events->GetRunningEvents().back()->optionIndex) << mouse;
        ASSERT_TRUE(CloseFully());
    }
}

// The popup fits its options up to the screen's height less its margin above and below; past that it
// takes that height and the wide width, and its options scroll under the bar, first option at the top.
TEST_F(ScenarioEventPopupTest, ThePopupFitsItsOptionsUpToTheScreensHeightAndScrollsThoseBeyond)
{
    using Game::Testing::ScreenDriver;
    const float screen = ScreenDriver::ScreenRect(m_Popup->get_gameObject()).get_height();
    const float maxHeight = screen - 2.0f * m_Popup->margin;
    const float cell = m_Popup->grid->GetCellHeight();
    // The most options that fit, and one more.
    const int fitting = static_cast<int>((maxHeight - m_Popup->chromeHeight) / cell);
    struct Case
    {
        int options;
        bool scrolls;
    };
    for (const Case& c : {Case{2, false}, Case{fitting, false}, Case{fitting + 1, true}, Case{1, false}})
    {
        ASSERT_TRUE(ShowAndOpen(Event("sized", "Sized", c.options))) << c.options;
        Driver().Frame();
        const VantoEngine::Rect panel = ScreenDriver::ScreenRect(m_Popup->panel);
        const float content = m_Popup->chromeHeight + cell * static_cast<float>(c.options);
        EXPECT_EQ(c.scrolls, m_Popup->Scrolls()) << c.options;
        EXPECT_NEAR(c.scrolls ? 520.0f : 500.0f, panel.get_width(), 0.5f) << c.options;
        EXPECT_NEAR(c.scrolls ? maxHeight : content, panel.get_height(), 0.5f) << c.options;
        EXPECT_NEAR(screen / 2.0f, panel.get_center().y, 0.5f) << "kept at the screen's middle";
        EXPECT_EQ((VantoEngine::Vector3{panel.get_width(), panel.get_height(), 1.0f}),
                  m_Popup->panel->GetComponent<WidgetKit::KitBoxCollider>()->get_size())
            << "the box takes clicks over the whole panel";
        // The first option right under the picture's row, the last at the bottom margin or hidden below it.
        const VantoEngine::Rect first = ScreenDriver::ScreenRect(Items()[0]->get_gameObject());
        const VantoEngine::Rect view = ScreenDriver::ScreenRect(m_Popup->optionView->get_gameObject());
        EXPECT_NEAR(view.get_yMax(), first.get_yMax(), 0.5f) << c.options;
        EXPECT_NEAR(panel.get_yMin() + 16.0f, view.get_yMin(), 0.5f) << c.options;
        const VantoEngine::Rect last = ScreenDriver::ScreenRect(Items()[c.options - 1]->get_gameObject());
        if (c.scrolls)
            EXPECT_LT(last.get_yMin(), view.get_yMin() - 0.5f) << "the last option runs on below the view";
        else
            EXPECT_NEAR(view.get_yMin(), last.get_yMin(), 0.5f) << c.options;
        ASSERT_TRUE(AnswerAndCloseFully());
    }
}

// The bar dragged to its bottom through the event system brings the last option into view at the
// options' bottom, where a tap chooses it; the next showing starts at the first option again.
TEST_F(ScenarioEventPopupTest, DraggingTheBarDownBringsTheLastOptionUpAndTheNextShowingStartsAtTheTop)
{
    using Game::Testing::ScreenDriver;
    const float screen = ScreenDriver::ScreenRect(m_Popup->get_gameObject()).get_height();
    const int count = static_cast<int>((screen - m_Popup->chromeHeight) / m_Popup->grid->GetCellHeight()) + 2;
    ScenarioEventDefinition* event = Event("long", "Long", count);
    ASSERT_TRUE(ShowAndOpen(event));
    Driver().Frame();
    ASSERT_TRUE(m_Popup->Scrolls());
    VantoEngine::GameObject* handle = m_Popup->scrollbar->get_handle()->get_gameObject();
    const VantoEngine::Rect bar = ScreenDriver::ScreenRect(m_Popup->scrollbar->get_gameObject());
    const VantoEngine::Vector2 from = ScreenDriver::ScreenCentre(handle);
    Driver().PressAt(from);
    Driver().Frame();
    Driver().MoveTo({from.x, bar.get_yMin() - 40.0f});
    Driver().Frame();
    Driver().ReleaseAt({from.x, bar.get_yMin() - 40.0f});
    Driver().Frames(2);
    EXPECT_NEAR(0.0f, m_Popup->scrollbar->get_value(), 1e-3f);
    const VantoEngine::Rect view = ScreenDriver::ScreenRect(m_Popup->optionView->get_gameObject());
    const VantoEngine::Rect last = ScreenDriver::ScreenRect(Items()[count - 1]->get_gameObject());
    EXPECT_NEAR(view.get_yMin(), last.get_yMin(), 0.5f);
    EXPECT_GT(ScreenDriver::ScreenRect(Items()[0]->get_gameObject()).get_yMin(), view.get_yMax() - 0.5f)
        << "the first option is scrolled up, out of view";
    Driver().Tap(Items()[count - 1]->get_gameObject());
    ASSERT_EQ(1u, m_Events->GetRunningEvents().size());
    EXPECT_EQ(count - 1, m_Events->GetRunningEvents()[0]->optionIndex);
    ASSERT_TRUE(CloseFully());

    ASSERT_TRUE(ShowAndOpen(Event("again", "Again", count)));
    Driver().Frame();
    EXPECT_FLOAT_EQ(1.0f, m_Popup->scrollbar->get_value());
    EXPECT_NEAR(ScreenDriver::ScreenRect(m_Popup->optionView->get_gameObject()).get_yMax(),
                ScreenDriver::ScreenRect(Items()[0]->get_gameObject()).get_yMax(), 0.5f);
}

// Options scrolled out of the view take no taps where they lie hidden: below the view, past the
// panel's edge, and above it over the text once the bar is at its bottom.
TEST_F(ScenarioEventPopupTest, AnOptionScrolledOutOfViewTakesNoTap)
{
    using Game::Testing::ScreenDriver;
    const float screen = ScreenDriver::ScreenRect(m_Popup->get_gameObject()).get_height();
    const int count = static_cast<int>((screen - m_Popup->chromeHeight) / m_Popup->grid->GetCellHeight()) + 2;
    ASSERT_TRUE(ShowAndOpen(Event("hidden", "Hidden", count)));
    Driver().Frame();
    ASSERT_TRUE(m_Popup->Scrolls());
    const VantoEngine::Rect view = ScreenDriver::ScreenRect(m_Popup->optionView->get_gameObject());
    // The first option wholly below the view.
    const int below =
        static_cast<int>(m_Popup->optionView->get_rect().get_height() / m_Popup->grid->GetCellHeight()) + 1;
    const VantoEngine::Vector2 under = ScreenDriver::ScreenCentre(Items()[below]->get_gameObject());
    ASSERT_LT(under.y, view.get_yMin());
    ASSERT_GT(under.y, 0.0f) << "the hidden option lies on the screen";
    Driver().TapAt(under);
    Driver().Frames(2);
    EXPECT_TRUE(m_Events->GetRunningEvents().empty()) << "an option below the view";

    m_Popup->scrollbar->set_value(0.0f);
    Driver().Frames(2);
    const VantoEngine::Vector2 over = ScreenDriver::ScreenCentre(Items()[0]->get_gameObject());
    ASSERT_GT(over.y, view.get_yMax());
    Driver().TapAt(over);
    Driver().Frames(2);
    EXPECT_TRUE(m_Events->GetRunningEvents().empty()) << "an option scrolled up over the text";
    EXPECT_EQ(TweenedWindow::kOpen, m_Popup->GetState());
}

TEST_F(ScenarioEventPopupTest, EachOpeningLaysTheContainerOutExactlyOnce)
{
    Game::ContentSizeLayout* container = m_Popup->container;
    ASSERT_TRUE(ShowAndOpen(Event("first", "First", 2)));
    Driver().Frames(3);
    EXPECT_EQ(1, container->GetRelayoutCount());
    EXPECT_FALSE(m_Popup->NeedsLayout());
    ASSERT_TRUE(CloseFully());
    EXPECT_FALSE(container->get_gameObject()->get_activeSelf()) << "hidden after the close";
    EXPECT_FALSE(m_Popup->laidOut);
    ASSERT_TRUE(ShowAndOpen(Event("second", "Second", 2)));
    Driver().Frames(3);
    EXPECT_EQ(2, container->GetRelayoutCount());
    EXPECT_TRUE(container->get_gameObject()->get_activeSelf());
}

TEST_F(ScenarioEventPopupTest, ATappedOptionIsChosenForThePlayerAndTheWindowCloses)
{
    ScenarioEventDefinition* event = Event("choice", "Choice", 3);
    ASSERT_TRUE(ShowAndOpen(event));
    EXPECT_EQ(1, m_Events->GetPopupCount());
    m_Events->AnswerStalledEvent(Clock()->GetDay() + 5);
    ASSERT_EQ(event, m_Events->GetCurrentEvent()) << "the popup answers it, not the headless rule";
    Driver().Frame();
    Driver().Tap(Items()[1]->get_gameObject());
    ASSERT_EQ(1u, m_Events->GetRunningEvents().size());
    EXPECT_EQ(1, m_Events->GetRunningEvents()[0]->optionIndex);
    EXPECT_EQ(m_Player, m_Events->GetRunningEvents()[0]->nation);
    EXPECT_EQ(nullptr, m_Events->GetCurrentEvent());
    EXPECT_EQ(TweenedWindow::kClosing, m_Popup->GetState());
    EXPECT_TRUE(Driver().RunUntil([&] { return m_Popup->GetState() == TweenedWindow::kHidden; }, 60, "hidden"));
    EXPECT_FALSE(m_Popup->get_gameObject()->get_activeSelf());
}

TEST_F(ScenarioEventPopupTest, ResetContentClosesAnOpenWindowAndSizesThePanelsBox)
{
    ASSERT_TRUE(ShowAndOpen(Event("reset", "Reset", 1)));
    m_Popup->ResetContent();
    EXPECT_EQ(TweenedWindow::kClosing, m_Popup->GetState());
    auto* box = m_Popup->panel->GetComponent<WidgetKit::KitBoxCollider>();
    EXPECT_EQ(m_Popup->colliderSize, box->get_size());
    ASSERT_TRUE(Driver().RunUntil([&] { return m_Popup->GetState() == TweenedWindow::kHidden; }, 60, "hidden"));
    m_Popup->ResetContent();
    EXPECT_EQ(TweenedWindow::kHidden, m_Popup->GetState());
}

TEST_F(ScenarioEventPopupTest, AnEventArrivingWhileThePopupFadesOutOpensItAgainAndALateTapChoosesNothing)
{
    ASSERT_TRUE(ShowAndOpen(Event("first", "First", 2)));
    Game::ContentSizeLayout* container = m_Popup->container;
    const int32_t layouts = container->GetRelayoutCount();
    Driver().Frame();
    Driver().Tap(Items()[0]->get_gameObject());
    ASSERT_EQ(TweenedWindow::kClosing, m_Popup->GetState());
    // A second tap on the fading window finds no current event: one choice only.
    Driver().Tap(Items()[1]->get_gameObject());
    ASSERT_EQ(1u, m_Events->GetRunningEvents().size());
    EXPECT_EQ(0, m_Events->GetRunningEvents()[0]->optionIndex);

    ScenarioEventDefinition* second = Event("second", "Second", 3);
    ASSERT_TRUE(ShowAndOpen(second));
    Driver().Frames(3);
    EXPECT_EQ(second, m_Popup->GetShownEvent());
    EXPECT_EQ("second option 2", TextOf(Items()[2]->label));
    EXPECT_TRUE(container->get_gameObject()->get_activeSelf());
    EXPECT_EQ(layouts + 1, container->GetRelayoutCount()) << "the reopening lays the container out once";
}

TEST_F(ScenarioEventPopupTest, AnEventHeldBehindTheOpenPopupSizesTheContainerToItsOwnOptions)
{
    ASSERT_TRUE(ShowAndOpen(Event("five", "Five", 5)));
    Driver().Frames(2);
    auto* sized = m_Popup->container->GetComponent<WidgetKit::KitWidget>();
    const float five = sized->get_size().y;
    // The next day's event, before the player answered: it waits, and the answer opens the window for it.
    ScenarioEventDefinition* two = Event("two", "Two", 2);
    m_Events->ShowEvent(two, m_Player);
    Driver().Tap(Items()[0]->get_gameObject());
    ASSERT_TRUE(Driver().RunUntil(OpenAndReady(), 60, "reopened"));
    EXPECT_EQ(two, m_Popup->GetShownEvent());
    Driver().Frames(2);
    EXPECT_FLOAT_EQ(five * 2.0f / 5.0f, sized->get_size().y);
}

TEST_F(ScenarioEventPopupTest, TwoEventsOnOneDayAreBothAnsweredInTheOrderTheyCame)
{
    ScenarioEventDefinition* first = Event("first", "First", 2);
    ScenarioEventDefinition* second = Event("second", "Second", 3);
    ASSERT_TRUE(ShowAndOpen(first));
    m_Events->ShowEvent(second, m_Player);
    // A computer nation's event that needs no popup resolves beside the one the player reads.
    ScenarioEventDefinition* quiet = Event("quiet", "Quiet", 1);
    quiet->resolveWithoutPopup = true;
    m_Events->ShowEvent(quiet, Nation("Other"));
    EXPECT_EQ(first, m_Events->GetCurrentEvent()) << "the shown event keeps waiting for its answer";
    EXPECT_EQ(first, m_Popup->GetShownEvent());
    EXPECT_EQ(1, m_Events->GetPopupCount());
    ASSERT_EQ(1u, m_Events->GetRunningEvents().size());
    EXPECT_EQ(quiet, m_Events->GetRunningEvents()[0]->definition);

    Driver().Frame();
    Driver().Tap(Items()[1]->get_gameObject());
    ASSERT_EQ(2u, m_Events->GetRunningEvents().size()) << "the first popup's answer is taken";
    EXPECT_EQ(first, m_Events->GetRunningEvents()[1]->definition);
    EXPECT_EQ(1, m_Events->GetRunningEvents()[1]->optionIndex);
    EXPECT_EQ(second, m_Events->GetCurrentEvent()) << "the held event is shown next";
    ASSERT_TRUE(Driver().RunUntil(OpenAndReady(), 60, "reopened"));
    EXPECT_EQ(second, m_Popup->GetShownEvent());
    EXPECT_EQ(2, m_Events->GetPopupCount());

    Driver().Frame();
    Driver().Tap(Items()[2]->get_gameObject());
    ASSERT_EQ(3u, m_Events->GetRunningEvents().size());
    EXPECT_EQ(second, m_Events->GetRunningEvents()[2]->definition);
    EXPECT_EQ(2, m_Events->GetRunningEvents()[2]->optionIndex);
    EXPECT_EQ(m_Player, m_Events->GetRunningEvents()[2]->nation);
    EXPECT_EQ(nullptr, m_Events->GetCurrentEvent());
    EXPECT_TRUE(m_Events->GetStartQueue().empty());
}

// A double tap on an option with a second event held behind: the first tap answers the first event and
// the second comes up in the same window at once; the pair's second tap was aimed at the first event,
// so the second event waits for a tap of its own.
TEST_F(ScenarioEventPopupTest, ADoubleTapOnAnOptionAnswersOnlyTheFirstOfTwoWaitingEvents)
{
    ScenarioEventDefinition* first = Event("first", "First", 3);
    ScenarioEventDefinition* second = Event("second", "Second", 3);
    ASSERT_TRUE(ShowAndOpen(first));
    m_Events->ShowEvent(second, m_Player);
    Driver().Frame();
    const VantoEngine::Vector2 option = Game::Testing::ScreenDriver::ScreenCentre(Items()[0]->get_gameObject());
    Driver().DoubleTapAt(option);
    ASSERT_TRUE(Driver().RunUntil(OpenAndReady(), 60, "reopened"));
    ASSERT_EQ(1u, m_Events->GetRunningEvents().size()) << "the pair answered one event";
    EXPECT_EQ(first, m_Events->GetRunningEvents()[0]->definition);
    EXPECT_EQ(second, m_Events->GetCurrentEvent()) << "the second event waits for its own answer";

    Driver().Frames(30);
    Driver().TapAt(option);
    ASSERT_EQ(2u, m_Events->GetRunningEvents().size()) << "a tap of its own answers it";
    EXPECT_EQ(second, m_Events->GetRunningEvents()[1]->definition);
}

// The event waits over the map while days run; a message that stops the clock meanwhile is what the
// player must answer first, so it comes up over the event and takes the tap on its answer.
TEST_F(ScenarioEventPopupTest, APausingMessageRaisedWhileAnEventWaitsComesUpOverItAndTakesTheTap)
{
    ASSERT_TRUE(ShowAndOpen(Event("festival", "Festival", 1)));
    Game::PopupWindow::ShowMessage(nullptr, scriptrt::StringNew("Title"), scriptrt::StringNew("Text"), 0, true, nullptr,
                                   nullptr);
    Game::PopupWindow* message = Game::WindowQueue::GetPopupWindow();
    ASSERT_TRUE(Driver().RunUntil([&] { return message->IsShown(); }, 3, "the message shown"));
    Driver().Frame();
    Driver().Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    Driver().Frame();
    EXPECT_FALSE(message->IsShown()) << "the answer reached the message, not the event beneath";
    EXPECT_EQ(TweenedWindow::kOpen, m_Popup->GetState()) << "the event still waits for its own answer";
}

// A quick double click on the message's OK: the first click answers it and it closes at once, so the
// second lands on whatever option of the waiting event lies under the OK. The pair is the OK's; the
// event keeps waiting until the player taps an option on its own.
TEST_F(ScenarioEventPopupTest, ADoubleClickOnAMessagesAnswerLeavesTheEventBeneathItUnanswered)
{
    using Game::Testing::ScreenDriver;
    ASSERT_TRUE(ShowAndOpen(Event("festival", "Festival", 3)));
    Game::PopupWindow::ShowMessage(nullptr, scriptrt::StringNew("Title"), scriptrt::StringNew("Text"), 0, true, nullptr,
                                   nullptr);
    Game::PopupWindow* message = Game::WindowQueue::GetPopupWindow();
    ASSERT_TRUE(Driver().RunUntil([&] { return message->IsShown(); }, 3, "the message shown"));
    Driver().Frame();
    const VantoEngine::Vector2 ok =
        ScreenDriver::ScreenCentre(ScreenDriver::Find("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First"));
    int32_t under = -1;
    for (size_t i = 0; i < Items().size(); ++i)
        if (ScreenDriver::ScreenRect(Items()[i]->get_gameObject()).Contains(ok))
            under = static_cast<int32_t>(i);
    ASSERT_NE(-1, under) << "an option of the event lies under the message's OK";

    Driver().DoubleTapAt(ok);
    Driver().Frames(30);
    EXPECT_FALSE(message->IsShown()) << "the first click answered the message";
    EXPECT_EQ(TweenedWindow::kOpen, m_Popup->GetState()) << "the second click chose no option";
    ASSERT_NE(nullptr, m_Events->GetCurrentEvent());

    Driver().TapAt(ok);
    ASSERT_EQ(nullptr, m_Events->GetCurrentEvent()) << "a click of its own answers the event";
    ASSERT_EQ(1u, m_Events->GetRunningEvents().size());
    EXPECT_EQ(under, m_Events->GetRunningEvents()[0]->optionIndex);
}

// A data title with a placeholder beyond the nation's name: the day's step that shows the event goes on,
// the popup shows the title as it stands with its options, and one line names the text.
TEST_F(ScenarioEventPopupTest, ATitleThatCannotBeFormattedIsShownAsItStandsAndTheEventStillWaits)
{
    LogCapture log;
    ScenarioEventDefinition* event = Event("unrest", "Unrest in {0} and {1}", 2);
    bool open = false;
    ASSERT_NO_THROW(open = ShowAndOpen(event));
    ASSERT_TRUE(open);
    EXPECT_EQ(event, m_Events->GetCurrentEvent());
    EXPECT_EQ("Unrest in {0} and {1}", TextOf(m_Popup->eventTitleLabel));
    Driver().Frames(3);
    size_t lines = 0;
    for (const LogCapture::Message& message : log.Messages())
        if (message.text.find("Unrest in {0} and {1}") != std::string::npos)
            ++lines;
    EXPECT_EQ(1u, lines);
    Driver().Tap(Items()[1]->get_gameObject());
    ASSERT_EQ(1u, m_Events->GetRunningEvents().size()) << "the event is answered as any other";
    EXPECT_EQ(1, m_Events->GetRunningEvents()[0]->optionIndex);
}

// The player put the popup away without answering (it closed under another window); the next day's
// event does not take the unanswered one's place: the first comes back, and the second waits behind it.
TEST_F(ScenarioEventPopupTest, AnEventArrivingAfterThePopupWasPutAwayUnansweredWaitsBehindTheFirst)
{
    ScenarioEventDefinition* first = Event("first", "First", 2);
    ScenarioEventDefinition* second = Event("second", "Second", 3);
    ASSERT_TRUE(ShowAndOpen(first));
    ASSERT_TRUE(CloseFully());
    ASSERT_EQ(first, m_Events->GetCurrentEvent());

    ASSERT_TRUE(ShowAndOpen(second));
    EXPECT_EQ(first, m_Events->GetCurrentEvent()) << "the unanswered event keeps its place";
    EXPECT_EQ(first, m_Popup->GetShownEvent()) << "and its popup is back";
    ASSERT_EQ(1u, m_Events->GetStartQueue().size());
    // The queue's daily turn neither drops the first nor shows the second over it.
    m_Events->ShowNextQueued();
    EXPECT_EQ(first, m_Events->GetCurrentEvent());
    ASSERT_EQ(1u, m_Events->GetStartQueue().size());

    Driver().Frame();
    Driver().Tap(Items()[1]->get_gameObject());
    ASSERT_EQ(1u, m_Events->GetRunningEvents().size());
    EXPECT_EQ(first, m_Events->GetRunningEvents()[0]->definition);
    EXPECT_EQ(1, m_Events->GetRunningEvents()[0]->optionIndex);
    EXPECT_EQ(second, m_Events->GetCurrentEvent());
    ASSERT_TRUE(Driver().RunUntil(OpenAndReady(), 60, "reopened"));
    EXPECT_EQ(second, m_Popup->GetShownEvent());
    Driver().Frame();
    Driver().Tap(Items()[2]->get_gameObject());
    ASSERT_EQ(2u, m_Events->GetRunningEvents().size());
    EXPECT_EQ(second, m_Events->GetRunningEvents()[1]->definition);
    EXPECT_EQ(2, m_Events->GetRunningEvents()[1]->optionIndex);
    EXPECT_TRUE(m_Events->GetStartQueue().empty());
}

// Put away once more with the second waiting: the queue's daily turn brings the first back.
TEST_F(ScenarioEventPopupTest, TheQueuesDailyTurnBringsBackAPopupPutAwayWithAnotherWaiting)
{
    ScenarioEventDefinition* first = Event("first", "First", 2);
    ASSERT_TRUE(ShowAndOpen(first));
    m_Events->ShowEvent(Event("second", "Second", 1), m_Player);
    ASSERT_TRUE(CloseFully());
    m_Events->ShowNextQueued();
    EXPECT_EQ(first, m_Events->GetCurrentEvent());
    ASSERT_TRUE(Driver().RunUntil(OpenAndReady(), 60, "reopened"));
    EXPECT_EQ(first, m_Popup->GetShownEvent());
    EXPECT_EQ(1u, m_Events->GetStartQueue().size());
}

// The HUD's fade speed slider, dragged as a person drags it: the shown event's fade takes the slider's
// pace (2 seconds at its slow end, half a second at its fast end), and a fade under no shown window keeps its own.
TEST_F(ScenarioEventPopupTest, TheHudsFadeSpeedSliderSetsTheShownEventsFadeAndLeavesHiddenOnesAlone)
{
    ASSERT_TRUE(ShowAndOpen(Event("one", "One", 1)));
    WidgetKit::KitTween* fade = m_Popup->panelTween;
    ASSERT_NE(nullptr, fade);
    VantoEngine::GameObject* slider = Game::Testing::ScreenDriver::Find("MainCanvas(Clone)/UnderWindows/TweenSpeed");
    ASSERT_NE(nullptr, slider);
    const VantoEngine::Rect track = Game::Testing::ScreenDriver::ScreenRect(slider);
    const float y = track.get_y() + track.get_height() / 2.0f;
    struct Case
    {
        float x;
        float seconds;
    };
    for (const Case& c : {Case{track.get_x() + 1.0f, 2.0f}, Case{track.get_xMax() - 1.0f, 0.5f}})
    {
        Driver().TapAt({c.x, y});
        Driver().Frames(30);
        EXPECT_FLOAT_EQ(c.seconds, fade->duration) << c.x;
    }
    ASSERT_TRUE(AnswerAndCloseFully());
    fade->duration = 0.3f;
    Driver().TapAt({track.get_x() + 1.0f, y});
    Driver().Frames(2);
    EXPECT_FLOAT_EQ(0.3f, fade->duration) << "the hidden event's fade keeps its pace until it is shown and set";
}
} // namespace scenarioeventpopuptests
