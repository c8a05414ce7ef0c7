#pragma once

// One table file of a language: the text asset, the column whose field is the text (column 0 is the
// key) and the first line read (lines before it, a header row say, are skipped).

#include <cstdint>

#include "ScriptingAPI/Core/TextAsset.h"

namespace Game
{
class TextTableSource : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TextTableSource)
public:
    static TextTableSource* New(VantoEngine::TextAsset* asset, int32_t valueColumn, int32_t firstRow);

    VantoEngine::TextAsset* GetAsset() const { return asset; }
    int32_t GetValueColumn() const { return valueColumn; }
    int32_t GetFirstRow() const { return firstRow; }

    VantoEngine::TextAsset* asset = nullptr;
    int32_t valueColumn = 0;
    int32_t firstRow = 0;
};
} // namespace Game
