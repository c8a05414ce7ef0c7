#pragma once

#include <cstddef>
#include <cstdint>

#include "Shims/GIKit/GeoStream.h"

class FileAccessor;

// The byte stream the GI readers work on, over an open file. Reads go through one cached 4096-byte page
// aligned to 4096, so the kit readers' many 2- and 4-byte reads cost one file read per page; a request that
// does not fit its page goes straight to the file. Writes collect in the same page (write-back) until Flush.
// Any failed read, write or page fill clears the good flag for good.
class VantoGeoStream final : public gikit::IGeoStream
{
public:
    static constexpr size_t kCacheSize = 4096;

    // The accessor is borrowed: the caller owns, opened and will close it.
    explicit VantoGeoStream(FileAccessor& accessor) : m_Accessor(&accessor) {}
    // Does not flush: a writer calls Flush before the stream goes away.
    ~VantoGeoStream() override = default;

    // `count` on success, 0 on failure.
    size_t Write(const void* source, size_t size, size_t count) override;
    // The whole items read; 0 (nothing changed) for a request of 0 bytes. A failed direct read leaves the
    // position where it was.
    size_t Read(void* destination, size_t size, size_t count) override;
    uint64_t GetPosition() const override { return m_Position; }
    // Always true: a position past the end fails at the next read.
    bool SetPosition(uint64_t position) override;
    bool IsEndOfStream() const override { return m_EndOfStream; }
    bool IsGood() const override { return m_Good; }
    // Writes the dirty bytes of the page; true when there were none or all were written.
    bool Flush();

private:
    FileAccessor* m_Accessor;
    bool m_Good = true;
    bool m_EndOfStream = false;
    uint64_t m_Position = 0;
    uint64_t m_CacheStart = 0;
    uint64_t m_CacheLength = 0;
    uint8_t m_Cache[kCacheSize];
};
