/*
 * Times the engine's UTF-8 to UTF-16 conversion against iconv on the same text of about 1 MiB.
 * Argument 0 selects pure ASCII and 1 the mixed text. Both sides write into a buffer allocated
 * before timing and report throughput in input bytes.
 */
#include <benchmark/benchmark.h>

#include <iconv.h>

#include <string>
#include <vector>

#include "Runtime/Core/Strings/UnicodeConversion.h"

namespace
{
constexpr size_t kTextBytes = size_t(1) << 20;

// Game text: mostly ASCII, or a mix of Latin accents, CJK and emoji.
std::string MakeText(bool mixed)
{
    const char* pieces[] = {"Hello, world. ", "caf\xC3\xA9 ", "\xE6\x97\xA5\xE6\x9C\xAC ", "\xF0\x9F\x98\x80 "};
    std::string text;
    size_t i = 0;
    while (text.size() < kTextBytes)
        text += pieces[mixed ? (i++ % 4) : 0];
    text.resize(kTextBytes - 8); // whole sequences only
    // Drops trailing continuation bytes, then the lead byte they belonged to: a cut after F0 9F 98
    // removes all three. A complete multi-byte character at the end goes too.
    while (!text.empty() && (static_cast<uint8_t>(text.back()) & 0xC0) == 0x80)
        text.pop_back();
    if (!text.empty() && static_cast<uint8_t>(text.back()) >= 0xC0)
        text.pop_back();
    return text;
}

void BM_UTF8ToUTF16(benchmark::State& state)
{
    const std::string text = MakeText(state.range(0) != 0);
    // One unit per input byte is always enough: ASCII needs one for one, a four-byte emoji only
    // two.
    std::vector<char16_t> units(text.size());
    for (auto _ : state)
    {
        size_t count = 0;
        benchmark::DoNotOptimize(UTF8ToUTF16(text.data(), text.size(), units.data(), count));
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_UTF8ToUTF16)->Arg(0)->Arg(1);

void BM_IconvUTF8ToUTF16(benchmark::State& state)
{
    const std::string text = MakeText(state.range(0) != 0);
    std::vector<char16_t> units(text.size());
    // Naming the byte order keeps iconv from writing a byte order mark.
    iconv_t converter = iconv_open("UTF-16LE", "UTF-8");
    for (auto _ : state)
    {
        char* in = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        char* out = reinterpret_cast<char*>(units.data());
        size_t outLeft = units.size() * sizeof(char16_t);
        // Resets the converter to its initial state before each pass.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(iconv(converter, &in, &inLeft, &out, &outLeft));
        benchmark::DoNotOptimize(out);
    }
    iconv_close(converter);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_IconvUTF8ToUTF16)->Arg(0)->Arg(1);
} // namespace
