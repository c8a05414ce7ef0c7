// The raycaster registry and the physics raycasters, with the physics casts replaced by a table of hits:
// the order and indices of 3D hits, a layer mask that hits nothing, no camera, and 2D hits with and
// without a sprite renderer.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Objects/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics2D/Collider2D.h"
#include "UILibrary/EventSystem/EventSystemTestSupport.h"
#include "UILibrary/EventSystem/Physics2DRaycaster.h"
#include "UILibrary/EventSystem/PhysicsQueryCache.h"
#include "UILibrary/EventSystem/PhysicsRaycaster.h"
#include "UILibrary/EventSystem/RaycasterRegistry.h"

namespace raycastertests
{
using VantoEngine::GameObject;
using VantoEngine::RaycastHit;
using VantoEngine::RaycastHit2D;
using VantoEngine::UI::PhysicsQueryCache;
using VantoEngine::UI::PhysicsRaycaster;
using VantoEngine::UI::PointerEventData;
using VantoEngine::UI::RaycasterRegistry;
using VantoEngine::UI::RaycastResultList;

// The table the faked casts answer from: the hit colliders with their distances, and the mask asked for.
struct RaycasterFakeHit
{
    VantoEngine::Component* collider;
    float distance;
};
std::vector<RaycasterFakeHit> s_RaycasterFakeHits;
int32_t s_RaycasterAskedMask = 0;

scriptrt::TypedArray<RaycastHit>* RaycasterFakeAll3D(VantoEngine::Ray, float, int32_t layerMask)
{
    s_RaycasterAskedMask = layerMask;
    auto* hits = scriptrt::NewArray<RaycastHit>(layerMask == 0 ? 0 : s_RaycasterFakeHits.size());
    for (size_t i = 0; i < hits->Length(); ++i)
    {
        (*hits)[i].m_Collider = static_cast<VantoEngine::Collider*>(s_RaycasterFakeHits[i].collider);
        (*hits)[i].m_Distance = s_RaycasterFakeHits[i].distance;
        (*hits)[i].m_Point = {0.0f, 0.0f, s_RaycasterFakeHits[i].distance};
    }
    return hits;
}

scriptrt::TypedArray<RaycastHit2D>* RaycasterFakeAll2D(VantoEngine::Ray, float, int32_t layerMask)
{
    s_RaycasterAskedMask = layerMask;
    auto* hits = scriptrt::NewArray<RaycastHit2D>(s_RaycasterFakeHits.size());
    for (size_t i = 0; i < hits->Length(); ++i)
    {
        (*hits)[i].m_Collider = static_cast<VantoEngine::Collider2D*>(s_RaycasterFakeHits[i].collider);
        (*hits)[i].m_Point = {3.0f, 4.0f};
    }
    return hits;
}

class RaycasterTest : public eventsystemtests::EventSystemEngineTest
{
protected:
    void SetUp() override
    {
        EventSystemEngineTest::SetUp();
        m_SavedPhysics = PhysicsQueryCache::instance();
        PhysicsQueryCache::instance().raycastAll3D = &RaycasterFakeAll3D;
        PhysicsQueryCache::instance().rayIntersectionAll2D = &RaycasterFakeAll2D;
        s_RaycasterFakeHits.clear();
    }
    void TearDown() override
    {
        PhysicsQueryCache::instance() = m_SavedPhysics;
        s_RaycasterFakeHits.clear();
        EventSystemEngineTest::TearDown();
    }
    GameObject* Native(const char* name, std::initializer_list<const char*> components)
    {
        ::GameObject& native = CreateGameObject(name, components);
        Track(native);
        return static_cast<GameObject*>(GetOrCreateScriptingWrapper(&native));
    }
    template <class T> T* RaycasterWithCamera(const char* name)
    {
        return AddBehaviour<T>(Native(name, {"Transform", "Camera"}));
    }
    void FakeHit(const char* name, const char* collider, float distance)
    {
        GameObject* object = Native(name, {"Transform", collider});
        s_RaycasterFakeHits.push_back({object->GetComponent(scriptrt::StringNew(collider)), distance});
    }
    PointerEventData* PointerAt(VantoEngine::Vector2 position)
    {
        PointerEventData* data = PointerEventData::New(m_EventSystem);
        data->set_position(position);
        return data;
    }

    PhysicsQueryCache m_SavedPhysics;
};

TEST_F(RaycasterTest, ARaycasterIsRegisteredOnceWhileEnabled)
{
    PhysicsRaycaster* raycaster = RaycasterWithCamera<PhysicsRaycaster>("Eye");
    scriptrt::List<VantoEngine::UI::RaycasterBase*>* registered = RaycasterRegistry::get_raycasters();
    const int32_t count = registered->Count();
    RaycasterRegistry::Add(raycaster);
    EXPECT_EQ(count, registered->Count()) << "an enable without a disable in between";
    raycaster->set_enabled(false);
    EXPECT_EQ(count - 1, registered->Count());
    raycaster->set_enabled(true);
    EXPECT_EQ(raycaster, (*registered)[registered->Count() - 1]);
}

TEST_F(RaycasterTest, ThreeDHitsComeNearestFirstWithIndicesCountingOnFromTheList)
{
    PhysicsRaycaster* raycaster = RaycasterWithCamera<PhysicsRaycaster>("Eye");
    FakeHit("Five", "BoxCollider", 5.0f);
    FakeHit("Two", "BoxCollider", 2.0f);
    FakeHit("Nine", "BoxCollider", 9.0f);
    RaycastResultList* results = RaycastResultList::New();
    results->Add(VantoEngine::UI::RaycastResult());
    raycaster->Raycast(PointerAt({10.0f, 20.0f}), results);

    ASSERT_EQ(4, results->Count());
    const char* names[] = {"Two", "Five", "Nine"};
    const float distances[] = {2.0f, 5.0f, 9.0f};
    for (int32_t i = 0; i < 3; ++i)
    {
        const VantoEngine::UI::RaycastResult& hit = (*results)[i + 1];
        EXPECT_EQ(names[i], scriptrt::StringToUTF8(hit.m_GameObject->get_name()));
        EXPECT_EQ(distances[i], hit.distance);
        EXPECT_EQ(static_cast<float>(i + 1), hit.index);
        EXPECT_EQ(raycaster, hit.raycaster);
        EXPECT_EQ(0, hit.depth);
        EXPECT_EQ(distances[i], hit.worldPosition.z);
        EXPECT_EQ(10.0f, hit.screenPosition.x);
    }
}

TEST_F(RaycasterTest, ALayerMaskOfZeroHitsNothingAndNoCameraMeansNoHits)
{
    PhysicsRaycaster* raycaster = RaycasterWithCamera<PhysicsRaycaster>("Eye");
    FakeHit("Box", "BoxCollider", 1.0f);
    raycaster->set_hitLayerMask(0);
    RaycastResultList* results = RaycastResultList::New();
    raycaster->Raycast(PointerAt({1.0f, 1.0f}), results);
    EXPECT_EQ(0, s_RaycasterAskedMask);
    EXPECT_EQ(0, results->Count());

    // The camera gone, and no main camera: nothing is asked of physics.
    VantoEngine::Object::DestroyImmediate(raycaster->GetComponent<VantoEngine::Camera>());
    ASSERT_EQ(nullptr, VantoEngine::Camera::get_main());
    s_RaycasterAskedMask = 12345;
    raycaster->set_hitLayerMask(-1);
    raycaster->Raycast(PointerAt({1.0f, 1.0f}), results);
    EXPECT_EQ(12345, s_RaycasterAskedMask);
    EXPECT_EQ(0, results->Count());
    EXPECT_EQ(-1, raycaster->get_effectiveLayerMask());
    EXPECT_EQ(PhysicsRaycaster::kNoCameraDepth, raycaster->get_cameraDepth());
    EXPECT_EQ(VantoEngine::UI::RaycasterBase::kNoPriority, raycaster->get_sortOrderPriority());
    EXPECT_EQ(VantoEngine::UI::RaycasterBase::kNoPriority, raycaster->get_renderOrderPriority());
}

TEST_F(RaycasterTest, WithoutThePhysicsCastsThereAreNoHits)
{
    PhysicsRaycaster* raycaster = RaycasterWithCamera<PhysicsRaycaster>("Eye");
    FakeHit("Box", "BoxCollider", 1.0f);
    PhysicsQueryCache::instance().raycastAll3D = nullptr;
    RaycastResultList* results = RaycastResultList::New();
    raycaster->Raycast(PointerAt({1.0f, 1.0f}), results);
    EXPECT_EQ(0, results->Count());
}

TEST_F(RaycasterTest, TwoDHitsCarryTheirSpriteRenderersSortingOrZeroWithoutOne)
{
    auto* raycaster = RaycasterWithCamera<VantoEngine::UI::Physics2DRaycaster>("Eye");
    FakeHit("Plain", "BoxCollider", 0.0f);
    s_RaycasterFakeHits[0].collider = StandInCollider2D(s_RaycasterFakeHits[0].collider);
    GameObject* sprite = Native("Sprite", {"Transform", "BoxCollider", "SpriteRenderer"});
    auto* renderer = sprite->GetComponent<VantoEngine::SpriteRenderer>();
    ASSERT_NE(nullptr, renderer);
    renderer->set_sortingOrder(7);
    s_RaycasterFakeHits.push_back({StandInCollider2D(sprite->GetComponent(scriptrt::StringNew("BoxCollider"))), 0.0f});
    RaycastResultList* results = RaycastResultList::New();
    raycaster->Raycast(PointerAt({1.0f, 1.0f}), results);
    ASSERT_EQ(2, results->Count());
    EXPECT_EQ(0, (*results)[0].sortingLayer);
    EXPECT_EQ(0, (*results)[0].sortingOrder);
    EXPECT_EQ(5.0f, (*results)[0].distance) << "from the camera at the origin to the hit point (3, 4, 0)";
    EXPECT_EQ(0.0f, (*results)[0].worldPosition.z);
    EXPECT_EQ(7, (*results)[1].sortingOrder) << "in the order physics gave them";
    EXPECT_EQ(1.0f, (*results)[1].index);
}
} // namespace raycastertests
