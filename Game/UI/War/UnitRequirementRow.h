#pragma once

// One requirement of a unit type (a unit type's key and a count, as the type's requirement list gives
// them): the key, the count or a given text, and the icon of the unit type the key names in the
// session's world index. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class UnitCount;

class UnitRequirementRow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(UnitRequirementRow)
public:
    // Scene data.
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Text* countLabel = nullptr;
    // An object the scene links to the row for whoever reads it later; the row itself never reads it.
    VantoEngine::Object* linkedObject = nullptr;

    VantoEngine::Object* GetLinkedObject() const { return linkedObject; }
    void SetLinkedObject(VantoEngine::Object* value) { linkedObject = value; }

    // The count as decimal text.
    void Show(const UnitCount* record);
    // Nothing for no record; a key that names no unit type leaves the icon as it was.
    void Show(const UnitCount* record, scriptrt::String* countText);
};
} // namespace Game
