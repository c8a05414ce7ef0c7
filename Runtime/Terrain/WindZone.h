#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Objects/Behaviour.h"

// A source of wind in the scene: along its forward axis everywhere (directional) or out from its position within
// a radius (spherical). While enabled it is on the scene's wind-zone list, which trees and particles read.
class WindZone final : public Behaviour
{
public:
    enum Mode : int32_t
    {
        kDirectional = 0,
        kSpherical = 1,
    };

    explicit WindZone(MemLabelIdentifier label);
    ~WindZone() override;

    const TypeRecord* GetType() const override;
    void Reset() override;
    VANTO_DECLARE_TRANSFERS;

    // The transform's +z in world space, normalised.
    Vector3f GetForward() const;
    Vector3f GetPosition() const;

    int32_t m_Mode = kDirectional;
    float m_Radius = 20.0f;
    float m_WindMain = 1.0f;
    float m_WindTurbulence = 1.0f;
    float m_WindPulseMagnitude = 0.5f;
    float m_WindPulseFrequency = 0.01f;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;
};

// The enabled wind zones in the order they were enabled.
const std::vector<WindZone*>& GetWindZoneList();

// The zone's force on a box at `time`: xyz the push, w the turbulence, both pulsing; zero outside a spherical
// zone's radius.
Vector4f ComputeWindZoneForce(const WindZone& zone, const AABB& box, float time);
// The sum over every zone of the list at the engine's time.
Vector4f ComputeWindForce(const AABB& box, float time);
// The plain push of the zones of one mode on a box: no pulse, turbulence or fall-off.
Vector3f SumWindZones(const AABB& box, int mode);
