/*
 * Ties a flare layer to a record in the flare manager: adding looks up the camera on the same game
 * object and keeps the ID its record went under, and removing uses that kept ID. A free function
 * tells whether a camera has an enabled layer.
 */
#include "Runtime/Camera/FlareLayer.h"

#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RegisteredTypes.h"

FlareLayer::FlareLayer(MemLabelIdentifier label) : Behaviour(label) {}

const TypeRecord* FlareLayer::GetType() const
{
    return &TypeOf::FlareLayer;
}

const Camera* FlareLayer::FindCamera() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<const Camera*>(gameObject->QueryComponentByType(&TypeOf::Camera))
                                 : nullptr;
}

void FlareLayer::AddToManager()
{
    // With no camera beside the layer, the manager gets null and files the record under ID 0.
    m_CameraID = GetFlareManager().AddCamera(FindCamera());
}

void FlareLayer::RemoveFromManager()
{
    // The camera it was added for, which may be gone by now.
    GetFlareManager().RemoveCamera(m_CameraID);
}

bool CameraHasFlareLayer(const Camera& camera)
{
    const GameObject* gameObject = camera.GetGameObjectPtr();
    if (gameObject == nullptr)
        return false;
    // Two layers on one camera share its record: any enabled one counts.
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        const Vanto::Component& component = gameObject->GetComponentAtIndex(i);
        // The type is tested first because the cast is valid only for a flare layer.
        if (component.IsDerivedFrom(&TypeOf::FlareLayer) && static_cast<const FlareLayer&>(component).GetEnabled())
            return true;
    }
    return false;
}

VANTO_REGISTER_CLASS(FlareLayer, FlareLayer);
