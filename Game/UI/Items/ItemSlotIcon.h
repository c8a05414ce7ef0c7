#pragma once

// One item as an icon and a name: white when it is met, red when not, and an extra object (the
// exclusion mark) shown on demand; no item shows no icon and an empty name. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
namespace UI
{
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ItemRegistryEntry;

class ItemSlotIcon : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ItemSlotIcon)
public:
    // Scene data (every object optional).
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::UI::Text* nameText = nullptr;
    VantoEngine::GameObject* extraObject = nullptr;
    // State.
    ItemRegistryEntry* entry = nullptr;

    void Set(ItemRegistryEntry* shown, bool ok, bool extra);
    ItemRegistryEntry* GetEntry() const { return entry; }
};
} // namespace Game
