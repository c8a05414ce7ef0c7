// Game assemblies opened by name from the runtime's assembly folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Scripting/NativeBindings.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// Names given to OpenAssembly carry the .dll ending, while the files the tests write end in .so.
// The image still reports the .dll name it was opened by.
constexpr const char* kGameAssemblyName = "ScriptingApiTestGame.dll";

// Kept at namespace scope because the reporter is a plain function pointer and has no context
// argument to carry a test object.
std::vector<std::string> s_GameAssemblyErrors;

// A file that is no loadable shared object.
void WriteDamagedSharedObject(const std::string& path)
{
    // The stream is closed when this function returns, so the bytes are on disk before a test
    // tries to open the file.
    std::ofstream out(path, std::ios::binary);
    // The literal is split after the escape because a hex escape takes in each hex digit that
    // follows. Written in one piece, the E would join it as \x7fE, which does not fit a char.
    out << "\x7f"
           "ELF not really";
}

void RecordGameAssemblyError(const char* message)
{
    s_GameAssemblyErrors.push_back(message);
}

class GameAssemblyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        // Emptied before the reporter is attached, so each test counts from zero.
        s_GameAssemblyErrors.clear();
        scriptrt::SetErrorReporter(&RecordGameAssemblyError);
    }
    void TearDown() override
    {
        // The reporter and the directories belong to the runtime, not to the fixture, so they are
        // reset here to keep them from reaching the next test.
        scriptrt::SetErrorReporter(nullptr);
        scriptrt::SetDirectories("", "");
    }
};

TEST_F(GameAssemblyTest, LoadedFromTheFolderAndItsClassesDeriveFromTheApi)
{
    scriptrt::SetDirectories(VANTO_TEST_GAME_ASSEMBLY_DIR, "");
    scriptrt::Image* image = scriptrt::OpenAssembly(kGameAssemblyName);
    ASSERT_NE(nullptr, image);
    EXPECT_STREQ(kGameAssemblyName, scriptrt::ImageGetName(image));
    scriptrt::Class* greeter = scriptrt::ClassFromName(image, "ApiTestGame", "Greeter");
    ASSERT_NE(nullptr, greeter);
    // The base is this program's own class object, so the check also shows that the loaded
    // assembly binds to it instead of bringing a second copy.
    EXPECT_TRUE(scriptrt::ClassIsSubclassOf(greeter, VantoEngine::NovaBehaviour::StaticClass(), false));

    // Its methods run in this program's runtime and reach the engine through the API.
    RegisterAllInternalCalls();
    scriptrt::ManagedObject* instance = scriptrt::ObjectNew(greeter);
    ASSERT_NE(nullptr, instance);
    int32_t times = 2;
    // An int32_t argument is passed as the address of its value, so times must outlive the invoke.
    void* arguments[] = {&times};
    scriptrt::ManagedObject* exception = nullptr;
    LogCapture log;
    scriptrt::ManagedObject* result =
        scriptrt::RuntimeInvoke(scriptrt::ClassGetMethodFromName(greeter, "Greet", 1), instance, arguments, &exception);
    ASSERT_EQ(nullptr, exception);
    ASSERT_NE(nullptr, result);
    // The integer comes back boxed, so it is unboxed to a pointer and then read: 2 in, 2 out.
    EXPECT_EQ(2, *static_cast<int32_t*>(scriptrt::ObjectUnbox(result)));
    EXPECT_EQ(1u, log.CountOf("hello from the game assembly"));

    // Opened again (and after the folder is gone): the same image, nothing loaded twice.
    scriptrt::SetDirectories("", "");
    // With both directories empty no file can be found by folder, so a non-null result has to be
    // the image that is already open.
    EXPECT_EQ(image, scriptrt::OpenAssembly(kGameAssemblyName));
    EXPECT_TRUE(s_GameAssemblyErrors.empty());
}

TEST_F(GameAssemblyTest, NamesThatWouldLeaveTheFolderAreRefused)
{
    // A damaged object beside the folder: loading it would be reported, refusing it is silent.
    TemporaryFolder outer;
    ASSERT_TRUE(outer.Create("vanto-gameassembly"));
    const std::string inner = outer.GetPath() + "/Managed";
    ASSERT_TRUE(std::filesystem::create_directory(inner));
    WriteDamagedSharedObject(outer.GetPath() + "/Escaped.so");
    WriteDamagedSharedObject(inner + "/Inner.so");
    scriptrt::SetDirectories(inner.c_str(), "");
    const std::string absolute = outer.GetPath() + "/Escaped.dll";
    // From the inner folder, "../Escaped.dll" would lead to the damaged Escaped.so one level up.
    // The absolute path names the same place, and ".." and the empty string name no file at all.
    for (const char* name : {"../Escaped.dll", "../Escaped", absolute.c_str(), "./../Escaped.dll", "..", ""})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(nullptr, scriptrt::OpenAssembly(name));
    }
    EXPECT_EQ(nullptr, scriptrt::OpenAssembly(nullptr));
    // A refused name and a failed load both return null; the empty error list is what tells them
    // apart.
    EXPECT_TRUE(s_GameAssemblyErrors.empty());
    // The folder itself is searched: that one is tried and reported.
    EXPECT_EQ(nullptr, scriptrt::OpenAssembly("Inner.dll"));
    // This is the control for the silence above: the same damaged bytes do cause a report once the
    // loader is allowed to try them.
    EXPECT_EQ(1u, s_GameAssemblyErrors.size());
}

TEST_F(GameAssemblyTest, MissingAssemblyIsNullWithoutAReport)
{
    scriptrt::SetDirectories(VANTO_TEST_GAME_ASSEMBLY_DIR, "");
    EXPECT_EQ(nullptr, scriptrt::OpenAssembly("NoSuchGame.dll"));
    // The second half repeats the lookup with no folder set, which has to be just as quiet as a
    // folder without the file.
    scriptrt::SetDirectories("", "");
    EXPECT_EQ(nullptr, scriptrt::OpenAssembly("NoSuchGame.dll"));
    EXPECT_TRUE(s_GameAssemblyErrors.empty());
}

TEST_F(GameAssemblyTest, DamagedSharedObjectIsReportedWithTheLoadersReason)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("vanto-gameassembly"));
    const std::string path = folder.GetPath() + "/Damaged.so";
    WriteDamagedSharedObject(path);
    scriptrt::SetDirectories(folder.GetPath().c_str(), "");
    EXPECT_EQ(nullptr, scriptrt::OpenAssembly("Damaged.dll"));
    ASSERT_EQ(1u, s_GameAssemblyErrors.size());
    // The message names the assembly as it was asked for, with .dll, but gives the path of the .so
    // file that was tried.
    const std::string prefix = "Could not load assembly Damaged.dll from " + path + ": ";
    EXPECT_EQ(prefix, s_GameAssemblyErrors[0].substr(0, prefix.size()));
    EXPECT_GT(s_GameAssemblyErrors[0].size(), prefix.size()); // the loader's own reason follows
}
} // namespace
