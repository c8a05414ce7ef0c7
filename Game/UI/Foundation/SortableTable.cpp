/*
 * Fills list rows with statistics as text and sorts them by that text. AddRow copies the row
 * prefab, ties the copy to its TableRow and lets Refresh write the cells through RowView.
 * SortByColumn hands the grid a RowComparison, which reads the cells back when the grid compares
 * two children. Sorting therefore sees what the player sees: two provinces at 12.3 and 12.9
 * percent unhappiness both show 13 and compare as equal.
 */
#include "Game/UI/Foundation/SortableTable.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/ModuleFormat.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/SortedListPanel.h"
#include "Game/UI/Nation/NationFigureLabels.h"
#include "Game/UI/Nation/NationTableList.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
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
    // Decides whether a cell sorts as a number. The value may be written even when the result is
    // false, so callers use it only after true.
    if (text == nullptr || text->Length() == 0)
        return false;
    std::string bytes;
    for (int32_t i = 0; i < text->Length(); ++i)
    {
        const char16_t unit = text->Chars()[i];
        // Any character outside ASCII makes the cell a text, which also keeps the narrowing below
        // lossless.
        if (unit > 0x7f)
            return false;
        bytes.push_back(static_cast<char>(unit));
    }
    char* end = nullptr;
    // strtod reports an out-of-range number through errno but does not clear it on success, so an
    // older error would otherwise reject a good number.
    errno = 0;
    value = std::strtod(bytes.c_str(), &end);
    // The end must be reached, so "12%" and "-" are texts. The subtraction gives NaN for infinity
    // and NaN, which turns away "inf" and "nan".
    return end == bytes.c_str() + bytes.size() && errno == 0 && value - value == 0.0;
}

// The ranks' numeric order is the ascending order of the classes, as CompareViews compares them
// with <.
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

// The game's first number format; a figure that is not finite shows 0.
scriptrt::String* SortableTableFormatted(float value)
{
    return FormatNumber(std::isfinite(value) ? value : 0.0f, Keys::kObjectiveNumberFormat1Decimals);
}

scriptrt::String* SortableTableName(const scriptrt::String* name)
{
    // Hands out the definition's own string rather than a copy, so it must not be changed through
    // the result.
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

void RowView::CreateCells()
{
    // The list is made even without a prefab, so SetTexts can count it. It then stays empty, and
    // the next SetTexts tries again.
    cells = scriptrt::List<WidgetKit::KitLabel*>::New();
    if (!VantoEngine::IsAlive(cellPrefab))
        return;
    for (int32_t i = 0; i < cellCount; ++i)
    {
        auto* copy =
            VantoEngine::Object::Instantiate<VantoEngine::GameObject>(cellPrefab->get_gameObject(), get_transform());
        copy->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        copy->SetActive(true);
        cells->Add(copy->GetComponent<WidgetKit::KitLabel>());
        if (VantoEngine::IsAlive(layoutContainer))
        {
            // The false keeps the local scale set above when the copy moves from the row to the
            // layout grid. Without a grid the copy stays directly under the row.
            copy->get_transform()->SetParent(layoutContainer->get_transform(), false);
            layoutContainer->repositionNow = true;
        }
    }
}

void RowView::SetTexts(const GameList<scriptrt::String*>& texts)
{
    // A copied row carries an empty list where its prefab had none.
    if (cells == nullptr || cells->Count() == 0)
        CreateCells();
    // Seven province texts on a row of five cells fill cells 0 to 4, and the last two are dropped.
    const int32_t count = std::min(cells->Count(), static_cast<int32_t>(texts.size()));
    for (int32_t i = 0; i < count; ++i)
        SetCellText(i, texts[static_cast<size_t>(i)]);
}

scriptrt::String* RowView::GetCellText(int32_t column) const
{
    // A missing list, a column out of range and a dead label all read as an empty text, never
    // null, so such cells sort with the empty ones.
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
    // The kind tells Refresh which type to cast the subject to, so the two are set together.
    // AddRow later overwrites the kind and must be given the matching one.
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
    // A row added while the table had no prefab has no view, and is passed over without a warning.
    if (!VantoEngine::IsAlive(view))
        return;
    if (kind == kProvinceRow)
    {
        if (subject == nullptr)
        {
            VantoEngine::Debug::LogWarning(scriptrt::StringNew("A province row without a province is left as it is"));
            return;
        }
        view->SetTexts(ProvinceTexts(*static_cast<const Province*>(subject)));
        return;
    }
    if (kind == kNationRow)
    {
        auto* nation = static_cast<Nation*>(subject);
        if (nation == nullptr)
        {
            VantoEngine::Debug::LogWarning(scriptrt::StringNew("A nation row without a nation is left as it is"));
            return;
        }
        // Looked up again by its index: a nation gone from the world shows nothing.
        const WorldRegistry* registry = nation->GetWorldRegistry();
        Nation* listed = registry != nullptr ? registry->GetNationByIndex(nation->GetIndex()) : nullptr;
        // Otherwise the view is not touched, so a row filled earlier keeps its last texts.
        if (Nation::IsAlive(listed))
            view->SetTexts(NationTexts(*listed));
        return;
    }
    VantoEngine::Debug::LogWarning(
        scriptrt::StringNew(("A table row of unknown kind " + std::to_string(kind) + " is left empty").c_str()));
}

scriptrt::String* TableRow::GetText(int32_t column) const
{
    return VantoEngine::IsAlive(view) ? view->GetCellText(column) : scriptrt::StringNew("");
}

GameList<scriptrt::String*> TableRow::ProvinceTexts(const Province& province)
{
    const ProvinceInfo* info = province.GetInfo();
    const NamedDefinition* culture = info != nullptr ? info->GetCulture() : nullptr;
    // A fraction becomes a percentage: 0.123 gives 12.3, shown as 13.
    const float unhappiness = province.GetUnhappiness() * 100.0f;
    // The order must match the kProvince...Cell constants, since the index of a text is its column
    // for display and sorting. A province without info still gives seven texts, with empty names
    // and weight 0, so the later columns do not shift. The finite check comes before CeilToInt
    // because NaN or infinity has no integer value.
    return {SortableTableName(info != nullptr ? info->displayName : nullptr),
            SortableTableFormatted(province.GetEconomy()),
            SortableTableFormatted(province.GetSecondValue() * 0.01f),
            SortableTableName(culture != nullptr ? culture->displayName : nullptr),
            ScreenText::Number(info != nullptr ? info->GetWeight() : 0),
            ScreenText::Number(std::isfinite(unhappiness) ? VantoEngine::Mathf::CeilToInt(unhappiness) : 0),
            scriptrt::StringNew(kProvinceEndText)};
}

GameList<scriptrt::String*> TableRow::NationTexts(const Nation& nation)
{
    const NationDefinition* definition = nation.GetDefinition();
    const NationStateSet* states = nation.GetStateSet();
    const NationModuleHost* host = nation.GetModuleHost();
    const NationStage* stage = nation.GetIndexedRecord();
    // The module can be null here, when the nation has no state set or no host.
    const auto value = [](const NationModule* module)
    { return ScreenText::Number(ModuleValueLabel::WholeValue(module)); };
    // Both sides are turned into whole values before subtracting, so the balance agrees with whole
    // figures shown elsewhere through WholeValue: 300 less 120 shows 180, and a larger debt gives
    // a negative number.
    const int32_t balance = states != nullptr ? ModuleValueLabel::WholeValue(states->GetTreasury()) -
                                                    ModuleValueLabel::WholeValue(states->GetDebt())
                                              : 0;
    // The order must match the kNation...Cell constants. The stage title is looked up in the text
    // table, so sorting by that column follows the looked-up title and not its key.
    return {SortableTableName(definition != nullptr ? definition->displayName : nullptr),
            value(nation.GetModuleOfKind(1)),
            ScreenText::Number(static_cast<int32_t>(nation.GetProvinces().size())),
            value(states != nullptr ? states->GetEconomyModule() : nullptr),
            value(host != nullptr ? host->GetMainState() : nullptr),
            value(nation.GetModuleOfKind(3)),
            stage != nullptr && !ScreenText::IsNullOrEmpty(stage->titleKey) ? TextTable::LookUp(stage->titleKey)
                                                                            : scriptrt::StringNew(""),
            ScreenText::Number(balance),
            value(nation.GetModuleOfKind(4))};
}

RowComparison* RowComparison::New(int32_t column, int32_t direction)
{
    // The direction multiplies each result, so it must be 1 or -1; 0 would make all rows equal.
    auto* comparison = static_cast<RowComparison*>(scriptrt::ObjectNew(StaticClass()));
    comparison->column = column;
    comparison->direction = direction;
    return comparison;
}

int32_t RowComparison::CompareViews(const RowView* a, const RowView* b) const
{
    // A child without a RowView gives null, which ranks as empty.
    const scriptrt::String* ta = a != nullptr ? a->GetCellText(column) : nullptr;
    const scriptrt::String* tb = b != nullptr ? b->GetCellText(column) : nullptr;
    double na = 0.0;
    double nb = 0.0;
    // A column mixing numbers and texts keeps one order (9 < 10 numerically but "10" < "5a" < "9" as
    // texts would be a cycle): empty cells first, then the numbers, then the other texts.
    const int32_t rankA = SortableTableRank(ta, na);
    const int32_t rankB = SortableTableRank(tb, nb);
    // The direction applies to the classes too: an empty cell against "5" gives -1 ascending and 1
    // descending, so descending puts texts first and empty cells last.
    if (rankA != rankB)
        return (rankA < rankB ? -1 : 1) * direction;
    // Compared by value: 9 against 10 gives -1 ascending, and "1" and "1.0" are equal.
    if (rankA == kSortableTableNumberRank)
        return (na < nb ? -1 : na > nb ? 1 : 0) * direction;
    // Two empty cells also arrive here, not only two texts.
    return SortedListPanel::CompareNames(ta, tb) * direction;
}

int32_t RowComparison::Compare(VantoEngine::Transform* a, VantoEngine::Transform* b)
{
    // Both transforms must be non-null, while the RowView on either may be missing.
    return CompareViews(a->get_gameObject()->GetComponent<RowView>(), b->get_gameObject()->GetComponent<RowView>());
}

void SortableTable::Construct()
{
    // AddRow and RefreshRows use the list without a null check, so this has to run before them.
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
    // Fetched here as well, so a row can be added before Awake has run.
    if (!VantoEngine::IsAlive(grid))
        grid = get_gameObject()->GetComponent<WidgetKit::KitGrid>();
    if (VantoEngine::IsAlive(rowPrefab))
    {
        VantoEngine::GameObject* copy =
            VantoEngine::Object::Instantiate<VantoEngine::GameObject>(rowPrefab->get_gameObject());
        row->SetView(copy->GetComponent<RowView>());
        // View and kind must both be in place before Refresh, which returns without a view and
        // picks the texts by kind.
        row->SetKind(kind);
        row->Refresh();
        if (VantoEngine::IsAlive(grid))
        {
            VantoEngine::Transform* place = copy->get_transform();
            // The false keeps the copy's local placement instead of its world placement, and the
            // scale is then set to one whatever the prefab had.
            place->SetParent(grid->get_transform(), false);
            place->set_localScale({1.0f, 1.0f, 1.0f});
        }
    }
    // The record is kept even when no view could be made, so the list can hold rows that show
    // nothing.
    rows->Add(row);
    if (VantoEngine::IsAlive(grid))
    {
        grid->repositionNow = true;
        grid->set_enabled(true);
    }
}

void SortableTable::SortByColumn(int32_t column, SortHeader* header)
{
    // Read before the flag flips below. A header at false sorts with 1 and then turns true,
    // showing the ascending arrow; its next click sorts with -1 and turns false. Without a header
    // the sort is ascending.
    RowComparison* comparison = RowComparison::New(column, header != nullptr && header->IsAscending() ? -1 : 1);
    // Cleared before the new arrow is shown, because the old and new header may be the same one.
    // Only the arrows are reset: the old header keeps its flag, so returning to a column last
    // sorted ascending sorts it descending.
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
        // The comparison is set before the new layout is requested, so that layout can use it.
        grid->SetCustomOrder(comparison);
        grid->repositionNow = true;
        grid->set_enabled(true);
    }
}

void SortableTable::RefreshRows()
{
    // Only the texts are rewritten. This asks for no new layout of the table's grid, so rows keep
    // their places even if a sorted value changed.
    for (int32_t i = 0; i < rows->Count(); ++i)
        (*rows)[i]->Refresh();
}

SCRIPTRT_CLASS(SortHeader, "Game.dll", "Game", "SortHeader", VantoEngine::NovaBehaviour)
{
    // The direction flag is not registered with the arrows; it starts false and changes through
    // SortByColumn.
    c.AddField("ascendingArrow", &SortHeader::ascendingArrow);
    c.AddField("descendingArrow", &SortHeader::descendingArrow);
}

SCRIPTRT_CLASS(RowView, "Game.dll", "Game", "RowView", VantoEngine::NovaBehaviour)
{
    c.AddField("cells", &RowView::cells);
    c.AddField("cellCount", &RowView::cellCount);
    c.AddField("cellPrefab", &RowView::cellPrefab);
    c.AddField("layoutContainer", &RowView::layoutContainer);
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
    // Registered under the constructor's name, which ties the creation of the row list to the
    // object's construction.
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Awake>("Awake");
}
} // namespace Game
