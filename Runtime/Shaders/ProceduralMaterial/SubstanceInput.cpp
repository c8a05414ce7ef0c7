/*
 * Gives the inputs of a procedural graph their stored form and classifies the kit's internal type
 * numbers. One Transfer body per struct serves reading, writing, reference remapping and type
 * trees, so the order and names of its calls define the stored layout. SubstanceInput::Transfer
 * nests the value and the enumeration items, and after a read it resets part of the state bits for
 * the coming run. currentIdentifier is left out, because linking assigns it afresh.
 */
#include "Runtime/Shaders/ProceduralMaterial/SubstanceInput.h"

#include <vector>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/StoredForms.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/StringElement.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

int SubstanceComponentCount(int32_t internalType)
{
    if (internalType >= 0 && internalType <= 3)
        return internalType + 1;
    if (internalType == 4)
        return 1;
    // The integer vectors map by offset: 8 - 6 = 2 components, 10 - 6 = 4. The single integer,
    // type 4, needs its own case above, since the offset would give it -2.
    if (internalType >= 8 && internalType <= 10)
        return internalType - 6;
    return 0;
}

bool IsSubstanceIntegerType(int32_t internalType)
{
    return internalType == 4 || (internalType >= 8 && internalType <= 10);
}

bool IsSubstanceLinkConstant(const EngineString& name)
{
    return name == "$outputsize" || name == "$randomseed";
}

template <class TransferFunction> void SubstanceValue::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar[0], "scalar[0]");
    transfer.Transfer(scalar[1], "scalar[1]");
    transfer.Transfer(scalar[2], "scalar[2]");
    transfer.Transfer(scalar[3], "scalar[3]");
    transfer.Transfer(texture, "texture");
}

template <class TransferFunction> void SubstanceEnumItem::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(value, "value");
    transfer.TransferString(text, "text");
    transfer.Align();
}

template <class TransferFunction> void SubstanceInput::Transfer(TransferFunction& transfer)
{
    transfer.TransferString(name, "name");
    transfer.Align();
    transfer.TransferString(label, "label");
    transfer.Align();
    transfer.TransferString(group, "group");
    transfer.Align();
    transfer.TransferString(visibleIf, "visibleIf");
    transfer.Align();
    transfer.Transfer(type, "type");
    transfer.Transfer(value, "value");
    transfer.Transfer(internalType, "internalType");
    transfer.Transfer(internalIndex, "internalIndex");
    transfer.Transfer(internalIdentifier, "internalIdentifier");
    TransferStringList(transfer, componentLabels, "componentLabels");
    transfer.Transfer(minimum, "minimum");
    transfer.Transfer(maximum, "maximum");
    transfer.Transfer(step, "step");
    transfer.Transfer(flags, "flags");
    {
        // An ordered set: stored ascending, duplicates collapse when read.
        std::vector<uint32_t> altered;
        // A write starts from the set's ascending contents, a read from an empty vector.
        if constexpr (!kIsReadingTransfer<TransferFunction>)
            altered.assign(alteredTexturesUID.begin(), alteredTexturesUID.end());
        StoredSet<std::vector<uint32_t>> stored{altered};
        transfer.Transfer(stored, "alteredTexturesUID");
        if constexpr (kIsReadingTransfer<TransferFunction>)
        {
            // When the stored data had no such field, the set keeps what it held instead of being
            // emptied.
            if (DidReadLastField(transfer))
            {
                alteredTexturesUID.clear();
                alteredTexturesUID.insert(altered.begin(), altered.end());
            }
        }
    }
    transfer.TransferSTLStyleArray(enumValues, "enumValues");
    // Both bits are cleared, then kForced is set; the other bits survive. A stored 0x16 becomes
    // 0x12 and then 0x1A.
    if constexpr (kIsReadingTransfer<TransferFunction>)
        flags = (flags & ~(kPushAsHint | kForced)) | kForced;
}

// The template bodies live in this source file, so each transfer type needs its instantiation
// here; using another one fails at link time.
template void SubstanceInput::Transfer(StreamWriter&);
template void SubstanceInput::Transfer(StreamReader&);
template void SubstanceInput::Transfer(SwappedStreamReader&);
template void SubstanceInput::Transfer(ReferenceRemapper&);
template void SubstanceInput::Transfer(TypeTreeGenerator&);
template void SubstanceInput::Transfer(TypeTreeSafeReader&);
