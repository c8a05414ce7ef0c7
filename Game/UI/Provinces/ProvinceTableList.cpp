#include "Game/UI/Provinces/ProvinceTableList.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
WorldRegistry* ProvinceTablesRegistry()
{
    const GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetWorldRegistry() : nullptr;
}

const scriptrt::String* ProvinceTablesName(const Province* province)
{
    const ProvinceInfo* info = province != nullptr ? province->GetInfo() : nullptr;
    return info != nullptr ? info->displayName : nullptr;
}

const scriptrt::String* ProvinceTablesRegion(const Province* province)
{
    const ProvinceAttributeA* region = province != nullptr ? province->GetRegion() : nullptr;
    return region != nullptr ? region->displayName : nullptr;
}

const scriptrt::String* ProvinceTablesOwnerName(const Province* province)
{
    const Nation* owner = province != nullptr ? province->GetOwner() : nullptr;
    const NationDefinition* definition = Nation::IsAlive(owner) ? owner->GetDefinition() : nullptr;
    return definition != nullptr ? definition->displayName : nullptr;
}

// A figure no comparison sees as NaN: a NaN reads as 0.
float ProvinceTablesFinite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

void ProvinceTablesOnAcquired(scriptrt::ManagedObject* listener, Province* province)
{
    static_cast<ProvinceTableList*>(listener)->OnProvinceAdded(province);
}

void ProvinceTablesOnGained(scriptrt::ManagedObject* listener, Province* province)
{
    static_cast<PlayerProvinceTableList*>(listener)->OnProvinceGained(province);
}

void ProvinceTablesOnLost(scriptrt::ManagedObject* listener, Province* province)
{
    static_cast<PlayerProvinceTableList*>(listener)->OnProvinceLost(province);
}

scriptrt::String* ProvinceTablesFigure(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(ProvinceTablesFinite(value)));
    return scriptrt::StringNew(text);
}

void ProvinceTablesSet(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(text != nullptr ? text : scriptrt::StringNew(""));
}
} // namespace

void ProvinceTableList::OnEnable()
{
    WorldRegistry* registry = ProvinceTablesRegistry();
    if (registry == nullptr)
        return;
    registry->ProvinceAcquired.Remove(this, &ProvinceTablesOnAcquired);
    registry->ProvinceAcquired.Add(this, &ProvinceTablesOnAcquired);
    followsRegistry = true;
}

void ProvinceTableList::OnDisable()
{
    if (WorldRegistry* registry = ProvinceTablesRegistry(); registry != nullptr && followsRegistry)
        registry->ProvinceAcquired.Remove(this, &ProvinceTablesOnAcquired);
    followsRegistry = false;
}

void ProvinceTableList::Fill()
{
    listed->Clear();
    if (const WorldRegistry* registry = ProvinceTablesRegistry())
        for (Nation* nation : registry->GetNations())
            if (Nation::IsAlive(nation))
                for (Province* province : nation->GetProvinces())
                    listed->Add(province);
    Show(listed, 0, 0);
}

void ProvinceTableList::SortBy(int32_t key, bool inDescending)
{
    sortKey = key;
    currentKey = key;
    descending = inDescending;
    Rebuild();
}

void ProvinceTableList::Sort(ItemList* items, int32_t key, bool inDescending)
{
    SetDescending(inDescending);
    if (key < 0 || key >= kColumns)
        return;
    StableSort(items, [this, key](scriptrt::ManagedObject* a, scriptrt::ManagedObject* b)
               { return Compare(static_cast<Province*>(a), static_cast<Province*>(b), key); });
}

int32_t ProvinceTableList::Compare(const Province* a, const Province* b, int32_t key) const
{
    int32_t order = 0;
    switch (key)
    {
    case kLevelColumn:
        order = CompareInts(a->GetLevel(), b->GetLevel());
        break;
    case kStabilityColumn:
        order = CompareFloats(ProvinceTablesFinite(a->GetStability()), ProvinceTablesFinite(b->GetStability()));
        break;
    case kWeightColumn:
        order = CompareInts(a->GetInfo() != nullptr ? a->GetInfo()->GetWeight() : 0,
                            b->GetInfo() != nullptr ? b->GetInfo()->GetWeight() : 0);
        break;
    case kRegionColumn:
        order = descending ? CompareNames(ProvinceTablesRegion(b), ProvinceTablesRegion(a))
                           : CompareNames(ProvinceTablesRegion(a), ProvinceTablesRegion(b));
        break;
    case kSecondValueColumn:
        order = CompareFloats(ProvinceTablesFinite(a->GetSecondValue()), ProvinceTablesFinite(b->GetSecondValue()));
        break;
    case kEconomyColumn:
        order = CompareFloats(ProvinceTablesFinite(a->GetEconomicValue()), ProvinceTablesFinite(b->GetEconomicValue()));
        break;
    case kNameColumn:
        return descending ? CompareNames(ProvinceTablesName(b), ProvinceTablesName(a))
                          : CompareNames(ProvinceTablesName(a), ProvinceTablesName(b));
    case kOwnerColumn:
        // A province without an owner ties with every other.
        if (ProvinceTablesOwnerName(a) != nullptr && ProvinceTablesOwnerName(b) != nullptr)
            order = descending ? CompareNames(ProvinceTablesOwnerName(b), ProvinceTablesOwnerName(a))
                               : CompareNames(ProvinceTablesOwnerName(a), ProvinceTablesOwnerName(b));
        break;
    default:
        return 0;
    }
    return order != 0 ? order : CompareNames(ProvinceTablesName(a), ProvinceTablesName(b));
}

bool ProvinceTableList::ListsKeyOf(const Province* province) const
{
    const scriptrt::String* key = province->GetInfo() != nullptr ? province->GetInfo()->key : nullptr;
    for (int32_t i = 0; i < listed->Count(); ++i)
    {
        const auto* listedProvince = static_cast<const Province*>((*listed)[i]);
        if (listedProvince == province)
            return true;
        const ProvinceInfo* info = listedProvince != nullptr ? listedProvince->GetInfo() : nullptr;
        if (info != nullptr && scriptrt::StringEquals(info->key, key))
            return true;
    }
    return false;
}

void ProvinceTableList::OnProvinceAdded(Province* province)
{
    if (province == nullptr || province->GetInfo() == nullptr || ListsKeyOf(province))
        return;
    listed->Add(province);
    Rebuild();
}

void PlayerProvinceTableList::Start()
{
    listed->Clear();
    Nation* player = GameSession::GetPlayerNationStatic();
    if (const WorldRegistry* registry = ProvinceTablesRegistry())
        for (Nation* nation : registry->GetNations())
            if (Nation::IsAlive(nation) && nation == player)
                for (Province* province : nation->GetProvinces())
                    listed->Add(province);
    if (followPlayerChanges)
        Follow(player);
    Rebuild();
}

void PlayerProvinceTableList::OnEnable()
{
    if (followPlayerChanges && followedNation == nullptr && listed->Count() > 0)
        Follow(GameSession::GetPlayerNationStatic());
}

void PlayerProvinceTableList::OnDisable()
{
    Follow(nullptr);
}

void PlayerProvinceTableList::Fill()
{
    Start();
}

void PlayerProvinceTableList::Follow(Nation* nation)
{
    if (Nation::IsAlive(followedNation))
    {
        followedNation->ProvinceGained.Remove(this, &ProvinceTablesOnGained);
        followedNation->ProvinceLost.Remove(this, &ProvinceTablesOnLost);
    }
    followedNation = Nation::IsAlive(nation) ? nation : nullptr;
    if (followedNation == nullptr)
        return;
    followedNation->ProvinceGained.Add(this, &ProvinceTablesOnGained);
    followedNation->ProvinceLost.Add(this, &ProvinceTablesOnLost);
}

void PlayerProvinceTableList::OnProvinceGained(Province* province)
{
    if (province == nullptr || province->GetInfo() == nullptr || ListsKeyOf(province))
        return;
    listed->Add(province);
    Rebuild();
}

void PlayerProvinceTableList::OnProvinceLost(Province* province)
{
    RemoveItem(province);
    Rebuild();
}

Province* ProvinceTableRow::GetProvince() const
{
    return static_cast<Province*>(item);
}

void ProvinceTableRow::Refresh()
{
    const Province* province = GetProvince();
    if (province == nullptr)
        return;
    ProvinceTablesSet(placeAndNameText, ScreenText::Fill("{0}. {1}", ScreenText::Utf16(std::to_string(placeIndex + 1)),
                                                         ScreenText::Chars(ProvinceTablesName(province))));
    ProvinceTablesSet(figureAText, ProvinceTablesFigure(province->GetEconomicValue()));
    ProvinceTablesSet(figureBText, ProvinceTablesFigure(province->GetSecondValue()));
    ProvinceTablesSet(categoryText, const_cast<scriptrt::String*>(ProvinceTablesRegion(province)));
    ProvinceTablesSet(infoCountText,
                      ScreenText::Number(province->GetInfo() != nullptr ? province->GetInfo()->GetWeight() : 0));
    const float percent = ProvinceTablesFinite(province->GetStability()) * 100.0f;
    ProvinceTablesSet(percentText, ProvinceTablesFigure(percent > 0.0f ? percent : 0.0f));
    ProvinceTablesSet(countText, ScreenText::Number(province->GetLevel()));
    Nation* owner = province->GetOwner();
    if (VantoEngine::IsAlive(ownerTint))
        ownerTint->set_color(Nation::IsAlive(owner) && owner->IsPlayer() ? playerTint : otherTint);
    const NationDefinition* definition = Nation::IsAlive(owner) ? owner->GetDefinition() : nullptr;
    if (definition == nullptr)
        return;
    ProvinceTablesSet(ownerNameText, definition->displayName);
    if (VantoEngine::IsAlive(ownerFlag))
        ownerFlag->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite));
}

void ProvinceTableRow::OnClick()
{
    const Province* province = GetProvince();
    MapCameraController* camera = GameSession::GetLiveMapCamera();
    const ProvinceView* view = province != nullptr ? province->GetView() : nullptr;
    if (camera == nullptr || view == nullptr)
        return;
    camera->MoveTo(view->GetAnchorPosition());
    PanelManager* panels = PanelManager::GetInstance();
    if (GameWindowBase* window = VantoEngine::IsAlive(panels) ? panels->GetProvinceListWindow() : nullptr;
        VantoEngine::IsAlive(window))
        window->Hide();
}

SCRIPTRT_CLASS(ProvinceTableList, "Game.dll", "Game", "ProvinceTableList", SortedListPanel)
{
    using Self = ProvinceTableList;
    c.AddField("followPlayerChanges", &Self::followPlayerChanges);
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::OnDisable>("OnDisable");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}

SCRIPTRT_CLASS(PlayerProvinceTableList, "Game.dll", "Game", "PlayerProvinceTableList", ProvinceTableList)
{
    c.AddMethod<&PlayerProvinceTableList::Start>("Start");
}

SCRIPTRT_CLASS(ProvinceTableRow, "Game.dll", "Game", "ProvinceTableRow", SortedListRow)
{
    using Self = ProvinceTableRow;
    c.AddField("placeAndNameText", &Self::placeAndNameText);
    c.AddField("figureAText", &Self::figureAText);
    c.AddField("figureBText", &Self::figureBText);
    c.AddField("categoryText", &Self::categoryText);
    c.AddField("infoCountText", &Self::infoCountText);
    c.AddField("percentText", &Self::percentText);
    c.AddField("countText", &Self::countText);
    c.AddField("ownerTint", &Self::ownerTint);
    c.AddField("playerTint", &Self::playerTint);
    c.AddField("otherTint", &Self::otherTint);
    c.AddField("ownerNameText", &Self::ownerNameText);
    c.AddField("ownerFlag", &Self::ownerFlag);
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
