#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Terrain/SpeedTreeWind.h"

// The wind of one kind of tree: its stored parameters and the running wind that all trees referencing it share.
// While awake the running wind is one of the wind manager's shared winds.
class SpeedTreeWindAsset final : public NamedObject
{
public:
    // The parameters stored as their floats in field order, the option bytes apart.
    static constexpr size_t kParameterFloatCount = offsetof(SpeedTreeWindParameters, options) / sizeof(float);
    static constexpr size_t kOptionCount = sizeof(SpeedTreeWindParameters::options);

    explicit SpeedTreeWindAsset(MemLabelIdentifier label);

    static const char* GetClassStringStatic() { return "SpeedTreeWindAsset"; }
    ~SpeedTreeWindAsset() override;

    const TypeRecord* GetType() const override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void CleanupBeforeDestroy() override;
    VANTO_DECLARE_TRANSFERS;

    SpeedTreeWind& GetWind() { return m_Wind; }
    // The stored parameters as a wind asset's running wind takes them.
    SpeedTreeWindParameters ReadParameters() const;
    void WriteParameters(const SpeedTreeWindParameters& parameters);

private:
    void Unshare();

    dynamic_array<float> m_ParameterFloats{kMemTerrain};
    dynamic_array<uint8_t> m_Options{kMemTerrain};
    SpeedTreeWind m_Wind;
    SpeedTreeWindManager* m_SharedWith = nullptr;
};
