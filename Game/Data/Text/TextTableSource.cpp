/*
 * Builds a table source from an asset, a value column and a first row, which it takes unchecked,
 * and registers the three fields under the names that the generated "tables" entries also use.
 */
#include "Game/Data/Text/TextTableSource.h"

namespace Game
{
TextTableSource* TextTableSource::New(VantoEngine::TextAsset* tableAsset, int32_t column, int32_t row)
{
    auto* source = static_cast<TextTableSource*>(scriptrt::ObjectNew(StaticClass()));
    source->asset = tableAsset;
    source->valueColumn = column;
    source->firstRow = row;
    return source;
}

SCRIPTRT_CLASS(TextTableSource, "Game.dll", "Game", "TextTableSource", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("asset", &TextTableSource::asset);
    c.AddField("valueColumn", &TextTableSource::valueColumn);
    c.AddField("firstRow", &TextTableSource::firstRow);
}
} // namespace Game
