#pragma once

// The widget-kit table of the list screens: one row view per row record under a kit grid, sorted by a
// column when the player clicks its header, each header toggling between ascending and descending.
// Cells that read as numbers sort numerically (9 before 10), other texts in the order players read
// names; in a column mixing them the empty cells come first, then the numbers, then the texts. Main
// thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"

#include "Packages/WidgetKit/KitGrid.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Behaviour;
class Transform;
} // namespace VantoEngine

namespace WidgetKit
{
class KitLabel;
} // namespace WidgetKit

namespace Game
{
class Nation;
class Province;

// A column header with its own direction flag and two arrows: the first shown ascending, the second not.
class SortHeader : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SortHeader)
public:
    // Scene data.
    VantoEngine::Behaviour* ascendingArrow = nullptr;
    VantoEngine::Behaviour* descendingArrow = nullptr;
    // State: toggled on each sort by this header.
    bool ascending = false;

    void ClearArrows();
    void ShowArrow();
    bool IsAscending() const { return ascending; }
    void SetAscending(bool value) { ascending = value; }
};

// One row's view: its cells' labels in column order, given in the scene or made on the first texts from
// a cell prefab (cellCount copies under the row, laid out by the row's grid).
class RowView : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RowView)
public:
    // Scene data.
    scriptrt::List<WidgetKit::KitLabel*>* cells = nullptr;
    int32_t cellCount = 0;
    WidgetKit::KitLabel* cellPrefab = nullptr;
    WidgetKit::KitGrid* layoutContainer = nullptr;

    // cellCount copies of the cell prefab under the row, scale one, added to the grid when there is one.
    void CreateCells();
    // The cells made first when there are none; then text i into cell i while both exist: more texts
    // than cells fill the cells only, fewer leave the remaining cells as they were.
    void SetTexts(const GameList<scriptrt::String*>& texts);
    // The cell's text; empty past the last cell.
    scriptrt::String* GetCellText(int32_t column) const;
    void SetCellText(int32_t column, scriptrt::String* text);
};

// A list screen's row record: a province or a nation, its view and its kind; its texts are the
// statistics of the province (seven) or the nation (nine).
class TableRow : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TableRow)
public:
    static constexpr int32_t kProvinceRow = 0;
    static constexpr int32_t kNationRow = 1;
    // The cells of each kind, in column order.
    static constexpr int32_t kProvinceNameCell = 0;
    static constexpr int32_t kProvinceEconomyCell = 1;
    static constexpr int32_t kProvincePopulationCell = 2; // hundredths of the population figure
    static constexpr int32_t kProvinceCultureCell = 3;
    static constexpr int32_t kProvinceWeightCell = 4;
    static constexpr int32_t kProvinceUnhappinessCell = 5; // percent, rounded up
    static constexpr int32_t kProvinceEndCell = 6;
    static constexpr int32_t kNationNameCell = 0;
    static constexpr int32_t kNationKind1Cell = 1;
    static constexpr int32_t kNationProvincesCell = 2;
    static constexpr int32_t kNationEconomyCell = 3;
    static constexpr int32_t kNationMainStateCell = 4;
    static constexpr int32_t kNationKind3Cell = 5;
    static constexpr int32_t kNationStageCell = 6;
    static constexpr int32_t kNationBalanceCell = 7; // treasury less debt
    static constexpr int32_t kNationKind4Cell = 8;
    // The last province cell's text, the same in every language.
    static constexpr const char* kProvinceEndText = "-";

    scriptrt::ManagedObject* subject = nullptr;
    RowView* view = nullptr;
    int32_t kind = kProvinceRow;

    static TableRow* ForProvince(Province* province);
    static TableRow* ForNation(Nation* nation);

    void SetView(RowView* value) { view = value; }
    void SetKind(int32_t value) { kind = value; }
    RowView* GetView() const { return view; }
    int32_t GetKind() const { return kind; }
    // The view's cells filled for the kind; another kind, or a row without its province or nation, is
    // logged as a warning.
    void Refresh();
    scriptrt::String* GetText(int32_t column) const;
    // The seven texts of a province and the nine of a nation, in cell order.
    static GameList<scriptrt::String*> ProvinceTexts(const Province& province);
    static GameList<scriptrt::String*> NationTexts(const Nation& nation);
};

// The sort's comparison of two row views by a column: 1 ascending, -1 descending.
class RowComparison final : public WidgetKit::KitGridOrder
{
    SCRIPTRT_MANAGED_CLASS(RowComparison)
public:
    int32_t column = 0;
    int32_t direction = 1;

    static RowComparison* New(int32_t column, int32_t direction);
    int32_t CompareViews(const RowView* a, const RowView* b) const;
    // The grid's order: the row views of the two children.
    int32_t Compare(VantoEngine::Transform* a, VantoEngine::Transform* b) override;
};

class SortableTable : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SortableTable)
public:
    // Scene data.
    RowView* rowPrefab = nullptr;
    WidgetKit::KitGrid* grid = nullptr;
    // State.
    SortHeader* currentHeader = nullptr;
    scriptrt::List<TableRow*>* rows = nullptr;

    void Construct();
    // The grid of this object; the table itself stays disabled (only its operations are used).
    void Awake();
    // A copy of the row prefab for the row under the grid, filled, the grid asked to reposition.
    void AddRow(TableRow* row, int32_t kind);
    // Ascending unless the header's flag is already set; the previous header's arrows cleared.
    void SortByColumn(int32_t column, SortHeader* header);
    void RefreshRows();
    scriptrt::List<TableRow*>* GetRows() const { return rows; }
    WidgetKit::KitGrid* GetGrid() const { return grid; }
};
} // namespace Game
