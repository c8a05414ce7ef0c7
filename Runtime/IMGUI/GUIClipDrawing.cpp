/*
 * Makes, keeps and draws with the GPU resources that clip immediate-mode GUI. The unit shares one
 * set of instance identifiers: a getter resolves its identifier through the object registry and
 * builds the object only when that fails. Building a material first makes sure that the clip
 * texture exists. Drawing relies on the projection, view and clip matrices that GUIClipStack sends
 * to the device during a repaint, so a clip has to be applied before a quad or text is drawn.
 * ReleaseGUIClipResources empties the set, after which the next request starts over.
 */
#include "Runtime/IMGUI/GUIClipDrawing.h"

#include "Runtime/Camera/GUITextureDrawing.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"

namespace
{
constexpr int kGUIClipPointFilter = 0;
constexpr int kGUIClipClampWrap = 1;

// What this unit made, by instance identifier: a reference that no longer resolves is made again.
struct GUIClipResources
{
    int32_t texture = 0;
    int32_t blitMaterial = 0;
    int32_t clipMaterial = 0;
    int32_t clipTextMaterial = 0;
};
GUIClipResources s_GUIClipResources;

// Null when nothing of that class lives under the identifier.
template <class T> T* ResolveGUIClipObject(Object* object, const TypeRecord& type)
{
    // The type is checked before the cast, because an identifier alone does not tell which class
    // of object it finds.
    return object != nullptr && object->IsDerivedFrom(&type) ? static_cast<T*>(object) : nullptr;
}

// The identifier is one of the slots in s_GUIClipResources, taken by reference so that a newly
// made material fills the slot and later calls return that same object.
Material* GetGUIClipDrawingMaterial(int32_t& instanceID, const char* shaderName)
{
    if (auto* kept = ResolveGUIClipObject<Material>(FindObjectInRegistry(instanceID), TypeOf::Material))
        return kept;
    EnsureGUIClipTexture();
    const ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(EngineString(shaderName)) : nullptr;
    Material* material = Material::CreateMaterial(shader, Material::kInternalHideFlags);
    instanceID = material->GetInstanceID();
    return material;
}

// The material's drawn block built and its own, so this draw's values stay with it.
void PrepareGUIClipDrawingMaterial(Material& material)
{
    const SharedMaterialData* data = material.PeekSharedData();
    if (data == nullptr || !data->IsBuilt())
        material.BuildProperties();
    material.UnshareMaterialData();
}

ShaderPassContext& GUIClipPassContext()
{
    static ShaderPassContext s_Fallback;
    return gShaderPassContext != nullptr ? *gShaderPassContext : s_Fallback;
}
} // namespace

Texture2D* EnsureGUIClipTexture()
{
    if (auto* kept =
            ResolveGUIClipObject<Texture2D>(FindObjectInRegistry(s_GUIClipResources.texture), TypeOf::Texture2D))
        return kept;
    auto* texture =
        static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTexture)(kMemTexture)));
    texture->Reset();
    texture->SetHideFlags(Material::kInternalHideFlags);
    texture->SetName("VantoGUIClip");
    texture->InitTexture(kGUIClipTextureSize, kGUIClipTextureSize, kTexFormatAlpha8, 0, 1, -1, nullptr);
    if (SharedTextureData* image = texture->GetImage())
    {
        uint8_t* texel = image->GetBytes();
        for (int y = 0; y < kGUIClipTextureSize; ++y)
            for (int x = 0; x < kGUIClipTextureSize; ++x)
            {
                // The outermost ring is 0 and the 14 x 14 texels within it are 255: texel (0, 5)
                // is 0, texel (1, 5) is 255. The inset and span in GUIClipStack.cpp depend on this
                // ring being one texel of sixteen.
                const bool frame = x == 0 || y == 0 || x == kGUIClipTextureSize - 1 || y == kGUIClipTextureSize - 1;
                *texel++ = frame ? 0 : 255;
            }
    }
    // Point sampling keeps the step from 255 to 0 hard, so a clip's edge does not fade. Clamping
    // carries the zero ring on to coordinates beyond the texture, where repeating would bring the
    // opaque middle back.
    texture->SetFilterMode(kGUIClipPointFilter);
    texture->SetWrapMode(kGUIClipClampWrap);
    texture->Apply(false, false);
    s_GUIClipResources.texture = texture->GetInstanceID();
    if (gShaderPassContext != nullptr)
        gShaderPassContext->properties.SetTexture(FastPropertyName("_GUIClipTexture"), texture);
    return texture;
}

void ReleaseGUIClipResources()
{
    for (int32_t* instanceID : {&s_GUIClipResources.blitMaterial, &s_GUIClipResources.clipMaterial,
                                &s_GUIClipResources.clipTextMaterial, &s_GUIClipResources.texture})
    {
        // The slot is zeroed even when its object is already gone, so no stale identifier remains.
        if (Object* made = FindObjectInRegistry(*instanceID))
            DestroyAndFreeObject(made);
        *instanceID = 0;
    }
}

Material* GetGUIBlitMaterial()
{
    return GetGUIClipDrawingMaterial(s_GUIClipResources.blitMaterial, "Hidden/Internal-GUITextureBlit");
}

Material* GetGUIClipMaterial()
{
    return GetGUIClipDrawingMaterial(s_GUIClipResources.clipMaterial, "Hidden/Internal-GUITextureClip");
}

Material* GetGUIClipTextMaterial()
{
    return GetGUIClipDrawingMaterial(s_GUIClipResources.clipTextMaterial, "Hidden/Internal-GUITextureClipText");
}

void DrawGUITextureClipped(const Rectf& rect, Texture* texture, const ColorRGBAf& color, int left, int right, int top,
                           int bottom)
{
    // Texture and colour travel as arguments, so unlike DrawGUIText this leaves the shared
    // material's own properties alone.
    DrawGUITextureWithBorders(rect, texture, left, right, top, bottom,
                              GUIColorToBytes(color.r, color.g, color.b, color.a), GetGUIClipMaterial(), -1);
}

void DrawGUIText(TextRendering::Font* font, const Rectf& rect, const TextRendering::TextMeshGenerator& generator)
{
    Material& material = *GetGUIClipTextMaterial();
    PrepareGUIClipDrawingMaterial(material);
    // White leaves the colours stored in the vertices as they are.
    material.SetColor(FastPropertyName("_Color"), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    // With a null font the material keeps the texture it already has.
    if (font != nullptr)
        material.SetTexture(FastPropertyName("_MainTex"),
                            ResolveGUIClipObject<Texture>(ResolvePPtr(font->GetTexture()), TypeOf::Texture));
    // Leaving here is still free of clean-up, since no device matrix has been changed yet.
    if (generator.GetMesh() == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Vector2f origin = TextRendering::GetGUITextOrigin(generator, rect);
    Matrix4x4f view;
    // The projection already holds the clip's placement and the GUI matrix, so the view only has
    // to shift the mesh to its origin in the clip's local coordinates.
    view.SetTranslate(Vector3f(origin.x, origin.y, 0.0f));
    device.SetViewMatrix(view);
    TextRendering::DrawTextMeshNow(generator, material, GUIClipPassContext());
    // Later draws in the same clip expect the view that GUIClipStack set, so both matrices go back
    // to their saved values.
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}
