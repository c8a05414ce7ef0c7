#include "Tools/Serialize/ColliderWriter.h"

#include "Tools/Serialize/SerializeStream.h"

namespace
{
void WriteColliderPart(const ColliderRecord& collider, SerializeStream& stream)
{
    stream.Reference(collider.gameObject);
    stream.Reference(collider.material);
    stream.Byte(collider.isTrigger ? 1 : 0);
    stream.Byte(collider.enabled ? 1 : 0);
    stream.Align();
}

void WriteVector(const std::array<float, 3>& vector, SerializeStream& stream)
{
    for (const float component : vector)
        stream.Float(component);
}
} // namespace

void WriteBoxCollider(const BoxColliderRecord& box, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    WriteColliderPart(box.collider, stream);
    WriteVector(box.size, stream);
    WriteVector(box.center, stream);
}

void WriteSphereCollider(const SphereColliderRecord& sphere, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    WriteColliderPart(sphere.collider, stream);
    stream.Float(sphere.radius);
    WriteVector(sphere.center, stream);
}

void WriteCapsuleCollider(const CapsuleColliderRecord& capsule, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    WriteColliderPart(capsule.collider, stream);
    stream.Float(capsule.radius);
    stream.Float(capsule.height);
    stream.Int(capsule.direction);
    WriteVector(capsule.center, stream);
}
