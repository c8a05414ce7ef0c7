/*
 * Builds a fresh 2D physics environment around each test and gives the test body helpers to fill
 * it. SetUp installs the time manager, the settings and the physics manager in their global slots
 * before it creates the world. The helpers then go through the global component and world lookups,
 * so they work only between SetUp and TearDown. TearDown empties or restores the same slots, so
 * one test's world does not leak into the next.
 */
#pragma once

// A small 2D physics world for tests: the 2D settings, a time manager with a 0.02 s fixed step, a manager
// registered as the 2D physics and the state with its world, as the player makes them; game objects made
// in code are destroyed after each test, before the world goes.

#include <gtest/gtest.h>

#include <memory>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformTestSupport.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Solver/b2PhysicsWorld.h"
#include "Runtime/Time/TimeManager.h"

namespace physics2dtests
{
class Physics2DWorldTest : public TransformTestBase
{
protected:
    // Probe callbacks have to be registered before this runs, because it resolves the message
    // handler's callbacks.
    void SetUp() override
    {
        TransformTestBase::SetUp();
        Collider2D::InitializeClass();
        Rigidbody2D::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        m_Time = static_cast<TimeManager*>(Object::Produce(&TypeOf::TimeManager, 0, kMemTest, kCreateObjectDefault));
        // This makes 50 fixed steps per simulated second.
        m_Time->SetFixedDeltaTime(0.02f);
        SetManagerByIndex(ManagerContext::kTimeManager, m_Time);
        m_Settings = static_cast<Physics2DSettings*>(
            Object::Produce(&TypeOf::Physics2DSettings, 0, kMemTest, kCreateObjectDefault));
        m_Settings->Reset();
        SetManagerByIndex(ManagerContext::kPhysics2DSettings, m_Settings);
        // Read before the slot is overwritten, so that TearDown can put the earlier interface
        // back.
        m_PreviousPhysics2D = GetIPhysics2D();
        m_Manager = std::make_unique<Physics2DManager>();
        SetIPhysics2D(m_Manager.get());
        Physics2DState::Create();
        // A fatal failure here skips the test body, but the test framework still calls TearDown.
        ASSERT_NE(nullptr, GetPhysics2DWorld());
    }

    // Undoes SetUp roughly in reverse. Each slot is changed before its object is freed, so no slot
    // is left pointing at a dead manager.
    void TearDown() override
    {
        TransformTestBase::TearDown();
        Physics2DState::Destroy();
        SetIPhysics2D(m_PreviousPhysics2D);
        m_Manager.reset();
        SetManagerByIndex(ManagerContext::kPhysics2DSettings, nullptr);
        DestroyAndFreeObject(m_Settings);
        SetManagerByIndex(ManagerContext::kTimeManager, nullptr);
        DestroyAndFreeObject(m_Time);
    }

    // The position is local: under an unrotated, unscaled parent at x = 2, a position of x = 1
    // ends up at world x = 3.
    GameObject& MakeObject(const char* name, const Vector3f& position = Vector3f::zero, Transform* parent = nullptr,
                           const Vector3f& scale = Vector3f::one)
    {
        Transform& transform = Make(name, parent);
        transform.SetLocalPosition(position);
        transform.SetLocalScale(scale);
        return transform.GetGameObject();
    }

    // The component is created from `type` and cast to T without a runtime check, so the two must
    // name the same class.
    template <class T> T& Add(GameObject& gameObject, const TypeRecord& type)
    {
        EngineString error;
        Vanto::Component* component = AddComponentInternal(gameObject, type.persistentTypeID, &error);
        EXPECT_NE(nullptr, component) << error.c_str();
        return *static_cast<T*>(component);
    }

    BoxCollider2D& AddBox(GameObject& gameObject, const Vector2f& size = Vector2f::one)
    {
        BoxCollider2D& box = Add<BoxCollider2D>(gameObject, TypeOf::BoxCollider2D);
        box.SetSize(size);
        return box;
    }

    // A box collider on a new game object at `position` on `layer`.
    BoxCollider2D& MakeBox(const char* name, const Vector3f& position, const Vector2f& size = Vector2f::one,
                           uint32_t layer = 0, Transform* parent = nullptr)
    {
        GameObject& gameObject = MakeObject(name, position, parent);
        gameObject.SetLayer(layer);
        return AddBox(gameObject, size);
    }

    Rigidbody2D& AddBody(GameObject& gameObject) { return Add<Rigidbody2D>(gameObject, TypeOf::Rigidbody2D); }

    b2PhysicsWorld& World() { return *GetPhysics2DWorld(); }

    TimeManager* m_Time = nullptr;
    Physics2DSettings* m_Settings = nullptr;
    std::unique_ptr<Physics2DManager> m_Manager;
    // Borrowed: it is put back in TearDown and not freed here.
    IPhysics2D* m_PreviousPhysics2D = nullptr;
};
} // namespace physics2dtests
