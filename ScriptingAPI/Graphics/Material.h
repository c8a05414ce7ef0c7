#pragma once

// VantoEngine.Material: a shader with its property values, keywords, tags and render queue. Properties
// are addressed by name or by the identifier Shader.PropertyToID gives for it; the name forms convert
// and call the identifier forms, except the texture offset and scale setters, whose natives take the
// name. Vector properties are colour properties: (x, y, z, w) travels as (r, g, b, a).

#include <cstdint>

#include "ScriptingAPI/Core/ComputeBuffer.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace VantoEngine
{
class Material : public Object
{
    SCRIPTRT_MANAGED_CLASS(Material)
public:
    static Material* New(Shader* shader);
    // A new material made from `source`.
    static Material* New(Material* source);
    void Construct(Shader* shader);
    void Construct(Material* source);

    Shader* get_shader();
    void set_shader(Shader* value);

    // The main colour, texture, offset and scale are the properties named "_Color" and "_MainTex".
    Color get_color();
    void set_color(Color value);
    Texture* get_mainTexture();
    void set_mainTexture(Texture* value);
    void set_mainTextureOffset(Vector2 value);
    void set_mainTextureScale(Vector2 value);

    Color GetColor(scriptrt::String* propertyName);
    Color GetColor(int32_t nameID);
    void SetColor(scriptrt::String* propertyName, Color color);
    void SetColor(int32_t nameID, Color color);
    Vector4 GetVector(scriptrt::String* propertyName);
    Vector4 GetVector(int32_t nameID);
    void SetVector(scriptrt::String* propertyName, Vector4 vector);
    void SetVector(int32_t nameID, Vector4 vector);
    Texture* GetTexture(scriptrt::String* propertyName);
    Texture* GetTexture(int32_t nameID);
    void SetTexture(scriptrt::String* propertyName, Texture* texture);
    void SetTexture(int32_t nameID, Texture* texture);
    void SetTextureOffset(scriptrt::String* propertyName, Vector2 offset);
    void SetTextureScale(scriptrt::String* propertyName, Vector2 scale);
    void SetMatrix(scriptrt::String* propertyName, Matrix4x4 matrix);
    void SetMatrix(int32_t nameID, Matrix4x4 matrix);
    float GetFloat(scriptrt::String* propertyName);
    float GetFloat(int32_t nameID);
    void SetFloat(scriptrt::String* propertyName, float value);
    void SetFloat(int32_t nameID, float value);
    // Integer properties are float properties.
    void SetInt(scriptrt::String* propertyName, int32_t value);
    void SetBuffer(scriptrt::String* propertyName, ComputeBuffer* buffer);
    void SetBuffer(int32_t nameID, ComputeBuffer* buffer);
    bool HasProperty(scriptrt::String* propertyName);
    bool HasProperty(int32_t nameID);

    // The empty text when the tag is not found.
    scriptrt::String* GetTag(scriptrt::String* tag, bool searchFallbacks);
    scriptrt::String* GetTag(scriptrt::String* tag, bool searchFallbacks, scriptrt::String* defaultValue);

    int32_t get_passCount();
    bool SetPass(int32_t pass);
    int32_t get_renderQueue();
    void set_renderQueue(int32_t value);
    void CopyPropertiesFromMaterial(Material* source);
    void EnableKeyword(scriptrt::String* keyword);
    void DisableKeyword(scriptrt::String* keyword);
    scriptrt::TypedArray<scriptrt::String*>* get_shaderKeywords();
    void set_shaderKeywords(scriptrt::TypedArray<scriptrt::String*>* value);
};
} // namespace VantoEngine
