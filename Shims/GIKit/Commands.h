#pragma once

#include <cstdint>

#include "Shims/GIKit/Guid.h"
#include "Shims/GIKit/UpdateManager.h"

// The command templates a host posts for systems, probe sets and lights. Each carries copies of its values;
// the worker runs it in the order posted. A command whose identifier names no object does nothing.
namespace gikit
{
template <typename Object> Object* FindCommandObject(UpdateWorker& worker, const GeoGuid& guid);
template <> inline CpuSystem* FindCommandObject<CpuSystem>(UpdateWorker& worker, const GeoGuid& guid)
{
    return worker.FindSystem(guid);
}
template <> inline ProbeSet* FindCommandObject<ProbeSet>(UpdateWorker& worker, const GeoGuid& guid)
{
    return worker.FindProbeSet(guid);
}

// Calls a setter of the system or probe set named by `guid` with the value.
template <typename Object, typename Value>
class SetParameterCommand final : public CommandBase<SetParameterCommand<Object, Value>>
{
public:
    using Setter = void (Object::*)(const Value&);
    SetParameterCommand(const GeoGuid& guid, Setter setter, const Value& value)
        : m_Guid(guid), m_Setter(setter), m_Value(value)
    {
    }
    void Execute(UpdateWorker& worker) override
    {
        if (Object* object = FindCommandObject<Object>(worker, m_Guid))
            (object->*m_Setter)(m_Value);
    }

private:
    GeoGuid m_Guid;
    Setter m_Setter;
    Value m_Value;
};

// The kit's light records, as the host fills them (its units; the constant solve keeps them unread).
struct alignas(16) Spotlight
{
    int32_t type = 0;
    float position[4] = {};
    float direction[4] = {};
    float colour[4] = {};
    float radiusAndRange[2] = {};
    float coneAngle = 0;
    float adjustedConeAngle = 0;
    const float* falloffTable = nullptr;
};

struct alignas(16) PointLight
{
    int32_t type = 1;
    float position[4] = {};
    float colour[4] = {};
    float radiusAndRange[2] = {};
    const float* falloffTable = nullptr;
};

struct alignas(16) DirectionalLight
{
    int32_t type = 2;
    float direction[4] = {};
    float colour[4] = {};
    float spread = -1;
};

// Adds or replaces the light under `guid`; every system and probe set is solved again.
template <typename Light> class UpdateLightCommandGeneric final : public CommandBase<UpdateLightCommandGeneric<Light>>
{
public:
    UpdateLightCommandGeneric(const Light& light, const GeoGuid& guid, uint8_t firstFlag, uint8_t secondFlag,
                              int32_t firstValue, int32_t secondValue)
        : m_Light(light), m_Guid(guid), m_Flags{firstFlag, secondFlag}, m_Values{firstValue, secondValue}
    {
    }
    void Execute(UpdateWorker& worker) override { worker.UpdateLight(m_Guid, m_Light.type); }
    const Light& GetLight() const { return m_Light; }
    uint8_t GetFlag(int index) const { return m_Flags[index]; }
    int32_t GetValue(int index) const { return m_Values[index]; }

private:
    Light m_Light;
    GeoGuid m_Guid;
    uint8_t m_Flags[2];
    int32_t m_Values[2];
};
} // namespace gikit
