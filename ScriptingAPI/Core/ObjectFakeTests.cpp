// The engine-object handle's scripting-side rules over fake natives: the dead-object rule of every
// comparison, searches by type, and the records that take engine objects.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ScriptingAPI/Core/CombineInstance.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Scenes/Resources.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"

namespace objectfaketests
{
using scriptingapifakes::s_FakeEngine;
using scriptingapitests::Raised;
using scriptrt::ManagedObject;
using VantoEngine::Object;

class ObjectFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
};

// Every comparison follows one rule: null and dead handles are equal; two different handles never are;
// a plain reference test still tells a dead handle from null.
TEST_F(ObjectFakeTest, DeadHandleTable)
{
    int nativeA = 0;
    int nativeB = 0;
    Object* live = Handle<Object>(&nativeA);
    Object* otherLive = Handle<Object>(&nativeB);
    Object* dead = Handle<Object>();
    Object* otherDead = Handle<Object>();
    struct Row
    {
        const char* name;
        Object* lhs;
        Object* rhs;
        bool equal;
    };
    const std::vector<Row> rows = {
        {"null, null", nullptr, nullptr, true},
        {"live, null", live, nullptr, false},
        {"null, live", nullptr, live, false},
        {"dead, null", dead, nullptr, true},
        {"null, dead", nullptr, dead, true},
        {"live, live", live, live, true},
        {"dead, dead", dead, dead, true},
        {"live, other live", live, otherLive, false},
        {"dead, other dead", dead, otherDead, false},
        {"live, dead", live, dead, false},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(row.equal, Object::CompareBaseObjects(row.lhs, row.rhs)) << row.name;
        EXPECT_EQ(row.equal, Object::op_Equality(row.lhs, row.rhs)) << row.name;
        EXPECT_EQ(!row.equal, Object::op_Inequality(row.lhs, row.rhs)) << row.name;
        if (row.lhs != nullptr)
        {
            EXPECT_EQ(row.equal, row.lhs->Equals(row.rhs)) << row.name;
        }
    }
    for (Object* handle : {live, dead, static_cast<Object*>(nullptr)})
        EXPECT_EQ(handle == live, VantoEngine::IsAlive(handle));
    EXPECT_NE(nullptr, dead);
    EXPECT_EQ(0, dead->GetInstanceID());
    EXPECT_FALSE(dead->Equals(scriptrt::StringNew("text")));
    EXPECT_TRUE(s_FakeEngine.calls.empty()); // no comparison asks the engine
}

// The first object of the engine's array, null for an empty one, the null-reference error for none.
TEST_F(ObjectFakeTest, FindObjectOfTypeTakesTheFirstFound)
{
    int native = 0;
    ManagedObject* type = VantoEngine::SystemTypeOf<VantoEngine::GameObject>();
    auto* found = scriptrt::NewArray<Object*>(2);
    (*found)[0] = Handle<VantoEngine::GameObject>(&native);
    (*found)[1] = Handle<VantoEngine::GameObject>(&native);
    s_FakeEngine.foundObjects = found;
    EXPECT_EQ((*found)[0], Object::FindObjectOfType(type));
    EXPECT_EQ((*found)[0], Object::FindObjectOfType<VantoEngine::GameObject>());
    s_FakeEngine.foundObjects = scriptrt::NewArray<Object*>(0);
    EXPECT_EQ(nullptr, Object::FindObjectOfType(type));
    s_FakeEngine.foundObjects = nullptr;
    EXPECT_EQ("System.NullReferenceException: Object reference not set to an instance of an object",
              Raised([&] { Object::FindObjectOfType(type); }));
}

// The typed forms cast what the engine found: element by element into a new array of T, the first found
// as it is; an object of another class is the invalid-cast error, none stays none.
TEST_F(ObjectFakeTest, TypedSearchesAndCastObjectsCastEachObject)
{
    int native = 0;
    auto* found = scriptrt::NewArray<Object*>(2);
    (*found)[0] = Handle<VantoEngine::GameObject>(&native);
    (*found)[1] = Handle<VantoEngine::GameObject>(&native);
    s_FakeEngine.foundObjects = found;
    scriptrt::TypedArray<VantoEngine::GameObject*>* typed = Object::FindObjectsOfType<VantoEngine::GameObject>();
    ASSERT_NE(nullptr, typed);
    EXPECT_NE(static_cast<scriptrt::Array*>(found), static_cast<scriptrt::Array*>(typed)) << "a new array";
    EXPECT_EQ(VantoEngine::GameObject::StaticClass(), scriptrt::ObjectGetClass(typed)->elementClass);
    EXPECT_EQ((std::vector<Object*>{(*found)[0], (*found)[1]}), (std::vector<Object*>{(*typed)[0], (*typed)[1]}));
    EXPECT_EQ(2u, VantoEngine::Resources::CastObjects<VantoEngine::GameObject>(found)->Length());

    (*found)[1] = Handle<VantoEngine::Transform>(&native);
    const std::string invalid = "System.InvalidCastException: Specified cast is not valid: VantoEngine.Transform to "
                                "VantoEngine.GameObject";
    EXPECT_EQ(invalid, Raised([] { Object::FindObjectsOfType<VantoEngine::GameObject>(); }));
    EXPECT_EQ(invalid, Raised([&] { VantoEngine::Resources::CastObjects<VantoEngine::GameObject>(found); }));
    (*found)[0] = (*found)[1];
    EXPECT_EQ(invalid, Raised([] { Object::FindObjectOfType<VantoEngine::GameObject>(); }));
    EXPECT_EQ(nullptr, VantoEngine::Resources::CastObjects<VantoEngine::GameObject>(nullptr));
    s_FakeEngine.foundObjects = nullptr;
    EXPECT_EQ(nullptr, Object::FindObjectsOfType<VantoEngine::GameObject>());
}

// A combine record keeps a live mesh's instance identifier and 0 for a dead or missing one.
TEST_F(ObjectFakeTest, CombineInstanceStoresZeroForADeadMesh)
{
    Object::s_InstanceIDOffset = 0; // the fake native object starts with its identifier
    int32_t nativeMesh = 4321;
    VantoEngine::CombineInstance record;
    record.set_mesh(Handle<Object>(&nativeMesh));
    EXPECT_EQ(4321, record.m_MeshInstanceID);
    record.set_mesh(Handle<Object>());
    EXPECT_EQ(0, record.m_MeshInstanceID);
    record.set_mesh(Handle<Object>(&nativeMesh));
    record.set_mesh(nullptr);
    EXPECT_EQ(0, record.m_MeshInstanceID);
    EXPECT_EQ(0, record.m_SubMeshIndex);

    VantoEngine::Matrix4x4 matrix;
    matrix.m03 = 5.0f;
    record.set_transform(matrix);
    EXPECT_EQ(5.0f, record.m_Transform.m03);
}
// Threads that ask for their first instance identifiers at once each read the right one; the offset
// the engine gives is kept, and later calls do not ask again.
TEST_F(ObjectFakeTest, RacingFirstInstanceIDLookupsAgreeOnTheOffset)
{
    Object::s_InstanceIDOffset = -1;
    constexpr int kInstanceIDThreads = 4;
    int32_t natives[kInstanceIDThreads] = {11, 22, 33, 44};
    Object* handles[kInstanceIDThreads] = {}; // on the stack, so the collector sees them
    for (int t = 0; t < kInstanceIDThreads; ++t)
        handles[t] = Handle<Object>(&natives[t]);
    int32_t seen[kInstanceIDThreads] = {};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kInstanceIDThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                scriptrt::Thread* thread = scriptrt::ThreadAttach(scriptrt::DomainGet());
                ++ready;
                while (ready.load() < kInstanceIDThreads)
                {
                }
                seen[t] = handles[t]->GetInstanceID();
                scriptrt::ThreadDetach(thread);
            });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kInstanceIDThreads; ++t)
        EXPECT_EQ(natives[t], seen[t]);
    EXPECT_EQ(0, Object::s_InstanceIDOffset);
    const int asked = scriptingapifakes::s_FakeInstanceIDOffsetAsked.load();
    EXPECT_GE(asked, 1);
    EXPECT_LE(asked, kInstanceIDThreads);
    EXPECT_EQ(11, handles[0]->GetInstanceID());
    EXPECT_EQ(asked, scriptingapifakes::s_FakeInstanceIDOffsetAsked.load());
}
} // namespace objectfaketests
