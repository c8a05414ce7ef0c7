#pragma once

#include "Runtime/Core/Containers/EngineString.h"

class ImageReference;

// The view as a PNG file at `path` (through the file system); false when encoding or writing fails.
bool EncodeImageToPNGFile(const ImageReference& image, const EngineString& path);
