#pragma once

// The session's progress track drawn: a bar that follows the progress value, one marker per stage
// along the bar at the stage's position with a stem one row longer per stage, a highlight on the
// current stage's marker, the current stage's effects as rows, and a label with a stage's name.
// Markers are made once, from the stages of the first refresh. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PlayerNationPanel.h"

namespace VantoEngine
{
class Behaviour;
class RectTransform;
namespace UI
{
class LayoutElement;
class Slider;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ActionEffectRow;
class ProgressStageMarker;
class WorldMeter;
class WorldMeterStage;

class ProgressTrackPanel : public PlayerNationPanel
{
    SCRIPTRT_MANAGED_CLASS(ProgressTrackPanel)
public:
    // Scene data.
    VantoEngine::UI::Slider* bar = nullptr;
    ProgressStageMarker* markerTemplate = nullptr;
    VantoEngine::RectTransform* markerParent = nullptr;
    VantoEngine::UI::LayoutElement* column = nullptr;
    float rowHeight = 40.0f;
    ActionEffectRow* effectRowTemplate = nullptr;
    VantoEngine::GameObject* effectRowParent = nullptr;
    float xOffset = 0.0f;
    // State.
    scriptrt::List<ActionEffectRow*>* effectRows = nullptr;
    scriptrt::List<ProgressStageMarker*>* markers = nullptr;
    WorldMeter* track = nullptr;
    bool built = false;

    void Construct();
    void SetUpPanel() override { Build(); }

    void Build();
    // Builds on the first call; afterwards the bar follows the progress. The marker count.
    int32_t Refresh();
    int32_t GetMarkerCount() const { return markers->Count(); }
    ProgressStageMarker* CreateMarker(WorldMeterStage* stage, float x, float y);
    // A clone of the template placed directly at (x, y), without a stem.
    ProgressStageMarker* CreateMarkerAt(WorldMeterStage* stage, float x, float y);
    void ShowStageEffects(WorldMeterStage* stage);

    scriptrt::List<ProgressStageMarker*>* GetMarkers() const { return markers; }
};

class ProgressStageMarker : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ProgressStageMarker)
public:
    // Scene data.
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::Behaviour* highlight = nullptr;
    VantoEngine::RectTransform* stem = nullptr;
    // State.
    WorldMeterStage* stage = nullptr;
    ProgressTrackPanel* panel = nullptr;
    VantoEngine::RectTransform* rect = nullptr;
    WorldMeter* track = nullptr;

    // Engine messages.
    void Start() { Prepare(); }
    void OnDestroy();

    void SetStage(WorldMeterStage* value);
    // Subscribes once to the track's stage changes and follows its current stage.
    void Prepare() override;
    void OnStageChanged(WorldMeterStage* current);

    WorldMeterStage* GetStage() const { return stage; }
    ProgressTrackPanel* GetPanel() const { return panel; }
    void SetPanel(ProgressTrackPanel* value) { panel = value; }
};

class StageNameLabel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(StageNameLabel)
public:
    // Scene data.
    VantoEngine::UI::Text* label = nullptr;
    // State.
    WorldMeterStage* stage = nullptr;

    void SetStage(WorldMeterStage* value);
    void Refresh();
};
} // namespace Game
