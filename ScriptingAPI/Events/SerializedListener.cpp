#include "ScriptingAPI/Events/SerializedListener.h"

#include <climits>
#include <string>
#include <string_view>

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "ScriptingAPI/Events/CallbackEvent.h"
#include "ScriptingAPI/Events/EventCallList.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
// Where an assembly-qualified type name's version, culture and public-key parts begin.
constexpr std::u16string_view kSerializedListenerTypeNameMarkers[] = {u", Version=", u", Culture=",
                                                                      u", PublicKeyToken="};

std::string_view SerializedListenerTrim(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

scriptrt::Class* SerializedListenerClassIn(const scriptrt::Image* image, std::string_view fullName)
{
    if (image == nullptr)
        return nullptr;
    const size_t dot = fullName.rfind('.');
    const std::string nameSpace(dot == std::string_view::npos ? std::string_view() : fullName.substr(0, dot));
    const std::string name(dot == std::string_view::npos ? fullName : fullName.substr(dot + 1));
    return scriptrt::ClassFromName(image, nameSpace.c_str(), name.c_str());
}

template <class T> T* SerializedListenerNew()
{
    auto* made = static_cast<T*>(scriptrt::ObjectNew(T::StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a stored listener.");
    return made;
}

} // namespace

scriptrt::Class* FindListenerArgumentClass(const scriptrt::String* typeName)
{
    const std::string text = scriptrt::StringToUTF8(typeName);
    if (text.empty())
        return nullptr;
    const std::string_view whole(text);
    const size_t comma = whole.find(',');
    const std::string_view fullName = SerializedListenerTrim(whole.substr(0, comma));
    if (comma == std::string_view::npos)
    {
        if (scriptrt::Class* own = SerializedListenerClassIn(scriptrt::OpenAssembly("VantoEngine.dll"), fullName))
            return own;
        return SerializedListenerClassIn(scriptrt::GetCoreLibraryImage(), fullName);
    }
    std::string_view assembly = whole.substr(comma + 1);
    assembly = SerializedListenerTrim(assembly.substr(0, assembly.find(',')));
    if (assembly.empty())
        return nullptr;
    std::string image(assembly);
    if (!image.ends_with(".dll"))
        image += ".dll";
    return SerializedListenerClassIn(scriptrt::OpenAssembly(image.c_str()), fullName);
}

// ---- ListenerArguments --------------------------------------------------------------------------------

ListenerArguments* ListenerArguments::New()
{
    return SerializedListenerNew<ListenerArguments>();
}

void ListenerArguments::TidyTypeName()
{
    if (objectArgumentTypeName == nullptr || objectArgumentTypeName->Length() == 0)
        return;
    const std::u16string_view name(objectArgumentTypeName->Chars(),
                                   static_cast<size_t>(objectArgumentTypeName->Length()));
    size_t cut = INT_MAX;
    for (std::u16string_view marker : kSerializedListenerTypeNameMarkers)
    {
        const size_t found = name.find(marker);
        if (found != std::u16string_view::npos && found < cut)
            cut = found;
    }
    if (cut != INT_MAX)
        objectArgumentTypeName = scriptrt::StringNewUTF16(name.data(), cut);
}

// ---- SerializedListener -------------------------------------------------------------------------------

SerializedListener* SerializedListener::New()
{
    auto* listener = SerializedListenerNew<SerializedListener>();
    listener->Construct();
    return listener;
}

void SerializedListener::Construct()
{
    arguments = ListenerArguments::New();
    callState = ListenerCallState::RuntimeOnly;
}

bool SerializedListener::IsValid()
{
    return IsAlive(target) && methodName != nullptr && methodName->Length() != 0;
}

EventCallBase* SerializedListener::GetRuntimeCall(CallbackEventBase* event)
{
    if (callState == ListenerCallState::Off || event == nullptr)
        return nullptr;
    const scriptrt::Method* method = event->FindMethod(this);
    if (method == nullptr)
        return nullptr;
    switch (mode)
    {
    case ListenerMode::EventDefined:
        return event->GetDelegate(target, method);
    case ListenerMode::Void:
        return EventCall<>::New(target, method);
    case ListenerMode::Object:
        return GetObjectCall(target, method, arguments);
    case ListenerMode::Int:
        return CachedEventCall<int32_t>::New(target, method, arguments->intArgument);
    case ListenerMode::Float:
        return CachedEventCall<float>::New(target, method, arguments->floatArgument);
    case ListenerMode::String:
        return CachedEventCall<scriptrt::String*>::New(target, method, arguments->stringArgument);
    case ListenerMode::Bool:
        return CachedEventCall<bool>::New(target, method, arguments->boolArgument);
    }
    return nullptr;
}

EventCallBase* SerializedListener::GetObjectCall(Object* target, const scriptrt::Method* method,
                                                 ListenerArguments* arguments)
{
    if (arguments == nullptr)
        RaiseNullReference();
    scriptrt::Class* argumentType = Object::StaticClass();
    if (scriptrt::Class* named = FindListenerArgumentClass(arguments->objectArgumentTypeName))
        argumentType = named;
    scriptrt::Class* callClass = MakeEventGenericClass(EventGeneric::CachedCall, {argumentType},
                                                       &scriptrt::ConstructObject<CachedDelegateEventCall>, false);
    const scriptrt::Method* constructor = scriptrt::ClassGetMethodFromName(callClass, ".ctor", 3);
    scriptrt::ManagedObject* call = scriptrt::ObjectNew(callClass);
    if (constructor == nullptr || call == nullptr)
        return nullptr;
    // A dead object is passed on as it is: only a live one can be asked for its class. An object
    // reference is never a value type's value (the constructor would read the object's bytes as one),
    // so a value type named gets its default, which the invoke takes by address.
    void* value = arguments->objectArgument;
    std::string defaultValue;
    if (argumentType->IsValueType())
    {
        defaultValue.assign(argumentType->ValueSize(), '\0');
        value = defaultValue.data();
    }
    else if (IsAlive(arguments->objectArgument) &&
             !scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(arguments->objectArgument), argumentType, true))
        value = nullptr;
    void* constructorArguments[] = {target, scriptrt::MethodGetObject(method), value};
    scriptrt::ManagedObject* exception = nullptr;
    scriptrt::RuntimeInvoke(constructor, call, constructorArguments, &exception);
    if (exception != nullptr)
        scriptrt::Raise(exception);
    return dynamic_cast<EventCallBase*>(call);
}

// ---- SerializedListenerGroup --------------------------------------------------------------------------

SerializedListenerGroup* SerializedListenerGroup::New()
{
    auto* group = SerializedListenerNew<SerializedListenerGroup>();
    group->Construct();
    return group;
}

void SerializedListenerGroup::Construct()
{
    calls = scriptrt::List<SerializedListener*>::New();
}

void SerializedListenerGroup::Initialize(EventCallList* callList, CallbackEventBase* event)
{
    if (calls == nullptr || callList == nullptr)
        RaiseNullReference();
    // As the list's enumerator walks it: a change to the list during the walk ends it with an error.
    const int32_t version = calls->version;
    for (int32_t i = 0; i < calls->Count(); ++i)
    {
        SerializedListener* listener = (*calls)[i];
        if (listener == nullptr)
            RaiseNullReference();
        if (listener->IsValid())
        {
            if (EventCallBase* call = listener->GetRuntimeCall(event))
                callList->AddSerializedCall(call);
        }
        if (calls->version != version)
            scriptrt::RaiseCoreException("InvalidOperationException",
                                         "Collection was modified; enumeration operation may not execute.");
    }
}

// ---- Registration -------------------------------------------------------------------------------------

namespace
{
// A stored field of a serialisable class: private, marked for the field serialiser.
template <class C, class T> void SerializedListenerField(scriptrt::ClassBuilder& c, const char* name, T C::*member)
{
    c.AddField(name, member, scriptrt::kFieldPrivate).attributes.push_back(SerializeField::StaticClass());
}
} // namespace

SCRIPTRT_CLASS(ListenerArguments, "VantoEngine.dll", "VantoEngine", "ListenerArguments", scriptrt::ManagedObject)
{
    using Self = ListenerArguments;
    c.Sealed().Serializable().Interface(ISerializationCallbackReceiver::StaticClass());
    SerializedListenerField(c, "objectArgument", &Self::objectArgument);
    SerializedListenerField(c, "objectArgumentTypeName", &Self::objectArgumentTypeName);
    SerializedListenerField(c, "intArgument", &Self::intArgument);
    SerializedListenerField(c, "floatArgument", &Self::floatArgument);
    SerializedListenerField(c, "stringArgument", &Self::stringArgument);
    SerializedListenerField(c, "boolArgument", &Self::boolArgument);
    c.AddMethod<&Self::get_objectArgument>("get_objectArgument");
    c.AddMethod<&Self::get_objectArgumentTypeName>("get_objectArgumentTypeName");
    c.AddMethod<&Self::get_intArgument>("get_intArgument");
    c.AddMethod<&Self::get_floatArgument>("get_floatArgument");
    c.AddMethod<&Self::get_stringArgument>("get_stringArgument");
    c.AddMethod<&Self::get_boolArgument>("get_boolArgument");
    c.AddMethod<&Self::OnBeforeSerialize>("OnBeforeSerialize");
    c.AddMethod<&Self::OnAfterDeserialize>("OnAfterDeserialize");
}

SCRIPTRT_CLASS(SerializedListener, "VantoEngine.dll", "VantoEngine", "SerializedListener", scriptrt::ManagedObject)
{
    using Self = SerializedListener;
    c.Sealed().Serializable();
    SerializedListenerField(c, "target", &Self::target);
    SerializedListenerField(c, "methodName", &Self::methodName);
    SerializedListenerField(c, "mode", &Self::mode);
    SerializedListenerField(c, "arguments", &Self::arguments);
    SerializedListenerField(c, "callState", &Self::callState);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_target>("get_target");
    c.AddMethod<&Self::get_methodName>("get_methodName");
    c.AddMethod<&Self::get_mode>("get_mode");
    c.AddMethod<&Self::get_arguments>("get_arguments");
    c.AddMethod<&Self::IsValid>("IsValid");
}

SCRIPTRT_CLASS(SerializedListenerGroup, "VantoEngine.dll", "VantoEngine", "SerializedListenerGroup",
               scriptrt::ManagedObject)
{
    c.Sealed().Serializable();
    SerializedListenerField(c, "calls", &SerializedListenerGroup::calls);
    c.AddMethod<&SerializedListenerGroup::Construct>(".ctor");
}
} // namespace VantoEngine

SCRIPTRT_ENUM(VantoEngine::ListenerMode, ListenerMode, "VantoEngine.dll", "VantoEngine", "ListenerMode")
{
    c.EnumValue("EventDefined", 0);
    c.EnumValue("Void", 1);
    c.EnumValue("Object", 2);
    c.EnumValue("Int", 3);
    c.EnumValue("Float", 4);
    c.EnumValue("String", 5);
    c.EnumValue("Bool", 6);
}

SCRIPTRT_ENUM(VantoEngine::ListenerCallState, ListenerCallState, "VantoEngine.dll", "VantoEngine", "ListenerCallState")
{
    c.EnumValue("Off", 0);
    c.EnumValue("EditorAndRuntime", 1);
    c.EnumValue("RuntimeOnly", 2);
}
