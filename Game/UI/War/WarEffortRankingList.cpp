/*
 * Ranks nations by their armies' points, one row per nation, the highest on top. SetNationShown
 * creates and takes away the rows; a new row is given its owner, then its Init subscribes it to
 * the nation's army and fills it in. When the army reports a change, the row updates itself and
 * asks its owner to sort again. The list holds its rows twice, by nation for lookup and in
 * sequence for ranking, and Sort carries that sequence over to the screen.
 */
#include "Game/UI/War/WarEffortRankingList.h"

#include <algorithm>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/WarModuleHost.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void RankingPointsChanged(scriptrt::ManagedObject* listener, int32_t points)
{
    // The listener is the row that Init subscribed, which is why the cast holds.
    static_cast<WarEffortRankingRow*>(listener)->OnPointsChanged(points);
}

void RankingText(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (label != nullptr && !scriptrt::StringEquals(label->get_text(), text))
        label->set_text(text);
}

template <class Graphic> void RankingColour(Graphic* graphic, VantoEngine::Color colour)
{
    if (graphic != nullptr && graphic->get_color() != colour)
        graphic->set_color(colour);
}
} // namespace

void WarEffortRankingRow::Unsubscribe()
{
    // The army stored here is the one subscribed to, so this must run before the field is
    // overwritten.
    if (army != nullptr)
        army->unitCountChanged.Remove(this, &RankingPointsChanged);
    army = nullptr;
}

void WarEffortRankingRow::Init(Nation* shown)
{
    // A row given another nation leaves the old army first, or that army's changes would still
    // reach it.
    Unsubscribe();
    nation = shown;
    army = Nation::IsAlive(shown) ? ArmyModule::Of(shown->GetKind24Module()) : nullptr;
    if (army != nullptr)
        army->unitCountChanged.Add(this, &RankingPointsChanged);
    Refresh();
}

int32_t WarEffortRankingRow::GetPoints() const
{
    return army != nullptr ? army->GetPoints() : 0;
}

void WarEffortRankingRow::Refresh()
{
    if (!Nation::IsAlive(nation))
        return;
    const int32_t points = GetPoints();
    // Shown only with an active army and at least 1 point; a nation without an army counts as 0
    // and is hidden. The labels and colours below are filled in even for a hidden row.
    SetActiveIfChanged(get_gameObject(), army != nullptr && army->IsActive() && points > 0);
    const NationDefinition* definition = nation->GetDefinition();
    if (definition != nullptr)
        RankingText(nameLabel, definition->displayName);
    RankingText(pointsLabel, ScreenText::Number(points));
    if (flagImage != nullptr && definition != nullptr)
        flagImage->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite));
    // The player's own nation in the player's colour, as in every nation list.
    const bool player = nation->IsPlayer();
    RankingColour(background, player ? playerColour : rowColour);
    RankingColour(nameLabel, player ? playerTextColour : textColour);
    RankingColour(pointsLabel, player ? playerTextColour : textColour);
}

void WarEffortRankingRow::OnPointsChanged(int32_t points)
{
    SetActiveIfChanged(get_gameObject(), points > 0);
    // At 0 the row is hidden, so its label may keep the old number.
    if (points > 0)
        RankingText(pointsLabel, ScreenText::Number(points));
    if (VantoEngine::IsAlive(owner))
        owner->Sort();
}

void WarEffortRankingRow::OnClick()
{
    MapCameraController* camera = GetSessionMapCamera();
    // The nation may have no live capital view; the click then does nothing.
    ProvinceView* capital = Nation::IsAlive(nation) ? nation->GetCapitalView() : nullptr;
    if (camera != nullptr && VantoEngine::IsAlive(capital))
        camera->MoveTo(capital->GetAnchorPosition());
}

void WarEffortRankingList::Init()
{
    // Rows for the nations whose armies are active already; later changes come through the host.
    WarModuleHost::RefreshAllMarkers();
}

WarEffortRankingRow* WarEffortRankingList::FindRow(const Nation* nation)
{
    // The const is cast away only to match the map's key type; nothing is written through the
    // pointer.
    WarEffortRankingRow* const* found = rowsByNation.Find(const_cast<Nation*>(nation));
    // A destroyed row counts as none, so SetNationShown can make a new one.
    return found != nullptr && VantoEngine::IsAlive(*found) ? *found : nullptr;
}

void WarEffortRankingList::SetNationShown(Nation* nation, bool show)
{
    WarEffortRankingRow* row = FindRow(nation);
    if (show && row == nullptr && VantoEngine::IsAlive(rowPrefab) && Nation::IsAlive(nation))
    {
        VantoEngine::Transform* parent = VantoEngine::IsAlive(rowParent) ? rowParent->get_transform() : get_transform();
        row = VantoEngine::Object::Instantiate(rowPrefab, parent, false);
        row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        // Set before Init, since from the subscription on a change of points calls the owner's
        // Sort.
        row->owner = this;
        row->Init(nation);
        rowsByNation.Set(nation, row);
        rows.push_back(row);
    }
    else if (!show && rowsByNation.Contains(nation))
    {
        // The condition asks the map and not the row, so the entry of a row already destroyed is
        // removed too.
        rowsByNation.Remove(nation);
        rows.erase(std::remove(rows.begin(), rows.end(), row), rows.end());
        if (row != nullptr)
        {
            row->get_transform()->SetParent(nullptr, false);
            VantoEngine::Object::Destroy(row->get_gameObject());
        }
    }
    NationComponent::SetActiveIfChanged(emptyObject, rows.empty());
    Sort();
}

int WarEffortRankingList::CompareByPoints(const WarEffortRankingRow* a, const WarEffortRankingRow* b)
{
    const int32_t first = a->GetPoints();
    const int32_t second = b->GetPoints();
    // Compared rather than subtracted, as the difference of two int32_t values could overflow.
    return first < second ? -1 : (first > second ? 1 : 0);
}

void WarEffortRankingList::Sort()
{
    // Destroyed rows go first, because the comparison below reads through the pointers that are
    // left.
    rows.erase(
        std::remove_if(rows.begin(), rows.end(), [](WarEffortRankingRow* row) { return !VantoEngine::IsAlive(row); }),
        rows.end());
    // Ascending, equal points by nation index: the day's order is the same on every run.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const WarEffortRankingRow* a, const WarEffortRankingRow* b)
                     {
                         const int order = CompareByPoints(a, b);
                         if (order != 0)
                             return order < 0;
                         const Nation* first = a->GetNationShown();
                         const Nation* second = b->GetNationShown();
                         // The higher index goes first because the screen reverses this order:
                         // nations 2 and 5 tied at 40 points and nation 7 on 60 are stored as 5,
                         // 2, 7 and shown as 7, 2, 5.
                         return first != nullptr && second != nullptr && first->GetIndex() > second->GetIndex();
                     });
    // Each moved last, from the last row back: the highest points end up first on screen.
    for (size_t i = rows.size(); i-- > 0;)
        rows[i]->get_transform()->SetAsLastSibling();
}

// The row's nation, army and owner are not registered as fields; Init and SetNationShown set them
// at run time.
SCRIPTRT_CLASS(WarEffortRankingRow, "Game.dll", "Game", "WarEffortRankingRow", NationComponent)
{
    using Self = WarEffortRankingRow;
    c.AddField("background", &Self::background);
    c.AddField("flagImage", &Self::flagImage);
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("pointsLabel", &Self::pointsLabel);
    c.AddField("rowColour", &Self::rowColour);
    c.AddField("playerColour", &Self::playerColour);
    c.AddField("textColour", &Self::textColour);
    c.AddField("playerTextColour", &Self::playerTextColour);
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
    c.AddMethod<&Self::OnClick>("OnClick");
}

SCRIPTRT_CLASS(WarEffortRankingList, "Game.dll", "Game", "WarEffortRankingList", PlayerPanelBase)
{
    using Self = WarEffortRankingList;
    c.AddField("emptyObject", &Self::emptyObject);
    c.AddField("rowPrefab", &Self::rowPrefab);
    c.AddField("rowParent", &Self::rowParent);
}
} // namespace Game
