#include "Tools/DataTool/BundleWriter.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Loading/PreloadData.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/GameObjectUtility.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Tools/Serialize/SerializedFileWriter.h"

namespace
{
namespace fs = std::filesystem;

constexpr int kFormatVersion = 17;
// Scene trees deeper than this are refused rather than followed.
constexpr int kMaximumDepth = 64;
// User tags are numbered from here (TagManager).
constexpr int32_t kFirstUserTag = 20000;

// One file's objects, made with their path identifiers reserved in the persistent manager so that
// references between them are written as (file 0, path id).
class FileObjects
{
public:
    explicit FileObjects(std::string path) : m_Path(std::move(path)) {}
    FileObjects(const FileObjects&) = delete;
    FileObjects& operator=(const FileObjects&) = delete;
    // Destroys what was made (scene hierarchies from their roots) and forgets the file.
    ~FileObjects()
    {
        for (const Entry& entry : m_Objects)
        {
            Object* object = FindObjectInRegistry(entry.instanceID);
            if (object == nullptr || object->GetType() != &TypeOf::GameObject)
                continue;
            const Transform* transform = static_cast<GameObject*>(object)->QueryTransform();
            if (transform == nullptr || transform->GetParent() == nullptr)
                DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
        }
        for (const Entry& entry : m_Objects)
        {
            if (Object* object = FindObjectInRegistry(entry.instanceID))
                DestroyAndFreeObjectNoUnbind(object);
        }
        static_cast<void>(GetPersistentManager().RemoveFileFromRemapper(m_Path));
    }

    // Null when the class cannot be produced.
    Object* Make(const TypeRecord* type, int64_t pathID)
    {
        const int32_t instanceID = GetPersistentManager().GetInstanceIDFromPathAndFileID(m_Path, pathID);
        Object* object = Object::Produce(type, instanceID, kMemBaseObject, kCreateObjectDefault);
        if (object == nullptr)
            return nullptr;
        object->Reset();
        m_Objects.push_back({pathID, instanceID});
        return object;
    }

    template <class T> T* Make(const TypeRecord* type, int64_t pathID) { return static_cast<T*>(Make(type, pathID)); }

    [[nodiscard]] bool Write(std::string& error)
    {
        SerializedFileWriter writer(kFormatVersion, false);
        writer.SetEngineVersion(kEngineVersionText);
        writer.SetHasTypeTrees(true);
        std::sort(m_Objects.begin(), m_Objects.end(),
                  [](const Entry& a, const Entry& b) { return a.pathID < b.pathID; });

        PersistentManager& manager = GetPersistentManager();
        const int32_t fileIndex = manager.InsertPathName(m_Path, true);
        std::deque<TypeTree> trees;
        std::map<const TypeRecord*, uint32_t> typeIndices;
        for (const Entry& entry : m_Objects)
        {
            Object* object = FindObjectInRegistry(entry.instanceID);
            if (object == nullptr)
                continue;
            const TypeRecord* type = object->GetType();
            auto found = typeIndices.find(type);
            if (found == typeIndices.end())
            {
                TypeTree& tree = trees.emplace_back(kMemTypeTree);
                GenerateTypeTree(*object, tree, TransferFlags::FileIdentifiers);
                SerializedFileWriter::Type stored;
                stored.classID = type->persistentTypeID;
                stored.tree = &tree;
                found = typeIndices.emplace(type, writer.AddType(stored)).first;
            }
            dynamic_array<uint8_t> data(kMemDefault);
            const int32_t previous = manager.SetActiveWritingNameSpace(fileIndex);
            WriteObjectToVector(*object, data, TransferFlags::FileIdentifiers);
            manager.SetActiveWritingNameSpace(previous);
            writer.AddObject(entry.pathID, found->second, data.data(), data.size());
        }
        if (!writer.WriteToFile(m_Path.c_str()))
        {
            error = "cannot write " + m_Path;
            return false;
        }
        return true;
    }

private:
    struct Entry
    {
        int64_t pathID;
        int32_t instanceID;
    };
    std::string m_Path;
    std::vector<Entry> m_Objects;
};

bool ReadString(const rapidjson::Value& object, const char* name, std::string& out, std::string& error)
{
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd())
        return true;
    if (!member->value.IsString())
    {
        error = std::string("\"") + name + "\" must be a string";
        return false;
    }
    out.assign(member->value.GetString(), member->value.GetStringLength());
    return true;
}

bool ReadFloat(const rapidjson::Value& object, const char* name, float& out, std::string& error)
{
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd())
        return true;
    if (!member->value.IsNumber())
    {
        error = std::string("\"") + name + "\" must be a number";
        return false;
    }
    out = static_cast<float>(member->value.GetDouble());
    return true;
}

bool ReadVector(const rapidjson::Value& object, const char* name, float (&out)[3], std::string& error)
{
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd())
        return true;
    const rapidjson::Value& value = member->value;
    if (!value.IsArray() || value.Size() != 3 || !value[0].IsNumber() || !value[1].IsNumber() || !value[2].IsNumber())
    {
        error = std::string("\"") + name + "\" must be an array of three numbers";
        return false;
    }
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<float>(value[i].GetDouble());
    return true;
}

bool ReadGameObjects(const rapidjson::Value& list, std::vector<BundleWriter::GameObjectDescription>& out, int depth,
                     std::string& error)
{
    if (!list.IsArray())
    {
        error = "\"gameObjects\" and \"children\" must be arrays";
        return false;
    }
    if (depth > kMaximumDepth)
    {
        error = "game objects are nested too deeply";
        return false;
    }
    for (const rapidjson::Value& entry : list.GetArray())
    {
        if (!entry.IsObject())
        {
            error = "a game object must be a JSON object";
            return false;
        }
        BundleWriter::GameObjectDescription& description = out.emplace_back();
        description.name = "GameObject";
        if (!ReadString(entry, "name", description.name, error) ||
            !ReadVector(entry, "position", description.position, error) ||
            !ReadVector(entry, "scale", description.scale, error))
            return false;
        const auto children = entry.FindMember("children");
        if (children != entry.MemberEnd() && !ReadGameObjects(children->value, description.children, depth + 1, error))
            return false;
    }
    return true;
}

bool Contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A manager of a class other than the one the index expects, for the wrong-class fault.
const TypeRecord* OtherManagerClass(int index)
{
    return index == ManagerContext::kTimeManager ? &TypeOf::TagManager : &TypeOf::TimeManager;
}

struct SceneWriter
{
    FileObjects& file;
    int64_t nextPathID = 1;

    bool Add(const BundleWriter::GameObjectDescription& description, Transform* parent, std::string& error)
    {
        GameObject* gameObject = file.Make<GameObject>(&TypeOf::GameObject, nextPathID++);
        Transform* transform = file.Make<Transform>(&TypeOf::Transform, nextPathID++);
        if (gameObject == nullptr || transform == nullptr)
        {
            error = "the scene classes cannot be produced";
            return false;
        }
        gameObject->SetName(description.name.c_str());
        gameObject->AttachComponent(*transform);
        transform->SetLocalPosition(
            Vector3f(description.position[0], description.position[1], description.position[2]));
        transform->SetLocalScale(Vector3f(description.scale[0], description.scale[1], description.scale[2]));
        if (parent != nullptr && !transform->SetParent(parent, kLocalPositionStays))
        {
            error = "cannot parent " + description.name;
            return false;
        }
        for (const BundleWriter::GameObjectDescription& child : description.children)
        {
            if (!Add(child, transform, error))
                return false;
        }
        return true;
    }
};
} // namespace

bool BundleWriter::ParseDescription(const std::string& json, std::string& error)
{
    rapidjson::Document document;
    // Iterative, so that deeply nested input cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (document.HasParseError())
    {
        error = std::string("invalid JSON at offset ") + std::to_string(document.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(document.GetParseError());
        return false;
    }
    if (!document.IsObject())
    {
        error = "the description must be a JSON object";
        return false;
    }
    if (!ReadString(document, "productName", m_ProductName, error) ||
        !ReadString(document, "companyName", m_CompanyName, error) ||
        !ReadString(document, "bundleIdentifier", m_BundleIdentifier, error) ||
        !ReadString(document, "bundleVersion", m_BundleVersion, error) ||
        !ReadString(document, "scene", m_ScenePath, error))
        return false;
    const auto time = document.FindMember("time");
    if (time != document.MemberEnd())
    {
        if (!time->value.IsObject())
        {
            error = "\"time\" must be an object";
            return false;
        }
        if (!ReadFloat(time->value, "fixedTimestep", m_FixedTimestep, error) ||
            !ReadFloat(time->value, "maximumTimestep", m_MaximumTimestep, error) ||
            !ReadFloat(time->value, "timeScale", m_TimeScale, error))
            return false;
        if (!(m_FixedTimestep > 0.0f) || !(m_MaximumTimestep > 0.0f) || !(m_TimeScale >= 0.0f))
        {
            error = "time steps must be positive and the time scale not negative";
            return false;
        }
    }
    const auto tags = document.FindMember("tags");
    if (tags != document.MemberEnd())
    {
        if (!tags->value.IsArray())
        {
            error = "\"tags\" must be an array of strings";
            return false;
        }
        for (const rapidjson::Value& tag : tags->value.GetArray())
        {
            if (!tag.IsString())
            {
                error = "\"tags\" must be an array of strings";
                return false;
            }
            m_Tags.emplace_back(tag.GetString(), tag.GetStringLength());
        }
    }
    const auto gameObjects = document.FindMember("gameObjects");
    if (gameObjects != document.MemberEnd() && !ReadGameObjects(gameObjects->value, m_GameObjects, 0, error))
        return false;
    return true;
}

bool BundleWriter::Write(const std::string& bundleFolder, std::string& error)
{
    std::error_code code;
    const fs::path bundle = fs::absolute(fs::path(bundleFolder), code);
    const fs::path data = bundle / "Data";
    fs::create_directories(data / "Managed", code);
    fs::create_directories(data / "Raw", code);
    if (!fs::is_directory(data / "Managed"))
    {
        error = "cannot create " + (data / "Managed").string();
        return false;
    }

    {
        // Written through the JSON writer so that any text of the description comes out escaped.
        rapidjson::StringBuffer text;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> json(text);
        json.StartObject();
        json.Key("bundleIdentifier");
        json.String(m_BundleIdentifier.c_str(), static_cast<rapidjson::SizeType>(m_BundleIdentifier.size()));
        json.Key("bundleVersion");
        json.String(m_BundleVersion.c_str(), static_cast<rapidjson::SizeType>(m_BundleVersion.size()));
        json.Key("orientations");
        json.StartArray();
        json.String("landscapeLeft");
        json.String("landscapeRight");
        json.EndArray();
        json.EndObject();
        std::ofstream info(bundle / "Info.json", std::ios::trunc);
        info << text.GetString() << "\n";
        if (!info)
        {
            error = "cannot write Info.json";
            return false;
        }
    }

    // The managers: index i at path id i + 1; registered classes only.
    const std::string managersPath = (data / "globalgamemanagers").string();
    fs::remove(managersPath, code);
    if (!m_Faults.omitGlobalGameManagers)
    {
        FileObjects managers(managersPath);
        const ManagerTable& table = GetManagerTable();
        for (int index = 0; index < ManagerContext::kGlobalManagerCount; ++index)
        {
            if (table.types[index] == nullptr || Contains(m_Faults.omittedManagers, index))
                continue;
            const TypeRecord* type =
                Contains(m_Faults.wrongClassManagers, index) ? OtherManagerClass(index) : table.types[index];
            Object* manager = managers.Make(type, index + 1);
            if (manager == nullptr)
                continue; // a class without code yet: its entry stays null
            if (type == &TypeOf::PlayerSettings)
            {
                PlayerSettings& settings = *static_cast<PlayerSettings*>(manager);
                settings.productName = m_ProductName.c_str();
                settings.companyName = m_CompanyName.c_str();
                settings.bundleIdentifier = m_BundleIdentifier.c_str();
                settings.bundleVersion = m_BundleVersion.c_str();
            }
            else if (type == &TypeOf::BuildSettings)
            {
                BuildSettings& build = *static_cast<BuildSettings*>(manager);
                build.scenes.push_back(MakeScenePath(m_ScenePath.c_str()));
                build.m_Version =
                    m_Faults.buildSettingsVersion.empty() ? kEngineVersionText : m_Faults.buildSettingsVersion.c_str();
            }
            else if (type == &TypeOf::TimeManager)
            {
                TimeManager& time = *static_cast<TimeManager*>(manager);
                time.SetFixedDeltaTime(m_FixedTimestep);
                time.SetMaximumTimestep(m_MaximumTimestep);
                time.SetTimeScale(m_TimeScale);
            }
            else if (type == &TypeOf::TagManager)
            {
                for (size_t i = 0; i < m_Tags.size(); ++i)
                    static_cast<TagManager*>(manager)->RegisterTag(kFirstUserTag + static_cast<int32_t>(i),
                                                                   m_Tags[i].c_str());
            }
        }
        if (!managers.Write(error))
            return false;
    }

    // Preload data of the managers' assets (none so far) and of the first scene's shared assets.
    for (const char* name : {"globalgamemanagers.assets", "sharedassets0.assets"})
    {
        FileObjects assets((data / name).string());
        const bool isManagersAssets = std::string(name) == "globalgamemanagers.assets";
        if (!(isManagersAssets && m_Faults.omitPreloadData))
        {
            if (assets.Make(&TypeOf::PreloadData, 1) == nullptr)
            {
                error = "the preload data class cannot be produced";
                return false;
            }
        }
        if (!assets.Write(error))
            return false;
    }

    FileObjects level((data / "level0").string());
    SceneWriter scene{level};
    for (const GameObjectDescription& description : m_GameObjects)
    {
        if (!scene.Add(description, nullptr, error))
            return false;
    }
    return level.Write(error);
}
