// Preferences, quality settings, the projector, JSON conversion, layer masks and curve keys over fake
// natives: the scripting-side rules around each call.

#include <gtest/gtest.h>

#include <string>

#include "ScriptingAPI/Animation/Keyframe.h"
#include "ScriptingAPI/Core/LayerMask.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Projector.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "ScriptingAPI/Serialization/JsonUtility.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "ScriptingAPI/Settings/QualitySettings.h"

namespace smallsettingsfaketests
{
using scriptingapifakes::ScriptingApiFakeTest;
using scriptingapitests::Raised;
using scriptrt::ManagedObject;
using scriptrt::String;
using scriptrt::StringNew;
using VantoEngine::PlayerPrefs;

// What the fakes answer and saw, per test.
struct SmallSettingsFakes
{
    // Answer of all three fake setters; a test sets it to false to play a store that refuses.
    bool storeAccepts = true;
    // Counts calls across the three setters together, which is how a retry would show up.
    int setCalls = 0;
    // Starts as true so that the check for a non-null default can only pass if the fake getter
    // really ran.
    bool getStringDefaultWasNull = true;
    ManagedObject* json = nullptr;          // what FromJson answers
    ManagedObject* jsonTypeAsked = nullptr; // the System.Type it was given
    VantoEngine::Material* material = nullptr;
};
// Global because the natives are plain functions and have no other way to reach a test's state.
SmallSettingsFakes s_SmallSettingsFakes;

bool SmallSettingsTrySetInt(String*, int32_t)
{
    ++s_SmallSettingsFakes.setCalls;
    return s_SmallSettingsFakes.storeAccepts;
}
bool SmallSettingsTrySetFloat(String*, float)
{
    ++s_SmallSettingsFakes.setCalls;
    return s_SmallSettingsFakes.storeAccepts;
}
bool SmallSettingsTrySetString(String*, String*)
{
    ++s_SmallSettingsFakes.setCalls;
    return s_SmallSettingsFakes.storeAccepts;
}
// Answers like a store without the key, so a test sees exactly the default that the wrapper sent
// down.
int32_t SmallSettingsGetInt(String*, int32_t fallback)
{
    return fallback;
}
float SmallSettingsGetFloat(String*, float fallback)
{
    return fallback;
}
// Records whether the default was null as well as returning it, since a null result alone wouldn't
// say what the wrapper had passed.
String* SmallSettingsGetString(String*, String* fallback)
{
    s_SmallSettingsFakes.getStringDefaultWasNull = fallback == nullptr;
    return fallback;
}
// Ignores the text and answers with the prepared object, even one of the wrong class, which lets a
// test drive the cast that follows the native.
ManagedObject* SmallSettingsFromJson(String*, ManagedObject* type)
{
    s_SmallSettingsFakes.jsonTypeAsked = type;
    return s_SmallSettingsFakes.json;
}
VantoEngine::Material* SmallSettingsProjectorMaterial(VantoEngine::Projector*)
{
    return s_SmallSettingsFakes.material;
}

// Puts the fakes in place of the engine's natives on top of the shared fake engine, and resets
// their state on both sides of a test.
class SmallSettingsFakeTest : public ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        // Takes a function of any signature and erases its type, so the compiler doesn't compare a
        // fake with its binding. A fake's parameters and result must be kept equal to the
        // InternalCall declaration by hand.
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        // Registered by class and method only, while the bindings ask with a parameter list as
        // well.
        add("VantoEngine.PlayerPrefs::TrySetInt", &SmallSettingsTrySetInt);
        add("VantoEngine.PlayerPrefs::TrySetFloat", &SmallSettingsTrySetFloat);
        // The doubled Set matches the name that the string setter's binding asks for.
        add("VantoEngine.PlayerPrefs::TrySetSetString", &SmallSettingsTrySetString);
        add("VantoEngine.PlayerPrefs::GetInt", &SmallSettingsGetInt);
        add("VantoEngine.PlayerPrefs::GetFloat", &SmallSettingsGetFloat);
        add("VantoEngine.PlayerPrefs::GetString", &SmallSettingsGetString);
        add("VantoEngine.JsonUtility::FromJson", &SmallSettingsFromJson);
        add("VantoEngine.Projector::get_material", &SmallSettingsProjectorMaterial);
        s_SmallSettingsFakes = SmallSettingsFakes{};
    }
    void TearDown() override
    {
        // Drops the managed object pointers before the base class tears down, so none of them
        // carries over into the next test.
        s_SmallSettingsFakes = SmallSettingsFakes{};
        ScriptingApiFakeTest::TearDown();
    }
};

// Runs the setters first against a store that accepts and then against one that refuses, with the
// call counter running through both halves.
TEST_F(SmallSettingsFakeTest, ARefusedStoreRaisesPlayerPrefsExceptionFromEachSetter)
{
    String* key = StringNew("level");
    PlayerPrefs::SetInt(key, 3);
    PlayerPrefs::SetFloat(key, 0.5f);
    PlayerPrefs::SetString(key, StringNew("x"));
    EXPECT_EQ(3, s_SmallSettingsFakes.setCalls);

    s_SmallSettingsFakes.storeAccepts = false;
    // Raised gives the exception as its full class name, a colon and the message, so this one
    // comparison checks both the class and the text.
    const std::string expected =
        std::string("VantoEngine.PlayerPrefsException: ") + VantoEngine::kPlayerPrefsRefusedMessage;
    EXPECT_EQ(expected, Raised([&] { PlayerPrefs::SetInt(key, 3); }));
    EXPECT_EQ(expected, Raised([&] { PlayerPrefs::SetFloat(key, 0.5f); }));
    EXPECT_EQ(expected, Raised([&] { PlayerPrefs::SetString(key, StringNew("x")); }));
    // Three accepted calls plus three refused ones make 6; a setter that tried again after a
    // refusal would push the count higher.
    EXPECT_EQ(6, s_SmallSettingsFakes.setCalls); // one try each, nothing retried
    // Being a subclass of the base exception is what lets a general handler in script catch it.
    EXPECT_TRUE(scriptrt::ClassIsSubclassOf(VantoEngine::PlayerPrefsException::StaticClass(),
                                            scriptrt::Exception::StaticClass(), false));
}

TEST_F(SmallSettingsFakeTest, ShortGettersPassZeroAndTheEmptyTextAsDefaults)
{
    String* key = StringNew("missing");
    EXPECT_EQ(0, PlayerPrefs::GetInt(key));
    EXPECT_EQ(0.0f, PlayerPrefs::GetFloat(key));
    String* text = PlayerPrefs::GetString(key);
    // Checked apart from the result, because it is the wrapper's argument that must not be null,
    // whatever the native does with it.
    EXPECT_FALSE(s_SmallSettingsFakes.getStringDefaultWasNull);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(0, text->Length());
}

TEST_F(SmallSettingsFakeTest, GenericFromJsonKeepsNullAndRefusesAnotherClass)
{
    // The fake still answers null here, and the checked cast lets that through without raising.
    EXPECT_EQ(nullptr, VantoEngine::JsonUtility::FromJson<VantoEngine::Transform>(StringNew("{}")));
    // The type object is derived from the template argument alone, and comparing pointers works
    // because asking twice for the same class gives the same object.
    EXPECT_EQ(VantoEngine::SystemTypeOf<VantoEngine::Transform>(), s_SmallSettingsFakes.jsonTypeAsked);

    auto* transform = Handle<VantoEngine::Transform>();
    s_SmallSettingsFakes.json = transform;
    // A Transform is also a Component, so the cast to the base class succeeds and returns the same
    // pointer.
    EXPECT_EQ(transform, VantoEngine::JsonUtility::FromJson<VantoEngine::Component>(StringNew("{}")));

    // A string is a managed object but no Transform, so the cast raises instead of returning a
    // mistyped pointer.
    s_SmallSettingsFakes.json = StringNew("not a transform");
    EXPECT_NE(std::string::npos,
              Raised([] { VantoEngine::JsonUtility::FromJson<VantoEngine::Transform>(StringNew("{}")); })
                  .find("InvalidCastException"));
}

TEST_F(SmallSettingsFakeTest, QualityAndProjectorAnswersPassThrough)
{
    // The fake engine holds the colour space as a plain integer, and 1 has to come out as Linear.
    scriptingapifakes::s_FakeEngine.activeColorSpace = 1;
    EXPECT_EQ(VantoEngine::ColorSpace::Linear, VantoEngine::QualitySettings::get_activeColorSpace());
    auto* projector = Handle<VantoEngine::Projector>();
    // No material is set yet, so null passes through the projector unchanged.
    EXPECT_EQ(nullptr, projector->get_material());
    s_SmallSettingsFakes.material = Handle<VantoEngine::Material>();
    EXPECT_EQ(s_SmallSettingsFakes.material, projector->get_material());
}

TEST(LayerMaskFakeTest, ConvertsToAndFromIntegersUnchanged)
{
    // The values cover no bits, all bits, the sign bit alone, all bits but the sign, and a mixed
    // mask: 5 is layers 0 and 2.
    for (int32_t value : {-1, 0, 1 << 31, 0x7fffffff, 5})
    {
        const VantoEngine::LayerMask mask = VantoEngine::LayerMask::op_Implicit(value);
        EXPECT_EQ(value, VantoEngine::LayerMask::op_Implicit(mask));
        EXPECT_EQ(value, mask.get_value());
    }
}

// Needs no fake natives, since the key's values are read back from the struct itself.
TEST(KeyframeFakeTest, TwoArgumentKeysHaveZeroTangentsAndNoTangentModeIsStored)
{
    VantoEngine::Keyframe key = VantoEngine::Keyframe::New(1.5f, -2.0f);
    EXPECT_EQ(1.5f, key.get_time());
    EXPECT_EQ(-2.0f, key.get_value());
    EXPECT_EQ(0.0f, key.get_inTangent());
    EXPECT_EQ(0.0f, key.get_outTangent());
    // The setter accepts 3 but the getter still answers 0, so script can't rely on reading back a
    // mode it wrote.
    key.set_tangentMode(3);
    EXPECT_EQ(0, key.get_tangentMode());
}
} // namespace smallsettingsfaketests
