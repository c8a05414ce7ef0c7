#pragma once

// Watches the player's situation and turns it into alerts: once play has begun with a player's nation
// its first tick makes the alert producers (general, war, item and module, in that order) and hands the
// war producer the wars already running; every later tick checks them in that order. It ticks with the
// clock's time group 1 and holds the thresholds the producers compare with; the notification manager
// refers to it as its settings. Main thread only.
//
// Alerts change nothing the state hash walks: a check only posts and withdraws notifications, so the
// moment a check runs within a day does not alter how the game plays.

#include <cstdint>

#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class GameSession;
class NotificationManager;
class NotificationThresholds;

class AlertMonitor : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(AlertMonitor)
public:
    static constexpr int32_t kTimeGroupId = 1;

    // The thresholds default to "never reached" when the scene sets none.
    void Awake();
    // Keeps the current session and joins the clock's group 1.
    void Start();
    // The producers are released and the war producer stops listening to the chains it follows.
    void OnDestroy();

    // Only in play: without producers, try to make them (nothing is checked on that tick); else check
    // each, in order.
    void OnTick();
    void Tick() override { OnTick(); }
    // Every producer's check, in the monitor's order.
    void CheckProducers();

    // In the playing state (3) with a player's nation: the producers are made (those of an earlier game
    // withdrawn with their alerts) and the running wars are announced to the war producer. False, with
    // nothing made, otherwise.
    bool BuildProducers();
    // A new game begins: the producers of the one before are withdrawn with their alerts, and the next
    // tick makes new ones.
    void Restart();
    bool HasProducers() const;

    NotificationThresholds* GetThresholds() const { return thresholds; }
    GameSession* GetSession() const { return session; }

    NotificationThresholds* thresholds = nullptr;

private:
    // The manager on the same object; null once it is gone.
    NotificationManager* GetManager() const;

    NotificationManager* manager = nullptr;
    GameSession* session = nullptr;
    // The last pass: the day driver's tick run and the member ticks begun then, and whether it was made
    // in a tick of the monitor's own.
    struct PassMark
    {
        uint64_t run = 0;
        uint64_t memberTicks = 0;
        bool ownTick = false;
    };
    PassMark lastPass;
};
} // namespace Game
