/*
 * Warms up the listed shader variants by drawing with them, and moves the list through the
 * transfer system. WarmUp gets a frame, one zeroed triangle and saved matrices, then passes the
 * map to a helper that resolves each shader, finds a pass, builds the keyword set and draws.
 * Transfer works on a temporary list of shader and variants pairs, because the map is keyed by
 * plain instance identifiers, and rebuilds the map only when the transfer has changed that list.
 * The graphics settings reach WarmUp through a function pointer that is set when the class is
 * initialized and cleared at cleanup.
 */
#include "Runtime/Shaders/ShaderVariantCollection.h"

#include <cstring>
#include <string_view>
#include <type_traits>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/StoredForms.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
// Position, normal, colour, the first two texture coordinates and tangent: 60 bytes a vertex, all zero, so the
// triangle covers no pixel.
constexpr uint32_t kWarmUpChannels = (1u << kVertexChannelPosition) | (1u << kVertexChannelNormal) |
                                     (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0) |
                                     (1u << kVertexChannelTexCoord1) | (1u << kVertexChannelTangent);
// Has to agree with kWarmUpChannels: the chunk is sized and zeroed by this number, while the
// vertex declaration comes from the format built on the mask.
constexpr uint32_t kWarmUpStride = 60;
constexpr uint32_t kWarmUpVertexCount = 3;
StaticVertexFormat s_WarmUpVertexFormat(kWarmUpChannels);

// One stored entry of the map: the shader, then its variants.
struct StoredShaderVariants
{
    PPtr<Shader> first;
    struct Info
    {
        ShaderVariantCollection::VariantList variants;

        static const char* GetTypeString() { return "ShaderInfo"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            transfer.TransferSTLStyleArray(variants, "variants");
        }
    } second;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};
using StoredShaderVariantList =
    std::vector<StoredShaderVariants, stl_allocator<StoredShaderVariants, kMemSerialization>>;

Shader* ResolveCollectionShader(int32_t instanceID)
{
    // The identifier may resolve to nothing or to an object of another class, such as a texture.
    // The type test has to come before the cast; both cases give null and the caller skips the
    // entry.
    Object* object = ResolvePPtr(instanceID);
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Shader) ? static_cast<Shader*>(object) : nullptr;
}

// The first pass of that light mode in the first sub-shader within the level of detail that has one.
ShaderLab::Pass* FindWarmUpPass(const ShaderLab::IntShader& form, int32_t lightMode, int32_t maximumLOD)
{
    // With a maximum of 200 and sub-shaders at 300 and 100, the first is passed over and the
    // second searched. Only the light mode is matched here, so the caller still has to check the
    // type of the pass.
    for (const ShaderLab::SubShader* subShader : form.subShaders)
    {
        if (subShader->lod > maximumLOD)
            continue;
        for (int i = 0; i < subShader->GetPassCount(); ++i)
        {
            ShaderLab::Pass* pass = subShader->GetPass(i);
            if (pass->lightMode == lightMode)
                return pass;
        }
    }
    return nullptr;
}

// Applies each listed variant's pass with its keywords and draws the triangle with the channels it reads.
void WarmUpShaderVariants(const ShaderVariantCollection::ShaderMap& shaders, GfxDevice& device, DynamicVBO& vbo,
                          const DynamicVBOChunkHandle& triangle)
{
    // A local copy, so the keywords set for each variant never reach the global context.
    ShaderPassContext context;
    if (gShaderPassContext != nullptr)
        context.CopyFrom(*gShaderPassContext);
    const int32_t maximumLOD = Shader::GetGlobalMaximumLOD();
    // Dereferenced without a test: WarmUp calls this only after checking that the format exists.
    VertexFormat& format = *s_WarmUpVertexFormat.GetFormat();
    for (const auto& [instanceID, variants] : shaders)
    {
        Shader* shader = ResolveCollectionShader(instanceID);
        const ShaderLab::IntShader* form = shader != nullptr ? shader->GetIntShader() : nullptr;
        if (form == nullptr)
            continue;
        for (const ShaderVariantCollection::ShaderVariant& variant : variants)
        {
            if (variant.passType > ShaderVariantCollection::kMaxPassType)
                continue;
            ShaderLab::Pass* pass = FindWarmUpPass(*form, variant.passType, maximumLOD);
            if (pass == nullptr || pass->GetType() != kSerializedPassNormal)
                continue;
            // Replaces the whole set, so no keyword carries over from the previous variant or from
            // the copied context.
            context.keywords = ShaderKeywordSet::FromRegisteredNames(
                std::string_view(variant.keywords.data(), variant.keywords.size()));
            // Apply returns the channels the pass reads, or null, in which case nothing is drawn.
            // The first mask also selects the vertex declaration, so the layout follows what the
            // pass reads.
            const uint32_t* channels =
                pass->Apply(0, form->defaultProperties, context, shader->GetInstanceID(), nullptr);
            if (channels != nullptr)
                vbo.DrawChunk(triangle, channels, kWarmUpChannels, format.GetVertexDeclaration(device, channels[0]),
                              nullptr, 0);
        }
    }
}

// A collection object as the graphics settings hand it over.
void WarmUpPreloadedCollection(Object& collection)
{
    // The cast checks nothing, so a caller going through the installed pointer must know the
    // object is a collection.
    static_cast<ShaderVariantCollection&>(collection).WarmUp();
}
} // namespace

template <class TransferFunction> void ShaderVariantCollection::ShaderVariant::Transfer(TransferFunction& transfer)
{
    transfer.TransferString(keywords, "keywords");
    // The text can end at any byte, so the alignment belongs between it and the integer. Moving it
    // would shift everything stored after it.
    transfer.Align();
    transfer.Transfer(passType, "passType");
}

const TypeRecord* ShaderVariantCollection::GetType() const
{
    return &TypeOf::ShaderVariantCollection;
}

void ShaderVariantCollection::WarmUp()
{
    if (m_WarmedUp)
        return;
    // Set before any early return: an empty map, the null device or a refused frame also uses up
    // the single warm-up, and variants added later are not warmed.
    m_WarmedUp = true;
    if (m_Shaders.empty())
        return;

    GfxDevice& device = GetGfxDevice();
    // Remembers who opened the frame, so that a frame the caller began is left open.
    const bool ownFrame = !device.IsInsideFrame();
    if (ownFrame)
    {
        device.BeginFrame();
        // BeginFrame can leave the device outside a frame. EndFrame is still called to pair with
        // it, and nothing is drawn.
        if (!device.IsInsideFrame())
        {
            device.EndFrame();
            return;
        }
    }
    // On the null renderer this stays null, which skips the drawing but still reaches the EndFrame
    // below.
    DynamicVBO* vbo = device.GetRenderer() != kGfxRendererNull ? device.GetDynamicVBO() : nullptr;
    DynamicVBOChunkHandle triangle;
    if (vbo != nullptr && s_WarmUpVertexFormat.GetFormat() != nullptr &&
        vbo->GetChunk(kWarmUpStride, kWarmUpVertexCount, 0, kPrimitiveTriangles, triangle))
    {
        // A new chunk's contents are not known, so all 60 * 3 = 180 bytes are cleared, and this
        // must happen before the chunk is released. The same chunk then serves every draw.
        std::memset(triangle.vertexPointer, 0, kWarmUpStride * kWarmUpVertexCount);
        vbo->ReleaseChunk(triangle, kWarmUpVertexCount, 0);
        // Must be constructed before the projection changes; it puts the old matrices back when
        // this block ends, ahead of EndFrame.
        const DeviceMatricesState savedMatrices(device);
        SetupOrthoProjection(device, -1.0f, 100.0f);
        WarmUpShaderVariants(m_Shaders, device, *vbo, triangle);
    }
    if (ownFrame)
        device.EndFrame();
}

void ShaderVariantCollection::InitializeClass()
{
    SetShaderVariantCollectionWarmUp(&WarmUpPreloadedCollection);
}

void ShaderVariantCollection::CleanupClass()
{
    SetShaderVariantCollectionWarmUp(nullptr);
}

template <class TransferFunction> void ShaderVariantCollection::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    StoredShaderVariantList entries;
    // Every transfer that does not read starts from the current map, including the remapper, which
    // needs the references in order to change them.
    if constexpr (!kIsReadingTransfer<TransferFunction>)
    {
        for (const auto& [instanceID, variants] : m_Shaders)
            entries.push_back({PPtr<Shader>(instanceID), {variants}});
    }
    StoredMap<StoredShaderVariantList> stored{entries};
    transfer.Transfer(stored, "m_Shaders");
    bool rebuild = false;
    // A read that did not find the field leaves the map as it was. The remapper rebuilds only when
    // it writes back, and other transfers never do.
    if constexpr (kIsReadingTransfer<TransferFunction>)
        rebuild = DidReadLastField(transfer);
    else if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        rebuild = transfer.IsWriteBack();
    if (!rebuild)
        return;
    // Two entries of one shader (or two shaders remapped to one) keep all their variants, in stored order.
    m_Shaders.clear();
    for (StoredShaderVariants& entry : entries)
    {
        // Entries 41, 42 and 41 again end as two keys, with the last entry's variants appended to
        // the first's. The warmed-up flag is not touched, so a collection already warmed stays
        // marked.
        VariantList& variants = m_Shaders[entry.first.GetInstanceID()];
        variants.insert(variants.end(), entry.second.variants.begin(), entry.second.variants.end());
    }
}

VANTO_IMPLEMENT_TRANSFERS(ShaderVariantCollection);

VANTO_REGISTER_CLASS_WITH_CALLBACKS(ShaderVariantCollection, ShaderVariantCollection,
                                    &ShaderVariantCollection::InitializeClass, &ShaderVariantCollection::CleanupClass);
