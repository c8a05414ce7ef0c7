#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/LabelledString.h"

// A human-readable size ("512 B", "1.5 KB", "3.2 MB", "1.25 GB"); "Unknown" for a
// negative count. Sizes carry the TempAlloc label, "Unknown" the String label.
LabelledString FormatBytes(int64_t bytes);
