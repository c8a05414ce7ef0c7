#include "Runtime/Camera/Projector.h"

#include <cmath>
#include <type_traits>

#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"

namespace
{
constexpr float kProjectorMinimumDepthRange = 0.01f;
constexpr float kProjectorMinimumNear = 0.01f;
constexpr float kProjectorMinimumMagnitude = 1e-8f;

// Away from 0, keeping the sign.
float ProjectorAwayFromZero(float value)
{
    if (std::abs(value) >= kProjectorMinimumMagnitude)
        return value;
    return value < 0.0f ? -kProjectorMinimumMagnitude : kProjectorMinimumMagnitude;
}
} // namespace

Projector::Projector(MemLabelIdentifier label) : Behaviour(label) {}

const TypeRecord* Projector::GetType() const
{
    return &TypeOf::Projector;
}

void Projector::Reset()
{
    Behaviour::Reset();
    m_NearClipPlane = 0.1f;
    m_FarClipPlane = 100.0f;
    m_FieldOfView = 60.0f;
    m_AspectRatio = 1.0f;
    m_Orthographic = false;
    m_OrthographicSize = 10.0f;
    m_IgnoreLayers.m_Bits = 0;
}

void Projector::CheckConsistency()
{
    Behaviour::CheckConsistency();
    if (m_Orthographic)
    {
        if (std::abs(m_FarClipPlane - m_NearClipPlane) < kProjectorMinimumDepthRange)
            m_FarClipPlane = m_FarClipPlane < m_NearClipPlane ? m_NearClipPlane - kProjectorMinimumDepthRange
                                                              : m_NearClipPlane + kProjectorMinimumDepthRange;
    }
    else
    {
        if (m_NearClipPlane < kProjectorMinimumNear)
            m_NearClipPlane = kProjectorMinimumNear;
        if (m_FarClipPlane < m_NearClipPlane + kProjectorMinimumDepthRange)
            m_FarClipPlane = m_NearClipPlane + kProjectorMinimumDepthRange;
    }
    m_FieldOfView = ProjectorAwayFromZero(m_FieldOfView);
    m_AspectRatio = ProjectorAwayFromZero(m_AspectRatio);
    m_OrthographicSize = ProjectorAwayFromZero(m_OrthographicSize);
}

Material* Projector::GetMaterial() const
{
    if (m_Material == 0)
        return nullptr;
    Object* object = ResolvePPtr(m_Material);
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Material) ? static_cast<Material*>(object) : nullptr;
}

void Projector::SetMaterial(Material* material)
{
    m_Material = material != nullptr ? material->GetInstanceID() : 0;
}

void Projector::AddToManager()
{
    // The geometry queue would draw the projection under the surfaces it falls on.
    constexpr int kGeometryQueue = 2000;
    const Material* material = GetMaterial();
    int queue = material != nullptr ? material->GetActualRenderQueue() : kDefaultRenderQueue;
    if (queue == kGeometryQueue)
        queue = kDefaultRenderQueue;
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddProjector(*this, queue);
}

void Projector::RemoveFromManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveProjector(*this);
}

void Projector::InitializeClass()
{
    RegisterAllowNameConversion("Projector", "m_IsOrthoGraphic", "m_Orthographic");
    RegisterAllowNameConversion("Projector", "m_OrthoGraphicSize", "m_OrthographicSize");
}

template <class TransferFunction> void Projector::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_NearClipPlane, "m_NearClipPlane");
    transfer.Transfer(m_FarClipPlane, "m_FarClipPlane");
    transfer.Transfer(m_FieldOfView, "m_FieldOfView");
    transfer.Transfer(m_AspectRatio, "m_AspectRatio");
    transfer.Transfer(m_Orthographic, "m_Orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "m_OrthographicSize");
    PPtr<Material> material(m_Material);
    transfer.Transfer(material, "m_Material");
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        if (transfer.IsWriteBack())
            m_Material = material.GetInstanceID();
    }
    else if constexpr (kIsReadingTransfer<TransferFunction>)
        m_Material = material.GetInstanceID();
    transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
}

VANTO_IMPLEMENT_TRANSFERS(Projector);

VANTO_REGISTER_CLASS_WITH_CALLBACKS(Projector, Projector, &Projector::InitializeClass, nullptr);
