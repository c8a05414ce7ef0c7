#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"

class ShaderPropertySheet;

// Ten values over the wind strengths 0, 1/9, …, 1.
using WindCurve = std::array<float, 10>;
// Linear between the two neighbouring values; the last value from strength 1 on.
float SampleWindCurve(const WindCurve& curve, float strength);

// What a wind asset gives its trees: how quickly the wind turns and changes strength, the rates of the ten
// oscillation phases, and the curves and factors sent to the shader.
struct SpeedTreeWindParameters
{
    struct Branch
    {
        WindCurve branchCurve{};
        WindCurve adherenceCurve{};
        WindCurve whipCurve{};
        float turbulence = 0.3f;
        float twitchA = 0.75f;
        float twitchB = 0.3f;
    };
    struct Leaf
    {
        WindCurve rippleCurve{};
        WindCurve tumbleCurveA{};
        WindCurve tumbleCurveB{};
        WindCurve tumbleCurveC{};
        WindCurve twitchCurve{};
        float twitchScale = 20.0f;
        float unused[4] = {1.0f, 1.0f, 0.3f, 0.005f};
        float rippleFactor = 1.0f;
    };

    float strengthChangeTime = 5.0f;
    float directionChangeTime = 2.5f;
    float anchorLift = 0.0f;
    float anchorScale = 1.0f;
    WindCurve rateCurves[10] = {};
    float globalDivisor = 50.0f;
    float globalPower = 2.0f;
    WindCurve globalCurve{};
    WindCurve adherenceCurve{};
    Branch branch[2];
    Leaf leaf[2];
    WindCurve frondCurve{};
    float frondZ = 10.0f;
    float frondW = 1.0f;
    float unused[10] = {0.005f, 9.0f, 32.0f, 0.4f, 0.05f, 0.5f, 0.5f, -0.5f, 0.5f, 0.5f};
    float gustChance = 0.0f; // percent per update
    float gustStrengthLow = 0.5f;
    float gustStrengthHigh = 1.0f;
    float gustHoldLow = 1.0f;
    float gustHoldHigh = 4.0f;
    float gustRiseFactor = 1.0f;
    float gustFallFactor = 1.0f;
    Vector3f anchorBase{0.0f, 0.0f, 0.0f};
    float anchorLength = 0.0f;
    // Byte 3 scales branch 1's adherence by the anchor length, byte 9 branch 2's.
    uint8_t options[24] = {};
    float reserved = 0.0f;
};

// The fifteen vectors the tree shaders read, in the order of kWindVectorNames.
enum : int
{
    kWindVector,
    kWindGlobal,
    kWindBranch,
    kWindBranchTwitch,
    kWindBranchWhip,
    kWindBranchAnchor,
    kWindBranchAdherences,
    kWindTurbulences,
    kWindLeaf1Ripple,
    kWindLeaf1Tumble,
    kWindLeaf1Twitch,
    kWindLeaf2Ripple,
    kWindLeaf2Tumble,
    kWindLeaf2Twitch,
    kWindFrondRipple,
    kWindVectorCount,
};
extern const char* const kWindVectorNames[kWindVectorCount];

// One running wind: its parameters, the direction and strength easing towards their targets, random gusts on
// top, ten phases advanced at the curves' rates, and the shader values of the current state.
class SpeedTreeWind
{
public:
    SpeedTreeWindParameters parameters;

    float strength = 0.0f;
    Vector3f direction{1.0f, 0.0f, 0.0f};
    double lastTime = -1.0; // never advanced
    bool gustEnabled = false;
    float gust = 0.0f;
    double gustTarget = 0.0;
    double gustRiseEnd = 0.0;
    double gustFallEnd = 0.0;
    double gustStartTime = 0.0;
    double gustStartStrength = 1.0;
    double gustHoldEnd = 0.0;
    float targetStrength = 0.0f;
    double strengthStartTime = 0.0;
    double strengthEndTime = 0.0;
    float strengthStart = 0.0f;
    Vector3f targetDirection{1.0f, 0.0f, 0.0f};
    Vector3f midDirection{1.0f, 0.0f, 0.0f};
    double directionStartTime = 0.0;
    double directionEndTime = 0.0;
    Vector3f directionStart{1.0f, 0.0f, 0.0f};
    float phaseStep[10] = {};
    float phase[10] = {};
    Vector4f shaderValues[kWindVectorCount] = {};

    // New targets, eased towards from the last advance's time.
    void SetDirectionAndStrength(const Vector3f& newDirection, float newStrength);
    // Sets the targets from a wind vector: its direction and length, or strength 0 for a vector of nothing.
    void SetFromVector(const Vector3f& wind);
    void Advance(double time);
    void UpdateGust(double time, double deltaTime);
    bool IsAtRest() const;

private:
    void ComputeShaderValues(float w);
};

// A tree's own ten phases: its wind's steps are added once per manager time.
struct TreeWindState
{
    float lastTime = 0.0f;
    float phase[10] = {};
};

// The wind of the trees inside spherical zones: the zones' push added to the global wind, until it settles.
struct SpeedTreeLocalWind
{
    AABB box = AABB::zero;
    SpeedTreeWind wind;
    bool inUse = false;
};

// Shares one wind per wind asset among its trees and gives the trees inside spherical zones winds of their own.
// Advanced once a frame by the terrain module's slot before the scripts' update. Main thread only.
class SpeedTreeWindManager
{
public:
    ~SpeedTreeWindManager();

    // The wind asset's running wind joins (or leaves) the shared ones.
    void AddSharedWind(SpeedTreeWind& wind);
    void RemoveSharedWind(SpeedTreeWind& wind);

    void Update(double time);
    // The wind for a tree in `box`: the asset's shared wind, the tree's local wind (made, kept or released in
    // `slot`), or null when there is no wind.
    SpeedTreeWind* GetWindForTree(const AABB& box, SpeedTreeLocalWind*& slot, SpeedTreeWind& asset);
    SpeedTreeWind* UpdateTreeWind(TreeWindState& state, SpeedTreeLocalWind*& slot, const AABB& box,
                                  SpeedTreeWind& asset);
    void ReleaseLocalWind(SpeedTreeLocalWind* local);

    // The push of every directional zone, computed once per time value.
    const Vector3f& GetGlobalWind(double time);
    double GetTime() const { return m_Time; }
    size_t GetLocalWindCount() const { return m_LocalWinds.size(); }
    size_t GetSharedWindCount() const { return m_Shared.size(); }

private:
    struct Shared
    {
        SpeedTreeWind* wind;
        bool needsUpdate;
    };
    std::vector<Shared> m_Shared;
    std::set<SpeedTreeLocalWind*> m_LocalWinds;
    Vector3f m_GlobalWind{0.0f, 0.0f, 0.0f};
    double m_GlobalWindTime = -1.0;
    bool m_GlobalWindValid = false;
    double m_Time = 0.0;
};

// The one manager while the terrain module runs; null otherwise.
SpeedTreeWindManager* GetSpeedTreeWindManager();
// The terrain module's start-up and shutdown of the tree wind: the manager and its frame slot.
void InitializeTreeWind();
void CleanupTreeWind();

// A mesh sheet holds "_WindEnabled" and the fifteen vectors; a billboard sheet "_WindEnabled", "_ST_WindVector",
// "_ST_WindGlobal" and "_ST_WindBranchAdherences". Init writes them all zero.
void InitTreeWindProperties(ShaderPropertySheet& sheet, bool billboard);
// With a wind its values with the tree's phases; without one, zeros (a sheet already zero is left alone).
void SetTreeWindProperties(ShaderPropertySheet& sheet, bool billboard, const SpeedTreeWind* wind,
                           const TreeWindState& state);
