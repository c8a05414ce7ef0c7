#include "Runtime/Terrain/SpeedTreeWindAsset.h"

#include <cstring>

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

// The stored floats are the parameters up to the option bytes, then the reserved float after them.
static_assert(offsetof(SpeedTreeWindParameters, options) % sizeof(float) == 0);
static_assert(offsetof(SpeedTreeWindParameters, reserved) ==
              offsetof(SpeedTreeWindParameters, options) + sizeof(SpeedTreeWindParameters::options));

SpeedTreeWindAsset::SpeedTreeWindAsset(MemLabelIdentifier label) : NamedObject(label)
{
    WriteParameters(SpeedTreeWindParameters{});
}

SpeedTreeWindAsset::~SpeedTreeWindAsset()
{
    Unshare();
}

const TypeRecord* SpeedTreeWindAsset::GetType() const
{
    return &TypeOf::SpeedTreeWindAsset;
}

SpeedTreeWindParameters SpeedTreeWindAsset::ReadParameters() const
{
    SpeedTreeWindParameters parameters;
    // Data of another length is not this asset's layout: the wind keeps its defaults.
    if (m_ParameterFloats.size() != kParameterFloatCount + 1 || m_Options.size() != kOptionCount)
        return parameters;
    std::memcpy(static_cast<void*>(&parameters), m_ParameterFloats.data(), kParameterFloatCount * sizeof(float));
    std::memcpy(parameters.options, m_Options.data(), kOptionCount);
    parameters.reserved = m_ParameterFloats[kParameterFloatCount];
    return parameters;
}

void SpeedTreeWindAsset::WriteParameters(const SpeedTreeWindParameters& parameters)
{
    m_ParameterFloats.resize_uninitialized(kParameterFloatCount + 1);
    std::memcpy(m_ParameterFloats.data(), static_cast<const void*>(&parameters), kParameterFloatCount * sizeof(float));
    m_ParameterFloats[kParameterFloatCount] = parameters.reserved;
    m_Options.resize_uninitialized(kOptionCount);
    std::memcpy(m_Options.data(), parameters.options, kOptionCount);
}

void SpeedTreeWindAsset::AwakeFromLoad(int32_t awakeMode)
{
    NamedObject::AwakeFromLoad(awakeMode);
    m_Wind.parameters = ReadParameters();
    SpeedTreeWindManager* manager = GetSpeedTreeWindManager();
    if (manager != m_SharedWith)
        Unshare();
    if (manager != nullptr)
        manager->AddSharedWind(m_Wind);
    m_SharedWith = manager;
}

void SpeedTreeWindAsset::CleanupBeforeDestroy()
{
    Unshare();
    NamedObject::CleanupBeforeDestroy();
}

void SpeedTreeWindAsset::Unshare()
{
    // A manager shut down since the awake has taken its shared list with it.
    if (m_SharedWith != nullptr && m_SharedWith == GetSpeedTreeWindManager())
        m_SharedWith->RemoveSharedWind(m_Wind);
    m_SharedWith = nullptr;
}

template <class TransferFunction> void SpeedTreeWindAsset::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.TransferSTLStyleArray(m_ParameterFloats, "m_Parameters");
    transfer.TransferSTLStyleArray(m_Options, "m_Options");
    transfer.Align();
}

VANTO_IMPLEMENT_TRANSFERS(SpeedTreeWindAsset);

VANTO_REGISTER_CLASS(SpeedTreeWindAsset, SpeedTreeWindAsset);
