/*
 * SetUp builds the world from the bottom up: classes and message callbacks, then the time manager,
 * the kit's scene and the physics manager. TearDown goes the other way, so whatever uses the kit
 * is gone before the kit stops. In between, the helpers make game objects, which the base fixture
 * destroys, or objects read from bytes, which this fixture tracks and destroys itself.
 */
#pragma once

// A small physics world for tests: the kit started as the player starts it (class initialisation), a
// physics manager in its slot, a time manager for the fixed step, and game objects made in code that
// are destroyed after each test.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Objects/TransformTestSupport.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsKitConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsSDK.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/TestData/PhysicsMessageProbe.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Time/TimeManager.h"
#include "Shims/PhysicsKit/Actors.h"
#include "Shims/PhysicsKit/Shape.h"

namespace physicstests
{
// Stored bytes in a form the test macros compare and print.
inline std::vector<uint8_t> ByteList(const dynamic_array<uint8_t>& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The game objects (made through TransformTestBase's Make) are destroyed before the kit stops.
class PhysicsWorldTest : public TransformTestBase
{
protected:
    void SetUp() override
    {
        TransformTestBase::SetUp();
        Collider::InitializeClass();
        Rigidbody::InitializeClass();
        // The probe's callbacks must be registered before ResolveCallbacks runs on the next line.
        PhysicsMessageProbe::RegisterCallbacks(GetMessageHandler());
        GetMessageHandler().ResolveCallbacks();
        m_Time = static_cast<TimeManager*>(Object::Produce(&TypeOf::TimeManager, 0, kMemTest, kCreateObjectDefault));
        // The slot is filled before the physics manager is made and woken, so code run by those
        // steps can find the time manager.
        SetManagerByIndex(ManagerContext::kTimeManager, m_Time);
        PhysicsManager::InitializeClass();
        // This is a fatal assertion: without a scene SetUp ends here and the test body does not
        // run.
        ASSERT_NE(nullptr, GetPhysicsScene());
        m_Manager =
            static_cast<PhysicsManager*>(Object::Produce(&TypeOf::PhysicsManager, 0, kMemTest, kCreateObjectDefault));
        // The manager is in its slot before it wakes, so code that looks it up during the wake-up
        // finds it.
        SetManagerByIndex(ManagerContext::kPhysicsManager, m_Manager);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }

    void TearDown() override
    {
        // The game objects go first, because their colliders and bodies hold kit shapes and
        // actors.
        TransformTestBase::TearDown();
        // Objects from ReadStored belong to no game object, so the base does not destroy them. One
        // that the test has already destroyed is no longer found by its identifier and is skipped,
        // which avoids freeing it twice.
        for (const int32_t instanceID : m_Detached)
        {
            if (Object* object = FindObjectInRegistry(instanceID))
                DestroyAndFreeObject(object);
        }
        DestroyAndFreeObject(m_Manager);
        PhysicsManager::CleanupClass();
        DestroyAndFreeObject(m_Time);
    }

    // The position and scale are local: under an unturned, unscaled parent at (1, 0, 0), position
    // (2, 0, 0) ends up at (3, 0, 0) in the world.
    GameObject& MakeObject(const char* name, const Vector3f& position = Vector3f::zero, Transform* parent = nullptr,
                           const Vector3f& scale = Vector3f::one)
    {
        Transform& transform = Make(name, parent);
        transform.SetLocalPosition(position);
        transform.SetLocalScale(scale);
        return transform.GetGameObject();
    }

    // T and type must name the same class: the component is made from the type's persistent
    // identifier and then cast without a check.
    template <class T> T& Add(GameObject& gameObject, const TypeRecord& type)
    {
        EngineString error;
        Vanto::Component* component = AddComponentInternal(gameObject, type.persistentTypeID, &error);
        EXPECT_NE(nullptr, component) << error.c_str();
        return *static_cast<T*>(component);
    }

    // The object's own scale stays one, so the size is in world units unless a parent scales it.
    BoxCollider& MakeBox(const char* name, const Vector3f& position, const Vector3f& size = Vector3f::one,
                         Transform* parent = nullptr)
    {
        BoxCollider& box = Add<BoxCollider>(MakeObject(name, position, parent), TypeOf::BoxCollider);
        box.SetSize(size);
        return box;
    }

    Rigidbody& AddBody(GameObject& gameObject) { return Add<Rigidbody>(gameObject, TypeOf::Rigidbody); }

    // A new object of the class read from stored bytes, as a load reads it: attached to nothing yet.
    template <class T> T& ReadStored(const TypeRecord& type, const dynamic_array<uint8_t>& bytes, bool bigEndian)
    {
        auto* object = static_cast<T*>(Object::Produce(&type, 0, kMemTest, kCreateObjectDefault));
        // The identifier is noted before reading starts, so TearDown finds the object however the
        // test goes on.
        m_Detached.push_back(object->GetInstanceID());
        MemoryCacheReader cache(bytes);
        // The flag states the byte order of the data. On a little-endian host the bytes 00 00 00
        // 01 are the integer 1 through the swapping reader, but 16777216 through the plain one.
        if (bigEndian)
        {
            SwappedStreamReader reader(TransferFlags::SwapEndianness, kMemTest);
            reader.GetCachedReader().InitRead(cache, 0, bytes.size());
            object->TransferSwappedRead(reader);
        }
        else
        {
            StreamReader reader(0, kMemTest);
            reader.GetCachedReader().InitRead(cache, 0, bytes.size());
            object->TransferRead(reader);
        }
        // Neither CheckConsistency nor AwakeFromLoad is called here, so a test that needs them
        // calls them itself.
        return *object;
    }

    TimeManager* m_Time = nullptr;
    PhysicsManager* m_Manager = nullptr;
    std::vector<int32_t> m_Detached;
};
} // namespace physicstests
