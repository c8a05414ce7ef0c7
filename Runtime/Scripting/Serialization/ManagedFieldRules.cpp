/*
 * Decides field by field whether a managed field joins a transfer command list, and words the
 * warning for nesting that goes too deep. A caller first fills a FieldBuildInfo from the runtime's
 * field and then hands it to the rule check, which works from the cached type code, class and
 * flags and stops at the first rule that settles the question. Refusals come before the access
 * test, so being public does not save a field that an earlier rule turned down.
 */
#include "Runtime/Scripting/Serialization/ManagedFieldRules.h"

#include <atomic>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Threads/ThreadId.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/Serialization/TransferCommands.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// Null until a finder is installed; the depth warning then carries instance ID 0.
std::atomic<ScriptInstanceIDForClassFunction> s_ScriptInstanceIDForClass{nullptr};

ScriptingClass* MulticastDelegateClass()
{
    return ScriptingClassFromName(ScriptingGetCoreLibraryImage(), "System", "MulticastDelegate");
}

void ReportDepthLimit(const FieldBuildInfo& refused)
{
    // The walk goes outwards from the refused field, so the deepest field is printed first with 8
    // and the outermost last with 0.
    EngineString hierarchy;
    int counter = kManagedSerializationDepthCut;
    for (const FieldBuildInfo* info = &refused; info != nullptr; info = info->enclosingField)
    {
        hierarchy += Format("%i: %s\n", counter, FormatFieldLabel(*info).c_str());
        --counter;
    }
    int32_t instanceID = 0;
    const ScriptInstanceIDForClassFunction find = s_ScriptInstanceIDForClass.load(std::memory_order_acquire);
    // The finder is called on the main thread only; a list built on another thread reports with ID
    // 0.
    if (find != nullptr && CurrentThread::IsMainThread())
        instanceID = find(ScriptingFieldGetParent(refused.field));
    const EngineString message =
        Format("Serialization depth limit %i exceeded at '%s'. There may be an object composition cycle in one or "
               "more of your serialized classes.\n\nSerialization hierarchy:\n%s",
               kManagedSerializationDepthLimit, FormatFieldLabel(refused).c_str(), hierarchy.c_str());
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeWarning, instanceID, 0, 0);
}
} // namespace

void FillFieldBuildInfo(FieldBuildInfo& info, ScriptingField* field)
{
    info.field = field;
    info.fieldType = ScriptingFieldGetType(field);
    info.fieldClass = ScriptingTypeGetClass(info.fieldType);
    info.typeCode = ScriptingTypeGetTypeCode(info.fieldType);
    info.attributeFlags = ScriptingFieldGetFlags(field);
    info.fieldName = ScriptingFieldGetName(field);
}

bool IsArrayOrListField(const ScriptingClass* klass)
{
    if (klass == nullptr)
        return false;
    if (klass->byValue.code == scriptrt::kTypeSZArray && klass->rank == 1)
        return true;
    return IsGenericList(klass);
}

bool IsFieldSerialized(TransferCommandList& list, ScriptingClass* declaringClass, int32_t depth, FieldBuildInfo& info,
                       CommonScriptingClasses* commonClasses)
{
    info.metaFlags = 0;
    // A public read-only field has flags 0x26 and is refused here by its 0x20 bit, before its
    // access is looked at.
    constexpr uint32_t kStaticInitOnlyNotSerialized = 0x10 | 0x20 | 0x80;
    if ((info.attributeFlags & kStaticInitOnlyNotSerialized) != 0)
        return false;
    if (IsGenericDictionary(info.fieldClass))
        return false;
    if (info.typeCode == scriptrt::kTypeClass && info.fieldClass != nullptr)
    {
        ScriptingClass* delegate = MulticastDelegateClass();
        if (delegate != nullptr && ScriptingClassIsSubclassOf(info.fieldClass, delegate))
            return false;
        ScriptingClass* engineObject = commonClasses != nullptr ? commonClasses->object : nullptr;
        // A class holding itself would nest without end. Engine objects are exempt, so a behaviour
        // may have a field of its own class.
        if (info.fieldClass == declaringClass &&
            (engineObject == nullptr || !ScriptingClassIsSubclassOf(info.fieldClass, engineObject)))
            return false;
    }
    // Value types pass at any depth, since a struct cannot contain itself and its nesting ends by
    // itself.
    if (depth >= kManagedSerializationDepthCut &&
        (info.typeCode == scriptrt::kTypeClass || IsArrayOrListField(info.fieldClass)))
    {
        if (!list.depthReported)
        {
            ReportDepthLimit(info);
            list.depthReported = true;
        }
        return false;
    }
    if (std::strchr(info.fieldName, '.') != nullptr)
        return false;
    constexpr uint32_t kAccessMask = 0x7;
    // Access is a number in the low three bits, not a set of flags, so it is masked and compared
    // as a whole.
    if ((info.attributeFlags & kAccessMask) == scriptrt::kFieldPublic)
        return true;
    if (commonClasses == nullptr)
        return false;
    // The attribute is looked for on the class being walked, which may be a base of the serialized
    // one.
    if (commonClasses->serializePrivateVariables != nullptr &&
        ScriptingClassHasAttribute(declaringClass, commonClasses->serializePrivateVariables))
        return true;
    return commonClasses->serializeField != nullptr &&
           ScriptingFieldHasAttribute(info.field, commonClasses->serializeField);
}

EngineString FormatFieldLabel(const FieldBuildInfo& info)
{
    const ScriptingClass* declaring = ScriptingFieldGetParent(info.field);
    const char* nameSpace = ScriptingClassGetNamespace(declaring);
    if (nameSpace == nullptr || nameSpace[0] == '\0')
        return Format("%s.%s", ScriptingClassGetName(declaring), info.fieldName);
    return Format("%s::%s.%s", nameSpace, ScriptingClassGetName(declaring), info.fieldName);
}

void SetScriptInstanceIDForClassFunction(ScriptInstanceIDForClassFunction function)
{
    // Pairs with the acquire load in ReportDepthLimit.
    s_ScriptInstanceIDForClass.store(function, std::memory_order_release);
}
