// Custom attributes as instances: built by their factory on the first lookup, kept, and found per
// class or with the base classes' after the class's own, each in declaration order.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace attributeinstancetests
{
using scriptrt::ManagedObject;

class Marked : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(Marked)
public:
    int32_t value = 0;
    void Construct() { value = -1; } // the constructor a use without arguments runs
};
class MarkedMore : public Marked
{
    SCRIPTRT_MANAGED_CLASS(MarkedMore)
};
class Other : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(Other)
};

// Looked up first by racing threads.
class AttributeRaced : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AttributeRaced)
};

class AttributeBase : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AttributeBase)
};
class AttributeDerived : public AttributeBase
{
    SCRIPTRT_MANAGED_CLASS(AttributeDerived)
};

// Counted from racing threads too.
std::atomic<int> s_AttributeInstanceFactoryRuns{0};

ManagedObject* MakeMarkedSeven()
{
    ++s_AttributeInstanceFactoryRuns;
    auto* made = static_cast<Marked*>(scriptrt::ObjectNew(Marked::StaticClass()));
    made->value = 7;
    return made;
}

constexpr const char* kAttributeInstanceAssembly = "AttributeInstanceTests.dll";
SCRIPTRT_CLASS(Marked, kAttributeInstanceAssembly, "Attributes", "Marked", scriptrt::Attribute)
{
    c.AddMethod<&Marked::Construct>(".ctor");
}
SCRIPTRT_CLASS(MarkedMore, kAttributeInstanceAssembly, "Attributes", "MarkedMore", Marked) {}
SCRIPTRT_CLASS(Other, kAttributeInstanceAssembly, "Attributes", "Other", scriptrt::Attribute) {}
SCRIPTRT_CLASS(AttributeRaced, kAttributeInstanceAssembly, "Attributes", "AttributeRaced", ManagedObject)
{
    c.Attribute(Marked::StaticClass(), &MakeMarkedSeven);
}
SCRIPTRT_CLASS(AttributeBase, kAttributeInstanceAssembly, "Attributes", "AttributeBase", ManagedObject)
{
    c.Attribute(Marked::StaticClass(), &MakeMarkedSeven);
}
SCRIPTRT_CLASS(AttributeDerived, kAttributeInstanceAssembly, "Attributes", "AttributeDerived", AttributeBase)
{
    c.Attribute(Other::StaticClass());
    c.Attribute(Marked::StaticClass());
    c.Attribute(MarkedMore::StaticClass());
}

// Methods: a virtual one with an attribute, its override with another, a private helper of the base
// that a derived class's lookup must not find, and a static method that no instance lookup finds.
class MethodBase : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(MethodBase)
public:
    virtual void Draw() {}
    void Hidden() {}
    static void Shared() {}
};
class MethodDerived final : public MethodBase
{
    SCRIPTRT_MANAGED_CLASS(MethodDerived)
public:
    void Draw() override {}
};
constexpr uint32_t kAttributeVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
SCRIPTRT_CLASS(MethodBase, kAttributeInstanceAssembly, "Attributes", "MethodBase", ManagedObject)
{
    c.AddMethod<&MethodBase::Draw>("Draw", kAttributeVirtual).attributes.push_back(Marked::StaticClass());
    c.AddMethod<&MethodBase::Hidden>("Hidden", 0x1); // private
    c.AddMethod<&MethodBase::Shared>("Shared");
}
SCRIPTRT_CLASS(MethodDerived, kAttributeInstanceAssembly, "Attributes", "MethodDerived", MethodBase)
{
    c.AddMethod<&MethodDerived::Draw>("Draw", kAttributeVirtual).attributes.push_back(Other::StaticClass());
}

std::vector<ManagedObject*> Found(scriptrt::Class* klass, const scriptrt::Class* attribute, bool inherit)
{
    scriptrt::Array* found = scriptrt::ClassGetCustomAttributes(klass, attribute, inherit);
    std::vector<ManagedObject*> objects;
    for (size_t i = 0; i < found->Length(); ++i)
        objects.push_back(found->At<ManagedObject*>(i));
    return objects;
}

TEST(AttributeInstanceTest, FoundInDeclarationOrderOwnBeforeInherited)
{
    scriptrt::Initialize();
    scriptrt::Class* derived = AttributeDerived::StaticClass();
    const std::vector<ManagedObject*> own = Found(derived, nullptr, false);
    ASSERT_EQ(3u, own.size());
    EXPECT_EQ(Other::StaticClass(), scriptrt::ObjectGetClass(own[0]));
    EXPECT_EQ(Marked::StaticClass(), scriptrt::ObjectGetClass(own[1]));
    EXPECT_EQ(-1, static_cast<Marked*>(own[1])->value); // built by its constructor
    EXPECT_EQ(MarkedMore::StaticClass(), scriptrt::ObjectGetClass(own[2]));

    // Filtered by class (derived attribute classes included), then with the base's.
    const std::vector<ManagedObject*> marked = Found(derived, Marked::StaticClass(), true);
    ASSERT_EQ(3u, marked.size());
    EXPECT_EQ(own[1], marked[0]);
    EXPECT_EQ(own[2], marked[1]);
    EXPECT_EQ(7, static_cast<Marked*>(marked[2])->value); // the base's, built by its factory
    EXPECT_TRUE(Found(AttributeBase::StaticClass(), Other::StaticClass(), true).empty());
}

TEST(AttributeInstanceTest, EachUseIsBuiltOnceAndSurvivesCollections)
{
    scriptrt::Initialize();
    const std::vector<ManagedObject*> first = Found(AttributeBase::StaticClass(), nullptr, false);
    const int runs = s_AttributeInstanceFactoryRuns;
    if (scriptrt::CollectionEnabled())
        scriptrt::CollectFull();
    const std::vector<ManagedObject*> again = Found(AttributeBase::StaticClass(), nullptr, false);
    EXPECT_EQ(first, again);
    EXPECT_EQ(runs, s_AttributeInstanceFactoryRuns);
    EXPECT_EQ(7, static_cast<Marked*>(again[0])->value);
}

// Threads that look an attribute up for the first time at once all get the one instance kept.
TEST(AttributeInstanceTest, RacingFirstLookupsShareOneInstance)
{
    scriptrt::Initialize();
    constexpr int kLookupThreads = 4;
    std::atomic<int> ready{0};
    std::vector<uint32_t> handles(kLookupThreads, 0); // the instance each thread saw, held by a handle
    std::vector<std::thread> threads;
    for (int t = 0; t < kLookupThreads; ++t)
        threads.emplace_back(
            [&ready, &handles, t]
            {
                scriptrt::Thread* thread = scriptrt::ThreadAttach(scriptrt::DomainGet());
                ++ready;
                while (ready.load() < kLookupThreads)
                {
                }
                scriptrt::Array* found =
                    scriptrt::ClassGetCustomAttributes(AttributeRaced::StaticClass(), nullptr, false);
                handles[t] = scriptrt::GCHandleNew(found->At<ManagedObject*>(0));
                scriptrt::ThreadDetach(thread);
            });
    for (std::thread& thread : threads)
        thread.join();
    const std::vector<ManagedObject*> kept = Found(AttributeRaced::StaticClass(), nullptr, false);
    ASSERT_EQ(1u, kept.size());
    for (uint32_t handle : handles)
    {
        EXPECT_EQ(kept[0], scriptrt::GCHandleGetTarget(handle));
        scriptrt::GCHandleFree(handle);
    }
}
} // namespace attributeinstancetests

namespace attributeinstancetests
{
TEST(AttributeInstanceTest, MethodAttributesFollowTheOverriddenMethods)
{
    scriptrt::Initialize();
    const scriptrt::Method* draw = scriptrt::ClassGetInstanceMethod(MethodDerived::StaticClass(), "Draw");
    ASSERT_NE(nullptr, draw);
    EXPECT_EQ(MethodDerived::StaticClass(), draw->klass);
    scriptrt::Array* own = scriptrt::MethodGetCustomAttributes(draw, nullptr, false);
    ASSERT_EQ(1u, own->Length());
    EXPECT_EQ(Other::StaticClass(), scriptrt::ObjectGetClass(own->At<ManagedObject*>(0)));
    scriptrt::Array* inherited = scriptrt::MethodGetCustomAttributes(draw, nullptr, true);
    ASSERT_EQ(2u, inherited->Length());
    EXPECT_EQ(Marked::StaticClass(), scriptrt::ObjectGetClass(inherited->At<ManagedObject*>(1)));
    EXPECT_EQ(1u, scriptrt::MethodGetCustomAttributes(draw, Marked::StaticClass(), true)->Length());

    // Instance methods only; a base class's private one stays with the base.
    EXPECT_EQ(nullptr, scriptrt::ClassGetInstanceMethod(MethodDerived::StaticClass(), "Hidden"));
    EXPECT_NE(nullptr, scriptrt::ClassGetInstanceMethod(MethodBase::StaticClass(), "Hidden"));
    EXPECT_EQ(nullptr, scriptrt::ClassGetInstanceMethod(MethodBase::StaticClass(), "Shared"));
    EXPECT_EQ(nullptr, scriptrt::ClassGetInstanceMethod(MethodBase::StaticClass(), "Missing"));
}
} // namespace attributeinstancetests
