#pragma once

// Designer settings per notification type id, and whether a type id may be raised in the current
// scenario: a scenario that restricts notifications suppresses the ids whose entry says so.

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class NotificationSettingsEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NotificationSettingsEntry)
public:
    static NotificationSettingsEntry* New(int32_t id, bool restrictedOff);

    int32_t GetId() const { return id; }
    bool IsRestrictedOff() const { return restrictedOff; }

    int32_t id = 0;
    bool restrictedOff = false; // suppressed where the scenario restricts notifications
};

class NotificationSettingsTable : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NotificationSettingsTable)
public:
    // Indexes the entries by id; of two entries with one id the first is kept.
    void Awake();

    // The id's entry, or a new default one (not stored) when it has none.
    NotificationSettingsEntry* GetEntry(int32_t id);
    // True unless the scenario restricts notifications and the id's entry is restricted off.
    bool IsEnabled(int32_t id);

    // What the session wires from the current scenario (its restriction flag).
    void SetScenarioRestrictsNotifications(bool restricts) { m_ScenarioRestricts = restricts; }
    bool ScenarioRestrictsNotifications() const { return m_ScenarioRestricts; }

    scriptrt::List<NotificationSettingsEntry*>* entries = nullptr;

private:
    using EntriesById =
        std::unordered_map<int32_t, NotificationSettingsEntry*, std::hash<int32_t>, std::equal_to<int32_t>,
                           GameListAllocator<std::pair<const int32_t, NotificationSettingsEntry*>>>;
    EntriesById m_EntriesById;
    bool m_ScenarioRestricts = false;
};
} // namespace Game
