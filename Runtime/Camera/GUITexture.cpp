/*
 * Draws a texture as a nine-slice quad placed by the transform and a pixel inset. A property sheet
 * made from the GUI shader carries the texture and its scale to the passes; the texture's size,
 * mip limit and identifier are cached, and RenderGUIElement rebuilds the sheet when one of them
 * differs. Vertices are made anew for each draw from the current rectangle, borders and colour.
 * When the texture, shader, sheet or vertex chunk is missing, the element is simply not drawn.
 */
#include "Runtime/Camera/GUITexture.h"

#include <cstring>

#include "Runtime/Camera/GUITextureDrawing.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
// A texture without mip maps gives 0 whatever the global limit is, so changing that limit does not
// force a sheet rebuild for it.
int GUITextureEffectiveMipLimit(const Texture& texture)
{
    return texture.HasMipMap() ? Texture::GetMasterTextureLimit() : 0;
}
} // namespace

GUITexture::GUITexture(MemLabelIdentifier label) : GUIElement(label)
{
    m_CachedMipLimit = Texture::GetMasterTextureLimit();
}

GUITexture::~GUITexture()
{
    if (m_PropertySheet != nullptr)
        m_PropertySheet->Release();
}

const TypeRecord* GUITexture::GetType() const
{
    return &TypeOf::GUITexture;
}

void GUITexture::AwakeFromLoad(int32_t awakeMode)
{
    GUIElement::AwakeFromLoad(awakeMode);
    // Loading fills the fields without going through the setters, so the sheet has to be built
    // here.
    BuildPropertySheet();
}

void GUITexture::Reset()
{
    GUIElement::Reset();
    m_Color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
    m_PixelInset = Rectf();
}

Texture* GUITexture::GetTexture() const
{
    // Looked up by identifier on each call and type-checked before the cast, so callers have to
    // handle null every time.
    Object* object = ResolvePPtr(m_Texture.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Texture) ? static_cast<Texture*>(object) : nullptr;
}

void GUITexture::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    BuildPropertySheet();
}

void GUITexture::SetTexture(Texture* texture)
{
    m_Texture = PPtr<Texture>(texture);
    if (texture != nullptr)
    {
        // The cached size has to be set before BuildPropertySheet, which derives the scale from
        // it. With all cached values current, the next draw finds no difference and does not build
        // again.
        m_CachedWidth = texture->GetDataWidth();
        m_CachedHeight = texture->GetDataHeight();
        m_CachedMipLimit = GUITextureEffectiveMipLimit(*texture);
    }
    else
        m_CachedMipLimit = Texture::GetMasterTextureLimit();
    BuildPropertySheet();
}

void GUITexture::SetBorders(int left, int right, int top, int bottom)
{
    m_LeftBorder = left;
    m_RightBorder = right;
    m_TopBorder = top;
    m_BottomBorder = bottom;
}

void GUITexture::BuildPropertySheet()
{
    GetGUITextureMaterial();
    Texture* texture = GetTexture();
    Shader* shader = GetGUITextureShader();
    // Leaving before the release keeps the previous sheet. It is not drawn with in this state, as
    // RenderGUIElement checks for the texture and the shader itself.
    if (texture == nullptr || shader == nullptr)
        return;
    if (m_PropertySheet != nullptr)
        m_PropertySheet->Release();
    m_PropertySheet = shader->CreatePropertySheetCopy(GetMemoryLabel());
    // Recorded even if no sheet could be created, so that later draws see no difference and do not
    // retry until the texture changes.
    m_SheetTextureID = texture->GetTextureID();
    if (m_PropertySheet == nullptr)
        return;
    const FastPropertyName mainTex("_MainTex");
    // A negative index means that the sheet has no such texture slot; the sheet is kept without a
    // binding.
    if (m_PropertySheet->FindTexture(mainTex) < 0)
        return;
    const Vector2f scale = ComputeGUITextureScale(GUITextureScaleInputsOf(*texture, m_CachedWidth, m_CachedHeight));
    m_PropertySheet->SetGUITextureWithScaleOffset(mainTex, texture, scale, Vector2f(0.0f, 0.0f));
}

Rectf GUITexture::GetScreenRect(const Rectf& cameraRect)
{
    const Transform* transform = GetGameObject().QueryTransform();
    // Placement uses world position and scale, while the layer sorts by local z: a parent can move
    // an element without reordering it.
    const Vector3f p = transform != nullptr ? transform->GetPosition() : Vector3f::zero;
    const Vector3f s = transform != nullptr ? transform->GetLossyScale() : Vector3f::one;
    const float w = cameraRect.width;
    const float h = cameraRect.height;
    const Rectf& inset = m_PixelInset;
    Rectf rect;
    rect.x = (p.x - s.x * 0.5f) * w + inset.x;
    rect.y = (p.y - s.y * 0.5f) * h + inset.y;
    // The far edge is computed first and the near edge subtracted. With camera width 800, position
    // and scale 0.5, inset x 10 and inset width 20, x is 210, the right edge is 600 + 10 + 20 =
    // 630 and the width is 420.
    rect.width = (p.x + s.x * 0.5f) * w + inset.x + inset.width - rect.x;
    rect.height = (p.y + s.y * 0.5f) * h + inset.y + inset.height - rect.y;
    return rect;
}

void GUITexture::RenderGUIElement(const Rectf& cameraRect, ShaderPassContext& context)
{
    Texture* texture = GetTexture();
    if (texture == nullptr)
        return;
    const int mipLimit = GUITextureEffectiveMipLimit(*texture);
    // Comparing the identifier as well catches a texture that got a new one while its size stayed
    // the same.
    if (texture->GetDataWidth() != m_CachedWidth || texture->GetDataHeight() != m_CachedHeight ||
        mipLimit != m_CachedMipLimit || texture->GetTextureID() != m_SheetTextureID)
    {
        m_CachedWidth = texture->GetDataWidth();
        m_CachedHeight = texture->GetDataHeight();
        m_CachedMipLimit = mipLimit;
        BuildPropertySheet();
    }
    Shader* shader = GetGUITextureShader();
    if (shader == nullptr || shader->GetIntShader() == nullptr || m_PropertySheet == nullptr)
        return;
    const ShaderLab::IntShader& form = *shader->GetIntShader();
    const int subShaderIndex = shader->GetActiveSubShaderIndex();
    // The negative case has to be ruled out before the cast, which would turn it into a huge
    // index.
    if (subShaderIndex < 0 || size_t(subShaderIndex) >= form.subShaders.size())
        return;

    GfxDevice& device = GetGfxDevice();
    // A named object, so it lives through the draws below to the end of the function; a temporary
    // would be gone before them.
    GUIPixelMatrixScope matrices(device, cameraRect.width, cameraRect.height);
    GUIQuadVertex vertices[kGUINineSliceVertexCount];
    BuildGUITextureNineSlice(GetScreenRect(cameraRect), m_LeftBorder, m_RightBorder, m_TopBorder, m_BottomBorder,
                             m_CachedWidth, m_CachedHeight, GUIColorToBytes(m_Color.r, m_Color.g, m_Color.b, m_Color.a),
                             vertices);
    DynamicVBO* vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    if (vbo == nullptr || !vbo->GetChunk(sizeof(GUIQuadVertex), kGUINineSliceVertexCount, kGUINineSliceIndexCount,
                                         kPrimitiveTriangles, chunk))
        return;
    std::memcpy(chunk.vertexPointer, vertices, sizeof vertices);
    std::memcpy(chunk.indexPointer, kNineSliceIndices, sizeof kNineSliceIndices);
    // Both buffers have to be filled before the chunk is released. The handle stays in use
    // afterwards, since every drawn pass below draws the same chunk.
    vbo->ReleaseChunk(chunk, kGUINineSliceVertexCount, kGUINineSliceIndexCount);

    const ShaderLab::SubShader& subShader = *form.subShaders[size_t(subShaderIndex)];
    for (int i = 0; i < subShader.GetPassCount(); ++i)
    {
        ShaderLab::Pass& pass = *subShader.GetPass(i);
        pass.GetState().PrepareStateObjects(0, m_PropertySheet, &context.properties);
        const uint32_t* channels = pass.Apply(0, m_PropertySheet, context, shader->GetInstanceID(), nullptr);
        // A pass that yields no channels is skipped and the loop goes on. The vertex declaration
        // is chosen per pass because it depends on the channels that pass returned.
        if (channels != nullptr)
            vbo->DrawChunk(chunk, channels, kGUIQuadChannels, GetGUIQuadVertexDeclaration(channels), nullptr, 0);
    }
}

void GUITexture::CleanupClass()
{
    ForgetGUITextureMaterial();
}

template <class TransferFunction> void GUITexture::Transfer(TransferFunction& transfer)
{
    GUIElement::Transfer(transfer);
    // Only the set values are transferred. The sheet and the cached size, mip limit and identifier
    // are derived from the texture at run time.
    transfer.Transfer(m_Texture, "m_Texture");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}

VANTO_IMPLEMENT_TRANSFERS(GUITexture);

VANTO_REGISTER_CLASS_WITH_CALLBACKS(GUITexture, GUITexture, nullptr, &GUITexture::CleanupClass);
