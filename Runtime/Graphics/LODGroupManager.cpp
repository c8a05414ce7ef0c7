/*
 * Works out, per camera and registered group, which detail levels are shown and how far two
 * neighbouring levels are blended. Adding or updating a group turns its screen heights into switch
 * distances and fade parameters in a flat record. CalculateLODs then compares one scaled distance
 * per record with them and writes a mask and a fade into that camera's state, which lives on
 * between calls because animated fades continue from the previous mask. A group has the same index
 * in the records and in each camera's two arrays, so these must stay equally long.
 */
#include "Runtime/Graphics/LODGroupManager.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/LODGroup.h"

namespace
{
RuntimeStatic<LODGroupManager> s_LODGroupManager("Graphics", "LODGroupManager", kRuntimeStaticCreateAtInit, 0,
                                                 kMemRenderer);

dynamic_array<LODGroupManager*>& LODManagerList()
{
    static dynamic_array<LODGroupManager*> list(kMemRenderer);
    return list;
}

uint32_t LODFloatBits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

// Compares bits, because the patterns are special as bits and not as numbers: the in-band one is
// -0.0f, which equals 0.0f, and these two are tiny negative values.
bool IsLODAnimatedMarker(float parameter)
{
    const uint32_t bits = LODFloatBits(parameter);
    return bits == kLODFadeAnimatedFromCoarserPattern || bits == kLODFadeAnimatedBothPattern;
}

// The animated cross-fade into level bit `a`; false when the mask is not one it moves on.
bool LODAnimatedStep(uint32_t marker, uint32_t a, uint8_t& mask, float& fade, float step)
{
    if (step <= 0.0f)
        return false;
    const uint32_t current = mask;
    if (marker == kLODFadeAnimatedBothPattern)
    {
        // Coming from the finer level. The fade is the finer level's share, so it starts at 1 and
        // falls: with a = 0b10 the mask goes 0b01, 0b11, 0b10.
        if (current == (a >> 1))
        {
            mask = static_cast<uint8_t>(a | (a >> 1));
            fade = 1.0f;
            return true;
        }
        // A blend in the opposite direction uses the same two bits, so a camera that turns back
        // halfway continues from the present fade instead of restarting it.
        if (current == (a | (a >> 1)))
        {
            fade -= step;
            if (fade <= 0.0f)
            {
                mask = static_cast<uint8_t>(a);
                fade = 0.0f;
            }
            return true;
        }
    }
    if (current == ((a << 1) & 0xFFu))
    {
        mask = static_cast<uint8_t>(a | (a << 1));
        fade = 0.0f;
        return true;
    }
    if (current == (a | ((a << 1) & 0xFEu)))
    {
        fade += step;
        if (fade >= 1.0f)
        {
            mask = static_cast<uint8_t>(a);
            fade = 0.0f;
        }
        return true;
    }
    // Reached, for example, when `a` already stands alone, when the camera jumped over a level, or
    // when a new state's mask is still 0; the caller then shows `a` at once.
    return false;
}

void SelectLODLevel(const LODGroupCullRecord& record, float d, uint32_t firstLevel, float step, uint8_t& mask,
                    float& fade)
{
    if (record.forcedMask != 0)
    {
        mask = static_cast<uint8_t>(record.forcedMask);
        fade = 0.0f;
        return;
    }
    const uint32_t n = record.levelCount;
    if (n <= firstLevel || d >= record.cullingDistance)
    {
        // An animated last level ends on the beyond bit instead of an empty mask, so that
        // LODAnimatedStep can recognise it and fade the level in when the camera returns.
        if (n > 0 && IsLODAnimatedMarker(record.fadeParameters[n - 1]))
        {
            const uint32_t beyond = 1u << n;
            const uint32_t last = beyond >> 1;
            if (step <= 0.0f || (mask != last && mask != (last | beyond)))
            {
                mask = static_cast<uint8_t>(beyond);
                fade = 0.0f;
            }
            else if (mask == last)
            {
                mask = static_cast<uint8_t>(last | beyond);
                fade = 1.0f;
            }
            else
            {
                fade -= step;
                if (fade <= 0.0f)
                {
                    mask = static_cast<uint8_t>(beyond);
                    fade = 0.0f;
                }
            }
            return;
        }
        mask = 0;
        fade = 0.0f;
        return;
    }
    uint32_t bit = 1u << firstLevel;
    for (uint32_t i = firstLevel; i < n; ++i, bit <<= 1)
    {
        const float distance = record.distances[i];
        if (!(distance > d))
            continue;
        const float p = record.fadeParameters[i];
        const uint32_t bits = LODFloatBits(p);
        // The special patterns all have the sign bit set, so only plain fade widths pass this
        // test.
        if (p > 0.0f)
        {
            if (distance - d < p)
            {
                mask = static_cast<uint8_t>(bit | (bit << 1));
                fade = (distance - d) / p;
            }
            else
            {
                mask = static_cast<uint8_t>(bit);
                fade = 0.0f;
            }
        }
        else if (bits == kLODFadePositionInBandPattern)
        {
            // The size is the switch distance for height 1, where level 0's band begins. Nearer
            // than that the fade turns negative, which CalculateLODFade clamps to 0 for a
            // one-level renderer.
            const float start = i > 0 ? record.distances[i - 1] : record.size;
            mask = static_cast<uint8_t>(bit);
            fade = (d - start) / (distance - start);
        }
        else if (IsLODAnimatedMarker(p))
        {
            if (!LODAnimatedStep(bits, bit, mask, fade, step))
            {
                mask = static_cast<uint8_t>(bit);
                fade = 0.0f;
            }
        }
        else
        {
            mask = static_cast<uint8_t>(bit);
            fade = 0.0f;
        }
        return;
    }
    // The culling distance is the largest over all levels, including those below firstLevel. With
    // distances 4 and 2, firstLevel 1 and d = 3, the group is not culled above, yet no permitted
    // level reaches it.
    mask = 0;
    fade = 0.0f;
}
} // namespace

float CalculateLODFade(uint32_t activeMask, uint32_t rendererMask, float fade)
{
    const int bits = std::popcount(rendererMask);
    if (bits == 1)
        return std::min(-fade, 0.0f);
    if ((rendererMask & ~activeMask) == 0 || bits > 2)
        return 0.0f;
    // Finds the lower bit of two neighbouring levels: 0b110 + 1 rounds up to 8, and 8 >> 2 is
    // 0b010.
    const uint32_t next = std::bit_ceil(rendererMask + 1u);
    uint32_t lower = next >> 2;
    if (((rendererMask + 255u) & rendererMask) == 0)
        lower = next >> 1;
    // `fade` is the finer level's share, so a renderer whose lower level is not active takes the
    // remainder: 0.3 becomes 0.7.
    if ((lower & activeMask) == 0)
        fade = 1.0f - fade;
    // Keeps the result off exactly 0, 0.5 and 1 without crossing the middle: 0.50005 becomes
    // 0.5001, while 0.5 itself becomes 0.4999.
    if (fade <= 0.5f)
        return fade < 1e-4f ? 1e-4f : std::min(fade, 0.4999f);
    return fade < 0.5001f ? 0.5001f : std::min(fade, 0.9999f);
}

LODGroupManager::LODGroupManager()
{
    m_Records.push_back(LODGroupCullRecord());
    dynamic_array<LODGroupManager*>& list = LODManagerList();
    m_RegistryIndex = static_cast<uint32_t>(list.size());
    list.push_back(this);
}

LODGroupManager::~LODGroupManager()
{
    for (CameraState* state : m_CameraStates)
        VantoDelete(state, kMemRenderer);
    dynamic_array<LODGroupManager*>& list = LODManagerList();
    // The slot is nulled, not erased, because the other managers' registry indices are positions
    // in this list. Only the tail is trimmed: of managers 0, 1 and 2, destroying 1 leaves a hole,
    // and destroying 2 then removes both entries.
    list[m_RegistryIndex] = nullptr;
    while (!list.empty() && list.back() == nullptr)
        list.pop_back();
}

uint32_t LODGroupManager::AddLODGroup(LODGroup& group, const Vector3f& position, float size)
{
    const uint32_t index = static_cast<uint32_t>(m_Records.size());
    m_Records.push_back(LODGroupCullRecord());
    UpdateLODGroup(index, group, position, size);
    // Existing cameras need a slot as well, since CalculateLODs writes up to the record count
    // without looking at the array lengths. The group stays hidden from them until their next
    // update.
    for (CameraState* state : m_CameraStates)
    {
        state->masks.push_back(0);
        state->fades.push_back(0.0f);
    }
    m_Records[index].forcedMask = 0;
    return index;
}

void LODGroupManager::UpdateLODGroup(uint32_t index, LODGroup& group, const Vector3f& position, float size)
{
    LODGroupCullRecord& record = m_Records[index];
    record.group = &group;
    record.position = position;
    record.size = size;
    record.levelCount = static_cast<uint32_t>(group.GetLODCount());
    record.cullingDistance = 0.0f;
    const int32_t fadeMode = group.GetFadeMode();
    // The first level that may cross-fade: the last one in position mode, otherwise level 0.
    // Testing for zero levels keeps the unsigned subtraction from wrapping.
    const uint32_t inBand = fadeMode == kLODFadePositionInBand && record.levelCount > 0 ? record.levelCount - 1 : 0;
    bool animated = group.GetAnimateCrossFading();
    // An animated fade-out needs the beyond bit, and for eight levels that would be 1 << 8, which
    // does not fit the 8-bit mask.
    if (animated && record.levelCount == LODGroup::kMaxLODLevels)
    {
        const EngineString message =
            Format("Animated Cross-fading is disabled for LODGroups with %d LODs.", LODGroup::kMaxLODLevels);
        ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeWarning, group.GetInstanceID(), 0, 0);
        animated = false;
    }
    for (uint32_t i = 0; i < record.levelCount; ++i)
    {
        const LOD& lod = group.GetLOD(static_cast<int>(i));
        const float height = lod.screenRelativeHeight;
        // Size 10 and height 0.5 give 20. A height of 0 with a positive size gives infinity, so
        // such a group is not culled by any finite distance.
        record.distances[i] = size / height;
        record.fadeParameters[i] = 0.0f;
        if (std::fabs(size) > 1e-6f)
        {
            if (i >= inBand && fadeMode != kLODFadeNone)
            {
                if (animated)
                    record.fadeParameters[i] = std::bit_cast<float>(i == inBand ? kLODFadeAnimatedFromCoarserPattern
                                                                                : kLODFadeAnimatedBothPattern);
                else if (lod.fadeTransitionWidth > 1e-5f)
                {
                    // With heights 0.5 and 0.25, width 0.5 and size 1, level 1 starts fading at
                    // height 0.375, so its parameter is 4 - 2.6667 = 1.3333.
                    const float previous = i > 0 ? group.GetLOD(static_cast<int>(i - 1)).screenRelativeHeight : 1.0f;
                    record.fadeParameters[i] =
                        record.distances[i] - size / (height + lod.fadeTransitionWidth * (previous - height));
                }
            }
            else if (i < inBand && fadeMode == kLODFadePositionInBand)
                record.fadeParameters[i] = std::bit_cast<float>(kLODFadePositionInBandPattern);
        }
        record.cullingDistance = std::max(record.cullingDistance, record.distances[i]);
    }
}

void LODGroupManager::ReleaseLODGroup(uint32_t index)
{
    // The slot is kept so that the indices of later groups stay valid. Its level count of 0 makes
    // SelectLODLevel show nothing.
    if (index != 0 && index < m_Records.size())
        m_Records[index] = LODGroupCullRecord();
}

void LODGroupManager::Reserve(int count)
{
    m_Records.reserve(static_cast<size_t>(count));
    for (CameraState* state : m_CameraStates)
    {
        state->masks.reserve(static_cast<size_t>(count));
        state->fades.reserve(static_cast<size_t>(count));
    }
}

void LODGroupManager::Clear()
{
    m_Records.resize_uninitialized(1);
    m_Records[0] = LODGroupCullRecord();
    for (CameraState* state : m_CameraStates)
    {
        state->masks.resize_initialized(1, 0);
        state->fades.resize_initialized(1, 0.0f);
    }
}

LODGroupManager::CameraState& LODGroupManager::FindOrCreateCameraState(int32_t cameraID)
{
    for (CameraState* state : m_CameraStates)
        if (state->cameraID == cameraID)
            return *state;
    CameraState* state = VANTO_NEW(CameraState, kMemRenderer)();
    state->cameraID = cameraID;
    state->masks.resize_initialized(m_Records.size(), 0);
    state->fades.resize_initialized(m_Records.size(), 0.0f);
    m_CameraStates.push_back(state);
    return *state;
}

LODCameraArrays LODGroupManager::CalculateLODs(const SceneCullingParameters& parameters, int32_t cameraID, double now,
                                               float deltaTime)
{
    CameraState& state = FindOrCreateCameraState(cameraID);
    const int count = static_cast<int>(m_Records.size());
    // The absolute difference makes a clock that jumped back trigger an update too, instead of
    // freezing the camera's levels.
    if (std::fabs(now - state.lastUpdate) > 0.001)
    {
        state.lastUpdate = now;
        const bool orthographic = parameters.isOrthographic != 0;
        // The angle is half the field of view in radians. Dividing by the bias makes groups seem
        // nearer when it is above 1, so finer levels last longer. The orthographic value is the
        // same for every group.
        const float scale =
            orthographic
                ? 2.0f * parameters.orthoSize / m_LODBias
                : static_cast<float>(2.0 * std::tan(double(parameters.fieldOfView) / 360.0 * 2.0 * M_PI * 0.5)) /
                      m_LODBias;
        const uint32_t firstLevel = static_cast<uint32_t>(std::clamp(m_MaximumLODLevel, 0, 7));
        const float step = deltaTime / m_FadeDuration;
        uint8_t* masks = state.masks.data();
        float* fades = state.fades.data();
        for (int i = 1; i < count; ++i)
        {
            const LODGroupCullRecord& record = m_Records[static_cast<size_t>(i)];
            const float d = orthographic ? scale : scale * Magnitude(record.position - parameters.lodPosition);
            SelectLODLevel(record, d, firstLevel, step, masks[i], fades[i]);
        }
    }
    // These pointers lead into the camera's own state, so they must not be used after its arrays
    // grow in AddLODGroup or the camera is removed.
    return {state.masks.data(), state.fades.data(), count};
}

void LODGroupManager::RemoveCamera(int32_t cameraID)
{
    for (size_t i = 0; i < m_CameraStates.size(); ++i)
        if (m_CameraStates[i]->cameraID == cameraID)
        {
            VantoDelete(m_CameraStates[i], kMemRenderer);
            m_CameraStates.erase(m_CameraStates.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void LODGroupManager::RemoveStaleCameras(double now)
{
    // Walks backwards so that erasing an entry does not shift one that is still to be checked.
    for (size_t i = m_CameraStates.size(); i-- > 0;)
        if (now - m_CameraStates[i]->lastUpdate > m_FadeDuration)
        {
            VantoDelete(m_CameraStates[i], kMemRenderer);
            m_CameraStates.erase(m_CameraStates.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

const dynamic_array<LODGroupManager*>& LODGroupManager::GetRegisteredManagers()
{
    return LODManagerList();
}

void LODGroupManager::FillCullingManagers(dynamic_array<LODGroupManager*>& out, bool /*skipTerrain*/)
{
    out.resize_initialized(LODManagerList().size(), nullptr);
    if (!out.empty())
        out[0] = GetLODGroupManagerPtr();
}

LODGroupManager& GetLODGroupManager()
{
    return s_LODGroupManager.GetOrCreate();
}

LODGroupManager* GetLODGroupManagerPtr()
{
    return s_LODGroupManager.Get();
}
