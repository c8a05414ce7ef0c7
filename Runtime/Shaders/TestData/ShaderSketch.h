/*
 * Builds parsed shaders from nested calls and turns them into live objects for tests. Variants go
 * into passes, passes into sub-shaders and those into a parsed form, which Make copies into a
 * newly produced Shader. Shaders owns what it makes until it is destroyed, and ConsoleCapture
 * gathers printed text through one process-wide pointer.
 */
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderTags.h"

// Parsed shaders written in a few lines for tests: passes whose two programs hold one variant each of a
// program type the test device makes (30), whose text decides whether the device supports it ("fail").
namespace ShaderSketch
{
constexpr int kSupportedType = 30;
constexpr int kForeignType = 1; // a type no device here creates

using Tags = std::initializer_list<std::pair<const char*, const char*>>;

// Names and values are both stored as identifiers; when a name is repeated, its last value stays.
inline void SetTags(SerializedTagMap& map, Tags tags)
{
    for (const auto& [name, value] : tags)
        map.tags[GetShaderTagID(name)] = GetShaderTagID(value);
}

inline SerializedSubProgram Variant(int type, const std::string& text)
{
    SerializedSubProgram variant;
    variant.m_GpuProgramType = type;
    // Stores the characters alone, with no terminating zero.
    variant.m_Code.assign(text.begin(), text.end());
    return variant;
}

inline SerializedPass SketchPass(const char* name, Tags tags = {}, const std::string& text = "ok",
                                 int type = kSupportedType)
{
    SerializedPass pass;
    pass.m_State.m_Name = name;
    SetTags(pass.m_State.m_Tags, tags);
    // Bits 1 and 2 go with the two program slots filled below; slot 0 gets no variant.
    pass.m_Programs.m_ProgramMask = 0b110;
    pass.m_Programs.m_Programs[1].m_SubPrograms.push_back(Variant(type, text));
    // This program's text is empty, so `text` alone can make the test device report the pass as
    // unsupported.
    pass.m_Programs.m_Programs[2].m_SubPrograms.push_back(Variant(type, ""));
    return pass;
}

// Refers to another pass by name and carries no programs, tags or state name of its own.
inline SerializedPass SketchUsePass(const char* useName)
{
    SerializedPass pass;
    pass.m_Type = kSerializedPassUse;
    pass.m_UseName = useName;
    return pass;
}

inline SerializedSubShader SketchSubShader(std::vector<SerializedPass> passes, Tags tags = {}, int lod = 0)
{
    SerializedSubShader subShader;
    // `passes` is this function's own copy, so its elements can be moved out.
    for (SerializedPass& pass : passes)
        subShader.m_Passes.push_back(std::move(pass));
    SetTags(subShader.m_Tags, tags);
    subShader.m_LOD = lod;
    return subShader;
}

inline SerializedShader Parsed(const char* name, std::vector<SerializedSubShader> subShaders, const char* fallback = "")
{
    SerializedShader parsed;
    parsed.m_Name = name;
    parsed.m_FallbackName = fallback;
    for (SerializedSubShader& subShader : subShaders)
        parsed.m_SubShaders.push_back(std::move(subShader));
    return parsed;
}

// A registered shader object with this parsed form, its runtime form made (as after loading) unless
// `awake` is false.
inline Shader* Make(const SerializedShader& parsed, bool awake = true)
{
    EnsureAllTypesInitialized();
    Shader* shader = static_cast<Shader*>(Object::Produce(&TypeOf::Shader, 0, kMemShader, kCreateObjectDefault));
    *shader->GetParsedForm() = parsed;
    // Follows the order of a load: the parsed form is in place first, then AfterDataRead, then
    // awakening.
    shader->AfterDataRead();
    if (awake)
        shader->AwakeFromLoad(0);
    return shader;
}

// Registered shaders destroyed at the end of a test.
class Shaders
{
public:
    ~Shaders()
    {
        // Newest first, the reverse of the order in which they were added.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DestroyAndFreeObject(*it);
    }
    Shader* Add(const SerializedShader& parsed, bool awake = true)
    {
        m_Made.push_back(Make(parsed, awake));
        return m_Made.back();
    }
    void Destroy(Shader* shader)
    {
        // `shader` must have come from Add and still be listed, as erasing the end iterator is
        // undefined. It leaves the list so that the destructor does not destroy it again.
        m_Made.erase(std::find(m_Made.begin(), m_Made.end(), shader));
        DestroyAndFreeObject(shader);
    }

private:
    std::vector<Shader*> m_Made;
};

// Every console line printed while alive, kept off standard output.
class ConsoleCapture
{
public:
    // Print is a static function with no object to write to, so it finds the live capture through
    // Current().
    ConsoleCapture() : m_Previous(SetConsolePrintOverride(&Print)) { Current() = this; }
    ~ConsoleCapture()
    {
        SetConsolePrintOverride(m_Previous);
        Current() = nullptr;
    }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::string text;

private:
    static ConsoleCapture*& Current()
    {
        static ConsoleCapture* current = nullptr;
        return current;
    }
    static bool Print(int, const char* format, va_list args)
    {
        char buffer[2048];
        // A line longer than 2047 characters is cut there, and the buffer still ends in a zero.
        std::vsnprintf(buffer, sizeof buffer, format, args);
        // The override is installed just before Current() is set; a line printed in between is
        // dropped.
        if (Current() != nullptr)
            Current()->text += buffer;
        return false;
    }

    ConsolePrintOverride m_Previous;
};
} // namespace ShaderSketch
