/*
 * Forwards to the runtime's global CRC32Update and keeps no state itself.
 */
#include "ScriptingAPI/Core/Checksum.h"

#include "Runtime/Core/Utilities/CRC32.h"

namespace VantoEngine
{
uint32_t Checksum::CRC32Update(uint32_t crc, const void* data, size_t size)
{
    // Without the leading :: the name would resolve to this method and recurse.
    return ::CRC32Update(crc, data, size);
}
} // namespace VantoEngine
