#include "Runtime/IMGUI/GUIDefaultSkin.h"

#include <cstdint>

#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialize/PPtr.h"

namespace
{
int32_t s_DefaultGUISkinInstanceID = 0;
} // namespace

Object* GetDefaultGUISkin()
{
    if (Object* remembered = ResolvePPtr(s_DefaultGUISkinInstanceID))
        return remembered;
    const BuiltinResourceManager* resources = GetBuiltinResourceManager();
    if (resources == nullptr)
        return nullptr;
    // The skin's script record lies in the same file, and a read cannot follow a reference into the file it is
    // reading: the record is loaded first (silently, when the file has none).
    static_cast<void>(ResolvePPtr(resources->FindResourceInstanceID(&TypeOf::NovaScript, "GUISkin")));
    Object* skin = resources->GetResource(&TypeOf::NovaBehaviour, "GameSkin/GameSkin.guiskin");
    s_DefaultGUISkinInstanceID = skin != nullptr ? skin->GetInstanceID() : 0;
    return skin;
}
