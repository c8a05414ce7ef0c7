/*
 * Assembles complete archive images in memory by appending big-endian integers, zero-terminated
 * strings and packed blocks to byte vectors. BuildFS cuts its data into blocks, packs them, and
 * describes them in an information section placed before or after the block data. LegacyPayload
 * lays out a directory followed by file bytes, and BuildLegacy then wraps such a payload in its
 * header. Packing comes before header writing because the headers record packed sizes.
 */
#pragma once

// Builds archive bytes by hand for the tests: the layouts and compression kinds the writer
// does not produce.

#include <lz4.h>
#include <lzma.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Files/Archive/ArchiveFormat.h"

namespace archive_test
{
using Bytes = std::vector<uint8_t>;

// The bytes run from 0 to 8: a random part of 0 to 6 plus a step of 0 to 2 that changes after 100
// bytes. The standard fixes the output of mt19937, so a seed gives the same data on any platform.
inline Bytes Compressible(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(random() % 7 + (i / 100) % 3);
    return bytes;
}

// Raw LZMA with the 5 property bytes in front, as archives store it.
inline Bytes LzmaEncode(const uint8_t* data, size_t size)
{
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    options.dict_size = 1u << 16;
    // liblzma finds the end of a filter chain by the LZMA_VLI_UNKNOWN entry.
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    // Leaves room for input that grows when packed, and for empty input: 1000 bytes get a buffer
    // of 2524.
    Bytes out(size + size / 2 + 1024);
    lzma_properties_encode(&filters[0], out.data());
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK)
        return {};
    stream.next_in = data;
    stream.avail_in = size;
    stream.next_out = out.data() + 5;
    stream.avail_out = out.size() - 5;
    // LZMA_OK means there is more to write; LZMA_STREAM_END, which marks completion, ends the
    // loop.
    while (lzma_code(&stream, LZMA_FINISH) == LZMA_OK)
    {
    }
    // total_out counts the stream alone, so the 5 property bytes in front are added.
    out.resize(5 + stream.total_out);
    lzma_end(&stream);
    return out;
}

// Gives a bare LZ4 block without any size field, so a reader needs both sizes from elsewhere, here
// the block table. The size must fit an int.
inline Bytes Lz4Encode(const uint8_t* data, size_t size)
{
    Bytes out(LZ4_compressBound(static_cast<int>(size)));
    out.resize(LZ4_compress_default(reinterpret_cast<const char*>(data), reinterpret_cast<char*>(out.data()),
                                    static_cast<int>(size), static_cast<int>(out.size())));
    return out;
}

// Most significant byte first: 0x01020304 is appended as 01 02 03 04.
inline void Put32(Bytes& out, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The high half goes first, which keeps all eight bytes in big-endian order.
inline void Put64(Bytes& out, uint64_t v)
{
    Put32(out, static_cast<uint32_t>(v >> 32));
    Put32(out, static_cast<uint32_t>(v));
}
inline void PutText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

struct Node
{
    // BuildFS writes these values as given and does not check the range against the data, so a
    // test can describe whatever it needs.
    std::string path;
    uint64_t offset;
    uint64_t size;
    uint32_t flags = 0;
};

// A "VantoFS" archive of `data` cut into blocks of `blockSize`, each stored as `type`
// (streamed when asked), with the block information compressed as `infoType`.
inline Bytes BuildFS(const Bytes& data, uint32_t blockSize, uint32_t type, bool streamed,
                     const std::vector<Node>& nodes, uint32_t infoType = 0, bool infoAtEnd = false)
{
    Bytes stored;
    Bytes blocks;
    uint32_t count = 0;
    // 250 bytes with a block size of 100 give blocks of 100, 100 and 50; empty data gives none.
    // The block size must not be 0, or `start` would never advance.
    for (size_t start = 0; start < data.size(); start += blockSize, ++count)
    {
        size_t n = std::min<size_t>(blockSize, data.size() - start);
        // A kind other than LZMA and raw is packed with LZ4, while the table entry still carries
        // the kind passed in.
        Bytes packed = type == kStoreLzma  ? LzmaEncode(data.data() + start, n)
                       : type == kStoreRaw ? Bytes(data.begin() + start, data.begin() + start + n)
                                           : Lz4Encode(data.data() + start, n);
        stored.insert(stored.end(), packed.begin(), packed.end());
        Put32(blocks, static_cast<uint32_t>(n));
        Put32(blocks, static_cast<uint32_t>(packed.size()));
        // The flags are 16 bits, high byte first, so the kind and the streamed bit must fit the
        // low byte.
        blocks.push_back(0);
        blocks.push_back(static_cast<uint8_t>(type | (streamed ? uint32_t(kBlockStreamed) : 0u)));
    }
    Bytes info(16, 0xAB);
    Put32(info, count);
    info.insert(info.end(), blocks.begin(), blocks.end());
    Put32(info, static_cast<uint32_t>(nodes.size()));
    for (const Node& node : nodes)
    {
        Put64(info, node.offset);
        Put64(info, node.size);
        Put32(info, node.flags);
        PutText(info, node.path);
    }
    // With any other kind the section stays unpacked, and the two sizes in the header are then
    // equal.
    Bytes infoStored = infoType == kStoreLz4    ? Lz4Encode(info.data(), info.size())
                       : infoType == kStoreLzma ? LzmaEncode(info.data(), info.size())
                                                : info;
    Bytes header;
    PutText(header, "VantoFS");
    Put32(header, 6);
    PutText(header, "5.x.x");
    PutText(header, "5.6.1f1");
    // The 8 is this field itself and the 12 the three 32-bit fields after it. The header has 26
    // bytes so far, so the whole header takes 46.
    uint64_t total = header.size() + 8 + 12 + infoStored.size() + stored.size();
    Put64(header, total);
    Put32(header, static_cast<uint32_t>(infoStored.size()));
    Put32(header, static_cast<uint32_t>(info.size()));
    Put32(header, infoType | kDirectoryInBlockInfo | (infoAtEnd ? uint32_t(kBlockInfoAtEnd) : 0u));
    Bytes out = header;
    if (!infoAtEnd)
        out.insert(out.end(), infoStored.begin(), infoStored.end());
    out.insert(out.end(), stored.begin(), stored.end());
    if (infoAtEnd)
        out.insert(out.end(), infoStored.begin(), infoStored.end());
    return out;
}
// The data of a "VantoWeb"/"VantoRaw" stream: its directory, then the nodes' bytes.
inline Bytes LegacyPayload(const std::vector<std::pair<std::string, Bytes>>& files)
{
    // Must match what the loop below writes: a count, then name, zero, offset and size per file.
    // One file named "a" gives 4 + 1 + 1 + 8 = 14, where its bytes begin.
    uint64_t directory = 4;
    for (const auto& file : files)
        directory += file.first.size() + 1 + 8;
    Bytes out;
    Put32(out, static_cast<uint32_t>(files.size()));
    // Offsets count from the start of the payload, not from the start of the finished archive.
    uint64_t offset = directory;
    for (const auto& file : files)
    {
        PutText(out, file.first);
        Put32(out, static_cast<uint32_t>(offset));
        Put32(out, static_cast<uint32_t>(file.second.size()));
        offset += file.second.size();
    }
    for (const auto& file : files)
        out.insert(out.end(), file.second.begin(), file.second.end());
    return out;
}

// A "VantoWeb" (LZMA, 13-byte header form) or "VantoRaw" stream of format version 3 over the
// payload.
inline Bytes BuildLegacy(bool web, const Bytes& payload)
{
    Bytes stream = payload;
    if (web)
    {
        // The encoder's output is split after its 5 property bytes to put the 8-byte unpacked size
        // between them and the stream.
        Bytes packed = LzmaEncode(payload.data(), payload.size());
        stream.assign(packed.begin(), packed.begin() + 5);
        Put64(stream, payload.size());
        stream.insert(stream.end(), packed.begin() + 5, packed.end());
    }
    Bytes out;
    PutText(out, web ? "VantoWeb" : "VantoRaw");
    Put32(out, 3);
    PutText(out, "5.x.x");
    PutText(out, "5.6.1f1");
    Put32(out, 0);
    // Adds the seven 32-bit fields still to come, this one included: 31 bytes so far plus 28 give
    // 59. A field added below must be counted here.
    const uint32_t headerSize = static_cast<uint32_t>(out.size() + 4 + 8 + 8 + 4 + 4);
    Put32(out, headerSize);
    Put32(out, 1);
    Put32(out, 1);
    Put32(out, static_cast<uint32_t>(stream.size()));
    Put32(out, static_cast<uint32_t>(payload.size()));
    // The length of the whole archive: a raw payload of 100 bytes gives 159.
    Put32(out, static_cast<uint32_t>(headerSize + stream.size()));
    Put32(out, 0);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}
} // namespace archive_test
