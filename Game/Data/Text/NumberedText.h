#pragma once

// A count shown after a fixed text ("Item 2"); a new component counts 2. (also called CountedText)

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class NumberedText : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NumberedText)
public:
    static constexpr const char* kPrefix = "Item ";

    // Scene data.
    int32_t count = 2;

    scriptrt::String* ToString() const;
};
} // namespace Game
