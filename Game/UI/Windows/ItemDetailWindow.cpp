/*
 * Shows a picture, a body text and a title through a chain of calls that each resolve one step: an
 * item gives its description key and icon, keys become texts through the text table, and the texts
 * fill the widgets. A caller can enter the chain at whichever step matches what it has.
 */
#include "Game/UI/Windows/ItemDetailWindow.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
void ItemDetailWindow::Construct()
{
    // A key that is already set is kept.
    if (defaultTitleKey == nullptr)
        defaultTitleKey = scriptrt::StringNew(kDefaultTitleKey);
}

void ItemDetailWindow::ShowItem(ItemRegistryEntry* item)
{
    ShowItemWithTitle(defaultTitleKey, item);
}

void ItemDetailWindow::ShowItemWithTitle(scriptrt::String* titleKey, ItemRegistryEntry* item)
{
    // Without an item nothing changes: a window already on screen keeps its content.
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
    // The widgets are filled before the window is shown.
    pictureImage->set_sprite(picture);
    bodyLabel->set_text(body);
    ShowWithTitle(title);
}

SCRIPTRT_CLASS(ItemDetailWindow, "Game.dll", "Game", "ItemDetailWindow", TweenedWindow)
{
    c.AddField("bodyLabel", &ItemDetailWindow::bodyLabel);
    c.AddField("pictureImage", &ItemDetailWindow::pictureImage);
    c.AddMethod<&ItemDetailWindow::Construct>(".ctor");
}
} // namespace Game
