#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Serialize/CacheReaderBase.h"

// The kinds of resource file that lie next to a serialized file, as the slots of its image array;
// the file's name is the serialized file's path, "." and the extension.
enum ResourceImageKind
{
    kResourceImageGPU = 0,
    kResourceImageBulk = 1,
    kResourceImageStreamed = 2, // read on demand, never loaded as an image
    kResourceImageKindCount = 3,
};
inline constexpr const char* kResourceImageExtensions[kResourceImageKindCount] = {"resG", "res", "resS"};

// A resource file read whole into one block (label kMemResource, alignment 16), served to
// readers as a cache. An image whose file could not be read completely is empty: its size is 0
// and every read of it falls outside its range, instead of handing out bytes the file never gave.
class ResourceImage : public CacheReaderBase
{
public:
    static constexpr size_t kCacheSize = 64 * 1024;

    explicit ResourceImage(const char* path);
    ~ResourceImage() override;
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    uint32_t GetSize() const { return m_Size; }
    const uint8_t* GetData() const { return m_Data; }

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(int block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(int) override {}
    size_t GetCacheSize() const override { return kCacheSize; }
    const char* GetPathName() const override { return "ResourceImage"; }
    size_t GetFileLength() const override { return m_Size; }
    void* GetAddressOfMemory() override { return m_Data; }

private:
    uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
};
