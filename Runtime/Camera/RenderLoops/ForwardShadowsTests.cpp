#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/RenderLoops/ForwardShadows.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Core/Math/AABB.h"

namespace
{
// Active lights built directly, each with its own settings record, shadowed or not.
class ForwardShadowsTest : public ::testing::Test
{
protected:
    ActiveLight& Add(int32_t type, const Vector3f& position, bool shadowed, float range = 10.0f)
    {
        SharedLightData* data = VANTO_NEW(SharedLightData, kMemTest)(kMemTest);
        data->m_Type = type;
        data->m_Range = range;
        data->m_Shadows.m_Type = shadowed ? 1 : 0;
        Matrix4x4f lightToWorld = Matrix4x4f::identity;
        lightToWorld.SetPosition(position);
        Matrix4x4f worldToLight = Matrix4x4f::identity;
        worldToLight.SetPosition(-position);
        data->SetTransform(lightToWorld, worldToLight);
        data->m_Owner = ++m_NextOwner;
        ActiveLight& active = m_Lights.Append(*data);
        data->Release();
        active.type = type;
        active.shadowSlot = shadowed ? m_NextSlot++ : -1;
        return active;
    }

    static ForwardLightBlock MainOnly(const ActiveLight* main)
    {
        ForwardLightBlock block;
        block.mainLight = main;
        return block;
    }

    ActiveLights m_Lights;
    int32_t m_NextOwner = 100;
    int32_t m_NextSlot = 0;
};

// The first shadowed main light met is the main shadow light and its box holds all its receivers; a second
// shadowed main light gets one list entry that grows; a main light without shadows collects nothing.
TEST_F(ForwardShadowsTest, TheFirstShadowedMainLightIsMainAndASecondIsListed)
{
    m_Lights.lights.reserve(4);
    const ActiveLight& first = Add(kLightDirectional, Vector3f(0, 10, 0), true);
    const ActiveLight& second = Add(kLightDirectional, Vector3f(0, 10, 0), true);
    const ActiveLight& plain = Add(kLightDirectional, Vector3f(0, 10, 0), false);
    ForwardShadows shadows;
    const Matrix4x4f view = Matrix4x4f::identity;
    CollectForwardShadowReceivers(shadows, MainOnly(&first), AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), true, 50.0f,
                                  view);
    CollectForwardShadowReceivers(shadows, MainOnly(&second), AABB(Vector3f(5, 0, 0), Vector3f(1, 1, 1)), true, 50.0f,
                                  view);
    CollectForwardShadowReceivers(shadows, MainOnly(&first), AABB(Vector3f(0, 4, 0), Vector3f(1, 1, 1)), true, 50.0f,
                                  view);
    CollectForwardShadowReceivers(shadows, MainOnly(&second), AABB(Vector3f(5, 0, -3), Vector3f(1, 1, 1)), true, 50.0f,
                                  view);
    CollectForwardShadowReceivers(shadows, MainOnly(&plain), AABB(Vector3f(9, 9, 9), Vector3f(1, 1, 1)), true, 50.0f,
                                  view);
    ASSERT_EQ(&first, shadows.mainShadowLight);
    const float mainBox[6] = {-1, -1, -1, 1, 5, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(mainBox[i], shadows.mainShadow.receiverBounds[i]) << i;
    ASSERT_EQ(1u, shadows.shadowLights.size());
    EXPECT_EQ(&second, shadows.shadowLights[0].light);
    const float listBox[6] = {4, -1, -4, 6, 1, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(listBox[i], shadows.shadowLights[0].receiverBounds[i]) << i;
}

// A spot, point or area light further from the camera than the shadow distance plus its reach gets no entry; a
// directional light always does.
TEST_F(ForwardShadowsTest, LocalLightsBeyondTheShadowDistanceAndTheirReachGetNoEntry)
{
    struct Row
    {
        int32_t type;
        float depth; // in front of the camera (view z is minus this)
        float range;
        bool listed;
    };
    const Row rows[] = {
        {kLightPoint, 30.0f, 5.0f, false}, {kLightPoint, 25.0f, 5.0f, true}, {kLightSpot, 26.0f, 5.0f, false},
        {kLightSpot, 10.0f, 1.0f, true},   {kLightArea, 30.0f, 50.0f, true}, {kLightDirectional, 1000.0f, 1.0f, true},
    };
    m_Lights.lights.reserve(std::size(rows));
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.type << " at " << row.depth << " range " << row.range);
        const ActiveLight& light = Add(row.type, Vector3f(0, 0, -row.depth), true, row.range);
        if (row.type == kLightArea)
            light.lightData->m_AreaSize = Vector2f(row.depth - 15.0f, 1.0f); // the area's first side is its reach
        dynamic_array<ForwardShadowLight> lights(kMemTempAlloc);
        AddShadowReceiver(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), light, Matrix4x4f::identity, lights, 20.0f);
        EXPECT_EQ(row.listed ? 1u : 0u, lights.size());
    }
}

// A light whose map the camera's cache holds takes the cached map and matrix and prepares no job; without a cached
// map or a cull to prepare one the main shadow light is dropped.
TEST_F(ForwardShadowsTest, ACachedLightIsNotPreparedAgainAndAnUnpreparedMainLightIsDropped)
{
    m_Lights.lights.reserve(2);
    const ActiveLight& sun = Add(kLightDirectional, Vector3f(0, 10, 0), true);
    const ActiveLight& other = Add(kLightDirectional, Vector3f(0, 10, 0), true);
    ShadowMapCache cache;
    CachedShadowMap entry;
    entry.shadowMap = reinterpret_cast<RenderTexture*>(0x10); // never dereferenced here; not released (null below)
    entry.matrices[0].SetPosition(Vector3f(1, 2, 3));
    ASSERT_TRUE(cache.Insert(sun.lightData->m_Owner, entry));
    ForwardShadows shadows;
    CollectForwardShadowReceivers(shadows, MainOnly(&sun), AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), true, 50.0f,
                                  Matrix4x4f::identity);
    CollectForwardShadowReceivers(shadows, MainOnly(&other), AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), true, 50.0f,
                                  Matrix4x4f::identity);
    EXPECT_EQ(&sun, PrepareForwardShadows(shadows, &cache, nullptr));
    EXPECT_EQ(entry.shadowMap, shadows.mainShadow.shadowTexture);
    EXPECT_EQ(Vector3f(1, 2, 3), shadows.mainShadow.worldToShadow.GetPosition());
    EXPECT_EQ(nullptr, shadows.mainShadow.rendered);
    EXPECT_EQ(&shadows.mainShadow, FindForwardShadow(shadows, &sun));
    EXPECT_EQ(nullptr, FindForwardShadow(shadows, &other)) << "no map for the listed light";
    ReleaseForwardShadows(shadows);

    ForwardShadows uncached;
    CollectForwardShadowReceivers(uncached, MainOnly(&other), AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), true, 50.0f,
                                  Matrix4x4f::identity);
    EXPECT_EQ(nullptr, PrepareForwardShadows(uncached, &cache, nullptr));
    // The cache hands its maps back to the pool: the stand-in pointer must not reach it.
    const_cast<CachedShadowMap*>(cache.Find(sun.lightData->m_Owner))->shadowMap = nullptr;
}
} // namespace
