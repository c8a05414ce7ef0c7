/*
 * Serves reads and writes at a moving position through one buffer, which m_CacheStart and
 * m_CacheLength place in the file. A read looks in the buffer first, then fills it with the page
 * around the position, and goes directly to the file when the request still does not fit. Writes
 * gather in the buffer until one does not fit or Flush is called, so a writer has to end with
 * Flush.
 */
#include "Runtime/GI/Enlighten/VantoGeoStream.h"

#include <cstring>

#include "Runtime/Files/FileAccessor.h"

size_t VantoGeoStream::Read(void* destination, size_t size, size_t count)
{
    const uint64_t length = static_cast<uint64_t>(size) * count;
    if (length == 0)
        return 0;
    const uint64_t end = m_Position + length;
    // The last test rejects a sum that wrapped around 64 bits.
    const bool cached = m_Position >= m_CacheStart && end <= m_CacheStart + m_CacheLength && end >= m_Position;
    if (!cached)
    {
        const uint64_t page = m_Position / kCacheSize * kCacheSize;
        if (end <= page + kCacheSize && end >= m_Position)
        {
            uint64_t got = 0;
            if (!m_Accessor->ReadAt(page, kCacheSize, m_Cache, &got))
            {
                m_CacheLength = 0;
                m_Good = false;
                return 0;
            }
            m_CacheStart = page;
            m_CacheLength = got;
        }
    }
    // Checked again because a page at the file's end fills only partly: with 64 bytes held, a read
    // of 60 to 68 goes to the file.
    if (m_Position >= m_CacheStart && end <= m_CacheStart + m_CacheLength && end >= m_Position)
    {
        std::memcpy(destination, m_Cache + (m_Position - m_CacheStart), length);
    }
    else
    {
        uint64_t got = 0;
        if (!m_Accessor->ReadAt(m_Position, length, destination, &got) || got != length)
        {
            m_Good = false;
            return static_cast<size_t>(got / size);
        }
    }
    m_Position = end;
    return count;
}

size_t VantoGeoStream::Write(const void* source, size_t size, size_t count)
{
    const uint64_t length = static_cast<uint64_t>(size) * count;
    // The last test prevents a gap: with 8 bytes held, a write at offset 100 would leave unset
    // bytes between them.
    if (m_Position < m_CacheStart || m_Position + length > m_CacheStart + kCacheSize ||
        m_Position > m_CacheStart + m_CacheLength)
    {
        if (!Flush())
        {
            m_Good = false;
            return 0;
        }
        // The buffer is empty now and restarts at the write position, which need not be a multiple
        // of 4096.
        m_CacheStart = m_Position;
    }
    if (m_Position + length <= m_CacheStart + kCacheSize && m_Position <= m_CacheStart + m_CacheLength)
    {
        std::memcpy(m_Cache + (m_Position - m_CacheStart), source, length);
        const uint64_t reach = m_Position + length - m_CacheStart;
        // Rewriting earlier bytes must not shorten what is waiting to be written.
        if (reach > m_CacheLength)
            m_CacheLength = reach;
        m_Position += length;
        return count;
    }
    uint64_t written = 0;
    if (m_Accessor->WriteAt(m_Position, length, source, &written) && written == length)
    {
        m_Position += length;
        return count;
    }
    m_Good = false;
    return 0;
}

bool VantoGeoStream::SetPosition(uint64_t position)
{
    m_Position = position;
    return true;
}

bool VantoGeoStream::Flush()
{
    if (m_CacheLength == 0)
        return true;
    uint64_t written = 0;
    if (!m_Accessor->WriteAt(m_CacheStart, m_CacheLength, m_Cache, &written) || written != m_CacheLength)
        return false;
    m_CacheLength = 0;
    return true;
}
