#pragma once

// The sortable tables of provinces: every nation's provinces, or the player's own, in pooled rows
// sorted by one of eight columns. The table of all provinces follows the world registry's province
// event while it is enabled; the player's table follows the player nation's gains and losses. Sorting
// is stable; equal figures go by province name ascending whatever the direction. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/SortedListPanel.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class Transform;
namespace UI
{
class Graphic;
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class Nation;
class Province;

// also called ProvinceListWindow
class ProvinceTableList : public SortedListPanel
{
    SCRIPTRT_MANAGED_CLASS(ProvinceTableList)
public:
    // The columns, in the order of the table's headers.
    static constexpr int32_t kLevelColumn = 0;
    static constexpr int32_t kStabilityColumn = 1;
    static constexpr int32_t kWeightColumn = 2;
    static constexpr int32_t kRegionColumn = 3;
    static constexpr int32_t kSecondValueColumn = 4;
    static constexpr int32_t kEconomyColumn = 5;
    static constexpr int32_t kNameColumn = 6;
    static constexpr int32_t kOwnerColumn = 7;
    static constexpr int32_t kColumns = 8;

    // Scene data: read by the player's table only.
    bool followPlayerChanges = true;
    // State: any key is stored; keys outside 0 to 7 sort nothing.
    int32_t sortKey = 0;
    Nation* followedNation = nullptr;
    bool followsRegistry = false;

    // Engine messages: the registry's province event followed while enabled (held once).
    virtual void OnEnable();
    virtual void OnDisable();
    void OnDestroy() { OnDisable(); }

    // Every province of every nation of the registry, in registry order, shown unsorted.
    virtual void Fill();
    // Stores the key and direction, sorts and shows the rows from the top.
    void SortBy(int32_t key, bool inDescending);
    // A header's request.
    void OnSortRequested(int32_t column, bool ascending) { SortBy(column, !ascending); }
    void Sort(ItemList* items, int32_t key, bool inDescending) override;
    // Added (and the list sorted again) unless it has no info or a province of its key is listed.
    void OnProvinceAdded(Province* province);
    // The comparison of the key in the direction; 0 for an unknown key.
    int32_t Compare(const Province* a, const Province* b, int32_t key) const;
    bool ListsKeyOf(const Province* province) const;

    int32_t GetSortKey() const { return sortKey; }
    void SetSortKey(int32_t value) { sortKey = value; }
    bool GetFollowPlayerChanges() const { return followPlayerChanges; }
};

// The same table over the player nation's provinces only. also called OwnProvinceList
class PlayerProvinceTableList : public ProvinceTableList
{
    SCRIPTRT_MANAGED_CLASS(PlayerProvinceTableList)
public:
    // The player's provinces; when following, the player's gains and losses too.
    void Start();
    void OnEnable() override;
    void OnDisable() override;
    void Fill() override;
    // A province of a key not listed yet added; the province removed; the list sorted and shown again.
    void OnProvinceGained(Province* province);
    void OnProvinceLost(Province* province);

private:
    void Follow(Nation* nation);
};

// One province's row: place and name, its figures, its region, and its owner's name and flag (the row
// tinted yellow for the player's own). A tap glides the map to the province and closes the list's
// window. also called ProvinceListRow
class ProvinceTableRow : public SortedListRow
{
    SCRIPTRT_MANAGED_CLASS(ProvinceTableRow)
public:
    // Scene data.
    VantoEngine::UI::Text* placeAndNameText = nullptr;
    VantoEngine::UI::Text* figureAText = nullptr;
    VantoEngine::UI::Text* figureBText = nullptr;
    VantoEngine::UI::Text* categoryText = nullptr;
    VantoEngine::UI::Text* infoCountText = nullptr;
    VantoEngine::UI::Text* percentText = nullptr;
    VantoEngine::UI::Text* countText = nullptr;
    VantoEngine::UI::Graphic* ownerTint = nullptr;
    // The tint multiplies the row's sprite: the builder gives the theme's row colours, so that the light
    // text reads on both.
    VantoEngine::Color playerTint = VantoEngine::Color::get_white();
    VantoEngine::Color otherTint = VantoEngine::Color::get_white();
    VantoEngine::UI::Text* ownerNameText = nullptr;
    VantoEngine::UI::Image* ownerFlag = nullptr;

    Province* GetProvince() const;
    void Refresh() override;
    void OnClick();
};
} // namespace Game
