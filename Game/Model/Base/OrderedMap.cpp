/*
 * Hashes string keys by their UTF-16 text, not their address; a null key gives 0.
 */
#include "Game/Model/Base/OrderedMap.h"

#include <string_view>

namespace Game
{
size_t ManagedStringHash::operator()(const scriptrt::String* text) const
{
    if (text == nullptr)
        return 0;
    return std::hash<std::u16string_view>()(std::u16string_view(text->Chars(), static_cast<size_t>(text->Length())));
}
} // namespace Game
