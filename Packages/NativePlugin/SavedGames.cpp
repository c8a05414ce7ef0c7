/*
 * Keeps saved games as one file per name in a folder under the application's persistent data path.
 * Each public call starts a coroutine on a hidden host object and returns; the coroutine yields
 * once, does its file work in one go and then reports through a delegate. Saves, lists and deletes
 * answer through static events, a load through the handler passed to it. Names are checked by
 * IsValidName before they become paths, and that check is what keeps entries inside the folder.
 * Failures reach the handlers as a false flag.
 */
#include "Packages/NativePlugin/SavedGames.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Packages/NativePlugin/NativePluginAssembly.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Logging/Application.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace NativePlugin
{
namespace
{
// The events' invocation lists; the host's answers read them when they run.
scriptrt::Delegate* s_SavedGamesListFetched = nullptr;
scriptrt::Delegate* s_SavedGamesGameSaved = nullptr;
scriptrt::Delegate* s_SavedGamesGameDeleted = nullptr;
// Made on demand by Host; it is there to run the coroutines.
SavedGames* s_SavedGamesHost = nullptr;

// Joins without checking, so a name from a caller has to pass IsValidName first.
std::string SavedGamesPath(const std::string& name)
{
    return SavedGames::GetFolder() + "/" + name;
}

// In whole seconds since the Unix epoch; 0 also stands for a file that can't be examined.
int64_t SavedGamesModifiedAt(const std::filesystem::path& path)
{
    struct stat status
    {
    };
    return ::stat(path.c_str(), &status) == 0 ? static_cast<int64_t>(status.st_mtime) : 0;
}

// Read to the end in a stream's reads, not through its iterator: the file buffer raises a failed read,
// which a read turns into the stream's state and the iterator lets out of the answer.
scriptrt::TypedArray<uint8_t>* SavedGamesRead(const std::filesystem::path& path, bool& ok)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes;
    // 64 KiB at a time. A file of 70000 bytes arrives as 65536 and then 4464; the short read sets
    // the end-of-file state, which ends the loop.
    std::vector<char> chunk(1 << 16);
    while (file)
    {
        file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // The count matters: the last read is usually short, and the rest of the chunk still holds
        // bytes from the read before.
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + file.gcount());
    }
    // A file that did not open has failed without reaching its end, so it gives false. An empty
    // file reaches its end at the first read and is a success with no bytes.
    ok = file.eof() && !file.bad();
    // Made on failure too, with whatever was read up to then, so callers must look at `ok` before
    // they use it.
    auto* data = scriptrt::NewArray<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), static_cast<char*>(data->Data()));
    return data;
}

// Written beside the entry and renamed over it, so that a failed write keeps the entry before it. The
// temporary file's leading dot makes a name no entry can have, so it neither overwrites one nor is listed.
bool SavedGamesWrite(const std::string& name, const scriptrt::TypedArray<uint8_t>* data)
{
    const std::string path = SavedGamesPath(name);
    // The name slot1 gives .slot1.tmp in the same folder, so the rename stays within one
    // directory.
    const std::string temporary = SavedGamesPath("." + name + ".tmp");
    {
        // The inner block closes the stream before the rename. Null or empty data still creates a
        // file, so an empty save is a real entry.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (data != nullptr && data->Length() > 0)
            file.write(static_cast<const char*>(data->Data()), static_cast<std::streamsize>(data->Length()));
        // Pushes the buffered bytes out now, so that a full disk shows in the state tested next
        // and not in the destructor, which reports nothing.
        file.flush();
        if (!file.good())
        {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code code;
    std::filesystem::rename(temporary, path, code);
    if (code)
        std::filesystem::remove(temporary, code);
    return !code;
}
} // namespace

// Stores the name and the array as passed, without copying, so the record shares both with whoever
// handed them in.
SavedGameRecord* SavedGameRecord::New(scriptrt::String* name, int64_t modifiedAt, scriptrt::TypedArray<uint8_t>* data)
{
    auto* record = static_cast<SavedGameRecord*>(scriptrt::ObjectNew(StaticClass()));
    record->name = name;
    record->modifiedAt = modifiedAt;
    record->data = data;
    return record;
}

// The length is counted in UTF-8 bytes, not characters. Refusing a leading dot rules out "." and
// ".." as well as the temporary files, and refusing both slashes keeps the name to a single path
// component. An embedded zero is refused because it would cut the path short where it is passed as
// a C string.
bool SavedGames::IsValidName(const std::string& name)
{
    return !name.empty() && name.size() <= kMaximumNameBytes && name.front() != '.' &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

std::string SavedGames::GetFolder()
{
    return scriptrt::StringToUTF8(VantoEngine::Application::get_persistentDataPath()) + "/" + kFolderName;
}

SavedGames& SavedGames::Host()
{
    // Also covers a host that existed and was destroyed: the pointer is then not null but no
    // longer alive, and a new host takes its place.
    if (!VantoEngine::IsAlive(s_SavedGamesHost))
    {
        auto* holder = VantoEngine::GameObject::New(scriptrt::StringNew("SavedGames"));
        // A scene change would otherwise destroy the host and, with it, the answers still pending.
        VantoEngine::Object::DontDestroyOnLoad(holder);
        s_SavedGamesHost = holder->AddComponent<SavedGames>();
    }
    return *s_SavedGamesHost;
}

// The handlers sit in static slots and not in the host, so they can be added before any host
// exists and outlive one that is replaced.
void SavedGames::AddListFetched(SavedGamesListFetched* handler)
{
    scriptrt::DelegateSlotCombine(&s_SavedGamesListFetched, handler);
}
void SavedGames::RemoveListFetched(SavedGamesListFetched* handler)
{
    scriptrt::DelegateSlotRemove(&s_SavedGamesListFetched, handler);
}
void SavedGames::AddGameSaved(SavedGameSaved* handler)
{
    scriptrt::DelegateSlotCombine(&s_SavedGamesGameSaved, handler);
}
void SavedGames::RemoveGameSaved(SavedGameSaved* handler)
{
    scriptrt::DelegateSlotRemove(&s_SavedGamesGameSaved, handler);
}
void SavedGames::AddGameDeleted(SavedGameDeleted* handler)
{
    scriptrt::DelegateSlotCombine(&s_SavedGamesGameDeleted, handler);
}
void SavedGames::RemoveGameDeleted(SavedGameDeleted* handler)
{
    scriptrt::DelegateSlotRemove(&s_SavedGamesGameDeleted, handler);
}

void SavedGames::SaveGame(scriptrt::String* name, scriptrt::TypedArray<uint8_t>* data)
{
    SavedGames& host = Host();
    // The array is handed on by pointer and written only after the coroutine has yielded, so a
    // change made to it before then ends up in the file.
    host.StartCoroutine(host.AnswerSave(name, data));
}

void SavedGames::FetchList()
{
    SavedGames& host = Host();
    host.StartCoroutine(host.AnswerList());
}

void SavedGames::DeleteGame(scriptrt::String* name)
{
    SavedGames& host = Host();
    host.StartCoroutine(host.AnswerDelete(name));
}

scriptrt::Enumerator SavedGames::AnswerSave(scriptrt::String* name, scriptrt::TypedArray<uint8_t>* data)
{
    // Nothing is done before this yield, so a handler is not called from the coroutine's first
    // step; the other answers begin the same way.
    co_yield nullptr;
    const std::string text = scriptrt::StringToUTF8(name);
    SavedGameRecord* record = nullptr;
    std::error_code code;
    // The order counts: a bad name creates no folder, and nothing is written unless the folder is
    // there. create_directories also returns false when the folder already exists, so the error
    // code is tested and not its result.
    if (IsValidName(text) && (std::filesystem::create_directories(GetFolder(), code), !code) &&
        SavedGamesWrite(text, data))
        record = SavedGameRecord::New(name, SavedGamesModifiedAt(SavedGamesPath(text)), data);
    bool ok = record != nullptr;
    // Read now and not when the save was asked for, so a handler added in between is called too.
    // On failure it gets false and a null record.
    if (s_SavedGamesGameSaved != nullptr)
        scriptrt::DelegateCall(s_SavedGamesGameSaved, ok, record);
}

void SavedGames::LoadGame(SavedGameRecord* record, SavedGameLoaded* loaded)
{
    SavedGames& host = Host();
    host.StartCoroutine(host.AnswerLoad(record, loaded));
}

// There are three outcomes. A file that is found gives a new record with its present time, and
// with data only if the read succeeded. A record whose name is invalid or whose file is missing
// gives false and a copy without data that keeps the old time. A null record gives false and null.
scriptrt::Enumerator SavedGames::AnswerLoad(SavedGameRecord* record, SavedGameLoaded* loaded)
{
    co_yield nullptr;
    // A null record becomes an empty name, which IsValidName refuses, so the file branch below can
    // use the record without testing it.
    const std::string text = record != nullptr ? scriptrt::StringToUTF8(record->name) : std::string();
    bool ok = false;
    SavedGameRecord* answer = nullptr;
    std::error_code code;
    if (IsValidName(text) && std::filesystem::is_regular_file(SavedGamesPath(text), code))
    {
        scriptrt::TypedArray<uint8_t>* data = SavedGamesRead(SavedGamesPath(text), ok);
        answer = SavedGameRecord::New(record->name, SavedGamesModifiedAt(SavedGamesPath(text)), ok ? data : nullptr);
    }
    else if (record != nullptr)
        answer = SavedGameRecord::New(record->name, record->modifiedAt, nullptr);
    if (loaded != nullptr)
        scriptrt::DelegateCall(loaded, ok, answer);
}

scriptrt::Enumerator SavedGames::AnswerList()
{
    co_yield nullptr;
    auto* records = scriptrt::List<SavedGameRecord*>::New();
    std::vector<std::filesystem::path> files;
    std::error_code code;
    // With an error code the iterator does not throw when the folder can't be opened; it equals
    // the end and the loop body never runs.
    for (const auto& entry : std::filesystem::directory_iterator(GetFolder(), code))
    {
        const std::string name = entry.path().filename().string();
        // Skips subfolders and anything SaveGame could not have named, such as a temporary file
        // left behind.
        if (entry.is_regular_file() && IsValidName(name))
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting the paths gives the list the same order each time.
    std::sort(files.begin(), files.end());
    // A store that was never written to is an empty list, not a failure.
    bool ok = !code || code == std::errc::no_such_file_or_directory;
    for (const std::filesystem::path& file : files)
    {
        bool read = false;
        scriptrt::TypedArray<uint8_t>* data = SavedGamesRead(file, read);
        // One unreadable file fails the whole answer, though the loop still goes through the rest.
        // The handler then gets an empty list below, not a partial one.
        ok = ok && read;
        records->Add(SavedGameRecord::New(scriptrt::StringNew(file.filename().string().c_str()),
                                          SavedGamesModifiedAt(file), data));
    }
    if (!ok)
        records = scriptrt::List<SavedGameRecord*>::New();
    if (s_SavedGamesListFetched != nullptr)
        scriptrt::DelegateCall(s_SavedGamesListFetched, ok, records);
}

scriptrt::Enumerator SavedGames::AnswerDelete(scriptrt::String* name)
{
    co_yield nullptr;
    const std::string text = scriptrt::StringToUTF8(name);
    std::error_code code;
    // remove returns false when there was nothing to delete, so deleting a game that does not
    // exist is answered as a failure. An invalid name never reaches the file system.
    bool ok = IsValidName(text) && std::filesystem::remove(SavedGamesPath(text), code);
    if (s_SavedGamesGameDeleted != nullptr)
        scriptrt::DelegateCall(s_SavedGamesGameDeleted, ok, name);
}

SCRIPTRT_CLASS(SavedGameRecord, kPluginAssembly, kPluginNamespace, "SavedGameRecord", scriptrt::ManagedObject)
{
    c.Sealed();
    c.AddField("name", &SavedGameRecord::name);
    c.AddField("modifiedAt", &SavedGameRecord::modifiedAt);
    c.AddField("data", &SavedGameRecord::data);
}

SCRIPTRT_CLASS(SavedGamesListFetched, kPluginAssembly, kPluginNamespace, "SavedGamesListFetched", scriptrt::Delegate)
{
    c.Sealed();
    // Has to agree with the arguments AnswerList passes to DelegateCall: the flag, then the
    // records. The delegates below pair with their own answers in the same way.
    scriptrt::DelegateSignature<void(bool, scriptrt::List<SavedGameRecord*>*)>::Add(c);
}

SCRIPTRT_CLASS(SavedGameSaved, kPluginAssembly, kPluginNamespace, "SavedGameSaved", scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<void(bool, SavedGameRecord*)>::Add(c);
}

SCRIPTRT_CLASS(SavedGameLoaded, kPluginAssembly, kPluginNamespace, "SavedGameLoaded", scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<void(bool, SavedGameRecord*)>::Add(c);
}

SCRIPTRT_CLASS(SavedGameDeleted, kPluginAssembly, kPluginNamespace, "SavedGameDeleted", scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<void(bool, scriptrt::String*)>::Add(c);
}

// Registers no fields or methods: the state is in the static slots and the coroutines.
SCRIPTRT_CLASS(SavedGames, kPluginAssembly, kPluginNamespace, "SavedGames", VantoEngine::NovaBehaviour)
{
    c.Sealed();
}
} // namespace NativePlugin
