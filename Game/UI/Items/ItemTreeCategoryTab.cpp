/*
 * Shows one tree's page and hands the selection to the window. A toggle switched on only reports
 * the tab to the window; the page, the window's open tree and the content size change in
 * SetSelected. Set supplies the tree and the page, while the window, the layout and the content
 * are plain fields filled from outside.
 */
#include "Game/UI/Items/ItemTreeCategoryTab.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/UI/Items/ItemTreeWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void ItemTreeCategoryTab::Awake()
{
    if (toggle == nullptr)
        toggle = GetComponent<VantoEngine::UI::Toggle>();
}

void ItemTreeCategoryTab::Set(ItemCategory* tree, VantoEngine::GameObject* page)
{
    if (tree == nullptr || page == nullptr)
        return;
    definition = tree;
    pageObject = page;
    SetTexts(TextTable::LookUp(tree->nameKey));
}

void ItemTreeCategoryTab::SetTexts(scriptrt::String* text)
{
    if (labelText != nullptr)
        labelText->set_text(text);
}

void ItemTreeCategoryTab::SetSelected(bool selected)
{
    // A tab with neither a tree nor stage cards opens nothing, yet its page is still switched
    // below.
    if (selected && VantoEngine::IsAlive(window) && (definition != nullptr || overviewPage != nullptr))
        window->Open(definition, layout);
    if (pageObject != nullptr && pageObject->get_activeSelf() != selected)
        pageObject->SetActive(selected);
    if (selected && windowContent != nullptr && pageRect != nullptr)
    {
        windowContent->set_sizeDelta(pageRect->get_sizeDelta());
        // Back to the origin, so a scroll position from the page before is not kept.
        windowContent->set_anchoredPosition({0.0f, 0.0f});
    }
}

void ItemTreeCategoryTab::OnToggleChanged(bool on)
{
    if (on && VantoEngine::IsAlive(window))
        window->SelectTab(this);
}

SCRIPTRT_CLASS(ItemTreeCategoryTab, "Game.dll", "Game", "ItemTreeCategoryTab", VantoEngine::NovaBehaviour)
{
    using Self = ItemTreeCategoryTab;
    c.AddField("labelText", &Self::labelText);
    c.AddField("toggle", &Self::toggle);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::OnToggleChanged>("OnToggleChanged");
}
} // namespace Game
