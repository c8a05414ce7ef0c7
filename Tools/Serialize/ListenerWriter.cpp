/*
 * Turns stored event listeners into a JSON description. WriteStoredListeners owns the text buffer
 * and opens the outer objects and the calls array, WriteListener adds one object per listener, and
 * WriteListenerReference fills in each object reference. They share one streaming writer, so every
 * key must be followed at once by its value and every start matched by an end.
 */
#include "Tools/Serialize/ListenerWriter.h"

#include <cmath>
#include <stdexcept>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace
{
using ListenerJSON = rapidjson::Writer<rapidjson::StringBuffer>;

// A reference as the description names one; null for no object.
void WriteListenerReference(ListenerJSON& json, const std::string& object, const std::string& component)
{
    // The object's name decides: without it the result is null, even if a component is given.
    if (object.empty())
    {
        json.Null();
        return;
    }
    json.StartObject();
    json.Key("gameObject");
    json.String(object.c_str());
    if (!component.empty())
    {
        json.Key("component");
        json.String(component.c_str());
    }
    json.EndObject();
}

void WriteListener(ListenerJSON& json, const StoredListenerRecord& listener)
{
    json.StartObject();
    json.Key("target");
    WriteListenerReference(json, listener.targetObject, listener.targetComponent);
    json.Key("methodName");
    json.String(listener.methodName.c_str());
    json.Key("mode");
    // Enum values are stored as numbers, so renumbering the enum changes what existing
    // descriptions mean.
    json.Int(static_cast<int32_t>(listener.mode));
    json.Key("arguments");
    // All argument kinds are written whatever the mode is, so unused ones keep their stored
    // values.
    json.StartObject();
    json.Key("objectArgument");
    WriteListenerReference(json, listener.objectArgumentObject, listener.objectArgumentComponent);
    json.Key("objectArgumentTypeName");
    json.String(listener.objectArgumentTypeName.c_str());
    json.Key("intArgument");
    json.Int(listener.intArgument);
    json.Key("floatArgument");
    // JSON has no token for these: the writer would leave the key without a value and every member after
    // it shifted by one.
    if (!std::isfinite(listener.floatArgument))
        throw std::invalid_argument("the stored float argument of listener \"" + listener.methodName +
                                    "\" is not a finite number, which a description cannot hold");
    // Widening to double is exact, so the printed number can show more digits than expected: 0.1f
    // comes out near 0.100000001.
    json.Double(static_cast<double>(listener.floatArgument));
    json.Key("stringArgument");
    json.String(listener.stringArgument.c_str());
    json.Key("boolArgument");
    json.Bool(listener.boolArgument);
    json.EndObject();
    json.Key("callState");
    json.Int(static_cast<int32_t>(listener.callState));
    json.EndObject();
}
} // namespace

// Listeners keep their order, and an empty list gives {"listenerGroup":{"calls":[]}}. If a
// listener throws, the partly written text is dropped with the local buffer and the caller gets
// only the exception.
std::string WriteStoredListeners(const std::vector<StoredListenerRecord>& listeners)
{
    rapidjson::StringBuffer text;
    ListenerJSON json(text);
    json.StartObject();
    json.Key("listenerGroup");
    json.StartObject();
    json.Key("calls");
    json.StartArray();
    for (const StoredListenerRecord& listener : listeners)
        WriteListener(json, listener);
    json.EndArray();
    json.EndObject();
    json.EndObject();
    // GetString points into the local buffer; the returned string copies the text before the
    // buffer is destroyed.
    return text.GetString();
}
