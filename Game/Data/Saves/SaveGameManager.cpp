#include "Game/Data/Saves/SaveGameManager.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Session/NewGameTickOrder.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Computer/NationControllerBuilder.h"
#include "Game/Rules/Missions/MissionManager.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// The loading screen's save routine (its panel and the two frames it waits), the player preference
// of the last slot and the screens' selection of a slot wait for the screens.

namespace Game
{
namespace
{
SaveGameManager::FaultHook g_SaveFaultHook = nullptr;

// A refused step reads as an input/output error, so the message never names a stale system error.
bool SaveStepFails(SaveWriteStep step)
{
    if (g_SaveFaultHook == nullptr || !g_SaveFaultHook(step))
        return false;
    errno = EIO;
    return true;
}

std::string SaveText(const scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}

scriptrt::String* SaveString(const std::string& text)
{
    return scriptrt::StringNew(text.c_str());
}

// A header names its scenario and nation by keys of the world it was saved in. A save of another world
// (a generated one shares the sample's save folder) may name a nation no table of this game holds: it
// shows by its key, and is no missing text of this game's.
scriptrt::String* SaveLookUpText(scriptrt::String* key)
{
    TextTable* texts = TextTable::GetInstance();
    scriptrt::String* text = VantoEngine::IsAlive(texts) ? texts->Find(key) : nullptr;
    return text != nullptr ? text : key;
}

// At most `limit` bytes from the start of the file; `cut` tells whether the file goes on.
bool SaveReadFilePrefix(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, bool& cut)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.resize(limit + 1);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (file.bad())
        return false;
    bytes.resize(static_cast<size_t>(file.gcount()));
    cut = bytes.size() > limit;
    if (cut)
        bytes.resize(limit);
    return true;
}

bool SaveHasScenario(const GameSession& session, const scriptrt::String* key)
{
    const ScenarioDefinition* current = session.GetCurrentScenario();
    if (current != nullptr && scriptrt::StringEquals(current->GetKey(), key))
        return true;
    const scriptrt::TypedArray<ScenarioDefinition*>* scenarios = session.GetScenarios();
    for (size_t i = 0; scenarios != nullptr && i < scenarios->Length(); ++i)
    {
        const ScenarioDefinition* scenario = (*scenarios)[i];
        if (VantoEngine::IsAlive(const_cast<ScenarioDefinition*>(scenario)) && !scenario->IsHidden() &&
            scriptrt::StringEquals(scenario->GetKey(), key))
            return true;
    }
    return false;
}

// A temporary file of an atomic write ("NAME.sav.tmpXXXXXX").
bool SaveIsTemporaryName(const std::string& file)
{
    const std::string marker = std::string(SaveGameManager::kExtension) + SaveGameManager::kTemporarySuffix;
    const size_t at = file.rfind(marker);
    return at != std::string::npos && at > 0 && file.size() == at + marker.size() + 6;
}

// A writer holds a lock on its temporary file until the file is renamed over its slot: one that can be
// locked belongs to a write that ended without renaming it (a game killed while saving).
void SaveRemoveIfStale(const std::string& path)
{
    const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (handle < 0)
        return;
    if (::flock(handle, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.c_str()) == 0)
        GameLog::Warning("SaveGameManager: the temporary file \"" + path + "\" of an unfinished save is removed");
    ::close(handle);
}

bool SaveIsCurrentScenario(const GameSession& session, const scriptrt::String* key)
{
    const ScenarioDefinition* current = session.GetCurrentScenario();
    return current != nullptr && scriptrt::StringEquals(current->GetKey(), key);
}

std::string SaveDescribe(const scriptrt::ManagedException& raised)
{
    auto* exception = static_cast<scriptrt::Exception*>(raised.Object());
    return std::string(exception->GetClass()->name) + ": " + scriptrt::StringToUTF8(exception->GetMessage());
}

// The file's scenario set up again and the bytes, parsed against its fresh tables, applied over it; the
// saved player nation made the player's. False, with the reason, when the bytes do not parse against
// the tables set up or applying them raises.
bool SaveApplyBytes(GameSession& session, std::span<const uint8_t> bytes, std::string& failure,
                    const SaveFileContents*& generator)
{
    try
    {
        BinaryReader reader(bytes);
        const SaveHeader* header = SaveGameFile::ReadHeader(reader, nullptr);
        if (header == nullptr)
        {
            failure = "the header cannot be read";
            return false;
        }
        session.SelectScenarioByKey(header->scenarioId);
        // A refused world builds nothing a load could be applied over.
        if (!session.ApplyScenarioChange(true))
        {
            failure = "the world data of scenario \"" + SaveText(header->scenarioId) + "\" is refused";
            return false;
        }
        session.PrepareNewGame(true);
        // Parsed again: what the records resolve now belongs to the tables just set up.
        const SaveParseResult parsed = SaveGameFile::Parse(bytes, SaveReferences::Of(session), &SaveLookUpText);
        if (parsed.contents == nullptr)
        {
            failure = parsed.error;
            return false;
        }
        if (!parsed.contents->world->savedNations.empty() && session.GetNationPrefab() == nullptr)
        {
            failure = "the game has no nation prefab to make its nations";
            return false;
        }
        // Missions play on in the loaded game exactly when it saved their state.
        MissionManager::SetDisabled(!parsed.contents->header->missionsActive);
        SaveGameFile::Apply(session, *parsed.contents);
        if (MissionManager* missions = MissionManager::GetInstance();
            missions != nullptr && DebugOptions::HasFlag(MissionManager::kOption))
            missions->AfterLoad();
        WorldRegistry* registry = session.GetWorldRegistry();
        if (Nation* player =
                registry != nullptr ? registry->GetNationByIndex(parsed.contents->world->playerNationIndex) : nullptr)
            session.SetPlayerNation(player);
        // The controllers of the loaded nations, their rules as they were saved; the start of play
        // that follows keeps them.
        if (NationControllerBuilder* builder = session.GetControllerBuilder(); VantoEngine::IsAlive(builder))
        {
            builder->CreateControllers(session.GetCurrentScenario(), registry, true);
            builder->ApplyStates(parsed.contents->world->controllerStates);
        }
        generator = parsed.contents;
        return true;
    }
    catch (const scriptrt::ManagedException& raised)
    {
        failure = "applying it failed (" + SaveDescribe(raised) + ")";
        return false;
    }
}

// After a load that failed half-way: the game before it from its bytes (true), or else a new game of
// the scenario, so that no half-applied world is left behind. A game that was playing starts again as a
// loaded one: the load closed its screens, and its start puts its waiting answers up again.
bool SaveRestoreAfterFailedLoad(GameSession& session, std::span<const uint8_t> before, bool starts)
{
    std::string failure;
    if (!before.empty())
    {
        const SaveFileContents* applied = nullptr;
        if (SaveApplyBytes(session, before, failure, applied))
        {
            if (starts)
                session.StartPlay(true);
            RejoinInNewGameOrder(session);
            SaveGameFile::RestoreGenerator(*applied);
            return true;
        }
        GameLog::Error("SaveGameManager: the game before the load cannot be put back: " + failure);
    }
    try
    {
        session.ApplyScenarioChange(true);
        session.PrepareNewGame(false);
    }
    catch (const scriptrt::ManagedException& raised)
    {
        GameLog::Error("SaveGameManager: no new game can be set up after the failed load: " + SaveDescribe(raised));
    }
    return false;
}

bool SaveSyncFolder(const std::string& folder)
{
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (handle < 0)
        return false;
    const bool synced = ::fsync(handle) == 0;
    ::close(handle);
    return synced;
}
} // namespace

// ---- Slots ----

SaveSlot* SaveSlot::New(scriptrt::String* path)
{
    auto* slot = static_cast<SaveSlot*>(scriptrt::ObjectNew(StaticClass()));
    slot->path = path;
    slot->name = SaveString(SaveGameManager::SlotNameOfPath(SaveText(path)));
    for (scriptrt::String** text :
         {&slot->scenarioId, &slot->scenarioName, &slot->nationName, &slot->gameDateText, &slot->savedAtText})
        *text = SaveString("");
    return slot;
}

void SaveSlot::CopyFrom(const SaveSlot& other)
{
    path = other.path;
    name = other.name;
    scenarioId = other.scenarioId;
    scenarioName = other.scenarioName;
    nationName = other.nationName;
    gameDateText = other.gameDateText;
    savedAtText = other.savedAtText;
    state = other.state;
    missionsActive = other.missionsActive;
    isLegacy = other.isLegacy;
}

void SaveSlot::FillFromGame()
{
    GameSession* session = GameSession::GetCurrent();
    if (session == nullptr)
        return;
    if (const ScenarioDefinition* scenario = session->GetCurrentScenario())
    {
        scenarioId = scenario->id;
        scenarioName = TextTable::LookUp(scenario->nameKey);
    }
    if (Nation* player = session->GetPlayerNation(); Nation::IsAlive(player))
        nationName = NationName(player);
    if (const GameClock* clock = session->GetClock(); VantoEngine::IsAlive(const_cast<GameClock*>(clock)))
        gameDateText = clock->FormatDate(clock->GetDay());
    savedAt = SaveDateTime::Now();
    state = 0;
    missionsActive = DebugOptions::HasFlag(DebugOptions::kChainEvents);
}

// ---- The manager ----

SaveGameManager* SaveGameManager::New(const std::string& folder, const std::string& autosaveName)
{
    auto* manager = static_cast<SaveGameManager*>(scriptrt::ObjectNew(StaticClass()));
    manager->saveFolder = SaveString(folder);
    manager->autosaveSlotName = SaveString(autosaveName);
    manager->backupSlotName = SaveString(std::string(kBackupPrefix) + autosaveName);
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code)
        GameLog::Error("SaveGameManager: the save folder \"" + folder + "\" cannot be made: " + code.message());
    manager->ScanSlots();
    return manager;
}

std::string SaveGameManager::DefaultSaveFolder(const std::string& bundleId, const std::string& folderName)
{
    // Tests and side-by-side runs keep their saves out of the user's folder.
    if (const char* redirected = std::getenv(kSaveFolderVariable); redirected != nullptr && redirected[0] == '/')
        return redirected;
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data != nullptr && data[0] == '/')
        base = data;
    else if (const char* home = std::getenv("HOME"); home != nullptr)
        base = std::string(home) + "/.local/share";
    else
        base = ".";
    return base + "/" + bundleId + "/" + folderName;
}

bool SaveGameManager::IsValidSlotName(const std::string& name)
{
    return !name.empty() && name.size() <= kMaximumNameBytes && name.front() != '.' &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

std::string SaveGameManager::GetSaveFolder() const
{
    return SaveText(saveFolder);
}

std::string SaveGameManager::GetAutosaveSlotName() const
{
    return SaveText(autosaveSlotName);
}

std::string SaveGameManager::GetBackupSlotName() const
{
    return SaveText(backupSlotName);
}

std::string SaveGameManager::MakePath(const std::string& name) const
{
    return IsValidSlotName(name) ? GetSaveFolder() + "/" + name + kExtension : std::string();
}

std::string SaveGameManager::SlotNameOfPath(const std::string& path)
{
    size_t separator = path.rfind('\\');
    if (separator == std::string::npos)
        separator = path.rfind('/');
    const std::string file = separator == std::string::npos ? path : path.substr(separator + 1);
    const size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

void SaveGameManager::ScanSlots()
{
    std::error_code code;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(GetSaveFolder(), code))
    {
        if (!entry.is_regular_file())
            continue;
        if (entry.path().extension() == kExtension)
            files.push_back(entry.path().string());
        else if (SaveIsTemporaryName(entry.path().filename().string()))
            SaveRemoveIfStale(entry.path().string());
    }
    for (const std::string& file : files)
    {
        if (FindSlot(SlotNameOfPath(file)) == nullptr)
            AddSlot(file);
    }
    for (size_t i = slots.size(); i-- > 0;)
    {
        SaveSlot* slot = slots[i];
        SaveHeader* header = ReadSlotHeader(SaveText(slot->path));
        if (header == nullptr)
        {
            slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        slot->isLegacy = false;
        slot->scenarioId = header->scenarioId;
        slot->scenarioName = header->scenarioName;
        slot->nationName = header->nationName;
        slot->gameDateText = header->gameDateText;
        slot->savedAtText = header->savedAtText;
        slot->savedAt = header->savedAt;
        slot->missionsActive = header->missionsActive;
        slot->state = 0;
    }
    // By the moment of saving, not by the local clock's reading of it: an hour set back (the end of
    // daylight saving) or another time zone would put an older save first.
    std::stable_sort(slots.begin(), slots.end(),
                     [](const SaveSlot* a, const SaveSlot* b)
                     {
                         const int64_t first = a->savedAt.ToUtcSeconds();
                         const int64_t second = b->savedAt.ToUtcSeconds();
                         if (first != second)
                             return first > second;
                         return SaveText(a->name) < SaveText(b->name);
                     });
}

SaveSlot* SaveGameManager::FindSlot(const std::string& name) const
{
    for (SaveSlot* slot : slots)
    {
        if (SaveText(slot->name) == name)
            return slot;
    }
    return nullptr;
}

SaveSlot* SaveGameManager::AddSlot(const std::string& path)
{
    SaveSlot* slot = SaveSlot::New(SaveString(path));
    slots.push_back(slot);
    return slot;
}

SaveSlot* SaveGameManager::GetOrCreateSlot(const std::string& name)
{
    if (!IsValidSlotName(name))
        return nullptr;
    if (SaveSlot* slot = FindSlot(name))
        return slot;
    // No file is made here: the first save of the slot writes it whole or not at all, and until then a
    // scan leaves the slot out.
    return AddSlot(MakePath(name));
}

void SaveGameManager::ForgetSlot(SaveSlot* slot)
{
    const auto found = std::find(slots.begin(), slots.end(), slot);
    if (found != slots.end())
        slots.erase(found);
    if (currentSlot == slot)
        currentSlot = nullptr;
    if (autosaveSlot == slot)
        autosaveSlot = nullptr;
}

bool SaveGameManager::DeleteSlot(const std::string& name)
{
    SaveSlot* slot = FindSlot(name);
    if (slot == nullptr)
        return false;
    ForgetSlot(slot);
    std::error_code code;
    const bool removed = std::filesystem::remove(SaveText(slot->path), code);
    if (code)
        GameLog::Error("SaveGameManager: the save \"" + name + "\" cannot be deleted: " + code.message());
    return removed;
}

void SaveGameManager::SetFaultHook(FaultHook hook)
{
    g_SaveFaultHook = hook;
}

bool SaveGameManager::WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string& error)
{
    // A name of its own for each write: two saves of one slot at once (two games sharing the folder)
    // would otherwise truncate and write into one file, and the rename would publish their mixture.
    std::string temporary = path + kTemporarySuffix + "XXXXXX";
    const int handle = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (handle < 0)
    {
        error = "cannot create \"" + temporary + "\": " + std::strerror(errno);
        return false;
    }
    static_cast<void>(::fchmod(handle, 0644));
    // Held until the file has its slot's name: the slot list removes temporary files nobody holds.
    static_cast<void>(::flock(handle, LOCK_EX | LOCK_NB));
    const auto fail = [&](const std::string& what, int code)
    {
        ::close(handle);
        ::unlink(temporary.c_str());
        error = what + ": " + std::strerror(code);
        return false;
    };
    size_t written = 0;
    while (written < bytes.size())
    {
        if (SaveStepFails(SaveWriteStep::Write))
            return fail("cannot write \"" + temporary + "\"", EIO);
        const ssize_t step = ::write(handle, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return fail("cannot write \"" + temporary + "\"", step < 0 ? errno : ENOSPC);
        written += static_cast<size_t>(step);
    }
    if (SaveStepFails(SaveWriteStep::Sync) || ::fsync(handle) != 0)
        return fail("cannot sync \"" + temporary + "\"", errno);
    // Renamed while still open, so the lock lasts as long as the temporary name does.
    if (SaveStepFails(SaveWriteStep::Rename) || ::rename(temporary.c_str(), path.c_str()) != 0)
        return fail("cannot replace \"" + path + "\"", errno != 0 ? errno : EIO);
    // The data is synced: a failed close changes nothing of what is on disk.
    ::close(handle);
    // The rename itself is durable once the folder is synced; a failure here leaves a whole file.
    const size_t separator = path.rfind('/');
    SaveSyncFolder(separator == std::string::npos ? std::string(".") : path.substr(0, separator));
    return true;
}

bool SaveGameManager::ReadFileWhole(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    bytes.clear();
    const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
    {
        error = "cannot open \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    // Sized once from the file (a save of many nations runs to tens of megabytes), one byte over so
    // that the read which finds the end needs no more room; a file that grows meanwhile is read on.
    struct stat status
    {
    };
    const size_t expected =
        ::fstat(handle, &status) == 0 && status.st_size > 0 ? static_cast<size_t>(status.st_size) : 0;
    bytes.resize(expected + 1);
    size_t filled = 0;
    for (;;)
    {
        if (filled == bytes.size())
            bytes.resize(2 * bytes.size());
        const ssize_t step = ::read(handle, bytes.data() + filled, bytes.size() - filled);
        if (step < 0 && errno == EINTR)
            continue;
        if (step < 0)
        {
            error = "cannot read \"" + path + "\": " + std::strerror(errno);
            ::close(handle);
            bytes.clear();
            return false;
        }
        if (step == 0)
            break;
        filled += static_cast<size_t>(step);
    }
    ::close(handle);
    bytes.resize(filled);
    return true;
}

SaveHeader* SaveGameManager::ReadSlotHeader(const std::string& path)
{
    // The list needs the header only: a stray large file must not be read whole for it.
    std::vector<uint8_t> bytes;
    bool cut = false;
    if (!SaveReadFilePrefix(path, kSlotHeaderReadLimit, bytes, cut) || bytes.empty())
        return nullptr;
    BinaryReader reader(bytes);
    SaveHeader* header = SaveGameFile::ReadHeader(reader, &SaveLookUpText);
    // A header that fills the whole prefix cannot tell whether its optional last value was cut off.
    return cut && reader.Remaining() == 0 ? nullptr : header;
}

SaveScreens SaveGameManager::Screens;

SaveResult SaveGameManager::WriteSave(const std::string& name)
{
    const std::string path = MakePath(name);
    if (path.empty())
        return {false, "the slot name \"" + name + "\" is not valid"};
    GameSession* session = GameSession::GetCurrent();
    if (session == nullptr)
        return {false, "no game is running"};
    BinaryWriter writer;
    std::string error;
    if (!SaveGameFile::Write(*session, SaveDateTime::Now(), writer, error))
        return {false, "the game cannot be saved into \"" + name + "\": " + error};
    if (!WriteFileAtomically(path, writer.Bytes(), error))
        return {false, "the game cannot be saved into \"" + name + "\": " + error};
    return {true, "saved into \"" + name + "\""};
}

SaveResult SaveGameManager::SaveToSlot(SaveSlot* slot)
{
    if (isLoading)
        return {false, "a load is running"};
    if (slot == nullptr)
        return {false, "no slot"};
    currentSlot = slot;
    GameSession* session = GameSession::GetCurrent();
    GameClock* clock = session != nullptr ? session->GetClock() : nullptr;
    const bool hasClock = VantoEngine::IsAlive(clock);
    if (hasClock)
    {
        clock->RememberSpeed();
        speedBeforeSave = clock->GetSpeedIndex();
        clock->Pause();
    }
    if (Screens.showSavingNotice != nullptr)
        Screens.showSavingNotice();
    SaveResult result = WriteSave(SaveText(slot->name));
    if (Screens.hideSavingNotice != nullptr)
        Screens.hideSavingNotice();
    if (hasClock)
        clock->SetSpeed(speedBeforeSave);
    if (!result.ok)
    {
        GameLog::Error("SaveGameManager: " + result.message);
        // A slot whose first save failed has no file: it is no slot, and its name is free again.
        std::error_code code;
        if (!std::filesystem::exists(SaveText(slot->path), code))
            ForgetSlot(slot);
    }
    else if (std::find(slots.begin(), slots.end(), slot) == slots.end() && FindSlot(SaveText(slot->name)) == nullptr)
    {
        // A save queued before an earlier one of the slot failed (and took it out) wrote its file: the
        // slot is one again.
        slots.push_back(slot);
    }
    return result;
}

SaveResult SaveGameManager::SaveToAutoSlot()
{
    if (autosaveSlot == nullptr)
        autosaveSlot = GetOrCreateSlot(GetAutosaveSlotName());
    return SaveToSlot(autosaveSlot);
}

void SaveGameManager::OnDayPassed()
{
    GameSession* session = GameSession::GetCurrent();
    const GameClock* clock = TimeGroup::GetClock();
    if (session == nullptr || clock == nullptr)
        return;
    int32_t interval = 0;
    if (const AutosaveOption* option = session->GetAutosaveOption())
        interval = option->intervalMonths;
    else if (session->autosaveEnabled)
        interval = session->autosaveIntervalMonths;
    if (interval < 1)
        return;
    if (clock->HasMonthChanged() && clock->IsEveryNthMonth(interval))
    {
        const SaveResult result = AutoSave();
        if (!result.ok)
            GameLog::Error("SaveGameManager: the auto-save failed: " + result.message);
    }
}

SaveResult SaveGameManager::AutoSave()
{
    if (isLoading)
        return {false, "a load is running"};
    const std::string path = MakePath(GetAutosaveSlotName());
    std::error_code code;
    std::vector<uint8_t> previous;
    std::string error;
    if (std::filesystem::exists(path, code) && ReadFileWhole(path, previous, error) && !previous.empty())
    {
        // A broken auto-save would replace the one good copy the backup holds.
        GameSession* session = GameSession::GetCurrent();
        const WorldIndex* index = session != nullptr ? session->GetWorldIndex() : nullptr;
        if (SaveGameFile::Parse(previous, session != nullptr ? SaveReferences::Of(*session) : SaveReferences(index),
                                nullptr)
                .contents == nullptr)
            GameLog::Error("SaveGameManager: the auto-save \"" + GetAutosaveSlotName() +
                           "\" cannot be read; the backup is kept as it is");
        else if (!WriteFileAtomically(MakePath(GetBackupSlotName()), previous, error))
            GameLog::Error("SaveGameManager: the auto-save backup failed: " + error);
    }
    if (autosaveSlot == nullptr || !std::filesystem::exists(path, code))
        autosaveSlot = GetOrCreateSlot(GetAutosaveSlotName());
    return SaveToSlot(autosaveSlot);
}

SaveResult SaveGameManager::LoadSlot(SaveSlot* slot)
{
    // An object the load instantiates could ask for another load: it would set the session up again
    // under the owners the first load is still applying to.
    if (isLoading)
        return {false, "a load is running"};
    SaveSlot* chosen = slot != nullptr ? slot : currentSlot;
    if (chosen == nullptr)
        return {false, "no slot"};
    currentSlot = chosen;
    if (GameSession::GetCurrent() == nullptr)
        return {false, "no game is running"};
    const std::string name = SaveText(chosen->name);
    // The bytes read once are the ones applied: reading the file again could find another file (an
    // auto-save, a second copy of the game) or none, after the session was already set up again.
    std::vector<uint8_t> bytes;
    std::string error;
    const std::string path = MakePath(name);
    if (path.empty() || !ReadFileWhole(path, bytes, error))
    {
        SaveResult refused{false, "the save \"" + name + "\" cannot be opened"};
        GameLog::Error("SaveGameManager: " + refused.message);
        return refused;
    }
    return LoadBytes(bytes, name);
}

SaveResult SaveGameManager::LoadBytes(std::span<const uint8_t> bytes, const std::string& name)
{
    if (isLoading)
        return {false, "a load is running"};
    GameSession* session = GameSession::GetCurrent();
    if (session == nullptr)
        return {false, "no game is running"};
    const auto refuse = [&name](const std::string& why)
    {
        SaveResult refused{false, "the save \"" + name + "\" is refused: " + why};
        GameLog::Error("SaveGameManager: " + refused.message);
        return refused;
    };
    // The whole file is parsed against the running game before anything changes: a refused file changes
    // nothing. A save of another scenario is parsed again once that scenario is set up.
    const SaveParseResult check = SaveGameFile::Parse(bytes, SaveReferences::Of(*session), &SaveLookUpText);
    const SaveHeader* header = check.header;
    if (header == nullptr)
        return refuse(check.error);
    // A save of a scenario this game no longer offers would be applied over the current one's world.
    if (!SaveHasScenario(*session, header->scenarioId))
        return refuse("its scenario \"" + SaveText(header->scenarioId) + "\" is not in this game");
    const bool otherScenario = !SaveIsCurrentScenario(*session, header->scenarioId);
    if (check.contents == nullptr && !otherScenario)
        return refuse(check.error);
    // Saved nations missing after the set-up are made from the session's prefab; without one they
    // would be left out of a load that reports success.
    if (check.contents != nullptr && !check.contents->world->savedNations.empty() &&
        session->GetNationPrefab() == nullptr)
        return refuse("the game has no nation prefab to make its nations");
    // Cleared on every way out, a raised failure too: a manager left loading refuses every later save
    // and load.
    struct LoadingScope
    {
        bool& flag;
        explicit LoadingScope(bool& loading) : flag(loading) { flag = true; }
        ~LoadingScope() { flag = false; }
    } loading(isLoading);
    // From here the running game goes whatever the outcome: the screens close over it while its objects
    // still stand, before anything of the load is applied (their closing gives the clock back, which
    // the loaded game's start sets again).
    if (Screens.closeGameScreens != nullptr)
        Screens.closeGameScreens();
    // The game before the load, kept to be put back when the file cannot be applied after all.
    std::vector<uint8_t> before;
    {
        BinaryWriter writer;
        std::string unused;
        if (SaveGameFile::Write(*session, SaveDateTime::Now(), writer, unused))
            before.assign(writer.Bytes().begin(), writer.Bytes().end());
    }
    std::string failure;
    const SaveFileContents* applied = nullptr;
    // A game in play (the game menu's load) or entered by its load (the title's) starts playing the
    // loaded game, so both ways arrive at the same game.
    const bool starts =
        session->GetGameState() == GameSession::kStatePlaying || session->GetGameState() == GameSession::kStateLoading;
    // Whatever the outcome, the objects of a game set up again start in the next frame: no day before,
    // on the clock before the set-up and on the one after it.
    const auto holdDays = [session]
    {
        if (GameClock* clock = session->GetClock(); VantoEngine::IsAlive(clock))
            clock->HoldDaysThisFrame();
    };
    holdDays();
    if (!SaveApplyBytes(*session, bytes, failure, applied))
    {
        const bool restored = SaveRestoreAfterFailedLoad(*session, before, starts);
        holdDays();
        return refuse(failure + (restored ? "; the game before the load is back"
                                          : "; a new game of the scenario is set up instead"));
    }
    holdDays();
    if (starts)
        session->StartPlay(true);
    // After the start of play, which makes the goals of the player's set.
    RejoinInNewGameOrder(*session);
    SaveGameFile::RestoreGenerator(*applied);
    return {true, "loaded \"" + name + "\""};
}

SCRIPTRT_CLASS(SaveSlot, "Game.dll", "Game", "SaveSlot", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(SaveGameManager, "Game.dll", "Game", "SaveGameManager", scriptrt::ManagedObject) {}
} // namespace Game
