/*
 * Maps the names of engine-filled shader parameters to fixed indices and back. The constant name
 * lists define the indices by position; Init merges them with aliases and array names into sorted
 * tables, which the Find functions search by binary search. Init and Cleanup count their users
 * under a mutex, while lookups read the published registry through an atomic pointer without
 * locking, so no lookup may overlap the last Cleanup. Index-to-name queries read the constant
 * lists directly and work without a registry.
 */
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <mutex>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

namespace
{
// A further name for an index that already has a primary name. Several aliases may share one
// index.
struct BuiltinParamAlias
{
    const char* name;
    int32_t index;
};

// A name without digit suffix for the first element of an array of values.
struct BuiltinParamArray
{
    const char* name;
    int32_t index;
    int16_t size;
};

// The position in the list is the index and has to agree with BuiltinInstanceMatrixParam, for
// example 2 for vanto_ObjectToWorld.
constexpr const char* kInstanceMatrixNames[] = {
    "glstate_matrix_mvp",  "glstate_matrix_modelview0",           "vanto_ObjectToWorld",
    "vanto_WorldToObject", "glstate_matrix_transpose_modelview0", "glstate_matrix_invtrans_modelview0",
};

// The position of a name is its index in the device's value block. The alias and array lists below
// repeat these positions as plain numbers, so inserting or moving a name here means updating them
// as well; the size checks further down notice a changed count but not a changed order.
constexpr const char* kVectorNames[] = {
    "vanto_LightColor0",
    "vanto_LightColor1",
    "vanto_LightColor2",
    "vanto_LightColor3",
    "vanto_LightColor4",
    "vanto_LightColor5",
    "vanto_LightColor6",
    "vanto_LightColor7",
    "vanto_LightPosition0",
    "vanto_LightPosition1",
    "vanto_LightPosition2",
    "vanto_LightPosition3",
    "vanto_LightPosition4",
    "vanto_LightPosition5",
    "vanto_LightPosition6",
    "vanto_LightPosition7",
    "vanto_SpotDirection0",
    "vanto_SpotDirection1",
    "vanto_SpotDirection2",
    "vanto_SpotDirection3",
    "vanto_SpotDirection4",
    "vanto_SpotDirection5",
    "vanto_SpotDirection6",
    "vanto_SpotDirection7",
    "vanto_LightAtten0",
    "vanto_LightAtten1",
    "vanto_LightAtten2",
    "vanto_LightAtten3",
    "vanto_LightAtten4",
    "vanto_LightAtten5",
    "vanto_LightAtten6",
    "vanto_LightAtten7",
    "vanto_VertexLightParams",
    "glstate_lightmodel_ambient",
    "_WorldSpaceLightPos0",
    "_LightColor0",
    "_WorldSpaceCameraPos",
    "vanto_WorldTransformParams",
    "_ProjectionParams",
    "_ScreenParams",
    "_ZBufferParams",
    "vanto_OrthoParams",
    "_LightPositionRange",
    "vanto_Ambient",
    "vanto_LightmapFade",
    "_ShadowOffsets0",
    "_ShadowOffsets1",
    "_ShadowOffsets2",
    "_ShadowOffsets3",
    "_LightShadowData",
    "vanto_LightShadowBias",
    "_LightSplitsNear",
    "_LightSplitsFar",
    "vanto_ShadowSplitSpheres0",
    "vanto_ShadowSplitSpheres1",
    "vanto_ShadowSplitSpheres2",
    "vanto_ShadowSplitSpheres3",
    "vanto_ShadowSplitSqRadii",
    "vanto_ShadowCascadeScales",
    "vanto_ShadowFadeCenterAndType",
    "vanto_LODFade",
    "vanto_LightmapST",
    "vanto_DynamicLightmapST",
    "vanto_SHAr",
    "vanto_SHAg",
    "vanto_SHAb",
    "vanto_SHBr",
    "vanto_SHBg",
    "vanto_SHBb",
    "vanto_SHC",
    "_Time",
    "_SinTime",
    "_CosTime",
    "_PiTime",
    "vanto_DeltaTime",
    "vanto_4LightPosX0",
    "vanto_4LightPosY0",
    "vanto_4LightPosZ0",
    "vanto_4LightAtten0",
    "vanto_FogStart",
    "vanto_FogEnd",
    "vanto_FogDensity",
    "vanto_FogColor",
    "vanto_FogParams",
    "vanto_NPOTScale",
    "vanto_CameraWorldClipPlanes0",
    "vanto_CameraWorldClipPlanes1",
    "vanto_CameraWorldClipPlanes2",
    "vanto_CameraWorldClipPlanes3",
    "vanto_CameraWorldClipPlanes4",
    "vanto_CameraWorldClipPlanes5",
    "vanto_AmbientSky",
    "vanto_AmbientEquator",
    "vanto_AmbientGround",
    "vanto_IndirectSpecColor",
    "vanto_SpecCube0_HDR",
    "vanto_SpecCube0_BoxMax",
    "vanto_SpecCube0_BoxMin",
    "vanto_SpecCube0_ProbePosition",
    "vanto_SpecCube1_HDR",
    "vanto_SpecCube1_BoxMax",
    "vanto_SpecCube1_BoxMin",
    "vanto_SpecCube1_ProbePosition",
    "vanto_BillboardNormal",
    "vanto_BillboardTangent",
    "vanto_BillboardCameraParams",
    "vanto_ProbeVolumeMin",
    "vanto_ProbeVolumeSizeInv",
    "vanto_ProbeVolumeParams",
    "vanto_StereoEyeIndex",
};

// Position is index here too. The four vanto_WorldToShadow entries must stay adjacent at 6 to 9,
// because the array entry describes them by first index and size.
constexpr const char* kMatrixNames[] = {
    "glstate_matrix_projection",
    "vanto_MatrixV",
    "vanto_MatrixInvV",
    "vanto_MatrixVP",
    "vanto_WorldToCamera",
    "vanto_CameraToWorld",
    "vanto_WorldToShadow0",
    "vanto_WorldToShadow1",
    "vanto_WorldToShadow2",
    "vanto_WorldToShadow3",
    "vanto_LightmapMatrix",
    "vanto_Projector",
    "vanto_ProjectorDistance",
    "vanto_ProjectorClip",
    "vanto_GUIClipTextureMatrix",
    "vanto_WorldToLight",
    "vanto_CameraProjection",
    "vanto_CameraInvProjection",
    "vanto_ProbeVolumeWorldToObject",
};

// The gray and grey spellings are separate entries with their own indices, 3 and 4, and not
// aliases of each other; the same holds for the two ramps at 5 and 6.
constexpr const char* kTextureNames[] = {
    "white",
    "black",
    "red",
    "gray",
    "grey",
    "grayscaleRamp",
    "greyscaleRamp",
    "bump",
    "blackCube",
    "lightmap",
    "vanto_Lightmap",
    "vanto_LightmapInd",
    "vanto_DynamicLightmap",
    "vanto_DynamicDirectionality",
    "vanto_DynamicNormal",
    "_DitherMaskLOD",
    "_DitherMaskLOD2D",
    "vanto_RandomRotation16",
    "vanto_NHxRoughness",
    "vanto_SpecCube0",
    "vanto_SpecCube1",
    "vanto_ProbeVolumeSH",
};

constexpr BuiltinParamAlias kInstanceMatrixAliases[] = {
    {"_Object2World", 2},
    {"_World2Object", 3},
};

// These names cover the first four of the eight lights. Light n maps to n for diffuse, 8 + n for
// position, 16 + n for spot direction and 24 + n for attenuation, so glstate_light3_spotDirection
// is 19.
constexpr BuiltinParamAlias kVectorAliases[] = {
    {"glstate_light0_diffuse", 0},        {"glstate_light1_diffuse", 1},        {"glstate_light2_diffuse", 2},
    {"glstate_light3_diffuse", 3},        {"glstate_light0_position", 8},       {"glstate_light1_position", 9},
    {"glstate_light2_position", 10},      {"glstate_light3_position", 11},      {"glstate_light0_attenuation", 24},
    {"glstate_light1_attenuation", 25},   {"glstate_light2_attenuation", 26},   {"glstate_light3_attenuation", 27},
    {"glstate_light0_spotDirection", 16}, {"glstate_light1_spotDirection", 17}, {"glstate_light2_spotDirection", 18},
    {"glstate_light3_spotDirection", 19},
};

// The names without a digit, such as _World2Shadow, are plain aliases of element 0. They still
// count as arrays, because the size is stored per index: _World2Shadow gives 6, and index 6 has
// size 4 through vanto_WorldToShadow.
constexpr BuiltinParamAlias kMatrixAliases[] = {
    {"_World2Shadow", 6},          {"_World2Shadow0", 6},      {"_World2Shadow1", 7},      {"_World2Shadow2", 8},
    {"_World2Shadow3", 9},         {"vanto_World2Shadow", 6},  {"vanto_World2Shadow0", 6}, {"vanto_World2Shadow1", 7},
    {"vanto_World2Shadow2", 8},    {"vanto_World2Shadow3", 9}, {"_WorldToCamera", 4},      {"_CameraToWorld", 5},
    {"_GUIClipTextureMatrix", 14}, {"_LightMatrix0", 15},      {"_Projector", 11},         {"_ProjectorDistance", 12},
    {"_ProjectorClip", 13},
};

// Each entry gives the index of element 0 and the number of consecutive elements;
// vanto_ShadowSplitSpheres covers 53 to 56.
constexpr BuiltinParamArray kVectorArrays[] = {
    {"vanto_LightColor", 0, 8},
    {"vanto_LightPosition", 8, 8},
    {"vanto_SpotDirection", 16, 8},
    {"vanto_LightAtten", 24, 8},
    {"_ShadowOffsets", 45, 4},
    {"vanto_ShadowSplitSpheres", 53, 4},
    {"vanto_CameraWorldClipPlanes", 85, 6},
};

constexpr BuiltinParamArray kMatrixArrays[] = {
    {"vanto_WorldToShadow", 6, 4},
};

// The header's counts size the arrays in the registry and bound the index checks, while the fill
// loops run over the lists. A difference between the two would write or read past an array, so it
// stops the build.
static_assert(std::size(kInstanceMatrixNames) == kBuiltinInstanceMatrixCount);
static_assert(std::size(kVectorNames) == kBuiltinVectorCount);
static_assert(std::size(kMatrixNames) == kBuiltinMatrixCount);
static_assert(std::size(kTextureNames) == kBuiltinTextureCount);

const char* const kBuiltinNoName = "<noninit>";

// One row of a sorted table. The name points at a string literal, so tables neither copy nor free
// names.
struct BuiltinNameEntry
{
    const char* name;
    int32_t index;
};

using BuiltinNameTable = dynamic_array<BuiltinNameEntry>;

// Everything the lookups need, built once as a whole and not changed after it has been published.
struct BuiltinParamRegistry
{
    BuiltinNameTable instanceMatrices{kMemGfxDevice};
    BuiltinNameTable vectors{kMemGfxDevice};
    BuiltinNameTable matrices{kMemGfxDevice};
    BuiltinNameTable textures{kMemGfxDevice};
    // Filling the tables sets each element to 1 and then stores the real size at the first index
    // of each array.
    int16_t vectorArraySizes[kBuiltinVectorCount];
    int16_t matrixArraySizes[kBuiltinMatrixCount];
};

// Serialises Init and Cleanup, protecting the user count and the building and freeing of the
// registry. Lookups do not take it.
std::mutex s_BuiltinParamRegistryMutex;
int s_BuiltinParamRegistryUsers = 0;
std::atomic<BuiltinParamRegistry*> s_BuiltinParamRegistry{nullptr};

// Builds one table from primary names, aliases and array names. arraySizes may be null only when
// there are no array entries, since the last loop writes to it unchecked.
template <size_t N>
void FillBuiltinNameTable(BuiltinNameTable& table, const char* const (&names)[N], const BuiltinParamAlias* aliases,
                          size_t aliasCount, const BuiltinParamArray* arrays, size_t arrayCount, int16_t* arraySizes)
{
    // Reserves the exact final size; the vector table gets 110 names, 16 aliases and 7 arrays, 133
    // rows in all.
    table.reserve(N + aliasCount + arrayCount);
    for (size_t i = 0; i < N; ++i)
    {
        table.push_back({names[i], static_cast<int32_t>(i)});
        if (arraySizes != nullptr)
            arraySizes[i] = 1;
    }
    for (size_t i = 0; i < aliasCount; ++i)
        table.push_back({aliases[i].name, aliases[i].index});
    for (size_t i = 0; i < arrayCount; ++i)
    {
        table.push_back({arrays[i].name, arrays[i].index});
        // Has to come after the first loop, which would otherwise reset the size to 1. Later
        // elements keep 1: index 45 gets 4, while 46 to 48 stay at 1.
        arraySizes[arrays[i].index] = arrays[i].size;
    }
    // The search relies on this strcmp order, so both comparisons must change together. It
    // compares bytes, which makes lookups case-sensitive.
    std::sort(table.begin(), table.end(),
              [](const BuiltinNameEntry& a, const BuiltinNameEntry& b) { return std::strcmp(a.name, b.name) < 0; });
}

bool FindInBuiltinNameTable(const BuiltinNameTable& table, const char* name, int* index)
{
    // Finds the first row that is not less than the name, which need not be a match: "whit" lands
    // on "white" and is rejected by the comparison below. A name beyond the last row gives end(),
    // which is tested first because it cannot be dereferenced.
    const BuiltinNameEntry* found = std::lower_bound(table.begin(), table.end(), name,
                                                     [](const BuiltinNameEntry& entry, const char* key)
                                                     { return std::strcmp(entry.name, key) < 0; });
    if (found == table.end() || std::strcmp(found->name, name) != 0)
        return false;
    // A caller may pass null to ask only whether the name exists. On failure the caller's index
    // keeps its old value.
    if (index != nullptr)
        *index = found->index;
    return true;
}

// The acquire load pairs with the release store in Init, so a thread that sees the pointer also
// sees complete tables. The reference is valid until the last Cleanup.
const BuiltinParamRegistry& GetBuiltinParamRegistry()
{
    const BuiltinParamRegistry* registry = s_BuiltinParamRegistry.load(std::memory_order_acquire);
    VANTO_ASSERT(registry != nullptr);
    return *registry;
}

template <size_t N> const char* BuiltinNameAt(const char* const (&names)[N], int index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? names[index] : kBuiltinNoName;
}
} // namespace

void BuiltinParamNames::Init()
{
    std::lock_guard lock(s_BuiltinParamRegistryMutex);
    // Only the change from 0 to 1 builds. A second caller arriving meanwhile waits for the lock
    // and returns once the registry is published.
    if (s_BuiltinParamRegistryUsers++ != 0)
        return;
    BuiltinParamRegistry* registry = VANTO_NEW(BuiltinParamRegistry, kMemGfxDevice)();
    FillBuiltinNameTable(registry->instanceMatrices, kInstanceMatrixNames, kInstanceMatrixAliases,
                         std::size(kInstanceMatrixAliases), nullptr, 0, nullptr);
    FillBuiltinNameTable(registry->vectors, kVectorNames, kVectorAliases, std::size(kVectorAliases), kVectorArrays,
                         std::size(kVectorArrays), registry->vectorArraySizes);
    FillBuiltinNameTable(registry->matrices, kMatrixNames, kMatrixAliases, std::size(kMatrixAliases), kMatrixArrays,
                         std::size(kMatrixArrays), registry->matrixArraySizes);
    FillBuiltinNameTable(registry->textures, kTextureNames, nullptr, 0, nullptr, 0, nullptr);
    // Publishing comes last because readers do not lock: an earlier store would let them search
    // tables that are unsorted or still growing.
    s_BuiltinParamRegistry.store(registry, std::memory_order_release);
}

void BuiltinParamNames::Cleanup()
{
    std::lock_guard lock(s_BuiltinParamRegistryMutex);
    // The zero test comes first, so a surplus Cleanup does not drive the count below 0. With two
    // users the first call lowers 2 to 1 and returns, and the second reaches 0 and frees.
    if (s_BuiltinParamRegistryUsers == 0 || --s_BuiltinParamRegistryUsers != 0)
        return;
    // The pointer is cleared before the registry is deleted, so Exist reports false from then on.
    VantoDelete(s_BuiltinParamRegistry.exchange(nullptr, std::memory_order_acq_rel), kMemGfxDevice);
}

bool BuiltinParamNames::Exist()
{
    return s_BuiltinParamRegistry.load(std::memory_order_acquire) != nullptr;
}

bool FindBuiltinInstanceMatrixParam(const char* name, int* index)
{
    return FindInBuiltinNameTable(GetBuiltinParamRegistry().instanceMatrices, name, index);
}

bool FindBuiltinVectorParam(const char* name, int* index)
{
    return FindInBuiltinNameTable(GetBuiltinParamRegistry().vectors, name, index);
}

bool FindBuiltinMatrixParam(const char* name, int* index)
{
    return FindInBuiltinNameTable(GetBuiltinParamRegistry().matrices, name, index);
}

bool FindBuiltinTextureParam(const char* name, int* index)
{
    return FindInBuiltinNameTable(GetBuiltinParamRegistry().textures, name, index);
}

int16_t GetBuiltinVectorArraySize(int index)
{
    // An index outside the table answers 1 without touching the registry; one inside it needs Init
    // to have run.
    return index >= 0 && index < kBuiltinVectorCount ? GetBuiltinParamRegistry().vectorArraySizes[index] : 1;
}

int16_t GetBuiltinMatrixArraySize(int index)
{
    return index >= 0 && index < kBuiltinMatrixCount ? GetBuiltinParamRegistry().matrixArraySizes[index] : 1;
}

const char* GetBuiltinInstanceMatrixParamName(int index)
{
    return BuiltinNameAt(kInstanceMatrixNames, index);
}

const char* GetBuiltinVectorParamName(int index)
{
    return BuiltinNameAt(kVectorNames, index);
}

const char* GetBuiltinMatrixParamName(int index)
{
    return BuiltinNameAt(kMatrixNames, index);
}

const char* GetBuiltinTexEnvParamName(int index)
{
    return BuiltinNameAt(kTextureNames, index);
}

// Two different indices meet here. The name selects the slot in records, and the index argument is
// only stored there: "_World2Object" with index 12 sets records[3].index to 12. The caller
// provides kBuiltinInstanceMatrixCount records. An alias shares the slot of its primary name, so
// registering both keeps the later values, and an unknown name changes nothing.
bool RegisterBuiltinInstanceMatrixParam(BuiltinMatrixParam* records, const char* name, int index, int16_t rows,
                                        int16_t cols, int constantBufferKey, bool asVectorArray)
{
    int slot = -1;
    if (!FindBuiltinInstanceMatrixParam(name, &slot))
        return false;
    BuiltinMatrixParam& record = records[slot];
    record.index = index;
    record.rows = rows;
    record.cols = cols;
    record.constantBufferKey = constantBufferKey;
    record.asVectorArray = asVectorArray;
    return true;
}
