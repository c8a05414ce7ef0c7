#include "Runtime/Core/Strings/FormatBytes.h"

#include "Runtime/Core/Strings/Format.h"

LabelledString FormatBytes(int64_t bytes)
{
    if (bytes < 0)
        return LabelledString("Unknown", kMemString);
    if (bytes <= 511)
        return FormatLabelled("%lld B", static_cast<long long>(bytes));
    if (bytes < 524288)
        return FormatLabelled("%01.1f KB", static_cast<double>(bytes) / 1024.0);
    // Megabytes and gigabytes drop the bytes below a whole kilobyte or megabyte first.
    if (bytes <= 536870911)
        return FormatLabelled("%01.1f MB", static_cast<double>(bytes / 1024) / 1024.0);
    return FormatLabelled("%01.2f GB", static_cast<double>(bytes / 1048576) / 1024.0);
}
