#pragma once

#include <cstdint>

struct BuiltinMatrixParam;

// Shader parameters the engine fills itself. The vector, matrix and texture indices are those of
// the device's built-in value block; the per-instance matrices are uploaded per draw.
constexpr int kBuiltinInstanceMatrixCount = 6;
constexpr int kBuiltinVectorCount = 110;
constexpr int kBuiltinMatrixCount = 19;
constexpr int kBuiltinTextureCount = 22;

enum BuiltinInstanceMatrixParam : int
{
    kBuiltinInstanceMatrixMVP = 0,
    kBuiltinInstanceMatrixMV = 1,
    kBuiltinInstanceMatrixObjectToWorld = 2,
    kBuiltinInstanceMatrixWorldToObject = 3,
    kBuiltinInstanceMatrixTransposeMV = 4,
    kBuiltinInstanceMatrixInvTransMV = 5,
};

// The sorted name tables (aliases and array names included). Init builds them when they do not
// exist; each Init is paired with one Cleanup and the last Cleanup frees them. Lookups are made only
// while they exist; from then on any thread may read them.
namespace BuiltinParamNames
{
void Init();
void Cleanup();
bool Exist();
} // namespace BuiltinParamNames

// Exact, case-sensitive searches; on success the index is written when the pointer is not null.
bool FindBuiltinInstanceMatrixParam(const char* name, int* index);
bool FindBuiltinVectorParam(const char* name, int* index);
bool FindBuiltinMatrixParam(const char* name, int* index);
bool FindBuiltinTextureParam(const char* name, int* index);

// Elements of the array starting at that index; 1 for every other index.
int16_t GetBuiltinVectorArraySize(int index);
int16_t GetBuiltinMatrixArraySize(int index);

// The primary name at an index, "<noninit>" outside the table. Need no Init.
const char* GetBuiltinInstanceMatrixParamName(int index);
const char* GetBuiltinVectorParamName(int index);
const char* GetBuiltinMatrixParamName(int index);
const char* GetBuiltinTexEnvParamName(int index);

// When name (or an alias) is a per-instance matrix, fills records[its index] and returns true.
bool RegisterBuiltinInstanceMatrixParam(BuiltinMatrixParam* records, const char* name, int index, int16_t rows,
                                        int16_t cols, int constantBufferKey, bool asVectorArray);
