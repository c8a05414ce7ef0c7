#pragma once

#include <cstdint>

#include "Runtime/Objects/Behaviour.h"

class Material;

// Gives one camera a sky material of its own instead of the render settings' one. It joins no manager:
// the camera looks it up on its game object when it clears with the sky.
class Skybox final : public Behaviour
{
public:
    static const char* GetClassStringStatic() { return "Skybox"; }

    explicit Skybox(MemLabelIdentifier label);

    const TypeRecord* GetType() const override;
    VANTO_DECLARE_TRANSFERS;

    // The custom material, loaded when it is stored and not in memory yet; null for none or when the
    // identifier names something that is not a material.
    Material* GetMaterial() const;
    // Null clears the custom material.
    void SetMaterial(Material* material);
    int32_t GetMaterialInstanceID() const { return m_CustomSkybox; }

protected:
    void AddToManager() override {}
    void RemoveFromManager() override {}

private:
    int32_t m_CustomSkybox = 0;
};
