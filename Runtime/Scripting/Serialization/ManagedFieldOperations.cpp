/*
 * Moves the fields of managed objects to and from the serializer, with one set of operations per
 * kind of transfer: stream reading and writing, checked reading, JSON, type description and
 * reference remapping. GetBuiltInTransferKindOperations gives the table for a kind; its selection
 * entries pick a function for a field, which is kept in a command and run later against a
 * TransferTarget. The functions are templates over the transfer class and choose their branch at
 * compile time, so a command must run with the class it was selected for. Writer, readers and
 * generator must agree on order, widths and padding. Nested objects take their commands from the
 * shared cursor.
 */
#include "Runtime/Scripting/Serialization/ManagedFieldOperations.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <type_traits>
#include <vector>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Interfaces/IIMGUI.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptionLog.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/Serialization/ManagedFieldRules.h"
#include "Runtime/Scripting/Serialization/TransferCommands.h"
#include "Runtime/Serialize/BitField.h"
#include "Runtime/Serialize/Json/JSONRead.h"
#include "Runtime/Serialize/Json/JSONWrite.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/SerializeCurveTypes.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/StoredCountBounds.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/StringElement.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// SelectPrimitive adds this to the command's flags. A boolean and a byte both use the uint8_t
// functions, so this flag is how those functions tell them apart when they normalize what was
// read.
constexpr uint32_t kMetaFlagBoolean = 0x100;
// Added for characters, which share their uint16_t functions with unsigned 16-bit numbers; the
// flag travels to the transfer with the field's other flags.
constexpr uint32_t kMetaFlagChar = 0x2000000;

// These tests compare exact types, so a class derived from one of the transfer classes matches
// none of them. The eight classes used here split into four groups without overlap: generator,
// remapper, kWrites and kReads.
template <class TF> constexpr bool kIsGenerator = std::is_same_v<TF, TypeTreeGenerator>;
template <class TF> constexpr bool kIsSafeReader = std::is_same_v<TF, TypeTreeSafeReader>;
template <class TF> constexpr bool kIsRemapper = std::is_same_v<TF, ReferenceRemapper>;
template <class TF> constexpr bool kIsWriter = std::is_same_v<TF, StreamWriter>;
template <class TF> constexpr bool kIsJSONRead = std::is_same_v<TF, JSONRead>;
template <class TF> constexpr bool kIsJSONWrite = std::is_same_v<TF, JSONWrite>;
// Kinds that store what the fields hold.
template <class TF> constexpr bool kWrites = kIsWriter<TF> || kIsJSONWrite<TF>;
// The two stream readers share most branches, but a block read of raw memory is right just for the
// one that does not swap bytes.
template <class TF>
constexpr bool kIsStreamRead = std::is_same_v<TF, StreamReader> || std::is_same_v<TF, SwappedStreamReader>;
template <class TF> constexpr bool kReads = kIsStreamRead<TF> || kIsSafeReader<TF> || kIsJSONRead<TF>;

// Whether the field just read was present in the data: the checked and the JSON readers leave absent
// fields alone, a stream holds every field.
template <class TF> bool FoundLast(const TF& transfer)
{
    // The answer concerns the latest property, so it has to be asked before another field is
    // transferred.
    if constexpr (kIsSafeReader<TF> || kIsJSONRead<TF>)
        return transfer.DidReadLastProperty();
    else
        return true;
}

template <class TF> TF& TransferOf(const TransferTarget& target)
{
    // The pointer has lost its type and the cast is not checked: the target must carry a transfer
    // of exactly this class.
    return *static_cast<TF*>(target.transfer);
}

// Temporary native containers of a read or write.
template <class T> using TempVector = std::vector<T, stl_allocator<T, kMemTempAlloc>>;

void InvokeWithoutArguments(ScriptingMethod method, void* self)
{
    // A command without a callback method, or a wrapper that could not be made, ends here quietly.
    if (method.IsNull() || self == nullptr)
        return;
    ScriptingObject* exception = nullptr;
    scriptrt::RuntimeInvoke(method.method, self, nullptr, &exception);
    // An exception thrown by the script is logged and goes no further, so the remaining fields are
    // still transferred.
    LogScriptingException(exception, 0);
}

template <class Native> constexpr bool kIsGUIStyle = std::is_same_v<Native, SerializedGUIStyle>;

// Whether a managed string already holds this text. Strings are immutable, so a read that finds
// the same text keeps the string it has instead of allocating an equal one.
bool ManagedStringEquals(const ScriptingString* string, const EngineString& text)
{
    // Null does not equal even the empty text. A null field for which empty text is read therefore
    // gets an empty string object instead of staying null.
    if (string == nullptr)
        return false;
    const size_t length = static_cast<size_t>(string->Length());
    const char16_t* units = string->Chars();
    bool ascii = true;
    for (unsigned char byte : text)
        ascii = ascii && byte < 0x80;
    // Beyond ASCII the number of UTF-16 units and of UTF-8 bytes differ, so lengths cannot be
    // compared: U+00E9 is one unit but two bytes. Such text is compared after a full conversion.
    if (!ascii)
        return ScriptingStringToUTF8(string) == text;
    // For ASCII text one byte stands for one unit, so a different length settles it without
    // looking at the characters.
    if (length != text.size())
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        if (units[i] != static_cast<unsigned char>(text[i]))
            return false;
    }
    return true;
}

// Gives back the same object when the text is unchanged, so storing the result in the slot changes
// nothing and allocates nothing.
ScriptingString* StringForText(ScriptingString* current, const EngineString& text)
{
    return ManagedStringEquals(current, text) ? current : ScriptingStringNewLen(text.data(), text.size());
}

// A reference read from data names an object of the field's class or none: an object of another
// class (a damaged or crafted file) would give managed code a reference of the wrong type.
ScriptingObject* ResolveManagedReference(int32_t instanceID, uint32_t transferFlags, ScriptingClass* fieldClass,
                                         const char* fieldName)
{
    ScriptingObject* object = TransferInstanceIDToScriptingObject(instanceID, transferFlags);
    // No object is a valid answer. Without a field class there is nothing to check against, and
    // the object is passed on as it is.
    if (object == nullptr || fieldClass == nullptr)
        return object;
    ScriptingClass* objectClass = ScriptingObjectGetClass(object);
    // Objects of derived classes are accepted too, as an assignment in managed code would accept
    // them.
    if (ScriptingClassIsSubclassOf(objectClass, fieldClass))
        return object;
    const EngineString message =
        Format("The reference \"%s\" names an object of class %s where a %s is expected; it is read as null.",
               fieldName, ScriptingClassGetName(objectClass), ScriptingClassGetName(fieldClass));
    // The mismatch is logged with the ID of the object, and the read goes on with a null reference
    // instead of failing as a whole.
    ErrorStringObject(message.c_str(), instanceID);
    return nullptr;
}

void ReportUnsupportedEnum(const ScriptingType* baseType, const FieldBuildInfo& info)
{
    // The name is text that must be released with ScriptingFreeText, and only after the message
    // has been formatted from it. Without a base type the message shows an empty name.
    char* baseName = baseType != nullptr ? ScriptingTypeGetName(baseType) : nullptr;
    const EngineString message =
        Format("Unsupported enum type '%s' used for field '%s' in class '%s'", baseName != nullptr ? baseName : "",
               info.fieldName, ScriptingClassGetName(ScriptingFieldGetParent(info.field)));
    ScriptingFreeText(baseName);
    ErrorString(message.c_str());
}

// Opens the node of a compound field in the kinds that have nodes, matching by name only.
// False when the stored data lacks it (nothing to transfer and nothing to close).
template <class TF>
bool OpenCompound(TF& transfer, const char* name, const char* typeName, uint32_t metaFlags,
                  ConversionFunction* converter, int& result)
{
    // Starts at 1 so that the kinds without nodes, such as the streams, go straight on to the
    // contents. The checked reader replaces it with its own answer; 0 means that no node was
    // opened.
    result = 1;
    if constexpr (kIsGenerator<TF>)
        transfer.BeginTransfer(name, typeName, nullptr, metaFlags);
    else if constexpr (kIsSafeReader<TF>)
        result = transfer.BeginTransfer(name, typeName, converter, true);
    return result != 0;
}

template <class TF> void CloseCompound(TF& transfer)
{
    // Call this only after OpenCompound answered true. It closes nodes for the same two kinds that
    // open them, which keeps begin and end in balance.
    if constexpr (kIsGenerator<TF> || kIsSafeReader<TF>)
        transfer.EndTransfer();
}

// ---- Single fields ----------------------------------------------------------------------------------

template <class TF, class T> void TransferPrimitiveField(const TransferCommandArgs& args, TransferTarget& target)
{
    // The remapper is interested in references alone, so a primitive's command does nothing for
    // it.
    if constexpr (!kIsRemapper<TF>)
    {
        TF& transfer = TransferOf<TF>(target);
        T scratch{};
        // Without an object the transfer still runs, on a zero scratch value. A reader then moves
        // past the stored bytes and the generator still describes the field.
        T* value = target.base != nullptr ? reinterpret_cast<T*>(target.FieldAddress(args.fieldOffset)) : &scratch;
        transfer.Transfer(*value, args.fieldName, args.metaFlags);
        // Types narrower than four bytes are followed by padding. The writer and the readers both
        // take this step; if one left it out, every later field in the stream would be read from
        // the wrong place.
        if constexpr (sizeof(T) < 4)
            transfer.Align();
        // Managed booleans hold 0 or 1 only; stored bytes may hold anything.
        if constexpr (kReads<TF> && std::is_same_v<T, uint8_t>)
        {
            // A stored 7 becomes 1 for a boolean. A plain byte field lacks the flag and keeps its
            // 7.
            if ((args.metaFlags & kMetaFlagBoolean) != 0)
                *value = *value != 0 ? 1 : 0;
        }
    }
}

template <class TF> void TransferStringField(const TransferCommandArgs& args, TransferTarget& target)
{
    if constexpr (!kIsRemapper<TF>)
    {
        TF& transfer = TransferOf<TF>(target);
        // Without an object the slot is null and the empty text below is transferred in its place,
        // so the data is still described or stepped over.
        auto** slot = target.base != nullptr
                          ? reinterpret_cast<ScriptingString**>(target.FieldAddress(args.fieldOffset))
                          : nullptr;
        EngineString text;
        if constexpr (kWrites<TF>)
        {
            // A field without an object is written as empty text; the data holds a string either
            // way.
            if (slot != nullptr)
                text = ScriptingStringToUTF8(*slot);
        }
        transfer.TransferString(text, args.fieldName, args.metaFlags);
        // The generator aligns inside the string node; the streams pad after it.
        if constexpr (!kIsGenerator<TF>)
            transfer.Align();
        if constexpr (kReads<TF>)
        {
            // An absent field leaves the string it has. A present one replaces it just when the
            // text differs.
            if (slot != nullptr && FoundLast(transfer))
                *slot = StringForText(*slot, text);
        }
    }
}

// Engine value types stored inline in the field: read and written in place.
template <class TF, class Native> void TransferValueField(const TransferCommandArgs& args, TransferTarget& target)
{
    if constexpr (!kIsRemapper<TF>)
    {
        TF& transfer = TransferOf<TF>(target);
        Native scratch{};
        Native* value =
            target.base != nullptr ? reinterpret_cast<Native*>(target.FieldAddress(args.fieldOffset)) : &scratch;
        // The checked reader compares stored and current types, so it opens the node itself
        // instead of leaving that to Transfer.
        if constexpr (kIsSafeReader<TF>)
        {
            // Matched by name only: the children are then found by name with their own checks.
            ConversionFunction converter = nullptr;
            const int result = transfer.BeginTransfer(args.fieldName, TypeTreeTypeName<Native>(), &converter, true);
            // Nothing was opened, so there is nothing to close, and the field keeps its present
            // value.
            if (result == TypeTreeSafeReader::kNotFound)
                return;
            if (result == TypeTreeSafeReader::kNeedsConversion)
            {
                // When no converter exists for the stored type the value stays as it was, but the
                // node is still closed below so the reader can go on with the next field.
                if (converter != nullptr)
                    converter(value, transfer);
            }
            else
                value->Transfer(transfer);
            transfer.EndTransfer();
        }
        else
            transfer.Transfer(*value, args.fieldName, args.metaFlags);
    }
}

// Pointer wrappers: the native value behind the managed object goes through a temporary.
template <class TF, class Native> void TransferWrapperField(const TransferCommandArgs& args, TransferTarget& target)
{
    if constexpr (kIsRemapper<TF>)
    {
        // Only a style holds references: its backgrounds and font go through the functor.
        if constexpr (kIsGUIStyle<Native>)
        {
            // The remapper works on a copy. A pass that just collects references therefore leaves
            // the managed style untouched; the copy goes back only in the write-back pass.
            TF& transfer = TransferOf<TF>(target);
            auto** slot = target.base != nullptr
                              ? reinterpret_cast<ScriptingObject**>(target.FieldAddress(args.fieldOffset))
                              : nullptr;
            Native temporary;
            // A null field is remapped as a default style, so the functor is called with the same
            // set of references either way.
            if (const Native* native = GetWrappedNative<Native>(slot != nullptr ? *slot : nullptr))
                temporary = *native;
            transfer.Transfer(temporary, args.fieldName, args.metaFlags);
            if (!transfer.IsWriteBack() || slot == nullptr)
                return;
            // On write-back a null field gets a wrapper, because the remapped value needs an
            // object to live in.
            if (*slot == nullptr)
                *slot = InstantiateScriptingObject(args.valueClass);
            if (Native* native = GetWrappedNative<Native>(*slot))
                *native = temporary;
        }
    }
    else
    {
        TF& transfer = TransferOf<TF>(target);
        auto** slot = target.base != nullptr
                          ? reinterpret_cast<ScriptingObject**>(target.FieldAddress(args.fieldOffset))
                          : nullptr;
        Native temporary;
        if constexpr (kWrites<TF> || kIsGenerator<TF>)
        {
            ScriptingObject* wrapper = slot != nullptr ? *slot : nullptr;
            // A null field is written as a fresh wrapper's value; the field stays null.
            if (wrapper == nullptr && kWrites<TF>)
                wrapper = InstantiateScriptingObject(args.valueClass);
            // The generator gets here with a null wrapper when the field is null, and then
            // describes a default value. The layout does not depend on the contents.
            if (const Native* native = GetWrappedNative<Native>(wrapper))
                temporary = *native;
            transfer.Transfer(temporary, args.fieldName, args.metaFlags);
        }
        else
        {
            // Reading goes to the temporary first and reaches the managed object once the field is
            // known to be present; an absent field changes neither the slot nor the native value.
            bool found = true;
            if constexpr (kIsSafeReader<TF>)
            {
                ConversionFunction converter = nullptr;
                const int result = transfer.BeginTransfer(args.fieldName, TypeTreeTypeName<Native>(), &converter, true);
                if (result == TypeTreeSafeReader::kNotFound)
                    return;
                if (result == TypeTreeSafeReader::kNeedsConversion)
                {
                    // Without a converter the temporary keeps its default value, and the closing
                    // of the node follows as usual.
                    if (converter != nullptr)
                        converter(&temporary, transfer);
                }
                else
                    temporary.Transfer(transfer);
                transfer.EndTransfer();
                found = transfer.DidReadLastProperty();
            }
            else
            {
                transfer.Transfer(temporary, args.fieldName, args.metaFlags);
                found = FoundLast(transfer);
            }
            if (!found || slot == nullptr)
                return;
            // An existing wrapper is kept and just the native value behind it is replaced, so
            // other managed references to the same wrapper see the new value. Only a null field
            // gets a new object.
            if (*slot == nullptr)
                *slot = InstantiateScriptingObject(args.valueClass);
            if (Native* native = GetWrappedNative<Native>(*slot))
                *native = temporary;
            // Runs after the native value is in place, because the callback works on the finished
            // style. SelectCommand stored the method in the arguments.
            if constexpr (kIsGUIStyle<Native>)
                InvokeWithoutArguments(args.callbackMethod, *slot);
        }
    }
}

// One stored reference: an array element, or a JSON member object.
struct ManagedReferenceElement
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<$>"; }
    template <class TF> void Transfer(TF& transfer) { PPtrDetail::TransferInstanceID(instanceID, transfer); }
};

// Both stored ids of a reference inside a named node.
template <class TF>
void TransferReferenceNode(TF& transfer, int32_t& instanceID, const char* name, const char* typeName,
                           uint32_t metaFlags, bool& found)
{
    // Stays true for the kinds that cannot miss a field. Only the checked and the JSON readers can
    // clear it, and the callers then leave the reference alone.
    found = true;
    if constexpr (kIsGenerator<TF>)
    {
        transfer.BeginTransfer(name, typeName, nullptr, metaFlags);
        // Placeholders that give the two children their widths: a 4-byte file ID, then an 8-byte
        // path ID. ElementMinimumStoredBytes counts the same 12 bytes for a reference.
        int32_t fileID = 0;
        int64_t pathID = 0;
        transfer.Transfer(fileID, "m_FileID", 1);
        transfer.Transfer(pathID, "m_PathID", 1);
        transfer.EndTransfer();
    }
    else if constexpr (kIsSafeReader<TF>)
    {
        found = transfer.BeginTransfer(name, typeName, nullptr, true) != TypeTreeSafeReader::kNotFound;
        if (!found)
            return;
        PPtrDetail::TransferFields(instanceID, transfer);
        transfer.EndTransfer();
    }
    else if constexpr (kIsJSONRead<TF> || kIsJSONWrite<TF>)
    {
        // A member object holding "m_FileID" and "m_PathID".
        ManagedReferenceElement element{instanceID};
        // The element carries the ID both ways: it is filled before a write and copied back after
        // a read.
        transfer.Transfer(element, name, metaFlags);
        instanceID = element.instanceID;
        found = FoundLast(transfer);
    }
    else
        PPtrDetail::TransferFields(instanceID, transfer);
}

template <class TF> void TransferReferenceField(const TransferCommandArgs& args, TransferTarget& target)
{
    TF& transfer = TransferOf<TF>(target);
    auto** slot =
        target.base != nullptr ? reinterpret_cast<ScriptingObject**>(target.FieldAddress(args.fieldOffset)) : nullptr;
    // Managed references travel as instance IDs. With no object to read from the ID is 0, which
    // stands for no reference.
    int32_t instanceID = slot != nullptr ? ScriptingObjectToInstanceID(*slot) : 0;
    if constexpr (kIsRemapper<TF>)
    {
        transfer.TransferPPtr(instanceID, args.metaFlags);
        // The pass that does not write back merely shows the ID to the remapper. On write-back the
        // new ID goes through the same class check as one read from data.
        if (transfer.IsWriteBack() && slot != nullptr)
            *slot = ResolveManagedReference(instanceID, transfer.GetFlags(), args.valueClass, args.fieldName);
    }
    else
    {
        bool found = true;
        TransferReferenceNode(transfer, instanceID, args.fieldName, args.referenceTypeName, args.metaFlags, found);
        if constexpr (kReads<TF>)
        {
            // An absent field keeps its reference, whereas a stored reference to nothing clears
            // it.
            if (found && slot != nullptr)
                *slot = ResolveManagedReference(instanceID, transfer.GetFlags(), args.valueClass, args.fieldName);
        }
    }
}

// ---- Structure ----------------------------------------------------------------------------------------

// The next `count` commands as a range of their own; the enclosing walk continues after them.
TransferCursor TakeSubRange(TransferCursor& cursor, uint32_t count)
{
    const size_t available = static_cast<size_t>(cursor.end - cursor.next);
    // A count beyond the end takes just what is left, so the sub-range stays inside the list. With
    // 10 commands left and a count of 3, the sub-range gets 3 and the enclosing cursor goes on at
    // the fourth with 7 remaining.
    const size_t taken = std::min<size_t>(count, available);
    TransferCursor sub;
    sub.first = cursor.next;
    sub.next = cursor.next;
    sub.end = cursor.next + taken;
    sub.count = taken;
    sub.remaining = taken;
    // Moves the enclosing cursor past the nested commands at once. They would otherwise run a
    // second time against the outer object.
    cursor.next += taken;
    cursor.remaining = static_cast<size_t>(cursor.end - cursor.next);
    return sub;
}

void RunSubRange(const TransferCursor& range, void* transfer, TransferTarget& target)
{
    // A copy, so the caller's range keeps its starting point. Arrays run the same range once per
    // element.
    TransferCursor cursor = range;
    ExecuteSubList(cursor, transfer, target);
}

// Works out where the commands of a nested object find their fields. A struct lies inside its
// holder, so the base is kept and an offset is added; a class instance is an object of its own and
// becomes the new base.
TransferTarget ResolveNestedTarget(const TransferCommandArgs& args, const TransferTarget& target)
{
    TransferTarget nested;
    nested.klass = args.fieldClass;
    const bool isStruct = args.valueTypeCode == scriptrt::kTypeValueType;
    // With nothing to read from, a class field is given a new object that is not stored anywhere,
    // while a struct goes on with a null base and its fields fall back to scratch values.
    if (target.base == nullptr)
    {
        nested.isObject = !isStruct;
        nested.base = isStruct ? nullptr : CreateScriptingObject(args.fieldClass);
        nested.extraOffset = isStruct ? 0 : -1;
        return nested;
    }
    if (isStruct)
    {
        nested.isObject = false;
        nested.base = target.base;
        // A struct held directly by an object starts at the field's offset. One inside another
        // struct adds the outer position: field offset 24 with an outer extraOffset of 40 gives 24
        // + 40 - 16 = 48.
        nested.extraOffset = args.fieldOffset + (target.isObject ? 0 : target.extraOffset - 16);
        return nested;
    }
    return GetOrCreateFieldObject(args.field, args.fieldClass, target, true);
}

// A nested object as the JSON kinds see a composite value: its transfer runs the object's commands.
struct ManagedObjectProxy
{
    // Held by value, and RunSubRange copies it again, so transferring the proxy does not use the
    // range up.
    TransferCursor range;
    TransferTarget target;
    template <class TF> void Transfer(TF& transfer) { RunSubRange(range, &transfer, target); }
};

template <class TF> void TransferNestedObject(const TransferCommandArgs& args, TransferTarget& target)
{
    TF& transfer = TransferOf<TF>(target);
    // Taken before anything can return early. Even when the stored data lacks this field, the
    // enclosing walk must continue after the nested commands and not inside them.
    const TransferCursor range = TakeSubRange(*target.cursor, args.nestedCommandCount);
    TransferTarget nested = ResolveNestedTarget(args, target);
    if constexpr (kIsJSONRead<TF> || kIsJSONWrite<TF>)
    {
        ManagedObjectProxy proxy{range, nested};
        transfer.Transfer(proxy, args.fieldName, args.metaFlags);
    }
    else if constexpr (kIsRemapper<TF>)
    {
        // References inside the nested object are remapped under the field's flags as well. Push
        // and pop test the same condition, so the remapper's stack is level again afterwards.
        if (args.metaFlags != 0)
            transfer.PushMetaFlag(args.metaFlags);
        RunSubRange(range, target.transfer, nested);
        if (args.metaFlags != 0)
            transfer.PopMetaFlag();
    }
    else
    {
        ConversionFunction converter = nullptr;
        int result = 0;
        // The nested object's commands are already taken from the cursor, so an absent compound
        // just leaves the object's values as they are.
        if (!OpenCompound(transfer, args.fieldName, args.fieldClassName, args.metaFlags, &converter, result))
            return;
        // On -1 the node is open but its commands are not run: the object keeps its values and the
        // node is still closed.
        if (result != -1)
            RunSubRange(range, target.transfer, nested);
        CloseCompound(transfer);
    }
}

template <class TF> void InvokeSerializationCallback(const TransferCommandArgs& args, TransferTarget& target)
{
    // Writers call the method registered to run before, readers the one to run after. The remapper
    // runs the former in both passes, since it looks at the fields as a writer does, and the
    // latter only when it has written back. The generator calls neither.
    bool invoke = false;
    if constexpr (kWrites<TF>)
        invoke = args.invokeBefore != 0;
    else if constexpr (kReads<TF>)
        invoke = args.invokeAfter != 0;
    else if constexpr (kIsRemapper<TF>)
        invoke = args.invokeBefore != 0 || (args.invokeAfter != 0 && TransferOf<TF>(target).IsWriteBack());
    if (!invoke || target.base == nullptr || args.callbackMethod.IsNull())
        return;
    // For a struct, the method receives the address of the value inside its holder; for an object,
    // the object itself.
    void* self = target.isObject ? target.base : static_cast<uint8_t*>(target.base) + target.extraOffset;
    ScriptingObject* exception = nullptr;
    scriptrt::RuntimeInvoke(args.callbackMethod.method, self, nullptr, &exception);
    LogScriptingException(exception, 0);
}

// ---- Arrays -------------------------------------------------------------------------------------------

enum ArrayAlignment
{
    // Selected for 4- and 8-byte primitives, for engine value types and for references.
    kAlignNone,
    kAlignAfterVector,         // "SInt8", "SInt16", "UInt16"
    kAlignAfterArrayAndVector, // "UInt8"
};

// The field node and its "Array" in the generator, around one described element.
template <class Describe>
void DescribeArray(TypeTreeGenerator& transfer, const TransferCommandArgs& args, const char* vectorType,
                   ArrayAlignment alignment, Describe describe)
{
    // The nodes nest as field, then "Array", then one element. Whatever describe() adds lies
    // inside the array node, so it must close the nodes it opens itself.
    transfer.BeginTransfer(args.fieldName, vectorType, nullptr, args.metaFlags);
    transfer.BeginArrayTransfer("Array", "Array", 0);
    describe();
    transfer.EndArrayTransfer();
    if (alignment == kAlignAfterArrayAndVector)
        transfer.Align();
    transfer.EndTransfer();
    if (alignment != kAlignNone)
        transfer.Align();
}

// Makes the slot's array hold `count` elements: the array is kept when the count is unchanged,
// otherwise replaced by a new one. False when no array could be made.
bool PrepareArray(TransferTarget& target, ScriptingClass* elementClass, size_t elementSize, uint32_t count)
{
    // Counts are signed in the target, so a larger one is capped: 3000000000 becomes 2147483647.
    const int32_t wanted = static_cast<int32_t>(std::min<uint32_t>(count, INT32_MAX));
    // Reading 5 elements into an array of 5 keeps the array and the objects in it, so references
    // to them elsewhere remain good. Reading 6 makes a new array, into which the old elements are
    // not copied.
    if (target.array == nullptr || target.arrayCount != wanted)
    {
        ScriptingArray* array = CreateScriptingArray(elementClass, elementSize, static_cast<size_t>(wanted));
        // The target still holds its former array and count at this point, and the callers stop
        // there.
        if (array == nullptr)
            return false;
        target.array = array;
    }
    target.arrayCount = wanted;
    return true;
}

uint32_t WrittenCount(const TransferTarget& target)
{
    // A count of -1 marks a field without an array. It is written as 0, so the data does not
    // distinguish a null array from an empty one.
    return target.array != nullptr && target.arrayCount > 0 ? static_cast<uint32_t>(target.arrayCount) : 0;
}

// A managed array's elements as a container, without copying them.
template <class Native> struct ManagedArrayView
{
    Native* elements = nullptr;
    size_t count = 0;
    Native* begin() { return elements; }
    Native* end() { return elements + count; }
    size_t size() const { return count; }
};

// Managed booleans hold 0 or 1 only; stored bytes may hold anything.
template <class Native> void NormalizeBooleans(const TransferCommandArgs& args, TransferTarget& target)
{
    // Plain byte arrays come through here too; without the boolean flag their values stay as they
    // are.
    if constexpr (std::is_same_v<Native, uint8_t>)
    {
        if ((args.metaFlags & kMetaFlagBoolean) != 0)
            for (int32_t i = 0; i < target.arrayCount; ++i)
                target.array->At<uint8_t>(size_t(i)) = target.array->At<uint8_t>(size_t(i)) != 0 ? 1 : 0;
    }
}

// Primitive and engine value-type elements, stored in the managed array as their native bytes.
template <class TF, class Native, ArrayAlignment kAlignment>
void TransferValueArray(const TransferCommandArgs& args, TransferTarget& target)
{
    if constexpr (!kIsRemapper<TF>)
    {
        TF& transfer = TransferOf<TF>(target);
        if constexpr (kIsGenerator<TF>)
        {
            DescribeArray(transfer, args, "vector", kAlignment,
                          [&]
                          {
                              // One element is enough to describe the array, since its elements
                              // share one type.
                              Native element{};
                              transfer.Transfer(element, "data");
                          });
        }
        else if constexpr (kIsJSONWrite<TF>)
        {
            // Written straight from the managed array's memory.
            ManagedArrayView<Native> view;
            // An empty or null array has no first element, so its address is not asked for.
            view.count = WrittenCount(target);
            view.elements = view.count != 0
                                ? static_cast<Native*>(GetScriptingArrayElementPtr(target.array, 0, sizeof(Native)))
                                : nullptr;
            transfer.TransferSTLStyleArray(view, args.fieldName, args.metaFlags);
        }
        else if constexpr (kIsWriter<TF>)
        {
            uint32_t count = WrittenCount(target);
            transfer.Transfer(count, args.fieldName);
            if (count != 0)
            {
                auto* elements = static_cast<Native*>(GetScriptingArrayElementPtr(target.array, 0, sizeof(Native)));
                // Scalars go out as one block of memory; other types write their elements one by
                // one through their own Transfer.
                if constexpr (kIsStreamScalar<Native>)
                    transfer.GetCachedWriter().Write(elements, size_t(count) * sizeof(Native));
                else
                    for (uint32_t i = 0; i < count; ++i)
                        transfer.Transfer(elements[i], "data");
            }
            // Outside the test of the count, so an empty array is padded too, just as the readers
            // expect it.
            if (kAlignment != kAlignNone)
                transfer.Align();
        }
        else if constexpr (kIsStreamRead<TF>)
        {
            // Stream elements have fixed sizes: they are read straight into the managed array (kept
            // when the count is unchanged), no temporary needed.
            uint32_t count = 0;
            transfer.Transfer(count, args.fieldName);
            // The count comes from the data, so it is checked before an array is made for it:
            // 1000000 elements of 4 bytes need 4000000 bytes still to come. If they are not there
            // the array is read as empty.
            if (!transfer.GetCachedReader().EnsureAvailable(size_t(count) * sizeof(Native)))
                count = 0;
            if (PrepareArray(target, args.valueClass, sizeof(Native), count) && count != 0)
            {
                auto* elements = static_cast<Native*>(GetScriptingArrayElementPtr(target.array, 0, sizeof(Native)));
                // The block read copies bytes unchanged, which suits the reader in native byte
                // order alone. The swapped reader goes through Transfer for each element, where
                // the bytes of a value are turned round.
                if constexpr (kIsStreamScalar<Native> && std::is_same_v<TF, StreamReader>)
                    transfer.GetCachedReader().ReadDirect(elements, size_t(count) * sizeof(Native));
                else
                    for (uint32_t i = 0; i < count; ++i)
                        transfer.Transfer(elements[i], "data");
                NormalizeBooleans<Native>(args, target);
            }
            // Also done when nothing was read, to step over the padding the writer left after an
            // empty array.
            if (kAlignment != kAlignNone)
                transfer.Align();
        }
        else
        {
            // The checked and the JSON readers may convert elements or find no field at all, so
            // they fill a temporary and the managed array is not touched until the result is
            // known.
            dynamic_array<Native> temporary(kMemTempAlloc);
            transfer.TransferSTLStyleArray(temporary, args.fieldName, args.metaFlags);
            if (kAlignment != kAlignNone)
                transfer.Align();
            // An absent field leaves the managed array and its count as they were.
            if (!FoundLast(transfer))
                return;
            if (!PrepareArray(target, args.valueClass, sizeof(Native), static_cast<uint32_t>(temporary.size())))
                return;
            // An empty container may have no memory behind it, so the copy is left out for zero
            // elements.
            if (!temporary.empty())
                std::memcpy(GetScriptingArrayElementPtr(target.array, 0, sizeof(Native)), temporary.data(),
                            temporary.size() * sizeof(Native));
            NormalizeBooleans<Native>(args, target);
        }
    }
}

// The two overloads let the code below reach the text in the same way for either element type.
inline EngineString& TextOf(StringElement& element)
{
    return element.text;
}
inline EngineString& TextOf(EngineString& text)
{
    return text;
}

template <class TF> void TransferStringArray(const TransferCommandArgs& args, TransferTarget& target)
{
    if constexpr (!kIsRemapper<TF>)
    {
        TF& transfer = TransferOf<TF>(target);
        // The binary kinds align after each string; JSON has plain strings.
        using Element = std::conditional_t<kIsJSONRead<TF> || kIsJSONWrite<TF>, EngineString, StringElement>;
        TempVector<Element> temporary;
        if constexpr (kIsGenerator<TF>)
            transfer.TransferSTLStyleArray(temporary, args.fieldName, args.metaFlags);
        else if constexpr (kWrites<TF>)
        {
            // The texts are converted into a temporary because managed strings hold UTF-16 while
            // the data holds UTF-8. A null array gives zero elements.
            const uint32_t count = WrittenCount(target);
            temporary.resize(count);
            for (uint32_t i = 0; i < count; ++i)
                TextOf(temporary[i]) =
                    ScriptingStringToUTF8(static_cast<ScriptingString*>(GetScriptingArrayElement(target.array, i)));
            transfer.TransferSTLStyleArray(temporary, args.fieldName, args.metaFlags);
        }
        else
        {
            transfer.TransferSTLStyleArray(temporary, args.fieldName, args.metaFlags);
            if (!FoundLast(transfer))
                return;
            // The array holds references to strings, so its element size is that of a pointer,
            // whatever the length of the texts.
            if (!PrepareArray(target, args.valueClass, sizeof(void*), static_cast<uint32_t>(temporary.size())))
                return;
            for (int32_t i = 0; i < target.arrayCount; ++i)
            {
                // In a kept array an element whose text is unchanged keeps its string object; in a
                // new array the current element is null and a string is made.
                ScriptingString* current = static_cast<ScriptingString*>(GetScriptingArrayElement(target.array, i));
                SetScriptingArrayElement(target.array, size_t(i), StringForText(current, TextOf(temporary[i])));
            }
        }
    }
}

// Reads the elements of a compound array by name: the "data" nodes are matched by name only.
template <class Element, class ReadElement>
bool ReadCompoundArray(TypeTreeSafeReader& transfer, const char* name, const char* elementType, uint32_t& count,
                       ReadElement readElement)
{
    // Cleared before the first return, since the callers use the count to size their containers
    // even when the field is missing.
    count = 0;
    if (transfer.BeginTransfer(name, "vector", nullptr, true) == TypeTreeSafeReader::kNotFound)
        return false;
    if (transfer.BeginArrayTransfer("Array", "Array", count) != TypeTreeSafeReader::kNotFound)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            ConversionFunction converter = nullptr;
            const int result = transfer.BeginTransfer("data", elementType, &converter, true);
            // Nothing was opened for this element, so it is skipped without a close. Its index is
            // still used up, and the caller's value at that place keeps its default.
            if (result == TypeTreeSafeReader::kNotFound)
                continue;
            // An element that would need a conversion is not read, but its node was opened and has
            // to be closed.
            if (result != TypeTreeSafeReader::kNeedsConversion)
                readElement(i);
            transfer.EndTransfer();
        }
        transfer.EndArrayTransfer();
    }
    transfer.EndTransfer();
    return transfer.DidReadLastProperty();
}

template <class TF> void TransferReferenceArray(const TransferCommandArgs& args, TransferTarget& target)
{
    TF& transfer = TransferOf<TF>(target);
    if constexpr (kIsGenerator<TF>)
    {
        // The element is described by the same function that describes a single reference, so both
        // have the same two children.
        DescribeArray(transfer, args, "vector", kAlignNone,
                      [&]
                      {
                          int32_t instanceID = 0;
                          bool found = true;
                          TransferReferenceNode(transfer, instanceID, "data", args.referenceTypeName, 0, found);
                      });
        return;
    }
    const uint32_t held = WrittenCount(target);
    if constexpr (kIsJSONWrite<TF>)
    {
        // The IDs are collected first, because the JSON writer takes a container of elements that
        // each know how to transfer themselves.
        TempVector<ManagedReferenceElement> temporary(held);
        for (uint32_t i = 0; i < held; ++i)
            temporary[i].instanceID = ScriptingObjectToInstanceID(GetScriptingArrayElement(target.array, i));
        transfer.TransferSTLStyleArray(temporary, args.fieldName, args.metaFlags);
    }
    else if constexpr (kIsWriter<TF>)
    {
        uint32_t count = held;
        transfer.Transfer(count, args.fieldName);
        for (uint32_t i = 0; i < count; ++i)
        {
            int32_t instanceID = ScriptingObjectToInstanceID(GetScriptingArrayElement(target.array, i));
            // The IDs follow the count directly, without nodes or padding: 12 bytes for each
            // element.
            PPtrDetail::TransferFields(instanceID, transfer);
        }
    }
    else if constexpr (kIsRemapper<TF>)
    {
        if (args.metaFlags != 0)
            transfer.PushMetaFlag(args.metaFlags);
        for (uint32_t i = 0; i < held; ++i)
        {
            int32_t instanceID = ScriptingObjectToInstanceID(GetScriptingArrayElement(target.array, i));
            // The remapper may change the ID it is given. The array element is replaced only in
            // the write-back pass, after the class check.
            transfer.TransferPPtr(instanceID);
            if (transfer.IsWriteBack())
                SetScriptingArrayElement(
                    target.array, i,
                    ResolveManagedReference(instanceID, transfer.GetFlags(), args.valueClass, args.fieldName));
        }
        if (args.metaFlags != 0)
            transfer.PopMetaFlag();
    }
    else
    {
        TempVector<ManagedReferenceElement> temporary;
        bool found = true;
        if constexpr (kIsSafeReader<TF>)
        {
            uint32_t count = 0;
            found = ReadCompoundArray<ManagedReferenceElement>(transfer, args.fieldName, args.referenceTypeName, count,
                                                               [&](uint32_t index)
                                                               {
                                                                   // The count is known once the array node is open, so
                                                                   // the container gets its full size at the first
                                                                   // element that is read.
                                                                   if (temporary.size() <= index)
                                                                       temporary.resize(count);
                                                                   PPtrDetail::TransferFields(
                                                                       temporary[index].instanceID, transfer);
                                                               });
            // Covers arrays in which no element could be read. If 3 are stored and just index 1 is
            // readable, the container still has 3 entries, and 0 and 2 keep the ID 0.
            temporary.resize(count);
        }
        else
        {
            transfer.TransferSTLStyleArray(temporary, args.fieldName, args.metaFlags);
            found = FoundLast(transfer);
        }
        if (!found || !PrepareArray(target, args.valueClass, sizeof(void*), static_cast<uint32_t>(temporary.size())))
            return;
        for (int32_t i = 0; i < target.arrayCount; ++i)
            SetScriptingArrayElement(target.array, size_t(i),
                                     ResolveManagedReference(temporary[size_t(i)].instanceID, transfer.GetFlags(),
                                                             args.valueClass, args.fieldName));
    }
}

// The fewest stored bytes a wrapped value takes: what a default one writes (its lists are empty and
// its texts blank; the rest is fixed).
template <class Native> size_t WrapperMinimumStoredBytes()
{
    // Measured once per type and then kept. A default value is written through the real stream
    // writer, so the figure follows the type when its stored fields change.
    static const size_t s_Bytes = []
    {
        Native value;
        dynamic_array<uint8_t> data(kMemTempAlloc);
        MemoryCacheWriter cache(data);
        StreamWriter writer(0);
        writer.GetCachedWriter().InitWrite(cache);
        value.Transfer(writer);
        // The position is read before the writer is completed, while it still tells how much this
        // one value has written.
        const size_t written = writer.GetCachedWriter().GetPosition();
        (void)writer.GetCachedWriter().CompleteWriting();
        return written;
    }();
    return s_Bytes;
}

template <class TF, class Native> void TransferWrapperArray(const TransferCommandArgs& args, TransferTarget& target)
{
    if constexpr (kIsRemapper<TF>)
    {
        if constexpr (kIsGUIStyle<Native>)
        {
            TF& transfer = TransferOf<TF>(target);
            const uint32_t count = WrittenCount(target);
            if (args.metaFlags != 0)
                transfer.PushMetaFlag(args.metaFlags);
            for (uint32_t i = 0; i < count; ++i)
            {
                Native* native = GetWrappedNative<Native>(GetScriptingArrayElement(target.array, i));
                // Unlike the readers, the remapper leaves null elements null, even when it writes
                // back.
                if (native == nullptr)
                    continue;
                // As for a single style, the functor works on a copy, and the managed element
                // changes in the write-back pass only.
                Native temporary = *native;
                temporary.Transfer(transfer);
                if (transfer.IsWriteBack())
                    *native = temporary;
            }
            if (args.metaFlags != 0)
                transfer.PopMetaFlag();
        }
    }
    else
    {
        TF& transfer = TransferOf<TF>(target);
        TempVector<Native> temporary;
        if constexpr (kIsGenerator<TF>)
            transfer.TransferSTLStyleArray(temporary, args.fieldName, args.metaFlags);
        else if constexpr (kWrites<TF>)
        {
            const uint32_t count = WrittenCount(target);
            temporary.resize(count);
            // A null wrapper is written as a default value, which keeps the number of stored
            // elements equal to the count. The array itself is not changed.
            for (uint32_t i = 0; i < count; ++i)
                if (const Native* native = GetWrappedNative<Native>(GetScriptingArrayElement(target.array, i)))
                    temporary[i] = *native;
            transfer.TransferSTLStyleArray(temporary, args.fieldName, args.metaFlags);
        }
        else
        {
            bool found = true;
            if constexpr (kIsSafeReader<TF>)
            {
                uint32_t count = 0;
                found = ReadCompoundArray<Native>(transfer, args.fieldName, Native::GetTypeString(), count,
                                                  [&](uint32_t index)
                                                  {
                                                      if (temporary.size() <= index)
                                                          temporary.resize(count);
                                                      temporary[index].Transfer(transfer);
                                                  });
                temporary.resize(count);
            }
            else if constexpr (kIsStreamRead<TF>)
            {
                // Each element makes a managed wrapper and a native value: the count must fit at the
                // value's real size, not at a byte per element.
                uint32_t count = 0;
                transfer.Transfer(count, args.fieldName);
                // With a minimum of 40 bytes per element, for example, a count of 1000 would need
                // 40000 bytes still to come. A count that does not fit is read as 0, before
                // anything is allocated for it.
                if (!StoredCountFits(transfer.GetCachedReader(), count, WrapperMinimumStoredBytes<Native>()))
                    count = 0;
                temporary.resize(count);
                for (uint32_t i = 0; i < count; ++i)
                    transfer.Transfer(temporary[i], "data");
            }
            else
            {
                transfer.TransferSTLStyleArray(temporary, args.fieldName, args.metaFlags);
                found = FoundLast(transfer);
            }
            if (!found ||
                !PrepareArray(target, args.valueClass, sizeof(void*), static_cast<uint32_t>(temporary.size())))
                return;
            for (int32_t i = 0; i < target.arrayCount; ++i)
            {
                ScriptingObject* wrapper = GetScriptingArrayElement(target.array, size_t(i));
                // A new array holds nulls, so it gets a wrapper for each element. In a kept array
                // the wrappers stay and just their native values are replaced.
                if (wrapper == nullptr)
                {
                    wrapper = InstantiateScriptingObject(args.valueClass);
                    SetScriptingArrayElement(target.array, size_t(i), wrapper);
                }
                if (Native* native = GetWrappedNative<Native>(wrapper))
                    *native = temporary[size_t(i)];
            }
            if constexpr (kIsGUIStyle<Native>)
            {
                // A loop of its own, so that the first callback already finds the whole array
                // filled in.
                for (int32_t i = 0; i < target.arrayCount; ++i)
                    InvokeWithoutArguments(args.callbackMethod, GetScriptingArrayElement(target.array, size_t(i)));
            }
        }
    }
}

// The target of element `index` of an array of nested objects: structs in place, class elements as
// objects (a null element gets a new default-constructed object, stored in the array).
TransferTarget NestedElementTarget(const TransferCommandArgs& args, ScriptingArray* array, size_t index,
                                   size_t elementSize)
{
    TransferTarget element;
    element.klass = args.valueClass;
    if (args.valueTypeCode == scriptrt::kTypeValueType)
    {
        element.isObject = false;
        // The base is the array itself and the offset reaches into it. With 12-byte elements,
        // index 3 lies 36 bytes after the array's header, and writes through this target change
        // the array in place.
        element.base = array;
        element.extraOffset = static_cast<int32_t>(kScriptingArrayHeaderSize + index * elementSize);
        return element;
    }
    ScriptingObject* object = GetScriptingArrayElement(array, index);
    // The new object is put into the array as well, so this also happens while writing or
    // remapping: null elements turn into default objects in the managed array.
    if (object == nullptr)
    {
        object = InstantiateScriptingObject(args.valueClass);
        SetScriptingArrayElement(array, index, object);
    }
    element.base = object;
    return element;
}

// The JSON reader's view of an array of nested objects: sizing it sizes the managed array (kept when the
// count is unchanged), and each element it hands out transfers that element's commands.
class ManagedObjectArrayFill
{
public:
    using value_type = ManagedObjectProxy;

    // Only for the reader's generic code; never sized this way.
    explicit ManagedObjectArrayFill(MemLabelIdentifier) {}
    // Keeps pointers to the arguments and the slot, so the view must not outlive the call that
    // made it. Results reach the caller through the slot.
    ManagedObjectArrayFill(const TransferCommandArgs& args, TransferTarget& slot, const TransferCursor& range,
                           size_t elementSize)
        : m_Args(&args), m_Slot(&slot), m_Range(range), m_ElementSize(elementSize)
    {
    }

    // Never empty-and-foreign, so the reader resizes this view instead of replacing it.
    size_t capacity() const { return 1; }
    MemLabelIdentifier get_label() const { return kMemTempAlloc; }
    size_t size() const { return m_Count; }
    // One proxy serves for the whole array, so this points to the current element and not to a run
    // of size() elements.
    ManagedObjectProxy* begin() { return &m_Current; }
    void clear() { resize_initialized(0, m_Current, true); }
    void resize_initialized(size_t count, const ManagedObjectProxy&, bool)
    {
        // Zero first: if no array can be made, or the view has no slot, it has no elements and
        // operator[] hands out empty ones.
        m_Count = 0;
        if (m_Slot != nullptr && PrepareArray(*m_Slot, m_Args->valueClass, m_ElementSize,
                                              static_cast<uint32_t>(std::min<size_t>(count, INT32_MAX))))
            m_Count = static_cast<size_t>(m_Slot->arrayCount);
    }
    // Overwrites the single current proxy, so a returned reference holds good just until the next
    // call. For class elements this is also the moment a null element gets its object.
    ManagedObjectProxy& operator[](size_t index)
    {
        // Past the elements (no array could be made): an element without commands.
        m_Current = {};
        if (index < m_Count)
            m_Current = {m_Range, NestedElementTarget(*m_Args, m_Slot->array, index, m_ElementSize)};
        return m_Current;
    }

private:
    const TransferCommandArgs* m_Args = nullptr;
    TransferTarget* m_Slot = nullptr;
    TransferCursor m_Range;
    size_t m_ElementSize = 0;
    size_t m_Count = 0;
    ManagedObjectProxy m_Current;
};

// Declared ahead because the byte count below recognizes array commands by comparing with this
// function's address.
template <class TF> void TransferArrayField(const TransferCommandArgs& args, TransferTarget& target);

// The fewest stored bytes the commands of one element take: a field at least its primitive's size
// (a byte when it has none), an object reference its file and path identifiers, an array its count;
// a nested object its own fields only, a callback nothing. An element class without fields takes none.
template <class TF> size_t ElementMinimumStoredBytes(const TransferCursor& range)
{
    // A lower bound for the check of a stored count: an estimate that is too low merely lets more
    // counts through, while one that is too high would reject good data. Padding is therefore left
    // out, and a boolean counts 1 byte.
    size_t bytes = 0;
    for (const TransferCommand* command = range.first; command < range.end; ++command)
    {
        const TransferCommandArgs& args = command->args;
        // The fields of a nested object follow it in the same flat list, so the loop counts them
        // when it gets there.
        if (command->operation == &InvokeSerializationCallback<TF> || command->operation == &TransferNestedObject<TF>)
            continue;
        if (command->operation == &TransferArrayField<TF>)
        {
            bytes += sizeof(int32_t);
            // The commands for the array's elements are stepped over, since the array may be
            // empty. An element with an int, an array of structs with 3 commands and a float takes
            // at least 4 + 4 + 4 = 12 bytes.
            command += args.nestedCommandCount; // the elements' commands may run no time at all
            continue;
        }
        if (command->operation == &TransferReferenceField<TF>)
        {
            bytes += sizeof(int32_t) + sizeof(int64_t);
            continue;
        }
        switch (args.typeCode)
        {
        case scriptrt::kTypeChar:
        case scriptrt::kTypeI2:
        case scriptrt::kTypeU2:
            bytes += 2;
            break;
        case scriptrt::kTypeI4:
        case scriptrt::kTypeU4:
        case scriptrt::kTypeR4:
        case scriptrt::kTypeString:
            bytes += 4;
            break;
        case scriptrt::kTypeI8:
        case scriptrt::kTypeU8:
        case scriptrt::kTypeR8:
            bytes += 8;
            break;
        // Anything else counts one byte. An enum field, for example, is listed under its own type
        // code and not under that of its number, so it lands here.
        default:
            bytes += 1;
            break;
        }
    }
    return bytes;
}

template <class TF> void TransferNestedObjectArray(const TransferCommandArgs& args, TransferTarget& target)
{
    TF& transfer = TransferOf<TF>(target);
    // Taken once, before the branches and their early returns, so the enclosing walk continues
    // after the element commands whatever happens to the array.
    const TransferCursor range = TakeSubRange(*target.cursor, args.nestedCommandCount);
    const bool isStruct = args.valueTypeCode == scriptrt::kTypeValueType;
    // Structs lie side by side in the array at their full size, while class elements take one
    // reference each.
    const size_t elementSize = isStruct ? ScriptingClassArrayElementSize(args.valueClass) : sizeof(void*);
    const char* elementType = args.elementClassName != nullptr ? args.elementClassName : "Generic Nova";

    if constexpr (kIsGenerator<TF>)
    {
        DescribeArray(transfer, args, elementType, kAlignNone,
                      [&]
                      {
                          transfer.BeginTransfer("data", elementType, nullptr, 0);
                          TransferTarget element;
                          element.klass = args.valueClass;
                          element.isObject = !isStruct;
                          // Describing a class needs an object for its commands to run on; it is
                          // not stored in any field. A struct is described with a null base.
                          element.base = isStruct ? nullptr : CreateScriptingObject(args.valueClass);
                          element.extraOffset = isStruct ? 0 : -1;
                          RunSubRange(range, target.transfer, element);
                          transfer.EndTransfer();
                      });
    }
    else if constexpr (kIsJSONWrite<TF>)
    {
        const uint32_t count = WrittenCount(target);
        // The elements are targets, not copies: the values are fetched from the managed array when
        // the JSON writer transfers each proxy.
        TempVector<ManagedObjectProxy> elements(count);
        for (uint32_t i = 0; i < count; ++i)
            elements[i] = {range, NestedElementTarget(args, target.array, i, elementSize)};
        transfer.TransferSTLStyleArray(elements, args.fieldName, args.metaFlags);
    }
    else if constexpr (kIsJSONRead<TF>)
    {
        // The reader drives this view: it sets the size, which prepares the managed array, and
        // then asks for the elements one after another, which runs their commands.
        ManagedObjectArrayFill fill(args, target, range, elementSize);
        transfer.TransferSTLStyleArray(fill, args.fieldName, args.metaFlags);
    }
    else if constexpr (kIsWriter<TF>)
    {
        uint32_t count = WrittenCount(target);
        transfer.Transfer(count, args.fieldName);
        for (uint32_t i = 0; i < count; ++i)
        {
            // The target is worked out afresh for each element, while the range stays the same and
            // is copied for each run.
            TransferTarget element = NestedElementTarget(args, target.array, i, elementSize);
            RunSubRange(range, target.transfer, element);
        }
    }
    else if constexpr (kIsRemapper<TF>)
    {
        const uint32_t count = WrittenCount(target);
        // Pushed once round the whole array, so the references in its elements are remapped under
        // the flags of the field.
        if (args.metaFlags != 0)
            transfer.PushMetaFlag(args.metaFlags);
        for (uint32_t i = 0; i < count; ++i)
        {
            TransferTarget element = NestedElementTarget(args, target.array, i, elementSize);
            RunSubRange(range, target.transfer, element);
        }
        if (args.metaFlags != 0)
            transfer.PopMetaFlag();
    }
    else if constexpr (kIsStreamRead<TF>)
    {
        uint32_t count = 0;
        transfer.Transfer(count, args.fieldName);
        // A count that cannot fit in what is left is damaged data.
        if (!StoredCountFits(transfer.GetCachedReader(), count, ElementMinimumStoredBytes<TF>(range)))
            count = 0;
        if (!PrepareArray(target, args.valueClass, elementSize, count))
            return;
        for (int32_t i = 0; i < target.arrayCount; ++i)
        {
            // With an unchanged count the existing objects are read into, so class elements keep
            // their identity.
            TransferTarget element = NestedElementTarget(args, target.array, size_t(i), elementSize);
            RunSubRange(range, target.transfer, element);
        }
    }
    else
    {
        if (transfer.BeginTransfer(args.fieldName, elementType, nullptr, true) == TypeTreeSafeReader::kNotFound)
            return;
        uint32_t count = 0;
        if (transfer.BeginArrayTransfer("Array", "Array", count) != TypeTreeSafeReader::kNotFound)
        {
            if (PrepareArray(target, args.valueClass, elementSize, count))
            {
                for (int32_t i = 0; i < target.arrayCount; ++i)
                {
                    ConversionFunction converter = nullptr;
                    const int result = transfer.BeginTransfer("data", elementType, &converter, true);
                    // A missing element leaves the array's element as it is: whatever a kept array
                    // held there, or the default content of a new one.
                    if (result == TypeTreeSafeReader::kNotFound)
                        continue;
                    TransferTarget element = NestedElementTarget(args, target.array, size_t(i), elementSize);
                    RunSubRange(range, target.transfer, element);
                    transfer.EndTransfer();
                }
            }
            // Reached even when no array could be made, because the array node was opened and has
            // to be closed.
            transfer.EndArrayTransfer();
        }
        transfer.EndTransfer();
    }
}

// The command of an array or list field: fetches the pair, runs the element operation, stores back.
template <class TF> void TransferArrayField(const TransferCommandArgs& args, TransferTarget& target)
{
    ManagedArrayAccess access(args.field, args.fieldClass, args.typeCode, args.valueClass, target);
    // A copy, so the element operation can exchange the array without touching the caller's
    // target. Both still point to the same cursor, so commands taken through the copy count for
    // the enclosing walk.
    TransferTarget slot = target;
    slot.array = nullptr;
    // Stays -1 when there is no object or no array is found, which the test after the operation
    // takes as nothing to store.
    slot.arrayCount = -1;
    if (target.base != nullptr)
        access.GetArrayAndCount(slot.array, slot.arrayCount);
    // Also runs without an object: the elements must still be described or read past, and the
    // commands of nested elements taken from the cursor.
    args.elementOperation(args, slot);
    if (target.base == nullptr || slot.arrayCount == -1 || slot.array == nullptr)
        return;
    // A read may have replaced the array or changed its length, so the pair goes back into the
    // field. Writers store nothing.
    if constexpr (kReads<TF>)
        access.SetArrayAndCount(slot.array, slot.arrayCount);
    else if constexpr (kIsRemapper<TF>)
    {
        // The pass that only looks at references must leave the field alone.
        if (TransferOf<TF>(target).IsWriteBack())
            access.SetArrayAndCount(slot.array, slot.arrayCount);
    }
}

// ---- Selection ----------------------------------------------------------------------------------------

template <class TF, bool kArray> TransferOperation SelectPrimitive(int32_t typeCode, TransferCommandArgs& args)
{
    // Besides choosing the function, this may add a flag to the arguments, so the arguments must
    // be the ones that end up in the command.
    switch (typeCode)
    {
    case scriptrt::kTypeBoolean:
        args.metaFlags |= kMetaFlagBoolean;
        if constexpr (kArray)
            return &TransferValueArray<TF, uint8_t, kAlignAfterArrayAndVector>;
        else
            return &TransferPrimitiveField<TF, uint8_t>;
    case scriptrt::kTypeChar:
        args.metaFlags |= kMetaFlagChar;
        if constexpr (kArray)
            return &TransferValueArray<TF, uint16_t, kAlignAfterVector>;
        else
            return &TransferPrimitiveField<TF, uint16_t>;
// One case serves both shapes. Single fields ignore the alignment, as TransferPrimitiveField
// derives its own from the size of the type.
#define VANTO_PRIMITIVE_CASE(Code, Type, Alignment)                                                                    \
    case Code:                                                                                                         \
        if constexpr (kArray)                                                                                          \
            return &TransferValueArray<TF, Type, Alignment>;                                                           \
        else                                                                                                           \
            return &TransferPrimitiveField<TF, Type>;
        VANTO_PRIMITIVE_CASE(scriptrt::kTypeI1, int8_t, kAlignAfterVector)
        VANTO_PRIMITIVE_CASE(scriptrt::kTypeU1, uint8_t, kAlignAfterArrayAndVector)
        VANTO_PRIMITIVE_CASE(scriptrt::kTypeI2, int16_t, kAlignAfterVector)
        VANTO_PRIMITIVE_CASE(scriptrt::kTypeU2, uint16_t, kAlignAfterVector)
        VANTO_PRIMITIVE_CASE(scriptrt::kTypeI4, int32_t, kAlignNone)
        VANTO_PRIMITIVE_CASE(scriptrt::kTypeU4, uint32_t, kAlignNone)
        VANTO_PRIMITIVE_CASE(scriptrt::kTypeI8, int64_t, kAlignNone)
        VANTO_PRIMITIVE_CASE(scriptrt::kTypeU8, uint64_t, kAlignNone)
        VANTO_PRIMITIVE_CASE(scriptrt::kTypeR4, float, kAlignNone)
        VANTO_PRIMITIVE_CASE(scriptrt::kTypeR8, double, kAlignNone)
#undef VANTO_PRIMITIVE_CASE
    case scriptrt::kTypeString:
        if constexpr (kArray)
            return &TransferStringArray<TF>;
        else
            return &TransferStringField<TF>;
    default:
        // No primitive: SelectCommand takes this as a sign to try the engine's classes next.
        return nullptr;
    }
}

// A value type's managed layout must be the native one; a class registered with another size is
// never read into (it would be written past its end).
template <class Native> bool HasNativeLayout(const ScriptingClass* klass)
{
    // A class registered at 16 bytes for a 12-byte native type is refused, because every element
    // after the first would be looked for in the wrong place.
    return ScriptingClassArrayElementSize(klass) == sizeof(Native);
}

template <class TF, bool kArray, class Native> TransferOperation SelectValue(const ScriptingClass* klass)
{
    // A null answer means that no function is selected for this field.
    if (!HasNativeLayout<Native>(klass))
        return nullptr;
    if constexpr (kArray)
        return &TransferValueArray<TF, Native, kAlignNone>;
    else
        return &TransferValueField<TF, Native>;
}

template <class TF, bool kArray, class Native> TransferOperation SelectWrapper()
{
    if constexpr (kArray)
        return &TransferWrapperArray<TF, Native>;
    else
        return &TransferWrapperField<TF, Native>;
}

template <class TF, bool kArray>
TransferOperation SelectCommand(FieldBuildInfo& info, TransferCommandArgs& args, bool& holdsReferences)
{
    holdsReferences = false;
    // Primitives are settled by their type code alone, before the class is needed.
    if (TransferOperation operation = SelectPrimitive<TF, kArray>(info.typeCode, args))
        return operation;
    ScriptingClass* klass = info.fieldClass;
    const CommonScriptingClasses* common = info.commonClasses;
    if (klass == nullptr)
        return nullptr;
    // Without the common classes neither the engine's value types nor references are recognized;
    // styles and enums still are.
    if (common != nullptr)
    {
        if (klass == common->vector3)
            return SelectValue<TF, kArray, Vector3f>(klass);
        if (klass == common->vector2)
            return SelectValue<TF, kArray, Vector2f>(klass);
        if (klass == common->vector4)
            return SelectValue<TF, kArray, Vector4f>(klass);
        if (klass == common->rect)
            return SelectValue<TF, kArray, Rectf>(klass);
        if (klass == common->quaternion)
            return SelectValue<TF, kArray, Quaternionf>(klass);
        if (klass == common->matrix4x4)
            return SelectValue<TF, kArray, Matrix4x4f>(klass);
        if (klass == common->bounds)
            return SelectValue<TF, kArray, AABB>(klass);
        if (klass == common->color)
            return SelectValue<TF, kArray, ColorRGBAf>(klass);
        if (klass == common->color32)
            return SelectValue<TF, kArray, ColorRGBA32>(klass);
        if (klass == common->layerMask)
            return SelectValue<TF, kArray, BitField>(klass);
        // From here on the managed object merely wraps a native value, so there is no inline
        // layout to compare and the wrapper functions copy the value.
        if (klass == common->animationCurve)
            return SelectWrapper<TF, kArray, AnimationCurve>();
        if (klass == common->gradient)
            return SelectWrapper<TF, kArray, Gradient>();
        if (klass == common->rectOffset)
            return SelectWrapper<TF, kArray, SerializedRectOffset>();
    }
    // Styles are recognized through the GUI module; when it is not there, such a field falls
    // through to the tests below.
    if (IIMGUI* imgui = GetIIMGUI())
    {
        ScriptingClass* style = imgui->GetGUIStyleClass();
        if (style != nullptr && klass == style)
        {
            // A style counts as holding references because its backgrounds and font are remapped.
            holdsReferences = true;
            args.callbackMethod = ScriptingClassGetMethodByName(klass, "InternalOnAfterDeserialize", 0);
            return SelectWrapper<TF, kArray, SerializedGUIStyle>();
        }
    }
    if (ScriptingClassIsEnum(klass))
    {
        const ScriptingType* baseType = ScriptingClassGetEnumBaseType(klass);
        const int32_t baseCode = baseType != nullptr ? ScriptingTypeGetTypeCode(baseType) : 0;
        // 64-bit enums are turned away here although 64-bit numbers are supported as plain fields;
        // they end in the error report below.
        if (baseCode != scriptrt::kTypeI8 && baseCode != scriptrt::kTypeU8)
        {
            // An enum is stored as its underlying number: one based on a byte uses the same
            // function as a byte field, with the same padding.
            if (TransferOperation operation = SelectPrimitive<TF, kArray>(baseCode, args))
                return operation;
        }
        ReportUnsupportedEnum(baseType, info);
        return nullptr;
    }
    // Classes derived from the engine's object class are stored as references to objects, not by
    // their contents. They need the type code of a class as well as the right base.
    if (info.typeCode == scriptrt::kTypeClass && common != nullptr && common->object != nullptr &&
        ScriptingClassIsSubclassOf(klass, common->object))
    {
        holdsReferences = true;
        args.referenceTypeName = GetManagedReferenceTypeName(klass);
        if constexpr (kArray)
            return &TransferReferenceArray<TF>;
        else
            return &TransferReferenceField<TF>;
    }
    // The class has no transfer as a single value. Nested objects and arrays of them have entries
    // of their own in the operations table.
    return nullptr;
}

template <class TF> const TransferKindOperations* KindOperations()
{
    // Filled by position: selection for fields, selection for array elements, nested object, array
    // of nested objects, array field, callback. There is one table per transfer class, and as a
    // static it lives as long as the program, so callers may keep the pointer.
    static const TransferKindOperations s_Operations = {
        &SelectCommand<TF, false>,      &SelectCommand<TF, true>, &TransferNestedObject<TF>,
        &TransferNestedObjectArray<TF>, &TransferArrayField<TF>,  &InvokeSerializationCallback<TF>,
    };
    return &s_Operations;
}
} // namespace

// The kind decides which transfer class the functions cast to, so it has to belong to the object
// later put into the target. An unknown kind gives null.
const TransferKindOperations* GetBuiltInTransferKindOperations(uint16_t kind)
{
    switch (kind)
    {
    case kTransferKeyStreamReader:
        return KindOperations<StreamReader>();
    case kTransferKeySwappedStreamReader:
        return KindOperations<SwappedStreamReader>();
    case kTransferKeyStreamWriter:
        return KindOperations<StreamWriter>();
    case kTransferKeyTypeTreeSafeReader:
        return KindOperations<TypeTreeSafeReader>();
    case kTransferKeyTypeTreeGenerator:
        return KindOperations<TypeTreeGenerator>();
    // For this key just the low eight bits are compared, while the other keys are compared whole.
    // A key of 0x1234, for example, would match a kind of 0x34.
    case kTransferKeyReferenceRemapper & 0xFF:
        return KindOperations<ReferenceRemapper>();
    case kTransferKeyJSONWrite:
        return KindOperations<JSONWrite>();
    case kTransferKeyJSONRead:
        return KindOperations<JSONRead>();
    default:
        return nullptr;
    }
}
