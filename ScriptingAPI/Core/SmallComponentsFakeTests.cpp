// Sorting layers, spring joints and terrain forward to their natives; a spring joint made by script code
// is bound to no native joint.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptingAPI/Animation/StateMachineBehaviour.h"
#include "ScriptingAPI/Core/SortingLayer.h"
#include "ScriptingAPI/Core/Terrain.h"
#include "ScriptingAPI/Physics/SpringJoint.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"

namespace smallcomponentsfaketests
{
using VantoEngine::SortingLayer;
using VantoEngine::SpringJoint;
using VantoEngine::StateMachineBehaviour;
using VantoEngine::Terrain;

// Filled by the fake setters in call order, which lets one comparison check values, order and
// binding together.
std::vector<std::string> s_SmallCalls;

// Multiplying by ten keeps the result distinct from the id, so returning the argument unchanged
// would fail the test.
int32_t FakeLayerValue(int32_t id)
{
    return id * 10;
}
// The template letter tags each log entry, so one body serves four setters and a call that reaches
// the wrong native shows up. For 's' and 2.0 on an object without a native pointer the entry is
// "s=2.000000 unbound".
template <char kName> void FakeSetFloat(scriptrt::ManagedObject* self, float value)
{
    s_SmallCalls.push_back(
        std::string(1, kName) + "=" + std::to_string(value) +
        (static_cast<VantoEngine::Object*>(self)->GetNativePtr() == nullptr ? " unbound" : " bound"));
}

class SmallComponentsFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        s_SmallCalls.clear();
        // The cast drops the function's type, so nothing checks a fake's parameters against what
        // the caller passes; they have to be kept in step by hand.
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        // Names are registered without a parameter list, while the bindings spell one out, as in
        // "(System.Int32)".
        add("VantoEngine.SortingLayer::GetLayerValueFromID", &FakeLayerValue);
        add("VantoEngine.SpringJoint::set_spring", &FakeSetFloat<'s'>);
        add("VantoEngine.SpringJoint::set_damper", &FakeSetFloat<'d'>);
        add("VantoEngine.SpringJoint::set_maxDistance", &FakeSetFloat<'m'>);
        add("VantoEngine.Terrain::set_detailObjectDensity", &FakeSetFloat<'t'>);
    }
};

TEST_F(SmallComponentsFakeTest, SettersAndTheLayerQueryReachTheirNatives)
{
    EXPECT_EQ(70, SortingLayer::GetLayerValueFromID(7));
    SpringJoint* joint = SpringJoint::New();
    // A joint with no native object converts to false, yet the setters below still reach their
    // natives.
    EXPECT_FALSE(VantoEngine::Object::op_Implicit(joint));
    joint->set_spring(2.0f);
    joint->set_damper(0.5f);
    joint->set_maxDistance(4.0f);
    // The fake only tests the native pointer for null, so the list's address is enough to make
    // this terrain count as bound.
    Handle<Terrain>(&s_SmallCalls)->set_detailObjectDensity(0.25f);
    EXPECT_EQ((std::vector<std::string>{"s=2.000000 unbound", "d=0.500000 unbound", "m=4.000000 unbound",
                                        "t=0.250000 bound"}),
              s_SmallCalls);
}

TEST_F(SmallComponentsFakeTest, StateMachineBehaviourHasTwoOverloadsOfEachOfTheSevenMessages)
{
    const scriptrt::Class* klass = StateMachineBehaviour::StaticClass();
    for (const char* name : {"OnStateEnter", "OnStateUpdate", "OnStateExit", "OnStateMove", "OnStateIK",
                             "OnStateMachineEnter", "OnStateMachineExit"})
    {
        int overloads = 0;
        // Counts methods by name alone, so the parameters of the two overloads are not checked.
        for (const scriptrt::Method* method : klass->methods)
            overloads += method->name == name ? 1 : 0;
        EXPECT_EQ(2, overloads) << name;
    }
}
} // namespace smallcomponentsfaketests
