#pragma once

// Where saved games live and when the game saves by itself: one slot per file in the save folder,
// each with the header data the load and save screens show, newest first after a scan; saving into a
// slot (atomically: a temporary file beside it, flushed, synced and renamed over it), loading a slot
// whole or not at all, and the auto-save every N months with a backup of the previous one. A plain
// object held by the session; main thread only.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Game/Data/Saves/SaveGameFile.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Time/TimedObject.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class GameSession;

class SaveSlot : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SaveSlot)
public:
    // The name from the path; state 0; the header texts empty.
    static SaveSlot* New(scriptrt::String* path);
    // Every field but savedAt.
    void CopyFrom(const SaveSlot& other);
    // The header texts from the running game (scenario, player nation, game date), saved now, kind 0,
    // and whether the game's option 1 is on.
    void FillFromGame();

    scriptrt::String* GetFileName() const { return name; }
    scriptrt::String* GetText() const { return scenarioName; }
    // 0 for a save of this device.
    int32_t GetKind() const { return state; }
    // Saved while the game's option 1 (the content pack) was on.
    bool WasSavedWithPack() const { return missionsActive; }

    scriptrt::String* path = nullptr;
    scriptrt::String* name = nullptr;
    scriptrt::String* scenarioId = nullptr;
    scriptrt::String* scenarioName = nullptr;
    scriptrt::String* nationName = nullptr;
    scriptrt::String* gameDateText = nullptr;
    scriptrt::String* savedAtText = nullptr;
    SaveDateTime savedAt;
    int32_t state = 0;
    bool missionsActive = false;
    bool isLegacy = false;
};

// The outcome of a save or a load, for the caller to log or show.
struct [[nodiscard]] SaveResult
{
    bool ok = false;
    std::string message;
};

// The steps of an atomic write a test can make fail.
enum class SaveWriteStep
{
    Write,
    Sync,
    Rename,
};

// What saving and loading ask of the screens: a notice shown while the game is written, and every
// screen that shows the running game closed before a load replaces it. Unset hooks are skipped.
struct SaveScreens
{
    void (*showSavingNotice)() = nullptr;
    void (*hideSavingNotice)() = nullptr;
    void (*closeGameScreens)() = nullptr;
};

class SaveGameManager : public scriptrt::ManagedObject, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(SaveGameManager)
public:
    static constexpr const char* kExtension = ".sav";
    static constexpr const char* kTemporarySuffix = ".tmp";
    static constexpr const char* kBackupPrefix = "backup_";
    static constexpr size_t kMaximumNameBytes = 100;
    // The slot list reads no more of a file than this for its header.
    static constexpr size_t kSlotHeaderReadLimit = 1 << 20;

    // The save folder is made when absent, then scanned. The auto-save slot's name is a setting.
    static SaveGameManager* New(const std::string& saveFolder, const std::string& autosaveSlotName);
    // An absolute path in this variable is the save folder itself, whatever the data folders say.
    static constexpr const char* kSaveFolderVariable = "VANTO_SAVE_FOLDER";

    // `$VANTO_SAVE_FOLDER` when set; else `$XDG_DATA_HOME/<bundle id>/<folder>`, or
    // `~/.local/share/<bundle id>/<folder>` without it.
    static std::string DefaultSaveFolder(const std::string& bundleId, const std::string& folderName);

    // No separators, no leading dot, not empty, at most kMaximumNameBytes bytes.
    static bool IsValidSlotName(const std::string& name);
    std::string GetSaveFolder() const;
    // The slot's file; empty for a name that is not valid.
    std::string MakePath(const std::string& name) const;
    // The file name without folder and extension.
    static std::string SlotNameOfPath(const std::string& path);

    // Files of the folder with the extension become slots; a file without a readable header is left
    // out (not deleted); newest first, equal times by name.
    void ScanSlots();
    const GameList<SaveSlot*>& GetSlots() const { return slots; }
    std::string GetAutosaveSlotName() const;
    std::string GetBackupSlotName() const;
    bool SlotExists(const std::string& name) const { return FindSlot(name) != nullptr; }
    SaveSlot* FindSlot(const std::string& name) const;
    // The slot of the name, made when absent (its file comes with its first whole save, and a failed
    // first save takes the slot out again); null for a name that is not valid.
    SaveSlot* GetOrCreateSlot(const std::string& name);
    SaveSlot* AddSlot(const std::string& path);
    // Out of the list and its file deleted; false when no slot has the name or the deletion failed.
    bool DeleteSlot(const std::string& name);
    SaveSlot* GetCurrentSlot() const { return currentSlot; }
    bool IsLoading() const { return isLoading; }

    static SaveScreens Screens;

    // The running session into the slot, the clock paused and the saving notice shown around it;
    // nothing during a load.
    SaveResult SaveToSlot(SaveSlot* slot);
    SaveResult SaveToAutoSlot();
    // Once a game day: on the first day of a month whose months-passed count is a multiple of the
    // interval (the session's auto-save choice, else its setting), the auto-save.
    void OnDayPassed();
    void Tick() override { OnDayPassed(); }
    // The previous auto-save copied over the backup, then the auto-save.
    SaveResult AutoSave();
    // The slot (or the current one) loaded: its scenario set up again, the file parsed whole and then
    // applied, the saved player nation made the player's. A file that does not parse changes nothing
    // and the refusal names the slot and the record.
    SaveResult LoadSlot(SaveSlot* slot);
    // The load of a save file's bytes (LoadSlot's, after it has read the file): refused without a change
    // when they do not parse against the running game; when applying them fails after all, the game before
    // the load is put back (or, when that cannot be, a new game of the scenario starts). The manager is
    // never left loading.
    SaveResult LoadBytes(std::span<const uint8_t> bytes, const std::string& name);

    // The header of a save file; null for a missing, empty or unreadable file.
    static SaveHeader* ReadSlotHeader(const std::string& path);

    // The whole file, read to its end; false with the reason in `error` (and no bytes) when it cannot
    // be opened or a read fails.
    static bool ReadFileWhole(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);
    // Writes `bytes` to `path` whole or not at all; the old file stays when any step fails.
    static bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string& error);
    // A test's hook: a step for which it answers true fails.
    using FaultHook = bool (*)(SaveWriteStep step);
    static void SetFaultHook(FaultHook hook);

private:
    SaveResult WriteSave(const std::string& name);
    // Out of the list and no longer the current or auto-save slot; its file is not touched.
    void ForgetSlot(SaveSlot* slot);

    scriptrt::String* saveFolder = nullptr;
    bool isLoading = false;
    scriptrt::String* autosaveSlotName = nullptr;
    scriptrt::String* backupSlotName = nullptr;
    SaveSlot* autosaveSlot = nullptr;
    GameList<SaveSlot*> slots;
    SaveSlot* currentSlot = nullptr;
    int32_t speedBeforeSave = 0;
};
} // namespace Game
