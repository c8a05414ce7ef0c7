/*
 * Fills the building list from the catalogue and ties each row to its building. Build empties the
 * content, clones the item template once per catalogue entry and has Bind write that building's
 * data into the clone, then lays the column out once at the end. A later Build replaces the whole
 * set, so item pointers taken from an earlier fill must not be kept.
 */
#include "Game/UI/Provinces/BuildingListPanel.h"

#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/BuildingEffect.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/LayoutRebuildJob.h"

namespace Game
{
BuildingListPanel* BuildingListPanel::Find()
{
    BuildingListPanel* panel = VantoEngine::Object::FindObjectOfType<BuildingListPanel>();
    // A destroyed panel is turned into a plain null, so callers can test the result with an
    // ordinary pointer check.
    return VantoEngine::IsAlive(panel) ? panel : nullptr;
}

void BuildingListPanel::Build(const DefinitionDatabase& catalogue)
{
    if (!VantoEngine::IsAlive(content) || !VantoEngine::IsAlive(itemPrefab))
        return;
    // Detached before it goes, so the loop ends although the destruction waits for the frame's end.
    while (content->get_childCount() > 0)
    {
        // Index 0 is right on every pass: detaching a child moves the next one to the front.
        VantoEngine::GameObject* child = content->GetChild(0)->get_gameObject();
        child->get_transform()->SetParent(nullptr, false);
        VantoEngine::Object::Destroy(child);
    }
    // A catalogue without a building list still gets its old items cleared and ends as an empty
    // column.
    for (int32_t i = 0; catalogue.buildings != nullptr && i < catalogue.buildings->Count(); ++i)
    {
        BuildingListItem* item = VantoEngine::Object::Instantiate<BuildingListItem>(itemPrefab);
        // With false the item keeps its local values instead of its world placement, and the
        // column then positions it.
        item->get_transform()->SetParent(content, false);
        item->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        item->Bind((*catalogue.buildings)[i], catalogue);
        // The template sleeps only through its holder, which a clone under the content no longer
        // has, so each item is put to sleep itself.
        item->get_gameObject()->SetActive(false);
    }
    VantoEngine::UI::LayoutRebuildJob::RebuildNow(static_cast<VantoEngine::RectTransform*>(content));
}

void BuildingListItem::Bind(BuildingDefinition* shown, const DefinitionDatabase& catalogue)
{
    // Stored before the checks on the scene parts, so GetBuilding answers even for an item with no
    // text or icons wired.
    building = shown;
    if (VantoEngine::IsAlive(nameText))
        nameText->set_text(shown != nullptr && shown->displayName != nullptr ? shown->displayName
                                                                             : scriptrt::StringNew(""));
    if (VantoEngine::IsAlive(icon))
        icon->set_sprite(shown != nullptr ? shown->icon : nullptr);
    // Only the effect at index 0 counts: a building with effects A and B shows A's kind, and B is
    // not tried when A has no record. A null or empty list leaves first null.
    const BuildingEffect* first =
        shown != nullptr && shown->effects != nullptr && shown->effects->Count() > 0 ? (*shown->effects)[0] : nullptr;
    BuildingEffectKindInfo* kind = first != nullptr ? catalogue.FindEffectKind(first->kind) : nullptr;
    if (!VantoEngine::IsAlive(kindIcon))
        return;
    kindIcon->set_sprite(kind != nullptr ? kind->icon : nullptr);
    // A listed kind whose record has no icon is hidden too, which avoids an image without a
    // sprite.
    kindIcon->get_gameObject()->SetActive(kind != nullptr && kind->icon != nullptr);
}

SCRIPTRT_CLASS(BuildingListPanel, "Game.dll", "Game", "BuildingListPanel", VantoEngine::NovaBehaviour)
{
    c.AddField("content", &BuildingListPanel::content);
    c.AddField("itemPrefab", &BuildingListPanel::itemPrefab);
}

SCRIPTRT_CLASS(BuildingListItem, "Game.dll", "Game", "BuildingListItem", VantoEngine::NovaBehaviour)
{
    c.AddField("nameText", &BuildingListItem::nameText);
    c.AddField("icon", &BuildingListItem::icon);
    c.AddField("kindIcon", &BuildingListItem::kindIcon);
}
} // namespace Game
