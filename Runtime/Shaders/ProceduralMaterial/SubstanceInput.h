#pragma once

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Serialize/PPtr.h"

class Texture2D;

// The value of one input of a procedural graph: up to four scalars (integer inputs keep theirs as floats)
// and the image of a texture input.
struct SubstanceValue
{
    float scalar[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    PPtr<Texture2D> texture;

    static const char* GetTypeString() { return "SubstanceValue"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// One allowed value of an enumeration input, with its display text.
struct SubstanceEnumItem
{
    int32_t value = 0;
    EngineString text;

    static const char* GetTypeString() { return "SubstanceEnumItem"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// One input of a procedural graph: how it is shown, how the generating kit knows it, its bounds, state bits
// and the outputs it changes.
struct SubstanceInput
{
    // `flags` bits.
    static constexpr uint32_t kNeverHint = 0x1;
    static constexpr uint32_t kChanged = 0x2;
    static constexpr uint32_t kPushAsHint = 0x4;
    static constexpr uint32_t kForced = 0x8;
    static constexpr uint32_t kClamp = 0x10;
    // `type` values the run time interprets.
    static constexpr int32_t kTypeEnumeration = 7;
    static constexpr int32_t kTypeTexture = 8;
    // `internalType` of an image input.
    static constexpr int32_t kInternalImage = 5;

    EngineString name;
    EngineString label;
    EngineString group;
    EngineString visibleIf;
    int32_t type = 1;
    SubstanceValue value;
    int32_t internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    std::vector<EngineString> componentLabels;
    float minimum = std::numeric_limits<float>::lowest();
    float maximum = std::numeric_limits<float>::max();
    float step = 0.0f;
    uint32_t flags = kForced;
    std::set<uint32_t> alteredTexturesUID;
    std::vector<SubstanceEnumItem> enumValues;
    // Not stored: the identifier the linker gave the input in the linked bytes.
    uint32_t currentIdentifier = 0;

    static const char* GetTypeString() { return "SubstanceInput"; }
    // The reads force every input for the first computation and drop a stored push-as-hint mark.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// How many scalar components an internal type uses: 1 to 4 floats for 0 to 3, one integer for 4, 2 to 4
// integers for 8 to 10; none for images and the types the kit cannot take.
int SubstanceComponentCount(int32_t internalType);
bool IsSubstanceIntegerType(int32_t internalType);
// "$outputsize" and "$randomseed", which a material may fix at link time.
bool IsSubstanceLinkConstant(const EngineString& name);
