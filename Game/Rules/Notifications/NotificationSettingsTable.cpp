/*
 * Looks up notification settings by id and tells whether a notification is enabled. Awake indexes
 * the list of entries in a map that later lookups read, so entries added afterwards go unseen
 * until it runs again.
 */
#include "Game/Rules/Notifications/NotificationSettingsTable.h"

namespace Game
{
NotificationSettingsEntry* NotificationSettingsEntry::New(int32_t entryId, bool entryRestrictedOff)
{
    auto* made = static_cast<NotificationSettingsEntry*>(scriptrt::ObjectNew(StaticClass()));
    made->id = entryId;
    made->restrictedOff = entryRestrictedOff;
    return made;
}

void NotificationSettingsTable::Awake()
{
    if (entries == nullptr)
        entries = scriptrt::List<NotificationSettingsEntry*>::New();
    m_EntriesById.clear();
    for (int32_t i = 0; i < entries->Count(); ++i)
    {
        // Null entries are skipped, and when an id occurs twice the first entry wins, because
        // emplace does not overwrite.
        if (NotificationSettingsEntry* entry = (*entries)[i])
            m_EntriesById.emplace(entry->GetId(), entry);
    }
}

NotificationSettingsEntry* NotificationSettingsTable::GetEntry(int32_t id)
{
    const auto found = m_EntriesById.find(id);
    if (found != m_EntriesById.end())
        return found->second;
    // An unknown id gets a new default entry, so callers need no null check; it is not stored, so
    // changes to it are lost.
    return static_cast<NotificationSettingsEntry*>(scriptrt::ObjectNew(NotificationSettingsEntry::StaticClass()));
}

bool NotificationSettingsTable::IsEnabled(int32_t id)
{
    // Without scenario restrictions everything is enabled and no lookup is made.
    return !m_ScenarioRestricts || !GetEntry(id)->IsRestrictedOff();
}

SCRIPTRT_CLASS(NotificationSettingsEntry, "Game.dll", "Game", "NotificationSettingsEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("id", &NotificationSettingsEntry::id);
    c.AddField("restrictedOff", &NotificationSettingsEntry::restrictedOff);
}

SCRIPTRT_CLASS(NotificationSettingsTable, "Game.dll", "Game", "NotificationSettingsTable", VantoEngine::NovaBehaviour)
{
    c.AddField("entries", &NotificationSettingsTable::entries);
    c.AddMethod<&NotificationSettingsTable::Awake>("Awake");
}
} // namespace Game
