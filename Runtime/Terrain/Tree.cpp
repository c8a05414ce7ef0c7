/*
 * Keeps a tree's wind asset as a bare instance identifier and wraps it in a typed PPtr only to
 * resolve or transfer it.
 */
#include "Runtime/Terrain/Tree.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Terrain/SpeedTreeWindAsset.h"

Tree::Tree(MemLabelIdentifier label) : Component(label) {}

Tree::~Tree() = default;

const TypeRecord* Tree::GetType() const
{
    return &TypeOf::Tree;
}

SpeedTreeWindAsset* Tree::ResolveWindAsset() const
{
    return PPtr<SpeedTreeWindAsset>(m_SpeedTreeWindAsset).Resolve();
}

template <class TransferFunction> void Tree::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    // The identifier passes through a local PPtr and is copied back, so reading updates the member
    // and writing leaves it unchanged.
    PPtr<SpeedTreeWindAsset> windAsset(m_SpeedTreeWindAsset);
    transfer.Transfer(windAsset, "m_SpeedTreeWindAsset");
    m_SpeedTreeWindAsset = windAsset.GetInstanceID();
}

VANTO_IMPLEMENT_TRANSFERS(Tree);

VANTO_REGISTER_CLASS(Tree, Tree);
