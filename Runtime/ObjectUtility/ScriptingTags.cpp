#include "Runtime/ObjectUtility/ScriptingTags.h"

#include "Runtime/Objects/TagManager.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

int32_t ScriptingStringToTag(ICallString name)
{
    if (name.IsNull())
        RaiseNullException("Tag: tag name is null.");
    const EngineString text = name.ToUTF8();
    const TagManager* tags = GetTagManager();
    const int32_t tag = tags != nullptr ? tags->StringToTag(text.c_str()) : -1;
    if (tag == -1)
        RaiseVantoException("Tag: %s is not defined.", text.c_str());
    return tag;
}
