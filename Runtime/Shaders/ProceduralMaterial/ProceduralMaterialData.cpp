/*
 * Copies and releases the record that computations work on, keeping the reference counts of its
 * two shared links right. Both copy operations and the destructor go through SetLinkedData and
 * SetPackageData, so each record owns one reference per non-null link. Values and vectors are
 * copied outright, which lets a worker change its copy independently.
 */
#include "Runtime/Shaders/ProceduralMaterial/ProceduralMaterialData.h"

#include "Runtime/Shaders/ProceduralMaterial/SubstanceLinkedData.h"

ProceduralMaterialData::ProceduralMaterialData(const ProceduralMaterialData& other)
    : materialInstanceID(other.materialInstanceID), prototypeName(other.prototypeName), flags(other.flags),
      inputs(other.inputs), imageInputs(other.imageInputs), outputs(other.outputs), hash(other.hash),
      loadingBehavior(other.loadingBehavior)
{
    // Both pointers start null through their member initializers, so the setters release nothing
    // and only add this copy's references.
    SetLinkedData(other.linkedData);
    SetPackageData(other.packageData);
}

ProceduralMaterialData& ProceduralMaterialData::operator=(const ProceduralMaterialData& other)
{
    if (this == &other)
        return *this;
    SetLinkedData(other.linkedData);
    SetPackageData(other.packageData);
    materialInstanceID = other.materialInstanceID;
    prototypeName = other.prototypeName;
    flags = other.flags;
    inputs = other.inputs;
    imageInputs = other.imageInputs;
    outputs = other.outputs;
    hash = other.hash;
    loadingBehavior = other.loadingBehavior;
    return *this;
}

ProceduralMaterialData::~ProceduralMaterialData()
{
    ReleaseLinks();
}

void ProceduralMaterialData::ReleaseLinks()
{
    SetLinkedData(nullptr);
    SetPackageData(nullptr);
}

void ProceduralMaterialData::SetLinkedData(SubstanceLinkedData* linked)
{
    if (linked == linkedData)
        return;
    if (linked != nullptr)
        AddLinkedDataReference(*linked);
    // The member is switched before the old reference is dropped, so it never points to data that
    // the release may free.
    SubstanceLinkedData* previous = linkedData;
    linkedData = linked;
    ReleaseLinkedData(previous);
}

void ProceduralMaterialData::SetPackageData(SubstancePackageData* package)
{
    if (package == packageData)
        return;
    if (package != nullptr)
        package->AddRef();
    SubstancePackageData* previous = packageData;
    packageData = package;
    if (previous != nullptr)
        previous->Release();
}

SubstanceInput* ProceduralMaterialData::FindInput(const char* name)
{
    // The result points into the vector and is invalid once inputs are added or removed.
    for (SubstanceInput& input : inputs)
        if (input.name == name)
            return &input;
    return nullptr;
}
