#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Runtime/Scripting/NativeBindings.h"
#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
using VantoEngine::Binding::InternalCall;
using VantoEngine::Binding::InternalCallSlot;

// Every native the API calls is registered by the engine under the exact signature the API names,
// so a renamed or dropped binding fails here, all of them listed at once.
TEST(ScriptingApiInternalCallTest, EveryNativeTheApiCallsIsRegistered)
{
    scriptrt::Initialize();
    RegisterAllInternalCalls();
    std::vector<std::string> missing;
    std::set<std::string> signatures;
    for (const InternalCallSlot* slot = InternalCallSlot::GetFirst(); slot != nullptr; slot = slot->GetNext())
    {
        if (std::string(slot->GetSignature()).starts_with("VantoEngine.InternalCallTest::"))
            continue;
        signatures.insert(slot->GetSignature());
        try
        {
            void* native = slot->Get();
            if (native == nullptr || slot->Get() != native) // resolved once and kept
                missing.push_back(slot->GetSignature());
        }
        catch (const scriptrt::ManagedException&)
        {
            missing.push_back(slot->GetSignature());
        }
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
    EXPECT_GE(signatures.size(), 50u);
    EXPECT_EQ(1u, signatures.count("VantoEngine.NovaBehaviour::StartCoroutine_Auto_Internal("
                                   "System.Collections.IEnumerator)"));
    EXPECT_EQ(1u, signatures.count("VantoEngine.Object::GetOffsetOfInstanceIDInCPlusPlusObject()"));
}

// Never registered: this file's own slot, left out of the check above.
constexpr const char* kInternalCallTestUnbound = "VantoEngine.InternalCallTest::Unbound(System.Int32)";
const InternalCall<int32_t(int32_t)> s_InternalCallTestUnbound(kInternalCallTestUnbound);

// A name that does not resolve raises the missing-method error with the name and keeps nothing, so
// every call tries again.
TEST(ScriptingApiInternalCallTest, UnresolvedNameRaisesTheMissingMethodErrorAtEveryCall)
{
    scriptrt::Initialize();
    for (int call = 0; call < 2; ++call)
    {
        const std::string raised = scriptingapitests::Raised([] { s_InternalCallTestUnbound(1); });
        EXPECT_EQ(0u, raised.find("System.MissingMethodException: ")) << raised;
        EXPECT_NE(std::string::npos, raised.find(kInternalCallTestUnbound)) << raised;
    }
}
} // namespace
