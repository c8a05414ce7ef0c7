#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class DataBufferGLES;

// The device's uniform buffers, one per (identifier, size): a CPU shadow of the contents, uploaded
// when dirty before a draw into a GL buffer that the GPU is not reading (renamed otherwise).
class ConstantBufferCacheGLES
{
public:
    struct Entry
    {
        uint8_t* shadow = nullptr;
        DataBufferGLES* buffer = nullptr;
        uint32_t size = 0; // the whole size: the key keeps only its low 16 bits
        int16_t binding = -1;
        bool dirty = false;
    };

    ConstantBufferCacheGLES() = default;
    ~ConstantBufferCacheGLES();
    ConstantBufferCacheGLES(const ConstantBufferCacheGLES&) = delete;
    ConstantBufferCacheGLES& operator=(const ConstantBufferCacheGLES&) = delete;

    // The identifier in the low 16 bits, the size in the high 16.
    static uint32_t MakeKey(int identifier, size_t size);

    void UpdateConstantBuffer(int identifier, size_t size, const void* data);
    // The entry's position (binding stored when not negative), or -1.
    int FindAndBind(int identifier, int binding, size_t size);
    void ClearBindings();
    void SetConstant(int position, size_t offset, const void* data, size_t length);
    void Flush();
    void MarkUsed();
    // The buffers go back to the pool, which forgets them with the lost context; the shadows stay and
    // are uploaded into new buffers at the next flush.
    void ReturnBuffersForContextLoss();
    void Clear();

    size_t Count() const { return m_Entries.size(); }
    const Entry& At(int position) const { return m_Entries[static_cast<size_t>(position)]; }

private:
    std::vector<Entry> m_Entries;
    std::vector<uint32_t> m_Keys;
};
