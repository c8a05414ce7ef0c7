/*
 * Runs a bloc project through its states: idle, running, completed, revoked and back to idle.
 * Start and Revoke turn the manager's durations into absolute end days, which the day count and
 * the progress bar read against today. Complete gives the leader and the bloc their effects, and
 * Revoke takes the same ones back. None of these moves checks the state it starts from, so the
 * caller has to keep the order. State and days travel through Write and Read, while the effects on
 * action records go through GetAppliedChanges and RestoreAppliedChanges.
 */
#include "Game/Diplomacy/Blocs/BlocProject.h"
#include "Game/Model/Base/Conversions.h"

#include <algorithm>
#include <string>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationActionRecord.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "ScriptingAPI/Core/Object.h"

namespace Game
{
namespace
{
int32_t ProjectToday()
{
    const GameClock* clock = TimeGroup::GetClock();
    return clock != nullptr ? clock->GetDay() : 0;
}

// Falls back to the key itself when there is no live text table, so a caller gets a readable key
// instead of nothing. A null key comes back as null.
scriptrt::String* ProjectText(scriptrt::String* key)
{
    TextTable* texts = TextTable::GetInstance();
    return VantoEngine::IsAlive(texts) && key != nullptr ? texts->Get(key) : key;
}

// The bloc's leader, when the project runs for a bloc that has one.
Nation* ProjectLeader(const Bloc* bloc)
{
    Nation* leader = bloc != nullptr ? bloc->GetLeader() : nullptr;
    return Nation::IsAlive(leader) ? leader : nullptr;
}
} // namespace

BlocProject* BlocProject::New()
{
    auto* project = static_cast<BlocProject*>(scriptrt::ObjectNew(StaticClass()));
    project->itemKey = scriptrt::StringNew("");
    project->actions = scriptrt::List<NationActionDefinition*>::New();
    return project;
}

// The end days are absolute, so nothing has to be counted down daily: completion on day 130 seen
// from day 100 gives 30.
int32_t BlocProject::GetDaysRemaining() const
{
    if (state == kStateRevoked)
        return cooldownEndDay - ProjectToday();
    if (state == kStateRunning)
        return completionDay - ProjectToday();
    return 0;
}

float BlocProject::GetProgress(int32_t durationDays, int32_t cooldownDays) const
{
    const float left = static_cast<float>(GetDaysRemaining());
    float progress = 0.0f;
    switch (state)
    {
    case kStateRunning:
        // With a duration of 100 and 25 days left this gives 0.75. Five days overdue gives 1.05,
        // which the clamp below brings back to 1.
        progress = durationDays > 0 ? 1.0f - left / static_cast<float>(durationDays) : 1.0f;
        break;
    case kStateRevoked:
        // The bar runs the other way while cooling down: it starts full and empties, so 10 of 40
        // days left gives 0.25.
        progress = cooldownDays > 0 ? left / static_cast<float>(cooldownDays) : 0.0f;
        break;
    case kStateCompleted:
        progress = 1.0f;
        break;
    default:
        break;
    }
    // A duration shortened in the data below the days a saved project still has left stays in range.
    return std::clamp(progress, 0.0f, 1.0f);
}

void BlocProject::LoadTexts()
{
    title = ProjectText(titleKey);
    description = ProjectText(descriptionKey);
}

// The bloc is remembered here because RunStartActions, Complete and Revoke find the leader through
// it. Until it is set, they have nobody to act on.
void BlocProject::Start(Bloc* forBloc)
{
    state = kStateRunning;
    bloc = forBloc;
    BlocManager* manager = GetManager();
    // The sum saturates, so a huge duration gives the last possible day instead of wrapping to a
    // past one. Without a manager the project is due today.
    completionDay = AddSaturated(ProjectToday(), manager != nullptr ? manager->projectDurationDays : 0);
    if (manager != nullptr)
        manager->SetCatalogueAvailability(this, false, false);
}

void BlocProject::RunStartActions()
{
    Nation* leader = ProjectLeader(bloc);
    if (leader == nullptr || actions == nullptr)
        return;
    // One creation record serves all the actions. It carries the title as resolved by LoadTexts,
    // so the texts have to be loaded before this runs.
    ActionCreation creation;
    creation.text = title;
    creation.extraObject = this;
    creation.recordList = actionParameters;
    for (int32_t i = 0; i < actions->Count(); ++i)
        if (NationActionDefinition* action = (*actions)[i])
            action->CreateAction(leader, nullptr, creation);
}

// The state changes before the leader is looked up, so a project without a living leader still
// counts as completed but hands out nothing, shows no popup and checks no achievements.
void BlocProject::Complete(bool showPopup)
{
    state = kStateCompleted;
    Nation* leader = ProjectLeader(bloc);
    if (leader == nullptr)
        return;
    if (NationItemModule* items = NationItemModule::Of(leader->GetItemModule()))
        items->AddEntry(itemKey, false);
    // A leader was found, so the bloc cannot be null here. Revoke subtracts the same
    // relationChange, so changing that value between the two leaves a remainder on the bloc.
    bloc->SetRequiredRelation(bloc->GetRequiredRelation() + relationChange);
    for (int32_t i = 0; actions != nullptr && i < actions->Count(); ++i)
        if (NationActionDefinition* action = (*actions)[i])
            action->Apply(leader, nullptr, nullptr, true);
    if (BlocManager* manager = GetManager(); showPopup && manager != nullptr)
    {
        const std::string text =
            scriptrt::StringToUTF8(ProjectText(scriptrt::StringNew(Keys::kBlocProjectCompletedKey))) + " " +
            scriptrt::StringToUTF8(title);
        manager->ShowPopup(scriptrt::StringNew(Keys::kBlocPopupTitleKey), scriptrt::StringNew(text.c_str()));
    }
    if (AchievementManager* achievements = AchievementManager::GetInstance())
        achievements->CheckEach(achievements->GetAll());
}

GameList<NationActionRecord*> BlocProject::GetAppliedChanges() const
{
    GameList<NationActionRecord*> applied;
    for (int32_t i = 0; actions != nullptr && i < actions->Count(); ++i)
    {
        const NationActionDefinition* action = (*actions)[i];
        NationActionRecord* record = action != nullptr ? action->record : nullptr;
        // Actions with nothing to save still get an empty record, which keeps position i in the
        // list equal to action i. RestoreAppliedChanges matches by that position alone.
        applied.push_back(state == kStateCompleted && record != nullptr && record->running
                              ? record
                              : NationActionRecord::New(nullptr, nullptr, nullptr));
    }
    return applied;
}

void BlocProject::RestoreAppliedChanges(const GameList<NationActionRecord*>& applied)
{
    // Stops at the shorter of the two lists, so a save made with more or fewer actions does not
    // read past either end. Reordering the actions in the data would pair saved changes with the
    // wrong ones.
    for (size_t i = 0; actions != nullptr && i < applied.size() && i < static_cast<size_t>(actions->Count()); ++i)
    {
        const NationActionDefinition* action = (*actions)[static_cast<int32_t>(i)];
        // Only a record that is already running takes the saved values, so the completion has to
        // be repeated before this is called.
        if (action != nullptr && action->record != nullptr && action->record->running && applied[i] != nullptr)
        {
            action->record->appliedType = applied[i]->appliedType;
            action->record->appliedChange = applied[i]->appliedChange;
        }
    }
}

// Meant for a completed project: the item, the relation change and the actions are taken back
// without checking that they were ever given. The cooldown starts even when no living leader is
// left.
void BlocProject::Revoke()
{
    state = kStateRevoked;
    BlocManager* manager = GetManager();
    cooldownEndDay = AddSaturated(ProjectToday(), manager != nullptr ? manager->projectCooldownDays : 0);
    Nation* leader = ProjectLeader(bloc);
    if (leader == nullptr)
        return;
    if (NationItemModule* items = NationItemModule::Of(leader->GetItemModule()))
        items->RevokeByKey(itemKey);
    bloc->SetRequiredRelation(bloc->GetRequiredRelation() - relationChange);
    for (int32_t i = 0; actions != nullptr && i < actions->Count(); ++i)
        if (NationActionDefinition* action = (*actions)[i])
            action->End(leader, nullptr);
}

// The old end days stay in place. They do no harm, since GetDaysRemaining ignores them when idle,
// but they are still saved and hashed.
void BlocProject::Reset()
{
    state = kStateIdle;
    if (BlocManager* manager = GetManager())
        manager->SetCatalogueAvailability(this, true, false);
}

// The order and types here have to match Read exactly, as no field is tagged. The bloc is not
// written, so a loaded project has to be given its bloc again.
void BlocProject::Write(BinaryWriter& writer) const
{
    writer.WriteText(id);
    writer.WriteInt32(state);
    writer.WriteBool(available);
    writer.WriteInt32(cooldownEndDay);
    writer.WriteInt32(completionDay);
}

void BlocProject::Read(BinaryReader& reader)
{
    id = reader.ReadText();
    state = reader.ReadInt32();
    available = reader.ReadBool();
    cooldownEndDay = reader.ReadInt32();
    // All fields are read before the state is judged, so the reader has moved past the whole
    // project even when it is marked as failed.
    completionDay = reader.ReadInt32();
    // Only the four states exist: any other came from damaged bytes.
    if (state < kStateIdle || state > kStateRevoked)
        reader.MarkFailed();
}

void BlocProject::AddToStateHash(StateHash& hash) const
{
    hash.AddText(id);
    hash.AddInt(state);
    hash.AddBool(available);
    hash.AddInt(cooldownEndDay);
    hash.AddInt(completionDay);
    // This value is hashed though Write does not save it: it comes from the authored data, and two
    // sides with different data would otherwise agree on the hash and drift apart at completion.
    hash.AddFloat(relationChange);
}

BlocManager* BlocProject::GetManager()
{
    return GetSessionBlocManager();
}

// Registers the authored fields only. State, days, availability, the bloc and the resolved texts
// are left out, as they belong to a running game.
SCRIPTRT_CLASS(BlocProject, "Game.dll", "Game", "BlocProject", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("id", &BlocProject::id);
    c.AddField("titleKey", &BlocProject::titleKey);
    c.AddField("descriptionKey", &BlocProject::descriptionKey);
    c.AddField("icon", &BlocProject::icon);
    c.AddField("actionParameters", &BlocProject::actionParameters);
    c.AddField("relationChange", &BlocProject::relationChange);
    c.AddField("itemKey", &BlocProject::itemKey);
    c.AddField("actions", &BlocProject::actions);
    c.AddField("flag", &BlocProject::flag);
}
} // namespace Game
