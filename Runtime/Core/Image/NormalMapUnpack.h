#pragma once

class ImageReference;

// An RGBA32 normal map stored with x in alpha and y in green becomes x in red, y in green and the
// reconstructed z in blue, alpha opaque. Other formats are left as they are.
void UnpackNormalMapImage(ImageReference& image);
