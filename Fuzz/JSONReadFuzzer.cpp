// Parses the input as JSON text and reads a document of every field kind the reader supports from it: copied
// and in-place parsing, the scripting entry, skippable fields and data versions.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Serialize/Json/JSONRead.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

namespace
{
// Parses the text after the first input byte through one of three JSONRead entries, then pulls a
// Document out of it. Document::Transfer asks the reader for each field by name, and its elements
// array brings in Element, which declares a data version of its own. The fields are chosen for the
// spread of types and flags they put through the reader, and their values are not checked
// afterwards. A text that fails to parse never reaches Transfer.
struct Element
{
    int32_t id = 0;
    EngineString label;
    Vector3f position;
    std::vector<float> weights;

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(id, "id");
        transfer.Transfer(label, "label");
        transfer.Transfer(position, "position");
        transfer.Transfer(weights, "weights");
    }
};

struct Document
{
    bool flag = false;
    int8_t tiny = 0;
    uint8_t byteFlag = 0;
    int16_t small = 0;
    uint16_t smallUnsigned = 0;
    int32_t number = 0;
    uint32_t count = 0;
    int64_t big = 0;
    uint64_t bigUnsigned = 0;
    uint64_t hash = 0;
    float ratio = 0.0f;
    double precise = 0.0;
    EngineString name;
    Vector3f offset;
    dynamic_array<int32_t> values{kMemSerialization};
    std::vector<EngineString> tags;
    std::vector<Element> elements;
    dynamic_array<Vector3f> points{kMemSerialization};
    std::vector<std::vector<int32_t>> grid;
    int32_t skipped = 0;

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The result is dropped; the call is there to run the version lookup on the root before
        // any field is read.
        static_cast<void>(transfer.GetDataVersion());
        transfer.Transfer(flag, "flag");
        transfer.Transfer(tiny, "tiny");
        transfer.Transfer(byteFlag, "byteFlag", JSONRead::kMetaFlagBooleanByte);
        transfer.Transfer(small, "small");
        transfer.Transfer(smallUnsigned, "smallUnsigned");
        transfer.Transfer(number, "number");
        transfer.Transfer(count, "count");
        transfer.Transfer(big, "big");
        transfer.Transfer(bigUnsigned, "bigUnsigned");
        // The same type as bigUnsigned, but the flag asks for the hexadecimal form, so both ways
        // of reading a uint64_t are covered.
        transfer.Transfer(hash, "hash", JSONRead::kMetaFlagHex64);
        transfer.Transfer(ratio, "ratio");
        transfer.Transfer(precise, "precise");
        transfer.Transfer(name, "name");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(values, "values");
        transfer.Transfer(tags, "tags");
        transfer.Transfer(elements, "elements");
        transfer.Transfer(points, "points");
        transfer.Transfer(grid, "grid");
        // The only field marked skippable, so it is the one that kSkipFlaggedFields can affect.
        transfer.Transfer(skipped, "skipped", JSONRead::kMetaFlagSkippable);
    }
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

// The first byte chooses the entry and options; the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    // A writable copy, since in-place parsing changes its text and the input is const. The readers
    // get no length, so the terminator marks the end; a one-byte input becomes an empty text. The
    // buffer outlives every reader below.
    std::vector<char> text(data + 1, data + size);
    text.push_back('\0');
    const uint32_t options = (mode & 4) != 0 ? JSONRead::kSkipFlaggedFields : 0;
    Document document;
    // Bits 0 and 1 choose the entry and bit 2 the skipping. Mode 5 parses in place with skipping;
    // modes 2 and 3 both take the scripting entry.
    switch (mode & 3)
    {
    case 0:
    {
        // The constructor parses, so the error code is ready before any transfer.
        JSONRead reader(text.data(), options, kMemSerialization);
        if (reader.GetParseErrorCode() == 0)
            document.Transfer(reader);
        break;
    }
    case 1:
    {
        JSONRead reader(text.data(), options, kMemSerialization, true);
        if (reader.GetParseErrorCode() == 0)
            document.Transfer(reader);
        break;
    }
    default:
    {
        EngineString error;
        // This entry reports failure by returning null. A reader it does return belongs to the
        // caller and must go back through DestroyJSONReader.
        if (JSONRead* reader = CreateJSONReaderForScripting(text.data(), error, options))
        {
            document.Transfer(*reader);
            DestroyJSONReader(reader);
        }
        break;
    }
    }
    return 0;
}
