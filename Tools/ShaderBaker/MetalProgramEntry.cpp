/*
 * Builds the vertex and fragment entries of a Metal shader program from two texts of the same
 * shader. The Metal text, with the defines put in front, becomes the code of both entries, which
 * differ only in the entry function named. The parameter tables come from the GLSL text instead:
 * ReadStageTables goes through it line by line, follows its simple conditionals for one stage and
 * lays out the uniforms it meets. The two texts therefore have to agree on the uniforms and their
 * order.
 */
#include "Tools/ShaderBaker/MetalProgramEntry.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>

#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Shaders/ProgramBlob.h"

namespace
{
constexpr uint32_t kMetalVertexProgramType = 23;
constexpr uint32_t kMetalFragmentProgramType = 24;
constexpr uint32_t kFloatValueType = 0;

// Size and alignment are in bytes. A vec3 fills 16 rather than 12, and a mat3 is three such
// columns, 48.
struct UniformShape
{
    uint32_t rowCount;
    uint32_t dimension;
    bool matrix;
    uint32_t size;
    uint32_t alignment;
};
const std::map<std::string, UniformShape> kUniformShapes = {
    {"float", {1, 1, false, 4, 4}},  {"vec2", {1, 2, false, 8, 8}},  {"vec3", {1, 3, false, 16, 16}},
    {"vec4", {1, 4, false, 16, 16}}, {"mat3", {3, 3, true, 48, 16}}, {"mat4", {4, 4, true, 64, 16}},
};
const std::map<std::string, int> kSamplerDimensions = {{"sampler2D", kTexDim2D}, {"samplerCube", kTexDimCube}};
const std::set<std::string> kPrecisions = {"lowp", "mediump", "highp"};

// A semicolon separates like a blank, so "uniform vec4 _Color;" yields three words with no
// punctuation on the name. Carriage returns go the same way.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : line)
    {
        if (c == ' ' || c == '\t' || c == ';' || c == '\r')
        {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        }
        else
            word += c;
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// The uniforms of one stage's active lines, as the blob's tables.
bool ReadStageTables(std::string_view glsl, const std::string& stage, const std::vector<std::string>& defines,
                     BlobSubProgramDesc& desc, std::string& error)
{
    std::set<std::string> defined(defines.begin(), defines.end());
    // The stage name acts as a define, which is how one text gives different tables for the two
    // stages.
    defined.insert(stage);
    std::map<std::string, std::string> names; // `#define A B`
    std::vector<bool> active;                 // one per open #ifdef
    // A line counts only when all the conditionals around it hold; with none open it is live.
    const auto live = [&active] { return std::find(active.begin(), active.end(), false) == active.end(); };
    BlobConstantBufferDesc globals; // block 0: nothing is read from it
    BlobConstantBufferDesc buffer;
    buffer.name = stage == "VERTEX" ? "VGlobals" : "FGlobals";
    uint32_t textures = 0;
    std::istringstream lines{std::string(glsl)};
    for (std::string line; std::getline(lines, line);)
    {
        const std::vector<std::string> words = Words(line);
        if (words.empty())
            continue;
        // Conditionals are tracked inside dead branches as well, or their #else and #endif would
        // be paired with an outer one.
        if (words[0] == "#ifdef" || words[0] == "#ifndef")
        {
            const bool isDefined = words.size() > 1 && defined.count(words[1]) != 0;
            active.push_back(words[0] == "#ifdef" ? isDefined : !isDefined);
            continue;
        }
        if (words[0] == "#else" && !active.empty())
        {
            active.back() = !active.back();
            continue;
        }
        if (words[0] == "#endif" && !active.empty())
        {
            active.pop_back();
            continue;
        }
        // Expressions are not evaluated, so an #if is refused rather than guessed at. The test
        // comes before live(), so one in a dead branch fails too.
        if (words[0].rfind("#if", 0) == 0)
        {
            error = "the text's '" + words[0] + "' cannot be followed for the parameter tables";
            return false;
        }
        if (!live())
            continue;
        // Only live defines count, and only for the lines below them.
        if (words[0] == "#define" && words.size() > 1)
        {
            defined.insert(words[1]);
            if (words.size() > 2)
                names[words[1]] = words[2];
            continue;
        }
        if (words[0] != "uniform")
            continue;
        size_t at = 1;
        if (at < words.size() && kPrecisions.count(words[at]) != 0)
            ++at;
        if (at + 1 >= words.size())
        {
            error = "the uniform line '" + line + "' has no type and name";
            return false;
        }
        const std::string& type = words[at];
        std::string name = words[at + 1];
        // The tables hold the replacement name; it is looked up once, so a chain of defines is not
        // followed.
        if (const auto renamed = names.find(name); renamed != names.end())
            name = renamed->second;
        if (const auto sampler = kSamplerDimensions.find(type); sampler != kSamplerDimensions.end())
        {
            // Slots follow the order of the live sampler lines and start at 0 for each stage, so
            // moving a line renumbers them. The last value holds the dimension in its low bits and
            // the slot from bit 8 up: slot 1 adds 256.
            desc.bindings.push_back(
                {name, kBlobBindingTexture, textures, static_cast<uint32_t>(sampler->second) | textures << 8});
            ++textures;
            continue;
        }
        const auto shape = kUniformShapes.find(type);
        // Arrays of vec4 only: their elements lie 16 bytes apart in both languages' layouts.
        uint32_t arraySize = 0;
        std::string baseName = name;
        if (const size_t open = name.find('['); open != std::string::npos && type == "vec4")
        {
            // For "_Lights[8]" the bracket is at 7 of 10 characters, so one character, "8", is
            // taken. The limit of four digits keeps stoul in range; a count that is not a plain
            // number leaves the bracket in baseName.
            const std::string count = name.substr(open + 1, name.size() - open - 2);
            if (name.back() == ']' && !count.empty() && count.size() <= 4 &&
                count.find_first_not_of("0123456789") == std::string::npos)
            {
                arraySize = static_cast<uint32_t>(std::stoul(count));
                baseName = name.substr(0, open);
            }
        }
        // A bracket still in baseName means an array of another type or an unreadable count. The
        // last test catches "[0]", which would otherwise pass for a single value, as arraySize 0
        // means no array.
        if (shape == kUniformShapes.end() || (baseName.find('[') != std::string::npos) ||
            (baseName != name && arraySize == 0))
        {
            error = "the uniform '" + name + "' has a type the parameter tables do not hold";
            return false;
        }
        const UniformShape& s = shape->second;
        // Rounds up to the type's alignment: a vec3 after one float moves from 4 to (4 + 15) / 16
        // * 16 = 16, and the buffer then ends at 32.
        buffer.size = (buffer.size + s.alignment - 1) / s.alignment * s.alignment;
        BlobParameterDesc parameter;
        parameter.name = baseName;
        parameter.arraySize = arraySize;
        parameter.valueType = kFloatValueType;
        parameter.rowCount = s.rowCount;
        parameter.dimension = s.dimension;
        parameter.matrixFlag = s.matrix ? 1 : 0;
        // The index is the byte offset within the buffer, so it is read after the rounding and
        // before the size grows.
        parameter.index = buffer.size;
        buffer.parameters.push_back(parameter);
        // A vec4 array of 8 adds 128 bytes; a plain uniform, with arraySize 0, counts once.
        buffer.size += s.size * std::max(arraySize, 1u);
    }
    if (!active.empty())
    {
        error = "the text has an #ifdef without its #endif";
        return false;
    }
    // Goes in even though it is empty, so that the stage's real buffer comes after it.
    desc.constantBuffers.push_back(globals);
    if (!buffer.parameters.empty())
    {
        // The whole buffer ends on a multiple of 16: 36 bytes become 48.
        buffer.size = (buffer.size + 15) / 16 * 16;
        // The buffer is bound at 1 for the vertex stage and 0 for the fragment stage. Its name is
        // read here, before the move below empties it.
        desc.bindings.push_back({buffer.name, kBlobBindingConstantBuffer, stage == "VERTEX" ? 1u : 0u, 0});
        desc.constantBuffers.push_back(std::move(buffer));
    }
    return true;
}

std::vector<uint8_t> MetalBlob(std::string_view entryName, const std::string& source)
{
    // The offset of the source: 4 bytes for the offset itself, the name and its zero, so 4 + 5 + 1
    // = 10 for "vprog". It is stored low byte first on any host.
    const uint32_t offset = static_cast<uint32_t>(4 + entryName.size() + 1);
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>(offset >> shift);
    bytes.append(entryName);
    bytes += '\0';
    bytes += source;
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
} // namespace

// Table entries are appended, so `out` should come in empty. On failure its types, keywords and
// code are already set, and only the tables are incomplete.
bool MakeMetalStageEntries(std::string_view glsl, std::string_view gpu, const std::vector<std::string>& defines,
                           const std::vector<std::string>& keywords, MetalStageEntries& out, std::string& error)
{
    std::string source;
    // The defines must precede the text for its own conditionals to see them.
    for (const std::string& define : defines)
        source += "#define " + define + " 1\n";
    source.append(gpu);
    out.vertex.gpuProgramType = kMetalVertexProgramType;
    out.fragment.gpuProgramType = kMetalFragmentProgramType;
    out.vertex.keywords = keywords;
    out.fragment.keywords = keywords;
    out.vertex.code = MetalBlob("vprog", source);
    out.fragment.code = MetalBlob("fprog", source);
    // The fragment stage is read only if the vertex stage succeeded, so the error is that of the
    // first stage to fail.
    return ReadStageTables(glsl, "VERTEX", defines, out.vertex, error) &&
           ReadStageTables(glsl, "FRAGMENT", defines, out.fragment, error);
}
