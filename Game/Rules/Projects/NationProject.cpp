/*
 * Keeps a national project's progress per nation, counts down its builds day by day and decides
 * when the project is complete. GetProgress creates a nation's record on first use, and AdvanceDay
 * works through the records. GetState and ApplyState copy the changing part to and from
 * NationProjectState, which reads and writes the bytes; AddToStateHash covers the same values. A
 * new changing field therefore has to be added in all of these places.
 */
#include "Game/Rules/Projects/NationProject.h"

#include <algorithm>

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Projects/ProjectProgress.h"
#include "ScriptingAPI/Core/Object.h"

namespace Game
{
namespace
{
// A saved record: nation index, contribution, count, days.
constexpr size_t kRecordBytes = 16;
} // namespace

ProjectRequirementGroup* ProjectRequirementGroup::New()
{
    auto* group = static_cast<ProjectRequirementGroup*>(scriptrt::ObjectNew(StaticClass()));
    group->actions = scriptrt::List<NationActionDefinition*>::New();
    return group;
}

NationProject* NationProject::New()
{
    auto* project = static_cast<NationProject*>(scriptrt::ObjectNew(StaticClass()));
    project->title = scriptrt::StringNew("");
    project->subtitle = scriptrt::StringNew("");
    project->description = scriptrt::StringNew("");
    project->requirementGroups = scriptrt::List<ProjectRequirementGroup*>::New();
    return project;
}

// A plain search that creates nothing; null means that the nation has no record yet.
ProjectProgress* NationProject::FindProgress(const Nation* nation) const
{
    for (ProjectProgress* record : progress)
        if (record->nation == nation)
            return record;
    return nullptr;
}

ProjectProgress* NationProject::GetProgress(Nation* nation)
{
    if (nation == nullptr)
        return nullptr;
    if (ProjectProgress* record = FindProgress(nation))
        return record;
    // Asking for a nation for the first time adds a record, and this already changes the saved
    // state and the state hash. Code that only wants to look should use FindProgress.
    progress.push_back(ProjectProgress::New(nation, this));
    return progress.back();
}

void NationProject::ForgetNation(const Nation* nation)
{
    // The remaining records keep their order, which both the save and the state hash follow.
    progress.erase(std::remove_if(progress.begin(), progress.end(),
                                  [nation](const ProjectProgress* record) { return record->nation == nation; }),
                   progress.end());
}

bool NationProject::MayCompleteNow() const
{
    if (!canComplete || doneCount < requiredBuilds)
        return false;
    // A build under way in any nation holds completion back. With no records at all this is true,
    // so the counts above decide alone.
    return std::none_of(progress.begin(), progress.end(),
                        [](const ProjectProgress* record) { return record->IsBuilding(); });
}

void NationProject::AdvanceDay()
{
    // Once the project is complete, the countdowns of all nations stand still.
    if (completed)
        return;
    for (ProjectProgress* record : progress)
        if (record->IsBuilding() && --record->remainingDays == 0)
        {
            ++record->contributed;
            ++totalAmount;
        }
    // Judged after the loop, so that it sees the countdowns as they stand at the end of this day.
    completed = MayCompleteNow();
}

void NationProjectState::Write(BinaryWriter& writer) const
{
    writer.WriteInt32(doneCount);
    writer.WriteInt32(totalAmount);
    writer.WriteBool(completed);
    writer.WriteInt32(static_cast<int32_t>(records.size()));
    for (const ProjectProgressEntry& record : records)
    {
        writer.WriteInt32(record.nationIndex);
        writer.WriteInt32(record.contributed);
        writer.WriteInt32(record.count);
        writer.WriteInt32(record.remainingDays);
    }
}

NationProjectState* NationProjectState::New()
{
    return static_cast<NationProjectState*>(scriptrt::ObjectNew(StaticClass()));
}

NationProjectState* NationProjectState::Read(BinaryReader& reader)
{
    NationProjectState* state = New();
    state->doneCount = reader.ReadInt32();
    state->totalAmount = reader.ReadInt32();
    state->completed = reader.ReadBool();
    // Each record is four 32-bit numbers, 16 bytes, which bounds the count by the bytes left.
    const int32_t records = reader.ReadCount(kRecordBytes);
    for (int32_t i = 0; i < records; ++i)
    {
        ProjectProgressEntry record;
        record.nationIndex = reader.ReadInt32();
        record.contributed = reader.ReadInt32();
        record.count = reader.ReadInt32();
        record.remainingDays = reader.ReadInt32();
        state->records.push_back(record);
    }
    return reader.Failed() ? nullptr : state;
}

// Projects are written without a name or key, so a state belongs to its project by position only.
// The order of the list has to be the same when the states are applied.
void NationProjectState::WriteAll(BinaryWriter& writer, const GameList<NationProject*>& projects)
{
    writer.WriteInt32(static_cast<int32_t>(projects.size()));
    for (const NationProject* project : projects)
        project->GetState()->Write(writer);
}

bool NationProjectState::ReadAll(BinaryReader& reader, GameList<NationProjectState*>& states)
{
    // The least project: two counts, the flag and an empty record list.
    const int32_t count = reader.ReadCount(13);
    // On failure the states read so far stay in the caller's list, so the list is usable only when
    // the result is true.
    for (int32_t i = 0; i < count; ++i)
    {
        NationProjectState* state = Read(reader);
        if (state == nullptr)
            return false;
        states.push_back(state);
    }
    return !reader.Failed();
}

NationProjectState* NationProject::GetState() const
{
    NationProjectState* state = NationProjectState::New();
    state->doneCount = doneCount;
    state->totalAmount = totalAmount;
    state->completed = completed;
    // A record whose nation is no longer alive is still written, with index -1, so the number of
    // records stays the same.
    for (const ProjectProgress* record : progress)
        state->records.push_back({Nation::IsAlive(record->nation) ? record->nation->GetIndex() : -1,
                                  record->contributed, record->count, record->remainingDays});
    return state;
}

void NationProject::ApplyState(const NationProjectState& state, const WorldRegistry* registry)
{
    doneCount = state.doneCount;
    totalAmount = state.totalAmount;
    completed = state.completed;
    GameList<ProjectProgress*> loaded;
    for (const ProjectProgressEntry& entry : state.records)
    {
        // Without a registry, or when the index finds no nation, the entry is skipped and its
        // progress is lost.
        Nation* nation = registry != nullptr ? registry->GetNationByIndex(entry.nationIndex) : nullptr;
        if (nation == nullptr)
            continue;
        ProjectProgress* record = ProjectProgress::New(nation, this);
        record->contributed = entry.contributed;
        record->count = entry.count;
        // A negative number of days in the record becomes 0.
        record->remainingDays = std::max(entry.remainingDays, 0);
        // Definitions are not part of the saved state, so they are carried over from the nation's
        // present record, if it has one.
        if (const ProjectProgress* before = FindProgress(nation))
            record->definitions = before->definitions;
        loaded.push_back(record);
    }
    // Replaced only now, because the loop above still searches the old list. Nations without an
    // entry in the state lose their record.
    progress = loaded;
}

void NationProject::AddToStateHash(StateHash& hash) const
{
    hash.AddInt(doneCount);
    hash.AddInt(totalAmount);
    hash.AddBool(completed);
    // The size goes in ahead of the records, so lists of different length feed the hash
    // differently from the start.
    hash.AddInt(static_cast<int64_t>(progress.size()));
    for (const ProjectProgress* record : progress)
    {
        hash.AddInt(Nation::IsAlive(record->nation) ? record->nation->GetIndex() : -1);
        hash.AddInt(record->contributed);
        hash.AddInt(record->count);
        hash.AddInt(record->remainingDays);
    }
}

SCRIPTRT_CLASS(NationProjectState, "Game.dll", "Game", "NationProjectState", scriptrt::ManagedObject) {}

SCRIPTRT_CLASS(ProjectRequirementGroup, "Game.dll", "Game", "ProjectRequirementGroup", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("actions", &ProjectRequirementGroup::actions);
}

SCRIPTRT_CLASS(NationProject, "Game.dll", "Game", "NationProject", scriptrt::ManagedObject)
{
    using Self = NationProject;
    // Only the project's design is registered as fields. The done count, total, completed flag and
    // records are not among them; they travel through NationProjectState.
    c.Serializable();
    c.AddField("title", &Self::title);
    c.AddField("subtitle", &Self::subtitle);
    c.AddField("picture", &Self::picture);
    c.AddField("icon", &Self::icon);
    c.AddField("description", &Self::description);
    c.AddField("firstCost", &Self::firstCost);
    c.AddField("secondCost", &Self::secondCost);
    c.AddField("durationDays", &Self::durationDays);
    c.AddField("requiredBuilds", &Self::requiredBuilds);
    c.AddField("displayNumber", &Self::displayNumber);
    c.AddField("requirementGroups", &Self::requirementGroups);
    c.AddField("canComplete", &Self::canComplete);
}
} // namespace Game
