#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/VantoGeoStream.h"
#include "Tools/Serialize/GIDataWriter.h"

// What the GI module's tests share: the kit pointed at the engine for the test's length, hashes and records
// of systems the tools' writer describes, and streams over bytes written to a file.
namespace gi_test
{
struct KitHooks
{
    KitHooks() { InstallGIKitHooks(); }
    ~KitHooks() { RemoveGIKitHooks(); }
};

// Bytes i of the hash are `seed + i`; the first digit pair is the hex of `seed`.
inline Hash128 MakeHash(uint8_t seed)
{
    Hash128 hash;
    for (int i = 0; i < 16; ++i)
        hash.bytes[i] = static_cast<uint8_t>(seed + i);
    return hash;
}

inline GISystemFilesRecord MakeSystem(uint8_t seed)
{
    GISystemFilesRecord system;
    system.hash = MakeHash(seed);
    system.guid = MakeHash(static_cast<uint8_t>(seed + 0x40));
    return system;
}

inline GIProbeSetFilesRecord MakeProbeSet(uint8_t seed)
{
    GIProbeSetFilesRecord probeSet;
    probeSet.hash = MakeHash(seed);
    probeSet.guid = MakeHash(static_cast<uint8_t>(seed + 0x40));
    return probeSet;
}

// A stream over the bytes, through a file of its own under `folder`.
class FileStream
{
public:
    FileStream(const std::string& folder, const dynamic_array<uint8_t>& bytes, size_t keep = SIZE_MAX)
    {
        static int s_Counter = 0;
        m_Path = (folder + "/stream-" + std::to_string(++s_Counter) + ".bin").c_str();
        const size_t size = keep < bytes.size() ? keep : bytes.size();
        m_Written = WriteBytesToFile(bytes.data(), size, m_Path) && m_Accessor.Open(m_Path.c_str(), kFileModeRead);
        m_Size = size;
    }
    bool IsOpen() const { return m_Written; }
    VantoGeoStream& Stream() { return m_Stream; }
    size_t Size() const { return m_Size; }

private:
    EngineString m_Path;
    FileAccessor m_Accessor;
    VantoGeoStream m_Stream{m_Accessor};
    bool m_Written = false;
    size_t m_Size = 0;
};
} // namespace gi_test
