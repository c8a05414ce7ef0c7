#pragma once

// One item of the catalogue shown as its picture and its name (from the text table); an empty slot
// shows neither.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ItemRegistryEntry;

class ItemSlot : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ItemSlot)
public:
    // Scene data.
    VantoEngine::UI::Image* pictureImage = nullptr;
    VantoEngine::UI::Text* nameLabel = nullptr;
    // State.
    ItemRegistryEntry* item = nullptr;

    // Null clears the picture and the name.
    void SetItem(ItemRegistryEntry* shown);
    ItemRegistryEntry* GetItem() const { return item; }
    VantoEngine::UI::Image* GetPictureImage() const { return pictureImage; }
    void SetPictureImage(VantoEngine::UI::Image* value) { pictureImage = value; }
    VantoEngine::UI::Text* GetNameLabel() const { return nameLabel; }
    void SetNameLabel(VantoEngine::UI::Text* value) { nameLabel = value; }
};
} // namespace Game
