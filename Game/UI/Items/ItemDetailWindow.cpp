/*
 * Opens the detail window through a chain in which each method resolves one thing and passes the
 * rest on: the item becomes keys, the keys become texts, and ShowTexts alone touches the widgets.
 * A caller can enter at whichever step matches what it already has.
 */
#include "Game/UI/Items/ItemDetailWindow.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
void ItemDetailWindow::ShowItem(ItemRegistryEntry* item)
{
    // Looked at when shown: a loaded scene gives an unset key back empty, after any constructor ran.
    ShowItemWithTitle(TextKeyOr(defaultTitleKey, kDefaultTitleKey), item);
}

void ItemDetailWindow::ShowItemWithTitle(scriptrt::String* titleKey, ItemRegistryEntry* item)
{
    // Returning here leaves a window that is already up with its present content.
    if (item == nullptr)
        return;
    ShowKeys(titleKey, item->descriptionKey, item->GetIcon());
}

void ItemDetailWindow::ShowKeys(scriptrt::String* titleKey, scriptrt::String* bodyKey, VantoEngine::Sprite* picture)
{
    ShowTexts(TextTable::LookUp(titleKey), TextTable::LookUp(bodyKey), picture);
}

void ItemDetailWindow::ShowTexts(scriptrt::String* title, scriptrt::String* body, VantoEngine::Sprite* picture)
{
    // The picture and body are filled before the window is shown, so it doesn't open on the
    // previous item's content.
    pictureImage->set_sprite(picture);
    bodyLabel->set_text(body);
    ShowWithTitle(title);
}

SCRIPTRT_CLASS(ItemDetailWindow, "Game.dll", "Game", "ItemDetailWindow", TweenedWindow)
{
    c.AddField("bodyLabel", &ItemDetailWindow::bodyLabel);
    c.AddField("pictureImage", &ItemDetailWindow::pictureImage);
}
} // namespace Game
