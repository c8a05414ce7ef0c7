#pragma once

// VantoEngine.MaterialPropertyBlock: property overrides a renderer applies over its material without
// changing it. A plain scripting object (no engine object) owning one native block: made by the
// constructor, destroyed by the finaliser.

#include <cstdint>

#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace VantoEngine
{
class MaterialPropertyBlock final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(MaterialPropertyBlock)
public:
    static MaterialPropertyBlock* New();
    void Construct();
    // Destroys the native block, then runs the base finaliser also when that raises.
    void Finalize() override;

    void SetFloat(int32_t nameID, float value);
    void SetColor(scriptrt::String* name, Color value);
    void SetColor(int32_t nameID, Color value);
    // As the material's: a vector is stored as a colour of its four components.
    void SetVector(scriptrt::String* name, Vector4 value);
    void SetVector(int32_t nameID, Vector4 value);
    void SetTexture(scriptrt::String* name, Texture* value);
    void SetTexture(int32_t nameID, Texture* value);
    void Clear();

    void* m_Ptr = nullptr; // the native block, written by the engine
};
} // namespace VantoEngine
