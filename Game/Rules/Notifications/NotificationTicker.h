#pragma once

// The HUD's line of news: the newest report of the feed (unless the nation it is about has left the game),
// and a counter of the further reports. Its labels are game objects shown and hidden here, their texts
// written to the interface kit's label on each (kept here too); its show animation plays forward while a
// report is shown and backward once none is.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
}

namespace WidgetKit
{
class KitTween;
}

namespace Game
{
class Notification;
class NotificationManager;
class TextTable;

class NotificationTicker : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NotificationTicker)
public:
    // Scene data.
    VantoEngine::GameObject* titleLabel = nullptr;
    VantoEngine::GameObject* counterLabel = nullptr;
    WidgetKit::KitTween* showAnimation = nullptr;

    // The session's notification manager and the text table.
    void Awake();
    // The counter shows the further reports when there is more than one; the title the newest report
    // unless its nation is gone.
    void Update();
    // A dated report: its title's text followed by its date line, filled with the two payloads (a
    // missing first one as the empty text), or that text as it stands when it cannot be filled; any
    // other record: its title's text.
    scriptrt::String* FormatText(Notification* notification);

    Notification* GetCurrent() const { return current; }
    scriptrt::String* GetTitleText() const { return titleText; }
    scriptrt::String* GetCounterText() const { return counterText; }

    Notification* current = nullptr;
    NotificationManager* manager = nullptr;
    TextTable* textTable = nullptr;
    scriptrt::String* titleText = nullptr;
    scriptrt::String* counterText = nullptr;
    // Which way the show animation was last played: started only when that changes, so that a finished
    // play is not restarted (and its end announced again) every frame.
    int32_t shownDirection = 0;
    // The report whose line titleText holds.
    Notification* formattedNotification = nullptr;
    // The report whose title could not be formatted, logged once while it stays the one shown.
    Notification* failedNotification = nullptr;
};
} // namespace Game
