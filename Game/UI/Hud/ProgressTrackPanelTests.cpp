// The progress track panel over the session's meter: markers at their stage positions plus the offset,
// stems one row longer per stage, a hidden stage's row kept with a marker of scale zero, the highlight
// following the stage changes (none without a current stage), the effect rows and their parent, and the
// bar following the meter's value.
#include <gtest/gtest.h>

#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/WorldMeter/WorldMeter.h"
#include "Game/UI/Hud/ProgressTrackPanel.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "Game/UI/Projects/ActionEffectRow.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/LayoutElement.h"

namespace progresstrackpaneltests
{
using Game::ProgressStageMarker;
using Game::ProgressTrackPanel;
using Game::WorldMeter;
using Game::WorldMeterStage;
using VantoEngine::GameObject;

// Together with the offset this gives round positions to check: a stage at 0.5 sits at 400 * 0.5 +
// 8 = 208.
constexpr float kBarWidth = 400.0f;
constexpr float kOffset = 8.0f;
// Not zero, so the test can tell a column that grows from its own height from one whose height is
// overwritten.
constexpr float kColumnStart = 10.0f;

// Sets up a meter whose stages are supplied by hand. A test adds its stages first, then calls
// Panel, then refreshes, because the markers are made from the stages present at the first
// refresh.
class ProgressTrackPanelTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
        GameObject* meterObject = Keep(GameObject::New(scriptrt::StringNew("Meter")));
        // The object is made inactive before the meter is added and stays so; the tests write the
        // meter's fields and raise its event themselves.
        meterObject->SetActive(false);
        m_Meter = meterObject->AddComponent<WorldMeter>();
        m_Meter->stages = scriptrt::List<WorldMeterStage*>::New();
        m_Session->SetWorldMeter(m_Meter);
        m_Canvas = ScreenCanvas("TrackCanvas");
    }

    void TearDown() override
    {
        // The session lets go of the meter before the base fixture takes its objects down.
        m_Session->SetWorldMeter(nullptr);
        HudTest::TearDown();
    }

    // Appends to the meter's list, so the order of the calls is the order of the markers, and the
    // first stage made has marker 0 and the shortest stem.
    WorldMeterStage* Stage(float position, bool hidden = false)
    {
        WorldMeterStage* stage = WorldMeterStage::New();
        stage->threshold = position;
        stage->textKey = scriptrt::StringNew("Stage");
        stage->hideMarker = hidden ? 1 : 0;
        m_Meter->stages->Add(stage);
        return stage;
    }

    // The key doubles as the name, so a test can look for the key in the row's text.
    static Game::NationActionDefinition* Effect(int32_t kind, const char* key)
    {
        Game::NationActionDefinition* effect = Game::NationActionDefinition::New();
        effect->kind = kind;
        effect->key = scriptrt::StringNew(key);
        effect->name = scriptrt::StringNew(key);
        return effect;
    }

    // Builds the panel and its templates by hand. The holder stays inactive while the fields are
    // filled in and is activated last, so the panel is complete when it becomes active.
    ProgressTrackPanel* Panel()
    {
        GameObject* templates = Game::Authoring::RectObject("Templates", m_Canvas->get_transform());
        // The templates sit under an inactive parent, so they are not shown themselves; clones are
        // moved to the panel's own parents.
        templates->SetActive(false);
        GameObject* markerObject = Game::Authoring::RectObject("Marker", templates->get_transform());
        Game::Authoring::Place(markerObject, {0, 0, 8, 8});
        auto* marker = markerObject->AddComponent<ProgressStageMarker>();
        marker->highlight = Game::Authoring::Panel("Highlight", markerObject->get_transform(), {0, 0, 8, 8}, {});
        // Off in the template, so a lit highlight in a test was switched on by the marker.
        marker->highlight->set_enabled(false);
        marker->stem = Game::Authoring::RectOf(Game::Authoring::RectObject("Stem", markerObject->get_transform()));
        // The width of 2 must survive in the clones, while the height of 1 is replaced by the row
        // distance.
        marker->stem->set_sizeDelta({2.0f, 1.0f});
        marker->nameLabel = Game::Authoring::Label("Name", markerObject->get_transform(), {0, 0, 60, 16}, "");
        GameObject* rowObject = Game::Authoring::RectObject("EffectRow", templates->get_transform());
        auto* row = rowObject->AddComponent<Game::ActionEffectRow>();
        row->nameText = Game::Authoring::Label("Name", rowObject->get_transform(), {0, 0, 100, 16}, "");

        GameObject* holder = Game::Authoring::RectObject("Track", m_Canvas->get_transform());
        holder->SetActive(false);
        auto* panel = holder->AddComponent<ProgressTrackPanel>();
        panel->bar =
            Game::Authoring::RectObject("Bar", holder->get_transform())->AddComponent<VantoEngine::UI::Slider>();
        GameObject* markers = Game::Authoring::RectObject("Markers", holder->get_transform());
        Game::Authoring::Place(markers, {0, 0, kBarWidth, 20});
        panel->markerParent = Game::Authoring::RectOf(markers);
        panel->column = holder->AddComponent<VantoEngine::UI::LayoutElement>();
        panel->column->set_preferredHeight(kColumnStart);
        panel->markerTemplate = marker;
        panel->effectRowTemplate = row;
        panel->effectRowParent = Game::Authoring::RectObject("Effects", holder->get_transform());
        panel->xOffset = kOffset;
        holder->SetActive(true);
        return panel;
    }

    static float MarkerX(ProgressStageMarker* marker)
    {
        return static_cast<VantoEngine::RectTransform*>(marker->get_transform())->get_anchoredPosition().x;
    }

    // One flag per marker in stage order, so a test compares the whole pattern and also notices a
    // second marker left lit.
    static std::vector<bool> Highlighted(const ProgressTrackPanel* panel)
    {
        std::vector<bool> lit;
        for (int32_t i = 0; i < panel->GetMarkerCount(); ++i)
            lit.push_back((*panel->GetMarkers())[i]->highlight->get_enabled());
        return lit;
    }

    WorldMeter* m_Meter = nullptr;
    GameObject* m_Canvas = nullptr;
};

TEST_F(ProgressTrackPanelTest, MarkersSitAtTheirPositionsPlusTheOffsetAndAHiddenStageKeepsItsRow)
{
    Stage(0.0f);
    Stage(0.5f, true);
    Stage(1.0f);
    ProgressTrackPanel* panel = Panel();

    ASSERT_EQ(3, panel->Refresh()) << "the first refresh builds";
    // A second build would be noticed in the column's height below, which would have grown twice.
    EXPECT_EQ(3, panel->Refresh()) << "and only the first";

    // Worked out, the positions are 8, 208 and 408. The stems of 40, 80 and 120 follow from the
    // panel's default row height of 40.
    const float xs[] = {kOffset, kBarWidth * 0.5f + kOffset, kBarWidth + kOffset};
    const float stems[] = {40.0f, 80.0f, 120.0f};
    for (int32_t i = 0; i < 3; ++i)
    {
        ProgressStageMarker* marker = (*panel->GetMarkers())[i];
        EXPECT_FLOAT_EQ(xs[i], MarkerX(marker)) << "marker " << i;
        EXPECT_FLOAT_EQ(stems[i], marker->stem->get_sizeDelta().y) << "stem " << i;
        EXPECT_FLOAT_EQ(2.0f, marker->stem->get_sizeDelta().x) << "the stem keeps its width";
    }
    // The hidden middle stage is scaled to nothing but still counts as a row: its own stem is 80
    // and the next stage's is 120, not 80.
    EXPECT_FLOAT_EQ(0.0f, (*panel->GetMarkers())[1]->get_transform()->get_localScale().x);
    EXPECT_FLOAT_EQ(1.0f, (*panel->GetMarkers())[2]->get_transform()->get_localScale().x);
    // Three stages add four rows: 10 + 40 * 4 = 170.
    EXPECT_FLOAT_EQ(kColumnStart + 40.0f * 4.0f, panel->column->get_preferredHeight());
}

TEST_F(ProgressTrackPanelTest, TheHighlightFollowsTheStageChangesAndNoCurrentStageLightsNone)
{
    Stage(0.0f);
    WorldMeterStage* second = Stage(0.6f);
    ProgressTrackPanel* panel = Panel();
    panel->Refresh();
    Driver().Frames(1); // the markers' start subscribes them

    // The meter has not been given a current stage, so the markers' own query on starting lights
    // none.
    EXPECT_EQ((std::vector<bool>{false, false}), Highlighted(panel));

    // The event is raised directly and the meter's value stays as it is, so the highlight has to
    // come from the stage passed along.
    m_Meter->StageChanged.Raise(second);
    EXPECT_EQ((std::vector<bool>{false, true}), Highlighted(panel));

    // A null stage has to switch off the marker lit just before.
    m_Meter->StageChanged.Raise(nullptr);
    EXPECT_EQ((std::vector<bool>{false, false}), Highlighted(panel));
}

TEST_F(ProgressTrackPanelTest, EffectRowsShowTheStagesEffectsAndTheirParentHidesWhenNoneHasAnythingToShow)
{
    // A key from the list of hidden parameters, used with the bloc action kind, makes an effect
    // whose row has nothing to show.
    const char* hidden = Game::Keys::kActionRowHiddenParameters[0];
    WorldMeterStage* quiet = Stage(0.0f);
    quiet->actions->Add(Effect(Game::ActionMessageItem::kBlocActionKind, hidden));
    quiet->actions->Add(Effect(Game::ActionMessageItem::kBlocActionKind, hidden));
    WorldMeterStage* loud = Stage(0.5f);
    loud->actions->Add(Effect(3, "Tax"));
    ProgressTrackPanel* panel = Panel();
    panel->Refresh();

    panel->ShowStageEffects(quiet);
    // The effects panel hides even though the stage has two effects, because neither row shows
    // anything. The rows are made all the same, which the count of 2 confirms.
    EXPECT_FALSE(panel->effectRowParent->get_activeSelf());
    EXPECT_EQ(2, panel->effectRows->Count());

    panel->ShowStageEffects(loud);
    EXPECT_TRUE(panel->effectRowParent->get_activeSelf());
    // Row 0, hidden a moment ago, is reused for the one effect of the louder stage; row 1 has no
    // effect left and stays hidden.
    EXPECT_TRUE((*panel->effectRows)[0]->get_gameObject()->get_activeSelf());
    EXPECT_FALSE((*panel->effectRows)[1]->get_gameObject()->get_activeSelf()) << "rows beyond the effects hide";
    EXPECT_EQ("Tax", screentestsupport::Utf8((*panel->effectRows)[0]->nameText->get_text()));
}

TEST_F(ProgressTrackPanelTest, TheBarFollowsTheMetersValueOnEachRefreshAfterTheFirst)
{
    Stage(0.0f);
    ProgressTrackPanel* panel = Panel();
    panel->Refresh();
    // Changed after the building refresh, so the next one has to take the branch that compares the
    // bar with the meter and sets it.
    m_Meter->value = 0.25f;
    panel->Refresh();
    EXPECT_FLOAT_EQ(0.25f, panel->bar->get_value());
}
} // namespace progresstrackpaneltests
