#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Networking/NetworkView.h"

class NetworkBitStream;

// Scratch storage for one call's argument values: a chain of blocks, each at least 1024 bytes, freed
// together when the arena goes. One block covers an ordinary call.
class RPCArgumentArena
{
public:
    RPCArgumentArena() = default;
    RPCArgumentArena(const RPCArgumentArena&) = delete;
    RPCArgumentArena& operator=(const RPCArgumentArena&) = delete;
    ~RPCArgumentArena();

    void* Allocate(size_t size, size_t alignment);
    template <class T> T* Make(const T& value) { return new (Allocate(sizeof(T), alignof(T))) T(value); }

private:
    struct Block
    {
        Block* next;
        size_t capacity;
        size_t used;
    };
    static constexpr size_t kMinBlockSize = 1024;
    Block* m_Head = nullptr;
};

// How an argument travels, by the parameter's type.
enum class RPCArgumentKind : uint8_t
{
    kBool,
    kInt,
    kFloat,
    kString,
    kPlayer,
    kViewID,
    kVector3,
    kQuaternion,
    kMessageInfo, // nothing travels: the call's own information
    kArray,       // a 32-bit count, then count elements as raw bytes
    kRefused,     // no wire form: the call is refused
};

struct RPCParameter
{
    RPCArgumentKind kind = RPCArgumentKind::kRefused;
    uint32_t elementSize = 0;           // arrays only
    const void* elementClass = nullptr; // arrays only: what the sink makes the array of
};

// Makes the reference-typed values: the scripting layer makes managed objects, a test or a fuzzer plain
// storage. Each returns what goes into the argument-pointer array.
class RPCArgumentSink
{
public:
    // `text` is null when the string could not be decoded.
    virtual void* MakeString(const std::string* text) = 0;
    // An array of `count` elements of the parameter's element type; `*elements` receives its storage,
    // `count` × elementSize bytes.
    virtual void* MakeArray(const RPCParameter& parameter, uint32_t count, uint8_t** elements) = 0;

protected:
    ~RPCArgumentSink() = default;
};

// Reads the arguments of `parameters` in order from `stream` into `arguments` (one pointer each). False when
// a parameter has no wire form, when the payload is too short, or when an array count is negative or asks
// for more bytes than remain; an array is only made once its count fits the payload.
bool ReadRPCArguments(NetworkBitStream& stream, const RPCParameter* parameters, size_t count,
                      const NetworkMessageInfo& info, RPCArgumentArena& arena, RPCArgumentSink& sink, void** arguments);

// What precedes the arguments of a view's remote call.
struct RPCHeader
{
    NetworkViewID viewID;
    int32_t mode = 0;       // 3 bits: audience in the low two, buffering in the third
    bool hasTarget = false; // audience 3 only: a chosen player follows
    int32_t targetPlayer = -1;
};
// False when the view ID or the mode cannot be read; a missing target flag reads as none.
bool ReadRPCHeader(NetworkBitStream& stream, RPCHeader& header);
