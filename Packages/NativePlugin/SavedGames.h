#pragma once

// The saved-games interface of the native-plugin package: named data saved, listed and deleted in the
// platform's saved-games store, each operation answered by its completion event (success and the
// records) on a later frame, never inside the call; a load answers its own callback the same way. On Linux the store is
// a folder under the persistent data path, one file per name; names are refused like save-slot names (empty, a
// separator or NUL, a leading dot, longer than 100 bytes), and a refusal is answered the same way, with success false.
// Main thread only.

#include <cstdint>
#include <string>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace NativePlugin
{
// One entry of the store.
class SavedGameRecord final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SavedGameRecord)
public:
    scriptrt::String* name = nullptr;
    // Seconds since 1970, UTC.
    int64_t modifiedAt = 0;
    scriptrt::TypedArray<uint8_t>* data = nullptr;

    static SavedGameRecord* New(scriptrt::String* name, int64_t modifiedAt, scriptrt::TypedArray<uint8_t>* data);
};

// (success, the entries by name; empty on failure)
class SavedGamesListFetched final : public scriptrt::Delegate
{
    SCRIPTRT_MANAGED_CLASS(SavedGamesListFetched)
};
// (success, the entry as saved; none on failure)
class SavedGameSaved final : public scriptrt::Delegate
{
    SCRIPTRT_MANAGED_CLASS(SavedGameSaved)
};
// (success, the entry with the data read now; its data none on failure). Given to one load, not an event.
class SavedGameLoaded final : public scriptrt::Delegate
{
    SCRIPTRT_MANAGED_CLASS(SavedGameLoaded)
};
// (success, the name)
class SavedGameDeleted final : public scriptrt::Delegate
{
    SCRIPTRT_MANAGED_CLASS(SavedGameDeleted)
};

class SavedGames final : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SavedGames)
public:
    static constexpr const char* kFolderName = "SavedGames";
    static constexpr size_t kMaximumNameBytes = 100;

    // The three completion events.
    static void AddListFetched(SavedGamesListFetched* handler);
    static void RemoveListFetched(SavedGamesListFetched* handler);
    static void AddGameSaved(SavedGameSaved* handler);
    static void RemoveGameSaved(SavedGameSaved* handler);
    static void AddGameDeleted(SavedGameDeleted* handler);
    static void RemoveGameDeleted(SavedGameDeleted* handler);

    static void SaveGame(scriptrt::String* name, scriptrt::TypedArray<uint8_t>* data);
    static void FetchList();
    static void DeleteGame(scriptrt::String* name);
    // The listed entry's data as the store holds it now, to `loaded` on a later frame; an entry gone
    // from the store since the list is a failure.
    static void LoadGame(SavedGameRecord* record, SavedGameLoaded* loaded);

    static bool IsValidName(const std::string& name);
    // `<persistent data path>/SavedGames`.
    static std::string GetFolder();

private:
    // The hidden object whose coroutines answer on a later frame, made on first use and kept across scenes.
    static SavedGames& Host();
    scriptrt::Enumerator AnswerSave(scriptrt::String* name, scriptrt::TypedArray<uint8_t>* data);
    scriptrt::Enumerator AnswerList();
    scriptrt::Enumerator AnswerDelete(scriptrt::String* name);
    scriptrt::Enumerator AnswerLoad(SavedGameRecord* record, SavedGameLoaded* loaded);
};
} // namespace NativePlugin
