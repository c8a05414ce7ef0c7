/*
 * Shows one related entry as an icon with two marks and answers taps and tooltips for it. Bind
 * stores the entry and works out its name once; OnClick later uses the entry and FillTooltip the
 * stored name, so a name that changes meanwhile shows after the next Bind. The link mark's active
 * state also decides how the tooltip is worded.
 */
#include "Game/UI/Items/ItemRelationIcon.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Items/ItemTreeWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
void ItemRelationIcon::Construct()
{
    // Registered below as the managed constructor, which gives the key its default.
    tooltipFormatKey = scriptrt::StringNew(kLinkedFormatKey);
}

// Null is accepted: it clears the picture and the name, and a tap then does nothing.
void ItemRelationIcon::Bind(ItemRegistryEntry* shown)
{
    entry = shown;
    if (iconImage != nullptr)
    {
        // Without a picture the image would draw a white box.
        VantoEngine::Sprite* picture = shown != nullptr ? shown->GetIcon() : nullptr;
        iconImage->set_sprite(picture);
        iconImage->set_enabled(picture != nullptr);
    }
    const ItemNode* definition = shown != nullptr ? shown->GetDefinition() : nullptr;
    // The definition's name comes first, then the entry's display name when the definition or its
    // name is null, and null when nothing is bound.
    name = definition != nullptr && definition->name != nullptr ? definition->name
           : shown != nullptr                                   ? shown->GetDisplayName()
                                                                : nullptr;
}

void ItemRelationIcon::SetNotCompleted(bool flag)
{
    SetActiveIfChanged(notCompletedMark, flag);
}

void ItemRelationIcon::SetLinkMark(bool flag)
{
    SetActiveIfChanged(linkMark, flag);
}

void ItemRelationIcon::OnClick()
{
    const ItemNode* definition = entry != nullptr ? entry->GetDefinition() : nullptr;
    PanelManager* panels = PanelManager::GetInstance();
    // A tap needs a live tree window as well as a definition; lacking either, it has no effect.
    auto* tree =
        VantoEngine::IsAlive(panels) ? VantoEngine::TryCast<ItemTreeWindow>(panels->GetItemMapWindow()) : nullptr;
    if (definition != nullptr && VantoEngine::IsAlive(tree))
        tree->FocusOnKey(definition->key);
}

bool ItemRelationIcon::FillTooltip()
{
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    panel.Clear();
    panel.ShowText(nullptr);
    // The mark object itself holds the state, so without one in the scene the tooltip shows the
    // plain name even after SetLinkMark(true).
    const bool linked = linkMark != nullptr && linkMark->get_activeSelf();
    panel.AddLine(
        linked ? ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(tooltipFormatKey)), ScreenText::Chars(name))
               : name,
        nullptr, false);
    return true;
}

SCRIPTRT_CLASS(ItemRelationIcon, "Game.dll", "Game", "ItemRelationIcon", NationComponent)
{
    using Self = ItemRelationIcon;
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("notCompletedMark", &Self::notCompletedMark);
    c.AddField("linkMark", &Self::linkMark);
    c.AddField("tooltipFormatKey", &Self::tooltipFormatKey);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
