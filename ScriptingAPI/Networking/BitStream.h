#pragma once

// VantoEngine.BitStream: the scripting handle of the legacy networking's serialisation stream, handed
// to "OnSerializeNetworkView". One Serialize call writes the variable when the stream writes and reads
// it back when the stream reads, so one method body serves both directions.

#include <cstdint>

#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Networking/NetworkRecords.h"
#include "Shims/ScriptRuntime/ManagedObject.h"

namespace VantoEngine
{
class BitStream final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BitStream)
public:
    static constexpr float kDefaultMaxDelta = 9.99999975e-06f;

    void Serialize(bool* value);
    void Serialize(char16_t* value);
    void Serialize(int16_t* value);
    void Serialize(int32_t* value);
    void Serialize(float* value);
    void Serialize(float* value, float maxDelta);
    void Serialize(Quaternion* value);
    void Serialize(Quaternion* value, float maxDelta);
    void Serialize(Vector3* value);
    void Serialize(Vector3* value, float maxDelta);
    void Serialize(NetworkPlayer* value);
    void Serialize(NetworkViewID* value);
    void Serialize(scriptrt::String** value);

    bool get_isReading();
    bool get_isWriting();

    void Serializeb(int32_t* value);
    void Serializec(char16_t* value);
    void Serializes(int16_t* value);
    void Serializei(int32_t* value);
    void Serializef(float* value, float maxDelta);
    void Serializeq(Quaternion* value, float maxDelta);
    void Serializev(Vector3* value, float maxDelta);
    void Serializen(NetworkViewID* value);

    void* m_Ptr = nullptr; // the native stream, set by the engine
};
} // namespace VantoEngine
