#include "Shims/OS/Bundle.h"

#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "Shims/OS/Folders.h"
#include "Shims/OS/Report.h"

namespace
{
struct InfoValue
{
    enum Kind
    {
        kString,
        kBool,
        kInteger,
        kStringArray,
    };
    Kind kind = kString;
    std::string text;
    int64_t integer = 0;
    bool boolean = false;
    std::vector<std::string> strings;
};

struct MainBundle
{
    std::string path; // empty: the executable's folder
    std::map<std::string, InfoValue, std::less<>> info;
    bool loaded = false;
    uint64_t generation = 0;
};

std::mutex s_Mutex;

MainBundle& GetMainBundle()
{
    static MainBundle* const bundle = new MainBundle; // never destroyed, as the process's bundle
    return *bundle;
}

std::string BundlePath(const MainBundle& bundle)
{
    if (!bundle.path.empty())
        return bundle.path;
    const std::string executable = osshim::GetExecutablePath();
    const size_t slash = executable.rfind('/');
    return slash == std::string::npos ? std::string() : executable.substr(0, slash == 0 ? 1 : slash);
}

void ReportInfoError(const std::string& path, const char* reason)
{
    const std::string message = "Failed to read the bundle's property list '" + path + "': " + reason + ".";
    osshim::Report(message.c_str());
}

void LoadInfo(MainBundle& bundle)
{
    bundle.loaded = true;
    bundle.info.clear();
    const std::string folder = BundlePath(bundle);
    if (folder.empty())
        return;
    const std::string path = folder + "/Info.json";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return; // no property list: every key takes its default
    std::string bytes;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
    {
        if (bytes.size() + got > osshim::kMaxInfoFileSize)
        {
            std::fclose(file);
            ReportInfoError(path, "the file is too large");
            return;
        }
        bytes.append(buffer, got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
    {
        ReportInfoError(path, "the file cannot be read");
        return;
    }
    rapidjson::Document document;
    // The iterative parser keeps its nesting on the heap, so deep nesting cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(bytes.data(), bytes.size());
    if (document.HasParseError())
    {
        ReportInfoError(path, rapidjson::GetParseError_En(document.GetParseError()));
        return;
    }
    if (!document.IsObject())
    {
        ReportInfoError(path, "not a JSON object");
        return;
    }
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member)
    {
        const rapidjson::Value& value = member->value;
        InfoValue entry;
        if (value.IsString())
            entry.text.assign(value.GetString(), value.GetStringLength());
        else if (value.IsBool())
        {
            entry.kind = InfoValue::kBool;
            entry.boolean = value.GetBool();
        }
        else if (value.IsInt64())
        {
            entry.kind = InfoValue::kInteger;
            entry.integer = value.GetInt64();
        }
        else if (value.IsArray())
        {
            entry.kind = InfoValue::kStringArray;
            for (const rapidjson::Value& element : value.GetArray())
            {
                if (element.IsString())
                    entry.strings.emplace_back(element.GetString(), element.GetStringLength());
            }
        }
        else
            continue;
        bundle.info.insert_or_assign(std::string(member->name.GetString(), member->name.GetStringLength()),
                                     std::move(entry));
    }
}
} // namespace

std::string osshim::GetMainBundlePath()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return BundlePath(GetMainBundle());
}

namespace
{
// The entry of that key and kind, or null; call under the mutex.
const InfoValue* FindInfo(std::string_view key, InfoValue::Kind kind)
{
    MainBundle& bundle = GetMainBundle();
    if (!bundle.loaded)
        LoadInfo(bundle);
    const auto found = bundle.info.find(key);
    return found != bundle.info.end() && found->second.kind == kind ? &found->second : nullptr;
}
} // namespace

std::optional<std::string> osshim::GetMainBundleInfoString(std::string_view key)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    const InfoValue* value = FindInfo(key, InfoValue::kString);
    return value != nullptr ? std::optional<std::string>(value->text) : std::nullopt;
}

std::optional<bool> osshim::GetMainBundleInfoBool(std::string_view key)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (const InfoValue* value = FindInfo(key, InfoValue::kBool))
        return value->boolean;
    if (const InfoValue* value = FindInfo(key, InfoValue::kInteger))
        return value->integer != 0;
    return std::nullopt;
}

std::optional<int64_t> osshim::GetMainBundleInfoInteger(std::string_view key)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    const InfoValue* value = FindInfo(key, InfoValue::kInteger);
    return value != nullptr ? std::optional<int64_t>(value->integer) : std::nullopt;
}

std::optional<std::vector<std::string>> osshim::GetMainBundleInfoStringArray(std::string_view key)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    const InfoValue* value = FindInfo(key, InfoValue::kStringArray);
    return value != nullptr ? std::optional<std::vector<std::string>>(value->strings) : std::nullopt;
}

std::optional<std::string> osshim::GetMainBundleResourcePath(std::string_view name, std::string_view type)
{
    // A name that could leave the bundle folder is no resource of it.
    const auto leavesFolder = [](std::string_view part)
    { return part.find('/') != std::string_view::npos || part == "." || part == ".."; };
    if (name.empty() || leavesFolder(name) || leavesFolder(type))
        return std::nullopt;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        path = BundlePath(GetMainBundle());
    }
    if (path.empty())
        return std::nullopt;
    path.append("/").append(name).append(".").append(type);
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return path;
}

bool osshim::MainBundleHasResource(std::string_view name, std::string_view type)
{
    return GetMainBundleResourcePath(name, type).has_value();
}

void osshim::SetMainBundlePath(std::string_view path)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    MainBundle& bundle = GetMainBundle();
    bundle.path.assign(path.data(), path.size());
    bundle.info.clear();
    bundle.loaded = false;
    ++bundle.generation;
}

uint64_t osshim::GetMainBundleGeneration()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return GetMainBundle().generation;
}
