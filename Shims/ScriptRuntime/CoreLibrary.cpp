// The core library "mscorlib.dll": System.Object, the primitive types, String, Array, Enum, Type,
// DateTime, delegates, the exceptions and the collection interfaces. Registered explicitly (no
// static registrars), since the runtime is a static archive whose unreferenced objects the linker
// would drop.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Decimal.h"
#include "Shims/ScriptRuntime/RuntimeState.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace scriptrt
{
namespace
{
// Register passes this image name for the classes below, so they share one image whatever their
// namespace: System, System.Collections and System.Reflection alike.
constexpr const char* kCore = "mscorlib.dll";

// Adds nothing to ManagedObject. It exists so that System.Object has a concrete C++ type to hand
// to ConstructObject, which lets scripts make a bare object.
class PlainObject final : public ManagedObject
{
};

// System.Object members.
String* ObjectToString(ManagedObject* self)
{
    // A boxed number, character, boolean or enum is its value's text.
    const Class* klass = self->GetClass();
    // The range test below relies on the order of the type codes: Boolean, Char, the sized
    // integers and the two floating-point types must lie between kTypeBoolean and kTypeR8. The
    // native-sized integers are outside that run and are tested by name. A struct with another
    // code falls through to its type name.
    const TypeCode code = klass->byValue.code;
    if (klass->kind == ClassKind::Enum ||
        (klass->IsValueType() && ((code >= kTypeBoolean && code <= kTypeR8) || code == kTypeI || code == kTypeU)))
    {
        std::u16string text;
        // The text is handed on with its length, so it needs no terminator and a zero character in
        // it does not cut it short.
        AppendFormattedValue(text, self, {});
        return StringNewUTF16(text.data(), text.size());
    }
    // The name belongs to this function, which must release it with FreeText, and not before
    // StringNew has read it.
    char* name = TypeGetName(&self->GetClass()->byValue);
    String* result = StringNew(name);
    FreeText(name);
    return result;
}

// Gives the type name, then a colon, a space and the message when there is a non-empty one. The
// inner exception and the stack trace are not part of the text.
String* ExceptionToString(Exception* self)
{
    char* name = TypeGetName(&self->GetClass()->byValue);
    // A null name becomes empty text, since building a std::string from a null pointer is
    // undefined.
    std::string text = name != nullptr ? name : "";
    FreeText(name);
    if (self->message != nullptr && self->message->Length() > 0)
        text += ": " + StringToUTF8(self->message);
    return StringNew(text.c_str());
}

String* StringFormat(String* format, TypedArray<ManagedObject*>* args)
{
    return FormatComposite(format, args);
}

int32_t StringGetLength(String* self)
{
    return self->Length();
}

int32_t ArrayGetLength(Array* self)
{
    // The script-side length is an Int32, so the native count is narrowed here.
    return static_cast<int32_t>(self->Length());
}

String* TypeGetFullName(SystemType* self)
{
    // Names the class that the Type object describes. ObjectToString on the same object would name
    // the Type object's own class instead.
    char* name = TypeGetName(&self->typeClass->byValue);
    String* result = StringNew(name);
    FreeText(name);
    return result;
}

// DateTime members.
void DateTimeConstruct(DateTime* self, int64_t ticks)
{
    *self = DateTime::Make(ticks, DateTimeKind::Unspecified);
}
int64_t DateTimeGetTicks(DateTime* self)
{
    return self->Ticks();
}
DateTimeKind DateTimeGetKind(DateTime* self)
{
    return self->Kind();
}

// Seconds east of universal time at `utcSeconds` (seconds since 1970) in the process's time zone.
int64_t LocalOffsetSeconds(std::time_t utcSeconds)
{
    std::tm local{};
    // localtime_r fills the caller's buffer, so threads converting at once do not share a result.
    // If it fails, the offset is zero and local time is treated as universal time.
    if (localtime_r(&utcSeconds, &local) == nullptr)
        return 0;
    // Includes daylight saving when that is in force at the given moment. Two hours east of
    // universal time gives 7200; zones to the west give negative values.
    return local.tm_gmtoff;
}

// A tick is 100 nanoseconds, so one second is 10,000,000 ticks.
constexpr int64_t kTicksPerSecond = 10000000;

DateTime DateTimeToUniversalTime(DateTime* self)
{
    // Universal and Unspecified values come back unchanged, kind included, so a caller may not
    // assume that the result is marked Utc.
    if (self->Kind() != DateTimeKind::Local)
        return *self; // a value without a kind is taken as universal already
    // Moves from DateTime's own origin to 1970 and drops to whole seconds, which is what the
    // offset lookup takes. The lost fraction does not reach the result, because the subtraction
    // below starts from the full tick count.
    const int64_t localSeconds = (self->Ticks() - kDateTimeUnixEpochTicks) / kTicksPerSecond;
    const int64_t offset = LocalOffsetSeconds(static_cast<std::time_t>(localSeconds));
    // For a value of 12:00 with an offset of 7200 seconds, 72,000,000,000 ticks are taken off,
    // giving 10:00 marked Utc.
    return DateTime::Make(self->Ticks() - offset * kTicksPerSecond, DateTimeKind::Utc);
}

// Tells whether s_NowOverride holds a value to use. Readers must test this flag first, with
// acquire order, before they load the value.
std::atomic<bool> s_NowOverridden{false};
// The raw dateData of the replacement time, so its kind is kept along with its ticks.
std::atomic<uint64_t> s_NowOverride{0};

// Fills in the class description for this image. The size counts the 16-byte object header, and a
// null construct function means that the class supplies no way to build an instance natively. The
// body is a plain function pointer, so lambdas passed for it cannot capture; they must find other
// classes through ClassFor or CoreClass, or the caller adds such members afterwards from the
// returned class.
Class* Register(const char* nameSpace, const char* name, Class* parent, ClassKind kind, uint32_t size,
                ConstructFunction construct, bool hasReferences, void (*body)(ClassBuilder&) = nullptr)
{
    return RegisterClass({kCore, nameSpace, name, parent, kind, size, construct, hasReferences, nullptr}, body);
}

Class* RegisterPrimitive(const char* name, TypeCode code, uint32_t size, Class* valueType)
{
    // The boxed size is the header plus the value: Int32 takes 16 + 4 = 20 bytes.
    Class* klass = Register("System", name, valueType, ClassKind::ValueType, 16 + size, nullptr, false);
    // The code is set after registration and must be right before values of the class are
    // formatted, as ObjectToString chooses by it.
    klass->byValue.code = code;
    klass->flags |= kTypeSealed | kTypeSerializable;
    // Void has size zero and gets no field. For the others the value starts directly after the
    // header, at offset 16, and the field's type is the class itself.
    if (size > 0)
        ClassBuilder(klass).AddField("m_value", klass, 16, kFieldPrivate, nullptr);
    // Must stay false, and is set after AddField so that it holds whatever that call did. As
    // m_value has the class's own type at offset 16, the liveness walk would otherwise go from
    // ScanSlot to ScanValue and back at the same address (16 - 16 = 0) without end.
    klass->hasReferences = false;
    return klass;
}

// For exceptions that add no fields: size and construct function are taken from the parent, so the
// object is built as the parent's C++ type and differs by its class alone. The parent must
// therefore be registered with its final size first. References are declared because the message,
// inner exception and stack trace are managed.
Class* RegisterException(const char* name, Class* parent)
{
    Class* klass = Register("System", name, parent, ClassKind::Object, parent->instanceSize, parent->construct, true);
    klass->flags |= kTypeSerializable;
    return klass;
}

// Interfaces have no parent class, no size and no construct function. An interface that extends
// another says so in its body, through the builder's Interface call.
Class* RegisterInterface(const char* nameSpace, const char* name, void (*body)(ClassBuilder&))
{
    return Register(nameSpace, name, nullptr, ClassKind::Interface, 0, nullptr, false, body);
}
} // namespace

// The order of registration is part of the logic. A parent is passed as the pointer an earlier
// call returned, signatures point at classes that must exist by then, and the interface bodies
// look up the interfaces they extend by name. New entries go after everything they mention.
void RegisterCoreLibrary()
{
    // An instance is the header alone: a vtable word and a class word, 16 bytes.
    Class* object = Register("System", "Object", nullptr, ClassKind::Object, 16, &ConstructObject<PlainObject>, false);
    // ScanSlot recognises Object and String slots by their codes and follows them as references.
    object->byValue.code = kTypeObject;
    // ValueType and Enum are themselves registered with the Object kind; the structs derived from
    // ValueType carry the ValueType kind. Both are abstract and have no construct function.
    Class* valueType = Register("System", "ValueType", object, ClassKind::Object, 16, nullptr, false);
    valueType->flags |= kTypeAbstract;
    Class* enumClass = Register("System", "Enum", valueType, ClassKind::Object, 16, nullptr, false);
    enumClass->flags |= kTypeAbstract;

    // Kept in a variable because the constructors registered below name it as their return type.
    Class* voidClass = RegisterPrimitive("Void", kTypeVoid, 0, valueType);
    RegisterPrimitive("Boolean", kTypeBoolean, 1, valueType);
    RegisterPrimitive("Char", kTypeChar, 2, valueType);
    RegisterPrimitive("SByte", kTypeI1, 1, valueType);
    RegisterPrimitive("Byte", kTypeU1, 1, valueType);
    RegisterPrimitive("Int16", kTypeI2, 2, valueType);
    RegisterPrimitive("UInt16", kTypeU2, 2, valueType);
    RegisterPrimitive("Int32", kTypeI4, 4, valueType);
    RegisterPrimitive("UInt32", kTypeU4, 4, valueType);
    RegisterPrimitive("Int64", kTypeI8, 8, valueType);
    RegisterPrimitive("UInt64", kTypeU8, 8, valueType);
    RegisterPrimitive("Single", kTypeR4, 4, valueType);
    RegisterPrimitive("Double", kTypeR8, 8, valueType);
    // Eight bytes assumes 64-bit pointers, as does the 16-byte header used throughout.
    RegisterPrimitive("IntPtr", kTypeI, 8, valueType);
    RegisterPrimitive("UIntPtr", kTypeU, 8, valueType);
    (void)voidClass;

    // The 20 bytes cover just the fixed part, since the number of characters differs from string
    // to string. Characters hold no references, so there is nothing in a string to scan.
    Class* string = Register("System", "String", object, ClassKind::Object, 20, nullptr, false);
    string->byValue.code = kTypeString;
    string->flags |= kTypeSealed | kTypeSerializable;
    Class* array = Register("System", "Array", object, ClassKind::Object, 32, nullptr, true);
    array->flags |= kTypeAbstract | kTypeSerializable;
    Class* attribute = Register("System", "Attribute", object, ClassKind::Object, 16, nullptr, false);
    attribute->flags |= kTypeAbstract;
    Register("System", "ObsoleteAttribute", attribute, ClassKind::Object, sizeof(ObsoleteAttribute),
             &ConstructObject<ObsoleteAttribute>, true,
             [](ClassBuilder& c)
             {
                 c.AddField("_message", &ObsoleteAttribute::message, kFieldPrivate);
                 c.AddMethod<&ObsoleteAttribute::GetMessage>("get_Message");
                 c.Flags(kTypePublic | kTypeSealed);
             });
    Register("System", "FlagsAttribute", attribute, ClassKind::Object, sizeof(FlagsAttribute),
             &ConstructObject<FlagsAttribute>, true, [](ClassBuilder& c) { c.Flags(kTypePublic | kTypeSealed); });

    // Members of the classes above need their types, so they are added once all exist.
    {
        ClassBuilder builder(object);
        // Registered by hand: the thunks of Object's members are small enough to write out.
        auto instance = [&](const char* name, Invoker invoker, std::initializer_list<Class*> parameters, Class* result)
        {
            // Virtual, so that a derived class can supply its own version under the same name, as
            // Exception does with ToString further down.
            Method& method = builder.AddMethod(name, invoker, kMethodPublic | kMethodVirtual);
            for (Class* parameter : parameters)
                method.parameters.push_back(&parameter->byValue);
            // Signatures hold pointers into the Class records, so those records must keep their
            // addresses for as long as the methods are in use.
            method.returnType = &result->byValue;
        };
        instance(
            "GetHashCode",
            [](const Method*, void* self, void**) -> ManagedObject*
            {
                // The pattern of the hand-written thunks: a value result is put in a local and
                // boxed with the class that matches its exact size, a reference is returned as it
                // is, and a method without a result returns null.
                int32_t hash = ObjectGetHashCode(static_cast<ManagedObject*>(self));
                return BoxValue(ClassFor<int32_t>(), &hash);
            },
            {}, ClassFor<int32_t>());
        instance(
            "Equals",
            [](const Method*, void* self, void** args) -> ManagedObject*
            {
                // A reference argument is the pointer in args itself. A value argument differs:
                // args then holds the address of the value, as in the DateTime constructor below.
                bool equal = ObjectEquals(static_cast<ManagedObject*>(self), static_cast<ManagedObject*>(args[0]));
                return BoxValue(ClassFor<bool>(), &equal);
            },
            {object}, ClassFor<bool>());
        instance(
            "ToString",
            [](const Method*, void* self, void**) -> ManagedObject*
            { return ObjectToString(static_cast<ManagedObject*>(self)); },
            {}, string);
        // Object has no fields to set up, so its constructor does nothing. It is not virtual,
        // unlike the three members above.
        builder
            .AddMethod(
                ".ctor", [](const Method*, void*, void**) -> ManagedObject* { return nullptr; }, kMethodPublic)
            .returnType = &voidClass->byValue;
    }
    ClassBuilder(string)
        .AddMethod(
            "get_Length",
            [](const Method*, void* self, void**) -> ManagedObject*
            {
                int32_t length = StringGetLength(static_cast<String*>(self));
                return BoxValue(ClassFor<int32_t>(), &length);
            },
            kMethodPublic)
        .returnType = &ClassFor<int32_t>()->byValue;
    {
        // String.Format(format, args): the composite formatting.
        Method& format = ClassBuilder(string).AddMethod(
            "Format",
            [](const Method*, void*, void** args) -> ManagedObject*
            {
                // A string[] passed as the object[] is read through its own C++ type or copied.
                return StringFormat(static_cast<String*>(args[0]),
                                    ArrayAs<ManagedObject*>(static_cast<Array*>(static_cast<ManagedObject*>(args[1]))));
            },
            kMethodPublic | kMethodStatic);
        // The parameters are a string and a one-dimensional object array, in the order in which
        // the thunk reads args[0] and args[1]. Being static, the method ignores self.
        format.parameters = {&string->byValue, &GetArrayClass(object, 1)->byValue};
        format.returnType = &string->byValue;
    }
    Register("System", "GC", object, ClassKind::Object, 16, nullptr, false,
             [](ClassBuilder& c)
             {
                 // Sealed and abstract together is how metadata marks a C# static class: it can be
                 // neither derived from nor instantiated.
                 c.Sealed().Abstract();
                 Method& suppress = c.AddMethod(
                     "SuppressFinalize",
                     [](const Method*, void*, void** args) -> ManagedObject*
                     {
                         GCSuppressFinalize(static_cast<ManagedObject*>(args[0]));
                         return nullptr;
                     },
                     kMethodPublic | kMethodStatic);
                 suppress.parameters = {&ClassFor<ManagedObject*>()->byValue};
                 suppress.returnType = &ClassFor<void>()->byValue;
             });
    ClassBuilder(array)
        .AddMethod(
            "get_Length",
            [](const Method*, void* self, void**) -> ManagedObject*
            {
                int32_t length = ArrayGetLength(static_cast<Array*>(self));
                return BoxValue(ClassFor<int32_t>(), &length);
            },
            kMethodPublic)
        .returnType = &ClassFor<int32_t>()->byValue;

    // Type is the abstract base and RuntimeType the concrete class, which is why
    // SystemType::StaticClass looks up RuntimeType. Both have the layout of SystemType, whose
    // typeClass points at a Class record and not at a managed object, so no references are
    // declared.
    Class* type = Register("System", "Type", object, ClassKind::Object, sizeof(SystemType), nullptr, false);
    type->flags |= kTypeAbstract;
    Class* runtimeType = Register("System", "RuntimeType", type, ClassKind::Object, sizeof(SystemType), nullptr, false);
    ClassBuilder(runtimeType)
        .AddMethod(
            "get_FullName",
            [](const Method*, void* self, void**) -> ManagedObject*
            { return TypeGetFullName(static_cast<SystemType*>(self)); },
            kMethodPublic)
        .returnType = &string->byValue;

    // The C++ Decimal is the bare value without a header, so 16 is added for the boxed size. Types
    // derived from ManagedObject, such as Exception, already include the header in their sizeof.
    Register("System", "Decimal", valueType, ClassKind::ValueType, 16 + sizeof(Decimal), nullptr, false,
             [](ClassBuilder& c)
             {
                 c.AddField("flags", &Decimal::flags, kFieldPrivate);
                 c.AddField("hi", &Decimal::hi, kFieldPrivate);
                 c.AddField("lo", &Decimal::lo, kFieldPrivate);
                 c.Flags(kTypePublic | kTypeSealed | kTypeSerializable);
             });
    Class* dateTime =
        Register("System", "DateTime", valueType, ClassKind::ValueType, 16 + sizeof(DateTime), nullptr, false,
                 [](ClassBuilder& c)
                 {
                     c.AddField("dateData", &DateTime::dateData, kFieldPrivate);
                     c.Flags(kTypePublic | kTypeSealed | kTypeSerializable);
                 });
    {
        // These members are added outside the body above because their signatures use voidClass
        // and dateTime, which a lambda without captures could not reach.
        ClassBuilder builder(dateTime);
        Method& constructor = builder.AddMethod(
            ".ctor",
            [](const Method*, void* self, void** args) -> ManagedObject*
            {
                // For a struct, self points at the bare value and not at a box, so the constructor
                // writes the ticks straight into the caller's storage.
                DateTimeConstruct(static_cast<DateTime*>(self), *static_cast<int64_t*>(args[0]));
                return nullptr;
            },
            kMethodPublic);
        constructor.parameters.push_back(&ClassFor<int64_t>()->byValue);
        constructor.returnType = &voidClass->byValue;
        builder
            .AddMethod(
                "get_Ticks",
                [](const Method*, void* self, void**) -> ManagedObject*
                {
                    int64_t ticks = DateTimeGetTicks(static_cast<DateTime*>(self));
                    return BoxValue(ClassFor<int64_t>(), &ticks);
                },
                kMethodPublic)
            .returnType = &ClassFor<int64_t>()->byValue;
        builder
            .AddMethod(
                "get_Kind",
                [](const Method*, void* self, void**) -> ManagedObject*
                {
                    // Converted to a 32-bit integer first, so that the local has the size of the
                    // Int32 it is boxed as and the declared return type agrees.
                    int32_t kind = static_cast<int32_t>(DateTimeGetKind(static_cast<DateTime*>(self)));
                    return BoxValue(ClassFor<int32_t>(), &kind);
                },
                kMethodPublic)
            .returnType = &ClassFor<int32_t>()->byValue;
        builder
            .AddMethod(
                "get_Now",
                [](const Method*, void*, void**) -> ManagedObject*
                {
                    DateTime now = DateTimeNow();
                    // The class is looked up through StaticClass because the local dateTime cannot
                    // be captured here.
                    return BoxValue(DateTime::StaticClass(), &now);
                },
                kMethodPublic | kMethodStatic)
            .returnType = &dateTime->byValue;
        builder
            .AddMethod(
                "ToUniversalTime",
                [](const Method*, void* self, void**) -> ManagedObject*
                {
                    DateTime value = DateTimeToUniversalTime(static_cast<DateTime*>(self));
                    return BoxValue(DateTime::StaticClass(), &value);
                },
                kMethodPublic)
            .returnType = &dateTime->byValue;
    }

    // Exceptions.
    Class* exception =
        Register("System", "Exception", object, ClassKind::Object, sizeof(Exception), &ConstructObject<Exception>, true,
                 [](ClassBuilder& c)
                 {
                     // The strings are the names under which reflection sees the fields; they
                     // differ from the C++ member names, so renaming a member does not change
                     // them.
                     c.AddField("_message", &Exception::message, kFieldPrivate);
                     c.AddField("_innerException", &Exception::innerException, kFieldPrivate);
                     c.AddField("_stackTraceString", &Exception::stackTrace, kFieldPrivate);
                     c.AddField("_HResult", &Exception::hResult, kFieldPrivate);
                     // The message and the stack trace may be overridden by derived exceptions.
                     // The inner exception and the HResult are registered with the default flags
                     // instead.
                     c.AddMethod<&Exception::GetMessage>("get_Message", kMethodPublic | kMethodVirtual);
                     c.AddMethod<&Exception::GetInnerException>("get_InnerException");
                     c.AddMethod<&Exception::GetStackTrace>("get_StackTrace", kMethodPublic | kMethodVirtual);
                     c.AddMethod<&Exception::GetHResult>("get_HResult");
                 });
    exception->flags |= kTypeSerializable;
    // Replaces the text that Object's ToString would give, the type name alone, with one that
    // includes the message. Name and parameter list have to match Object's entry for it to count
    // as an override.
    ClassBuilder(exception)
        .AddMethod(
            "ToString",
            [](const Method*, void* self, void**) -> ManagedObject*
            { return ExceptionToString(static_cast<Exception*>(self)); },
            kMethodPublic | kMethodVirtual)
        .returnType = &string->byValue;

    Class* system = RegisterException("SystemException", exception);
    RegisterException("IndexOutOfRangeException", system);
    RegisterException("NullReferenceException", system);
    Class* invalidOperation = RegisterException("InvalidOperationException", system);
    // Registered directly because it adds a field: RegisterException would give it the size and
    // construct function of InvalidOperationException, with no room for objectName.
    Register("System", "ObjectDisposedException", invalidOperation, ClassKind::Object, sizeof(ObjectDisposedException),
             &ConstructObject<ObjectDisposedException>, true,
             [](ClassBuilder& c) { c.AddField("objectName", &ObjectDisposedException::objectName, kFieldPrivate); })
        ->flags |= kTypeSerializable;
    RegisterException("InvalidCastException", system);
    RegisterException("ArrayTypeMismatchException", system);
    RegisterException("NotSupportedException", system);
    RegisterException("NotImplementedException", system);
    RegisterException("OutOfMemoryException", system);
    RegisterException("KeyNotFoundException", system);
    RegisterException("FormatException", system);
    RegisterException("OverflowException", system);
    Class* argument =
        Register("System", "ArgumentException", system, ClassKind::Object, sizeof(ArgumentException),
                 &ConstructObject<ArgumentException>, true,
                 [](ClassBuilder& c) { c.AddField("m_paramName", &ArgumentException::paramName, kFieldPrivate); });
    argument->flags |= kTypeSerializable;
    // Takes its layout from ArgumentException, so it has the parameter name as well and must come
    // after it.
    RegisterException("ArgumentNullException", argument);
    RegisterException("ArgumentOutOfRangeException", argument);
    Class* missingMember = RegisterException("MissingMemberException", system);
    RegisterException("MissingMethodException", missingMember);
    RegisterException("MissingFieldException", missingMember);
    // Reflection's invoke wraps what the called method raised in this, as its inner exception.
    Class* application = RegisterException("ApplicationException", exception);
    // RegisterException places its classes in System, so this one, in System.Reflection, copies
    // its parent's size and construct function by hand.
    Register("System.Reflection", "TargetInvocationException", application, ClassKind::Object,
             application->instanceSize, application->construct, true)
        ->flags |= kTypeSerializable;

    // Interfaces.
    RegisterInterface("System", "IDisposable",
                      [](ClassBuilder& c)
                      { c.AddMethod("Dispose", nullptr, kMethodPublic).returnType = &ClassFor<void>()->byValue; });
    // The null invokers mark methods that have a signature but no code here. A class that
    // implements the interface brings the code.
    RegisterInterface("System.Collections", "IEnumerator",
                      [](ClassBuilder& c)
                      {
                          c.AddMethod("MoveNext", nullptr, kMethodPublic).returnType = &ClassFor<bool>()->byValue;
                          c.AddMethod("get_Current", nullptr, kMethodPublic).returnType =
                              &ClassFor<ManagedObject*>()->byValue;
                          c.AddMethod("Reset", nullptr, kMethodPublic).returnType = &ClassFor<void>()->byValue;
                      });
    RegisterInterface("System.Collections", "IEnumerable",
                      [](ClassBuilder& c)
                      {
                          // Looked up by name while the interface is being registered, so
                          // IEnumerator has to be registered before this point. The later
                          // interfaces depend on their bases in the same way.
                          c.AddMethod("GetEnumerator", nullptr, kMethodPublic).returnType =
                              &CoreClass("System.Collections", "IEnumerator")->byValue;
                      });
    RegisterInterface("System.Collections", "IDictionaryEnumerator",
                      [](ClassBuilder& c)
                      {
                          c.Interface(CoreClass("System.Collections", "IEnumerator"));
                          c.AddMethod("get_Key", nullptr, kMethodPublic).returnType =
                              &ClassFor<ManagedObject*>()->byValue;
                          c.AddMethod("get_Value", nullptr, kMethodPublic).returnType =
                              &ClassFor<ManagedObject*>()->byValue;
                      });
    RegisterInterface("System.Collections", "ICollection",
                      [](ClassBuilder& c)
                      {
                          c.Interface(CoreClass("System.Collections", "IEnumerable"));
                          c.AddMethod("get_Count", nullptr, kMethodPublic).returnType = &ClassFor<int32_t>()->byValue;
                      });
    RegisterInterface("System.Collections", "IList",
                      [](ClassBuilder& c)
                      {
                          c.Interface(CoreClass("System.Collections", "ICollection"));
                          // The list's indexer takes an Int32 position; the dictionary's, further
                          // down, takes an object as its key.
                          Method& getItem = c.AddMethod("get_Item", nullptr, kMethodPublic);
                          getItem.parameters.push_back(&ClassFor<int32_t>()->byValue);
                          getItem.returnType = &ClassFor<ManagedObject*>()->byValue;
                          Method& add = c.AddMethod("Add", nullptr, kMethodPublic);
                          add.parameters.push_back(&ClassFor<ManagedObject*>()->byValue);
                          add.returnType = &ClassFor<int32_t>()->byValue;
                      });
    RegisterInterface("System.Collections", "IDictionary",
                      [](ClassBuilder& c)
                      {
                          c.Interface(CoreClass("System.Collections", "ICollection"));
                          // Unlike the list's Add, which takes one object and returns an Int32,
                          // this takes a key and a value and returns nothing.
                          Method& add = c.AddMethod("Add", nullptr, kMethodPublic);
                          add.parameters.push_back(&ClassFor<ManagedObject*>()->byValue);
                          add.parameters.push_back(&ClassFor<ManagedObject*>()->byValue);
                          add.returnType = &ClassFor<void>()->byValue;
                          Method& getItem = c.AddMethod("get_Item", nullptr, kMethodPublic);
                          getItem.parameters.push_back(&ClassFor<ManagedObject*>()->byValue);
                          getItem.returnType = &ClassFor<ManagedObject*>()->byValue;
                      });
    // Laid out by hand, as no C++ type stands behind it: 16 bytes of header and two 8-byte
    // references make 32. The reference flag must be true, or ScanSlot would pass over entries
    // stored in fields and arrays and miss their keys and values.
    Register("System.Collections", "DictionaryEntry", valueType, ClassKind::ValueType, 32, nullptr, true,
             [](ClassBuilder& c)
             {
                 // Offsets count from the start of the boxed object. ScanValue takes 16 off for a
                 // bare value, which puts the key at 0 and the value at 8.
                 c.AddField("_key", ClassFor<ManagedObject*>(), 16, kFieldPrivate, nullptr);
                 c.AddField("_value", ClassFor<ManagedObject*>(), 24, kFieldPrivate, nullptr);
             });
}

DateTime DateTimeToUniversal(DateTime value)
{
    // The parameter is the function's own copy, so the caller's value is left as it was.
    return DateTimeToUniversalTime(&value);
}

DateTime DateTimeNow()
{
    // An override is returned exactly as it was set: no zone offset is added and its kind is kept.
    // The acquire load pairs with the release store in SetDateTimeNowOverride, so a reader that
    // sees the flag also sees the value stored before it.
    if (s_NowOverridden.load(std::memory_order_acquire))
        return DateTime{s_NowOverride.load(std::memory_order_relaxed)};
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // Nanoseconds divided by 100 are ticks: 1.5 seconds is 1,500,000,000 ns and gives 15,000,000
    // ticks.
    const int64_t utcTicks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    // The offset is looked up for the universal time just read, so it is the one in force at this
    // moment.
    const int64_t offset =
        LocalOffsetSeconds(static_cast<std::time_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count()));
    // With an offset of 7200 seconds, 72,000,000,000 ticks are added to the universal time, and
    // the value is marked Local so that ToUniversalTime knows to take an offset off again.
    return DateTime::Make(kDateTimeUnixEpochTicks + utcTicks + offset * kTicksPerSecond, DateTimeKind::Local);
}

void SetDateTimeNowOverride(const DateTime* now)
{
    // Null returns to the real clock. The old value stays in s_NowOverride but is not read while
    // the flag is false.
    if (now == nullptr)
    {
        s_NowOverridden.store(false, std::memory_order_release);
        return;
    }
    // The value goes in before the flag. In the other order a reader could find the flag set and
    // still load the value from before.
    s_NowOverride.store(now->dateData, std::memory_order_relaxed);
    s_NowOverridden.store(true, std::memory_order_release);
}

Class* Exception::StaticClass()
{
    // Looked up by name on the first call and kept; C++ runs the initialiser of a local static
    // once, even when threads arrive together. The core library must be registered before that
    // first call, since the result is not looked up again. The other StaticClass functions below
    // work in the same way.
    static Class* const klass = CoreClass("System", "Exception");
    return klass;
}

Class* ArgumentException::StaticClass()
{
    static Class* const klass = CoreClass("System", "ArgumentException");
    return klass;
}

Class* ObjectDisposedException::StaticClass()
{
    static Class* const klass = CoreClass("System", "ObjectDisposedException");
    return klass;
}

Class* Attribute::StaticClass()
{
    static Class* const klass = CoreClass("System", "Attribute");
    return klass;
}

Class* ObsoleteAttribute::StaticClass()
{
    static Class* const klass = CoreClass("System", "ObsoleteAttribute");
    return klass;
}

Class* FlagsAttribute::StaticClass()
{
    static Class* const klass = CoreClass("System", "FlagsAttribute");
    return klass;
}

// Makes the attribute from native code, allocating it by its registered class and then setting the
// message from the given text.
ObsoleteAttribute* ObsoleteAttribute::New(const char* text)
{
    auto* made = static_cast<ObsoleteAttribute*>(ObjectNew(StaticClass()));
    // The write to message below relies on this call not returning when the allocation has failed.
    if (made == nullptr)
        RaiseCoreException("OutOfMemoryException", "Out of memory making an attribute.");
    made->message = StringNew(text);
    return made;
}

Class* SystemType::StaticClass()
{
    // The concrete RuntimeType and not the abstract Type, so type objects report RuntimeType as
    // their class and find get_FullName there.
    static Class* const klass = CoreClass("System", "RuntimeType");
    return klass;
}

Class* Decimal::StaticClass()
{
    static Class* const klass = CoreClass("System", "Decimal");
    return klass;
}

Class* DateTime::StaticClass()
{
    static Class* const klass = CoreClass("System", "DateTime");
    return klass;
}

Class* IDisposable::StaticClass()
{
    static Class* const klass = CoreClass("System", "IDisposable");
    return klass;
}

Class* IEnumerator::StaticClass()
{
    static Class* const klass = CoreClass("System.Collections", "IEnumerator");
    return klass;
}

Class* IEnumerable::StaticClass()
{
    static Class* const klass = CoreClass("System.Collections", "IEnumerable");
    return klass;
}
} // namespace scriptrt
