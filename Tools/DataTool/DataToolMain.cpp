// vanto-data: writes the player's bundle folder from a JSON description.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Game/Data/WorldDescriptionWriter.h"
#include "Game/Data/WorldGenerator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Tools/DataTool/BundleWriter.h"
#include "Tools/DataTool/DataArchivePacker.h"

namespace
{
// The text goes to stderr for --help too; the callers choose the exit code, 0 for --help and 2 for
// a usage error.
void PrintUsage()
{
    std::fprintf(stderr, "usage: vanto-data [options] DESCRIPTION.json BUNDLE_FOLDER\n"
                         "Writes the bundle folder the player starts from. DESCRIPTION may be '-' for the defaults.\n"
                         "  --archive                      pack the data files into Data/data.vanto3d (LZ4)\n"
                         "  --assembly-dir DIR             where relative assembly libraries are (default: the\n"
                         "                                 description's folder)\n"
                         "  --generate N,P,SEED            DESCRIPTION's world replaced by a generated one: N nations\n"
                         "                                 of P provinces each from SEED (its scene, managers and\n"
                         "                                 texts kept)\n"
                         "Options that damage the data, so that each start-up failure can be reproduced:\n"
                         "  --omit-globalgamemanagers      write no Data/globalgamemanagers\n"
                         "  --omit-manager INDEX           leave manager INDEX out of globalgamemanagers\n"
                         "  --wrong-class INDEX            store a manager of another class at INDEX\n"
                         "  --omit-preload-data            write globalgamemanagers.assets without its preload data\n"
                         "  --build-settings-version TEXT  store TEXT as the build settings' engine version\n");
}

// "N,P,SEED": two counts from 1 and a seed from 0, all within 32 bits.
bool ParseGenerate(const char* text, int32_t& nations, int32_t& provinces, uint32_t& seed)
{
    // Held as long long so that the range check sees each number whole before the casts narrow it;
    // a seed may go up to 4294967295. The outputs are written only after all three fields pass, so
    // a rejected text leaves them untouched.
    long long values[3] = {};
    const char* cursor = text;
    for (int i = 0; i < 3; ++i)
    {
        char* end = nullptr;
        // strtoll does not clear errno on success, so a leftover ERANGE would reject a good
        // number.
        errno = 0;
        values[i] = std::strtoll(cursor, &end, 10);
        // The first two fields must end at a comma and the third at the end of the text. "3,40,7"
        // gives 3 nations, 40 provinces and seed 7; "3,40" fails at the second field, where the
        // terminator stands in place of the comma; "3,,7" fails because no digits were consumed;
        // "0,40,7" fails because counts start at 1.
        if (end == cursor || errno == ERANGE || *end != (i < 2 ? ',' : '\0') || values[i] < (i < 2 ? 1 : 0) ||
            values[i] > (i < 2 ? INT32_MAX : UINT32_MAX))
            return false;
        // Steps over the comma. After the seed it points past the terminator, but the loop ends
        // before it is read.
        cursor = end + 1;
    }
    nations = static_cast<int32_t>(values[0]);
    provinces = static_cast<int32_t>(values[1]);
    seed = static_cast<uint32_t>(values[2]);
    return true;
}

// Accepts a manager index from 0 to 27 and writes it only on success. The number must reach the
// end of the text: "5" passes, "5x" and "28" fail. errno needs no check, since strtol clamps an
// overflow to LONG_MIN or LONG_MAX, both out of range.
bool ParseIndex(const char* text, int& index)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 27)
        return false;
    index = static_cast<int>(value);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    // --omit-manager and --wrong-class may be repeated, each use adding an index; for the other
    // options that take a value the last use wins.
    BundleWriter::Faults faults;
    bool archive = false;
    const char* assemblyFolder = nullptr;
    bool generate = false;
    int32_t generatedNations = 0;
    int32_t generatedProvinces = 0;
    uint32_t generatedSeed = 0;
    // Pointers into argv, which outlives their use: first the description, then the bundle folder.
    const char* positional[2] = {nullptr, nullptr};
    int positionalCount = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        // The value is checked and parsed inside each branch's condition, so an option whose value
        // is missing or malformed does not match its own branch and drops to the
        // unknown-or-incomplete one, which exits with 2.
        const bool hasValue = i + 1 < argc;
        int index = 0;
        if (argument == "--archive")
            archive = true;
        else if (argument == "--omit-globalgamemanagers")
            faults.omitGlobalGameManagers = true;
        else if (argument == "--omit-preload-data")
            faults.omitPreloadData = true;
        else if ((argument == "--omit-manager" || argument == "--wrong-class") && hasValue &&
                 ParseIndex(argv[i + 1], index))
        {
            (argument == "--omit-manager" ? faults.omittedManagers : faults.wrongClassManagers).push_back(index);
            // Skips the value just consumed; otherwise the next turn would take it for a
            // positional argument.
            ++i;
        }
        else if (argument == "--generate" && hasValue &&
                 ParseGenerate(argv[i + 1], generatedNations, generatedProvinces, generatedSeed))
        {
            generate = true;
            ++i;
        }
        else if (argument == "--assembly-dir" && hasValue && argv[i + 1][0] != '\0')
            assemblyFolder = argv[++i];
        else if (argument == "--build-settings-version" && hasValue && argv[i + 1][0] != '\0')
            faults.buildSettingsVersion = argv[++i];
        else if (argument == "--help" || argument == "-h")
        {
            PrintUsage();
            return 0;
        }
        else if (argument.size() > 1 && argument[0] == '-' && argument != "-")
        {
            // A lone "-" does not come here: it is one character long, so it counts as a
            // positional argument.
            std::fprintf(stderr, "vanto-data: unknown or incomplete option %s\n", argument.c_str());
            PrintUsage();
            return 2;
        }
        else if (positionalCount < 2)
            positional[positionalCount++] = argv[i];
        else
        {
            PrintUsage();
            return 2;
        }
    }
    if (positionalCount != 2)
    {
        PrintUsage();
        return 2;
    }

    // An empty JSON object stands in for "-"; otherwise the file's text replaces it.
    std::string description = "{}";
    if (std::strcmp(positional[0], "-") != 0)
    {
        std::ifstream file(positional[0], std::ios::binary);
        if (!file)
        {
            std::fprintf(stderr, "vanto-data: cannot read %s\n", positional[0]);
            return 1;
        }
        std::ostringstream text;
        text << file.rdbuf();
        description = text.str();
    }

    // The engine starts only after the arguments and the description file have been accepted, so
    // the early returns above have nothing to shut down. From here on a failure must set result
    // and fall through to the cleanup at the end instead of returning.
    ParseCommandLine(argc, argv);
    EngineCoreInitialize();
    // Assemblies are opened from the bundle's Data/Managed, as the player opens them.
    const std::string managed = std::string(positional[1]) + "/Data/Managed";
    static_cast<void>(InitializeScriptingRuntime(managed.c_str(), managed.c_str(), 0, nullptr));
    InitializeEngine();
    // What the written objects reach (a field naming the default font, with its material, shader and texture)
    // loads as in a player without a screen: through a device that accepts every call and draws nothing.
    SetGfxDevice(VANTO_NEW(NullGfxDevice, kMemGfxDevice)());
    NullGfxDevice::FillCaps(GetGraphicsCaps());
    int result = 0;
    if (generate)
    {
        // ParseGenerate bounds each count on its own; Generate also refuses a total outside its
        // limits, so "3,40,7" is judged as 120 provinces. The description is both the source and
        // the destination of Write, so ParseDescription below reads the text with the generated
        // world in it.
        Game::WorldDescription world;
        std::string error;
        if (!Game::WorldGenerator::Generate(generatedSeed, generatedNations, generatedProvinces, world))
        {
            std::fprintf(stderr, "vanto-data: --generate %d,%d,%u: %d x %d provinces is outside %d .. %d\n",
                         generatedNations, generatedProvinces, generatedSeed, generatedNations, generatedProvinces,
                         Game::WorldGenerator::kMinimumProvinces, Game::WorldGenerator::kMaximumProvinces);
            result = 1;
        }
        else if (!Game::WorldDescriptionWriter::Write(description, world, description, error))
        {
            std::fprintf(stderr, "vanto-data: %s: %s\n", positional[0], error.c_str());
            result = 1;
        }
    }
    if (result == 0)
    {
        // Faults and folders are set before the description is parsed, and packing comes last
        // because it works on the files Write has put into Data. The || chain stops at the first
        // failure, so a bundle that could not be written is not packed. The writer lives in this
        // block and is destroyed before the engine shuts down.
        BundleWriter writer;
        std::string error;
        writer.SetFaults(faults);
        // For "maps/world.json" the folder is "maps". With "-" there is no file to take a folder
        // from, so none is set.
        if (std::strcmp(positional[0], "-") != 0)
            writer.SetDescriptionFolder(std::filesystem::path(positional[0]).parent_path().string());
        // An explicit --assembly-dir wins over the description's folder.
        if (assemblyFolder != nullptr)
            writer.SetAssemblyFolder(assemblyFolder);
        else if (std::strcmp(positional[0], "-") != 0)
            writer.SetAssemblyFolder(std::filesystem::path(positional[0]).parent_path().string());
        if (!writer.ParseDescription(description, error))
        {
            std::fprintf(stderr, "vanto-data: %s: %s\n", positional[0], error.c_str());
            result = 1;
        }
        else if (!writer.Write(positional[1], error) ||
                 (archive && !PackDataArchive(std::string(positional[1]) + "/Data", error)))
        {
            std::fprintf(stderr, "vanto-data: %s\n", error.c_str());
            result = 1;
        }
    }
    // Runs after success and failure alike, in roughly the reverse of the start-up order: the
    // device is destroyed while the engine core it was created under is still up.
    static_cast<void>(PlayerCleanup(true));
    DestroyGfxDevice();
    EngineCoreShutdown();
    return result;
}
