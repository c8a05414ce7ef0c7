#pragma once

#include <memory>

#include "Runtime/Core/Math/Rectf.h"

class Texture2D;

// One node of the packing tree: a leaf is free space or, once taken, one texture's place; an inner node is
// split into two children.
struct AtlasNode
{
    // The node that received a width × height rectangle (depth first), or null when none can. Aligned to 4,
    // the splits fall on multiples of 4 texels, as compressed blocks need.
    AtlasNode* Insert(float width, float height, bool alignTo4, float paddingX, float paddingY);
    // A free leaf again.
    void Reset();

    std::unique_ptr<AtlasNode> first;
    std::unique_ptr<AtlasNode> second;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool taken = false;
};

// Packs `count` textures (null entries allowed, the same texture more than once packed once) into `atlas`,
// re-initialised at the smallest power-of-two size that holds them, at most `maximumSize` texels a side (a
// maximum that is not a power of two counts as the one below it); textures too large are reduced. Each input
// gets its rectangle in atlas units (0 to 1), a null one (0, 0, 0, 0). With `apply` the atlas is finished
// (FinishAtlas). False only when packing failed; the rectangles are then not written.
bool PackTextures(Texture2D& atlas, int maximumSize, int count, Texture2D* const* textures, Rectf* rectangles,
                  int padding, bool apply, bool makeNoLongerReadable);
// The work on distinct, non-null textures.
bool PackTexturesIntoAtlas(Texture2D& atlas, int maximumSize, int count, Texture2D* const* textures, Rectf* rectangles,
                           int padding, bool forceMipmaps);
// Rebuilds an uncompressed atlas's mip maps, drops its readability when asked, and uploads it.
void FinishAtlas(Texture2D& atlas, bool makeNoLongerReadable);
