/*
 * Prints the names of the province views in the scene, dumps the components and fields of one
 * named object to the console log, and answers an HTTP request with the view names as a JSON
 * array. Both listings collect their names through the same helper and differ only in output.
 * Inspection goes from object to components to the fields of each component's class, reading
 * values straight from memory at the offsets the class metadata gives. Nothing is kept between
 * calls, so each one queries the scene again.
 */
#include "Game/Rules/Console/ConsoleCommands.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "Game/Data/Keys.h"
#include "Game/Rules/Console/ConsoleLog.h"
#include "Game/Rules/Console/HttpResponseWriter.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/Metadata.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A null object and an object without a name both give an empty text, so callers need no check of
// their own.
std::string ConsoleObjectName(VantoEngine::Object* object)
{
    scriptrt::String* name = object != nullptr ? object->get_name() : nullptr;
    return name != nullptr ? scriptrt::StringToUTF8(name) : std::string();
}

std::string ConsoleClassName(const scriptrt::Class* klass)
{
    return klass->nameSpace.empty() ? klass->name : klass->nameSpace + "." + klass->name;
}

// The field's value as text: numbers and flags as written, texts as they are, references by their
// object's name (engine objects) or class, "null" for none.
std::string ConsoleFieldValue(const scriptrt::ManagedObject* owner, const scriptrt::Field& field)
{
    // The offset counts from the start of the managed object, so owner must be an instance of the
    // class that lists the field.
    const auto* at = reinterpret_cast<const uint8_t*>(owner) + field.offset;
    // The argument only picks the type to read; its value is overwritten. Copying the bytes avoids
    // reading through a pointer of the wrong type.
    const auto read = [at](auto value)
    {
        std::memcpy(&value, at, sizeof(value));
        return value;
    };
    char text[64];
    // A field without type information is handled as void and ends in the default branch.
    switch (field.type != nullptr ? field.type->code : scriptrt::kTypeVoid)
    {
    case scriptrt::kTypeBoolean:
        return read(bool{}) ? "True" : "False";
    case scriptrt::kTypeI1:
        return std::to_string(read(int8_t{}));
    case scriptrt::kTypeU1:
        return std::to_string(read(uint8_t{}));
    case scriptrt::kTypeI2:
        return std::to_string(read(int16_t{}));
    case scriptrt::kTypeU2:
        return std::to_string(read(uint16_t{}));
    case scriptrt::kTypeI4:
        return std::to_string(read(int32_t{}));
    case scriptrt::kTypeU4:
        return std::to_string(read(uint32_t{}));
    case scriptrt::kTypeI8:
        return std::to_string(read(int64_t{}));
    case scriptrt::kTypeU8:
        return std::to_string(read(uint64_t{}));
    case scriptrt::kTypeR4:
        std::snprintf(text, sizeof(text), "%g", static_cast<double>(read(float{})));
        return text;
    case scriptrt::kTypeR8:
        std::snprintf(text, sizeof(text), "%g", read(double{}));
        return text;
    case scriptrt::kTypeString:
    {
        const auto* value = read(static_cast<const scriptrt::String*>(nullptr));
        return value != nullptr ? scriptrt::StringToUTF8(value) : "null";
    }
    case scriptrt::kTypeClass:
    case scriptrt::kTypeObject:
    case scriptrt::kTypeSZArray:
    case scriptrt::kTypeArray:
    case scriptrt::kTypeGenericInst:
    {
        auto* value = read(static_cast<scriptrt::ManagedObject*>(nullptr));
        if (value == nullptr)
            return "null";
        // The class comes from the object itself, not from the field's declared type, so a field
        // declared as a base class shows the derived class it really holds.
        const scriptrt::Class* klass = scriptrt::ObjectGetClass(value);
        // This test must come before the cast below, since only engine objects have a name to ask
        // for.
        if (scriptrt::ClassIsSubclassOf(klass, VantoEngine::Object::StaticClass(), false))
            return ConsoleObjectName(static_cast<VantoEngine::Object*>(value)) + " (" + ConsoleClassName(klass) + ")";
        return ConsoleClassName(klass);
    }
    default:
        return Keys::kConsoleUnshownValue;
    }
}

std::vector<std::string> ConsoleProvinceViewNames()
{
    std::vector<std::string> names;
    scriptrt::TypedArray<ProvinceView*>* views = VantoEngine::Object::FindObjectsOfType<ProvinceView>();
    for (size_t i = 0; views != nullptr && i < views->Length(); ++i)
        names.push_back(ConsoleObjectName((*views)[i]));
    return names;
}

std::string ConsoleJsonText(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
            quoted += '\\';
        // Where char is signed, UTF-8 bytes are negative and would count as control characters
        // without the cast.
        if (static_cast<unsigned char>(c) < 0x20)
        {
            // The escape takes six characters and the terminator, so eight bytes are enough.
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(c));
            quoted += escaped;
            continue;
        }
        quoted += c;
    }
    return quoted + "\"";
}
} // namespace

void ConsoleCommands::ListObjects()
{
    for (const std::string& name : ConsoleProvinceViewNames())
        ConsoleLog::Write(name);
}

void ConsoleCommands::Inspect(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
    {
        ConsoleLog::Write(Keys::kConsoleInspectUsage);
        return;
    }
    // Only the first argument is used, as the object's name; further ones are ignored.
    VantoEngine::GameObject* object = VantoEngine::GameObject::Find(scriptrt::StringNew(arguments[0].c_str()));
    if (object == nullptr)
    {
        ConsoleLog::Write(Keys::kConsoleInspectNotFound + arguments[0]);
        return;
    }
    ConsoleLog::Write(Keys::kConsoleInspectObject + ConsoleObjectName(object));
    scriptrt::TypedArray<VantoEngine::Component*>* components = object->GetComponents<VantoEngine::Component>();
    for (size_t i = 0; components != nullptr && i < components->Length(); ++i)
    {
        VantoEngine::Component* component = (*components)[i];
        if (component == nullptr)
            continue;
        const scriptrt::Class* klass = scriptrt::ObjectGetClass(component);
        ConsoleLog::Write(Keys::kConsoleInspectComponent + ConsoleClassName(klass));
        for (const scriptrt::Field* field : klass->fields)
        {
            // Static fields have their own address and no place inside the component, and an
            // offset of 0 marks no readable instance field, so neither may reach the memory read.
            if (field->staticAddress != nullptr || field->offset == 0)
                continue;
            ConsoleLog::Write(Keys::kConsoleInspectFieldLead + field->name + Keys::kConsoleInspectFieldJoin +
                              ConsoleFieldValue(component, *field));
        }
    }
}

void ConsoleCommands::ListObjectsToRequest(HttpResponse& response)
{
    std::string body = "[";
    for (const std::string& name : ConsoleProvinceViewNames())
        body += ConsoleJsonText(name) + ", ";
    // Removes the separator after the last name: ["A", "B", becomes ["A", "B". Each name ends in a
    // quote, so the loop cannot eat into one, and with no names the bracket stops it and the
    // answer is [].
    while (!body.empty() && (body.back() == ',' || body.back() == ' '))
        body.pop_back();
    body += "]";
    HttpResponseWriter::SendText(response, scriptrt::StringNew(body.c_str()), Keys::kConsoleJsonType);
}
} // namespace Game
