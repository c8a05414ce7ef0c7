/*
 * Gives the class its type record and registration, while its type tree keeps the layout and root
 * name of a text asset.
 */
#include "Runtime/Shaders/CGProgram.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

const TypeRecord* CGProgram::GetType() const
{
    return &TypeOf::CGProgram;
}

void CGProgram::TransferTypeTree(TypeTreeGenerator& transfer)
{
    transfer.BeginTransfer("Base", TypeOf::TextAsset.className, this, 0);
    // Transfers the base's fields alone; adding the two extra texts would change the stored
    // layout.
    TextAsset::Transfer(transfer);
    transfer.EndTransfer();
}

VANTO_REGISTER_CLASS(CGProgram, CGProgram);
