/*
 * Turns the scene's lights into hashed states and sends them as update commands to the GI kit. A
 * light's state hash doubles as its identifier there, so a changed light is not edited in place:
 * it shows up as one entry to remove and one to add. GatherRealtimeLights picks the lights,
 * HashLightState gives each its hash, SortLightStates orders the set, and DiffLightStates compares
 * it with an earlier one. The diff depends on both sets having gone through that sort.
 * PostLightUpdate then sends a single light, with the table from FillLightFalloffTable for spot
 * and point lights.
 */
#include "Runtime/GI/Enlighten/GILightUpdates.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Utilities/SpookyHash.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/Graphics/LightAttenuation.h"
#include "Runtime/Objects/GameObject.h"
#include "Shims/GIKit/Commands.h"

namespace
{
constexpr int32_t kRealtimeBakeType = 4;
constexpr int32_t kBakedBakeType = 2;

// One step of a state hash chain: the piece hashed with the chain so far as seeds.
struct HashChain
{
    uint64_t first = 0;
    uint64_t second = 0;

    // The two halves go in as seeds and come back as the new hash, so the order of the Add calls
    // is part of the result: swapping two of them changes every identifier.
    void Add(const void* data, size_t length) { SpookyHash::Hash128(data, length, &first, &second); }
    template <typename T> void AddValue(const T& value) { Add(&value, sizeof(value)); }
    Hash128 Result() const
    {
        Hash128 hash;
        std::memcpy(hash.bytes, &first, 8);
        std::memcpy(hash.bytes + 8, &second, 8);
        return hash;
    }
};

// A strict total order over raw hash bytes, with the instance ID as tie-break. Two lights with
// equal hashes therefore stay separate entries, and sorting, merging and dropping duplicates all
// agree on what counts as equal.
bool StateLess(const GILightState& a, const GILightState& b)
{
    const int order = std::memcmp(a.state.bytes, b.state.bytes, sizeof(a.state.bytes));
    return order != 0 ? order < 0 : a.instanceID < b.instanceID;
}

gikit::GeoGuid ToGuid(const Hash128& hash)
{
    return gikit::GeoGuid::FromBytes(hash.bytes);
}

float LinearChannel(float value)
{
    return GammaToLinearSpace(value);
}
} // namespace

Hash128 HashMatrixQuantized(const float matrix[16])
{
    int32_t quantised[16];
    // Steps of a thousandth keep float noise from giving a light a new identity, though two close
    // values on either side of a step still differ: 1.0004 gives 1000.9 and so 1000, 1.0006 gives
    // 1001.1 and so 1001.
    for (int i = 0; i < 16; ++i)
        quantised[i] = static_cast<int32_t>(std::trunc(matrix[i] * 1000.0f + 0.5f));
    HashChain chain;
    chain.Add(quantised, sizeof(quantised));
    return chain.Result();
}

Hash128 HashDirectionQuantized(const float direction[3])
{
    int32_t quantised[3];
    for (int i = 0; i < 3; ++i)
        quantised[i] = static_cast<int32_t>(std::trunc(direction[i] * 1000.0f + 0.5f));
    HashChain chain;
    chain.Add(quantised, sizeof(quantised));
    return chain.Result();
}

Hash128 HashLightState(const Light& light)
{
    const SharedLightData& data = light.GetLightData();
    HashChain chain;
    chain.AddValue(data.m_Type);
    float matrix[16];
    std::memcpy(matrix, data.m_LightToWorld.m_Data, sizeof(matrix));
    // A directional light has no meaningful place, so the translation is overwritten before
    // hashing; otherwise moving it would replace the kit's light for nothing.
    if (data.m_Type == kLightDirectional)
    {
        matrix[12] = 0.0f;
        matrix[13] = 0.0f;
        matrix[14] = 0.0f;
        matrix[15] = 1.0f;
    }
    // Only the matrix is quantised. The fields after it go in as their raw bytes, so even the
    // smallest change of range, colour or intensity yields a new hash.
    chain.AddValue(HashMatrixQuantized(matrix));
    chain.AddValue(data.m_Range);
    chain.AddValue(data.m_SpotAngle);
    chain.AddValue(data.m_Color);
    chain.AddValue(data.m_Intensity);
    chain.AddValue(light.GetBounceIntensity());
    chain.AddValue(data.m_Shadows.m_Type);
    const uint32_t zero4 = 0;
    const uint64_t zero8 = 0;
    // These sixteen zero bytes are the same for every light: they take part in the hash value but
    // never tell two lights apart.
    chain.AddValue(zero4);
    chain.AddValue(zero4);
    chain.AddValue(zero8);
    return chain.Result();
}

size_t GatherRealtimeLights(dynamic_array<Light*>& lights, int32_t bakeTypeMask, bool includeAll)
{
    LightManager* manager = GetLightManagerPtr();
    if (manager == nullptr)
        return 0;
    size_t appended = 0;
    for (Light& light : manager->GetAllLights())
    {
        // The game object pointer is tested before GetGameObject() is used, so the order of these
        // conditions matters. They hold with includeAll as well, which lifts only the bake type
        // test.
        if (light.IsPersistent() || !light.GetEnabled() || light.GetGameObjectPtr() == nullptr ||
            !light.GetGameObject().IsActive())
            continue;
        const SharedLightData& data = light.GetLightData();
        const int32_t bakeType = data.m_Type == kLightArea ? kBakedBakeType : data.m_Lightmapping;
        // Every bit of the bake type must be in the mask: with mask 4 a type of 4 passes, while 2
        // and 1 both leave 0 and fail.
        if ((bakeType & bakeTypeMask) == bakeType || includeAll)
        {
            lights.push_back(&light);
            ++appended;
        }
    }
    return appended;
}

// A merge walk over two sorted sets. With current {A, B} and next {B, C}, A is behind B and goes
// to removed, the two Bs advance together, and C goes to added once current is used up, for a
// total of 2. The outputs are appended to and the total is taken from their sizes, so it describes
// this call only if they come in empty.
size_t DiffLightStates(const GILightStateSet& current, const GILightStateSet& next, GILightStateSet& added,
                       GILightStateSet& removed)
{
    size_t i = 0;
    size_t j = 0;
    while (i < current.size() || j < next.size())
    {
        if (i == current.size() || (j < next.size() && StateLess(next[j], current[i])))
            added.push_back(next[j++]);
        else if (j == next.size() || StateLess(current[i], next[j]))
            removed.push_back(current[i++]);
        else
        {
            ++i;
            ++j;
        }
    }
    return added.size() + removed.size();
}

bool PostLightUpdate(const GILightState& entry, const Light& light, HLRTManager* manager, const float* falloffTable)
{
    const SharedLightData& data = light.GetLightData();
    const float bounce = light.GetBounceIntensity();
    // The range test relies on the spot, directional and point values being neighbours in the
    // enum; the final else below takes whatever is neither spot nor point as directional.
    if (manager == nullptr || bounce == 0.0f || data.m_Type < kLightSpot || data.m_Type > kLightPoint)
        return false;
    // Intensity and bounce are multiplied in before the conversion to linear space. The conversion
    // is a curve, so scaling afterwards would give another brightness. Alpha is scaled but not
    // converted.
    const float scale = data.m_Intensity * bounce;
    const float colour[4] = {LinearChannel(data.m_Color.r * scale), LinearChannel(data.m_Color.g * scale),
                             LinearChannel(data.m_Color.b * scale), data.m_Color.a * scale};
    const Vector3f forward = data.GetForwardAxis();
    const Vector3f position = data.GetWorldPosition();
    const gikit::GeoGuid guid = ToGuid(entry.state);
    if (data.m_Type == kLightSpot)
    {
        gikit::Spotlight spot;
        spot.type = 0;
        spot.position[0] = position.x;
        spot.position[1] = position.y;
        spot.position[2] = position.z;
        spot.position[3] = 1.0f;
        spot.direction[0] = forward.x;
        spot.direction[1] = forward.y;
        spot.direction[2] = forward.z;
        std::memcpy(spot.colour, colour, sizeof(colour));
        spot.radiusAndRange[1] = data.m_Range;
        constexpr float kPi = 3.14159265358979f;
        // Degrees to radians for the full cone: 90 gives about 1.571. The adjusted angle scales
        // the tangent of the half angle instead, so 90 gives 2 × atan(0.71875), about 1.246.
        spot.coneAngle = data.m_SpotAngle / 360.0f * 2.0f * kPi;
        spot.adjustedConeAngle = 2.0f * std::atan(0.71875f * std::tan(data.m_SpotAngle * 0.5f * kPi / 180.0f));
        spot.falloffTable = falloffTable;
        gikit::UpdateLightCommandGeneric<gikit::Spotlight> command(spot, guid, 0, 1, 0, 1);
        PostUpdateManagerCommand(command, *manager);
    }
    else if (data.m_Type == kLightPoint)
    {
        gikit::PointLight point;
        point.position[0] = position.x;
        point.position[1] = position.y;
        point.position[2] = position.z;
        point.position[3] = 1.0f;
        std::memcpy(point.colour, colour, sizeof(colour));
        point.radiusAndRange[1] = data.m_Range;
        point.falloffTable = falloffTable;
        gikit::UpdateLightCommandGeneric<gikit::PointLight> command(point, guid, 0, 1, 0, 1);
        PostUpdateManagerCommand(command, *manager);
    }
    else
    {
        gikit::DirectionalLight directional;
        directional.direction[0] = forward.x;
        directional.direction[1] = forward.y;
        directional.direction[2] = forward.z;
        std::memcpy(directional.colour, colour, sizeof(colour));
        gikit::UpdateLightCommandGeneric<gikit::DirectionalLight> command(directional, guid, 1, 1, 0, 1);
        PostUpdateManagerCommand(command, *manager);
    }
    return true;
}

void FillLightFalloffTable(float table[16])
{
    static constexpr float kPoints[13] = {0.68138516f, 0.53452247f, 0.44320264f, 0.37796447f, 0.32732683f,
                                          0.2857143f,  0.25f,       0.21821789f, 0.18898223f, 0.1611646f,
                                          0.13363062f, 0.10482848f, 0.07142857f};
    table[0] = 0.0f;
    table[1] = 0.0f;
    // The thirteen points fill slots 2 to 14 between the fixed ends. Each is squared for the call:
    // point 6 is 0.25, so LightAttenuation gets 0.0625 and its answer lands in slot 8.
    for (int i = 0; i < 13; ++i)
        table[i + 2] = LightAttenuation(kPoints[i] * kPoints[i]);
    table[15] = 1.0f;
}

void SortLightStates(GILightStateSet& states)
{
    std::sort(states.begin(), states.end(), StateLess);
    // std::unique only drops neighbours, so it needs the sort before it. Entries go only when both
    // hash and instance ID match.
    states.resize_uninitialized(static_cast<size_t>(std::unique(states.begin(), states.end(),
                                                                [](const GILightState& a, const GILightState& b)
                                                                { return !StateLess(a, b) && !StateLess(b, a); }) -
                                                    states.begin()));
}
