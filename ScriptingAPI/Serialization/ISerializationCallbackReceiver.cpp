#include "ScriptingAPI/Serialization/ISerializationCallbackReceiver.h"

namespace VantoEngine
{
SCRIPTRT_INTERFACE(ISerializationCallbackReceiver, "VantoEngine.dll", "VantoEngine", "ISerializationCallbackReceiver")
{
    // Registered without a body: the runtime finds the implementing class's own.
    for (const char* name : {"OnBeforeSerialize", "OnAfterDeserialize"})
        c.AddMethod(name, nullptr, scriptrt::kMethodPublic).returnType = &scriptrt::ClassFor<void>()->byValue;
}
} // namespace VantoEngine
