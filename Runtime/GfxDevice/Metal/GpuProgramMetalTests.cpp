/*
 * Tests program creation from blobs and from plain source, the console output of failed or noisy
 * compiles, and how the device handles destroyed programs and vertex layouts. The fixture routes
 * console prints into a shared list and installs CreateGpuProgramMetal as the device's program
 * factory, then puts both previous hooks back. Blob tests go through the device, while tests of
 * compiler messages build a GpuProgramMetal directly and compare the captured prints one by one.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/Metal/MetalTestShell.h"

namespace
{
std::vector<std::string> s_ProgramPrints;
// Formats twice: the first pass only measures, the second fills a string of exactly that length.
// Each captured entry is one print call, so the tests can count calls as well as compare text.
bool ProgramPrintCapture(int, const char* format, va_list args)
{
    va_list copy;
    // Formatting uses up a va_list, so the measuring pass works on a copy and leaves args for the
    // second pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(static_cast<size_t>(length), '\0');
    // The size passed includes the terminator, which lands on the zero the string already keeps
    // behind its last character.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    s_ProgramPrints.push_back(text);
    return false;
}

const char kVertexSource[] = "vertex float4 vmain(uint id [[vertex_id]]) { return float4(0); }\n";

// Writes the offset as given, without checking it against the parts, so that tests can build
// broken blobs. It adds no zero after the name either: a valid blob needs one inside the name
// argument.
std::vector<uint8_t> Blob(uint32_t offset, const std::string& name, const std::string& source)
{
    std::vector<uint8_t> bytes = {uint8_t(offset), uint8_t(offset >> 8), uint8_t(offset >> 16), uint8_t(offset >> 24)};
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.insert(bytes.end(), source.begin(), source.end());
    return bytes;
}

// Members are built before the constructor body runs, so the device already exists when the hooks
// are set. On the way out the hooks are restored first and the device goes after them.
class GpuProgramMetalTest : public ::testing::Test
{
protected:
    GpuProgramMetalTest()
    {
        // The list is shared by all tests of the file, so prints left by an earlier one must not
        // be counted.
        s_ProgramPrints.clear();
        m_SavedPrint = SetConsolePrintOverride(&ProgramPrintCapture);
        m_SavedFactory = SetMetalGpuProgramFactory(&CreateGpuProgramMetal);
    }
    ~GpuProgramMetalTest() override
    {
        SetMetalGpuProgramFactory(m_SavedFactory);
        SetConsolePrintOverride(m_SavedPrint);
    }

    // The source only points at the blob's bytes, so the blob must outlive the call. The cast
    // relies on the factory installed by the fixture. The caller destroys the program through the
    // device.
    GpuProgramMetal* Create(int type, const std::vector<uint8_t>& blob)
    {
        GpuProgramSource source{reinterpret_cast<const char*>(blob.data()), blob.size()};
        CreateGpuProgramOutput output;
        GpuProgram* program = m_Device.device->CreateGpuProgram(type, &source, &output);
        ReleaseCreateGpuProgramOutput(output);
        return static_cast<GpuProgramMetal*>(program);
    }

    ConsolePrintOverride m_SavedPrint;
    GpuProgramFactory m_SavedFactory;
    MetalTestShell m_Shell;
    GPUAutoreleasePool m_Pool;
    // Declared after the shell because it is initialised with it, and so destroyed before both the
    // pool and the shell.
    ScopedMetalDevice m_Device{m_Shell};
};
} // namespace

// The same vertex source serves both types, which shows that the stage comes from the type number
// and not from the kind of function found in the library.
TEST_F(GpuProgramMetalTest, BlobMakesAProgramOfItsStage)
{
    const std::string name = std::string("vmain") + '\0';
    // The name takes 6 bytes with its zero, so the source starts at 4 + 6 = 10.
    const std::vector<uint8_t> blob = Blob(4 + uint32_t(name.size()), name, kVertexSource);
    for (int type : {23, 24})
    {
        GpuProgramMetal* program = Create(type, blob);
        ASSERT_NE(program, nullptr);
        EXPECT_TRUE(program->IsSupported());
        EXPECT_EQ(program->GetStage(), type == 23 ? 1 : 2);
        EXPECT_EQ(program->GetImplementation(), 2);
        ASSERT_NE(program->GetFunction(), nullptr);
        EXPECT_EQ(program->GetFunction()->name(), "vmain");
        m_Device.device->SetGpuProgramName(program, "Hidden/Named");
        EXPECT_EQ(program->GetName(), "Hidden/Named");
        m_Device.device->DestroyGpuProgram(program);
    }
    // A clean compile must print nothing, for either type.
    EXPECT_TRUE(s_ProgramPrints.empty());
}

TEST_F(GpuProgramMetalTest, BlobsThatDoNotHoldTheirPartsAreNotSupported)
{
    const std::string name = std::string("vmain") + '\0';
    // Each case breaks one rule of the reader. The offset past the end is exactly one too large,
    // because sizeof counts the literal's zero while the blob does not contain it. In the last
    // case the offset is 9, and the five bytes from 4 to 8 hold "vmain" with no zero among them.
    struct Case
    {
        const char* what;
        std::vector<uint8_t> blob;
    } cases[] = {
        {"under five bytes", {10, 0, 0, 0}},
        {"empty", {}},
        {"offset 0", Blob(0, name, kVertexSource)},
        {"offset inside the offset word", Blob(4, name, kVertexSource)},
        {"offset past the end", Blob(4 + uint32_t(name.size() + sizeof(kVertexSource)), name, kVertexSource)},
        {"offset far past the end", Blob(0xFFFFFFF0u, name, kVertexSource)},
        {"name without a zero before the offset", Blob(4 + 5, "vmain", kVertexSource)},
    };
    for (const Case& c : cases)
    {
        // A refused blob still yields a program object, so each one is checked for null and
        // destroyed like a working one.
        GpuProgramMetal* program = Create(23, c.blob);
        ASSERT_NE(program, nullptr) << c.what;
        EXPECT_FALSE(program->IsSupported()) << c.what;
        EXPECT_EQ(program->GetFunction(), nullptr) << c.what;
        m_Device.device->DestroyGpuProgram(program);
    }
    // The limits themselves: the offset may be the blob's size (an empty source).
    MetalProgramBlob read;
    // The blob is 10 bytes long and its offset is 10, the largest value accepted.
    const std::vector<uint8_t> atEnd = Blob(4 + uint32_t(name.size()), name, "");
    ASSERT_TRUE(ReadMetalProgramBlob(atEnd.data(), atEnd.size(), read));
    EXPECT_EQ(read.sourceLength, 0u);
    EXPECT_STREQ(read.entryName, "vmain");
}

// The compiler reports an error object here although the library is valid, so the program must
// work and the message must still appear.
TEST_F(GpuProgramMetalTest, WarningWithAValidLibraryPrintsTheSourceAndWorks)
{
    const std::string source = std::string("#warning slow path\n") + kVertexSource;
    GpuProgramMetal program;
    program.CreateFromSource(23, "vmain", source.data(), source.size());
    EXPECT_TRUE(program.IsSupported());
    EXPECT_NE(program.GetFunction(), nullptr);
    // One print for the message and one for each of the two source lines. Three of the four
    // newlines that end the message come from the print format.
    ASSERT_EQ(s_ProgramPrints.size(), 3u);
    EXPECT_EQ(s_ProgramPrints[0], "Compilation succeeded with: \n\nprogram_source:1: warning: slow path\n\n\n\n");
    EXPECT_EQ(s_ProgramPrints[1], "#warning slow path\n");
    EXPECT_EQ(s_ProgramPrints[2], std::string(kVertexSource));
}

// Covers the splitting of the printed source: empty lines vanish, and a line longer than the limit
// is cut into pieces that each get their own newline.
TEST_F(GpuProgramMetalTest, ErrorPrintsTheSourceInPiecesSkippingEmptyLines)
{
    const std::string longLine(2500, 'x');
    const std::string source = "#error no\n\n\n" + longLine + "\n" + kVertexSource;
    GpuProgramMetal program;
    program.CreateFromSource(24, "vmain", source.data(), source.size());
    EXPECT_FALSE(program.IsSupported());
    EXPECT_EQ(program.GetFunction(), nullptr);
    // One message, the #error line, three pieces of the long line and the vertex source line. The
    // 2500 characters split into 1023 + 1023 + 454.
    ASSERT_EQ(s_ProgramPrints.size(), 6u);
    EXPECT_EQ(s_ProgramPrints[0],
              "Compilation failed: \n\nprogram_source:1: error: no\n\nCompiler encountered an error\n\n");
    EXPECT_EQ(s_ProgramPrints[1], "#error no\n");
    EXPECT_EQ(s_ProgramPrints[2], std::string(1023, 'x') + "\n");
    EXPECT_EQ(s_ProgramPrints[3], std::string(1023, 'x') + "\n");
    EXPECT_EQ(s_ProgramPrints[4], std::string(454, 'x') + "\n");
    EXPECT_EQ(s_ProgramPrints[5], std::string(kVertexSource));
}

// The length includes the literal's zero, which CompileMetalLibrary drops. The source itself
// compiles, so the only print is the one about the entry point, and the stage is set even though
// the program is not supported.
TEST_F(GpuProgramMetalTest, MissingEntryPointIsReported)
{
    GpuProgramMetal program;
    program.LoadProgram(1, kVertexSource, sizeof(kVertexSource), "mtlClearVertexShader");
    EXPECT_FALSE(program.IsSupported());
    EXPECT_EQ(program.GetStage(), 1);
    EXPECT_EQ(s_ProgramPrints, (std::vector<std::string>{"Metal: Failed to get shader entry point "
                                                         "'mtlClearVertexShader'\n"}));
}

// Destroying a program that is in use must empty its own stage, program and parameters alike, and
// leave the other stage as it was.
TEST_F(GpuProgramMetalTest, DestroyingTheCurrentVertexProgramClearsItsStage)
{
    const std::string name = std::string("vmain") + '\0';
    GpuProgramMetal* vertex = Create(23, Blob(4 + uint32_t(name.size()), name, kVertexSource));
    GpuProgramMetal* fragment = Create(24, Blob(4 + uint32_t(name.size()), name, kVertexSource));
    GpuProgramParameters vertexParameters, fragmentParameters;
    // Slot 0 stays null; the vertex and fragment programs sit at 1 and 2, the same numbers
    // GetStage gives for them.
    GpuProgram* programs[kShaderStageCount] = {nullptr, vertex, fragment};
    const GpuProgramParameters* parameters[kShaderStageCount] = {nullptr, &vertexParameters, &fragmentParameters};
    GfxDeviceMetal& device = *m_Device.device;
    device.SetShadersThreadable(programs, parameters, nullptr);
    EXPECT_TRUE(device.IsShaderActive(kShaderStageVertex));
    device.DestroyGpuProgram(vertex);
    EXPECT_FALSE(device.IsShaderActive(kShaderStageVertex));
    EXPECT_EQ(device.GetStageParameters(kShaderStageVertex), nullptr);
    EXPECT_EQ(device.GetStageProgram(kShaderStageFragment), fragment);
    EXPECT_EQ(device.GetStageParameters(kShaderStageFragment), &fragmentParameters);
    device.DestroyGpuProgram(fragment);
    EXPECT_FALSE(device.IsShaderActive(kShaderStageFragment));
}

// Equal layouts must give the same declaration pointer, and a difference in one field, here
// dimension 3 against 4, must give another.
TEST_F(GpuProgramMetalTest, VertexDeclarationsAreSharedPerLayout)
{
    ChannelInfoArray layout;
    layout[0].stream = 0;
    layout[0].offset = 0;
    layout[0].format = 0;
    layout[0].dimension = 3;
    ChannelInfoArray other = layout;
    other[0].dimension = 4;
    GfxDeviceMetal& device = *m_Device.device;
    VertexDeclaration* first = device.GetVertexDeclaration(layout);
    EXPECT_EQ(device.GetVertexDeclaration(layout), first);
    VertexDeclaration* second = device.GetVertexDeclaration(other);
    EXPECT_NE(second, first);
    // The cast fits because the Metal cache creates this type. The value shows that the
    // declaration carries the layout it was asked for.
    EXPECT_EQ(static_cast<VertexDeclarationMetal*>(second)->channels[0].dimension, 4);
}
