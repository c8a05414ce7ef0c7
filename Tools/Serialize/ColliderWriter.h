#pragma once

#include <array>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// The part every collider stores, with the defaults of a new collider.
struct ColliderRecord
{
    SerializedReference gameObject;
    SerializedReference material;
    bool isTrigger = false;
    bool enabled = true;
};

struct BoxColliderRecord
{
    ColliderRecord collider;
    std::array<float, 3> size{1.0f, 1.0f, 1.0f};
    std::array<float, 3> center{0.0f, 0.0f, 0.0f};
};

struct SphereColliderRecord
{
    ColliderRecord collider;
    float radius = 0.5f;
    std::array<float, 3> center{0.0f, 0.0f, 0.0f};
};

struct CapsuleColliderRecord
{
    ColliderRecord collider;
    float radius = 0.5f;
    float height = 1.0f;
    int32_t direction = 1; // 0 x, 1 y, 2 z
    std::array<float, 3> center{0.0f, 0.0f, 0.0f};
};

// Append each kind's stored object data in the stream form the collider reads, big-endian when asked.
void WriteBoxCollider(const BoxColliderRecord& box, bool bigEndian, dynamic_array<uint8_t>& out);
void WriteSphereCollider(const SphereColliderRecord& sphere, bool bigEndian, dynamic_array<uint8_t>& out);
void WriteCapsuleCollider(const CapsuleColliderRecord& capsule, bool bigEndian, dynamic_array<uint8_t>& out);
