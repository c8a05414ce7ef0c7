#pragma once

// What the connect client remembers across runs: the last configuration's entity tag, the versions and
// device-information hash last reported, whether the installation was reported, and the hourly period of
// custom events. Kept as one compact JSON object, in the file "values" of the cloud data folder or, without
// a persistent data path, in the player preference "vanto.analytics_values".

#include <cstdint>

#include "Runtime/Analytics/CustomEventPeriod.h"
#include "Runtime/Core/Containers/EngineString.h"

class JSONRead;
class JSONWrite;

namespace VantoEngine::Analytics
{
class BasePersistentValues
{
public:
    virtual ~BasePersistentValues() = default;
    // Keeps the two versions.
    virtual void Reset();
    // Absent keys leave their members as they are.
    virtual void ReadJson(JSONRead& reader);
    virtual void WriteJson(JSONWrite& writer);

    EngineString configEtag;
    EngineString engineVersion;
    EngineString appVersion;
    uint32_t appInfoHash = 0;
    bool appInstalled = false;
};

class PersistentValues final : public BasePersistentValues
{
public:
    void Reset() override;
    void ReadJson(JSONRead& reader) override;
    void WriteJson(JSONWrite& writer) override;

    uint64_t customEventTime = 0;
    uint32_t customEventCount = 0;
};

// False, with the values untouched, for an empty text. Text that is no JSON object changes nothing.
bool ReadPersistentValuesFromText(PersistentValues& values, const char* text);
void WritePersistentValuesToText(PersistentValues& values, EngineString& text);

inline constexpr const char* kPersistentValuesPreference = "vanto.analytics_values";
inline constexpr const char* kPersistentValuesFileName = "values";

// "<persistent data path>/Vanto/<cloud project id>", or empty text without a persistent data path.
EngineString GetCloudDataFolder(const EngineString& persistentDataPath, const EngineString& projectId);
// From the file "values" in the data folder or, with an empty folder, the preference. False when neither
// holds anything.
bool LoadPersistentValues(PersistentValues& values, const EngineString& dataFolder);
bool SavePersistentValues(PersistentValues& values, const EngineString& dataFolder);

// The user identifier older versions kept in "<persistent>/Vanto/<project>/Analytics/values" or, failing
// that file, ".../Cloud/Analytics/values": the text of the first "userid" string, found textually; empty
// when there is none.
EngineString ReadLegacyAnalyticsUserId(const EngineString& persistentDataPath, const EngineString& projectId);

// The hourly period of custom events, kept in the values and saved whenever it changes, so that a
// restart within the hour keeps counting.
class PersistentCustomEventPeriodStore final : public ICustomEventPeriodStore
{
public:
    PersistentCustomEventPeriodStore(PersistentValues& values, EngineString dataFolder)
        : m_Values(values), m_DataFolder(std::move(dataFolder))
    {
    }
    CustomEventPeriod ReadCustomEventPeriod() const override;
    void WriteCustomEventPeriod(const CustomEventPeriod& period) override;

private:
    PersistentValues& m_Values;
    EngineString m_DataFolder;
};
} // namespace VantoEngine::Analytics
