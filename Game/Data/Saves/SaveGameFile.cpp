#include "Game/Data/Saves/SaveGameFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/Text/JoinedText.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Events/ScenarioEventSaveState.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/ProvinceCampaignState.h"
#include "Game/Diplomacy/Wars/SecessionChain.h"
#include "Game/Diplomacy/Wars/SecessionRecord.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationTemplate.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Session/NationOptionManager.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Contests/ContestRegistry.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Council/ResolutionManagerSaveData.h"
#include "Game/Rules/Missions/MissionManager.h"
#include "Game/Rules/Missions/MissionSaveData.h"
#include "Game/Rules/Notifications/ActiveTemplateIds.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Objectives/ObjectiveManager.h"
#include "Game/Rules/Objectives/ObjectiveState.h"
#include "Game/Rules/Programs/ProgramObjectiveManager.h"
#include "Game/Rules/Programs/ProgramRegistry.h"
#include "Game/Rules/Programs/ProgramTaskSaveData.h"
#include "Game/Rules/Projects/NationProject.h"
#include "Game/Rules/Provinces/ProvinceLevelRecords.h"
#include "Game/Rules/Ranking/RankingManager.h"
#include "Game/Rules/Ranking/RankingSaveData.h"
#include "Game/Rules/Separatism/SeparatismManager.h"
#include "Game/Rules/Separatism/SeparatismSaveData.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/Rules/WorldMeter/WorldMeter.h"
#include "ScriptingAPI/Core/Checksum.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The records of owners this game does not have yet, as their top level stands with nothing in them:
// 'i' an integer, 'b' a boolean, 'h' a boolean telling that an entry follows (false),
// 'c' a count (0). A later owner replaces its shape with its own record.
struct EmptyRecordShape
{
    int32_t number;
    const char* owner;
    const char* shape;
};

constexpr EmptyRecordShape kFlagListRecord = {12, "FlagListStore", "bc"};

void SaveWriteEmpty(BinaryWriter& writer, const EmptyRecordShape& record)
{
    for (const char* item = record.shape; *item != '\0'; ++item)
    {
        switch (*item)
        {
        case 'b':
        case 'h':
            writer.WriteBool(false);
            break;
        default:
            writer.WriteInt32(0);
            break;
        }
    }
}

// False when the record holds entries this game cannot read.
bool SaveReadEmpty(BinaryReader& reader, const EmptyRecordShape& record)
{
    bool empty = true;
    for (const char* item = record.shape; *item != '\0'; ++item)
    {
        switch (*item)
        {
        case 'b':
            reader.ReadBool();
            break;
        case 'h':
            empty = !reader.ReadBool() && empty;
            break;
        case 'c':
            empty = reader.ReadInt32() == 0 && empty;
            break;
        default:
            reader.ReadInt32();
            break;
        }
    }
    return empty;
}

SaveGameFile::ApplyHook g_SaveApplyHook = nullptr;

void SaveApplyStep(int32_t record)
{
    if (g_SaveApplyHook != nullptr)
        g_SaveApplyHook(record);
}

std::string SaveUtf8(const scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}

void SaveWriteText(BinaryWriter& writer, const std::string& text)
{
    writer.WriteText(scriptrt::StringNew(text.c_str()));
}

scriptrt::String* SaveLookUp(scriptrt::String* (*lookUp)(scriptrt::String*), scriptrt::String* key)
{
    return lookUp != nullptr ? lookUp(key) : key;
}

bool SaveDateIsValid(const SaveDateTime& time)
{
    return time.month >= 1 && time.month <= 12 && time.day >= 1 && time.day <= 31 && time.hour >= 0 &&
           time.hour <= 23 && time.minute >= 0 && time.minute <= 59 && time.second >= 0 && time.second <= 60;
}

// Each saved nation under its own index, at or above zero and below the registry's counter: a forged
// index would otherwise apply two snapshots over one live nation, or make a nation no hand-over can name.
// A player index without a nation is kept: the load then leaves the player the set-up made.
std::string SaveRecordName(int32_t number, const char* owner)
{
    return "record " + std::to_string(number) + " (" + owner + ")";
}

std::string SaveQuoted(const scriptrt::String* text)
{
    return QuotedText(text != nullptr ? scriptrt::StringToUTF8(text) : std::string());
}

// The first province key of a definition's lists that is no province of the world; empty when all are.
// Applied, such a key leaves the nation without its home or capital, and the world check refuses the
// scenario from then on.
std::string SaveUnknownDefinitionProvince(const NationDefinition& definition, const WorldIndex& index)
{
    for (const auto& [list, what] : {std::pair{definition.homeProvinceKeys, "home province "},
                                     std::pair{definition.claimKeys, "claimed province "}})
    {
        for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
        {
            const ProvinceKeyEntry* entry = (*list)[i];
            if (entry == nullptr || entry->key == nullptr || index.FindByKey(entry->key) == nullptr)
                return what + SaveQuoted(entry != nullptr ? entry->key : nullptr) + " is no province";
        }
    }
    if (definition.capitalKey != nullptr && definition.capitalKey->Length() > 0 &&
        index.FindByKey(definition.capitalKey) == nullptr)
        return "capital " + SaveQuoted(definition.capitalKey) + " is no province";
    return "";
}

// One kind of saved nation: each with its definition under a key of its own, naming provinces of the
// world, and each main nation's provinces its own (a rising holds its province beside the owner).
std::string SaveCheckNationKeys(const GameList<NationTemplate*>& list, bool rebels, const WorldIndex* index)
{
    std::unordered_map<std::string, int32_t> keys;
    std::unordered_map<std::string, int32_t> provinces;
    for (const NationTemplate* snapshot : list)
    {
        const std::string nation = (rebels ? "rebel nation " : "nation ") + std::to_string(snapshot->nationIndex);
        if (snapshot->definition == nullptr || snapshot->definition->key == nullptr ||
            snapshot->definition->key->Length() == 0)
            return nation + ": its definition has no key";
        const std::string key = scriptrt::StringToUTF8(snapshot->definition->key);
        if (const auto [at, added] = keys.emplace(key, snapshot->nationIndex); !added)
            return nation + ": its key " + SaveQuoted(snapshot->definition->key) + " is also nation " +
                   std::to_string(at->second) + "'s";
        if (index == nullptr)
            continue;
        if (std::string unknown = SaveUnknownDefinitionProvince(*snapshot->definition, *index); !unknown.empty())
            return nation + ": " + unknown;
        std::unordered_set<std::string> own;
        for (const Province* province : snapshot->provinces)
        {
            const scriptrt::String* provinceKey = province != nullptr ? province->GetKey() : nullptr;
            if (provinceKey == nullptr || index->FindByKey(const_cast<scriptrt::String*>(provinceKey)) == nullptr)
                return nation + ": province " + SaveQuoted(provinceKey) + " is no province";
            const std::string text = scriptrt::StringToUTF8(provinceKey);
            if (!own.insert(text).second)
                return nation + ": province " + SaveQuoted(provinceKey) + " is listed twice";
            if (rebels)
                continue;
            if (const auto [at, added] = provinces.emplace(text, snapshot->nationIndex); !added)
                return nation + ": province " + SaveQuoted(provinceKey) + " is also nation " +
                       std::to_string(at->second) + "'s";
        }
    }
    return "";
}

// The first index or key of the registry record that names nothing of the running game; empty when
// every one does. Applying them would raise after the session was set up again.
std::string SaveCheckWorld(const WorldSaveRecord& world, const SaveReferences& references)
{
    for (const bool rebels : {false, true})
        if (std::string wrong =
                SaveCheckNationKeys(rebels ? world.savedRebelNations : world.savedNations, rebels, references.index);
            !wrong.empty())
            return wrong;
    // Main nations get their index from the counter: the scenario's at the new game, then one for each
    // nation made from a province, which hands it over (and the hand-over is kept in the save). A counter
    // past both is forged, and would stretch every table by index the nations fill.
    if (references.scenarioNations >= 0 &&
        static_cast<int64_t>(world.nextNationIndex) >
            static_cast<int64_t>(references.scenarioNations) + static_cast<int64_t>(world.transfers.size()))
        return "its nation counter " + std::to_string(world.nextNationIndex) +
               " is past the nations the scenario and the hand-overs can have made";
    for (const GameList<NationTemplate*>* list : {&world.savedNations, &world.savedRebelNations})
    {
        for (const NationTemplate* snapshot : *list)
        {
            const std::string nation = (list == &world.savedRebelNations ? "rebel nation " : "nation ") +
                                       std::to_string(snapshot->nationIndex);
            if (references.stageCount >= 0 && (snapshot->tierIndex < 0 || snapshot->tierIndex >= references.stageCount))
                return nation + ": stage " + std::to_string(snapshot->tierIndex) + " is not in the stage table";
            // Every nation of the session holds one copy of each option template.
            const int32_t option = snapshot->activeOptionIndex;
            if (option < -1 || (references.optionCount >= 0 && option >= references.optionCount))
                return nation + ": its chosen option " + std::to_string(option) + " is not among the " +
                       std::to_string(std::max(references.optionCount, 0)) + " options of the game";
        }
    }
    return "";
}

// An offset east of UTC, at most a day.
bool SaveOffsetIsValid(int32_t minutes)
{
    return minutes >= -24 * 60 && minutes <= 24 * 60;
}

// The UTC offset the process's time zone gives a local time (a file of the earlier format has none).
int32_t SaveLocalOffsetMinutes(const SaveDateTime& at)
{
    // A year the calendar cannot hold (a forged header) has no offset to give.
    const int64_t yearsSince1900 = static_cast<int64_t>(at.year) - 1900;
    if (yearsSince1900 < std::numeric_limits<int>::min() || yearsSince1900 > std::numeric_limits<int>::max())
        return 0;
    std::tm local{};
    local.tm_year = static_cast<int>(yearsSince1900);
    local.tm_mon = at.month - 1;
    local.tm_mday = at.day;
    local.tm_hour = at.hour;
    local.tm_min = at.minute;
    local.tm_sec = at.second;
    local.tm_isdst = -1;
    if (std::mktime(&local) == static_cast<std::time_t>(-1))
        return 0;
    return static_cast<int32_t>(local.tm_gmtoff / 60);
}

// The checksum of the file's bytes around its own four at `at`: the engine's CRC-32 (zlib's), which
// any one damaged bit, and any run of damaged bits up to 32 long, changes.
uint32_t SaveChecksumAround(std::span<const uint8_t> bytes, size_t at)
{
    const uint32_t before = VantoEngine::Checksum::CRC32Update(0, bytes.data(), at);
    return VantoEngine::Checksum::CRC32Update(before, bytes.data() + at + 4, bytes.size() - at - 4);
}
} // namespace

SaveDateTime SaveDateTime::Now()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int32_t>(local.tm_gmtoff / 60)};
}

int64_t SaveDateTime::ToUtcSeconds() const
{
    // Days from the civil date (the proleptic Gregorian calendar), without the process's time zone.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;
    const int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const int64_t days = era * 146097 + dayOfEra - 719468;
    return days * 86400 + hour * 3600 + minute * 60 + second - static_cast<int64_t>(utcOffsetMinutes) * 60;
}

SaveHeader* SaveHeader::New()
{
    auto* header = static_cast<SaveHeader*>(scriptrt::ObjectNew(StaticClass()));
    header->scenarioId = scriptrt::StringNew("");
    header->scenarioName = scriptrt::StringNew("");
    header->nationName = scriptrt::StringNew("");
    header->gameDateText = scriptrt::StringNew("");
    header->savedAtText = scriptrt::StringNew("");
    return header;
}

SaveOwners SaveOwners::Of(GameSession& session)
{
    SaveOwners owners;
    owners.clock = session.GetClock();
    owners.registry = session.GetWorldRegistry();
    const Nation* player = session.GetPlayerNation();
    owners.playerNationIndex = Nation::IsAlive(const_cast<Nation*>(player)) ? player->GetIndex() : -1;
    const ScenarioDefinition* scenario = session.GetCurrentScenario();
    owners.scenarioId = scenario != nullptr ? scenario->id : nullptr;
    owners.blocs = session.GetBlocManager();
    owners.council = session.GetResolutionManager();
    owners.wars = session.GetWarManager();
    owners.ranking = session.GetRankingManager();
    owners.contests = session.GetContestRegistry();
    owners.events = session.GetEventManager();
    owners.meter = session.GetWorldMeter();
    owners.relations = session.GetRelations();
    owners.notifications = session.GetNotifications();
    owners.chains = &session.GetSecessionChains();
    owners.separatism = session.GetProvinceManager();
    owners.objectives = session.GetObjectiveManager();
    owners.missions = MissionManager::IsActive() ? MissionManager::GetInstance() : nullptr;
    owners.tutorials = session.GetTutorialManager();
    owners.projects = &session.GetNationProjects();
    owners.programs = ProgramRegistry::GetCurrent();
    owners.programTasks = ProgramObjectiveManager::GetCurrent();
    return owners;
}

SaveReferences SaveReferences::Of(const GameSession& session)
{
    SaveReferences references(session.GetWorldIndex());
    WarManager* wars = session.GetWarManager();
    references.wars = VantoEngine::IsAlive(wars) ? wars : nullptr;
    const NationStageTable* stages = session.GetStageTable();
    references.stageCount = VantoEngine::IsAlive(const_cast<NationStageTable*>(stages)) ? stages->GetStageCount() : -1;
    // Without a manager no nation holds an option.
    NationOptionManager* options = session.GetOptionManager();
    references.optionCount =
        VantoEngine::IsAlive(options) && options->templates != nullptr ? options->templates->Count() : 0;
    const ScenarioDefinition* scenario = session.GetCurrentScenario();
    if (scenario != nullptr && scenario->nationDefinitions != nullptr)
        references.scenarioNations = scenario->nationDefinitions->Count();
    SeparatismManager* separatism = session.GetProvinceManager();
    references.separatism = VantoEngine::IsAlive(separatism) ? separatism : nullptr;
    references.missions = MissionManager::GetInstance();
    return references;
}

SaveFileContents* SaveFileContents::New()
{
    return static_cast<SaveFileContents*>(scriptrt::ObjectNew(StaticClass()));
}

namespace SaveGameFile
{
std::string FormatSavedAt(const SaveDateTime& time)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d %04d-%02d-%02d", time.hour, time.minute, time.second, time.year,
                  time.month, time.day);
    return text;
}

void WriteHeader(BinaryWriter& writer, const SaveHeaderValues& values)
{
    writer.WriteBool(values.missionsActive);
    SaveWriteText(writer, values.scenarioId);
    SaveWriteText(writer, values.scenarioNameKey);
    SaveWriteText(writer, values.nationName);
    SaveWriteText(writer, values.gameDateText);
    SaveWriteText(writer, values.savedAtText);
    writer.WriteInt32(values.savedAt.day);
    writer.WriteInt32(values.savedAt.month);
    writer.WriteInt32(values.savedAt.year);
    writer.WriteInt32(values.savedAt.hour);
    writer.WriteInt32(values.savedAt.minute);
    writer.WriteInt32(values.savedAt.second);
    writer.WriteBool(values.literalName);
    writer.WriteInt32(kFormatMark);
    writer.WriteInt32(values.savedAt.utcOffsetMinutes);
    writer.WriteInt32(0);
}

bool Seal(std::span<uint8_t> bytes)
{
    BinaryReader reader(bytes);
    const SaveHeader* header = ReadHeader(reader, nullptr);
    if (header == nullptr || header->olderFormat)
        return false;
    const size_t at = bytes.size() - reader.Remaining() - 4;
    const uint32_t checksum = SaveChecksumAround(bytes, at);
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(checksum >> (8 * i));
    return true;
}

bool CollectHeader(const GameSession& session, const SaveDateTime& time, SaveHeaderValues& values, std::string& error)
{
    const ScenarioDefinition* scenario = session.GetCurrentScenario();
    const Nation* player = session.GetPlayerNation();
    const NationDefinition* definition =
        Nation::IsAlive(const_cast<Nation*>(player)) ? player->GetDefinition() : nullptr;
    const GameClock* clock = session.GetClock();
    if (scenario == nullptr || definition == nullptr || !VantoEngine::IsAlive(const_cast<GameClock*>(clock)))
    {
        error = scenario == nullptr     ? "no current scenario"
                : definition == nullptr ? "no player nation with a definition"
                                        : "no game clock";
        return false;
    }
    // Missions are not part of this game: value 1 is false and no mission record is written.
    values.missionsActive = false;
    values.scenarioId = SaveUtf8(scenario->id);
    values.scenarioNameKey = SaveUtf8(scenario->nameKey);
    values.literalName = definition->customName;
    values.nationName = SaveUtf8(definition->customName ? definition->displayName : definition->nameKey);
    values.gameDateText = SaveUtf8(clock->FormatDate(clock->GetDay()));
    values.savedAtText = FormatSavedAt(time);
    values.savedAt = time;
    return true;
}

bool Write(GameSession& session, const SaveDateTime& time, BinaryWriter& writer, std::string& error)
{
    SaveHeaderValues header;
    if (!CollectHeader(session, time, header, error))
        return false;
    if (session.GetWorldRegistry() == nullptr)
    {
        error = "no world registry";
        return false;
    }
    WriteFile(writer, header, SaveOwners::Of(session));
    return true;
}

void WriteFile(BinaryWriter& writer, const SaveHeaderValues& header, const SaveOwners& owners)
{
    // Header value 1 tells whether record 15 follows record 14.
    SaveHeaderValues values = header;
    values.missionsActive = VantoEngine::IsAlive(owners.missions);
    WriteHeader(writer, values);
    const size_t checksumAt = writer.Size() - 4;
    const size_t nonFiniteBefore = writer.GetNonFiniteCount();
    WriteTutorials(writer, owners);
    WriteBody(writer, owners);
    writer.PatchInt32(checksumAt, static_cast<int32_t>(SaveChecksumAround(writer.Bytes(), checksumAt)));
    // The save still loads: the reader refuses what is not a number, so the writer put 0 in its place.
    if (const size_t nonFinite = writer.GetNonFiniteCount() - nonFiniteBefore; nonFinite > 0)
        GameLog::Warning("SaveGameFile: " + std::to_string(nonFinite) +
                         " saved values were not finite numbers and are saved as 0");
}

void WriteTutorials(BinaryWriter& writer, const SaveOwners& owners)
{
    if (VantoEngine::IsAlive(owners.tutorials))
        owners.tutorials->WriteState(writer);
    else
        TutorialManager::WriteEmptyState(writer);
}

void WriteBody(BinaryWriter& writer, const SaveOwners& owners)
{
    // 1.
    Checked::Ref(owners.clock, "the game clock").WriteSaveRecord(writer);
    // 2.
    Checked::Ref(owners.registry, "the world registry").WriteSave(writer, owners.playerNationIndex, owners.scenarioId);
    // 3.
    if (VantoEngine::IsAlive(owners.blocs))
        owners.blocs->WriteSave(writer);
    else
        BlocManagerSaveData::New()->Write(writer);
    // 4.
    SecessionSaveData::WriteAll(writer, owners.chains != nullptr ? *owners.chains : GameList<SecessionChain*>());
    // 5.
    if (VantoEngine::IsAlive(owners.council))
        owners.council->Save(writer);
    else
        ResolutionManager::WriteEmptySave(writer);
    // 6.
    if (VantoEngine::IsAlive(owners.wars))
        owners.wars->WriteSave(writer);
    else
        WarManagerSaveData::New()->WriteTo(writer);
    // 7.
    if (VantoEngine::IsAlive(owners.ranking))
        owners.ranking->WriteSave(writer);
    else
        RankingSaveData::WriteEmpty(writer);
    // 8.
    if (VantoEngine::IsAlive(owners.objectives))
        owners.objectives->WriteState(writer);
    else
        ObjectiveState::WriteEmpty(writer);
    // 9.
    if (VantoEngine::IsAlive(owners.contests))
        owners.contests->WriteSaveState(writer);
    else
        ContestSaveState::New()->Write(writer);
    // 10.
    if (VantoEngine::IsAlive(owners.events))
        owners.events->WriteSaveState(writer);
    else
        ScenarioEventSaveState::New()->WriteTo(writer);
    // 11.
    if (VantoEngine::IsAlive(owners.meter))
        owners.meter->WriteState(writer);
    else
        WorldMeter::WriteEmptyState(writer);
    // 12.
    SaveWriteEmpty(writer, kFlagListRecord);
    // 13.
    if (VantoEngine::IsAlive(owners.notifications))
        owners.notifications->WriteActiveTemplates(writer);
    else
        ActiveTemplateIds::New()->Write(writer);
    // 14.
    SeparatismSaveData::Write(writer, owners.separatism);
    // 14, its end: the province level records.
    ProvinceLevelRecords::Write(writer, VantoEngine::IsAlive(owners.separatism) ? owners.separatism->GetLevelRecords()
                                                                                : nullptr);
    // 15. Only while missions play.
    if (VantoEngine::IsAlive(owners.missions))
        owners.missions->WriteSave(writer);
    // 16.
    if (VantoEngine::IsAlive(owners.relations))
        owners.relations->WriteSaveData(writer);
    else
        NationRelationsData::New()->Write(writer);
    // 17.
    NationProjectState::WriteAll(writer, owners.projects != nullptr ? *owners.projects : GameList<NationProject*>());
    // 18.
    const VantoEngine::Random::State generator = VantoEngine::Random::get_state();
    for (const int32_t word : {generator.s0, generator.s1, generator.s2, generator.s3})
        writer.WriteInt32(word);
    // 19.
    if (owners.programTasks != nullptr)
        owners.programTasks->GetSaveData(owners.programs)->Write(writer);
    else
        ProgramTaskSaveData::New()->Write(writer);
    // 20.
    owners.clock->WriteWaitsRecord(writer);
}

SaveHeader* ReadHeader(BinaryReader& reader, scriptrt::String* (*lookUp)(scriptrt::String*))
{
    SaveHeader* header = SaveHeader::New();
    header->missionsActive = reader.ReadBool();
    header->scenarioId = reader.ReadText();
    scriptrt::String* scenarioKey = reader.ReadText();
    scriptrt::String* name = reader.ReadText();
    header->gameDateText = reader.ReadText();
    header->savedAtText = reader.ReadText();
    SaveDateTime& at = header->savedAt;
    at.day = reader.ReadInt32();
    at.month = reader.ReadInt32();
    at.year = reader.ReadInt32();
    at.hour = reader.ReadInt32();
    at.minute = reader.ReadInt32();
    at.second = reader.ReadInt32();
    if (reader.Failed() || !SaveDateIsValid(at))
        return nullptr;
    // A file that ends before the last value names the nation by a text key.
    const bool literal = reader.Remaining() > 0 ? reader.ReadBool() : false;
    // The keys are looked up only in a header that reads whole: a damaged file's bytes are no key.
    const auto named = [&]
    {
        header->scenarioName = SaveLookUp(lookUp, scenarioKey);
        header->nationName = literal ? name : SaveLookUp(lookUp, name);
        return header;
    };
    // This format's three values; without its mark, a file of the earlier format (only ever listed).
    BinaryReader ahead = reader;
    if (reader.Remaining() < 12 || ahead.ReadInt32() != kFormatMark)
    {
        header->olderFormat = true;
        at.utcOffsetMinutes = SaveLocalOffsetMinutes(at);
        return named();
    }
    reader.ReadInt32();
    at.utcOffsetMinutes = reader.ReadInt32();
    reader.ReadInt32(); // the checksum, which only a whole file can be checked against
    return SaveOffsetIsValid(at.utcOffsetMinutes) ? named() : nullptr;
}

SaveParseResult Parse(std::span<const uint8_t> bytes, const SaveReferences& references,
                      scriptrt::String* (*lookUp)(scriptrt::String*))
{
    SaveParseResult result;
    BinaryReader reader(bytes);
    SaveFileContents* contents = SaveFileContents::New();
    contents->header = ReadHeader(reader, lookUp);
    result.header = contents->header;
    if (contents->header == nullptr)
    {
        result.error = "the header cannot be read";
        return result;
    }
    const WorldIndex* index = references.index;
    if (contents->header->olderFormat)
    {
        result.error = kOlderFormatMessage;
        return result;
    }
    const size_t checksumAt = bytes.size() - reader.Remaining() - 4;
    BinaryReader stored(bytes.subspan(checksumAt, 4));
    if (static_cast<uint32_t>(stored.ReadInt32()) != SaveChecksumAround(bytes, checksumAt))
    {
        result.error = "it is damaged: its checksum does not match its bytes";
        return result;
    }
    if (contents->header->missionsActive && !DebugOptions::HasFlag(MissionManager::kOption))
    {
        result.error = "the file holds mission records, which this game does not read";
        return result;
    }
    const auto fail = [&result](const std::string& record)
    {
        result.error = record + " cannot be read";
        return result;
    };
    contents->tutorials = TutorialManager::ReadState(reader);
    if (contents->tutorials == nullptr)
    {
        result.error = "the tutorials' block cannot be read";
        return result;
    }
    contents->clock = GameClock::ReadSaveRecord(reader);
    if (reader.Failed())
        return fail(SaveRecordName(1, "GameClock"));
    contents->world = WorldRegistry::ReadSave(reader, index);
    if (reader.Failed())
        return fail(SaveRecordName(2, "WorldRegistry"));
    if (const std::string unknown = SaveCheckWorld(*contents->world, references); !unknown.empty())
    {
        result.error = SaveRecordName(2, "WorldRegistry") + ": " + unknown;
        return result;
    }
    contents->blocs = BlocManager::ReadSaveData(reader);
    if (reader.Failed() || contents->blocs == nullptr)
        return fail(SaveRecordName(3, "BlocManager"));
    const auto readEmpty = [&reader, &result](const EmptyRecordShape& record)
    {
        const bool empty = SaveReadEmpty(reader, record);
        if (reader.Failed())
            result.error = SaveRecordName(record.number, record.owner) + " cannot be read";
        else if (!empty)
            result.error = SaveRecordName(record.number, record.owner) + " holds entries this game cannot read";
        return result.error.empty();
    };
    // 4: chain keys and province keys, found again when the record is applied.
    if (!SecessionSaveData::ReadAll(reader, contents->chains))
        return fail(SaveRecordName(4, "SecessionChain"));
    // 5: nation keys and kind keys, found again when the record is applied.
    contents->council = ResolutionManagerSaveData::FromReader(reader);
    if (contents->council == nullptr)
        return fail(SaveRecordName(5, "ResolutionManager"));
    contents->wars = WarManager::ReadSaveData(reader, references.wars);
    if (reader.Failed() || contents->wars == nullptr)
        return fail(SaveRecordName(6, "WarManager"));
    // 7: set names, found again among the designer sets when the record is applied.
    contents->ranking = RankingSaveData::FromReader(reader);
    if (contents->ranking == nullptr)
        return fail(SaveRecordName(7, "RankingManager"));
    // 8: objective keys, found again when the record is applied.
    contents->objectives = ObjectiveState::Read(reader, nullptr);
    if (contents->objectives == nullptr)
        return fail(SaveRecordName(8, "ObjectiveManager"));
    // 9: template ids and nation indices, found again when the record is applied.
    contents->contests = ContestRegistry::ReadSaveState(reader);
    if (contents->contests == nullptr)
        return fail(SaveRecordName(9, "ContestRegistry"));
    // 10: keys and nation indices, found again when the record is applied.
    contents->events = ScenarioEventManager::ReadSaveState(reader);
    if (reader.Failed() || contents->events == nullptr)
        return fail(SaveRecordName(10, "ScenarioEventManager"));
    contents->meter = WorldMeter::ReadState(reader);
    if (contents->meter == nullptr)
        return fail(SaveRecordName(11, "WorldMeter"));
    if (!readEmpty(kFlagListRecord))
        return result;
    contents->notifications = NotificationManager::ReadActiveTemplates(reader);
    if (contents->notifications == nullptr)
        return fail(SaveRecordName(13, "NotificationManager"));
    // 14: province keys and level ids, found again when the record is applied.
    contents->separatism = SeparatismSaveData::Read(reader, references.separatism);
    if (contents->separatism == nullptr)
        return fail(SaveRecordName(14, "SeparatismManager"));
    // 14, its end: level indices checked against the manager's chain.
    const ProvinceLevelRecords* levels =
        references.separatism != nullptr ? references.separatism->GetLevelRecords() : nullptr;
    contents->provinceLevels = ProvinceLevelSaveData::Read(reader, levels != nullptr ? levels->GetLevelCount() : -1);
    if (contents->provinceLevels == nullptr)
        return fail(SaveRecordName(14, "SeparatismManager province levels"));
    // 15: only when header value 1 says so; its slots and chosen missions checked against the game's.
    if (contents->header->missionsActive)
    {
        const MissionManager* missions = references.missions;
        std::string why;
        contents->missions = MissionSaveData::Read(reader, missions != nullptr ? missions->missionSlots : nullptr, why);
        if (contents->missions == nullptr && !why.empty())
        {
            result.error = SaveRecordName(15, "MissionManager") + ": " + why;
            return result;
        }
        if (contents->missions == nullptr)
            return fail(SaveRecordName(15, "MissionManager"));
    }
    // 16: a fixed size per relation record, the manager's integers after them and the critical pairs.
    const size_t before = reader.Remaining();
    NationRelationsData* relations = NationRelationsData::New();
    relations->Read(reader, nullptr);
    if (reader.Failed() || before - reader.Remaining() != relations->SavedBytes())
        return fail(SaveRecordName(16, "NationRelations"));
    contents->relations = relations;
    // 17: nation indices, found again when the record is applied.
    if (!NationProjectState::ReadAll(reader, contents->projects))
        return fail(SaveRecordName(17, "NationProjects"));
    // 18: the generator's four words.
    for (int32_t& word : contents->generator)
        word = reader.ReadInt32();
    if (reader.Failed())
        return fail(SaveRecordName(18, "Random"));
    // 19: programs by key and tasks by id, found again when the record is applied.
    contents->programTasks = ProgramTaskSaveData::Read(reader);
    if (contents->programTasks == nullptr)
        return fail(SaveRecordName(19, "ProgramTasks"));
    // 20: the day's wait and each interval group's, by group id.
    contents->clockWaits = GameClock::ReadWaitsRecord(reader);
    if (reader.Failed())
        return fail(SaveRecordName(20, "GameClock waits"));
    if (reader.Remaining() != 0)
    {
        result.error = std::to_string(reader.Remaining()) + " bytes follow the last record";
        return result;
    }
    result.contents = contents;
    return result;
}

void Apply(GameSession& session, const SaveFileContents& contents)
{
    ApplyBody(SaveOwners::Of(session), contents);
}

void SetApplyHook(ApplyHook hook)
{
    g_SaveApplyHook = hook;
}

void ApplyBody(const SaveOwners& owners, const SaveFileContents& contents)
{
    if (VantoEngine::IsAlive(owners.tutorials) && contents.tutorials != nullptr)
        owners.tutorials->LoadState(*contents.tutorials);
    SaveApplyStep(1);
    if (VantoEngine::IsAlive(owners.clock))
    {
        owners.clock->ApplySaveRecord(&contents.clock);
        owners.clock->ApplyWaitsRecord(contents.clockWaits);
    }
    SaveApplyStep(2);
    WorldRegistry* registry = owners.registry;
    if (registry != nullptr && contents.world != nullptr)
        registry->CopyFrom(*contents.world);
    SaveApplyStep(3);
    if (VantoEngine::IsAlive(owners.blocs) && contents.blocs != nullptr)
        owners.blocs->RestoreFromSave(*contents.blocs);
    if (registry != nullptr)
        registry->ApplySavedNations();
    // The council after the nations: its keys name loaded nations.
    SaveApplyStep(5);
    if (VantoEngine::IsAlive(owners.council) && contents.council != nullptr)
        owners.council->LoadSaveData(*contents.council, registry);
    SaveApplyStep(16);
    if (VantoEngine::IsAlive(owners.relations) && contents.relations != nullptr)
        owners.relations->ApplySaveData(contents.relations);
    // The chains by key; a saved chain the scenario no longer has is dropped. Before the wars: a secession
    // war takes its record back from its chain's tracked provinces.
    SaveApplyStep(4);
    for (SecessionSaveData* saved : contents.chains)
        for (SecessionChain* chain : owners.chains != nullptr ? *owners.chains : GameList<SecessionChain*>())
            if (VantoEngine::IsAlive(chain) && scriptrt::StringEquals(chain->GetKey(), saved->key))
            {
                chain->LoadFrom(*saved);
                break;
            }
    // The wars last: their sides are the loaded nations and their relation factors go over the loaded ones.
    SaveApplyStep(6);
    if (VantoEngine::IsAlive(owners.wars) && contents.wars != nullptr)
        owners.wars->RestoreFromSave(*contents.wars);
    else if (const GameSession* session = GameSession::GetCurrent();
             session != nullptr && session->GetCampaignSaveSet() != nullptr && contents.wars != nullptr &&
             contents.wars->campaigns != nullptr)
        // The record carries the campaigns also without a war manager, and their states come back with it.
        contents.wars->campaigns->Restore(session->GetCampaignSaveSet()->campaigns, registry);
    // The events after the nations: the running events' actions are filed again on the loaded nations.
    SaveApplyStep(10);
    if (VantoEngine::IsAlive(owners.events) && contents.events != nullptr)
        owners.events->RestoreSaveState(*contents.events);
    // A chain's offer waiting among the loaded events answers the chain again.
    if (VantoEngine::IsAlive(owners.events))
        for (SecessionChain* chain : owners.chains != nullptr ? *owners.chains : GameList<SecessionChain*>())
            if (VantoEngine::IsAlive(chain))
                chain->ReattachOffer(*owners.events);
    // The ranking's holders and the contests' entries name loaded nations. The meter's value is only
    // stored: its stage follows at the start of play.
    SaveApplyStep(7);
    if (VantoEngine::IsAlive(owners.ranking) && contents.ranking != nullptr)
        owners.ranking->ApplySaveData(*contents.ranking);
    SaveApplyStep(9);
    if (VantoEngine::IsAlive(owners.contests) && contents.contests != nullptr)
        owners.contests->LoadSaveState(*contents.contests);
    SaveApplyStep(11);
    if (VantoEngine::IsAlive(owners.meter) && contents.meter != nullptr)
        owners.meter->LoadSaveState(*contents.meter);
    // The objectives after the nations: their targets are found again by index and key.
    SaveApplyStep(8);
    if (contents.objectives != nullptr)
    {
        if (VantoEngine::IsAlive(owners.objectives))
            owners.objectives->RestoreState(*contents.objectives, registry);
        else
            contents.objectives->RestoreSet(registry);
    }
    // The mission slots after the nations: a resumed mission finds its target nation by index.
    SaveApplyStep(15);
    if (VantoEngine::IsAlive(owners.missions) && contents.missions != nullptr)
        owners.missions->ApplySave(*contents.missions);
    SaveApplyStep(13);
    if (VantoEngine::IsAlive(owners.notifications) && contents.notifications != nullptr)
        owners.notifications->RestoreActiveTemplates(*contents.notifications, owners.blocs);
    // The separatism records over the loaded player's provinces.
    SaveApplyStep(14);
    if (VantoEngine::IsAlive(owners.separatism) && contents.separatism != nullptr)
    {
        owners.separatism->Init(true);
        owners.separatism->ApplySaveData(*contents.separatism);
        if (ProvinceLevelRecords* levels = owners.separatism->GetLevelRecords();
            levels != nullptr && contents.provinceLevels != nullptr)
            levels->Apply(*contents.provinceLevels);
    }
    // The projects after the nations, in the session's order; a saved project the session no longer has
    // is dropped, and a project the save does not hold starts again from nothing.
    SaveApplyStep(17);
    if (owners.projects != nullptr)
        for (size_t i = 0; i < owners.projects->size(); ++i)
        {
            const NationProjectState* saved = i < contents.projects.size()
                                                  ? Checked::At(contents.projects, static_cast<int64_t>(i))
                                                  : NationProjectState::New();
            Checked::At(*owners.projects, static_cast<int64_t>(i))->ApplyState(*saved, registry);
        }
    // The programs and their tasks after the nations: a task's conditions read the loaded player.
    SaveApplyStep(19);
    if (owners.programTasks != nullptr && owners.programs != nullptr && contents.programTasks != nullptr)
        owners.programTasks->RestoreSaveData(*contents.programTasks, *owners.programs);
    // A restored budget ends with its recalculation, which reads what every record above brought back:
    // the blocs, the nations' items and armies, and the running events' actions on the budgets' fields.
    if (registry != nullptr)
        registry->RecalculateRestoredBudgets();
    // The ties take their saved records back once the wars and blocs they read are loaded too.
    if (registry != nullptr)
        registry->SetUpTies();
}

void RestoreGenerator(const SaveFileContents& contents)
{
    VantoEngine::Random::State generator;
    generator.s0 = contents.generator[0];
    generator.s1 = contents.generator[1];
    generator.s2 = contents.generator[2];
    generator.s3 = contents.generator[3];
    VantoEngine::Random::set_state(generator);
}
} // namespace SaveGameFile

SCRIPTRT_CLASS(SaveHeader, "Game.dll", "Game", "SaveHeader", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(SaveFileContents, "Game.dll", "Game", "SaveFileContents", scriptrt::ManagedObject) {}
} // namespace Game
