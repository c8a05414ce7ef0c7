/*
 * Forwards each Serialize overload to an engine native chosen by the variable's type. Most
 * overloads pass the caller's address straight through a lettered wrapper such as Serializei, so
 * the native can read or replace the variable in place. Flags and players go through a local
 * integer that is copied back afterwards, whichever way the stream runs. Overloads without a
 * tolerance supply kDefaultMaxDelta.
 */
#include "ScriptingAPI/Networking/BitStream.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
// The flag native takes an int32_t address, not a bool, which is why the bool overload needs a
// local variable.
const Binding::InternalCall<void(BitStream*, int32_t*)>
    s_BitStreamSerializeb("VantoEngine.BitStream::Serializeb(System.Int32&)");
const Binding::InternalCall<void(BitStream*, char16_t*)>
    s_BitStreamSerializec("VantoEngine.BitStream::Serializec(System.Char&)");
const Binding::InternalCall<void(BitStream*, int16_t*)>
    s_BitStreamSerializes("VantoEngine.BitStream::Serializes(System.Int16&)");
const Binding::InternalCall<void(BitStream*, int32_t*)>
    s_BitStreamSerializei("VantoEngine.BitStream::Serializei(System.Int32&)");
const Binding::InternalCall<void(BitStream*, float*, float)>
    s_BitStreamSerializef("VantoEngine.BitStream::Serializef(System.Single&,System.Single)");
// The INTERNAL_CALL forms list the stream itself as the first parameter in their names, unlike the
// plain ones above.
const Binding::InternalCall<void(BitStream*, Quaternion*, float)> s_BitStreamSerializeq(
    "VantoEngine.BitStream::INTERNAL_CALL_Serializeq(VantoEngine.BitStream,VantoEngine.Quaternion&,System.Single)");
const Binding::InternalCall<void(BitStream*, Vector3*, float)> s_BitStreamSerializev(
    "VantoEngine.BitStream::INTERNAL_CALL_Serializev(VantoEngine.BitStream,VantoEngine.Vector3&,System.Single)");
const Binding::InternalCall<void(BitStream*, NetworkViewID*)> s_BitStreamSerializen(
    "VantoEngine.BitStream::INTERNAL_CALL_Serializen(VantoEngine.BitStream,VantoEngine.NetworkViewID&)");
const Binding::InternalCall<bool(BitStream*)> s_BitStreamIsReading("VantoEngine.BitStream::get_isReading()");
const Binding::InternalCall<bool(BitStream*)> s_BitStreamIsWriting("VantoEngine.BitStream::get_isWriting()");
const Binding::InternalCall<void(BitStream*, scriptrt::String**)>
    s_BitStreamSerializeString("VantoEngine.BitStream::Serialize(System.String&)");
} // namespace

// The stream carries a flag as an integer; a read normalises it to true or false.
void BitStream::Serialize(bool* value)
{
    // The bool can't be passed directly: a native that writes four bytes through its address would
    // overrun it.
    int32_t carried = *value ? 1 : 0;
    Serializeb(&carried);
    *value = carried != 0;
}
void BitStream::Serialize(char16_t* value)
{
    Serializec(value);
}
void BitStream::Serialize(int16_t* value)
{
    Serializes(value);
}
void BitStream::Serialize(int32_t* value)
{
    Serializei(value);
}
// Changes to the default tolerance belong in kDefaultMaxDelta, which the quaternion and vector
// overloads share.
void BitStream::Serialize(float* value)
{
    Serializef(value, kDefaultMaxDelta);
}
void BitStream::Serialize(float* value, float maxDelta)
{
    Serializef(value, maxDelta);
}
void BitStream::Serialize(Quaternion* value)
{
    Serializeq(value, kDefaultMaxDelta);
}
void BitStream::Serialize(Quaternion* value, float maxDelta)
{
    Serializeq(value, maxDelta);
}
void BitStream::Serialize(Vector3* value)
{
    Serializev(value, kDefaultMaxDelta);
}
void BitStream::Serialize(Vector3* value, float maxDelta)
{
    Serializev(value, maxDelta);
}
// A player travels as its bare index through the same native as an int32_t, so both ends must
// treat it as a plain integer. The index is stored back unconditionally: with index 4 passed in
// and 9 left by the native, the player becomes 9.
void BitStream::Serialize(NetworkPlayer* value)
{
    int32_t index = value->index;
    Serializei(&index);
    value->index = index;
}
void BitStream::Serialize(NetworkViewID* value)
{
    Serializen(value);
}
// Takes the address of the string reference, so a read can put a different string object in the
// caller's variable.
void BitStream::Serialize(scriptrt::String** value)
{
    s_BitStreamSerializeString(this, value);
}

bool BitStream::get_isReading()
{
    return s_BitStreamIsReading(this);
}
bool BitStream::get_isWriting()
{
    return s_BitStreamIsWriting(this);
}

// The lettered wrappers only add the stream as the first argument; tolerance defaults and
// conversions are settled in the overloads above.
void BitStream::Serializeb(int32_t* value)
{
    s_BitStreamSerializeb(this, value);
}
void BitStream::Serializec(char16_t* value)
{
    s_BitStreamSerializec(this, value);
}
void BitStream::Serializes(int16_t* value)
{
    s_BitStreamSerializes(this, value);
}
void BitStream::Serializei(int32_t* value)
{
    s_BitStreamSerializei(this, value);
}
void BitStream::Serializef(float* value, float maxDelta)
{
    s_BitStreamSerializef(this, value, maxDelta);
}
void BitStream::Serializeq(Quaternion* value, float maxDelta)
{
    s_BitStreamSerializeq(this, value, maxDelta);
}
void BitStream::Serializev(Vector3* value, float maxDelta)
{
    s_BitStreamSerializev(this, value, maxDelta);
}
void BitStream::Serializen(NetworkViewID* value)
{
    s_BitStreamSerializen(this, value);
}

SCRIPTRT_CLASS(BitStream, "VantoEngine.dll", "VantoEngine", "BitStream", scriptrt::ManagedObject)
{
    c.Sealed();
    // The engine sets this pointer, so the field is registered with the runtime even though no
    // method here reads it.
    c.AddField("m_Ptr", &BitStream::m_Ptr, scriptrt::kFieldPrivate);
    c.AddMethod<&BitStream::get_isReading>("get_isReading");
    c.AddMethod<&BitStream::get_isWriting>("get_isWriting");
    // The Serialize overloads take their variable by reference: C++ only.
}
} // namespace VantoEngine
