#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Shared set-up of the fuzz targets and of the seed writer.

// Starts the engine as the program's own entry does and registers every class. Console output is dropped
// unless VANTO_FUZZ_VERBOSE is set, so that the reports damaged input provokes do not drown the fuzzer's own.
// Runs once; later calls do nothing.
void InitializeEngineForFuzzing();

// A file path private to this process, in $TMPDIR (or /tmp); the same for every call with the same name.
std::string FuzzScratchPath(const char* name);
[[nodiscard]] bool WriteWholeFile(const std::string& path, const uint8_t* data, size_t size);

// A scene as the scene-load target takes it, so that mutations land in object data rather than in the
// file's tables: records of (local identifier, persistent class identifier, stored bytes), turned into a
// version-17 serialized file without type trees by the tools' writer.
//
// Encoding, per record: 8-bit local identifier, 16-bit little-endian class identifier, 16-bit little-endian
// byte count, then the bytes; a record cut short by the end of the input is dropped.
struct FuzzSceneObject
{
    int64_t localIdentifier;
    int32_t classID;
    std::vector<uint8_t> bytes;
};

// At most kMaxFuzzSceneObjects records are decoded.
constexpr size_t kMaxFuzzSceneObjects = 64;
void DecodeFuzzScene(const uint8_t* data, size_t size, std::vector<FuzzSceneObject>& objects);
std::vector<uint8_t> EncodeFuzzScene(const std::vector<FuzzSceneObject>& objects);
// The version-17 serialized file the scene-load target loads for these records.
std::vector<uint8_t> WriteFuzzSceneFile(const std::vector<FuzzSceneObject>& objects);

// The stream-reader target's input: 16-bit little-endian class identifier, a flags byte (bit 0: the data is
// big-endian and read with the swapping reader), then the object's stored bytes.
constexpr size_t kStreamInputHeaderSize = 3;
