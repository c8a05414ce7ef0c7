#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Serialize/TransferFlags.h"

// One vertex channel of a layout: which stream, where in the stream's vertex, which format, and how
// many components (0: the channel is absent).
struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    uint8_t dimension = 0;

    static const char* GetTypeString() { return "ChannelInfo"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(stream, "stream", TransferMetaFlags::HideInEditor);
        transfer.Transfer(offset, "offset", TransferMetaFlags::HideInEditor);
        transfer.Transfer(format, "format", TransferMetaFlags::HideInEditor);
        transfer.Transfer(dimension, "dimension", TransferMetaFlags::HideInEditor);
    }
};

// Vertex channels in mesh order: 0 position, 1 normal, 2 colour, 3-6 texture coordinates 0-3, 7 tangent.
enum VertexChannel : int
{
    kVertexChannelPosition = 0,
    kVertexChannelNormal = 1,
    kVertexChannelColor = 2,
    kVertexChannelTexCoord0 = 3,
    kVertexChannelTexCoord1 = 4,
    kVertexChannelTexCoord2 = 5,
    kVertexChannelTexCoord3 = 6,
    kVertexChannelTangent = 7,
    kVertexChannelCount = 8,
};

// The layout key of a vertex declaration. Keys compare as their 32 bytes, so whoever builds one
// leaves every byte of an absent channel zero.
struct ChannelInfoArray
{
    ChannelInfo channels[kVertexChannelCount];

    ChannelInfo& operator[](int channel) { return channels[channel]; }
    const ChannelInfo& operator[](int channel) const { return channels[channel]; }
    friend bool operator==(const ChannelInfoArray& a, const ChannelInfoArray& b)
    {
        return std::memcmp(a.channels, b.channels, sizeof a.channels) == 0;
    }
};
static_assert(sizeof(ChannelInfoArray) == 32);

struct ChannelInfoArrayLess
{
    bool operator()(const ChannelInfoArray& a, const ChannelInfoArray& b) const
    {
        return std::memcmp(a.channels, b.channels, sizeof a.channels) < 0;
    }
};

// A back-end's description of how a layout's channels are fetched.
struct VertexDeclaration
{
    virtual ~VertexDeclaration() = default;
};

// A device's declarations by layout, asked for from any thread. Published declarations are found
// without a lock; a miss takes the lock, so a layout is created once even when threads race for it.
// PublishPending and Clear run while no other thread is inside GetVertexDeclaration.
class VertexDeclarationCache
{
public:
    VertexDeclarationCache() = default;
    // Frees the maps, not the declarations: the owner calls Clear first.
    virtual ~VertexDeclarationCache();
    VertexDeclarationCache(const VertexDeclarationCache&) = delete;
    VertexDeclarationCache& operator=(const VertexDeclarationCache&) = delete;

    virtual VertexDeclaration* GetVertexDeclaration(const ChannelInfoArray& key);

    // Makes the declarations created since the last publication findable without the lock.
    void PublishPending();
    // Publishes, then hands every declaration to DestroyVertexDeclaration once, in key order.
    void Clear();

    size_t PublishedCount() const;
    size_t PendingCount() const { return m_Pending.size(); }

protected:
    virtual VertexDeclaration* CreateVertexDeclaration(const ChannelInfoArray& key) = 0;
    virtual void DestroyVertexDeclaration(VertexDeclaration* declaration) = 0;

private:
    using Map = std::map<ChannelInfoArray, VertexDeclaration*, ChannelInfoArrayLess>;

    // Never changed once published: a publication replaces the whole map, so a reader walking the
    // previous one is never walking a map that is being written.
    std::atomic<const Map*> m_Published{nullptr};
    Map m_Pending;
    Mutex m_Mutex;
};
