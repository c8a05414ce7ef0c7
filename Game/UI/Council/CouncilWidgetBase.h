#pragma once

// The council screens on the widget kit: the base of their widgets (the session, its council, the
// player and the council texts' title, an information popup that closes the kit council window and
// opens it again when the popup closes) and a resolution's row (its name, its proposer's name and flag,
// the days left of a timed resolution, and the information button). Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Image;
} // namespace VantoEngine::UI

namespace WidgetKit
{
class KitLabel;
} // namespace WidgetKit

namespace Game
{
class CouncilTexts;
class CouncilWindowKit;
class GameSession;
class Nation;
class Resolution;
class ResolutionManager;

class CouncilWidgetBase : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(CouncilWidgetBase)
public:
    // Scene data.
    CouncilWindowKit* window = nullptr;
    // State.
    scriptrt::String* titleText = nullptr;
    GameSession* session = nullptr;
    ResolutionManager* manager = nullptr;
    Nation* player = nullptr;

    // The session, its council and player, then the title from the council texts' widget title key.
    void Init();
    // The council's texts; none reads every key's default.
    CouncilTexts* GetTexts() const;
    // The window closes while the popup shows; the popup's close opens it again.
    void ShowInfoPopup(scriptrt::String* text, scriptrt::String* title);
    // Nothing without a window.
    void SetWindowOpen(bool open);
    void ReopenWindow() { SetWindowOpen(true); }
};

class CouncilResolutionRow : public CouncilWidgetBase
{
    SCRIPTRT_MANAGED_CLASS(CouncilResolutionRow)
public:
    static constexpr const char* kDurationSeparator = " ";

    // Scene data.
    WidgetKit::KitLabel* nameLabel = nullptr;
    WidgetKit::KitLabel* proposerLabel = nullptr;
    VantoEngine::UI::Image* proposerFlag = nullptr;
    WidgetKit::KitLabel* durationLabel = nullptr;
    scriptrt::String* durationKey = nullptr; // none: the council texts' days key
    // State.
    bool inactive = false;
    Resolution* resolution = nullptr;

    void SetResolution(Resolution* shown);
    virtual void Refresh();
    // Inactive without a resolution or once it is no longer in force.
    void RefreshInactive();
    // Shown for a timed resolution: its days left, the separator and the duration key's text.
    void RefreshDuration();
    // The information button: the resolution's description under its name.
    void ShowInfo();
};
} // namespace Game
