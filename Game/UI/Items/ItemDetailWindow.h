#pragma once

// A tweened window that shows one item of the catalogue: its picture and its description under a
// title (the window's own title unless the caller names one), or any title, body and picture given.

#include "Game/UI/Foundation/TweenedWindow.h"

namespace VantoEngine
{
class Sprite;
} // namespace VantoEngine

namespace VantoEngine::UI
{
class Image;
} // namespace VantoEngine::UI

namespace Game
{
class ItemRegistryEntry;

class ItemDetailWindow : public TweenedWindow
{
    SCRIPTRT_MANAGED_CLASS(ItemDetailWindow)
public:
    static constexpr const char* kDefaultTitleKey = "item.detail.title";

    // Scene data.
    WidgetKit::KitLabel* bodyLabel = nullptr;
    VantoEngine::UI::Image* pictureImage = nullptr;
    scriptrt::String* defaultTitleKey = nullptr; // kDefaultTitleKey when unset

    // Under the window's own title; nothing for no item.
    void ShowItem(ItemRegistryEntry* item);
    void ShowItemWithTitle(scriptrt::String* titleKey, ItemRegistryEntry* item);
    // The texts of the two keys from the text table.
    void ShowKeys(scriptrt::String* titleKey, scriptrt::String* bodyKey, VantoEngine::Sprite* picture);
    void ShowTexts(scriptrt::String* title, scriptrt::String* body, VantoEngine::Sprite* picture);
};
} // namespace Game
