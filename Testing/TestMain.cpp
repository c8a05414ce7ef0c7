#include <gtest/gtest.h>

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Testing/GLES/GLESTestContext.h"
#include "Testing/TestProcessFolders.h"

// The engine is set up before the first test and torn down after the last, as the
// program's own entry does.
int main(int argc, char** argv)
{
    // Before anything reads the user's folders.
    const TestProcessFolders folders;
    // Before EGL starts.
    GLESTestContext::SetEnvironment();
    ParseCommandLine(argc, argv);
    RuntimeInitialize();
    GetGlobalCallbacks().InitializeOnce();
    // Tests draw without the player's graphics start-up, which resolves these.
    StaticVertexFormat::ResolveAll();
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    // What the tests left alive goes as the player's own exit destroys it, so a leak check at exit
    // reports only what nothing owns.
    DestroyAllObjects();
    RunCleanupCallbacks();
    RuntimeCleanup();
    return result;
}
