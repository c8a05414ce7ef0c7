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

// Classes of the API whose natives belong to an engine module that is not built yet, with that module.
// Their slots are left out of the check below; once the module registers any of them, the class must
// leave this list.
struct PendingNativeClass
{
    const char* className; // "VantoEngine.Camera", or one method of a class: "VantoEngine.WWW::GetTexture"
    const char* module;    // "Runtime/Camera"
};
const std::vector<PendingNativeClass> kInternalCallPendingClasses = {};

const PendingNativeClass* FindPendingNativeClass(const std::string& signature)
{
    const std::string className = signature.substr(0, signature.find("::"));
    const std::string methodName = signature.substr(0, signature.find('('));
    for (const PendingNativeClass& pending : kInternalCallPendingClasses)
        if (className == pending.className || methodName == pending.className)
            return &pending;
    return nullptr;
}

// Every native the API calls is registered by the engine under the exact signature the API names,
// so a renamed or dropped binding fails here, all of them listed at once.
TEST(ScriptingApiInternalCallTest, EveryNativeTheApiCallsIsRegistered)
{
    scriptrt::Initialize();
    RegisterAllInternalCalls();
    std::vector<std::string> missing;
    std::vector<std::string> noLongerPending;
    std::set<std::string> signatures;
    std::set<const PendingNativeClass*> pendingSeen;
    for (const InternalCallSlot* slot = InternalCallSlot::GetFirst(); slot != nullptr; slot = slot->GetNext())
    {
        if (std::string(slot->GetSignature()).starts_with("VantoEngine.InternalCallTest::"))
            continue;
        signatures.insert(slot->GetSignature());
        const PendingNativeClass* pending = FindPendingNativeClass(slot->GetSignature());
        if (pending != nullptr)
            pendingSeen.insert(pending);
        try
        {
            void* native = slot->Get();
            if (pending != nullptr)
                noLongerPending.push_back(std::string(pending->className) + " (" + pending->module + ")");
            else if (native == nullptr || slot->Get() != native) // resolved once and kept
                missing.push_back(slot->GetSignature());
        }
        catch (const scriptrt::ManagedException&)
        {
            if (pending == nullptr)
                missing.push_back(slot->GetSignature());
        }
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
    EXPECT_TRUE(noLongerPending.empty()) << "registered now, leave the pending list: "
                                         << ::testing::PrintToString(noLongerPending);
    // A pending entry names classes the API calls natives of; one that names none is stale.
    std::vector<std::string> stale;
    for (const PendingNativeClass& pending : kInternalCallPendingClasses)
        if (pendingSeen.count(&pending) == 0)
            stale.push_back(pending.className);
    EXPECT_TRUE(stale.empty()) << "no native of these is called: " << ::testing::PrintToString(stale);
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
