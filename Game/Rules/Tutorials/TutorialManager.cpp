/*
 * Decides which guide and hint are current, tells listeners about changes, and carries the flags
 * and the on/off choice through preferences and save data. Awake has to run before ids can be
 * resolved, since Request and LoadState both go through Find and the index it fills. A change is
 * stored first and raised afterwards, so a listener that asks the manager sees the new state.
 * Reading saves fills separate entries, and LoadState then copies their flags onto the real ones
 * by id.
 */
#include "Game/Rules/Tutorials/TutorialManager.h"

#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Tutorials/TutorialEntry.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A saved record is at least an empty id's count byte and its flags byte.
constexpr size_t kLeastRecordBytes = 2;
// The flags byte: bit 0 seen, bit 1 a guide the player closed. Earlier files only ever hold 0 or 1 there,
// which still means what it meant.
constexpr uint8_t kSeenFlag = 1;
// The flags combine: an entry both seen and ended is written as 3, and a stored 1 reads back as
// seen but not ended.
constexpr uint8_t kEndedFlag = 2;

scriptrt::String* EnabledKey()
{
    return scriptrt::StringNew(Keys::kTutorialsEnabledKey);
}

// A null entry still writes a record, with flags 0, so the number of records matches the count
// written before them.
void WriteRecord(BinaryWriter& writer, const TutorialEntry* entry)
{
    writer.WriteText(entry != nullptr ? entry->id : nullptr);
    uint8_t flags = 0;
    if (entry != nullptr && entry->seen)
        flags |= kSeenFlag;
    if (entry != nullptr && entry->ended)
        flags |= kEndedFlag;
    writer.WriteByte(flags);
}

// The count and the records after it, as entries carrying only id and flags.
void ReadRecords(BinaryReader& reader, scriptrt::List<TutorialEntry*>& into)
{
    const int32_t count = reader.ReadCount(kLeastRecordBytes);
    // The loop stops once the reader has failed, but the record that failed has already been added
    // by then. Callers must therefore check Failed() before they use the list.
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        TutorialEntry* entry = TutorialEntry::New();
        entry->id = reader.ReadText();
        const uint8_t flags = reader.ReadByte();
        entry->seen = (flags & kSeenFlag) != 0;
        entry->ended = (flags & kEndedFlag) != 0;
        into.Add(entry);
    }
}
} // namespace

TutorialScreens TutorialManager::Screens;

TutorialState* TutorialState::New(bool enabled)
{
    auto* state = static_cast<TutorialState*>(scriptrt::ObjectNew(StaticClass()));
    state->enabled = enabled;
    state->entries = scriptrt::List<TutorialEntry*>::New();
    return state;
}

void TutorialState::Write(BinaryWriter& writer) const
{
    writer.WriteBool(enabled);
    const int32_t count = entries != nullptr ? entries->Count() : 0;
    writer.WriteInt32(count);
    for (int32_t i = 0; i < count; ++i)
        WriteRecord(writer, (*entries)[i]);
}

// Mirrors Write: the choice first, then the count and the records. Save and Load put the choice
// last, so bytes of one form can't be read as the other.
TutorialState* TutorialState::Read(BinaryReader& reader)
{
    TutorialState* state = New(reader.ReadBool());
    ReadRecords(reader, *state->entries);
    return reader.Failed() ? nullptr : state;
}

TutorialManager::TutorialManager()
{
    entries = scriptrt::List<TutorialEntry*>::New();
}

void TutorialManager::Awake()
{
    // TryAdd below keeps what is already there, so without this a repeated Awake would go on
    // answering with the earlier entries.
    byId.Clear();
    if (entries == nullptr)
        entries = scriptrt::List<TutorialEntry*>::New();
    TextTable* table = TextTable::GetInstance();
    for (int32_t i = 0; i < entries->Count(); ++i)
    {
        TutorialEntry* entry = (*entries)[i];
        // An entry without an id is neither indexed nor localised.
        if (entry == nullptr || entry->id == nullptr)
            continue;
        // A later entry with the same id is still localised, but Find does not return it.
        byId.TryAdd(entry->id, entry);
        if (VantoEngine::IsAlive(table))
            entry->Localize(*table);
    }
    // The stored preference replaces the value the scene gave to this field.
    enabled = IsEnabledInPreferences();
}

TutorialManager* TutorialManager::OfSession()
{
    const GameSession* session = GameSession::GetCurrent();
    TutorialManager* manager = session != nullptr ? session->GetTutorialManager() : nullptr;
    // The session can still hold a pointer to a manager the engine has destroyed, so a null test
    // alone is not enough.
    return VantoEngine::IsAlive(manager) ? manager : nullptr;
}

bool TutorialManager::ScenarioHasTutorialsOff()
{
    const GameSession* session = GameSession::GetCurrent();
    const ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    // A scenario that holds back notifications holds back help with them.
    return scenario != nullptr && (scenario->IsTutorial() || scenario->restrictsNotifications);
}

bool TutorialManager::IsEnabled() const
{
    return ScenarioHasTutorialsOff() ? false : enabled;
}

void TutorialManager::SetEnabled(bool on)
{
    // Writes the preference as well as the field, because Request consults both before it shows a
    // hint.
    StoreEnabledPreference(on);
    enabled = on;
}

bool TutorialManager::IsEnabledInPreferences()
{
    scriptrt::String* key = EnabledKey();
    // This read may also write: a stored 7, for example, is replaced by 1 and reported as on.
    if (VantoEngine::PlayerPrefs::HasKey(key))
    {
        const int32_t stored = VantoEngine::PlayerPrefs::GetInt(key);
        if (stored == 0 || stored == 1)
            return stored == 1;
    }
    // Missing or neither 1 nor 0: on, and stored so.
    VantoEngine::PlayerPrefs::SetInt(key, 1);
    return true;
}

void TutorialManager::StoreEnabledPreference(bool on)
{
    VantoEngine::PlayerPrefs::SetInt(EnabledKey(), on ? 1 : 0);
}

TutorialEntry* TutorialManager::Find(const scriptrt::String* id) const
{
    if (id == nullptr)
        return nullptr;
    // The cast only matches the map's key type; the lookup does not change the string.
    TutorialEntry* const* found = byId.Find(const_cast<scriptrt::String*>(id));
    return found != nullptr ? *found : nullptr;
}

void TutorialManager::Request(scriptrt::String* id)
{
    // Asking again for what is already current ends here, so neither the events nor the linked
    // screen are repeated.
    if ((currentGuide != nullptr && scriptrt::StringEquals(currentGuide->id, id)) ||
        (currentHint != nullptr && scriptrt::StringEquals(currentHint->id, id)))
        return;
    TutorialEntry* entry = Find(id);
    if (entry == nullptr)
        return;
    // Guide and hint are held separately, so accepting one does not remove the other.
    if (entry->isGuide)
    {
        if (HasEnded(entry))
            return;
        SetCurrentGuide(entry);
    }
    else
    {
        // StoreEnabledPreference can change the preference without touching this manager's field,
        // so the preference is read again besides IsEnabled.
        if (!IsEnabled() || entry->seen || !IsEnabledInPreferences())
            return;
        SetCurrentHint(entry);
    }
    // The screen opens only after the entry has become current and its listeners have been told.
    if (entry->opensScreen)
        OpenLinkedScreen(*entry);
}

void TutorialManager::OpenLinkedScreen(const TutorialEntry& entry)
{
    if (Screens.openScreen != nullptr)
        Screens.openScreen(entry.screenId);
}

// Works only on the current guide; a hint's id or that of another guide does nothing. The ended
// flag is untouched, so the guide can be requested again.
void TutorialManager::Dismiss(const scriptrt::String* id)
{
    if (currentGuide == nullptr || !scriptrt::StringEquals(currentGuide->id, id))
        return;
    currentGuide = nullptr;
    GuideChanged.Raise(nullptr);
}

void TutorialManager::End(const scriptrt::String* id)
{
    if (currentGuide == nullptr || !scriptrt::StringEquals(currentGuide->id, id))
        return;
    // Set before Dismiss for two reasons: Dismiss clears currentGuide, and a listener that
    // requests the same guide during the event is then refused by HasEnded.
    currentGuide->ended = true;
    Dismiss(id);
}

// The flag counts for guides only; on a hint it has no effect.
bool TutorialManager::HasEnded(const TutorialEntry* entry) const
{
    return entry != nullptr && entry->isGuide && entry->ended;
}

void TutorialManager::ClearHint()
{
    const bool had = currentHint != nullptr;
    currentHint = nullptr;
    if (had)
        HintChanged.Raise(nullptr);
}

void TutorialManager::SetCurrentGuide(TutorialEntry* entry)
{
    // Setting the same entry again raises nothing. A page turn, which leaves the guide the same,
    // announces itself by calling RaiseGuideChanged directly.
    const bool changed = entry != currentGuide;
    currentGuide = entry;
    if (changed)
        RaiseGuideChanged();
}

void TutorialManager::SetCurrentHint(TutorialEntry* entry)
{
    const bool changed = entry != currentHint;
    currentHint = entry;
    if (changed)
        RaiseHintChanged();
}

// Changes flags only: the current guide and hint stay as they are and no event is raised.
void TutorialManager::ResetSeen()
{
    for (int32_t i = 0; i < entries->Count(); ++i)
        if (TutorialEntry* entry = (*entries)[i]; entry != nullptr)
        {
            if (!entry->isGuide)
                entry->seen = false;
            entry->ended = false;
        }
    VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(Keys::kTutorialsProgressKey), 0);
}

void TutorialManager::RaiseGuideChanged()
{
    // Without a listener for the guide, the page event is not raised from here either.
    if (!GuideChanged.HasListeners())
        return;
    GuideChanged.Raise(currentGuide);
    // The guide is read again after the event, since a listener may have dismissed or replaced it.
    if (currentGuide != nullptr && currentGuide->GetCurrentPage() != nullptr)
        RaiseGuidePageChanged(currentGuide->GetCurrentPage());
}

void TutorialManager::RaiseGuidePageChanged(TutorialPage* page)
{
    // A page that marks no elements raises no page event.
    if (GuidePageChanged.HasListeners() && page != nullptr && page->highlightIds != nullptr &&
        page->highlightIds->Count() > 0)
        GuidePageChanged.Raise(page);
}

void TutorialManager::RaiseHintChanged()
{
    if (HintChanged.HasListeners())
        HintChanged.Raise(currentHint);
}

TutorialState* TutorialManager::GetState() const
{
    TutorialState* state = TutorialState::New(enabled);
    // Shares the live list instead of copying it, so the state follows later flag changes and
    // suits immediate writing. LoadState needs separate entries, because its reset of the ended
    // flags would clear those of a shared list before they were read.
    state->entries = entries;
    return state;
}

void TutorialManager::LoadState(const TutorialState& state)
{
    // This also writes the preference, so the choice in the loaded game replaces the stored one.
    SetEnabled(state.enabled);
    // The loaded game starts with nothing on screen and only its own closed guides: what the game before
    // held or closed is not that game's.
    if (currentGuide != nullptr)
        Dismiss(currentGuide->id);
    ClearHint();
    // Clears the flag on every entry first, since an entry the save has no record of would
    // otherwise stay ended. Such an entry keeps its seen flag.
    for (int32_t i = 0; i < entries->Count(); ++i)
        if (TutorialEntry* entry = (*entries)[i]; entry != nullptr)
            entry->ended = false;
    for (int32_t i = 0; state.entries != nullptr && i < state.entries->Count(); ++i)
    {
        const TutorialEntry* saved = (*state.entries)[i];
        // A saved id that no entry answers to is skipped.
        if (TutorialEntry* entry = saved != nullptr ? Find(saved->id) : nullptr)
        {
            entry->seen = saved->seen;
            entry->ended = saved->ended;
        }
    }
}

void TutorialManager::WriteState(BinaryWriter& writer) const
{
    GetState()->Write(writer);
}

TutorialState* TutorialManager::ReadState(BinaryReader& reader)
{
    return TutorialState::Read(reader);
}

void TutorialManager::WriteEmptyState(BinaryWriter& writer)
{
    // Gives the same layout as WriteState, with a count of 0, so ReadState can read it.
    TutorialState::New(IsEnabledInPreferences())->Write(writer);
}

void TutorialManager::Save(BinaryWriter& writer) const
{
    // Counts the index, not the list, so entries without an id and later duplicates are left out
    // here, while WriteState writes a record for each list item.
    writer.WriteInt32(byId.Count());
    for (const auto& [id, entry] : byId)
        WriteRecord(writer, entry);
    writer.WriteBool(enabled);
}

bool TutorialManager::Load(BinaryReader& reader)
{
    // The true passed here is only a start value; the choice is read after the records and
    // replaces it.
    TutorialState* read = TutorialState::New(true);
    ReadRecords(reader, *read->entries);
    read->enabled = reader.ReadBool();
    // The check comes before LoadState, so data cut short changes neither flags, choice nor what
    // is on screen.
    if (reader.Failed())
        return false;
    LoadState(*read);
    return true;
}

SCRIPTRT_CLASS(TutorialState, "Game.dll", "Game", "TutorialState", scriptrt::ManagedObject) {}

SCRIPTRT_CLASS(TutorialManager, "Game.dll", "Game", "TutorialManager", VantoEngine::NovaBehaviour)
{
    c.AddField("enabled", &TutorialManager::enabled);
    c.AddField("entries", &TutorialManager::entries);
    c.AddMethod<&TutorialManager::Awake>("Awake");
}
} // namespace Game
