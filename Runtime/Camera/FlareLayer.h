#pragma once

#include "Runtime/Objects/Behaviour.h"

class Camera;

// Lets the camera on its game object draw lens flares: while enabled, the flare manager keeps that camera's fade
// values. It has no fields of its own. Main thread only.
class FlareLayer final : public Behaviour
{
public:
    static const char* GetClassStringStatic() { return "FlareLayer"; }

    explicit FlareLayer(MemLabelIdentifier label);
    const TypeRecord* GetType() const override;

protected:
    // Every flare fades in from nothing for the camera again.
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    // None when the game object has no camera.
    const Camera* FindCamera() const;

    // The camera record it added to the flare manager.
    int32_t m_CameraID = 0;
};

// Whether the camera's game object has an enabled flare layer.
bool CameraHasFlareLayer(const Camera& camera);
