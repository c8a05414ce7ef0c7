#include "Game/UI/Foundation/SortableTable.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/SortedListPanel.h"
#include "Game/UI/Nation/NationTableList.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
void SortableTableShow(VantoEngine::Behaviour* arrow, bool shown)
{
    if (VantoEngine::IsAlive(arrow))
        arrow->set_enabled(shown);
}

// The whole text as a finite number, or false.
bool SortableTableNumber(const scriptrt::String* text, double& value)
{
    if (text == nullptr || text->Length() == 0)
        return false;
    std::string bytes;
    for (int32_t i = 0; i < text->Length(); ++i)
    {
        const char16_t unit = text->Chars()[i];
        if (unit > 0x7f)
            return false;
        bytes.push_back(static_cast<char>(unit));
    }
    char* end = nullptr;
    errno = 0;
    value = std::strtod(bytes.c_str(), &end);
    return end == bytes.c_str() + bytes.size() && errno == 0 && value - value == 0.0;
}

constexpr int32_t kSortableTableEmptyRank = 0;
constexpr int32_t kSortableTableNumberRank = 1;
constexpr int32_t kSortableTableTextRank = 2;

// The cell's class in a column's order; a number's value in `value`.
int32_t SortableTableRank(const scriptrt::String* text, double& value)
{
    if (text == nullptr || text->Length() == 0)
        return kSortableTableEmptyRank;
    return SortableTableNumber(text, value) ? kSortableTableNumberRank : kSortableTableTextRank;
}

scriptrt::String* SortableTableFigure(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value - value == 0.0f ? static_cast<double>(value) : 0.0);
    return scriptrt::StringNew(text);
}

scriptrt::String* SortableTableName(const scriptrt::String* name)
{
    return name != nullptr ? const_cast<scriptrt::String*>(name) : scriptrt::StringNew("");
}
} // namespace

void SortHeader::ClearArrows()
{
    SortableTableShow(ascendingArrow, false);
    SortableTableShow(descendingArrow, false);
}

void SortHeader::ShowArrow()
{
    SortableTableShow(ascendingArrow, ascending);
    SortableTableShow(descendingArrow, !ascending);
}

scriptrt::String* RowView::GetCellText(int32_t column) const
{
    if (cells == nullptr || column < 0 || column >= cells->Count() || !VantoEngine::IsAlive((*cells)[column]))
        return scriptrt::StringNew("");
    scriptrt::String* text = (*cells)[column]->get_text();
    return text != nullptr ? text : scriptrt::StringNew("");
}

void RowView::SetCellText(int32_t column, scriptrt::String* text)
{
    if (cells != nullptr && column >= 0 && column < cells->Count() && VantoEngine::IsAlive((*cells)[column]))
        (*cells)[column]->set_text(text);
}

TableRow* TableRow::ForProvince(Province* province)
{
    auto* row = static_cast<TableRow*>(scriptrt::ObjectNew(StaticClass()));
    row->subject = province;
    row->kind = kProvinceRow;
    return row;
}

TableRow* TableRow::ForNation(Nation* nation)
{
    auto* row = static_cast<TableRow*>(scriptrt::ObjectNew(StaticClass()));
    row->subject = nation;
    row->kind = kNationRow;
    return row;
}

void TableRow::Refresh()
{
    if (!VantoEngine::IsAlive(view))
        return;
    if (kind == kProvinceRow)
    {
        const auto* province = static_cast<const Province*>(subject);
        if (province == nullptr)
            return;
        const ProvinceInfo* info = province->GetInfo();
        view->SetCellText(kProvinceNameCell, SortableTableName(info != nullptr ? info->displayName : nullptr));
        const Nation* owner = province->GetOwner();
        const NationDefinition* definition = Nation::IsAlive(owner) ? owner->GetDefinition() : nullptr;
        view->SetCellText(kProvinceOwnerCell,
                          SortableTableName(definition != nullptr ? definition->displayName : nullptr));
        view->SetCellText(kProvinceEconomyCell, SortableTableFigure(province->GetEconomicValue()));
        view->SetCellText(kProvinceSecondValueCell, SortableTableFigure(province->GetSecondValue()));
        view->SetCellText(kProvinceLevelCell, ScreenText::Number(province->GetLevel()));
        return;
    }
    if (kind == kNationRow)
    {
        auto* nation = static_cast<Nation*>(subject);
        if (!Nation::IsAlive(nation))
            return;
        const NationDefinition* definition = nation->GetDefinition();
        view->SetCellText(kNationNameCell,
                          SortableTableName(definition != nullptr ? definition->displayName : nullptr));
        view->SetCellText(kNationEconomyCell,
                          ScreenText::Number(NationTableList::Figure(nation, NationTableList::kEconomyColumn)));
        view->SetCellText(kNationProvincesCell,
                          ScreenText::Number(NationTableList::Figure(nation, NationTableList::kProvincesColumn)));
        view->SetCellText(kNationBalanceCell,
                          ScreenText::Number(NationTableList::Figure(nation, NationTableList::kBalanceColumn)));
        return;
    }
    VantoEngine::Debug::LogWarning(
        scriptrt::StringNew(("A table row of unknown kind " + std::to_string(kind) + " is left empty").c_str()));
}

RowComparison* RowComparison::New(int32_t column, int32_t direction)
{
    auto* comparison = static_cast<RowComparison*>(scriptrt::ObjectNew(StaticClass()));
    comparison->column = column;
    comparison->direction = direction;
    return comparison;
}

int32_t RowComparison::CompareViews(const RowView* a, const RowView* b) const
{
    const scriptrt::String* ta = a != nullptr ? a->GetCellText(column) : nullptr;
    const scriptrt::String* tb = b != nullptr ? b->GetCellText(column) : nullptr;
    double na = 0.0;
    double nb = 0.0;
    // A column mixing numbers and texts keeps one order (9 < 10 numerically but "10" < "5a" < "9" as
    // texts would be a cycle): empty cells first, then the numbers, then the other texts.
    const int32_t rankA = SortableTableRank(ta, na);
    const int32_t rankB = SortableTableRank(tb, nb);
    if (rankA != rankB)
        return (rankA < rankB ? -1 : 1) * direction;
    if (rankA == kSortableTableNumberRank)
        return (na < nb ? -1 : na > nb ? 1 : 0) * direction;
    return SortedListPanel::CompareNames(ta, tb) * direction;
}

int32_t RowComparison::Compare(VantoEngine::Transform* a, VantoEngine::Transform* b)
{
    return CompareViews(a->get_gameObject()->GetComponent<RowView>(), b->get_gameObject()->GetComponent<RowView>());
}

void SortableTable::Construct()
{
    rows = scriptrt::List<TableRow*>::New();
}

void SortableTable::Awake()
{
    grid = get_gameObject()->GetComponent<WidgetKit::KitGrid>();
    set_enabled(false);
}

void SortableTable::AddRow(TableRow* row, int32_t kind)
{
    if (row == nullptr)
        return;
    if (!VantoEngine::IsAlive(grid))
        grid = get_gameObject()->GetComponent<WidgetKit::KitGrid>();
    if (VantoEngine::IsAlive(rowPrefab))
    {
        VantoEngine::GameObject* copy =
            VantoEngine::Object::Instantiate<VantoEngine::GameObject>(rowPrefab->get_gameObject());
        row->SetView(copy->GetComponent<RowView>());
        row->SetKind(kind);
        row->Refresh();
        if (VantoEngine::IsAlive(grid))
        {
            VantoEngine::Transform* place = copy->get_transform();
            place->SetParent(grid->get_transform(), false);
            place->set_localScale({1.0f, 1.0f, 1.0f});
        }
    }
    rows->Add(row);
    if (VantoEngine::IsAlive(grid))
    {
        grid->repositionNow = true;
        grid->set_enabled(true);
    }
}

void SortableTable::SortByColumn(int32_t column, SortHeader* header)
{
    RowComparison* comparison = RowComparison::New(column, header != nullptr && header->IsAscending() ? -1 : 1);
    if (VantoEngine::IsAlive(currentHeader))
        currentHeader->ClearArrows();
    currentHeader = header;
    if (header != nullptr)
    {
        header->SetAscending(!header->IsAscending());
        header->ShowArrow();
    }
    if (VantoEngine::IsAlive(grid))
    {
        grid->SetCustomOrder(comparison);
        grid->repositionNow = true;
        grid->set_enabled(true);
    }
}

void SortableTable::RefreshRows()
{
    for (int32_t i = 0; i < rows->Count(); ++i)
        (*rows)[i]->Refresh();
}

SCRIPTRT_CLASS(SortHeader, "Game.dll", "Game", "SortHeader", VantoEngine::NovaBehaviour)
{
    c.AddField("ascendingArrow", &SortHeader::ascendingArrow);
    c.AddField("descendingArrow", &SortHeader::descendingArrow);
}

SCRIPTRT_CLASS(RowView, "Game.dll", "Game", "RowView", VantoEngine::NovaBehaviour)
{
    c.AddField("cells", &RowView::cells);
}

SCRIPTRT_CLASS(TableRow, "Game.dll", "Game", "TableRow", scriptrt::ManagedObject) {}

SCRIPTRT_CLASS(RowComparison, "Game.dll", "Game", "RowComparison", WidgetKit::KitGridOrder)
{
    c.Sealed();
}

SCRIPTRT_CLASS(SortableTable, "Game.dll", "Game", "SortableTable", VantoEngine::NovaBehaviour)
{
    using Self = SortableTable;
    c.AddField("rowPrefab", &Self::rowPrefab);
    c.AddField("grid", &Self::grid);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Awake>("Awake");
}
} // namespace Game
