/*
 * Moves the remembered values between memory, JSON text and storage. An empty data folder selects
 * the player preference and any other the file inside it; loading and saving make the same choice,
 * so each finds what the other left. Reading lays the text over the current members, while saving
 * writes the whole set. The legacy lookup stands apart and searches raw file text without parsing
 * it.
 */
#include "Runtime/Analytics/PersistentValues.h"

#include <string>
#include <string_view>

#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Serialize/Json/JSONRead.h"
#include "Runtime/Serialize/Json/JSONWrite.h"

namespace VantoEngine::Analytics
{
namespace
{
// Outside bytes: a values file is a few hundred bytes; a larger one is not read.
constexpr uint64_t kMaxValuesFileLength = 64 * 1024;

bool ReadBoundedFile(const EngineString& path, std::string& text)
{
    // The length is checked before the read, so an oversized file is not loaded. Exactly 65536
    // bytes still pass.
    if (!IsFile(path) || GetFileLength(path) > kMaxValuesFileLength)
        return false;
    return ReadStringFromFile(text, path);
}
} // namespace

void BasePersistentValues::Reset()
{
    appInfoHash = 0;
    appInstalled = false;
    configEtag.clear();
}

void BasePersistentValues::ReadJson(JSONRead& reader)
{
    reader.Transfer(configEtag, "config_etag");
    reader.Transfer(appInfoHash, "app_info_hash");
    reader.Transfer(appInstalled, "app_installed");
    reader.Transfer(engineVersion, "engine_ver");
    reader.Transfer(appVersion, "app_ver");
}

// The keys must match those in ReadJson, or a saved value would not come back. The order here is
// the order in the text.
void BasePersistentValues::WriteJson(JSONWrite& writer)
{
    writer.Transfer(configEtag, "config_etag");
    writer.Transfer(appInfoHash, "app_info_hash");
    writer.Transfer(appInstalled, "app_installed");
    writer.Transfer(engineVersion, "engine_ver");
    writer.Transfer(appVersion, "app_ver");
}

void PersistentValues::Reset()
{
    BasePersistentValues::Reset();
    customEventTime = 0;
    customEventCount = 0;
}

void PersistentValues::ReadJson(JSONRead& reader)
{
    BasePersistentValues::ReadJson(reader);
    reader.Transfer(customEventTime, "custom_event_time");
    reader.Transfer(customEventCount, "custom_event_count");
}

void PersistentValues::WriteJson(JSONWrite& writer)
{
    // The base goes first, so the two custom event keys end the object.
    BasePersistentValues::WriteJson(writer);
    writer.Transfer(customEventTime, "custom_event_time");
    writer.Transfer(customEventCount, "custom_event_count");
}

bool ReadPersistentValuesFromText(PersistentValues& values, const char* text)
{
    if (text == nullptr || *text == '\0')
        return false;
    JSONRead reader(text, 0, kMemCloudService);
    if (reader.GetParseErrorCode() == 0 && reader.IsRootObject())
        values.ReadJson(reader);
    // True says that there was text, not that it was usable: "not json" answers true with the
    // values untouched.
    return true;
}

void WritePersistentValuesToText(PersistentValues& values, EngineString& text)
{
    JSONWrite writer;
    values.WriteJson(writer);
    writer.OutputToString(text);
}

EngineString GetCloudDataFolder(const EngineString& persistentDataPath, const EngineString& projectId)
{
    // The empty result is what makes loading and saving turn to the preference.
    if (persistentDataPath.empty())
        return EngineString();
    return AppendPathName(AppendPathName(persistentDataPath, EngineString("Vanto")), projectId);
}

bool LoadPersistentValues(PersistentValues& values, const EngineString& dataFolder)
{
    if (dataFolder.empty())
        return ReadPersistentValuesFromText(values, PlayerPrefs::GetString(kPersistentValuesPreference).c_str());
    std::string text;
    // A missing, oversized or unreadable file answers false and leaves the values as they were.
    if (!ReadBoundedFile(AppendPathName(dataFolder, EngineString(kPersistentValuesFileName)), text))
        return false;
    return ReadPersistentValuesFromText(values, text.c_str());
}

bool SavePersistentValues(PersistentValues& values, const EngineString& dataFolder)
{
    EngineString text;
    WritePersistentValuesToText(values, text);
    if (dataFolder.empty())
        return PlayerPrefs::SetString(kPersistentValuesPreference, std::string_view(text.data(), text.size()));
    // The folder may not exist before the first save.
    if (!CreateDirectoryRecursive(dataFolder))
        return false;
    return WriteBytesToFile(text.data(), text.size(),
                            AppendPathName(dataFolder, EngineString(kPersistentValuesFileName)));
}

EngineString ReadLegacyAnalyticsUserId(const EngineString& persistentDataPath, const EngineString& projectId)
{
    const EngineString base = AppendPathName(AppendPathName(persistentDataPath, EngineString("Vanto")), projectId);
    std::string content;
    bool found = false;
    // The first file that exists ends the search, even when it turns out empty, too long or
    // without an identifier.
    for (const char* folder : {"Analytics", "Cloud/Analytics"})
    {
        const EngineString path =
            AppendPathName(AppendPathName(base, EngineString(folder)), EngineString(kPersistentValuesFileName));
        if (IsFile(path))
        {
            found = true;
            // Clearing makes a failed read count as no identifier, whatever it left in the string.
            if (!ReadBoundedFile(path, content))
                content.clear();
            break;
        }
    }
    if (!found || content.empty())
        return EngineString();
    // The pattern has no spaces, so it matches compact JSON; with a space after the colon the key
    // is not found.
    static constexpr std::string_view kKey = "\"userid\":\"";
    const size_t key = content.find(kKey);
    if (key == std::string::npos)
        return EngineString();
    // In {"userid":"abc"} the key is at 1 and is 10 characters long, so the text starts at 11,
    // ends at 14 and has length 3.
    const size_t start = key + kKey.size();
    const size_t end = content.find('"', start);
    if (end == std::string::npos)
        return EngineString();
    return EngineString(content.data() + start, end - start);
}

// Answers from memory, so the values must be loaded beforehand for an earlier run's count to
// continue.
CustomEventPeriod PersistentCustomEventPeriodStore::ReadCustomEventPeriod() const
{
    return {static_cast<int64_t>(m_Values.customEventTime), m_Values.customEventCount};
}

void PersistentCustomEventPeriodStore::WriteCustomEventPeriod(const CustomEventPeriod& period)
{
    // The period's start is signed and the stored time unsigned; the cast in ReadCustomEventPeriod
    // reverses this one.
    m_Values.customEventTime = static_cast<uint64_t>(period.startMs);
    m_Values.customEventCount = period.count;
    // The result is dropped because the values in memory already hold the new period: after a
    // failed save, counting goes on for this run.
    static_cast<void>(SavePersistentValues(m_Values, m_DataFolder));
}
} // namespace VantoEngine::Analytics
