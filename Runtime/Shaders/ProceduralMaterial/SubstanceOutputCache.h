#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Shaders/ProceduralMaterial/GeneratedTexture.h"

class SubstanceSystem;
struct ProceduralMaterialData;

// Generated outputs of materials in the cached loading behaviours, on disk: one folder per material hash with
// one LZ4-compressed "%u.cache" file per output and an "__info" list of those files. Worker thread only.
namespace SubstanceOutputCache
{
constexpr uint32_t kMagic = 0xF0000D01;
constexpr size_t kHeaderSize = 20;

// The hash's sixteen bytes as unsigned decimal numbers, no separators.
std::string EntryFolderName(const Hash128& hash);
// A whole cache file: valid when it has the magic, is exactly its compressed size plus the header long and
// decompresses to its stated size. The pixels are allocated with kMemSubstance; nothing is kept on failure.
bool DecodeFile(const uint8_t* bytes, size_t size, GeneratedTexture& texture);
// The file's bytes for `pixelBytes` of the record's pixels; false after the message when compression fails.
bool EncodeFile(const GeneratedTexture& texture, uint32_t pixelBytes, std::vector<uint8_t>& file);

// The entry's file list in the download cache's entry info format, oldest first; empty when it is missing or
// unreadable.
std::vector<std::string> ReadEntryInfo(const std::string& folder);
bool WriteEntryInfo(const std::string& folder, const std::vector<std::string>& files);

// True when every output of the context came from the cache; replaces the system's generated outputs by what
// was read, and drops the files that are not usable.
bool Read(SubstanceSystem& system, ProceduralMaterialData& context, std::set<uint32_t>& produced);
// Writes the generated outputs that belong to the context.
void Write(SubstanceSystem& system, ProceduralMaterialData& context);
} // namespace SubstanceOutputCache
