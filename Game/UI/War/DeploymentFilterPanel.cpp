/*
 * Lists where one nation's units of the filtered type are committed, walking the wars' fronts
 * afresh on each refresh. The pass takes rows from a pool that grows on demand and hides the
 * surplus. Its last steps set shownRows, which marks the live part of the pool and bounds what
 * GetShownRow hands out.
 */
#include "Game/UI/War/DeploymentFilterPanel.h"

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/War/DeploymentFilterRow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
void DeploymentFilterPanel::SetFilter(scriptrt::String* key)
{
    filterKey = key;
    Refresh();
}

DeploymentFilterRow* DeploymentFilterPanel::GetShownRow(int32_t index) const
{
    return index >= 0 && index < shownRows && rows != nullptr && index < rows->Count() ? (*rows)[index] : nullptr;
}

// Returns the pooled row at the index or appends a new one, so the index may be at most the
// current count; Refresh keeps to this by asking for 0, 1, 2 in turn. Null means there is no
// prefab to make a row from.
DeploymentFilterRow* DeploymentFilterPanel::RowAt(int32_t index)
{
    if (rows == nullptr)
        rows = scriptrt::List<DeploymentFilterRow*>::New();
    if (index < rows->Count())
        return (*rows)[index];
    if (rowPrefab == nullptr)
        return nullptr;
    auto* row = VantoEngine::Object::Instantiate<DeploymentFilterRow>(rowPrefab);
    row->get_transform()->SetParent(rowParent != nullptr ? rowParent : get_transform());
    row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    rows->Add(row);
    return row;
}

void DeploymentFilterPanel::Refresh()
{
    const GameSession* session = GameSession::GetCurrent();
    Nation* nation = session != nullptr ? GetNation() : nullptr;
    WarManager* wars = session != nullptr ? session->GetWarManager() : nullptr;
    int32_t shown = 0;
    // Without a session, nation, live manager or key the walk is skipped, but the steps after it
    // still run, so old rows are hidden and the notice comes up.
    if (nation != nullptr && VantoEngine::IsAlive(wars) && filterKey != nullptr)
        for (const War* war : wars->GetWars())
        {
            WarFront* front = war != nullptr ? war->GetLink() : nullptr;
            if (front == nullptr || front->IsEnded())
                continue;
            for (const FrontSide* side : {front->GetFirstSide(), front->GetSecondSide()})
            {
                const SideForces* forces = side != nullptr ? side->GetForces() : nullptr;
                const ForceEntry* entry = forces != nullptr ? forces->FindEntryByKey(filterKey) : nullptr;
                const int32_t count = entry != nullptr ? entry->GetContribution(nation) : 0;
                if (count <= 0)
                    continue;
                DeploymentFilterRow* row = RowAt(shown);
                if (row == nullptr)
                    break;
                SetActiveIfChanged(row->get_gameObject(), true);
                row->Show(front, WarFront::GetOpponentName(side->GetOpponent()), count);
                ++shown;
            }
        }
    // With 3 pooled rows and shown at 1, rows 1 and 2 are hidden here. Clearing front makes a
    // reused row's next Show write its count again.
    for (int32_t i = shown; rows != nullptr && i < rows->Count(); ++i)
    {
        SetActiveIfChanged((*rows)[i]->get_gameObject(), false);
        (*rows)[i]->front = nullptr;
    }
    shownRows = shown;
    SetActiveIfChanged(emptyNotice, shown == 0);
}

SCRIPTRT_CLASS(DeploymentFilterPanel, "Game.dll", "Game", "DeploymentFilterPanel", NationComponent)
{
    using Self = DeploymentFilterPanel;
    c.AddField("rowPrefab", &Self::rowPrefab);
    c.AddField("rowParent", &Self::rowParent);
    c.AddField("emptyNotice", &Self::emptyNotice);
}
} // namespace Game
