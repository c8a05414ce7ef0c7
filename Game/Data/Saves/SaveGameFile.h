#pragma once

// The saved-game file: a header of thirteen values and three of this format (its mark, the UTC offset
// of the saving time and the file's checksum), the tutorials' block (empty without a tutorial manager,
// so that the reader never guesses), then the sixteen records of the session's owners in a
// fixed order, each in its owner's binary form, without tags or lengths. Writing makes the bytes from
// the running session; reading checks the checksum, then parses every record into record objects first
// (each count bounded by the bytes left, the first failure sticky) and names the record that failed;
// only a file that parsed whole is applied. A file of the format before the checksum is refused.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Time/GameClock.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class ActiveTemplateIds;
class BinaryReader;
class BinaryWriter;
class BlocManager;
class BlocManagerSaveData;
class ContestRegistry;
class ContestSaveState;
class GameSession;
class MissionManager;
class MissionSaveData;
class NationRelations;
class NationRelationsData;
class NotificationManager;
class RankingManager;
class RankingSaveData;
class ObjectiveManager;
class ObjectiveState;
class ProgramObjectiveManager;
class ProgramRegistry;
class ProgramTaskSaveData;
class ProvinceLevelSaveData;
class ResolutionManager;
class ResolutionManagerSaveData;
class ScenarioEventManager;
class ScenarioEventSaveState;
class SecessionChain;
class SecessionSaveData;
class SeparatismManager;
class SeparatismSaveData;
class TutorialManager;
class TutorialState;
class WarManager;
class WarManagerSaveData;
class WorldRegistry;
class WorldIndex;
class WorldMeter;
class NationProject;
class NationProjectState;
class WorldMeterState;
class WorldSaveRecord;

// A local calendar date and time of day, and how far the local time was ahead of UTC.
struct SaveDateTime
{
    int32_t year = 1;
    int32_t month = 1;
    int32_t day = 1;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t utcOffsetMinutes = 0;

    static SaveDateTime Now();
    // Seconds since 1970 in UTC: the order of saves, which a change of the local clock (daylight saving,
    // another time zone) does not turn round.
    int64_t ToUtcSeconds() const;
    bool operator==(const SaveDateTime&) const = default;
};

// What the slot list shows of a save without loading it.
class SaveHeader : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SaveHeader)
public:
    // The five texts empty, missions off.
    static SaveHeader* New();

    scriptrt::String* scenarioId = nullptr;
    scriptrt::String* scenarioName = nullptr;
    scriptrt::String* nationName = nullptr;
    scriptrt::String* gameDateText = nullptr;
    scriptrt::String* savedAtText = nullptr;
    SaveDateTime savedAt;
    bool missionsActive = false;
    // Written before saves carried their checksum: listed, but never loaded.
    bool olderFormat = false;
};

// The thirteen header values as written.
struct SaveHeaderValues
{
    bool missionsActive = false;
    std::string scenarioId;
    std::string scenarioNameKey;
    std::string nationName; // the literal name, or the name's text key
    std::string gameDateText;
    std::string savedAtText;
    SaveDateTime savedAt;
    bool literalName = false;
};

// Header and records of a file that parsed whole.
class SaveFileContents : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SaveFileContents)
public:
    static SaveFileContents* New();

    SaveHeader* header = nullptr;
    TutorialState* tutorials = nullptr;
    ClockSaveRecord clock;
    WorldSaveRecord* world = nullptr;
    BlocManagerSaveData* blocs = nullptr;
    ResolutionManagerSaveData* council = nullptr;
    NationRelationsData* relations = nullptr;
    WarManagerSaveData* wars = nullptr;
    RankingSaveData* ranking = nullptr;
    ContestSaveState* contests = nullptr;
    ScenarioEventSaveState* events = nullptr;
    WorldMeterState* meter = nullptr;
    ActiveTemplateIds* notifications = nullptr;
    GameList<SecessionSaveData*> chains;
    SeparatismSaveData* separatism = nullptr;
    ProvinceLevelSaveData* provinceLevels = nullptr; // the end of record 14
    ObjectiveState* objectives = nullptr;
    MissionSaveData* missions = nullptr; // null: the file holds no mission record
    GameList<NationProjectState*> projects;
    // The engine's generator as the game left it: a loaded game draws on as the saved one would have.
    int32_t generator[4] = {};
    ProgramTaskSaveData* programTasks = nullptr;
    ClockWaitsRecord clockWaits;
};

// The owners of a file's body records, as the running session holds them. The clock and the registry
// are required; an owner that is null writes its record empty and takes nothing on a load.
struct SaveOwners
{
    GameClock* clock = nullptr;
    WorldRegistry* registry = nullptr;
    int32_t playerNationIndex = -1;
    scriptrt::String* scenarioId = nullptr;
    BlocManager* blocs = nullptr;
    ResolutionManager* council = nullptr;
    WarManager* wars = nullptr;
    RankingManager* ranking = nullptr;
    ContestRegistry* contests = nullptr;
    ScenarioEventManager* events = nullptr;
    WorldMeter* meter = nullptr;
    NationRelations* relations = nullptr;
    NotificationManager* notifications = nullptr;
    const GameList<SecessionChain*>* chains = nullptr; // null: none
    SeparatismManager* separatism = nullptr;
    ObjectiveManager* objectives = nullptr;
    MissionManager* missions = nullptr; // null: no record 15 (missions off, or no manager)
    TutorialManager* tutorials = nullptr;
    const GameList<NationProject*>* projects = nullptr; // null: none
    ProgramRegistry* programs = nullptr;                // null: no programs
    ProgramObjectiveManager* programTasks = nullptr;    // null: no task cycle

    // The session's owners (its player nation and current scenario must exist).
    static SaveOwners Of(GameSession& session);
};

// What the records of a file are read and checked against: the running game's tables, which every
// index and key a record holds must name before anything is applied. A table left null checks nothing
// of its kind (the fuzz target and the tests of one record parse without a game).
struct SaveReferences
{
    SaveReferences(const WorldIndex* worldIndex = nullptr) : index(worldIndex) {}
    // The running session's tables.
    static SaveReferences Of(const GameSession& session);

    const WorldIndex* index = nullptr;       // province, unit and definition keys
    WarManager* wars = nullptr;              // peace terms and operations
    int32_t stageCount = -1;                 // the stages a nation's stage index may name; -1: no table
    int32_t optionCount = -1;                // the options a nation's chosen option may name; -1: not known
    int32_t scenarioNations = -1;            // the nations a new game of the scenario makes; -1: not known
    SeparatismManager* separatism = nullptr; // the levels saved separatism records name
    MissionManager* missions = nullptr;      // the slots and missions record 15 names
};

struct SaveParseResult
{
    SaveHeader* header = nullptr;         // the header, also of a file refused after it
    SaveFileContents* contents = nullptr; // null when refused
    std::string error;                    // why, naming the record
};

namespace SaveGameFile
{
// Header value 14: the mark of this format. A file with another was written by an earlier version: before
// saves carried their checksum (its value 14 is the clock's day counter, which never comes near a mark),
// with the mark "VSV2", before the registry record ended with the world cycle's ranking, with "VSV3",
// before the blocs' record carried each completed project's applied changes, with "VSV4", before each
// nation's bloc leadership carried its level, slots, members and partners, or with "VSV5", before the wars'
// record carried each side's lists and negotiation, the battle exchanges, the campaigns, the treaties' end
// days and the queued peace offers, and the army its war action in preparation, or with "VSV6", before the
// registry record ended with the computer nations' rule states, or with "VSV7", before the ranking periods,
// the objectives, the contests and the world meter saved their state and the war declaration and war conduct
// rules kept their schedules, plans and countdowns among the rule states, or with "VSV8", before the
// registry record carried its own ranking and the item actions' rule its countdown, the player's goal set
// saved its goals, the mission slots their state, and the tutorials' block followed the header, or with
// "VSV9", before each army saved its war-effort capacity, a nation definition carried its cultures' whole
// records, the national projects' progress followed the relations and the body ended with the engine's
// generator, or with "VSVA", before each secession chain saved whether its offer waits for an answer and
// the programs' states and the task cycle followed the generator, or with "VSVB", before each war operation
// saved the nations taking part on either side, or with "VSVC", before each side's units kept what they
// had committed to the running operations and each operation whether the launcher's army fights it, or
// with "VSVD", before each front's sides kept their reinforced marks, or with "VSVE", before the body ended
// with the clock's waits under way and each nation's ties were saved whole, or with "VSVF", before each
// nation saved its chosen option, or with "VSVG", before each province saved its current terrain and the
// province manager's record ended with the province level records, or with "VSVH", before the notifications'
// record ended with the bloc project whose alert shows, or with "VSVI", before each event stage carried its
// hook, each front its stalemate count, each nation its set-up key and each campaign province its side, and
// the world registry's record carried the province views' capital links before the computer rules.
constexpr int32_t kFormatMark = 0x4A565356; // "VSVJ"
// The message of a file of an earlier format.
constexpr const char* kOlderFormatMessage =
    "it was written by an earlier version of the game, whose saves this version cannot read, and cannot be loaded";

// "31:12:2017 23:59:58"-style text of the real time.
std::string FormatSavedAt(const SaveDateTime& time);
// The thirteen values, the mark, the UTC offset and a checksum of 0 (Seal puts the file's in).
void WriteHeader(BinaryWriter& writer, const SaveHeaderValues& values);
// The checksum of every byte of the file but its own four, put in its place; false (nothing changed)
// for bytes that do not start with a header of this format.
bool Seal(std::span<uint8_t> bytes);
// The header values from the running session at the given time; false with the missing piece named.
bool CollectHeader(const GameSession& session, const SaveDateTime& time, SaveHeaderValues& values, std::string& error);
// The whole file of the running session; false (nothing written) when a required owner is missing.
bool Write(GameSession& session, const SaveDateTime& time, BinaryWriter& writer, std::string& error);
// The tutorials' block, after the header.
void WriteTutorials(BinaryWriter& writer, const SaveOwners& owners);
// Body records 1 to 19 of the owners, after the tutorials' block.
void WriteBody(BinaryWriter& writer, const SaveOwners& owners);
// The whole file of the owners: the header, the body and the file's checksum in its place.
void WriteFile(BinaryWriter& writer, const SaveHeaderValues& header, const SaveOwners& owners);
// The header only: a file that ends before the last value takes the name as a text key. Texts go
// through `lookUp` (the text table) when given.
SaveHeader* ReadHeader(BinaryReader& reader, scriptrt::String* (*lookUp)(scriptrt::String*));
// The whole file, parsed and not applied.
SaveParseResult Parse(std::span<const uint8_t> bytes, const SaveReferences& references,
                      scriptrt::String* (*lookUp)(scriptrt::String*));
// Applies a parsed file to the running session in the owners' order.
void Apply(GameSession& session, const SaveFileContents& contents);
// The same over the given owners.
void ApplyBody(const SaveOwners& owners, const SaveFileContents& contents);
// The engine's generator put where the saved game left it: the loader's last step, after everything a
// load makes or starts has drawn from it.
void RestoreGenerator(const SaveFileContents& contents);
// A test's hook, called with each body record's number before the record is applied: what it raises
// is a failure of the load in the middle of applying it.
using ApplyHook = void (*)(int32_t record);
void SetApplyHook(ApplyHook hook);
} // namespace SaveGameFile
} // namespace Game
