/*
 * Collects what a category writes into its view; Initialise empties it for a new filling, and the
 * row list is made on first use by whichever of Initialise and AddRow comes first.
 */
#include "Game/UI/Items/ItemCategoryView.h"

#include "Game/Rules/Items/ItemNode.h"
#include "ScriptingAPI/Core/Object.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void ItemCategoryView::Initialise()
{
    if (rows == nullptr)
        rows = scriptrt::List<ItemNode*>::New();
    rows->Clear();
    iconName = nullptr;
    SetTitle(scriptrt::StringNew(""));
}

void ItemCategoryView::SetTitle(scriptrt::String* title)
{
    // A view without a title text is allowed and simply shows none.
    if (VantoEngine::IsAlive(titleText))
        titleText->set_text(title);
}

void ItemCategoryView::AddRow(ItemNode* node)
{
    if (rows == nullptr)
        rows = scriptrt::List<ItemNode*>::New();
    rows->Add(node);
}

SCRIPTRT_CLASS(ItemCategoryView, "Game.dll", "Game", "ItemCategoryView", VantoEngine::NovaBehaviour)
{
    c.AddField("titleText", &ItemCategoryView::titleText);
}
} // namespace Game
