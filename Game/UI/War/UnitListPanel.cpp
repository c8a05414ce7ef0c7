/*
 * Keeps a row for each unit type in the session's definition database and fills it with the shown
 * nation's assigned units and its bloc's sum. Update calls Refresh every frame; while there are no
 * rows, Refresh only tries BuildRows, so the first figures come with the refresh after that. From
 * then on it walks the host's stock records and updates the row FindRow matches by definition
 * pointer.
 */
#include "Game/UI/War/UnitListPanel.h"

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/UI/War/UnitRow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
void UnitListPanel::Start()
{
    SetUp();
    Refresh();
}

void UnitListPanel::Update()
{
    UpdateTooltipTimer();
    Refresh();
}

UnitRow* UnitListPanel::FindRow(const UnitType* definition) const
{
    for (int32_t i = 0; rows != nullptr && i < rows->Count(); ++i)
        if ((*rows)[i]->GetDefinition() == definition)
            return (*rows)[i];
    return nullptr;
}

void UnitListPanel::Refresh()
{
    // An empty list counts as not built, so an attempt that found no session, nation or types is
    // repeated on the next refresh.
    if (rows == nullptr || rows->Count() == 0)
    {
        BuildRows();
        return;
    }
    Nation* nation = GameSession::GetCurrent() != nullptr ? GetNation() : nullptr;
    NationModuleHost* host = nation != nullptr ? nation->GetModuleHost() : nullptr;
    if (host == nullptr)
        return;
    // The stock records drive the recount, so a row is touched only if the host holds a record of
    // its type.
    for (const StockRecord* record : host->GetRecordList())
        UpdateRow(record->definition);
}

void UnitListPanel::BuildRows()
{
    // Only once the session has a nation to show: rows made before would count nobody's units.
    const GameSession* session = GameSession::GetCurrent();
    const DefinitionDatabase* database = session != nullptr ? session->GetDefinitionDatabase() : nullptr;
    if (database == nullptr || database->unitTypes == nullptr || GetNation() == nullptr)
        return;
    if (rows == nullptr)
        rows = scriptrt::List<UnitRow*>::New();
    for (int32_t i = 0; i < database->unitTypes->Count(); ++i)
        CreateRow((*database->unitTypes)[i]);
}

// Expects the rows list to exist, which BuildRows ensures before its loop.
UnitRow* UnitListPanel::CreateRow(UnitType* definition)
{
    if (rowPrefab == nullptr || definition == nullptr)
        return nullptr;
    auto* row = VantoEngine::Object::Instantiate<UnitRow>(rowPrefab);
    row->get_transform()->SetParent(get_transform());
    // Set after parenting, so the row ends up at its parent's scale whatever scale it had before.
    row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    row->get_gameObject()->SetActive(true);
    row->SetDefinition(definition);
    rows->Add(row);
    return row;
}

void UnitListPanel::UpdateRow(UnitType* definition)
{
    UnitRow* row = FindRow(definition);
    Nation* nation = GetNation();
    if (row == nullptr || nation == nullptr)
        return;
    row->SetEnabled(usePlayerNation);
    const StockRecord* record =
        nation->GetModuleHost() != nullptr ? nation->GetModuleHost()->FindItem(definition) : nullptr;
    const int32_t own = record != nullptr ? record->assigned : 0;
    const Bloc* bloc = nation->GetBloc();
    // The last argument tells the row whether there is a bloc, which keeps a bloc sum of 0 apart
    // from having no bloc.
    if (bloc != nullptr)
        row->SetCounts(own, bloc->SumItemAmounts(definition->key, true, nation, false, false), true);
    else
        row->SetCounts(own, 0, false);
    // The tooltip reads the bloc leader's host, or the nation's own when there is no bloc or no
    // leader.
    Nation* tooltipNation = bloc != nullptr && bloc->GetLeader() != nullptr ? bloc->GetLeader() : nation;
    row->SetHost(tooltipNation->GetModuleHost());
}

SCRIPTRT_CLASS(UnitListPanel, "Game.dll", "Game", "UnitListPanel", NationComponent)
{
    using Self = UnitListPanel;
    c.AddField("rowPrefab", &Self::rowPrefab);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update");
}
} // namespace Game
