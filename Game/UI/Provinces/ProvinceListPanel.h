#pragma once

// How many provinces the displayed nation holds and, while its toggle is on, one item per province;
// tapping an item glides the map camera to that province. Items are made as needed and never
// destroyed: surplus ones are deactivated. Also the tooltip source of objects on the map that show a
// province's tooltip text. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Text;
class Toggle;
} // namespace VantoEngine::UI

namespace Game
{
class Province;
class ProvinceInfo;
class ProvinceListItem;

class ProvinceListPanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ProvinceListPanel)
public:
    // Scene data.
    ProvinceListItem* provinceItemPrefab = nullptr;
    VantoEngine::UI::Text* provinceCountText = nullptr;
    VantoEngine::UI::Toggle* expandToggle = nullptr;
    // State.
    scriptrt::List<ProvinceListItem*>* provinceItems = nullptr;
    int32_t shownProvinceCount = 0;
    Nation* shownNation = nullptr;

    void Construct();
    // The registry's province list, or none.
    static ProvinceListPanel* Find();
    // Engine message: shown, it shows the displayed nation as it is now, not as at the last refresh of its
    // window.
    void OnEnable() { Refresh(); }

    void SetUp() override;
    void Refresh() override;
    void Rebuild();
    void OnToggleChanged();
    void HideItems();
    void FillItems();
    void SetExpanded(bool expanded);

    scriptrt::List<ProvinceListItem*>* GetProvinceItems() const { return provinceItems; }
    int32_t GetShownProvinceCount() const { return shownProvinceCount; }
    Nation* GetShownNation() const { return shownNation; }

private:
    bool IsExpanded() const;
};

class ProvinceListItem : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ProvinceListItem)
public:
    // Scene data.
    VantoEngine::UI::Text* provinceNameText = nullptr;
    // State.
    Province* itemProvince = nullptr;

    void SetProvince(Province* province);
    void Refresh();
    // Glides the session's map camera to the province's anchor.
    void OnClick();

    VantoEngine::UI::Text* GetProvinceNameText() const { return provinceNameText; }
    Province* GetItemProvince() const { return itemProvince; }
};

class ProvinceTooltipSource : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ProvinceTooltipSource)
public:
    // State.
    ProvinceInfo* tooltipProvinceInfo = nullptr;

    void SetProvinceInfo(ProvinceInfo* info) { tooltipProvinceInfo = info; }
    ProvinceInfo* GetProvinceInfo() const { return tooltipProvinceInfo; }
    VantoEngine::Vector3 GetTooltipPosition() override;
    // The info's title as the one line while its title flag is on; else the plain tooltip.
    bool FillTooltip() override;
};
} // namespace Game
