// The block of the scenario event window between its text and its options, over the played sample:
// the event's nations or records as subject rows, the player's three levels on the player's own event,
// and per subject its relation to the event's nation (tapped, the camera goes to that nation) or its
// record's effects; the popup's height counts the block, which sits between the text and the options.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Events/ScenarioEventSubject.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/DriftComponent.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/IconRow.h"
#include "Game/UI/Foundation/TweenedWindow.h"
#include "Game/UI/Objectives/ObjectivesTestSupport.h"
#include "Game/UI/Popups/ScenarioEventOptionItem.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "Game/UI/Popups/ScenarioEventRows.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace scenarioeventdetailstests
{
using Game::ScenarioEventSubject;
using Game::Testing::ScreenDriver;
using screentestsupport::Utf8;

// Builds events from clones of one sample definition, opens them in the current popup and waits
// for its window state before anything is measured. Expected names and level texts are computed
// from the model and the text table, not written out. A test calls StartSample first, then Event,
// Open and, before another showing, CloseFully.
class ScenarioEventDetailsTest : public objectivestestsupport::ObjectivesSampleTest
{
protected:
    std::vector<Game::Nation*> Others() const
    {
        // The nations keep the registry's order. Tests add others[i] as subject i and then expect
        // row i to show it, so the order matters beyond the count.
        std::vector<Game::Nation*> others;
        for (Game::Nation* nation : Session()->GetWorldRegistry()->GetNations())
            if (nation != Player())
                others.push_back(nation);
        return others;
    }
    Game::ScenarioEventPopup* Popup() const { return Game::ScenarioEventPopupHolder::GetCurrent()->popup; }
    // The sample's fair event for the nation, with the given options and nothing else about it.
    Game::ScenarioEventDefinition* Event(Game::Nation* nation, int options = 1) const
    {
        // The nation, stages, subjects and flags a test sets go onto a clone, not onto the
        // definition the manager hands out for this key.
        Game::ScenarioEventDefinition* event =
            Session()->GetEventManager()->FindDefinition(scriptrt::StringNew("event.fair"))->Clone();
        event->nation = nation;
        // Extra options are copies of the first stage: from one stage, options = 3 adds two. A
        // definition that already has more stages than asked keeps them all.
        while (event->GetStageCount() < options)
            event->AddStage(event->GetStage(0)->Clone());
        return event;
    }
    void Open(Game::ScenarioEventDefinition* event)
    {
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(Game::ScenarioEventPopupHolder::OpenFor(event));
        // The popup is tweened, so its rectangles mean something only once it has reached the open
        // state; one more frame runs before the caller measures.
        Until([&] { return Popup()->GetState() == Game::TweenedWindow::kOpen; }, "the popup open");
        m_Driver->Frame();
    }
    void CloseFully()
    {
        // Close only starts the closing. Waiting for the hidden state lets the next Open start
        // from a popup that is really gone.
        Popup()->Close();
        Until([&] { return Popup()->GetState() == Game::TweenedWindow::kHidden; }, "the popup hidden");
    }
    static Game::ItemNode* Record(const char* nameKey, int effects)
    {
        Game::ItemNode* record = Game::ItemNode::New();
        record->nameKey = scriptrt::StringNew(nameKey);
        record->actions = scriptrt::List<Game::NationActionDefinition*>::New();
        // The actions are blank: only their number matters, as a record's effect row is expected
        // to show one icon for each.
        for (int i = 0; i < effects; ++i)
            record->actions->Add(Game::NationActionDefinition::New());
        return record;
    }
    template <class Row> static std::vector<Row*> ActiveRows(scriptrt::List<Row*>* pool)
    {
        // A pool that does not exist yet counts as empty. Inactive rows are skipped but stay in
        // the pool, so this can be shorter than the pool's own count; the pool's order is kept.
        std::vector<Row*> rows;
        for (int32_t i = 0; pool != nullptr && i < pool->Count(); ++i)
            if (Active((*pool)[i]->get_gameObject()))
                rows.push_back((*pool)[i]);
        return rows;
    }
    static std::string Name(const Game::Nation* nation) { return Utf8(nation->GetDefinition()->displayName); }
    static std::string Level(const char* key, const Game::DriftComponent* module)
    {
        // Puts the module's current value for {0} and its target for {1}: a text "{0} > {1}" with
        // 3 and 5 becomes "3 > 5". If the text lacks a placeholder, find returns npos and replace
        // throws, which fails the test.
        std::string text = Utf8(Game::TextTable::LookUp(key));
        text.replace(text.find("{0}"), 3, std::to_string(module->GetCurrent()));
        text.replace(text.find("{1}"), 3, std::to_string(module->GetTarget()));
        return text;
    }
};

// What the event asks for decides the block's parts; the popup is as tall as its chrome, the block and
// its options, and the block lies between the text and the first option, its parts in order.
TEST_F(ScenarioEventDetailsTest, TheBlockShowsWhatTheEventAsksForAndThePopupGrowsByIt)
{
    StartSample();
    const std::vector<Game::Nation*> others = Others();
    ASSERT_GE(others.size(), 2u);
    Game::ScenarioEventPopup* popup = Popup();
    struct Case
    {
        const char* name;
        bool players;
        bool records;
        bool hide;
        bool levels;
        bool details;
        int subjectRows;
        bool levelLines;
        int detailRows;
    };
    // The columns after the name are four inputs (whose event, what kind of subjects, hidden
    // subjects, levels asked, details asked make five switches) followed by the expected subject
    // rows, level lines and detail rows. Each case adds two subjects, so a count is either 2 or 0.
    const Case cases[] = {
        {"nations, levels and relations", true, false, false, true, true, 2, true, 2},
        {"nations only", true, false, false, false, false, 2, false, 0},
        {"subjects hidden, relations kept", true, false, true, false, true, 0, false, 2},
        {"another nation's event has no levels", false, false, false, true, false, 2, false, 0},
        {"records and their effects", true, true, false, true, true, 2, true, 2},
        {"nothing asked", true, false, true, false, false, 0, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // When the event is not the player's, its nation is others[0], which is also the first
        // subject. That case asks for levels and must get none.
        Game::Nation* target = c.players ? Player() : others[0];
        Game::ScenarioEventDefinition* event = Event(target);
        // The records get one and two effects, so the icon counts below differ from row to row and
        // a row filled from the wrong record shows up.
        for (int i = 0; i < 2; ++i)
            event->AddSubject(c.records ? ScenarioEventSubject::OfRecord(Record("event.fair.title", i + 1))
                                        : ScenarioEventSubject::OfNation(others[i]));
        event->hideSubjects = c.hide;
        event->showLevels = c.levels;
        event->showSubjectDetails = c.details;
        Open(event);

        const auto nationRows = ActiveRows(popup->nationSubjectRows);
        const auto recordRows = ActiveRows(popup->recordSubjectRows);
        // Nations and records have separate pools. The expected count belongs to the pool of the
        // case's kind, and the other one must show nothing.
        EXPECT_EQ(c.records ? 0 : c.subjectRows, static_cast<int>(nationRows.size()));
        EXPECT_EQ(c.records ? c.subjectRows : 0, static_cast<int>(recordRows.size()));
        // The container around the rows is switched off too when it has none to show, not just the
        // rows inside it.
        EXPECT_EQ(!c.records && c.subjectRows > 0, Active(popup->nationSubjectsObject));
        EXPECT_EQ(c.records && c.subjectRows > 0, Active(popup->recordSubjectsObject));
        for (size_t i = 0; i < nationRows.size(); ++i)
        {
            EXPECT_EQ(Name(others[i]), Utf8(nationRows[i]->nameText->get_text()));
            EXPECT_EQ(others[i], nationRows[i]->nation);
        }
        for (const Game::EventSubjectRow* row : recordRows)
            EXPECT_EQ(Utf8(Game::TextTable::LookUp("event.fair.title")), Utf8(row->nameText->get_text()));

        EXPECT_EQ(c.levelLines, Active(popup->levelsObject));
        if (c.levelLines)
        {
            const char* keys[] = {Game::Keys::kEventLevelAKey, Game::Keys::kEventLevelBKey,
                                  Game::Keys::kEventLevelCKey};
            Game::LevelPairLabel* labels[] = {popup->levelLabelA, popup->levelLabelB, popup->levelLabelC};
            for (int i = 0; i < 3; ++i)
            {
                // The three lines read the player's choice modules 2, 3 and 4, in the order of the
                // labels A, B and C.
                const Game::DriftComponent* module = Player()->GetChoiceModule(2 + i);
                ASSERT_NE(nullptr, module) << "the sample's nations have their level modules";
                EXPECT_EQ(Level(keys[i], module), Utf8(labels[i]->label->get_text()));
            }
        }

        const auto relationRows = ActiveRows(popup->relationRows);
        const auto effectRows = ActiveRows(popup->recordEffectRows);
        EXPECT_EQ(c.records ? 0 : c.detailRows, static_cast<int>(relationRows.size()));
        EXPECT_EQ(c.records ? c.detailRows : 0, static_cast<int>(effectRows.size()));
        for (size_t i = 0; i < relationRows.size(); ++i)
        {
            EXPECT_EQ(Name(others[i]), Utf8(relationRows[i]->nameText->get_text()));
            // The relation is asked for from the event's nation towards the subject, in that order
            // of arguments.
            EXPECT_EQ(Utf8(Session()->GetRelations()->GetRelationText(target, others[i])),
                      Utf8(relationRows[i]->valueText->get_text()));
        }
        for (size_t i = 0; i < effectRows.size(); ++i)
        {
            int shown = 0;
            // Only active images count, since an effect row may hold more images than it shows.
            for (VantoEngine::UI::Image* image : effectRows[i]->effects->GetImages())
                shown += Active(image->get_gameObject()) ? 1 : 0;
            EXPECT_EQ(static_cast<int>(i) + 1, shown) << "one icon per effect of the record";
        }

        // With the theme's heights the first case gives 2 * 24 + 3 * 18 + 2 * 24 = 150; the case
        // with nothing asked gives 0, so the popup has no gap where the block would be.
        const float block = popup->subjectRowHeight * static_cast<float>(c.subjectRows) +
                            (c.levelLines ? 3.0f * popup->levelLineHeight : 0.0f) +
                            popup->detailRowHeight * static_cast<float>(c.detailRows);
        EXPECT_FLOAT_EQ(block, popup->detailsHeight);
        const VantoEngine::Rect panel = ScreenDriver::ScreenRect(popup->panel);
        // Each event here has a single option, hence one cell height. With the theme's numbers the
        // first case comes to 188 + 150 + 36 = 374.
        EXPECT_NEAR(popup->chromeHeight + block + popup->grid->GetCellHeight(), panel.get_height(), 0.5f);
        // Top to bottom: the text, the block's parts in order, the first option.
        float above = ScreenDriver::ScreenRect(popup->textLabel->get_gameObject()).get_yMin();
        std::vector<VantoEngine::GameObject*> rows;
        for (auto* row : c.records ? recordRows : nationRows)
            rows.push_back(row->get_gameObject());
        // The level lines come between the subject rows and the detail rows; the last of the three
        // stands for them in this walk.
        if (c.levelLines)
            rows.push_back(popup->levelLabelC->get_gameObject());
        for (auto* row : relationRows)
            rows.push_back(row->get_gameObject());
        for (auto* row : effectRows)
            rows.push_back(row->get_gameObject());
        for (VantoEngine::GameObject* row : rows)
        {
            const VantoEngine::Rect at = ScreenDriver::ScreenRect(row);
            EXPECT_LE(at.get_yMax(), above + 0.5f) << Utf8(row->get_name());
            above = at.get_yMin();
        }
        const VantoEngine::Rect first = ScreenDriver::ScreenRect((*popup->optionItems)[0]->get_gameObject());
        EXPECT_LE(first.get_yMax(), above + 0.5f) << "the first option under the block";
        EXPECT_NEAR(panel.get_yMin() + 16.0f, first.get_yMin(), 0.5f) << "the option on the bottom margin";
        CloseFully();
    }
}

// With the block and more options than fit, the popup takes the screen's height less its margins and
// the options' view what the chrome and the block leave.
TEST_F(ScenarioEventDetailsTest, TheOptionsScrollInWhatTheBlockLeaves)
{
    StartSample();
    Game::ScenarioEventPopup* popup = Popup();
    // At the theme's 36 a row, thirty options alone need 1080, before the chrome and the block are
    // added.
    Game::ScenarioEventDefinition* event = Event(Player(), 30);
    for (Game::Nation* nation : Others())
        event->AddSubject(ScenarioEventSubject::OfNation(nation));
    event->showLevels = true;
    event->showSubjectDetails = true;
    Open(event);
    ASSERT_TRUE(popup->Scrolls());
    const float screen = ScreenDriver::ScreenRect(popup->get_gameObject()).get_height();
    const float maxHeight = screen - 2.0f * popup->margin;
    EXPECT_NEAR(maxHeight, ScreenDriver::ScreenRect(popup->panel).get_height(), 0.5f);
    // Without this the next check could also pass with no block at all, as the options' view would
    // then simply take everything under the chrome.
    EXPECT_GT(popup->detailsHeight, 0.0f);
    // Chrome, block and options' view must add up to the bounded height exactly: whatever the
    // block takes is lost to the options.
    EXPECT_NEAR(maxHeight - popup->chromeHeight - popup->detailsHeight,
                ScreenDriver::ScreenRect(popup->optionView->get_gameObject()).get_height(), 0.5f);
}

// Rows are reused from one event to the next: fewer subjects deactivate the rest, a record event hides
// the nation rows, and none is destroyed.
TEST_F(ScenarioEventDetailsTest, TheRowsAreReusedAndOnlyDeactivated)
{
    StartSample();
    const std::vector<Game::Nation*> others = Others();
    ASSERT_GE(others.size(), 3u);
    Game::ScenarioEventPopup* popup = Popup();
    Game::ScenarioEventDefinition* three = Event(Player());
    for (int i = 0; i < 3; ++i)
        three->AddSubject(ScenarioEventSubject::OfNation(others[i]));
    three->showSubjectDetails = true;
    Open(three);
    // This counts the whole pool, active or not. It must still be 3 at the next event, which shows
    // only one subject.
    ASSERT_EQ(3, popup->nationSubjectRows->Count());
    std::vector<Game::EventSubjectRow*> made;
    for (int32_t i = 0; i < 3; ++i)
        made.push_back((*popup->nationSubjectRows)[i]);
    CloseFully();

    Game::ScenarioEventDefinition* one = Event(Player());
    // The third nation is used on purpose: the first row showed others[0] before, so it passes
    // only if the reused row is filled again.
    one->AddSubject(ScenarioEventSubject::OfNation(others[2]));
    one->showSubjectDetails = true;
    Open(one);
    ASSERT_EQ(3, popup->nationSubjectRows->Count());
    EXPECT_EQ(made[0], (*popup->nationSubjectRows)[0]);
    EXPECT_EQ(Name(others[2]), Utf8(made[0]->nameText->get_text()));
    EXPECT_FALSE(Active(made[1]->get_gameObject()));
    EXPECT_FALSE(Active(made[2]->get_gameObject()));
    EXPECT_EQ(1u, ActiveRows(popup->relationRows).size());
    CloseFully();

    Game::ScenarioEventDefinition* records = Event(Player());
    records->AddSubject(ScenarioEventSubject::OfRecord(Record("event.fair.title", 1)));
    Open(records);
    for (Game::EventSubjectRow* row : made)
    {
        // The rows are checked to be alive before their objects are read, so a destroyed row fails
        // here instead of being used.
        ASSERT_TRUE(VantoEngine::IsAlive(row));
        EXPECT_FALSE(Active(row->get_gameObject()));
    }
    EXPECT_TRUE(ActiveRows(popup->relationRows).empty()) << "no details asked";
    EXPECT_EQ(1u, ActiveRows(popup->recordSubjectRows).size());
}

// A relation row, tapped, takes the map camera to its nation's capital.
TEST_F(ScenarioEventDetailsTest, TappingARelationRowTakesTheCameraToThatNationsCapital)
{
    StartSample();
    // The sample may already have a live map camera; a rig is made only when there is none, so
    // that two controllers never compete.
    if (Game::GameSession::GetLiveMapCamera() == nullptr)
        Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Camera Rig")))
            ->AddComponent<Game::MapCameraController>();
    Game::MapCameraController* camera = Game::GameSession::GetLiveMapCamera();
    const std::vector<Game::Nation*> others = Others();
    Game::ScenarioEventDefinition* event = Event(Player());
    event->AddSubject(ScenarioEventSubject::OfNation(others[0]));
    event->AddSubject(ScenarioEventSubject::OfNation(others[1]));
    event->showSubjectDetails = true;
    Open(event);
    // Starts the camera's destination from a known point, so that what is read after the tap can
    // be told from an earlier move.
    camera->SetDestination({0.0f, 0.0f, 0.0f});
    // The anchor is read through this view below, so a nation without a capital view has to stop
    // the test here.
    ASSERT_NE(nullptr, others[1]->GetCapitalView());
    // The second row is tapped, not the first: a handler that took the first subject's nation
    // whatever row was hit would end at the wrong capital.
    m_Driver->Tap((*Popup()->relationRows)[1]->get_gameObject());
    m_Driver->Frame();
    const VantoEngine::Vector3 anchor = others[1]->GetCapitalView()->GetAnchorPosition();
    // Only the ground coordinates are compared; the height of the destination is left open.
    EXPECT_FLOAT_EQ(anchor.x, camera->GetDestination().x);
    EXPECT_FLOAT_EQ(anchor.z, camera->GetDestination().z);
    EXPECT_NE(Game::TweenedWindow::kHidden, Popup()->GetState()) << "the tap answers nothing";
}

// The sample's festival, the player's own event, shows the player's levels in play.
TEST_F(ScenarioEventDetailsTest, TheSamplesFestivalShowsThePlayersLevels)
{
    StartSample();
    Game::ScenarioEventDefinition* festival =
        Session()->GetEventManager()->FindDefinition(scriptrt::StringNew("event.festival"));
    ASSERT_NE(nullptr, festival);
    // Goes through the event manager instead of the fixture's Open, and sets no flags, so the
    // level lines must come from the festival's own definition.
    Session()->GetEventManager()->ShowEvent(festival->Clone(), Player());
    Until([&] { return Popup()->GetState() == Game::TweenedWindow::kOpen; }, "the festival's popup open");
    EXPECT_TRUE(Active(Popup()->levelsObject));
    // Module 3 belongs to label B, the middle one of the modules 2 to 4.
    EXPECT_EQ(Level(Game::Keys::kEventLevelBKey, Player()->GetChoiceModule(3)),
              Utf8(Popup()->levelLabelB->label->get_text()));
}

// A block taller than the screen is cut at its bottom: the popup stays on the screen and its first
// option in view under the block, so the event can still be answered.
TEST_F(ScenarioEventDetailsTest, ABlockTallerThanTheScreenLeavesAnOptionInView)
{
    StartSample();
    Game::ScenarioEventPopup* popup = Popup();
    Game::ScenarioEventDefinition* event = Event(Player(), 3);
    // Fourteen records with details need, at the theme's heights, 14 * 24 + 3 * 18 + 14 * 24 =
    // 726, and 914 with the chrome. The assertion below checks that this really exceeds the
    // screen's bound.
    for (int i = 0; i < 14; ++i)
        event->AddSubject(ScenarioEventSubject::OfRecord(Record("event.fair.title", 2)));
    event->showLevels = true;
    event->showSubjectDetails = true;
    Open(event);
    const float maxHeight = ScreenDriver::ScreenRect(popup->get_gameObject()).get_height() - 2.0f * popup->margin;
    ASSERT_GT(popup->chromeHeight + popup->detailsHeight, maxHeight) << "the case needs a block taller than that";
    const VantoEngine::Rect panel = ScreenDriver::ScreenRect(popup->panel);
    EXPECT_NEAR(maxHeight, panel.get_height(), 0.5f);
    const VantoEngine::Rect view = ScreenDriver::ScreenRect(popup->optionView->get_gameObject());
    // The options' view is never squeezed to nothing: it keeps the height of one cell, and the
    // block gives way instead.
    EXPECT_NEAR(popup->grid->GetCellHeight(), view.get_height(), 0.5f);
    const VantoEngine::Rect first = ScreenDriver::ScreenRect((*popup->optionItems)[0]->get_gameObject());
    EXPECT_NEAR(view.get_yMax(), first.get_yMax(), 0.5f) << "the first option at the view's top";
    const VantoEngine::Rect block = ScreenDriver::ScreenRect(popup->details->get_gameObject());
    EXPECT_NEAR(view.get_yMax(), block.get_yMin(), 0.5f) << "the block cut where the options begin";
    // Three options share a view of one cell, so the other two are reachable only by scrolling.
    EXPECT_TRUE(popup->Scrolls());
}

// The block's lower rows are not lost: a drag over the block through the event system scrolls its last
// record row into the block's view, and the next event's block starts at its top.
TEST_F(ScenarioEventDetailsTest, ATallBlocksLastRowIsReachedByDraggingTheBlock)
{
    StartSample();
    Game::ScenarioEventPopup* popup = Popup();
    Game::ScenarioEventDefinition* event = Event(Player(), 3);
    for (int i = 0; i < 14; ++i)
        event->AddSubject(ScenarioEventSubject::OfRecord(Record("event.fair.title", 2)));
    event->showLevels = true;
    event->showSubjectDetails = true;
    Open(event);
    // These row pointers are used again after the popup has been closed and reopened, which works
    // because the window keeps its rows.
    const std::vector<Game::RecordEffectRow*> rows = ActiveRows(popup->recordEffectRows);
    ASSERT_EQ(14u, rows.size());
    const VantoEngine::Rect view = ScreenDriver::ScreenRect(popup->details->get_gameObject());
    // Measured anew at every call, since the row moves with the scrolling while the view's
    // rectangle, taken once, stays put.
    auto lastRow = [&] { return ScreenDriver::ScreenRect(rows.back()->get_gameObject()); };
    ASSERT_LT(lastRow().get_yMin(), view.get_yMin() - 0.5f) << "the case needs a last row below the view";

    // Upward, a step a frame, by more than what lies below the view.
    const VantoEngine::Vector2 start{view.get_center().x, view.get_yMin() + 8.0f};
    // The distance to the last row's bottom plus 40: with the row 100 below the view the drag
    // rises 140, in ten steps of 14.
    const float rise = view.get_yMin() - lastRow().get_yMin() + 40.0f;
    m_Driver->PressAt(start);
    m_Driver->Frame();
    for (int step = 1; step <= 10; ++step)
    {
        m_Driver->MoveTo({start.x, start.y + rise * static_cast<float>(step) / 10.0f});
        m_Driver->Frame();
    }
    m_Driver->ReleaseAt({start.x, start.y + rise});
    m_Driver->Frames(3);
    EXPECT_GE(lastRow().get_yMin(), view.get_yMin() - 0.5f) << "the last row is in the block's view";
    // The upper bound catches an overshoot: a block scrolled past its end would carry the last row
    // out over the view's top.
    EXPECT_LE(lastRow().get_yMax(), view.get_yMax() + 0.5f);
    EXPECT_NE(Game::TweenedWindow::kHidden, popup->GetState()) << "the drag answers nothing";

    CloseFully();
    // The same event is opened again, so the content is as tall as before and only the scroll
    // position can make the difference.
    Open(event);
    EXPECT_LT(lastRow().get_yMin(), view.get_yMin() - 0.5f) << "a new showing starts at the block's top";
}

// A drag still held while the popup closes neither stops the close nor carries into the next showing:
// the next event's block starts at its top and scrolls again.
TEST_F(ScenarioEventDetailsTest, ADragHeldWhileThePopupClosesLeavesTheNextShowingAtItsTop)
{
    StartSample();
    Game::ScenarioEventPopup* popup = Popup();
    Game::ScenarioEventDefinition* event = Event(Player(), 3);
    for (int i = 0; i < 14; ++i)
        event->AddSubject(ScenarioEventSubject::OfRecord(Record("event.fair.title", 2)));
    event->showLevels = true;
    event->showSubjectDetails = true;
    Open(event);
    const std::vector<Game::RecordEffectRow*> rows = ActiveRows(popup->recordEffectRows);
    const VantoEngine::Rect view = ScreenDriver::ScreenRect(popup->details->get_gameObject());
    auto firstRowTop = [&] { return ScreenDriver::ScreenRect(rows.front()->get_gameObject()).get_yMax(); };
    // Taken before anything is dragged, as the position both later checks compare with.
    const float top = firstRowTop();
    const VantoEngine::Vector2 start{view.get_center().x, view.get_yMin() + 8.0f};
    m_Driver->PressAt(start);
    m_Driver->Frame();
    // The pointer goes down and moves before the close, so the drag is already under way when the
    // popup starts to go.
    m_Driver->MoveTo({start.x, start.y + 60.0f});
    m_Driver->Frame();
    popup->Close();
    popup->Close(); // a second close while closing does nothing more
    // The held pointer goes on from 60 to 120 and up to 360 while the popup closes, and is let go
    // at the point it last reached.
    for (int step = 2; step <= 6; ++step)
    {
        m_Driver->MoveTo({start.x, start.y + 60.0f * static_cast<float>(step)});
        m_Driver->Frame();
    }
    m_Driver->ReleaseAt({start.x, start.y + 360.0f});
    // The close has to run to its end although a drag was in progress on the block when it began.
    Until([&] { return popup->GetState() == Game::TweenedWindow::kHidden; }, "the popup hidden");
    Open(event);
    EXPECT_NEAR(top, firstRowTop(), 0.5f) << "the block is back at its top";
    // A fresh drag from the same point. Being back at the top is not enough: a block that no
    // longer answered to dragging would pass the check before.
    m_Driver->PressAt(start);
    m_Driver->Frame();
    for (int step = 1; step <= 5; ++step)
    {
        m_Driver->MoveTo({start.x, start.y + 20.0f * static_cast<float>(step)});
        m_Driver->Frame();
    }
    m_Driver->ReleaseAt({start.x, start.y + 100.0f});
    m_Driver->Frames(3);
    // Dragging upwards moves the content up, so the first row's top ends higher than where it
    // started.
    EXPECT_GT(firstRowTop(), top + 1.0f) << "the block scrolls again";
    CloseFully();
}

// With touch input the popup keeps within the display settings' maximum height as well as the screen's,
// and its options scroll in what is left; with the mouse only the screen bounds it.
TEST_F(ScenarioEventDetailsTest, WithTouchInputThePopupKeepsWithinTheTouchMaximumHeight)
{
    StartSample();
    Game::ScenarioEventPopup* popup = Popup();
    Game::DisplaySettings* settings = Game::DisplaySettings::GetInstance();
    // The settings are a shared instance, so the value is kept here and put back once the cases
    // are done.
    const float kept = settings->thirdReference;
    Session()->SetMouseInput(true);
    Open(Event(Player(), 3));
    // The natural height, measured under mouse input. With the theme's numbers and no block it is
    // 188 + 3 * 36 = 296, which makes the bound below 276 and leaves the options 88 of their 108.
    const float content = ScreenDriver::ScreenRect(popup->panel).get_height();
    ASSERT_FALSE(popup->Scrolls()) << "the case needs an event that fits the screen";
    CloseFully();
    const float bound = content - 20.0f;
    settings->thirdReference = bound;
    struct Case
    {
        bool touch;
        float height;
        bool scrolls;
    };
    // The mouse case runs with the lowered maximum already in place, so it shows that the value is
    // ignored there, not merely that it was never set.
    for (const Case& c : {Case{false, content, false}, Case{true, bound, true}})
    {
        SCOPED_TRACE(c.touch ? "touch" : "mouse");
        Session()->SetMouseInput(!c.touch);
        Open(Event(Player(), 3));
        const VantoEngine::Rect panel = ScreenDriver::ScreenRect(popup->panel);
        EXPECT_NEAR(c.height, panel.get_height(), 0.5f);
        EXPECT_EQ(c.scrolls, popup->Scrolls());
        // The popup is wider only while it scrolls, to make room for the scroll bar: 500 against
        // 520 in the theme.
        EXPECT_NEAR(c.scrolls ? popup->wideWidth : popup->narrowWidth, panel.get_width(), 0.5f);
        const VantoEngine::Rect view = ScreenDriver::ScreenRect(popup->optionView->get_gameObject());
        EXPECT_GE(view.get_yMin(), panel.get_yMin()) << "the options' view inside the panel";
        CloseFully();
    }
    settings->thirdReference = kept;
    Session()->SetMouseInput(false);
}

// Rows destroyed from outside the window are dropped from its pools; the next event makes new ones.
TEST_F(ScenarioEventDetailsTest, DestroyedRowsAreReplacedOnTheNextShowing)
{
    StartSample();
    const std::vector<Game::Nation*> others = Others();
    ASSERT_GE(others.size(), 2u);
    Game::ScenarioEventPopup* popup = Popup();
    Game::ScenarioEventDefinition* event = Event(Player());
    event->AddSubject(ScenarioEventSubject::OfNation(others[0]));
    event->AddSubject(ScenarioEventSubject::OfNation(others[1]));
    event->showSubjectDetails = true;
    Open(event);
    CloseFully();
    // Destroyed at once rather than at the end of a frame, so both are gone before the event is
    // opened again. The two pools lose different places, the first row in one and the second in
    // the other.
    VantoEngine::Object::DestroyImmediate((*popup->nationSubjectRows)[0]->get_gameObject());
    VantoEngine::Object::DestroyImmediate((*popup->relationRows)[1]->get_gameObject());
    Open(event);
    const auto subjects = ActiveRows(popup->nationSubjectRows);
    const auto relations = ActiveRows(popup->relationRows);
    ASSERT_EQ(2u, subjects.size());
    ASSERT_EQ(2u, relations.size());
    for (size_t i = 0; i < 2; ++i)
    {
        // The order must hold as well as the number: the surviving rows and the new ones together
        // show the subjects in the event's order.
        EXPECT_EQ(Name(others[i]), Utf8(subjects[i]->nameText->get_text()));
        EXPECT_EQ(Name(others[i]), Utf8(relations[i]->nameText->get_text()));
    }
}

// An outcome on the event's target names the subjects it acts on after its title: the one nation, the
// one record, or several records; no one nation for several nations, nor for one out of the game. Its
// marker points at a nation, so an event about records shows none.
TEST_F(ScenarioEventDetailsTest, AnOutcomeOnTheTargetNamesTheEventsSubjects)
{
    StartSample();
    const std::vector<Game::Nation*> others = Others();
    ASSERT_GE(others.size(), 3u);
    const std::string several = Utf8(Game::TextTable::LookUp(Game::Keys::kEventOptionSeveralKey));
    const std::string record = Utf8(Game::TextTable::LookUp("event.fair.title"));
    const std::string first = Name(others[0]);
    const std::string ally = Name(others[2]);
    struct Case
    {
        const char* name;
        int nations;
        int records;
        bool removed;
        std::string seize;
        std::string allied;
        bool marker;
    };
    // The bracket after "Ally" names the subjects, and a second one the nation the outcome itself
    // points at. Two nations give a single bracket with the several text; two records give that
    // text in both places.
    const Case cases[] = {
        {"no subjects", 0, 0, false, "Seize", "Ally (" + ally + ")", true},
        {"one nation", 1, 0, false, "Seize (" + first + ")", "Ally (" + first + ") (" + ally + ")", true},
        {"two nations", 2, 0, false, "Seize", "Ally (" + several + ")", true},
        {"one record", 0, 1, false, "Seize (" + record + ")", "Ally (" + record + ") (" + ally + ")", false},
        {"two records", 0, 2, false, "Seize (" + several + ")", "Ally (" + several + ") (" + several + ")", false},
        {"one nation out of the game", 1, 0, true, "Seize", "Ally (" + ally + ")", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The removal is not undone, so this case has to stay last: the earlier ones need
        // others[0] in the game. The vector was filled beforehand and still holds it.
        if (c.removed)
            others[0]->MarkRemoved();
        Game::ScenarioEventDefinition* event = Event(Player());
        Game::EventStage* option = event->GetStage(0);
        // A new list takes the place of the stage's own outcomes, so the option has just the two
        // rows that are read by index below.
        option->actions = scriptrt::List<Game::NationActionDefinition*>::New();
        Game::NationActionDefinition* seize = Game::NationActionDefinition::New();
        seize->name = scriptrt::StringNew("Seize");
        seize->actsOnTarget = true;
        Game::NationActionDefinition* allied = Game::NationActionDefinition::New();
        allied->name = scriptrt::StringNew("Ally");
        allied->kind = 4;
        allied->key = scriptrt::StringNew(Game::Keys::kPopupOptionNationParameter);
        // The ally is found by its definition's key, which is how the name of others[2] gets into
        // the expected titles.
        allied->targetText = others[2]->GetDefinition()->key;
        allied->actsOnTarget = true;
        option->actions->Add(seize);
        option->actions->Add(allied);
        for (int i = 0; i < c.nations; ++i)
            event->AddSubject(ScenarioEventSubject::OfNation(others[i]));
        for (int i = 0; i < c.records; ++i)
            event->AddSubject(ScenarioEventSubject::OfRecord(Record("event.fair.title", 1)));
        Open(event);
        Game::ScenarioEventOptionItem* item = (*Popup()->optionItems)[0];
        // Asserted, not just expected, because the next lines read rows 0 and 1.
        ASSERT_EQ(2, item->GetShownRowCount());
        EXPECT_EQ(c.seize, Utf8(item->GetShownRow(0)->titleText->get_text()));
        EXPECT_EQ(c.allied, Utf8(item->GetShownRow(1)->titleText->get_text()));
        EXPECT_EQ(c.marker, Active(item->GetShownRow(0)->marker));
        CloseFully();
    }
}
} // namespace scenarioeventdetailstests
