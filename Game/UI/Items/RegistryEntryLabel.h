#pragma once

// An item entry's icon and name.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ItemRegistryEntry;

class RegistryEntryLabel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RegistryEntryLabel)
public:
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Image* iconImage = nullptr;
    ItemRegistryEntry* entry = nullptr;

    void SetEntry(ItemRegistryEntry* shown);
    void Refresh();
};
} // namespace Game
