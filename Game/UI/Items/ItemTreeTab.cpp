/*
 * Keeps a page's active state equal to its tab's toggle and names the tab, on its face and in its
 * tooltip, after the tree last handed to Set.
 */
#include "Game/UI/Items/ItemTreeTab.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Items/ItemTreeListPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void ItemTreeTab::Construct()
{
    defaultNameKey = scriptrt::StringNew(kDefaultNameKey);
}

void ItemTreeTab::SetUp()
{
    NationComponent::SetUp();
    if (toggle == nullptr)
        toggle = GetComponent<VantoEngine::UI::Toggle>();
}

void ItemTreeTab::Set(ItemCategory* tree)
{
    // A null tree is kept as well: the name text then stays as it was, and FillTooltip turns to
    // the default name.
    definition = tree;
    // The trees carry no picture of their own: the tab names its tree.
    if (tree != nullptr && nameText != nullptr)
        nameText->set_text(TextTable::LookUp(tree->nameKey));
}

void ItemTreeTab::OnToggleChanged(bool on)
{
    if (page == nullptr)
        return;
    if (page->get_activeSelf() != on)
        page->SetActive(on);
    // This comes after the activation and does not depend on it: a page that was already active
    // gets its rows refreshed too.
    if (on)
        if (ItemTreeListPanel* rows = page->GetComponent<ItemTreeListPanel>())
            rows->RaiseRowRefresh();
}

bool ItemTreeTab::FillTooltip()
{
    TooltipPanel* panel = GetTooltipPanel();
    if (!VantoEngine::IsAlive(panel))
        return false;
    panel->Clear();
    panel->ShowText(scriptrt::StringNew(""));
    // A tab without a tree looks up defaultNameKey, which is "items.browser.firstTab" unless the
    // scene data sets another key.
    panel->AddLine(TextTable::LookUp(definition != nullptr ? definition->nameKey : defaultNameKey), nullptr, false);
    return true;
}

SCRIPTRT_CLASS(ItemTreeTab, "Game.dll", "Game", "ItemTreeTab", NationComponent)
{
    using Self = ItemTreeTab;
    c.AddField("icon", &Self::icon);
    c.AddField("nameText", &Self::nameText);
    c.AddField("defaultNameKey", &Self::defaultNameKey);
    c.AddField("toggle", &Self::toggle);
    c.AddField("page", &Self::page);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnToggleChanged>("OnToggleChanged");
}
} // namespace Game
