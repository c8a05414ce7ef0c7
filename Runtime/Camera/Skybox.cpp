/*
 * Holds a camera's custom skybox material as an instance ID and saves and loads it as an object
 * reference. The material is looked up anew on each request, so the component keeps no pointer to
 * it.
 */
#include "Runtime/Camera/Skybox.h"

#include <type_traits>

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"

Skybox::Skybox(MemLabelIdentifier label) : Behaviour(label) {}

const TypeRecord* Skybox::GetType() const
{
    return &TypeOf::Skybox;
}

template <class TransferFunction> void Skybox::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    PPtr<Material> material(m_CustomSkybox);
    transfer.Transfer(material, "m_CustomSkybox");
    // The remapper changes the member only when it asks for write-back; other transfers store the
    // ID only when reading.
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        if (transfer.IsWriteBack())
            m_CustomSkybox = material.GetInstanceID();
    }
    else if constexpr (kIsReadingTransfer<TransferFunction>)
        m_CustomSkybox = material.GetInstanceID();
}

VANTO_IMPLEMENT_TRANSFERS(Skybox);

Material* Skybox::GetMaterial() const
{
    if (m_CustomSkybox == 0)
        return nullptr;
    Object* object = ResolvePPtr(m_CustomSkybox);
    // An ID that resolves to nothing or to another type gives null, so callers must be ready for
    // it.
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Material) ? static_cast<Material*>(object) : nullptr;
}

void Skybox::SetMaterial(Material* material)
{
    m_CustomSkybox = material != nullptr ? material->GetInstanceID() : 0;
}

VANTO_REGISTER_CLASS(Skybox, Skybox);
