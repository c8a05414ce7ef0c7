#include "Shims/OS/Bundle.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "Shims/OS/Folders.h"
#include "Shims/OS/Report.h"

namespace
{
struct MainBundle
{
    std::string path; // empty: the executable's folder
    std::map<std::string, std::string, std::less<>> info;
    bool loaded = false;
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
        if (member->value.IsString())
            bundle.info.insert_or_assign(std::string(member->name.GetString(), member->name.GetStringLength()),
                                         std::string(member->value.GetString(), member->value.GetStringLength()));
    }
}
} // namespace

std::string osshim::GetMainBundlePath()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return BundlePath(GetMainBundle());
}

std::optional<std::string> osshim::GetMainBundleInfoString(std::string_view key)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    MainBundle& bundle = GetMainBundle();
    if (!bundle.loaded)
        LoadInfo(bundle);
    const auto found = bundle.info.find(key);
    if (found == bundle.info.end())
        return std::nullopt;
    return found->second;
}

void osshim::SetMainBundlePath(std::string_view path)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    MainBundle& bundle = GetMainBundle();
    bundle.path.assign(path.data(), path.size());
    bundle.info.clear();
    bundle.loaded = false;
}
