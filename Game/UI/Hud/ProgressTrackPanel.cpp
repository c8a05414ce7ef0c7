/*
 * Draws the session's WorldMeter as a bar with stage markers and a list of the current stage's
 * effects. The panel builds a marker for each stage and hands it the stage and itself; the marker
 * then subscribes to the meter's StageChanged when it is prepared. A stage change therefore
 * reaches the markers first: they compare it with their own stage for the highlight and pass it on
 * to the panel, which fills its effect rows. The bar does not listen to the event and moves when
 * Refresh is called.
 */
#include "Game/UI/Hud/ProgressTrackPanel.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/WorldMeter/WorldMeter.h"
#include "Game/UI/Projects/ActionEffectRow.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/LayoutElement.h"

namespace Game
{
namespace
{
// Both links go through Checked::Ref with a name for what is missing, so callers use the track
// without a null test of their own.
WorldMeter* SessionProgressTrack()
{
    return &Checked::Ref(Checked::Ref(GameSession::GetCurrent(), "the game session").GetWorldMeter(),
                         "the session's progress track");
}

// The stage must not be null: its text key is read at once, and the callers test it first.
scriptrt::String* ProgressStageName(const WorldMeterStage* stage)
{
    return TextTable::LookUp(stage->textKey);
}

// A plain function, so that Add and Remove can be given the same pointer. The cast holds because
// this file registers it for ProgressStageMarker objects alone.
void MeterStageChanged(scriptrt::ManagedObject* listener, WorldMeterStage* stage)
{
    static_cast<ProgressStageMarker*>(listener)->OnStageChanged(stage);
}
} // namespace

// The lists exist from construction on, so the marker count can be asked for and effects shown
// before anything is built.
void ProgressTrackPanel::Construct()
{
    effectRows = scriptrt::List<ActionEffectRow*>::New();
    markers = scriptrt::List<ProgressStageMarker*>::New();
}

void ProgressTrackPanel::Build()
{
    markers->Clear();
    track = SessionProgressTrack();
    scriptrt::List<WorldMeterStage*>* stages = track->GetStages();
    const int32_t count = stages != nullptr ? stages->Count() : 0;
    const float width = Checked::Ref(markerParent, "the marker parent").get_rect().get_width();
    VantoEngine::UI::LayoutElement& grown = Checked::Ref(column, "the stage column");
    // Adds to the height the column already has, one row per stage and one more: a column of 10
    // with 3 stages and rows of 40 becomes 10 + 40 * 4 = 170. Without stages it still grows by one
    // row.
    grown.set_preferredHeight(grown.get_preferredHeight() + rowHeight * static_cast<float>(count + 1));
    for (int32_t i = 0; i < count; ++i)
    {
        WorldMeterStage* stage = (*stages)[i];
        // The threshold is a share of the parent's width: at width 400 and offset 8, a threshold
        // of 0.5 lands at 208. Stems start at one row, so the first three are 40, 80 and 120 long
        // with rows of 40.
        markers->Add(CreateMarker(stage, width * stage->threshold + xOffset, rowHeight * static_cast<float>(i + 1)));
    }
    built = true;
}

int32_t ProgressTrackPanel::Refresh()
{
    // The track is known only once the panel is built, so the bar is left alone on the building
    // call. Later calls set it only if the value differs.
    if (!built)
        Initialise();
    else if (VantoEngine::IsAlive(bar) && bar->get_value() != track->GetValue())
        bar->set_value(track->GetValue());
    return GetMarkerCount();
}

ProgressStageMarker* ProgressTrackPanel::CreateMarker(WorldMeterStage* stage, float x, float y)
{
    ProgressStageMarker* marker = VantoEngine::Object::Instantiate<ProgressStageMarker>(markerTemplate);
    auto* transform = static_cast<VantoEngine::RectTransform*>(marker->get_transform());
    transform->SetParent(markerParent, false);
    // A hidden stage keeps its row but its marker takes no room and cannot be seen.
    const float scale = stage->hideMarker != 0 ? 0.0f : 1.0f;
    transform->set_localScale({scale, scale, scale});
    // The panel and the stage are set before Refresh, since OnStageChanged needs the one to pass
    // effects on and the other to decide the highlight.
    marker->SetPanel(this);
    transform->set_anchoredPosition({x, 0.0f});
    // The row distance y goes into the stem's length, not the marker's position, which stays at 0;
    // the template's stem width is kept.
    if (VantoEngine::IsAlive(marker->stem))
        marker->stem->set_sizeDelta({marker->stem->get_sizeDelta().x, y});
    marker->SetStage(stage);
    marker->Refresh();
    return marker;
}

// Unlike CreateMarker it uses y as the position, ignores the stage's hideMarker and does not
// refresh the marker.
ProgressStageMarker* ProgressTrackPanel::CreateMarkerAt(WorldMeterStage* stage, float x, float y)
{
    ProgressStageMarker* marker = VantoEngine::Object::Instantiate<ProgressStageMarker>(markerTemplate);
    auto* transform = static_cast<VantoEngine::RectTransform*>(marker->get_transform());
    transform->SetParent(markerParent, false);
    transform->set_localScale({1.0f, 1.0f, 1.0f});
    transform->set_anchoredPosition({x, y});
    marker->SetPanel(this);
    marker->SetStage(stage);
    return marker;
}

void ProgressTrackPanel::ShowStageEffects(WorldMeterStage* stage)
{
    scriptrt::List<NationActionDefinition*>* effects = stage != nullptr ? stage->actions : nullptr;
    const int32_t count = effects != nullptr ? effects->Count() : 0;
    // Rows are made when a stage has more effects than any before it and are then reused. After a
    // stage with 2 effects, one with 1 fills row 0 and hides row 1.
    while (effectRows->Count() < count)
    {
        ActionEffectRow* row = VantoEngine::Object::Instantiate<ActionEffectRow>(effectRowTemplate);
        row->get_transform()->SetParent(Checked::Ref(effectRowParent, "the effect-row parent").get_transform(), false);
        row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        effectRows->Add(row);
    }
    bool anyShown = false;
    for (int32_t i = 0; i < effectRows->Count(); ++i)
    {
        ActionEffectRow* row = (*effectRows)[i];
        // Stays false for rows past the effect count, so leftovers hide. Show decides for the
        // others, and the parent hides when no row has anything to show, which includes a null
        // stage.
        bool shown = false;
        if (i < count)
            shown = row->Show((*effects)[i], nullptr, false, 1, 0);
        NationComponent::SetActiveIfChanged(row->get_gameObject(), shown);
        anyShown = anyShown || shown;
    }
    NationComponent::SetActiveIfChanged(effectRowParent, anyShown);
}

// A null stage is stored but leaves the name label's text as it was.
void ProgressStageMarker::SetStage(WorldMeterStage* value)
{
    stage = value;
    if (VantoEngine::IsAlive(nameLabel) && stage != nullptr)
        nameLabel->set_text(ProgressStageName(stage));
}

void ProgressStageMarker::Prepare()
{
    NationComponent::Prepare();
    rect = static_cast<VantoEngine::RectTransform*>(get_transform());
    track = SessionProgressTrack();
    // Removed before it is added, so preparing a marker again does not register it twice.
    track->StageChanged.Remove(this, &MeterStageChanged);
    track->StageChanged.Add(this, &MeterStageChanged);
    // The event reports changes only, so the stage already current has to be fetched here.
    OnStageChanged(track->GetCurrentStage());
}

void ProgressStageMarker::OnStageChanged(WorldMeterStage* current)
{
    if (current == nullptr)
    {
        if (VantoEngine::IsAlive(highlight))
            highlight->set_enabled(false);
        return;
    }
    if (VantoEngine::IsAlive(highlight))
        highlight->set_enabled(current == stage);
    // The markers of a panel all report the same change, so ShowStageEffects must give the same
    // result when repeated.
    if (VantoEngine::IsAlive(panel))
        panel->ShowStageEffects(current);
}

void ProgressStageMarker::OnDestroy()
{
    // The track is null if the marker was never prepared. Otherwise the event would keep a pointer
    // to a destroyed marker.
    if (track != nullptr)
        track->StageChanged.Remove(this, &MeterStageChanged);
}

void StageNameLabel::SetStage(WorldMeterStage* value)
{
    stage = value;
    Refresh();
}

void StageNameLabel::Refresh()
{
    if (stage != nullptr && VantoEngine::IsAlive(label))
        label->set_text(ProgressStageName(stage));
}

// Registers the scene data by name; run-time state such as track, markers and built is left out.
SCRIPTRT_CLASS(ProgressTrackPanel, "Game.dll", "Game", "ProgressTrackPanel", PlayerNationPanel)
{
    using Self = ProgressTrackPanel;
    c.AddField("bar", &Self::bar);
    c.AddField("markerTemplate", &Self::markerTemplate);
    c.AddField("markerParent", &Self::markerParent);
    c.AddField("column", &Self::column);
    c.AddField("rowHeight", &Self::rowHeight);
    c.AddField("effectRowTemplate", &Self::effectRowTemplate);
    c.AddField("effectRowParent", &Self::effectRowParent);
    c.AddField("xOffset", &Self::xOffset);
    c.AddMethod<&Self::Construct>(".ctor");
}

SCRIPTRT_CLASS(ProgressStageMarker, "Game.dll", "Game", "ProgressStageMarker", NationComponent)
{
    using Self = ProgressStageMarker;
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("highlight", &Self::highlight);
    c.AddField("stem", &Self::stem);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}

SCRIPTRT_CLASS(StageNameLabel, "Game.dll", "Game", "StageNameLabel", VantoEngine::NovaBehaviour)
{
    c.AddField("label", &StageNameLabel::label);
}
} // namespace Game
