// The generic component, object and resource methods against the engine: what a caller gets when
// nothing is found, which active states a search sees, and how refusals and null sources show.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Scenes/Resources.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"
#include "Testing/LogCapture.h"

namespace genericmethodstests
{
using scriptingapitests::Raised;
using scriptrt::StringNew;
using VantoEngine::GameObject;
using VantoEngine::Object;
using VantoEngine::Transform;

// The class registration and the fixture's constructor both take this constant, so the probe is
// registered under the same assembly name that the fixture is given.
constexpr const char* kGenericMethodsAssembly = "GenericMethodsTests.dll";

// A script component to search for.
class GenericProbe final : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(GenericProbe)
};
SCRIPTRT_CLASS(GenericProbe, kGenericMethodsAssembly, "Game", "GenericProbe", VantoEngine::NovaBehaviour) {}

// Make builds named objects in a hierarchy and hands each to Track; Names turns a search result
// into plain names that can be compared as a whole.
class GenericMethodsTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    GenericMethodsTest() : ScriptingApiEngineTest(kGenericMethodsAssembly) {}

    GameObject* Make(const char* name, GameObject* parent = nullptr)
    {
        GameObject* made = GameObject::New(StringNew(name));
        // Track is given the native object, the global ::GameObject, and not the VantoEngine
        // wrapper of the same name, so the wrapper's native pointer is cast first.
        Track(*static_cast<::GameObject*>(made->GetNativePtr()));
        if (parent != nullptr)
            made->get_transform()->SetParent(parent->get_transform(), false);
        return made;
    }
    // Sorting makes the comparison independent of the order in which a search returns its hits.
    // Duplicates stay in, so a component reported twice would still fail a test. The array must
    // not be null, as its length is read unchecked.
    template <class T> static std::vector<std::string> Names(scriptrt::TypedArray<T*>* found)
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < found->Length(); ++i)
            names.push_back(scriptrt::StringToUTF8((*found)[i]->get_name()));
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(GenericMethodsTest, LookupsGiveNoneOrAnEmptyArrayAndADeadComponentRaises)
{
    GameObject* holder = Make("Holder");
    EXPECT_EQ(nullptr, holder->GetComponent<GenericProbe>());
    EXPECT_EQ(nullptr, holder->get_transform()->GetComponent<GenericProbe>());
    scriptrt::TypedArray<GenericProbe*>* none = holder->GetComponents<GenericProbe>();
    ASSERT_NE(nullptr, none) << "an empty array, not none";
    EXPECT_EQ(0u, none->Length());
    // Even with length 0 the array has to carry its element type, so its class is checked as well
    // as its count.
    EXPECT_EQ(GenericProbe::StaticClass(), scriptrt::ObjectGetClass(none)->elementClass);

    GenericProbe* probe = holder->AddComponent<GenericProbe>();
    ASSERT_NE(nullptr, probe);
    EXPECT_EQ(probe, holder->GetComponent<GenericProbe>());
    EXPECT_EQ(probe, holder->get_transform()->GetComponent<GenericProbe>());

    // The transform is fetched while the holder still lives, because the last check needs a
    // wrapper whose native object has since been destroyed.
    Transform* transform = holder->get_transform();
    Object::DestroyImmediate(holder);
    // rfind from position 0 can match only at the start, so a result of 0 means the raised text
    // begins with the exception's type; the message after it is left open.
    EXPECT_EQ(0u, Raised([&] { transform->GetComponent<GenericProbe>(); }).rfind("System.NullReferenceException", 0));
}

// Searches upwards leave out the components of inactive objects unless asked; searches downwards find
// the receiver's own component even when it is inactive, and skip a switched-off child with its subtree.
TEST_F(GenericMethodsTest, SearchesSeeTheActiveStatesTheirFlagAsksFor)
{
    GameObject* root = Make("Root");
    GameObject* middle = Make("Middle", root);
    GameObject* leaf = Make("Leaf", middle);
    for (GameObject* holder : {root, middle, leaf})
        holder->AddComponent<GenericProbe>();
    // Switching off Middle also makes Leaf inactive in the hierarchy, though Leaf's own flag is
    // untouched. Of the three probes only Root's is then active: a search up from Leaf gives one
    // name with false or no flag, and three with true.
    middle->SetActive(false);
    EXPECT_EQ((std::vector<std::string>{"Root"}), Names(leaf->GetComponentsInParent<GenericProbe>(false)));
    EXPECT_EQ((std::vector<std::string>{"Root"}), Names(leaf->GetComponentsInParent<GenericProbe>()));
    EXPECT_EQ((std::vector<std::string>{"Leaf", "Middle", "Root"}),
              Names(leaf->GetComponentsInParent<GenericProbe>(true)));
    EXPECT_EQ((std::vector<std::string>{"Leaf", "Middle", "Root"}),
              Names(leaf->get_transform()->GetComponentsInParent<GenericProbe>(true)));

    // The receiver itself, inactive: still found.
    GenericProbe* own = middle->GetComponentInChildren<GenericProbe>(false);
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(middle, own->get_gameObject());

    // Off is made before On, and Top has no probe of its own. A search that includes inactive
    // objects therefore meets Off first, while one that leaves them out must pass over Off and
    // UnderOff to reach On.
    GameObject* top = Make("Top");
    GameObject* off = Make("Off", top);
    GameObject* underOff = Make("UnderOff", off);
    GameObject* on = Make("On", top);
    off->AddComponent<GenericProbe>();
    underOff->AddComponent<GenericProbe>();
    on->AddComponent<GenericProbe>();
    off->SetActive(false);
    GenericProbe* found = top->GetComponentInChildren<GenericProbe>();
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(on, found->get_gameObject());
    EXPECT_EQ(on, top->get_transform()->GetComponentInChildren<GenericProbe>(false)->get_gameObject());
    EXPECT_EQ(off, top->GetComponentInChildren<GenericProbe>(true)->get_gameObject());
    auto* list = scriptrt::List<GenericProbe*>::New();
    top->get_transform()->GetComponentsInChildren<GenericProbe>(list);
    EXPECT_EQ(1, list->Count()) << "only On";
    // The list still holds one entry from the call before. Appending would give 1 + 3 = 4, so a
    // count of 3 shows that the old entry was dropped.
    top->GetComponentsInChildren<GenericProbe>(true, list);
    EXPECT_EQ(3, list->Count()) << "the list is replaced, not added to";
}

TEST_F(GenericMethodsTest, AComponentTheEngineRefusesGivesNoneAndAnErrorInTheLog)
{
    GameObject* holder = Make("Holder");
    LogCapture log;
    VantoEngine::NovaBehaviour* refused = nullptr;
    // refused starts as null and would stay null if the call raised, so the null check alone could
    // not tell the two apart; the "nothing raised" text shows that the call returned.
    EXPECT_EQ("nothing raised", Raised([&] { refused = holder->AddComponent<VantoEngine::NovaBehaviour>(); }));
    EXPECT_EQ(nullptr, refused);
    ASSERT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.Messages()[0].text.find("AddComponent with NovaBehaviour is not allowed"))
        << log.Messages()[0].text;
}

TEST_F(GenericMethodsTest, TypedCopiesCheckTheirSourceAndTakeTheirParent)
{
    const std::string nullSource = "System.ArgumentException: The Object you want to instantiate is null.";
    // A bare nullptr has no pointee type from which to choose the typed copy, so the cast supplies
    // it.
    EXPECT_EQ(nullSource, Raised([] { Object::Instantiate(static_cast<GameObject*>(nullptr)); }));
    GameObject* source = Make("Source");
    GameObject* parent = Make("Parent");

    GameObject* loose = Object::Instantiate(source, static_cast<Transform*>(nullptr), true);
    ASSERT_NE(nullptr, loose);
    Track(*static_cast<::GameObject*>(loose->GetNativePtr()));
    EXPECT_EQ(nullptr, loose->get_transform()->get_parent()) << "no parent: a plain copy";

    GameObject* child = Object::Instantiate(source, parent->get_transform());
    ASSERT_NE(nullptr, child);
    Track(*static_cast<::GameObject*>(child->GetNativePtr()));
    EXPECT_EQ(parent->get_transform(), child->get_transform()->get_parent());

    // Copying a Transform yields the copy's Transform, not its GameObject, which is why Track goes
    // through get_gameObject. With (1, 2, 3) requested, y has to read back as 2 under the parent.
    Transform* placed = Object::Instantiate(source->get_transform(), VantoEngine::Vector3{1.0f, 2.0f, 3.0f},
                                            VantoEngine::Quaternion::get_identity(), parent->get_transform());
    ASSERT_NE(nullptr, placed);
    Track(*static_cast<::GameObject*>(placed->get_gameObject()->GetNativePtr()));
    EXPECT_EQ(parent->get_transform(), placed->get_parent());
    EXPECT_FLOAT_EQ(2.0f, placed->get_position().y);
}

TEST_F(GenericMethodsTest, LoadingAllOfATypeFromAnEmptyPathGivesAnEmptyArray)
{
    scriptrt::TypedArray<VantoEngine::TextAsset*>* texts =
        VantoEngine::Resources::LoadAll<VantoEngine::TextAsset>(StringNew("Nothing/Here"));
    ASSERT_NE(nullptr, texts);
    EXPECT_EQ(0u, texts->Length());
    EXPECT_EQ(VantoEngine::TextAsset::StaticClass(), scriptrt::ObjectGetClass(texts)->elementClass);
}
} // namespace genericmethodstests
