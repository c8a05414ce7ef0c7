/*
 * Turns a hash and a tag into a path, opens that file, passes its stream to the tag's reader and
 * can file the resulting object in a map entry. Objects travel as void*, so the tag is the sole
 * record of their type: the tag used for loading has to be the one used for storing and
 * destroying. The two Store functions run LoadGIFile first and hand the object to the entry, which
 * owns it from then on. Reading and destroying are paired switches, and a new tag needs a case in
 * both.
 */
#include "Runtime/GI/Enlighten/GIFiles.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GI/Enlighten/GIBlockReaders.h"
#include "Runtime/GI/Enlighten/ProbeSetPositions.h"
#include "Runtime/GI/Enlighten/VantoGeoStream.h"
#include "Shims/GIKit/Allocator.h"
#include "Shims/GIKit/RGBXTexture.h"

namespace
{
// Nine characters long, the count OpenGIFile compares; the two have to change together.
constexpr const char* kArchivePrefix = "archive:/";
// Indexed by GIFileTag, so the order is the enum's: "caw" is entry 5, after "ecm". A tag added to
// the enum without a name here would leave a null entry.
constexpr const char* kTagNames[kGIFileTagCount] = {"iws", "vis", "rsc", "rgb", "ecm", "caw", "rpc", "pos"};

bool IsPlatformSpecific(GIFileTag tag)
{
    return tag == kGIInputWorkspace || tag == kGIRadSystemCore || tag == kGIRadProbeSetCore;
}

// Logs nothing itself, so that OpenGIFile can try a second place before it reports a failure.
bool TryOpen(FileAccessor& accessor, const EngineString& folder, const EngineString& relativePath)
{
    const EngineString path = AppendGIPath(folder, relativePath);
    FileSystemEntry entry(path.c_str());
    return accessor.Open(entry, kFileModeRead);
}

// The tag's reader; the object or null. Objects the engine lays out itself are destroyed when their read
// fails.
void* ReadGIObject(GIFileTag tag, gikit::IGeoStream& stream)
{
    switch (tag)
    {
    case kGIInputWorkspace:
        return ReadInputWorkspace(stream, 0xFFFFFFFFu);
    case kGIVisibilityData:
        return ReadVisibilityData(stream);
    case kGIRadSystemCore:
        return ReadRadSystemCore(stream, 4);
    case kGIMaterialData:
        return ReadClusterAlbedoWorkspaceMaterialData(stream);
    case kGIRadProbeSetCore:
        return ReadRadProbeSetCore(stream, 0xFFFFFFFFu);
    case kGIRGBXTexture:
    {
        // The object exists before its content is read, so a failed Load has to give it back here;
        // the caller sees only null and could not free it.
        auto* texture = gikit::New<gikit::GeoRGBXTexture>("GeoRGBXTexture");
        if (texture != nullptr && !texture->Load(stream))
        {
            gikit::Delete(texture);
            texture = nullptr;
        }
        return texture;
    }
    case kGIEcmMap:
    {
        // Comes from the engine's allocation macro, not from gikit::New, hence DestroyEcmMap
        // rather than gikit::Delete.
        EcmMap* map = VANTO_NEW(EcmMap, kMemGI)();
        if (!map->Read(stream))
        {
            DestroyEcmMap(map);
            map = nullptr;
        }
        return map;
    }
    case kGIProbePositions:
    {
        auto* positions = gikit::New<ProbeSetPositions>("ProbeSetPositions");
        if (positions != nullptr && !positions->Read(stream))
        {
            DestroyProbeSetPositions(positions);
            positions = nullptr;
        }
        return positions;
    }
    default:
        return nullptr;
    }
}

// Frees what the field held before the new pointer goes in; a null field, as in a fresh entry, is
// ignored by DestroyGIFileObject. The cast from void* is unchecked, so field and tag have to name
// the same type.
template <typename Field> void Replace(Field*& field, void* object, GIFileTag tag)
{
    DestroyGIFileObject(tag, field);
    field = static_cast<Field*>(object);
}
} // namespace

const char* GetGIFileTagName(GIFileTag tag)
{
    // The enum is signed, so both ends are tested; a value outside gives an empty name instead of
    // a read beyond the table.
    return tag >= 0 && tag < kGIFileTagCount ? kTagNames[tag] : "";
}

EngineString GetGIFileExtension(GIFileTag tag, int32_t platform)
{
    EngineString extension(GetGIFileTagName(tag));
    if (IsPlatformSpecific(tag))
    {
        extension += ".";
        extension += GetGIPlatformName(platform);
    }
    return extension;
}

EngineString GetGIFileRelativePath(const Hash128& hash, const EngineString& extension)
{
    // The first two digits double as the subfolder, which spreads the files over at most 256
    // folders: a hash starting "abac" goes to "ab/abac…".
    const EngineString digits = hash.ToString();
    const EngineString path = AppendPathName(EngineString(digits.c_str(), 2), digits);
    return extension.empty() ? path : AppendPathNameExtension(path, extension);
}

EngineString AppendGIPath(const EngineString& folder, const EngineString& relativePath)
{
    EngineString path = AppendPathName(folder, relativePath);
    FileSystem& files = GetFileSystem();
    if (!files.IsAbsolute(folder.c_str()))
        path = files.ToAbsolute(path.c_str());
    return path;
}

bool OpenGIFile(FileAccessor& accessor, const EngineString& folder, const EngineString& relativePath, int32_t quiet)
{
    if (TryOpen(accessor, folder, relativePath))
        return true;
    if (folder.compare(0, 9, kArchivePrefix) == 0)
    {
        // Dropping the last two components takes "archive:/CAB-1/GI/World" to "archive:/CAB-1", so
        // the second try looks in "archive:/CAB-1/Lightmaps" under the same relative path.
        const EngineString archiveLightmaps =
            AppendPathName(DeleteLastPathNameComponent(DeleteLastPathNameComponent(folder)), "Lightmaps");
        if (TryOpen(accessor, archiveLightmaps, relativePath))
            return true;
    }
    if ((quiet & 1) == 0)
        ErrorString(Format("Failed opening GI file: '%s'.\n", relativePath.c_str()).c_str());
    return false;
}

bool LoadGIFile(GIFileTag tag, void*& object, const EngineString& folder, const Hash128& hash, int32_t platform,
                bool quiet)
{
    // Cleared first, so a file that does not open leaves null. A pointer passed in is overwritten,
    // not freed; the caller destroys an earlier object before reusing the variable.
    object = nullptr;
    const EngineString relativePath = GetGIFileRelativePath(hash, GetGIFileExtension(tag, platform));
    FileAccessor accessor;
    if (!OpenGIFile(accessor, folder, relativePath, quiet ? 1 : 0))
        return false;
    // Declared after the accessor and therefore destroyed before it, while the file is still
    // there.
    VantoGeoStream stream(accessor);
    object = ReadGIObject(tag, stream);
    // A quiet caller gets past this test with a null object, so it has to check the pointer as
    // well as the result.
    if (object == nullptr && !quiet)
    {
        ErrorString(Format("Failed reading from: '%s'.\n", relativePath.c_str()).c_str());
        return false;
    }
    return true;
}

void DestroyGIFileObject(GIFileTag tag, void* object)
{
    if (object == nullptr)
        return;
    // Each kind goes back the way ReadGIObject obtained it; mixing the routes would hand a block
    // to the wrong allocator or skip what the object owns.
    switch (tag)
    {
    case kGIInputWorkspace:
        gikit::FreeInputWorkspace(static_cast<gikit::InputWorkspace*>(object));
        break;
    case kGIRadSystemCore:
        gikit::FreeRadSystemCore(static_cast<gikit::RadSystemCore*>(object));
        break;
    case kGIMaterialData:
        gikit::FreeClusterAlbedoWorkspaceMaterialData(static_cast<gikit::ClusterAlbedoWorkspaceMaterialData*>(object));
        break;
    case kGIRadProbeSetCore:
        gikit::FreeRadProbeSetCore(static_cast<gikit::RadProbeSetCore*>(object));
        break;
    case kGIRGBXTexture:
        gikit::Delete(static_cast<gikit::GeoRGBXTexture*>(object));
        break;
    case kGIEcmMap:
        DestroyEcmMap(static_cast<EcmMap*>(object));
        break;
    case kGIProbePositions:
        DestroyProbeSetPositions(static_cast<ProbeSetPositions*>(object));
        break;
    case kGIVisibilityData:
    default:
        gikit::Free(object);
        break;
    }
}

bool StoreSystemGIFile(GIFileTag tag, const EngineString& folder, const Hash128& hash, RadiosityDataMap& map)
{
    void* object = nullptr;
    // Loading with quiet off turns rejected content into false, so the object is not null below
    // this line.
    if (!LoadGIFile(tag, object, folder, hash, -1, false))
        return false;
    // Looked up only after the load, because operator[] creates a missing entry; done earlier, a
    // missing file would leave an empty one behind.
    RadiosityData& data = map[hash];
    switch (tag)
    {
    case kGIInputWorkspace:
        Replace(data.inputWorkspace, object, tag);
        break;
    case kGIVisibilityData:
        Replace(data.visibilityData, object, tag);
        break;
    case kGIRadSystemCore:
        Replace(data.radSystemCore, object, tag);
        break;
    case kGIMaterialData:
        Replace(data.materialData, object, tag);
        break;
    case kGIRGBXTexture:
        Replace(data.rgbxTexture, object, tag);
        break;
    case kGIEcmMap:
        Replace(data.ecmMap, object, tag);
        break;
    default:
        // Probe set tags have no field in RadiosityData. No entry takes the object over, so it is
        // destroyed here.
        DestroyGIFileObject(tag, object);
        return false;
    }
    return true;
}

bool StoreProbeSetGIFile(GIFileTag tag, const EngineString& folder, const Hash128& hash, ProbeSetDataMap& map)
{
    void* object = nullptr;
    if (!LoadGIFile(tag, object, folder, hash, -1, false))
        return false;
    // Follows the same order as StoreSystemGIFile: load first, then create or find the entry.
    ProbeSetData& data = map[hash];
    if (tag == kGIRadProbeSetCore)
        Replace(data.core, object, tag);
    else if (tag == kGIProbePositions)
        Replace(data.positions, object, tag);
    else
    {
        DestroyGIFileObject(tag, object);
        return false;
    }
    return true;
}
