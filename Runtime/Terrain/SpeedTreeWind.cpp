#include "Runtime/Terrain/SpeedTreeWind.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/Random.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Terrain/TerrainRandom.h"
#include "Runtime/Terrain/WindZone.h"
#include "Runtime/Time/TimeManager.h"

const char* const kWindVectorNames[kWindVectorCount] = {
    "_ST_WindVector",      "_ST_WindGlobal",       "_ST_WindBranch",           "_ST_WindBranchTwitch",
    "_ST_WindBranchWhip",  "_ST_WindBranchAnchor", "_ST_WindBranchAdherences", "_ST_WindTurbulences",
    "_ST_WindLeaf1Ripple", "_ST_WindLeaf1Tumble",  "_ST_WindLeaf1Twitch",      "_ST_WindLeaf2Ripple",
    "_ST_WindLeaf2Tumble", "_ST_WindLeaf2Twitch",  "_ST_WindFrondRipple",
};

namespace
{
// Where each of the ten phases sits in the shader vectors: (vector, component).
constexpr int kPhaseSlots[10][2] = {
    {kWindGlobal, 0},      {kWindBranch, 0},      {kWindBranch, 2},      {kWindLeaf1Ripple, 0}, {kWindLeaf1Tumble, 0},
    {kWindLeaf1Twitch, 2}, {kWindLeaf2Ripple, 0}, {kWindLeaf2Tumble, 0}, {kWindLeaf2Twitch, 2}, {kWindFrondRipple, 0},
};
constexpr int kBillboardVectors[3] = {kWindVector, kWindGlobal, kWindBranchAdherences};

SpeedTreeWindManager* s_WindManager = nullptr;
uint32_t s_ZeroSheetHash[2] = {};

// One gust source for every wind, started once.
Rand& GustRandom()
{
    static Rand random = []
    {
        Rand seeded{0, 0, 0, 0};
        SeedTerrainRandom(seeded, 0);
        return seeded;
    }();
    return random;
}

float Clamp01(double value)
{
    return static_cast<float>(std::clamp(value, 0.0, 1.0));
}

Vector3f NormalizeOrZeroWind(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

bool SameVector(const Vector3f& a, const Vector3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

double Sigmoid(double g)
{
    return 1.0 / (1.0 + std::exp(-(12.0 * g - 6.0)));
}

struct WindPropertyNames
{
    FastPropertyName enabled{"_WindEnabled"};
    FastPropertyName vectors[kWindVectorCount] = {
        FastPropertyName(kWindVectorNames[0]),  FastPropertyName(kWindVectorNames[1]),
        FastPropertyName(kWindVectorNames[2]),  FastPropertyName(kWindVectorNames[3]),
        FastPropertyName(kWindVectorNames[4]),  FastPropertyName(kWindVectorNames[5]),
        FastPropertyName(kWindVectorNames[6]),  FastPropertyName(kWindVectorNames[7]),
        FastPropertyName(kWindVectorNames[8]),  FastPropertyName(kWindVectorNames[9]),
        FastPropertyName(kWindVectorNames[10]), FastPropertyName(kWindVectorNames[11]),
        FastPropertyName(kWindVectorNames[12]), FastPropertyName(kWindVectorNames[13]),
        FastPropertyName(kWindVectorNames[14]),
    };
};

const WindPropertyNames& WindNames()
{
    static const WindPropertyNames names;
    return names;
}

void TreeWindFrameUpdate()
{
    if (s_WindManager == nullptr)
        return;
    const TimeManager* time = GetTimeManagerPtr();
    s_WindManager->Update(time != nullptr ? time->GetCurTime() : 0.0);
}
} // namespace

float SampleWindCurve(const WindCurve& curve, float strength)
{
    const float a = 9.0f * strength;
    const int i = static_cast<int>(a);
    if (i >= 9)
        return curve[9];
    if (i < 0)
        return curve[0];
    const float f = a - static_cast<float>(i);
    return (1.0f - f) * curve[static_cast<size_t>(i)] + f * curve[static_cast<size_t>(i) + 1];
}

void SpeedTreeWind::SetDirectionAndStrength(const Vector3f& newDirection, float newStrength)
{
    const double T = lastTime;
    const SpeedTreeWindParameters& p = parameters;
    if (!SameVector(newDirection, targetDirection))
    {
        targetDirection = newDirection;
        directionStartTime = T;
        const float k = 1.0f - (Dot(direction, newDirection) + 1.0f) / 2.0f;
        directionEndTime = T + p.directionChangeTime * k + p.directionChangeTime * 0.5f * (1.0f - k);
        directionStart = direction;
        midDirection = NormalizeOrZeroWind((direction + newDirection) / 2.0f);
    }
    if (newStrength != targetStrength)
    {
        strengthStartTime = T;
        const float k = std::fabs(newStrength - strength);
        strengthEndTime = T + p.strengthChangeTime * k + p.strengthChangeTime * 0.5f * (1.0f - k);
        strengthStart = strength;
        targetStrength = newStrength;
    }
}

void SpeedTreeWind::SetFromVector(const Vector3f& wind)
{
    const float length = Magnitude(wind);
    if (length <= 1e-6f)
        SetDirectionAndStrength(targetDirection, 0.0f);
    else
        SetDirectionAndStrength(wind / length, length);
}

bool SpeedTreeWind::IsAtRest() const
{
    return targetStrength == 0.0f && SameVector(direction, targetDirection) && strength == targetStrength;
}

void SpeedTreeWind::UpdateGust(double x, double dt)
{
    const SpeedTreeWindParameters& p = parameters;
    if (x > gustFallEnd || (x > gustRiseEnd && x < gustHoldEnd))
    {
        Rand& random = GustRandom();
        const float r = TerrainRandomFraction(random);
        if (dt * (1.0 - r) < p.gustChance * dt * 0.01)
        {
            gustStartTime = x;
            gustStartStrength = gust;
            const float high = p.gustStrengthHigh;
            const float low = p.gustStrengthLow;
            gustTarget =
                std::min(static_cast<double>(high + (low - high) * TerrainRandomFraction(random)), 1.0 - strength);
            const double change = std::fabs(gustTarget - strength);
            const double T = p.strengthChangeTime * change + p.strengthChangeTime * 0.5 * (1.0 - change);
            const double scalar = gustTarget > gust ? p.gustRiseFactor : p.gustFallFactor;
            gustRiseEnd = x + scalar * (2.0 * T + (T - 2.0 * T) * TerrainRandomFraction(random));
            gustHoldEnd =
                gustRiseEnd + (p.gustHoldHigh + (p.gustHoldLow - p.gustHoldHigh) * TerrainRandomFraction(random));
            gustFallEnd =
                gustHoldEnd + p.gustFallFactor * (3.0 * T + (2.0 * T - 3.0 * T) * TerrainRandomFraction(random));
        }
    }
    if (x < gustRiseEnd)
    {
        const double g = (x - gustStartTime) / (gustRiseEnd - gustStartTime);
        gust = static_cast<float>(gustStartStrength + (gustTarget - gustStartStrength) * Sigmoid(g));
    }
    else if (x > gustHoldEnd && gustFallEnd > 0.0 && gustHoldEnd < gustFallEnd)
    {
        const double g = (x - gustHoldEnd) / (gustFallEnd - gustHoldEnd);
        gust = static_cast<float>(gustTarget * (1.0 - (g / 2.0 + Sigmoid(g) / 2.0)));
    }
    gust = std::clamp(gust, 0.0f, 1.0f);
}

void SpeedTreeWind::Advance(double x)
{
    const double dt = lastTime == -1.0 ? 0.0 : x - lastTime;
    lastTime = x;
    if (gustEnabled)
        UpdateGust(x, dt);
    const float e = directionEndTime == directionStartTime
                        ? 1.0f
                        : Clamp01((x - directionStartTime) / (directionEndTime - directionStartTime));
    const float f = e / 2.0f + e * e * (3.0f - 2.0f * e) / 2.0f;
    direction = f < 0.5f ? Lerp(directionStart, midDirection, 2.0f * f)
                         : Lerp(midDirection, targetDirection, 2.0f * (f - 0.5f));
    direction = NormalizeOrZeroWind(direction);
    const float t = strengthEndTime == strengthStartTime
                        ? 0.0f
                        : Clamp01((x - strengthStartTime) / (strengthEndTime - strengthStartTime));
    strength = strengthStart + (targetStrength - strengthStart) * (3.0f * t * t - 2.0f * t * t * t);
    const float w = std::clamp(strength + gust, 0.0f, 1.0f);
    for (int k = 0; k < 10; ++k)
    {
        phaseStep[k] = static_cast<float>(dt) * SampleWindCurve(parameters.rateCurves[k], w);
        phase[k] += phaseStep[k];
    }
    ComputeShaderValues(w);
}

void SpeedTreeWind::ComputeShaderValues(float w)
{
    const SpeedTreeWindParameters& p = parameters;
    auto S = [w](const WindCurve& curve) { return SampleWindCurve(curve, w); };
    Vector4f* v = shaderValues;
    v[kWindVector] = Vector4f(direction.x, direction.y, direction.z, w);
    v[kWindGlobal] =
        Vector4f(phase[0], S(p.globalCurve), p.globalDivisor != 0.0f ? 1.0f / p.globalDivisor : 1.0f, p.globalPower);
    v[kWindBranch] = Vector4f(phase[1], S(p.branch[0].branchCurve), phase[2], S(p.branch[1].branchCurve));
    v[kWindBranchTwitch] = Vector4f(p.branch[0].twitchA, p.branch[0].twitchB, p.branch[1].twitchA, p.branch[1].twitchB);
    v[kWindBranchWhip] = Vector4f(S(p.branch[0].whipCurve), S(p.branch[1].whipCurve), 0.0f, 0.0f);
    const Vector3f lifted(direction.x, direction.y + p.anchorLift, direction.z);
    const float liftedLength = Magnitude(lifted);
    const Vector3f anchor =
        p.anchorBase +
        (liftedLength > 0.0f ? lifted / liftedLength * (p.anchorLength * p.anchorScale) : Vector3f(0.0f, 0.0f, 0.0f));
    const float anchorLength = Magnitude(anchor);
    v[kWindBranchAnchor] = anchorLength > 0.0f ? Vector4f(anchor.x / anchorLength, anchor.y / anchorLength,
                                                          anchor.z / anchorLength, anchorLength)
                                               : Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    v[kWindBranchAdherences] =
        Vector4f(S(p.adherenceCurve), S(p.branch[0].adherenceCurve) * (p.options[3] != 0 ? p.anchorLength : 1.0f),
                 S(p.branch[1].adherenceCurve) * (p.options[9] != 0 ? p.anchorLength : 1.0f), 0.0f);
    v[kWindTurbulences] = Vector4f(p.branch[0].turbulence, p.branch[1].turbulence, 0.0f, 0.0f);
    constexpr float kTiny = 1.1920929e-7f; // 2^-23
    for (int leaf = 0; leaf < 2; ++leaf)
    {
        const SpeedTreeWindParameters::Leaf& l = p.leaf[leaf];
        const int base = leaf == 0 ? kWindLeaf1Ripple : kWindLeaf2Ripple;
        const int firstPhase = leaf == 0 ? 3 : 6;
        v[base] = Vector4f(phase[firstPhase], S(l.rippleCurve), l.rippleFactor, 0.0f);
        v[base + 1] = Vector4f(phase[firstPhase + 1], S(l.tumbleCurveA), S(l.tumbleCurveB), S(l.tumbleCurveC));
        const float rate = S(p.rateCurves[firstPhase + 2]);
        v[base + 2] =
            Vector4f(S(l.twitchCurve), rate < kTiny ? 0.0f : 10.0f * l.twitchScale / rate, phase[firstPhase + 2], 0.0f);
    }
    v[kWindFrondRipple] = Vector4f(phase[9], S(p.frondCurve), p.frondZ, p.frondW);
}

SpeedTreeWindManager::~SpeedTreeWindManager()
{
    for (SpeedTreeLocalWind* local : m_LocalWinds)
        VantoDelete(local, kMemTerrain);
    m_LocalWinds.clear();
}

void SpeedTreeWindManager::AddSharedWind(SpeedTreeWind& wind)
{
    for (const Shared& shared : m_Shared)
        if (shared.wind == &wind)
            return;
    m_Shared.push_back({&wind, false});
}

void SpeedTreeWindManager::RemoveSharedWind(SpeedTreeWind& wind)
{
    m_Shared.erase(std::remove_if(m_Shared.begin(), m_Shared.end(),
                                  [&wind](const Shared& shared) { return shared.wind == &wind; }),
                   m_Shared.end());
}

const Vector3f& SpeedTreeWindManager::GetGlobalWind(double time)
{
    if (!m_GlobalWindValid || m_GlobalWindTime != time)
    {
        m_GlobalWind = SumWindZones(AABB::zero, WindZone::kDirectional);
        m_GlobalWindTime = time;
        m_GlobalWindValid = true;
    }
    return m_GlobalWind;
}

void SpeedTreeWindManager::Update(double x)
{
    const Vector3f G = GetGlobalWind(x);
    for (Shared& shared : m_Shared)
    {
        if (!shared.needsUpdate)
        {
            shared.wind->lastTime = x;
            continue;
        }
        shared.wind->SetFromVector(G);
        shared.wind->Advance(x);
        shared.needsUpdate = false;
    }
    for (SpeedTreeLocalWind* local : m_LocalWinds)
    {
        if (!local->inUse)
        {
            local->wind.lastTime = x;
            continue;
        }
        local->wind.SetFromVector(G + SumWindZones(local->box, WindZone::kSpherical));
        local->wind.Advance(x);
        local->inUse = false;
    }
    m_Time = x;
}

SpeedTreeWind* SpeedTreeWindManager::GetWindForTree(const AABB& box, SpeedTreeLocalWind*& slot, SpeedTreeWind& asset)
{
    const Vector3f G = GetGlobalWind(m_Time);
    const bool globalZero = SqrMagnitude(G) == 0.0f;
    Shared* found = nullptr;
    for (Shared& shared : m_Shared)
        if (shared.wind == &asset)
            found = &shared;
    // A shared wind at rest under no global wind moves nothing: the tree has no wind of its own.
    if (found != nullptr && found->wind->IsAtRest() && globalZero)
        found = nullptr;
    else if (found != nullptr)
        found->needsUpdate = true;
    SpeedTreeWind* shared = found != nullptr ? found->wind : nullptr;

    const Vector3f L = SumWindZones(box, WindZone::kSpherical);
    if (slot == nullptr)
    {
        if (SqrMagnitude(L) == 0.0f)
            return shared;
        auto* local = VANTO_NEW(SpeedTreeLocalWind, kMemTerrain)();
        if (shared != nullptr)
            local->wind = *shared;
        else
        {
            local->wind.parameters = asset.parameters;
            local->wind.Advance(m_Time);
        }
        local->wind.SetFromVector(G + L);
        m_LocalWinds.insert(local);
        slot = local;
    }
    SpeedTreeLocalWind& local = *slot;
    local.box = box;
    const SpeedTreeWind& wind = local.wind;
    if (SameVector(wind.direction, wind.targetDirection) && wind.strength == wind.targetStrength &&
        SqrMagnitude(G - wind.targetDirection * wind.targetStrength) <= 1e-10f)
    {
        ReleaseLocalWind(slot);
        slot = nullptr;
        return shared;
    }
    local.inUse = true;
    return &local.wind;
}

SpeedTreeWind* SpeedTreeWindManager::UpdateTreeWind(TreeWindState& state, SpeedTreeLocalWind*& slot, const AABB& box,
                                                    SpeedTreeWind& asset)
{
    SpeedTreeWind* wind = GetWindForTree(box, slot, asset);
    if (wind == nullptr)
    {
        state = TreeWindState();
        return nullptr;
    }
    if (state.lastTime != static_cast<float>(m_Time))
    {
        state.lastTime = static_cast<float>(m_Time);
        for (int k = 0; k < 10; ++k)
            state.phase[k] += wind->phaseStep[k];
    }
    return wind;
}

void SpeedTreeWindManager::ReleaseLocalWind(SpeedTreeLocalWind* local)
{
    if (local == nullptr)
        return;
    m_LocalWinds.erase(local);
    VantoDelete(local, kMemTerrain);
}

SpeedTreeWindManager* GetSpeedTreeWindManager()
{
    return s_WindManager;
}

void InitializeTreeWind()
{
    if (s_WindManager != nullptr)
        return;
    s_WindManager = VANTO_NEW(SpeedTreeWindManager, kMemTerrain)();
    for (int billboard = 0; billboard < 2; ++billboard)
    {
        ShaderPropertySheet zero(kMemTempAlloc);
        InitTreeWindProperties(zero, billboard != 0);
        s_ZeroSheetHash[billboard] = zero.GetHash();
    }
    GetPlayerLoopSlots().frame[kTreeWindUpdate] = &TreeWindFrameUpdate;
}

void CleanupTreeWind()
{
    if (GetPlayerLoopSlots().frame[kTreeWindUpdate] == &TreeWindFrameUpdate)
        GetPlayerLoopSlots().frame[kTreeWindUpdate] = nullptr;
    if (s_WindManager != nullptr)
        VantoDelete(s_WindManager, kMemTerrain);
    s_WindManager = nullptr;
}

void InitTreeWindProperties(ShaderPropertySheet& sheet, bool billboard)
{
    const WindPropertyNames& names = WindNames();
    sheet.Clear(false);
    sheet.Reserve(billboard ? 4 : 16);
    sheet.SetFloat(names.enabled, 0, 0.0f);
    const Vector4f zero(0.0f, 0.0f, 0.0f, 0.0f);
    if (billboard)
    {
        for (const int vector : kBillboardVectors)
            sheet.SetVector(names.vectors[vector], zero, 0);
    }
    else
    {
        for (const FastPropertyName& name : names.vectors)
            sheet.SetVector(name, zero, 0);
    }
    sheet.ComputeHash();
}

void SetTreeWindProperties(ShaderPropertySheet& sheet, bool billboard, const SpeedTreeWind* wind,
                           const TreeWindState& state)
{
    const WindPropertyNames& names = WindNames();
    if (wind == nullptr)
    {
        if (sheet.GetHash() == s_ZeroSheetHash[billboard ? 1 : 0])
            return;
        InitTreeWindProperties(sheet, billboard);
        return;
    }
    sheet.SetFloat(names.enabled, 0, 1.0f);
    if (billboard)
    {
        Vector4f global = wind->shaderValues[kWindGlobal];
        global.x = 0.0f;
        sheet.SetVector(names.vectors[kWindVector], wind->shaderValues[kWindVector], 0);
        sheet.SetVector(names.vectors[kWindGlobal], global, 0);
        sheet.SetVector(names.vectors[kWindBranchAdherences], wind->shaderValues[kWindBranchAdherences], 0);
    }
    else
    {
        Vector4f values[kWindVectorCount];
        std::copy(std::begin(wind->shaderValues), std::end(wind->shaderValues), values);
        for (int k = 0; k < 10; ++k)
            values[kPhaseSlots[k][0]][kPhaseSlots[k][1]] = state.phase[k];
        for (int i = 0; i < kWindVectorCount; ++i)
            sheet.SetVector(names.vectors[i], values[i], 0);
    }
    sheet.ComputeHash();
}
