#pragma once

// The sortable table of the world's nations: every nation of the world registry in pooled rows, sorted by
// one of ten columns, following the registry's nations added and removed. A nation added is listed once at
// its sorted place; one eliminated stays until the table is enabled again. Sorting is stable; equal figures
// go by name ascending whatever the direction. Main thread only. also called NationRankingList

#include <cstdint>

#include "Game/UI/Foundation/SortedListPanel.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine::UI
{
class Graphic;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class Nation;
class UnitType;

class NationTableList : public SortedListPanel
{
    SCRIPTRT_MANAGED_CLASS(NationTableList)
public:
    // The columns, in the order of the table's headers after the name: the warmonger module (the
    // nation's second state reference), the stage's text, the population module (the economy-type
    // module), the stock held (the module host's main state), the special units, the economy, the
    // provinces, the treasury less the debt, the culture's value and the name.
    static constexpr int32_t kWarmongerColumn = 0;
    static constexpr int32_t kStageColumn = 1;
    static constexpr int32_t kPopulationColumn = 2;
    static constexpr int32_t kStockColumn = 3;
    static constexpr int32_t kSpecialUnitsColumn = 4;
    static constexpr int32_t kEconomyColumn = 5;
    static constexpr int32_t kProvincesColumn = 6;
    static constexpr int32_t kBalanceColumn = 7;
    static constexpr int32_t kCultureColumn = 8;
    static constexpr int32_t kNameColumn = 9;
    static constexpr int32_t kColumns = 10;

    // State: none until a special type is looked up or set.
    UnitType* specialUnitType = nullptr;
    bool followsRegistry = false;

    // Engine messages: enabled, the eliminated nations dropped; destroyed, the registry no longer followed.
    void OnEnable();
    void OnDestroy() { Unsubscribe(); }

    // Every nation of the registry in registry order, the registry's events followed, shown unsorted.
    void Fill();
    void Unsubscribe();
    // Null and eliminated nations dropped, last to first; the rows refreshed.
    void Prune();
    void OnNationAdded(Nation* nation);
    void OnNationRemoved(Nation* nation);
    void SortBy(int32_t key, bool inDescending);
    void OnSortRequested(int32_t column, bool ascending) { SortBy(column, !ascending); }
    void Sort(ItemList* items, int32_t key, bool inDescending) override;
    int32_t Compare(Nation* a, Nation* b, int32_t key) const;
    // A column's figure of the nation (0 for the two text columns, and for the special units without a
    // special type).
    static int32_t Figure(Nation* nation, int32_t column, UnitType* specialUnits = nullptr);
    // The first special stock type of the session's definitions, or none.
    static UnitType* FindSpecialUnitType();
    // The special type, looked up once.
    UnitType* CacheSpecialUnitType();
    static scriptrt::String* StageText(const Nation* nation);

    UnitType* GetSpecialUnitType() const { return specialUnitType; }
    void SetSpecialUnitType(UnitType* value) { specialUnitType = value; }
};

// One nation's row: place and name and its nine figures, tinted yellow for the player's own. A tap glides
// the map to the nation's capital and closes the list's window. also called NationRankingRow
class NationTableRow : public SortedListRow
{
    SCRIPTRT_MANAGED_CLASS(NationTableRow)
public:
    // Scene data: the place and name, then the figures in column order (the stage's text at its place).
    VantoEngine::UI::Text* placeNameText = nullptr;
    scriptrt::List<VantoEngine::UI::Text*>* figureTexts = nullptr;
    VantoEngine::UI::Graphic* tint = nullptr;
    // The tint multiplies the row's sprite: the builder gives the theme's row colours, so that the light
    // text reads on both.
    VantoEngine::Color playerTint = VantoEngine::Color::get_white();
    VantoEngine::Color otherTint = VantoEngine::Color::get_white();
    // State: the special type, looked up once.
    UnitType* specialUnitType = nullptr;

    void Construct();
    Nation* GetNation() const;
    void Refresh() override;
    void OnClick();
};
} // namespace Game
