// The attribute queries the engine makes of behaviour classes, over classes of this file's own
// assembly, and the small attribute and record types they read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/DrivenPropertyTracker.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"

namespace attributehelperfaketests
{
using scriptrt::ManagedObject;
using VantoEngine::AttributeHelperEngine;
using VantoEngine::NovaBehaviour;
using VantoEngine::RequiredComponents;
using VantoEngine::SystemTypeOf;

constexpr const char* kAttributeQueryAssembly = "AttributeQueryFakeTests.dll";

// Component types the attributes name.
class NeedA : public VantoEngine::Behaviour
{
    SCRIPTRT_MANAGED_CLASS(NeedA)
};
class NeedB : public VantoEngine::Behaviour
{
    SCRIPTRT_MANAGED_CLASS(NeedB)
};
class NeedC : public VantoEngine::Behaviour
{
    SCRIPTRT_MANAGED_CLASS(NeedC)
};

// Direct child of NovaBehaviour with one attribute naming one type: the three-slot shortcut.
class RequiresOne : public NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RequiresOne)
};
// Subclass adding its own: the list path, its own types first.
class RequiresMore : public RequiresOne
{
    SCRIPTRT_MANAGED_CLASS(RequiresMore)
};
// No attribute of its own, under a class with none.
class PlainBase : public NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PlainBase)
};
// One attribute, but its base is not NovaBehaviour: the list path.
class RequiresBelowPlain : public PlainBase
{
    SCRIPTRT_MANAGED_CLASS(RequiresBelowPlain)
};
// Two attributes on one class: the list path in attribute order.
class RequiresTwice : public NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RequiresTwice)
};

// B and C both disallow multiple inclusion; D inherits it without declaring it.
class SingleB : public NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SingleB)
};
// Repeats the attribute that its base already carries, so a walk that stopped at the first carrier
// would answer SingleC where the test expects SingleB.
class SingleC : public SingleB
{
    SCRIPTRT_MANAGED_CLASS(SingleC)
};
// Carries nothing itself, so the right answer can only come from walking up past the class that
// was asked about.
class SingleD : public SingleC
{
    SCRIPTRT_MANAGED_CLASS(SingleD)
};

// Execution order on a base, overridden below it.
class OrderedBase : public NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(OrderedBase)
};
// Declares no order, so the -50 expected for it can only come from OrderedBase.
class OrderedInherits : public OrderedBase
{
    SCRIPTRT_MANAGED_CLASS(OrderedInherits)
};
// Both this class and its base declare an order; the class's own must be met first for the 25 to
// win over -50.
class OrderedOwn : public OrderedBase
{
    SCRIPTRT_MANAGED_CLASS(OrderedOwn)
};

// The three component types stay without attributes, since they serve only as values inside
// RequiredComponents. In this and the other registrations the last argument names the same base as
// the C++ class above does; keep the two in step when a base changes.
SCRIPTRT_CLASS(NeedA, kAttributeQueryAssembly, "AttributeQueries", "NeedA", VantoEngine::Behaviour) {}
SCRIPTRT_CLASS(NeedB, kAttributeQueryAssembly, "AttributeQueries", "NeedB", VantoEngine::Behaviour) {}
SCRIPTRT_CLASS(NeedC, kAttributeQueryAssembly, "AttributeQueries", "NeedC", VantoEngine::Behaviour) {}
SCRIPTRT_CLASS(RequiresOne, kAttributeQueryAssembly, "AttributeQueries", "RequiresOne", NovaBehaviour)
{
    // The factory passes one type, which leaves the second and third slots null: the case where
    // the shortcut must answer {NeedA, null, null}.
    c.Attribute(RequiredComponents::StaticClass(), [] { return RequiredComponents::New(SystemTypeOf<NeedA>()); });
    // An attribute without arguments needs no factory. RequiresMore does not repeat it, so the
    // editor query for that class has to find it here.
    c.Attribute(VantoEngine::EditorScript::StaticClass());
}
SCRIPTRT_CLASS(RequiresMore, kAttributeQueryAssembly, "AttributeQueries", "RequiresMore", RequiresOne)
{
    // The null sits in the middle slot on purpose: the list path must close the gap and give
    // NeedB, NeedC, not merely cut off nulls at the end.
    c.Attribute(RequiredComponents::StaticClass(),
                [] { return RequiredComponents::New(SystemTypeOf<NeedB>(), nullptr, SystemTypeOf<NeedC>()); });
}
SCRIPTRT_CLASS(PlainBase, kAttributeQueryAssembly, "AttributeQueries", "PlainBase", NovaBehaviour) {}
SCRIPTRT_CLASS(RequiresBelowPlain, kAttributeQueryAssembly, "AttributeQueries", "RequiresBelowPlain", PlainBase)
{
    // The same attribute as on RequiresOne, so a difference between the two results comes from the
    // base class alone.
    c.Attribute(RequiredComponents::StaticClass(), [] { return RequiredComponents::New(SystemTypeOf<NeedA>()); });
}
SCRIPTRT_CLASS(RequiresTwice, kAttributeQueryAssembly, "AttributeQueries", "RequiresTwice", NovaBehaviour)
{
    // The types are deliberately out of alphabetical order, so the expected NeedC, NeedA, NeedB
    // shows that the result follows slots first and attributes second, without sorting.
    c.Attribute(RequiredComponents::StaticClass(),
                [] { return RequiredComponents::New(SystemTypeOf<NeedC>(), SystemTypeOf<NeedA>()); });
    c.Attribute(RequiredComponents::StaticClass(), [] { return RequiredComponents::New(SystemTypeOf<NeedB>()); });
}
SCRIPTRT_CLASS(SingleB, kAttributeQueryAssembly, "AttributeQueries", "SingleB", NovaBehaviour)
{
    c.Attribute(VantoEngine::DisallowMultipleInclusion::StaticClass());
}
SCRIPTRT_CLASS(SingleC, kAttributeQueryAssembly, "AttributeQueries", "SingleC", SingleB)
{
    // The second declaration in the same chain; with only the one on SingleB, the nearest and the
    // most basic carrier would be the same class.
    c.Attribute(VantoEngine::DisallowMultipleInclusion::StaticClass());
}
SCRIPTRT_CLASS(SingleD, kAttributeQueryAssembly, "AttributeQueries", "SingleD", SingleC) {}
SCRIPTRT_CLASS(OrderedBase, kAttributeQueryAssembly, "AttributeQueries", "OrderedBase", NovaBehaviour)
{
    // A negative order differs from the 0 that stands for no attribute, and it also shows that the
    // sign survives the query.
    c.Attribute(VantoEngine::DefaultExecutionOrder::StaticClass(),
                [] { return VantoEngine::DefaultExecutionOrder::New(-50); });
}
SCRIPTRT_CLASS(OrderedInherits, kAttributeQueryAssembly, "AttributeQueries", "OrderedInherits", OrderedBase) {}
SCRIPTRT_CLASS(OrderedOwn, kAttributeQueryAssembly, "AttributeQueries", "OrderedOwn", OrderedBase)
{
    // Positive where the base is negative, so the result tells which of the two attributes was
    // read.
    c.Attribute(VantoEngine::DefaultExecutionOrder::StaticClass(),
                [] { return VantoEngine::DefaultExecutionOrder::New(25); });
}

class AttributeHelperFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    // The required types, null entries as null; "null" for no array.
    template <class T> static std::vector<ManagedObject*> Required(bool& isNull)
    {
        // Copies the managed array into a vector, so that one EXPECT_EQ can compare length, order
        // and null entries together.
        scriptrt::Array* types = AttributeHelperEngine::GetRequiredComponents(SystemTypeOf<T>());
        // The flag is needed because a null array and an array of length 0 both come back as an
        // empty vector.
        isNull = types == nullptr;
        std::vector<ManagedObject*> listed;
        // The null test must stay in front of Length(), because the loop condition is evaluated
        // even when the query gave no array.
        for (size_t i = 0; types != nullptr && i < types->Length(); ++i)
            listed.push_back(types->At<ManagedObject*>(i));
        return listed;
    }
};

// Runs the two ways of building the result side by side: three fixed slots for a lone attribute
// directly below NovaBehaviour, and a gathered list without nulls for the other shapes.
TEST_F(AttributeHelperFakeTest, RequiredComponentsShortcutKeepsNullSlotsAndTheListPathDropsThem)
{
    bool isNull = false;
    // The expectations compare pointers, so they rely on SystemTypeOf giving the same object for a
    // class on each call.
    ManagedObject* a = SystemTypeOf<NeedA>();
    ManagedObject* b = SystemTypeOf<NeedB>();
    ManagedObject* c = SystemTypeOf<NeedC>();
    // One attribute and NovaBehaviour as direct base: the length stays 3 although only one slot is
    // filled.
    EXPECT_EQ((std::vector<ManagedObject*>{a, nullptr, nullptr}), Required<RequiresOne>(isNull));
    // The class's own slots {b, null, c} shrink to b, c, and then a follows from RequiresOne,
    // whose two null slots are dropped here as well.
    EXPECT_EQ((std::vector<ManagedObject*>{b, c, a}), Required<RequiresMore>(isNull));
    // A single type gives length 1, not 3, because PlainBase stands between the class and
    // NovaBehaviour.
    EXPECT_EQ(std::vector<ManagedObject*>{a}, Required<RequiresBelowPlain>(isNull));
    // The first attribute gives c, a and the second gives b; their empty slots leave no gaps.
    EXPECT_EQ((std::vector<ManagedObject*>{c, a, b}), Required<RequiresTwice>(isNull));
    // This call must come directly before the check of isNull, as each call of Required overwrites
    // the flag. Together the two lines prove a null array, not one of length 0.
    EXPECT_TRUE(Required<PlainBase>(isNull).empty());
    EXPECT_TRUE(isNull);
    EXPECT_EQ(nullptr, AttributeHelperEngine::GetRequiredComponents(nullptr));
    // The array holds System.Type objects, as the engine reads them.
    scriptrt::Array* types = AttributeHelperEngine::GetRequiredComponents(SystemTypeOf<RequiresOne>());
    // Looks at the array's own class for its declared element type, which the pointers inside the
    // array could not reveal.
    EXPECT_EQ("Type", scriptrt::ObjectGetClass(types)->elementClass->name);
}

TEST_F(AttributeHelperFakeTest, DisallowingParentIsTheMostBasicClassThatCarriesIt)
{
    // SingleC and SingleB both carry the attribute, and the one nearer to NovaBehaviour is the
    // answer.
    EXPECT_EQ(SystemTypeOf<SingleB>(),
              AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(SystemTypeOf<SingleC>()));
    // Starting one class lower, at a class without the attribute, must not change the answer.
    EXPECT_EQ(SystemTypeOf<SingleB>(),
              AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(SystemTypeOf<SingleD>()));
    // A chain without the attribute and a missing type give the same null, so a caller cannot tell
    // the two apart.
    EXPECT_EQ(nullptr, AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(SystemTypeOf<PlainBase>()));
    EXPECT_EQ(nullptr, AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(nullptr));
}

TEST_F(AttributeHelperFakeTest, EditorScriptAndExecutionOrderFollowTheChain)
{
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(SystemTypeOf<RequiresOne>()));
    // True only through RequiresOne, since RequiresMore declares just its required components.
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(SystemTypeOf<RequiresMore>()));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(SystemTypeOf<PlainBase>()));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(nullptr));

    EXPECT_EQ(-50, AttributeHelperEngine::GetDefaultExecutionOrderFor(SystemTypeOf<OrderedBase>()));
    EXPECT_EQ(-50, AttributeHelperEngine::GetDefaultExecutionOrderFor(SystemTypeOf<OrderedInherits>()));
    EXPECT_EQ(25, AttributeHelperEngine::GetDefaultExecutionOrderFor(SystemTypeOf<OrderedOwn>()));
    // 0 is also what a class declaring order 0 would give; FindAttributeOfType, checked below, can
    // tell the two cases apart by its null.
    EXPECT_EQ(0, AttributeHelperEngine::GetDefaultExecutionOrderFor(SystemTypeOf<PlainBase>()));
    EXPECT_EQ(0, AttributeHelperEngine::GetDefaultExecutionOrderFor(nullptr));

    // The lookup behind it: the class's own attribute or an inherited one, typed; none without.
    auto* own =
        AttributeHelperEngine::FindAttributeOfType<VantoEngine::DefaultExecutionOrder>(SystemTypeOf<OrderedOwn>());
    // An ASSERT ends the test here, so the next line does not read through a null pointer.
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(25, own->get_order());
    auto* inherited =
        AttributeHelperEngine::FindAttributeOfType<VantoEngine::DefaultExecutionOrder>(SystemTypeOf<OrderedInherits>());
    ASSERT_NE(nullptr, inherited);
    // The same attribute class as above but with the base's value: the lookup went on to
    // OrderedBase after finding nothing on the class itself.
    EXPECT_EQ(-50, inherited->get_order());
    EXPECT_EQ(nullptr, AttributeHelperEngine::FindAttributeOfType<VantoEngine::DefaultExecutionOrder>(
                           SystemTypeOf<PlainBase>()));
    EXPECT_EQ(nullptr, AttributeHelperEngine::FindAttributeOfType<VantoEngine::DefaultExecutionOrder>(nullptr));
}

// The engine calls the queries by name through the runtime, with a System.Type argument.
TEST_F(AttributeHelperFakeTest, EngineFindsTheQueriesByName)
{
    scriptrt::Class* helper =
        scriptrt::ClassFromName(scriptrt::OpenAssembly("VantoEngine.dll"), "VantoEngine", "AttributeHelperEngine");
    ASSERT_NE(nullptr, helper);
    // The 1 is the parameter count of the method searched for.
    const scriptrt::Method* order = scriptrt::ClassGetMethodFromName(helper, "GetDefaultExecutionOrderFor", 1);
    ASSERT_NE(nullptr, order);
    // A reference argument goes into the array as the object pointer itself, not as the address of
    // a variable that holds it.
    void* arguments[] = {SystemTypeOf<OrderedOwn>()};
    ManagedObject* exception = nullptr;
    // The instance is null because the query is static. Its int32_t result comes back boxed in an
    // object.
    ManagedObject* boxed = scriptrt::RuntimeInvoke(order, nullptr, arguments, &exception);
    // Checked before the result is used, since an exception would leave no number to unbox.
    ASSERT_EQ(nullptr, exception);
    // Unboxing gives the address of the value inside the object, hence the cast to a pointer and
    // the read through it.
    EXPECT_EQ(25, *static_cast<int32_t*>(scriptrt::ObjectUnbox(boxed)));
}

TEST_F(AttributeHelperFakeTest, AttributeConstructorsSetTheirDefaults)
{
    auto* item = VantoEngine::ComponentCommandMenuItem::New(scriptrt::StringNew("Execute"));
    EXPECT_EQ("Execute", scriptrt::StringToUTF8(item->menuItem));
    EXPECT_FALSE(item->validate);
    // Differs from the field's initial 0, so it can only be there if the constructor wrote it.
    EXPECT_EQ(1000000, item->priority);
    item = VantoEngine::ComponentCommandMenuItem::New(scriptrt::StringNew("Reset"), true);
    EXPECT_TRUE(item->validate);
    // The two-argument form also has to fill in the priority; without that it would stay 0.
    EXPECT_EQ(1000000, item->priority);

    // A menu entry with a path only has order 0, also when the runtime runs its constructor.
    using VantoEngine::ComponentMenuEntry;
    auto* entry = ComponentMenuEntry::New(scriptrt::StringNew("Event/Event System"));
    EXPECT_EQ("Event/Event System", scriptrt::StringToUTF8(entry->m_MenuPath));
    EXPECT_EQ(0, entry->m_Order);
    entry = ComponentMenuEntry::New(scriptrt::StringNew("UI/Button"), 30);
    EXPECT_EQ("UI/Button", scriptrt::StringToUTF8(entry->m_MenuPath));
    EXPECT_EQ(30, entry->m_Order);
    // ObjectNew only allocates, which leaves the constructor to be invoked separately below.
    auto* declared = static_cast<ComponentMenuEntry*>(scriptrt::ObjectNew(ComponentMenuEntry::StaticClass()));
    // Planting 35 first makes the later 0 meaningful: the path-only constructor must write the
    // order, not just leave the field alone.
    declared->m_Order = 35;
    // Both constructors are registered as ".ctor"; asking for one parameter selects the form that
    // takes only the path.
    const scriptrt::Method* pathOnly = scriptrt::ClassGetMethodFromName(ComponentMenuEntry::StaticClass(), ".ctor", 1);
    ASSERT_NE(nullptr, pathOnly);
    void* pathArgument[] = {scriptrt::StringNew("UI/Dropdown")};
    ManagedObject* raised = nullptr;
    // The object from ObjectNew is passed as the instance, so the constructor fills it in place
    // and its fields can be read directly afterwards.
    scriptrt::RuntimeInvoke(pathOnly, declared, pathArgument, &raised);
    ASSERT_EQ(nullptr, raised);
    EXPECT_EQ("UI/Dropdown", scriptrt::StringToUTF8(declared->m_MenuPath));
    EXPECT_EQ(0, declared->m_Order);

    // Built by the runtime as a declaration without arguments builds it: the constructor runs.
    auto* marker = static_cast<VantoEngine::InspectorIntegerMarker*>(
        scriptrt::ObjectNew(VantoEngine::InspectorIntegerMarker::StaticClass()));
    ManagedObject* exception = nullptr;
    // Calls the constructor without parameters. Without this step value would still be 0.
    scriptrt::ObjectInit(marker, &exception);
    EXPECT_EQ(1, marker->value);

    // The tracker records nothing and reads nothing, a null transform included.
    VantoEngine::DrivenPropertyTracker tracker;
    tracker.Add(nullptr, nullptr, VantoEngine::DrivenProperties::All);
    tracker.Clear();
    // An empty call list means that neither Add nor Clear left a call recorded on the fake engine.
    EXPECT_TRUE(scriptingapifakes::s_FakeEngine.calls.empty());
}
} // namespace attributehelperfaketests
