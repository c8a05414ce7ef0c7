#pragma once

// The window of one scenario event with options: the title (the event's title format with its target
// nation's name), the text, the picture, a header naming the target nation when it is not the
// player's, and one option item per option, stacked by a grid in a container that sizes itself to them
// once per opening. Choosing an option applies it for the event's nation through the event manager and
// closes the window. Items are made as events need them and reused; surplus ones are only deactivated.
// With a mouse the option buttons wait half a second of real time after each showing, so that a click
// meant for what was under the window does not answer the event unread; a touch screen has no such
// stray click. Tapping the header takes the map's camera to that nation's capital. Each frame the popup
// fits its height to its options, up to the screen's height less a margin above and below (and, with
// touch input, the display settings' maximum height); options beyond that scroll under a bar that
// widens the popup, and each showing starts at the first option.
// Between the text and the options a block lists what the event is about (its nations, or its records),
// the player's three levels when the event is the player's and asks for them, and per subject its
// relation to the event's nation or its record's effects when the event asks for details; the popup's
// height counts that block too, and a block taller than the room it leaves the options is dragged to
// scroll. Its rows are made as events need them and reused.

#include <cstdint>

#include "Game/UI/Foundation/TweenedWindow.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
class RectTransform;
} // namespace VantoEngine

namespace VantoEngine::UI
{
class Image;
class ScrollRect;
class Scrollbar;
} // namespace VantoEngine::UI

namespace WidgetKit
{
class KitGrid;
class KitLabel;
class KitTexture;
} // namespace WidgetKit

namespace Game
{
class ContentSizeLayout;
class EventStage;
class EventSubjectRow;
class LevelPairLabel;
class NationRelationRow;
class RecordEffectRow;
class ScenarioEventDefinition;
class ScenarioEventManager;
class ScenarioEventOptionItem;
class ScenarioEventPopupHolder;
class Nation;
class NationDefinition;

class ScenarioEventPopup : public TweenedWindow
{
    SCRIPTRT_MANAGED_CLASS(ScenarioEventPopup)
public:
    // Scene data.
    WidgetKit::KitLabel* eventTitleLabel = nullptr;
    WidgetKit::KitTexture* picture = nullptr;
    WidgetKit::KitLabel* textLabel = nullptr;
    WidgetKit::KitGrid* grid = nullptr;
    VantoEngine::GameObject* optionPrefab = nullptr;
    ContentSizeLayout* container = nullptr;
    VantoEngine::Vector3 colliderSize{};
    VantoEngine::GameObject* targetHeader = nullptr;
    WidgetKit::KitLabel* targetNameLabel = nullptr;
    VantoEngine::UI::Image* targetFlag = nullptr;
    float buttonDelay = 0.5f;                         // seconds of real time
    VantoEngine::RectTransform* optionView = nullptr; // clips the options; its height is fitted
    VantoEngine::UI::Scrollbar* scrollbar = nullptr;  // value 1 at the first option
    float margin = 24.0f;                             // kept free above and below the popup
    float chromeHeight = 188.0f;                      // the popup less its options' view
    float narrowWidth = 500.0f;
    float wideWidth = 520.0f; // with the scroll bar
    // The block between the text and the options, hung from its top: a view of the height the options
    // leave it, over the content that holds its parts, which scrolls when the parts are taller. Each part
    // is a container whose rows hang from its top, one row height apart.
    VantoEngine::RectTransform* details = nullptr;
    VantoEngine::RectTransform* detailsContent = nullptr;
    VantoEngine::UI::ScrollRect* detailsScroll = nullptr;
    VantoEngine::GameObject* nationSubjectsObject = nullptr;
    EventSubjectRow* nationSubjectPrefab = nullptr;
    VantoEngine::GameObject* recordSubjectsObject = nullptr;
    EventSubjectRow* recordSubjectPrefab = nullptr;
    VantoEngine::GameObject* levelsObject = nullptr;
    LevelPairLabel* levelLabelA = nullptr;
    LevelPairLabel* levelLabelB = nullptr;
    LevelPairLabel* levelLabelC = nullptr;
    VantoEngine::GameObject* relationsObject = nullptr;
    NationRelationRow* relationRowPrefab = nullptr;
    VantoEngine::GameObject* recordEffectsObject = nullptr;
    RecordEffectRow* recordEffectRowPrefab = nullptr;
    float subjectRowHeight = 24.0f;
    float levelLineHeight = 18.0f;
    float detailRowHeight = 24.0f;
    // State.
    scriptrt::List<EventSubjectRow*>* nationSubjectRows = nullptr;
    scriptrt::List<EventSubjectRow*>* recordSubjectRows = nullptr;
    scriptrt::List<NationRelationRow*>* relationRows = nullptr;
    scriptrt::List<RecordEffectRow*>* recordEffectRows = nullptr;
    float detailsHeight = 0.0f; // of the block's shown parts
    scriptrt::List<ScenarioEventOptionItem*>* optionItems = nullptr;
    ScenarioEventDefinition* shownEvent = nullptr;
    bool laidOut = false;
    bool layoutPending = false;
    Nation* focusNation = nullptr;
    float buttonsReadyAt = 0.0f;
    bool buttonsWaiting = false;
    int32_t scrollResetFrames = 0;

    void Construct();
    void Update();

    // Fills the window (it does not open it).
    void ShowEvent(ScenarioEventDefinition* event);
    // The target header: shown with the target's name and flag unless the target is the player's nation.
    void ShowTarget(Nation* target, NationDefinition* definition);
    // The block's parts for the shown event, stacked from its top; detailsHeight is what they take.
    void ShowDetails(ScenarioEventDefinition* event);
    void AddOptionItems(int32_t count);
    void AddOptionItem();
    static ScenarioEventManager* GetEventManager();
    void RegisterWith(ScenarioEventPopupHolder* holder);
    // The option of the shown event for its nation, then the window closes.
    void ChooseOption(EventStage* option);
    // Every shown option's button takes clicks again.
    void EnableOptionButtons();
    // The option buttons take clicks (the delay after the showing is over, or none was due).
    bool AreOptionsReady() const { return !buttonsWaiting; }
    // The target nation when it is not the player's, else none.
    Nation* GetFocusNation() const { return focusNation; }
    // The target header's button: the map camera goes to the focus nation's capital.
    void FocusTarget();

    void ResetContent() override;
    void OnTweenFinished() override;
    void Close() override;
    void Layout();
    bool NeedsLayout() const { return layoutPending && !laidOut; }
    // The popup's size from its options and the screen's height, the options placed under the bar.
    void FitHeight();
    // The options' view back at the first option on each of the next two frames (the bar's handle
    // settles over the first of them).
    void StartScrollReset() { scrollResetFrames = 2; }
    bool Scrolls() const;
    ScenarioEventDefinition* GetShownEvent() const { return shownEvent; }
    int32_t GetOptionItemCount() const { return optionItems != nullptr ? optionItems->Count() : 0; }
};

// The scene's link from the event manager's player events to the popup: the window registers here,
// and the screens' hook opens it for each event with options while the holder lives.
class ScenarioEventPopupHolder : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScenarioEventPopupHolder)
public:
    ScenarioEventPopup* popup = nullptr;
    static ScenarioEventPopupHolder* current;

    void Awake() { current = this; }
    void OnDestroy();
    // The holder awake last that still lives, or none.
    static ScenarioEventPopupHolder* GetCurrent();
    // Fills and opens the popup for an event with options; false when there is no popup to show it.
    static bool OpenFor(ScenarioEventDefinition* event);
    // The popup is open (or opening) on the event.
    static bool IsShowing(const ScenarioEventDefinition* event);
};
} // namespace Game
