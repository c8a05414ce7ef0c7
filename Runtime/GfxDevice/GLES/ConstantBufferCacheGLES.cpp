/*
 * Collects constant writes in CPU shadows and moves them to GL only when Flush runs before a draw.
 * Entries and keys sit in two vectors with matching indices and are only ever appended, so a
 * position from FindAndBind holds until Clear. MarkUsed belongs after the draw's Flush: it puts
 * the bound buffers in flight, which makes the next dirty Flush replace them.
 */
#include "Runtime/GfxDevice/GLES/ConstantBufferCacheGLES.h"

#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"

ConstantBufferCacheGLES::~ConstantBufferCacheGLES()
{
    Clear();
}

uint32_t ConstantBufferCacheGLES::MakeKey(int identifier, size_t size)
{
    // Identifier 7 with size 16 gives 0x00100007. The mask keeps a negative or large identifier
    // out of the size half.
    return (static_cast<uint32_t>(identifier) & 0xFFFFu) | (static_cast<uint32_t>(size) << 16);
}

void ConstantBufferCacheGLES::UpdateConstantBuffer(int identifier, size_t size, const void* data)
{
    const uint32_t key = MakeKey(identifier, size);
    for (size_t i = 0; i < m_Keys.size(); ++i)
    {
        // Sizes 16 and 65552 share a key, so the full size is compared too; otherwise the copy
        // could overrun a smaller shadow.
        if (m_Keys[i] != key || m_Entries[i].size != size)
            continue;
        // Null data leaves an existing entry as it is, while a new entry starts as zeros.
        if (data != nullptr)
        {
            std::memcpy(m_Entries[i].shadow, data, size);
            m_Entries[i].dirty = true;
        }
        return;
    }
    Entry entry;
    entry.shadow = static_cast<uint8_t*>(VANTO_MALLOC(kMemGfxDevice, size > 0 ? size : 1));
    if (data != nullptr)
        std::memcpy(entry.shadow, data, size);
    else
        std::memset(entry.shadow, 0, size);
    entry.buffer = BufferManagerGLES::Get().AcquireBuffer(static_cast<int>(size), kDataConstant);
    entry.size = static_cast<uint32_t>(size);
    entry.dirty = true;
    m_Entries.push_back(entry);
    m_Keys.push_back(key);
}

// Only records the slot; the GL bind happens in Flush. A negative binding keeps the slot already
// stored.
int ConstantBufferCacheGLES::FindAndBind(int identifier, int binding, size_t size)
{
    const uint32_t key = MakeKey(identifier, size);
    for (size_t i = 0; i < m_Keys.size(); ++i)
    {
        if (m_Keys[i] != key)
            continue;
        if (binding >= 0)
            m_Entries[i].binding = static_cast<int16_t>(binding);
        return static_cast<int>(i);
    }
    return -1;
}

void ConstantBufferCacheGLES::ClearBindings()
{
    for (Entry& entry : m_Entries)
        entry.binding = -1;
}

// The position must come from FindAndBind and offset plus length must fit the entry, as neither is
// checked.
void ConstantBufferCacheGLES::SetConstant(int position, size_t offset, const void* data, size_t length)
{
    Entry& entry = m_Entries[static_cast<size_t>(position)];
    uint8_t* at = entry.shadow + offset;
    if (length == 4)
    {
        // Compares bits, not floats: 0.0 to -0.0 is a change, an identical NaN is not. Copying
        // avoids any alignment demand.
        uint32_t current, next;
        std::memcpy(&current, at, 4);
        std::memcpy(&next, data, 4);
        if (current == next)
            return;
    }
    else if (std::memcmp(at, data, length) == 0)
    {
        return;
    }
    std::memcpy(at, data, length);
    entry.dirty = true;
}

void ConstantBufferCacheGLES::Flush()
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        Entry& entry = m_Entries[i];
        const int size = static_cast<int>(entry.size);
        if (entry.dirty)
        {
            // Never rewrite what the GPU may still read: take another buffer instead.
            if (entry.buffer == nullptr || entry.buffer->IsInFlight())
            {
                if (entry.buffer != nullptr)
                    entry.buffer->Release();
                entry.buffer = BufferManagerGLES::Get().AcquireBuffer(size, kDataConstant);
            }
            entry.buffer->Upload(0, size, entry.shadow);
        }
        // Binds after the upload, since a replaced buffer has a new name. Clean entries are bound
        // again as well. A null buffer is always dirty, so one has been acquired by now.
        if (entry.binding >= 0)
            gGL->BindUniformBuffer(entry.binding, entry.buffer->GetName());
        entry.dirty = false;
    }
}

void ConstantBufferCacheGLES::MarkUsed()
{
    for (Entry& entry : m_Entries)
        if (entry.buffer != nullptr && entry.binding >= 0)
            entry.buffer->RecordRender();
}

// Bindings are kept, so the next Flush also binds the new buffers to their old slots.
void ConstantBufferCacheGLES::ReturnBuffersForContextLoss()
{
    for (Entry& entry : m_Entries)
    {
        if (entry.buffer != nullptr)
            entry.buffer->Release();
        entry.buffer = nullptr;
        entry.dirty = true;
    }
}

// Invalidates every position handed out earlier.
void ConstantBufferCacheGLES::Clear()
{
    for (Entry& entry : m_Entries)
    {
        VANTO_FREE(kMemGfxDevice, entry.shadow);
        if (entry.buffer != nullptr)
            entry.buffer->Release();
    }
    m_Entries.clear();
    m_Keys.clear();
}
