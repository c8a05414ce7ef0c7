#include "Runtime/IMGUI/GUIDefaultSkin.h"

#include <cstdint>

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
    Object* skin =
        resources != nullptr ? resources->GetResource(&TypeOf::NovaBehaviour, "GameSkin/GameSkin.guiskin") : nullptr;
    s_DefaultGUISkinInstanceID = skin != nullptr ? skin->GetInstanceID() : 0;
    return skin;
}
