/*
 * Lists a nation's provinces as clickable rows under a toggle, and supplies the position and text
 * of a province title tooltip. The panel keeps a pool of rows that only grows: filling gives the
 * first rows a province each, switches the surplus off and shows the used ones only while the
 * toggle is on. A click on a row moves the map camera to that province. The nation and province
 * count last shown are stored next to the rows, and several paths update them.
 */
#include "Game/UI/Provinces/ProvinceListPanel.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void ShowProvinceCount(VantoEngine::UI::Text* text, const Nation* nation)
{
    if (!VantoEngine::IsAlive(text))
        return;
    // A nation that owns nothing still gets the figure 0; only a missing nation takes the other
    // branch.
    text->set_text(nation != nullptr ? ScreenText::Number(static_cast<int64_t>(nation->GetProvinces().size()))
                                     : scriptrt::StringNew(""));
}
} // namespace

// Registered as the constructor. HideItems and FillItems use the list without a null check, so it
// has to exist before either runs.
void ProvinceListPanel::Construct()
{
    provinceItems = scriptrt::List<ProvinceListItem*>::New();
}

// Both the manager and the panel are tested for being alive, since a pointer to a destroyed object
// need not be null. Callers therefore only have to compare the result with nullptr.
ProvinceListPanel* ProvinceListPanel::Find()
{
    PanelManager* panels = PanelManager::GetInstance();
    ProvinceListPanel* panel = VantoEngine::IsAlive(panels) ? panels->GetProvinceToggleList() : nullptr;
    return VantoEngine::IsAlive(panel) ? panel : nullptr;
}

void ProvinceListPanel::SetUp()
{
    NationComponent::SetUp();
    // From here on Find can return this panel.
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetProvinceToggleList(this);
}

// A missing or destroyed toggle counts as collapsed.
bool ProvinceListPanel::IsExpanded() const
{
    return VantoEngine::IsAlive(expandToggle) && expandToggle->get_isOn();
}

void ProvinceListPanel::Refresh()
{
    Nation* nation = GetNation();
    // With no nation the rows, the count text and the stored values all stay as they are.
    if (nation == nullptr)
        return;
    const int32_t count = static_cast<int32_t>(nation->GetProvinces().size());
    Rebuild();
    shownNation = nation;
    shownProvinceCount = count;
}

void ProvinceListPanel::Rebuild()
{
    FillItems();
    // FillItems returns early without a nation and leaves the count text alone, so it is written
    // here for that case as well.
    ShowProvinceCount(provinceCountText, GetNation());
}

// Collapsing only hides the rows; they keep their provinces. Expanding goes through FillItems, so
// provinces gained or lost in the meantime are picked up.
void ProvinceListPanel::OnToggleChanged()
{
    HideItems();
    if (IsExpanded())
        FillItems();
}

void ProvinceListPanel::HideItems()
{
    for (int32_t i = 0; i < provinceItems->Count(); ++i)
        SetActiveIfChanged((*provinceItems)[i]->get_gameObject(), false);
}

void ProvinceListPanel::FillItems()
{
    Nation* nation = GetNation();
    if (nation == nullptr)
        return;
    const GameList<Province*>& provinces = nation->GetProvinces();
    const int32_t count = static_cast<int32_t>(provinces.size());
    // Only the shortfall is created. With three rows and five provinces two are added; if the
    // nation later drops to four, the fifth row is kept and hidden by the loop below.
    while (provinceItems->Count() < count)
    {
        ProvinceListItem* item = VantoEngine::Object::Instantiate<ProvinceListItem>(
            &Checked::Ref(provinceItemPrefab, "the province item prefab"));
        // With false the row keeps its local placement under the new parent instead of its world
        // position.
        item->get_transform()->SetParent(get_transform(), false);
        item->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        provinceItems->Add(item);
    }
    const bool expanded = IsExpanded();
    for (int32_t j = 0; j < provinceItems->Count(); ++j)
    {
        ProvinceListItem* item = (*provinceItems)[j];
        if (j < count)
        {
            // Rows are given their province even while collapsed; only their visibility depends on
            // the toggle.
            item->SetProvince(provinces[static_cast<size_t>(j)]);
            SetActiveIfChanged(item->get_gameObject(), expanded);
        }
        else
            SetActiveIfChanged(item->get_gameObject(), false);
    }
    shownProvinceCount = count;
    ShowProvinceCount(provinceCountText, nation);
}

void ProvinceListPanel::SetExpanded(bool expanded)
{
    if (VantoEngine::IsAlive(expandToggle))
        expandToggle->set_isOn(expanded);
    // Stored even when there is no live toggle to switch. Without a nation the count becomes 0, so
    // the pair never keeps an earlier nation's number.
    shownNation = GetNation();
    shownProvinceCount = shownNation != nullptr ? static_cast<int32_t>(shownNation->GetProvinces().size()) : 0;
}

// The province must be stored first, because Refresh reads it from the field.
void ProvinceListItem::SetProvince(Province* province)
{
    itemProvince = province;
    Refresh();
}

void ProvinceListItem::Refresh()
{
    // The name comes from the province's info, so a missing province and a province without info
    // are handled alike.
    const ProvinceInfo* info = itemProvince != nullptr ? itemProvince->GetInfo() : nullptr;
    if (info != nullptr)
    {
        if (VantoEngine::IsAlive(provinceNameText))
            provinceNameText->set_text(info->displayName);
        return;
    }
    if (VantoEngine::IsAlive(provinceNameText))
        provinceNameText->set_text(scriptrt::StringNew(""));
    get_gameObject()->SetActive(false);
}

void ProvinceListItem::OnClick()
{
    MapCameraController* camera = GameSession::GetLiveMapCamera();
    const ProvinceView* view = itemProvince != nullptr ? itemProvince->GetView() : nullptr;
    // Without a live camera, a province or a view on the map the click does nothing.
    if (camera != nullptr && view != nullptr)
        camera->MoveTo(view->GetAnchorPosition());
}

// The source stands in the world, so its place on screen depends on the camera and is worked out
// anew at each call.
VantoEngine::Vector3 ProvinceTooltipSource::GetTooltipPosition()
{
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    MapCameraController& camera = Checked::Ref(session.GetMapCamera(), "the map camera");
    return Checked::Ref(camera.GetCamera(), "the map camera's camera")
        .WorldToScreenPoint(get_transform()->get_position());
}

bool ProvinceTooltipSource::FillTooltip()
{
    // Decided before the panel is touched: with no title the result is false and whatever the
    // panel holds stays as it was.
    if (tooltipProvinceInfo == nullptr || !tooltipProvinceInfo->hasTitle)
        return false;
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    // Clearing comes first so that lines from an earlier tooltip do not remain above the title.
    panel.Clear();
    panel.ShowText(nullptr);
    panel.AddLine(tooltipProvinceInfo->title, nullptr, false);
    return true;
}

SCRIPTRT_CLASS(ProvinceListPanel, "Game.dll", "Game", "ProvinceListPanel", NationComponent)
{
    using Self = ProvinceListPanel;
    c.AddField("provinceItemPrefab", &Self::provinceItemPrefab);
    c.AddField("provinceCountText", &Self::provinceCountText);
    c.AddField("expandToggle", &Self::expandToggle);
    // Construct is bound to the constructor's name, which is how the row list comes to exist
    // before the other methods use it.
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::OnToggleChanged>("OnToggleChanged");
}

SCRIPTRT_CLASS(ProvinceListItem, "Game.dll", "Game", "ProvinceListItem", VantoEngine::NovaBehaviour)
{
    using Self = ProvinceListItem;
    c.AddField("provinceNameText", &Self::provinceNameText);
    c.AddMethod<&Self::OnClick>("OnClick");
}

// No fields or methods are registered here, so tooltipProvinceInfo can't be reached by name
// through this registration.
SCRIPTRT_CLASS(ProvinceTooltipSource, "Game.dll", "Game", "ProvinceTooltipSource", NationComponent) {}
} // namespace Game
