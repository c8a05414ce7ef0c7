/*
 * Hand-made engine assemblies are built from the entries of the common class table, and the tests
 * check which handles the table then holds and what is logged for names left out. A test makes an
 * image, loads it, opens a LogCapture and then asks for the table, in that order, because the
 * first request after a Destroy builds the table and writes the messages. The table is shared by
 * the whole process, so the fixture destroys it before and after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Runtime/Scripting/ScriptingTestSupport.h"

namespace
{
using scriptingtests::HandImage;

// An engine assembly holding every class and method of the table except those `skip` names.
std::unique_ptr<HandImage> MakeEngineAssembly(const std::function<bool(const CommonScriptingEntry&)>& skip)
{
    auto image = std::make_unique<HandImage>(kCommonScriptingAssembly);
    size_t count = 0;
    const CommonScriptingEntry* entries = GetCommonScriptingEntries(count);
    for (size_t i = 0; i < count; ++i)
    {
        // Method rows carry the class name too, so a predicate on the class name drops the class
        // together with its methods. Dropping the class row alone would let a method row bring the
        // class back.
        if (skip(entries[i]))
            continue;
        scriptrt::Class& klass = image->Class(entries[i].nameSpace, entries[i].className);
        if (entries[i].methodName != nullptr)
            image->Method(klass, entries[i].methodName);
    }
    return image;
}

// Ignores the namespace, and holds for the method rows of that class as well as for its class row.
bool IsNamed(const CommonScriptingEntry& entry, const char* className)
{
    return std::strcmp(entry.className, className) == 0;
}

class CommonScriptingClassesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        CommonScriptingClasses::Destroy();
    }
    void TearDown() override
    {
        // The images are locals of the test body and are gone by now, so handles into them and the
        // list of loaded assemblies are dropped before the next test.
        CommonScriptingClasses::Destroy();
        UnregisterScriptingReloadCallbacks(&CommonScriptingClasses::Create, &CommonScriptingClasses::Destroy);
        ClearLoadedScriptingAssemblies();
    }
    void Load(HandImage& image)
    {
        ScriptingImage* images[] = {image.Get()};
        SetLoadedScriptingImages(images, 1);
    }
};

// Every entry of a complete assembly is resolved to its own record.
TEST_F(CommonScriptingClassesTest, CompleteAssemblyFillsEveryEntrySilently)
{
    std::unique_ptr<HandImage> image = MakeEngineAssembly([](const CommonScriptingEntry&) { return false; });
    Load(*image);
    LogCapture log;
    CommonScriptingClasses* table = GetCommonScriptingClasses();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(log.Count(), 0u);

    size_t count = 0;
    const CommonScriptingEntry* entries = GetCommonScriptingEntries(count);
    // Fixes the number of rows, so that a lost row fails here instead of quietly shortening the
    // loop below.
    ASSERT_EQ(count, 129u);
    for (size_t i = 0; i < count; ++i)
    {
        const CommonScriptingEntry& entry = entries[i];
        const scriptrt::Class& expected = image->Class(entry.nameSpace, entry.className);
        if (entry.methodName == nullptr)
        {
            EXPECT_EQ(table->*entry.classSlot, &expected) << entry.className;
            continue;
        }
        const ScriptingMethod method = table->*entry.methodSlot;
        ASSERT_FALSE(method.IsNull()) << entry.className << "." << entry.methodName;
        // Another class may have a method of the same name, so the owner is compared as well as
        // the name.
        EXPECT_EQ(method.method->klass, &expected);
        EXPECT_STREQ(method.method->name.c_str(), entry.methodName);
    }
    EXPECT_EQ(table->setupCoroutineInvokeMoveNext.method->klass, table->setupCoroutine);
    EXPECT_EQ(table->sceneManager, &image->Class("VantoEngine.SceneManagement", "SceneManager"));
    EXPECT_EQ(GetCommonScriptingClasses(), table);
}

TEST_F(CommonScriptingClassesTest, MissingOptionalClassIsSilent)
{
    std::unique_ptr<HandImage> image =
        MakeEngineAssembly([](const CommonScriptingEntry& e) { return IsNamed(e, "WWW"); });
    Load(*image);
    LogCapture log;
    CommonScriptingClasses* table = GetCommonScriptingClasses();
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(table->www, nullptr);
    // The gap does not stop the build: other classes are still resolved.
    EXPECT_NE(table->waitForSeconds, nullptr);
}

TEST_F(CommonScriptingClassesTest, MissingRequiredClassReportsItsTypeAndMethods)
{
    std::unique_ptr<HandImage> image =
        MakeEngineAssembly([](const CommonScriptingEntry& e) { return IsNamed(e, "SetupCoroutine"); });
    Load(*image);
    LogCapture log;
    CommonScriptingClasses* table = GetCommonScriptingClasses();
    ASSERT_NE(table, nullptr);
    const std::vector<LogCapture::Message> messages = log.Messages();
    // One message for the type and one for each of its two methods, 1 + 2 = 3, with the type
    // first.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, "Unable to find type [VantoEngine.dll]VantoEngine.SetupCoroutine");
    EXPECT_EQ(messages[1].text, "Unable to find method InvokeMember in [VantoEngine.dll]VantoEngine.SetupCoroutine");
    EXPECT_EQ(messages[2].text, "Unable to find method InvokeMoveNext in [VantoEngine.dll]VantoEngine.SetupCoroutine");
    EXPECT_EQ(table->setupCoroutine, nullptr);
    EXPECT_TRUE(table->setupCoroutineInvokeMember.IsNull());
    EXPECT_NE(table->sharedBetweenAnimatorsAttribute, nullptr); // the build went on
}

TEST_F(CommonScriptingClassesTest, EmptyAssemblyReportsEveryRequiredNameOnce)
{
    HandImage image(kCommonScriptingAssembly);
    Load(image);
    LogCapture log;
    // The result is not needed; the call builds the table and so writes the messages that are
    // counted below.
    GetCommonScriptingClasses();
    size_t count = 0;
    const CommonScriptingEntry* entries = GetCommonScriptingEntries(count);
    size_t required = 0;
    // Each row adds 0 or 1, so optional rows leave the sum as it is.
    for (size_t i = 0; i < count; ++i)
        required += entries[i].kind == kCommonRequiredClass || entries[i].kind == kCommonRequiredMethod;
    EXPECT_EQ(log.Count(), required);
    EXPECT_FALSE(log.Contains("Unable to find method OnAfterDeserialize in "
                              "[VantoEngine.dll]VantoEngine.ISerializationCallbackReceiver"));
    EXPECT_TRUE(log.Contains("Unable to find method SetFriends in "
                             "[VantoEngine.dll]VantoEngine.SocialPlatforms.GameCenter.GameCenterPlatform"));
}

TEST_F(CommonScriptingClassesTest, DomainReloadBuildsFreshHandles)
{
    std::unique_ptr<HandImage> first = MakeEngineAssembly([](const CommonScriptingEntry&) { return false; });
    Load(*first);
    CommonScriptingClasses* table = GetCommonScriptingClasses();
    EXPECT_EQ(table->object, &first->Class("VantoEngine", "Object"));

    // The order matters: old handles go, the new image is loaded, and then the after-load
    // callbacks can resolve names in it.
    InvokeScriptingBeforeUnloadCallbacks();
    // `first` stays alive to the end of the test, so the two images have different class addresses
    // and a handle kept from the first one would fail the comparison.
    std::unique_ptr<HandImage> second = MakeEngineAssembly([](const CommonScriptingEntry&) { return false; });
    Load(*second);
    InvokeScriptingAfterLoadCallbacks();
    CommonScriptingClasses* reloaded = GetCommonScriptingClasses();
    EXPECT_EQ(reloaded->object, &second->Class("VantoEngine", "Object"));
    EXPECT_EQ(reloaded->cameraFireOnPreCull.method->klass, &second->Class("VantoEngine", "Camera"));
}
} // namespace
