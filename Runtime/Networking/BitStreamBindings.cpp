// The natives of the scripting API's BitStream: each reaches the state packer the engine points the
// stream at while a script's "OnSerializeNetworkView" runs. Outside that call the pointer is null and
// every native raises instead of touching a packer that is gone.
#include <string>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
// A null stream and a stream without a packer end the same way. The dereference below relies on
// the raise not returning.
StatePacker& Packer(const ScriptingObject* stream)
{
    StatePacker* packer = stream != nullptr ? static_cast<StatePacker*>(GetScriptingWrapperPointer(stream)) : nullptr;
    if (packer == nullptr)
        RaiseNullException("CHECK_PTR");
    return *packer;
}

// The script's flag arrives as a 32-bit integer: anything but 0 counts as true, and what is stored
// back is exactly 0 or 1.
void BitStream_Serializeb(ScriptingObject* self, int32_t* value)
{
    bool flag = *value != 0;
    Packer(self).SerializeBool(flag);
    *value = flag ? 1 : 0;
}

// A character travels as its low byte; a read replaces only that byte.
void BitStream_Serializec(ScriptingObject* self, char16_t* value)
{
    // For 0x0141 the byte 0x41 is handed over; if a read brings 0x42, the character becomes
    // 0x0142.
    uint8_t low = static_cast<uint8_t>(*value & 0xFF);
    Packer(self).SerializeByte(low);
    *value = static_cast<char16_t>((*value & 0xFF00) | low);
}

void BitStream_Serializes(ScriptingObject* self, int16_t* value)
{
    // The value goes in by reference, so one call serves both directions: the packer either takes
    // it or fills it in place.
    Packer(self).SerializeShort(*value);
}

void BitStream_Serializei(ScriptingObject* self, int32_t* value)
{
    Packer(self).SerializeInt(*value);
}

void BitStream_Serializef(ScriptingObject* self, float* value, float maxDelta)
{
    Packer(self).SerializeFloat(*value, maxDelta);
}

void BitStream_Serializeq(ScriptingObject* self, Quaternionf* value, float maxDelta)
{
    Packer(self).SerializeQuaternion(*value, maxDelta);
}

void BitStream_Serializev(ScriptingObject* self, Vector3f* value, float maxDelta)
{
    Packer(self).SerializeVector3(*value, maxDelta);
}

void BitStream_Serializen(ScriptingObject* self, NetworkViewID* value)
{
    Packer(self).SerializeViewID(*value);
}

bool BitStream_get_isReading(ScriptingObject* self)
{
    return Packer(self).IsReading();
}

bool BitStream_get_isWriting(ScriptingObject* self)
{
    return !Packer(self).IsReading();
}

// Strings need separate paths, because the packer works on UTF-8 text and the script holds a
// string object.
void BitStream_Serialize(ScriptingObject* self, ScriptingString** value)
{
    StatePacker& packer = Packer(self);
    if (!packer.IsReading())
    {
        const EngineString utf8 = ScriptingStringToUTF8(*value);
        // Copied by length, so a zero byte inside the text does not cut it short. When writing,
        // the caller's string reference is left untouched.
        std::string text(utf8.data(), utf8.size());
        packer.SerializeString(text);
        return;
    }
    // When reading, the caller's old string is not looked at; a newly created one replaces it.
    std::string text;
    packer.SerializeString(text);
    *value = ScriptingStringNewLen(text.data(), text.size());
}

// The names must match those the scripting side declares. The casts drop the signatures, so the
// compiler cannot notice when a native's parameters stop fitting its declaration.
const InternalCallEntry kBitStreamCalls[] = {
    {"Serializeb", reinterpret_cast<const void*>(&BitStream_Serializeb)},
    {"Serializec", reinterpret_cast<const void*>(&BitStream_Serializec)},
    {"Serializes", reinterpret_cast<const void*>(&BitStream_Serializes)},
    {"Serializei", reinterpret_cast<const void*>(&BitStream_Serializei)},
    {"Serializef", reinterpret_cast<const void*>(&BitStream_Serializef)},
    {"INTERNAL_CALL_Serializeq", reinterpret_cast<const void*>(&BitStream_Serializeq)},
    {"INTERNAL_CALL_Serializev", reinterpret_cast<const void*>(&BitStream_Serializev)},
    {"INTERNAL_CALL_Serializen", reinterpret_cast<const void*>(&BitStream_Serializen)},
    {"get_isReading", reinterpret_cast<const void*>(&BitStream_get_isReading)},
    {"get_isWriting", reinterpret_cast<const void*>(&BitStream_get_isWriting)},
    {"Serialize", reinterpret_cast<const void*>(&BitStream_Serialize)},
};
// Must stay below the table: objects in one source file are initialized in the order of their
// definition.
const InternalCallRegistrar s_BitStreamCalls("VantoEngine.BitStream", kBitStreamCalls);
} // namespace
