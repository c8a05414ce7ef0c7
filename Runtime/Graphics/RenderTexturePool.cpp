/*
 * Lends out temporary render textures and takes them back, so that equal requests reuse surfaces.
 * GetTemporary turns a request into a full description, looks for an equal one in the free list
 * and otherwise builds a texture; the result is recorded in the in-use list, which is sorted by
 * instance identifier. ReleaseTemporary moves the entry back to the free list with the current
 * frame counter, and GarbageCollect advances that counter and destroys entries left unused too
 * long. Both lists hold identifiers, not pointers.
 */
#include "Runtime/Graphics/RenderTexturePool.h"

#include <algorithm>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/PowerOfTwo.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace
{
constexpr uint32_t kTemporaryRTHideFlags = 61;
constexpr size_t kTemporaryRTInitialCapacity = 64;

RenderTexturePool* s_RenderTexturePool = nullptr;

// A texture destroyed elsewhere resolves to null here, where a stored pointer would dangle.
RenderTexture* ResolveTemporary(int32_t instanceID)
{
    Object* object = ResolvePPtr(instanceID);
    return object != nullptr && object->IsDerivedFrom(&TypeOf::RenderTexture) ? static_cast<RenderTexture*>(object)
                                                                              : nullptr;
}

void DestroyTemporary(int32_t instanceID)
{
    if (RenderTexture* texture = ResolveTemporary(instanceID))
        DestroyAndFreeObject(texture);
}

// 0 stands for the camera's size, -n for the size divided by n.
int ScreenRelativeSize(int requested, float cameraSize)
{
    const int size = static_cast<int>(cameraSize);
    // Callers pass sizes below 1, so the divisor is positive: with a camera 1920 wide, 0 gives
    // 1920 and -2 gives 960. Fractions are cut off.
    return requested == 0 ? size : size / -requested;
}
} // namespace

RenderTexturePool::RenderTexturePool()
{
    m_Free.reserve(kTemporaryRTInitialCapacity);
    m_InUse.reserve(kTemporaryRTInitialCapacity);
}

RenderTexturePool::~RenderTexturePool()
{
    DestroyAll();
}

RenderTexture* RenderTexturePool::GetTemporary(int width, int height, int depthFormat, int colorFormat,
                                               uint32_t options, int readWrite, int vrUsage, int antiAliasing)
{
    GfxDevice& device = GetGfxDevice();
    // The two default formats become concrete before the lookup, so a request for the default can
    // reuse a texture asked for by its actual format.
    if (colorFormat == kRTFormatDefaultHDR)
        colorFormat = device.GetDefaultHDRRTFormat();
    else if (colorFormat == kRTFormatDefault)
        colorFormat = device.GetDefaultRTFormat();
    const bool sRGB = readWrite != 1 && GetActiveColorSpace() == 1 && colorFormat != device.GetDefaultHDRRTFormat();
    const bool cube = (options & kTemporaryRTCube) != 0;

    if (width < 1 || height < 1)
    {
        // A cube has no camera-relative size. For other textures, no render manager or no current
        // camera also means no result.
        if (cube)
            return nullptr;
        RenderManager* manager = GetRenderManagerPtr();
        const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
        if (camera == nullptr)
            return nullptr;
        const Rectf rect = camera->GetScreenPixelRect();
        // Each dimension is resolved by itself: width 0 with height 64 takes the camera's width
        // and keeps 64.
        if (width < 1)
            width = ScreenRelativeSize(width, rect.width);
        if (height < 1)
            height = ScreenRelativeSize(height, rect.height);
    }
    // Leaves 1, 2, 4 and 8 samples.
    if (antiAliasing < 1 || antiAliasing > 8 || !IsPowerOfTwo(static_cast<uint32_t>(antiAliasing)))
        return nullptr;
    if (cube && (width != height || !IsPowerOfTwo(static_cast<uint32_t>(width))))
        return nullptr;

    // Built after the size is resolved, so a camera-relative request matches an explicit one of
    // the same pixels.
    TemporaryRTDescription description;
    description.depthFormat = depthFormat;
    description.colorFormat = colorFormat;
    description.dimension = cube ? 4 : 2;
    description.sRGB = sRGB;
    description.vrUsage = vrUsage;
    description.antiAliasing = antiAliasing;
    description.depthSurfaceHint = (options & kTemporaryRTDepthSurfaceHint) != 0;
    description.width = width;
    description.height = height;
    // Not part of the description: engine code and scripts draw on the same free textures, and the
    // flag is set anew on each loan.
    const bool forScripts = (options & kTemporaryRTForScripts) != 0;

    RenderTexture* texture = nullptr;
    for (auto entry = m_Free.begin(); entry != m_Free.end(); ++entry)
    {
        if (!(entry->description == description))
            continue;
        texture = ResolveTemporary(entry->instanceID);
        // A match whose texture is gone is passed over and stays listed until GarbageCollect drops
        // it by age.
        if (texture == nullptr)
            continue;
        // Erasing invalidates the iterator, so the loop has to end right after.
        m_Free.erase(entry);
        break;
    }

    if (texture != nullptr)
    {
        // The previous borrower may have changed the sampling, so it returns to fixed values
        // before the next one sees it.
        TextureSettings& settings = texture->GetSettings();
        settings.m_FilterMode = 1;
        settings.m_Aniso = 0;
        settings.m_MipBias = 0.0f;
        settings.m_WrapMode = 1;
        texture->ApplySettings();
        texture->SetCreatedByScript(forScripts);
        if (forScripts && texture->IsCreated())
            texture->DiscardContents(true, true);
        // Undoes a negative vertical texel size that an earlier use may have left behind.
        if (!GetGraphicsCaps().renderTargetKeepsRowOrder && texture->GetTexelSize().y < 0.0f)
            texture->SetTexelSizeY(-texture->GetTexelSize().y);
    }
    else
    {
        // Counts textures built, not loans; at 5, a 64 by 32 request is named "TempBuffer 5
        // 64x32".
        ++m_NameCounter;
        texture =
            static_cast<RenderTexture*>(Object::Produce(&TypeOf::RenderTexture, 0, kMemTexture, kCreateObjectDefault));
        // Reset has to precede the setters, or it would overwrite them; they in turn precede
        // Create, after which they refuse.
        texture->Reset();
        texture->SetHideFlags(kTemporaryRTHideFlags);
        texture->SetName(Format("TempBuffer %d %ix%i", m_NameCounter, width, height).c_str());
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetColorFormat(colorFormat);
        texture->SetDepthFormat(depthFormat);
        texture->SetDimension(description.dimension);
        texture->SetSRGBReadWrite(sRGB);
        texture->SetVRUsage(vrUsage);
        texture->SetAntiAliasing(antiAliasing);
        texture->SetCreatedByScript(forScripts);
        texture->SetDepthSurfaceHint(description.depthSurfaceHint);
        texture->AwakeFromLoad(0);
        // Engine callers get a texture with its surfaces requested at once; for scripts that waits
        // until first use.
        if (!forScripts)
            texture->Create();
    }

    const int32_t id = texture->GetInstanceID();
    // Finds the place that keeps the list sorted, which the binary search in ReleaseTemporary
    // depends on. An entry already there for this identifier is overwritten, so none appears
    // twice.
    const auto position = std::lower_bound(m_InUse.begin(), m_InUse.end(), id,
                                           [](const InUseEntry& entry, int32_t key) { return entry.instanceID < key; });
    if (position != m_InUse.end() && position->instanceID == id)
        position->description = description;
    else
        m_InUse.insert(position, InUseEntry{id, description});
    return texture;
}

void RenderTexturePool::ReleaseTemporary(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    const int32_t id = texture->GetInstanceID();
    const auto position = std::lower_bound(m_InUse.begin(), m_InUse.end(), id,
                                           [](const InUseEntry& entry, int32_t key) { return entry.instanceID < key; });
    // A second release of the same texture also ends here, because the first removed its entry;
    // the free list therefore does not gain a duplicate.
    if (position == m_InUse.end() || position->instanceID != id)
    {
        ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer", id);
        return;
    }
    // The description is copied before the erase, which invalidates `position`.
    m_Free.push_back(FreeEntry{m_FrameCounter, id, position->description});
    m_InUse.erase(position);
}

void RenderTexturePool::GarbageCollect(int maxAge)
{
    // Wraps after 2^31 collections; the age test below handles the wrap.
    m_FrameCounter = static_cast<int32_t>(static_cast<uint32_t>(m_FrameCounter) + 1u);
    size_t kept = 0;
    for (size_t i = 0; i < m_Free.size(); ++i)
    {
        const FreeEntry entry = m_Free[i];
        // Unsigned subtraction carries across the wrap: released at 2147483647 and collected at
        // -2147483648 gives age 1.
        const int32_t age =
            static_cast<int32_t>(static_cast<uint32_t>(m_FrameCounter) - static_cast<uint32_t>(entry.releaseFrame));
        // With a maximum age of 2, a texture released at count 10 survives counts 11 and 12 and is
        // destroyed at 13. A negative age counts as too old.
        if (age > maxAge || age < 0)
        {
            DestroyTemporary(entry.instanceID);
            continue;
        }
        // Compacts in place: `kept` does not pass `i`, so no unread entry is overwritten.
        m_Free[kept++] = entry;
    }
    // The list can only shrink here, so no uninitialised entry is exposed.
    m_Free.resize_uninitialized(kept);
}

void RenderTexturePool::DestroyAll()
{
    // Textures still on loan are destroyed too, so pointers held by borrowers end with the pool.
    for (const InUseEntry& entry : m_InUse)
        DestroyTemporary(entry.instanceID);
    m_InUse.clear_dealloc();
    for (const FreeEntry& entry : m_Free)
        DestroyTemporary(entry.instanceID);
    m_Free.clear_dealloc();
}

RenderTexturePool& GetRenderTexturePool()
{
    if (s_RenderTexturePool == nullptr)
        s_RenderTexturePool = VANTO_NEW(RenderTexturePool, kMemRenderer)();
    return *s_RenderTexturePool;
}

RenderTexturePool* GetRenderTexturePoolPtr()
{
    // Null until the first GetRenderTexturePool call, so a caller can look without bringing a pool
    // into being.
    return s_RenderTexturePool;
}

void CleanupRenderTexturePool()
{
    VantoDelete(s_RenderTexturePool, kMemRenderer);
    // Clearing the pointer lets the next GetRenderTexturePool call build a fresh pool.
    s_RenderTexturePool = nullptr;
}
