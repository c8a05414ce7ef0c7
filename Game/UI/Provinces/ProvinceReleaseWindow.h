#pragma once

// The small window shown while the player picks provinces of the own nation on the map to release
// them as new nations: the map in the province-selection mode (each click toggles a province), one of
// the clock's holds taken and the time bar's buttons off, a label with the total cost of the picks,
// and the confirm and cancel buttons. An animated kit window. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/TweenedWindow.h"

namespace Game
{
class GameClock;
class ProvinceSelection;
class ScreenRegistry;
class TextTable;

class ProvinceReleaseWindow : public TweenedWindow
{
    SCRIPTRT_MANAGED_CLASS(ProvinceReleaseWindow)
public:
    // Scene data.
    VantoEngine::GameObject* contentObject = nullptr; // the cost label follows only while it is shown
    VantoEngine::GameObject* confirmObject = nullptr; // shown while a province is picked
    WidgetKit::KitLabel* costLabel = nullptr;
    scriptrt::String* textKey = nullptr; // the cost format text, its first placeholder the cost
    // State.
    // From opening to the first confirm or cancel: a later tap (the window fading out) or call finds the
    // clock and the map in other hands.
    bool picking = false;
    // The opening takes one of the clock's holds and holds the time bar's buttons off until its confirm
    // or cancel (or the window's end).
    bool holdsClock = false;
    bool holdsTimeButtons = false;
    // The cost the label shows; none before the first write of an opening, so that 0 is written too.
    int32_t shownCost = kNoCostShown;
    ProvinceSelection* mode = nullptr;
    TextTable* textTable = nullptr;
    scriptrt::String* formatText = nullptr;
    GameClock* clock = nullptr;

    static constexpr int32_t kNoCostShown = -1;

    // The screen registry's slot, the text table, a new province selection and the session's clock.
    void Register(ScreenRegistry& registry);
    // Opening (from hidden or closing): the content reset, the clock held, the format looked up and
    // the selection started for the player's nation; then the window opens. An open window stays as it is.
    void Show() override;
    // The picked provinces released as nations (when none can be, the picks are dropped), the clock's
    // hold given back, the window closed. Once per opening, as is Cancel.
    void Confirm();
    // The picks dropped, the clock's hold given back, the window closed.
    void Cancel();
    // Every frame while the content shows: the confirm button shown while a province is picked, the label
    // rewritten when the total cost changed.
    void Update();
    void OnDestroy();

    ProvinceSelection* GetMode() const { return mode; }
    void SetMode(ProvinceSelection* value) { mode = value; }
    scriptrt::String* GetTextKey() const { return textKey; }
    void SetTextKey(scriptrt::String* value) { textKey = value; }
    TextTable* GetTextTable() const { return textTable; }
    void SetTextTable(TextTable* value) { textTable = value; }
    scriptrt::String* GetFormatText() const { return formatText; }
    void SetFormatText(scriptrt::String* value) { formatText = value; }
    GameClock* GetClock() const { return clock; }
    void SetClock(GameClock* value) { clock = value; }

private:
    void Open();
    void Finish();
    void ReleaseHolds();
};
} // namespace Game
