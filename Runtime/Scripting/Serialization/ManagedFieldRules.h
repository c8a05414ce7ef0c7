#pragma once

// Which managed fields take part in serialization. Decided once per class and transfer kind while the
// class's transfer command list is built; transfers never look at field attributes.

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Scripting/ScriptingObject.h"

struct CommonScriptingClasses;
struct TransferCommandList;

// Class- and array-typed fields at this depth or deeper are cut; the message names the limit as 7.
constexpr int32_t kManagedSerializationDepthCut = 8;
constexpr int32_t kManagedSerializationDepthLimit = 7;

// What the builder knows about one field while it builds.
struct FieldBuildInfo
{
    ScriptingField* field = nullptr;
    ScriptingClass* fieldClass = nullptr; // class of the field's type
    ScriptingType* fieldType = nullptr;
    int32_t typeCode = 0;        // ECMA-335 element type of the field type
    uint32_t attributeFlags = 0; // ECMA-335 field attributes
    const char* fieldName = nullptr;
    uint16_t transferKey = 0; // key of the list being built
    uint32_t metaFlags = 0;   // cleared by IsFieldSerialized, or-ed by the field-kind selection
    int32_t depth = 0;        // 0 for the serialized class and its bases; +1 per nested object or element class
    CommonScriptingClasses* commonClasses = nullptr;
    const FieldBuildInfo* enclosingField = nullptr; // the field whose class is being walked; null at depth 0
};

// Fills `info` from the field (class, type, code, attributes, name); depth, key and enclosing field
// are the caller's.
void FillFieldBuildInfo(FieldBuildInfo& info, ScriptingField* field);

// The field rules in their fixed order. May log the depth-limit warning once per list (the list's
// depth-reported flag). `declaringClass` is the class whose own fields are being walked.
bool IsFieldSerialized(TransferCommandList& list, ScriptingClass* declaringClass, int32_t depth, FieldBuildInfo& info,
                       CommonScriptingClasses* commonClasses);

// A single-dimensional zero-based array class, or the core library's List`1.
bool IsArrayOrListField(const ScriptingClass* klass);

// "Namespace::Class.field", or "Class.field" without a namespace.
EngineString FormatFieldLabel(const FieldBuildInfo& info);

// Finds the object the depth message is attached to (the script asset of the refused field's
// declaring class); the scripting manager installs it. Without one the message has no object.
using ScriptInstanceIDForClassFunction = int32_t (*)(ScriptingClass* klass);
void SetScriptInstanceIDForClassFunction(ScriptInstanceIDForClassFunction function);
