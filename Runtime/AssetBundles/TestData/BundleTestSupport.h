#pragma once

// Bundles made for the tests and benchmarks: one serialized file holding an AssetBundle object
// (local identifier 1) and named game objects, packed in an archive by the engine's own writer.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Files/Archive/ArchiveFormat.h"
#include "Runtime/Files/Archive/ArchiveWriter.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Tools/Serialize/SerializedFileWriter.h"

namespace bundle_test
{
using ByteVector = std::vector<uint8_t>;

// Stream form of stored objects; references are (file 0, local identifier).
class StoredBytes
{
public:
    template <class T> StoredBytes& Put(T value)
    {
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
        m_Data.insert(m_Data.end(), raw, raw + sizeof(T));
        return *this;
    }
    StoredBytes& Reference(int64_t localIdentifier) { return Put<int32_t>(0).Put<int64_t>(localIdentifier); }
    StoredBytes& Text(const std::string& text)
    {
        Put(static_cast<int32_t>(text.size()));
        m_Data.insert(m_Data.end(), text.begin(), text.end());
        return Align();
    }
    StoredBytes& Align()
    {
        while (m_Data.size() % 4 != 0)
            m_Data.push_back(0);
        return *this;
    }
    const ByteVector& Data() const { return m_Data; }

private:
    ByteVector m_Data;
};

struct BundleContents
{
    std::string name = "bundle";
    // Container keys of the assets, in order; asset i is a game object named "asset<i>" with local
    // identifier i + 2 and a preload run of itself.
    std::vector<std::string> keys{"assets/a.prefab"};
    // Per key, when set: the asset's stored class is a script behaviour instead (never loaded by tests).
    std::vector<bool> scripted;
    uint32_t runtimeCompatibility = 1;
    // A scene bundle: its keys are scene paths.
    bool streamedScene = false;
    bool withBundleObject = true;
    // Bytes of padding in a text asset-like blob stored as the name of one more game object, for
    // bundles of a given size.
    size_t paddingBytes = 0;
    // When set, the padding object's bytes instead (paddingBytes is ignored).
    const std::string* paddingText = nullptr;
};

// The serialized file of a bundle.
inline ByteVector MakeBundleFile(const BundleContents& contents)
{
    SerializedFileWriter writer(17, false);
    writer.SetHasTypeTrees(false);
    writer.SetEngineVersion(kEngineVersionText);
    SerializedFileWriter::Type bundleType;
    bundleType.classID = TypeOf::AssetBundle.persistentTypeID;
    const uint32_t bundleIndex = writer.AddType(bundleType);
    SerializedFileWriter::Type gameObjectType;
    gameObjectType.classID = TypeOf::GameObject.persistentTypeID;
    const uint32_t gameObjectIndex = writer.AddType(gameObjectType);
    SerializedFileWriter::Type scriptType;
    scriptType.classID = TypeOf::NovaBehaviour.persistentTypeID;
    const uint32_t scriptIndex = writer.AddType(scriptType);

    const int32_t count = static_cast<int32_t>(contents.keys.size());
    if (contents.withBundleObject)
    {
        StoredBytes bundle;
        bundle.Text(contents.name).Put<int32_t>(count);
        for (int32_t i = 0; i < count; ++i)
            bundle.Reference(i + 2);
        bundle.Put<int32_t>(count);
        for (int32_t i = 0; i < count; ++i)
            bundle.Text(contents.keys[static_cast<size_t>(i)]).Put<int32_t>(i).Put<int32_t>(1).Reference(i + 2);
        bundle.Put<int32_t>(0).Put<int32_t>(0).Reference(0);
        bundle.Put<uint32_t>(contents.runtimeCompatibility)
            .Text(contents.name)
            .Put<int32_t>(0)
            .Put<uint8_t>(contents.streamedScene ? 1 : 0)
            .Align();
        writer.AddObject(1, bundleIndex, bundle.Data().data(), bundle.Data().size());
    }
    for (int32_t i = 0; i <= count; ++i)
    {
        if (i == count && contents.paddingBytes == 0 && contents.paddingText == nullptr)
            break;
        if (i == count && contents.paddingText != nullptr)
        {
            StoredBytes gameObject;
            gameObject.Put<int32_t>(0).Put<uint32_t>(0).Text(*contents.paddingText).Put<uint16_t>(0).Put<uint8_t>(1);
            writer.AddObject(i + 2, gameObjectIndex, gameObject.Data().data(), gameObject.Data().size());
            break;
        }
        std::string name = i < count ? "asset" + std::to_string(i) : std::string(contents.paddingBytes, 'p');
        if (i == count)
        {
            // Varied but compressible, like real asset data.
            for (size_t j = 0; j < name.size(); ++j)
                name[j] = static_cast<char>('a' + (j * 7 + j / 13) % 23);
        }
        StoredBytes gameObject;
        gameObject.Put<int32_t>(0).Put<uint32_t>(0).Text(name).Put<uint16_t>(0).Put<uint8_t>(1);
        const bool scripted =
            i < count && static_cast<size_t>(i) < contents.scripted.size() && contents.scripted[static_cast<size_t>(i)];
        writer.AddObject(i + 2, scripted ? scriptIndex : gameObjectIndex, gameObject.Data().data(),
                         gameObject.Data().size());
    }
    dynamic_array<uint8_t> out(kMemTempAlloc);
    writer.Write(out);
    return ByteVector(out.begin(), out.end());
}

inline ByteVector ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return ByteVector(std::istreambuf_iterator<char>(in), {});
}

// Writes an archive with one node holding `file`; compression 0 (one block), 2 (LZ4 blocks) or
// streamed raw when `streamed`. False when the writer refused.
inline bool WriteBundleArchive(const std::string& path, const std::string& nodeName, const ByteVector& file,
                               uint32_t compression, uint32_t blockSize = 131072,
                               uint32_t nodeFlags = kNodeSerializedFile, bool streamed = false)
{
    ArchiveWriter writer;
    uint32_t crc = 0;
    return writer.Initialize(path.c_str()) && writer.BeginBlock(streamed, compression, 1, blockSize) &&
           writer.AddData(file.data(), file.size()) && writer.AddNode(nodeName.c_str(), nodeFlags, 0, file.size()) &&
           writer.Finalize(crc);
}
} // namespace bundle_test
