/*
 * Keeps one process-wide list of active wind zones and works out how hard they push on a box.
 * AddToManager and RemoveFromManager maintain the list, while ComputeWindForce and SumWindZones
 * walk it afresh on each call, so a changed field shows up at the next query. A directional zone
 * pushes along its transform's forward axis; a spherical one pushes towards a raised point of the
 * box and fades with distance.
 */
#include "Runtime/Terrain/WindZone.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"

namespace
{
std::vector<WindZone*>& WindZones()
{
    // Built on first use, so it does not depend on static initialisation order. The pointers are
    // not owned: a zone has to leave the list before it is destroyed.
    static std::vector<WindZone*> zones;
    return zones;
}

Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    // A zero vector stays zero instead of turning into NaN through a division by zero.
    return length > 0.0f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// The point a spherical zone pushes from towards: the box's centre raised by half its extent.
Vector3f WindTarget(const AABB& box)
{
    return Vector3f(box.m_Center.x, box.m_Center.y + box.m_Extent.y / 2.0f, box.m_Center.z);
}
} // namespace

WindZone::WindZone(MemLabelIdentifier label) : Behaviour(label) {}

WindZone::~WindZone() = default;

const TypeRecord* WindZone::GetType() const
{
    return &TypeOf::WindZone;
}

void WindZone::Reset()
{
    Behaviour::Reset();
    m_Mode = kDirectional;
    m_Radius = 20.0f;
    m_WindMain = 1.0f;
    m_WindTurbulence = 1.0f;
    m_WindPulseMagnitude = 0.5f;
    m_WindPulseFrequency = 0.01f;
}

template <class TransferFunction> void WindZone::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Mode, "m_Mode");
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_WindMain, "m_WindMain");
    transfer.Transfer(m_WindTurbulence, "m_WindTurbulence");
    transfer.Transfer(m_WindPulseMagnitude, "m_WindPulseMagnitude");
    transfer.Transfer(m_WindPulseFrequency, "m_WindPulseFrequency");
}

VANTO_IMPLEMENT_TRANSFERS(WindZone);

void WindZone::AddToManager()
{
    std::vector<WindZone*>& zones = WindZones();
    // A second entry for the same zone would count its force twice in the sums.
    if (std::find(zones.begin(), zones.end(), this) == zones.end())
        zones.push_back(this);
}

void WindZone::RemoveFromManager()
{
    std::vector<WindZone*>& zones = WindZones();
    zones.erase(std::remove(zones.begin(), zones.end(), this), zones.end());
}

Vector3f WindZone::GetForward() const
{
    const Transform* transform = GetGameObject().QueryTransform();
    return transform != nullptr ? NormalizedOrZero(transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)))
                                : Vector3f(0.0f, 0.0f, 1.0f);
}

Vector3f WindZone::GetPosition() const
{
    const Transform* transform = GetGameObject().QueryTransform();
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

const std::vector<WindZone*>& GetWindZoneList()
{
    return WindZones();
}

Vector4f ComputeWindZoneForce(const WindZone& zone, const AABB& box, float time)
{
    const Vector3f& c = box.m_Center;
    // Position feeds the phase so that boxes in different places need not sway in step: x 10 and z
    // 20 at time 0 give 1 + 2 = 3.
    const float phase = c.x * 0.1f + c.z * 0.1f + time * 3.14159265f * zone.m_WindPulseFrequency;
    // The three cosines add up to at most 3, so the pulse swings around 1 by roughly the
    // magnitude: 0.5 peaks near 1.5.
    float pulse = 1.0f + zone.m_WindPulseMagnitude *
                             (std::cos(phase) + std::cos(0.375f * phase) + std::cos(0.05f * phase)) * 0.333f;
    Vector3f direction;
    if (zone.m_Mode == WindZone::kSpherical)
    {
        const float q = SqrDistancePointAABB(zone.GetPosition(), box);
        // Fall-off by squared distance: radius 20 and squared distance 100 give 1 - 100 / 400 =
        // 0.75.
        const float r = 1.0f - q / (zone.m_Radius * zone.m_Radius);
        // Written as a negated comparison so that NaN, from a zero radius at zero distance, also
        // yields no force.
        if (!(r > 0.0f))
            return Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        direction = NormalizedOrZero(WindTarget(box) - zone.GetPosition());
        pulse *= r;
    }
    else
        direction = zone.GetForward();
    const Vector3f push = direction * (pulse * zone.m_WindMain);
    return Vector4f(push.x, push.y, push.z, pulse * zone.m_WindTurbulence);
}

Vector4f ComputeWindForce(const AABB& box, float time)
{
    Vector4f sum(0.0f, 0.0f, 0.0f, 0.0f);
    for (const WindZone* zone : WindZones())
    {
        const Vector4f force = ComputeWindZoneForce(*zone, box, time);
        // Opposing pushes cancel in xyz, while the turbulence in w is summed without regard to
        // direction.
        sum = Vector4f(sum.x + force.x, sum.y + force.y, sum.z + force.z, sum.w + force.w);
    }
    return sum;
}

Vector3f SumWindZones(const AABB& box, int mode)
{
    Vector3f sum(0.0f, 0.0f, 0.0f);
    for (const WindZone* zone : WindZones())
    {
        if (zone->m_Mode != mode)
            continue;
        if (mode == WindZone::kSpherical)
        {
            const float q = SqrDistancePointAABB(zone->GetPosition(), box);
            if (!(1.0f - q / (zone->m_Radius * zone->m_Radius) > 0.0f))
                continue;
            sum += NormalizedOrZero(WindTarget(box) - zone->GetPosition()) * zone->m_WindMain;
        }
        else
            sum += zone->GetForward() * zone->m_WindMain;
    }
    return sum;
}

VANTO_REGISTER_CLASS(WindZone, WindZone);
