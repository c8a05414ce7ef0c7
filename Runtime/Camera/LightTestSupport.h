#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Settings/PlayerSettings.h"

// Player settings in the manager table naming a colour space, for as long as the scope lives.
class ScopedLightColorSpace
{
public:
    explicit ScopedLightColorSpace(int32_t colorSpace) : m_Settings(kMemTest)
    {
        m_Previous = GetManagerByIndex(ManagerContext::kPlayerSettings);
        m_Settings.SetActiveColorSpace(colorSpace);
        SetManagerByIndex(ManagerContext::kPlayerSettings, &m_Settings);
    }
    ~ScopedLightColorSpace() { SetManagerByIndex(ManagerContext::kPlayerSettings, m_Previous); }
    ScopedLightColorSpace(const ScopedLightColorSpace&) = delete;
    ScopedLightColorSpace& operator=(const ScopedLightColorSpace&) = delete;

private:
    PlayerSettings m_Settings;
    Object* m_Previous;
};

// Lights on game objects of their own, listed by the light manager, destroyed after each test.
class LightTestBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        MessageHandler& handler = GetMessageHandler();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        Light::InitializeClass();
        handler.ResolveCallbacks();
        CreateLightManager();
    }

    void TearDown() override
    {
        for (size_t i = m_Created.size(); i-- > 0;)
            if (FindObjectInRegistry(m_CreatedIDs[i]) == m_Created[i])
                DestroyGameObjectHierarchy(*m_Created[i]);
        GetMessageHandler().Cleanup();
    }

    Light& MakeLight(const char* name, int32_t type, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f),
                     const Vector3f& forward = Vector3f(0.0f, 0.0f, 1.0f))
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform", "Light"});
        m_Created.push_back(&gameObject);
        m_CreatedIDs.push_back(gameObject.GetInstanceID());
        Light& light = *static_cast<Light*>(gameObject.QueryComponentByType(&TypeOf::Light));
        light.SetType(type);
        Place(light, position, forward);
        return light;
    }

    // Moves the light and tells it at once, as the transform dispatch would.
    static void Place(Light& light, const Vector3f& position, const Vector3f& forward)
    {
        Transform& transform = *light.GetGameObject().QueryTransform();
        transform.SetPosition(position);
        const Vector3f z(0.0f, 0.0f, 1.0f);
        const Vector3f axis = Cross(z, forward);
        const float sine = Magnitude(axis);
        const float cosine = Dot(z, forward) / Magnitude(forward);
        Quaternionf rotation = Quaternionf::identity();
        if (sine > 1e-6f)
            rotation = AxisAngleToQuaternion(axis / sine, std::atan2(sine / Magnitude(forward), cosine));
        else if (cosine < 0.0f)
            rotation = AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 3.14159265f);
        transform.SetRotation(rotation);
        light.TransformChanged();
    }

    std::vector<GameObject*> m_Created;
    std::vector<int32_t> m_CreatedIDs;
};

// One light as the CPU lighting reference sees it.
struct ReferenceLight
{
    Vector3f colour; // colour × intensity, in the space the shader lights in
    bool directional = true;
    Vector3f direction; // directional: the direction the light travels (its forward axis)
    Vector3f position;  // other lights
    float range = 10.0f;
};

// The diffuse lighting the forward passes draw, per channel: albedo × (ambient + Σ colour × max(0, N·L) ×
// attenuation), L towards the light, attenuation 1 for directional lights and 1 / (1 + 25 d² / r²) otherwise.
inline Vector3f ReferenceDiffuseColour(const Vector3f& albedo, const Vector3f& ambient, const Vector3f& position,
                                       const Vector3f& normal, const std::vector<ReferenceLight>& lights)
{
    Vector3f light = ambient;
    const Vector3f n = Normalize(normal);
    for (const ReferenceLight& source : lights)
    {
        Vector3f toLight = source.directional ? -source.direction : source.position - position;
        float attenuation = 1.0f;
        if (!source.directional)
            attenuation = 1.0f / (1.0f + 25.0f * SqrMagnitude(toLight) / (source.range * source.range));
        const float lambert = std::max(0.0f, Dot(n, Normalize(toLight)));
        light = light + source.colour * (lambert * attenuation);
    }
    return Vector3f(albedo.x * light.x, albedo.y * light.y, albedo.z * light.z);
}
