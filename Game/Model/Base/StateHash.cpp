/*
 * Folds model state into one running 64-bit value. The typed Add methods turn their input into
 * 64-bit words and AddWord mixes those in one at a time, so the order of calls is part of the
 * result.
 */
#include "Game/Model/Base/StateHash.h"

#include <cmath>
#include <cstring>

#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ManagedObject.h"

namespace Game
{
namespace
{
constexpr uint32_t kStateHashCanonicalNaN = 0x7FC00000u;

// The finaliser of a 64-bit mix (splitmix64): every input bit reaches every output bit.
uint64_t StateHashMix(uint64_t x)
{
    // Each step can be undone, so different inputs stay different; 0 maps to 0.
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}
} // namespace

void StateHash::AddWord(uint64_t word)
{
    // The added constant keeps a zero word from mixing to zero.
    m_Value = StateHashMix(m_Value ^ StateHashMix(word + 0x9E3779B97F4A7C15ull));
}

void StateHash::AddInt(int64_t value)
{
    AddWord(static_cast<uint64_t>(value));
}

void StateHash::AddBytes(std::span<const uint8_t> bytes)
{
    AddInt(static_cast<int64_t>(bytes.size()));
    for (size_t at = 0; at < bytes.size(); at += sizeof(uint64_t))
    {
        // Zeroed first because the last piece may be short: 10 bytes give the count, one full word
        // and one word with 2 bytes filled.
        uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, std::min(sizeof(word), bytes.size() - at));
        AddWord(word);
    }
}

void StateHash::AddFloat(float value)
{
    uint32_t bits = kStateHashCanonicalNaN;
    if (!std::isnan(value))
        std::memcpy(&bits, &value, sizeof(bits));
    AddWord(bits);
}

void StateHash::AddText(const scriptrt::String* text)
{
    if (text == nullptr)
    {
        // No length equals this word, so null stays apart from the empty text's 0.
        AddWord(~0ull);
        return;
    }
    AddWord(static_cast<uint64_t>(text->Length()));
    for (int32_t i = 0; i < text->Length(); ++i)
        AddWord(text->Chars()[i]);
}

void StateHash::AddGeneratorState()
{
    const VantoEngine::Random::State state = VantoEngine::Random::get_state();
    for (int32_t word : {state.s0, state.s1, state.s2, state.s3})
        AddInt(word);
}
} // namespace Game
