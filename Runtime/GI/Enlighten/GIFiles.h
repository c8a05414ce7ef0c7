#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/GI/Enlighten/RadiosityData.h"

class FileAccessor;
struct Hash128;

// The GI data files of a scene: one file per tag and system (or probe set) below the scene's GI folder, at
// "<first two hex digits>/<32 hex digits>.<extension>".
enum GIFileTag : int32_t
{
    kGIInputWorkspace,  // "iws", platform-specific
    kGIVisibilityData,  // "vis"
    kGIRadSystemCore,   // "rsc", platform-specific
    kGIRGBXTexture,     // "rgb"
    kGIEcmMap,          // "ecm"
    kGIMaterialData,    // "caw"
    kGIRadProbeSetCore, // "rpc", platform-specific
    kGIProbePositions,  // "pos"
    kGIFileTagCount
};

const char* GetGIFileTagName(GIFileTag tag);
// The tag, followed for the platform-specific tags by "." and the platform's name.
EngineString GetGIFileExtension(GIFileTag tag, int32_t platform);
// "ab/ab…(32 digits).extension"; no dot for an empty extension.
EngineString GetGIFileRelativePath(const Hash128& hash, const EngineString& extension);
// The joined path, made absolute when the file system does not call the folder absolute.
EngineString AppendGIPath(const EngineString& folder, const EngineString& relativePath);
// Opens the file for reading; a folder inside an archive ("archive:/…") is also looked for in the archive's
// "Lightmaps" folder two levels up. Unless bit 0 of `quiet` is set, a failure reports "Failed opening GI
// file: '%s'." with the relative path.
[[nodiscard]] bool OpenGIFile(FileAccessor& accessor, const EngineString& folder, const EngineString& relativePath,
                              int32_t quiet);

// Reads one file into a new object of the tag's kind (see RadiosityData and ProbeSetData for the types).
// False when the file does not open or, unless `quiet`, when its content is rejected ("Failed reading from:
// '%s'."); with `quiet` a rejected content gives true and a null object.
[[nodiscard]] bool LoadGIFile(GIFileTag tag, void*& object, const EngineString& folder, const Hash128& hash,
                              int32_t platform, bool quiet);
// Destroys an object LoadGIFile made for the tag; null is ignored.
void DestroyGIFileObject(GIFileTag tag, void* object);

// Loads a system's (probe set's) file of the tag and stores it into the hash's entry, made with every field
// null when missing; what the field held is freed. False, the map untouched, when the load failed.
[[nodiscard]] bool StoreSystemGIFile(GIFileTag tag, const EngineString& folder, const Hash128& hash,
                                     RadiosityDataMap& map);
[[nodiscard]] bool StoreProbeSetGIFile(GIFileTag tag, const EngineString& folder, const Hash128& hash,
                                       ProbeSetDataMap& map);
