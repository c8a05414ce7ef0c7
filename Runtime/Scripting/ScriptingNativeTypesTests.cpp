/*
 * Checks GetNativeTypeForScriptClass against a table of managed classes and the native types
 * expected for them. The classes are empty C++ types: the first block declares them, and the
 * SCRIPTRT_CLASS block gives each the namespace, name and base under which the runtime knows it.
 */
#include <gtest/gtest.h>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/ScriptingNativeTypes.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// A small managed hierarchy in the engine's namespace, in an assembly of its own, and game classes
// over it.
namespace nativetypes
{
using scriptrt::ManagedObject;

// Leaves out the closing semicolon, which each use supplies. A base must be declared before the
// classes that derive from it, hence the order of the list below.
#define NATIVE_TYPES_CLASS(Type, BaseType)                                                                             \
    class Type : public BaseType                                                                                       \
    {                                                                                                                  \
        SCRIPTRT_MANAGED_CLASS(Type)                                                                                   \
    }

NATIVE_TYPES_CLASS(EngineObject, ManagedObject);
NATIVE_TYPES_CLASS(EngineComponent, EngineObject);
NATIVE_TYPES_CLASS(EngineBehaviour, EngineComponent);
NATIVE_TYPES_CLASS(EngineNovaBehaviour, EngineBehaviour);
NATIVE_TYPES_CLASS(EngineScriptableObject, EngineObject);
NATIVE_TYPES_CLASS(EngineTexture, EngineObject);
NATIVE_TYPES_CLASS(EngineTexture2D, EngineTexture);
NATIVE_TYPES_CLASS(GameCamera, EngineNovaBehaviour);
NATIVE_TYPES_CLASS(GameSettings, EngineScriptableObject);
NATIVE_TYPES_CLASS(GameTexture, EngineTexture2D);
NATIVE_TYPES_CLASS(GamePlain, ManagedObject);

namespace
{
constexpr const char* kAssembly = "ScriptingNativeTypesTests.dll";
}

// The lookup sees only the managed names given here: EngineObject is "VantoEngine.Object" to it.
// The base named here repeats the one in the declaration above, and the two must stay in step.
SCRIPTRT_CLASS(EngineObject, kAssembly, "VantoEngine", "Object", ManagedObject) {}
SCRIPTRT_CLASS(EngineComponent, kAssembly, "VantoEngine", "Component", EngineObject) {}
SCRIPTRT_CLASS(EngineBehaviour, kAssembly, "VantoEngine", "Behaviour", EngineComponent) {}
SCRIPTRT_CLASS(EngineNovaBehaviour, kAssembly, "VantoEngine", "NovaBehaviour", EngineBehaviour) {}
SCRIPTRT_CLASS(EngineScriptableObject, kAssembly, "VantoEngine", "ScriptableObject", EngineObject) {}
SCRIPTRT_CLASS(EngineTexture, kAssembly, "VantoEngine", "Texture", EngineObject) {}
SCRIPTRT_CLASS(EngineTexture2D, kAssembly, "VantoEngine", "Texture2D", EngineTexture) {}
// Shares its name with a native class on purpose, to show that a match by name alone is not
// enough.
SCRIPTRT_CLASS(GameCamera, kAssembly, "Game", "Camera", EngineNovaBehaviour) {}
SCRIPTRT_CLASS(GameSettings, kAssembly, "Game", "Settings", EngineScriptableObject) {}
SCRIPTRT_CLASS(GameTexture, kAssembly, "Game", "GameTexture", EngineTexture2D) {}
// Derives straight from ManagedObject, so it lies outside the hierarchy rooted at
// "VantoEngine.Object" and has no native type.
SCRIPTRT_CLASS(GamePlain, kAssembly, "Game", "Plain", ManagedObject) {}

namespace
{
TEST(ScriptingNativeTypes, NativeClassOfManagedClasses)
{
    // The native types have to be registered before the lookup can find them by name, and the
    // runtime has to be up before an assembly is opened.
    EnsureAllTypesInitialized();
    scriptrt::Initialize();
    const scriptrt::Image* image = scriptrt::OpenAssembly(kAssembly);
    ASSERT_NE(nullptr, image);
    // "Game.GameTexture" has no native namesake, so its base Texture2D answers. "Game.Settings"
    // climbs to "ScriptableObject", which is looked up as NovaBehaviour.
    const struct
    {
        const char* nameSpace;
        const char* name;
        const TypeRecord* expected;
    } cases[] = {
        {"VantoEngine", "Texture2D", &TypeOf::Texture2D},
        {"Game", "GameTexture", &TypeOf::Texture2D},
        {"VantoEngine", "Component", &TypeOf::Component},
        {"VantoEngine", "NovaBehaviour", &TypeOf::NovaBehaviour},
        {"VantoEngine", "ScriptableObject", &TypeOf::NovaBehaviour},
        {"Game", "Settings", &TypeOf::NovaBehaviour},
        // A script named like a native class is still a script.
        {"Game", "Camera", &TypeOf::NovaBehaviour},
        {"VantoEngine", "Object", &TypeOf::Object},
        {"Game", "Plain", nullptr},
    };
    for (const auto& c : cases)
    {
        const scriptrt::Class* klass = scriptrt::ClassFromName(image, c.nameSpace, c.name);
        // Needed because a null class also gives a null type: without this check the "Plain" case
        // would pass even if the class had not been found.
        ASSERT_NE(nullptr, klass) << c.name;
        EXPECT_EQ(c.expected, GetNativeTypeForScriptClass(klass)) << c.nameSpace << "." << c.name;
    }
    EXPECT_EQ(nullptr, GetNativeTypeForScriptClass(nullptr));
}
} // namespace
} // namespace nativetypes
