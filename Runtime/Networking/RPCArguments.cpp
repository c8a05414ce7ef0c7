#include "Runtime/Networking/RPCArguments.h"

#include <cstdlib>
#include <new>

#include "Runtime/Networking/NetworkBitStream.h"
#include "Runtime/Networking/StatePacker.h"

RPCArgumentArena::~RPCArgumentArena()
{
    while (m_Head != nullptr)
    {
        Block* next = m_Head->next;
        std::free(m_Head);
        m_Head = next;
    }
}

void* RPCArgumentArena::Allocate(size_t size, size_t alignment)
{
    constexpr size_t kHeader = (sizeof(Block) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    if (m_Head != nullptr)
    {
        const size_t at = (m_Head->used + alignment - 1) & ~(alignment - 1);
        if (at + size <= m_Head->capacity)
        {
            m_Head->used = at + size;
            return reinterpret_cast<uint8_t*>(m_Head) + kHeader + at;
        }
    }
    const size_t capacity = size > kMinBlockSize ? size : kMinBlockSize;
    void* memory = std::malloc(kHeader + capacity);
    if (memory == nullptr)
        throw std::bad_alloc();
    m_Head = new (memory) Block{m_Head, capacity, size};
    return static_cast<uint8_t*>(memory) + kHeader;
}

bool ReadRPCArguments(NetworkBitStream& stream, const RPCParameter* parameters, size_t count,
                      const NetworkMessageInfo& info, RPCArgumentArena& arena, RPCArgumentSink& sink, void** arguments)
{
    StatePacker packer(stream, true);
    bool refused = false;
    for (size_t i = 0; i < count; ++i)
    {
        const RPCParameter& parameter = parameters[i];
        arguments[i] = nullptr;
        switch (parameter.kind)
        {
        case RPCArgumentKind::kBool:
        {
            bool value = false;
            packer.SerializeBool(value);
            arguments[i] = arena.Make(value);
            break;
        }
        case RPCArgumentKind::kInt:
        case RPCArgumentKind::kPlayer:
        {
            int32_t value = 0;
            packer.SerializeInt(value);
            arguments[i] = arena.Make(value);
            break;
        }
        case RPCArgumentKind::kFloat:
        {
            float value = 0.0f;
            packer.SerializeFloat(value, 0.0f);
            arguments[i] = arena.Make(value);
            break;
        }
        case RPCArgumentKind::kString:
        {
            std::string text;
            const bool decoded = stream.ReadString(text);
            arguments[i] = sink.MakeString(decoded ? &text : nullptr);
            break;
        }
        case RPCArgumentKind::kViewID:
        {
            NetworkViewID value;
            packer.SerializeViewID(value);
            arguments[i] = arena.Make(value);
            break;
        }
        case RPCArgumentKind::kVector3:
        {
            Vector3f value = Vector3f::zero;
            packer.SerializeVector3(value, 0.0f);
            arguments[i] = arena.Make(value);
            break;
        }
        case RPCArgumentKind::kQuaternion:
        {
            Quaternionf value = Quaternionf::identity();
            packer.SerializeQuaternion(value, 0.0f);
            arguments[i] = arena.Make(value);
            break;
        }
        case RPCArgumentKind::kMessageInfo:
            arguments[i] = arena.Make(info);
            break;
        case RPCArgumentKind::kArray:
        {
            int32_t elements = 0;
            packer.SerializeInt(elements);
            // The count comes from the other peer: it must fit what is left of the payload before anything
            // is allocated for it.
            const uint64_t bytes = static_cast<uint64_t>(elements < 0 ? 0 : elements) * parameter.elementSize;
            if (!packer.IsOk() || elements < 0 || parameter.elementSize == 0 ||
                bytes > stream.GetNumberOfUnreadBits() / 8)
                return false;
            uint8_t* storage = nullptr;
            arguments[i] = sink.MakeArray(parameter, static_cast<uint32_t>(elements), &storage);
            if (arguments[i] == nullptr || (bytes > 0 && storage == nullptr))
                return false;
            if (bytes > 0)
                packer.SerializeBytes(storage, static_cast<uint32_t>(bytes));
            break;
        }
        case RPCArgumentKind::kRefused:
            refused = true;
            break;
        }
    }
    return !refused && packer.IsOk();
}

bool ReadRPCHeader(NetworkBitStream& stream, RPCHeader& header)
{
    uint32_t mode = 0;
    if (!ReadViewIDBits(stream, header.viewID) || !stream.ReadRightAligned(mode, 3))
        return false;
    header.mode = static_cast<int32_t>(mode);
    header.hasTarget = false;
    header.targetPlayer = -1;
    if ((mode & 3) == 3)
    {
        bool flag = false;
        if (stream.ReadBit(flag) && flag)
        {
            uint32_t target = 0;
            if (!stream.ReadUInt32(target))
                return false;
            header.hasTarget = true;
            header.targetPlayer = static_cast<int32_t>(target);
        }
    }
    return true;
}
