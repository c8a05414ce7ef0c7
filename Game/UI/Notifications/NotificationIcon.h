#pragma once

// The base of the HUD's notification icons: binds one posted notification (with the session's manager,
// text table and player nation), shows its kind's icon, runs the notification's action on a click and
// fills the shared tooltip panel with the kind's title and the kept lines. A progress image, when the
// scene gives one, shows a fraction. The HUD's icon strip (NotificationIconStrip) makes one icon per alert
// that an icon class Shows. Main thread only.

#include "Game/Model/Base/GameList.h"
#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Image;
} // namespace VantoEngine::UI

namespace Game
{
class Nation;
class Notification;
class NotificationManager;
class TextTable;

class NotificationIcon : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(NotificationIcon)
public:
    // Scene data.
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::UI::Image* progressImage = nullptr; // filled by the progress fraction
    scriptrt::String* kindKey = nullptr;             // text key of the kind's title
    // State.
    Notification* notification = nullptr;
    Nation* playerNation = nullptr;
    NotificationManager* manager = nullptr;
    TextTable* textTable = nullptr;
    GameList<scriptrt::String*> tooltipLines;

    // Whether the HUD's icon strip shows the notice with an icon of this class (none in the base).
    virtual bool Shows(Notification* notice);
    // Binds the notification; the kind's icon comes from the manager's icon set when it has one.
    virtual void Setup(Notification* bound);
    // Runs the notification's action.
    virtual void Click();
    // Clears the panel, shows the kind's title and the kept lines; true when the panel was filled.
    virtual bool ShowTooltip();
    // One tooltip line per text.
    void AddTooltipLines(const GameList<scriptrt::String*>& lines);
    // The kept tooltip lines become the text's lines (split at the line separator).
    void KeepTooltipLines(scriptrt::String* text);
    // The shown tooltip is filled again when it belongs to this icon; nothing without a tooltip panel.
    void RefreshOwnTooltip();

    bool FillTooltip() override { return ShowTooltip(); }
    // Engine message: the tooltip's timer, then the icon's per-frame refresh (Refresh, nothing in the base).
    void Update();

    Notification* GetNotification() const { return notification; }
    // The kind's title in the text table; the key itself without a table, empty without a key.
    scriptrt::String* GetKindText() const;
    // 0 without a progress image.
    float GetProgress();
    void SetProgress(float value);
};
} // namespace Game
