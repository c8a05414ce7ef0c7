/*
 * Turns a JSON description into the data folder a player loads. ParseDescription checks the text
 * and fills plain description records; Write makes engine objects or stored byte records from them
 * and saves these as serialized files, and BuildLiveScene makes one scene in memory instead.
 * FileObjects ties objects to path ids through the process-wide persistent manager, so a reference
 * to an object can be written as a file index and a path id. The order of steps matters: external
 * files are registered before anything refers into them, assets are made before the levels that
 * name them, and script fields are set once every game object exists. Failures come back as false
 * with a message in `error`.
 */
#include "Tools/DataTool/BundleWriter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <unistd.h>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/PngCodec.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Files/Archive/ArchiveWriter.h"
#include "Runtime/Files/Archive/Compression.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Loading/PreloadData.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Resources/BuiltinPathRemaps.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/NovaScript.h"
#include "Runtime/Scripting/ScriptTypes.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/Serialization/ManagedJSONTransfer.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Time/TimeManager.h"
#include "Shims/ScriptRuntime/RuntimeState.h"
#include "Tools/DataTool/BuiltinResourcesWriter.h"
#include "Tools/Serialize/AnimationClipWriter.h"
#include "Tools/Serialize/AudioClipWriter.h"
#include "Tools/Serialize/AudioManagerWriter.h"
#include "Tools/Serialize/ColliderWriter.h"
#include "Tools/Serialize/ConnectSettingsWriter.h"
#include "Tools/Serialize/GUILayerWriter.h"
#include "Tools/Serialize/GUITextureWriter.h"
#include "Tools/Serialize/GraphicsSettingsWriter.h"
#include "Tools/Serialize/LightWriter.h"
#include "Tools/Serialize/MaterialWriter.h"
#include "Tools/Serialize/NavigationSettingsWriter.h"
#include "Tools/Serialize/NetworkManagerWriter.h"
#include "Tools/Serialize/ParticleSystemRendererWriter.h"
#include "Tools/Serialize/ParticleSystemWriter.h"
#include "Tools/Serialize/Physics2DSettingsWriter.h"
#include "Tools/Serialize/PhysicsManagerWriter.h"
#include "Tools/Serialize/RenderSettingsWriter.h"
#include "Tools/Serialize/RendererWriter.h"
#include "Tools/Serialize/SerializedFileWriter.h"
#include "Tools/Serialize/ShaderVariantCollectionWriter.h"
#include "Tools/Serialize/SpriteWriter.h"
#include "Tools/Serialize/TerrainDataWriter.h"
#include "Tools/Serialize/Texture2DWriter.h"
#include "Tools/Serialize/TrailRendererWriter.h"
#include "Tools/Serialize/TreeWindWriter.h"

namespace
{
namespace fs = std::filesystem;

// FileObjects::Write hands this to the serialized file writer, so the managers, the asset files,
// the levels and the file packed into an asset bundle share one format, the same that the built-in
// resources file has.
constexpr int kFormatVersion = 17;
// Scene trees deeper than this are refused rather than followed.
constexpr int kMaximumDepth = 64;
// Samples per second of the generated tones. It also limits their pitch: a sampled tone must lie
// below half the rate, so ReadAudioClip refuses 11025 Hz and above.
constexpr int32_t kAudioClipFrequency = 22050;
// Bounds the memory of one clip: 60 seconds at 22050 samples per second are 1,323,000 samples of
// two bytes each.
constexpr float kMaximumAudioClipSeconds = 60.0f;
// User tags are numbered from here (TagManager).
constexpr int32_t kFirstUserTag = 20000;
// The scripting API's assembly: always the scripting manager's first.
constexpr const char* kEngineAssemblyName = "VantoEngine.dll";
// "Game.dll" is the library Data/Managed/Game.so.
constexpr const char* kAssemblyLibrarySuffix = ".so";
// Script assets in globalgamemanagers.assets start here (1 is its preload data).
constexpr int64_t kFirstScriptPathID = 2;

// The manager written into globalgamemanagers stands in the process's slot while the scene builders run
// (a tag set by a builder is looked up there), and the slot's former holder returns before it is freed.
class ManagerSlotStandIn
{
public:
    // The slot's holder is noted at construction, before a manager is placed, so construct this
    // before the slot is changed by anything that has to be undone.
    explicit ManagerSlotStandIn(int slot) : m_Slot(slot), m_Previous(GetManagerByIndex(slot)) {}
    // Does nothing when Place was not called, so a run that leaves the manager out does not touch
    // the slot at its end.
    ~ManagerSlotStandIn()
    {
        // Without this test the destructor would overwrite whatever the slot holds now, even
        // though this object put nothing there.
        if (m_Placed)
            SetManagerByIndex(m_Slot, m_Previous);
    }
    // A copy would restore the slot a second time, perhaps after someone else had filled it, so
    // copying is ruled out.
    ManagerSlotStandIn(const ManagerSlotStandIn&) = delete;
    ManagerSlotStandIn& operator=(const ManagerSlotStandIn&) = delete;

    // Installs the manager without taking ownership. The manager has to outlive this object, or
    // the slot would point at freed memory; in BundleWriter::Write the declaration order sees to
    // that.
    void Place(Object* manager)
    {
        SetManagerByIndex(m_Slot, manager);
        // Set after the slot has changed, so that the destructor undoes exactly what happened. A
        // second Place would still give back the holder noted at construction, since m_Previous
        // stays as it was.
        m_Placed = true;
    }

private:
    int m_Slot;
    // Handed back unchanged by the destructor; this object does not own it.
    Object* m_Previous;
    // Tells a slot that was taken over from one that was merely looked at.
    bool m_Placed = false;
};

// One file's objects, made with their path identifiers reserved in the persistent manager so that
// references between them are written as (file 0, path id).
class FileObjects
{
public:
    // Stores the path and nothing else. The persistent manager first hears of the file when an
    // object is made or adopted or a reference is asked for, and the disk is not touched before
    // Write.
    explicit FileObjects(std::string path) : m_Path(std::move(path)) {}
    // The destructor destroys the objects made here and forgets the file, so two holders of one
    // list would do both twice.
    FileObjects(const FileObjects&) = delete;
    FileObjects& operator=(const FileObjects&) = delete;
    // Destroys what was made (scene hierarchies from their roots) and forgets the file.
    ~FileObjects()
    {
        // Adopted objects belong to whoever built them: only their places are forgotten.
        std::erase_if(m_Objects, [](const Entry& entry) { return entry.adopted; });
        // Scene hierarchies go first, from their roots, because destroying a root takes its
        // children and components along. The second loop then meets only what is left, such as
        // assets and managers.
        for (const Entry& entry : m_Objects)
        {
            // Looked up by identifier at each step, since destroying an earlier root may have
            // freed this object already. A kept pointer would dangle, while the lookup gives null.
            Object* object = FindObjectInRegistry(entry.instanceID);
            if (object == nullptr || object->GetType() != &TypeOf::GameObject)
                continue;
            // A game object without a transform counts as a root here, because no parent will take
            // it along. A child is skipped, as its root's destruction covers it.
            const Transform* transform = static_cast<GameObject*>(object)->QueryTransform();
            if (transform == nullptr || transform->GetParent() == nullptr)
                DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
        }
        // Takes what belongs to no hierarchy. Entries whose objects were freed by the loop above
        // are found to be null and passed over.
        for (const Entry& entry : m_Objects)
        {
            if (Object* object = FindObjectInRegistry(entry.instanceID))
                DestroyAndFreeObjectNoUnbind(object);
        }
        // Done last, when the objects are gone, so that the same path can be used afresh by a
        // later FileObjects in this process. The result is dropped because a destructor has no one
        // to tell.
        static_cast<void>(GetPersistentManager().RemoveFileFromRemapper(m_Path));
    }

    // Null when the class cannot be produced.
    Object* Make(const TypeRecord* type, int64_t pathID)
    {
        // The identifier is derived from the path and the path id rather than drawn from a
        // counter. That ties the object to its place in the file, so that Reference can translate
        // the identifier back into a file index and the same path id.
        const int32_t instanceID = GetPersistentManager().GetInstanceIDFromPathAndFileID(m_Path, pathID);
        Object* object = Object::Produce(type, instanceID, kMemBaseObject, kCreateObjectDefault);
        if (object == nullptr)
            return nullptr;
        // This object's own fields are what Write stores, so they are put in their initial state
        // here. MakeStored leaves this out, because there the bytes come from elsewhere.
        object->Reset();
        // The entry keeps the identifier and no pointer, so that Write and the destructor notice
        // an object that was destroyed in the meantime.
        m_Objects.push_back({pathID, instanceID, false});
        return object;
    }

    // The cast is not checked: T has to be the class that `type` describes. A null result passes
    // through as null, so callers test for it.
    template <class T> T* Make(const TypeRecord* type, int64_t pathID) { return static_cast<T*>(Make(type, pathID)); }

    // An object made at run time (by a scene builder), written here at the path id with its class's own
    // transfer. False when the object has a place in a file already.
    [[nodiscard]] bool Adopt(Object& object, int64_t pathID, std::string& error)
    {
        // The object keeps the identifier it got at run time, and the persistent manager is told
        // that this identifier now means the given place in this file. References already held by
        // other objects therefore stay valid and are written as that place.
        if (!GetPersistentManager().AdoptObject(m_Path, pathID, object.GetInstanceID()))
        {
            // Names the class, the object and the bare file name, since the object came from a
            // scene builder and has no entry in the description to point at.
            error = std::string("the built ") + object.GetType()->className + " \"" + object.GetName() +
                    "\" cannot be placed in " + fs::path(m_Path).filename().string();
            return false;
        }
        // Marked as adopted, so the destructor drops the entry without destroying the object.
        m_Objects.push_back({pathID, object.GetInstanceID(), true});
        return true;
    }

    // An object whose stored body is given as bytes (from the writers of Tools/Serialize) instead of written by
    // its class: the object made here stands for it in references and in its game object, and gives the type
    // tree; its own fields are never written. Null when the class cannot be produced.
    Object* MakeStored(const TypeRecord* type, int64_t pathID, std::vector<uint8_t> body)
    {
        // The identifier is reserved in the same way as in Make, so references to this object
        // resolve alike whether its body comes from its class or from bytes.
        const int32_t instanceID = GetPersistentManager().GetInstanceIDFromPathAndFileID(m_Path, pathID);
        Object* object = Object::Produce(type, instanceID, kMemBaseObject, kCreateObjectDefault);
        if (object == nullptr)
            return nullptr;
        m_Objects.push_back({pathID, instanceID, false});
        // Keyed by instance, so that Write finds the bytes after it has sorted the entries. The
        // bytes must have the layout that the class's type tree describes, because both go into
        // the file together.
        m_StoredBodies.emplace(instanceID, std::move(body));
        return object;
    }

    // How this file refers to an object: (0, path id) in it, else (its external index, path id). False when
    // the object lies in a file this one has not been made to refer to.
    [[nodiscard]] bool Reference(int32_t instanceID, SerializedReference& out, std::string& error) const
    {
        // The persistent manager numbers files relative to the one being written. The active file
        // is switched to this one for the question and switched back before any return, so that a
        // failure cannot leave the wrong file active.
        PersistentManager& manager = GetPersistentManager();
        const int32_t previous = manager.SetActiveWritingNameSpace(manager.InsertPathName(m_Path, true));
        LocalSerializedObjectIdentifier local;
        manager.InstanceIDToLocalSerializedObjectIdentifier(instanceID, local);
        manager.SetActiveWritingNameSpace(previous);
        // Index 0 is this file and 1 to N are the registered externals. With two externals the
        // indices 0 to 2 pass and 3 is refused, because the written file would have no entry for
        // it. The cure is a ReferTo call for that file before the reference is asked for.
        if (local.localSerializedFileIndex < 0 ||
            local.localSerializedFileIndex > static_cast<int32_t>(m_Externals.size()))
        {
            error = "unexpected reference from " + m_Path;
            return false;
        }
        out = {local.localSerializedFileIndex, local.localIdentifierInFile};
        return true;
    }

    // The path serves both as the key in the persistent manager and as the place Write saves to.
    const std::string& GetPath() const { return m_Path; }

    // Every object made or adopted here, in the order made.
    std::vector<int32_t> GetInstanceIDs() const
    {
        // Write sorts the entries by path id, so a caller that asks after Write gets them in that
        // order.
        std::vector<int32_t> instanceIDs;
        for (const Entry& entry : m_Objects)
            instanceIDs.push_back(entry.instanceID);
        return instanceIDs;
    }

    // Every object made here, awoken as a scene load awakes what it read (one queue, in the engine's
    // group order).
    void AwakeAsLoaded() const
    {
        // The queue is filled with every living object before it runs, so that no object awakes
        // while others of the same file are still missing from the queue.
        AwakeFromLoadQueue queue(kMemTempAlloc);
        for (const Entry& entry : m_Objects)
        {
            if (Object* object = FindObjectInRegistry(entry.instanceID))
                queue.Add(*object);
        }
        queue.AwakeFromLoad(kDidLoadFromDisk, true);
    }

    // Makes `other` this file's next external reference, before any object is written, so that the
    // references into it are written as (that index, path id). Every file of the bundle lies in one
    // folder, where the player also opens it by its bare name.
    [[nodiscard]] bool ReferTo(const FileObjects& other, std::string& error)
    {
        return ReferTo(other.m_Path, fs::path(other.m_Path).filename().string(), error);
    }
    // The same for a file known by a path the player maps (the built-in resources), stored under that path.
    [[nodiscard]] bool ReferTo(const std::string& otherPath, const std::string& storedName, std::string& error)
    {
        // Asking for the local place of an object in the other file makes the persistent manager
        // hand out the next external index. The answer is then compared with the length of this
        // object's own list, which keeps both numberings in step.
        PersistentManager& manager = GetPersistentManager();
        const int32_t fileIndex = manager.InsertPathName(m_Path, true);
        const int32_t previous = manager.SetActiveWritingNameSpace(fileIndex);
        LocalSerializedObjectIdentifier local;
        // Path id 1 is just a probe. The object need not exist; what counts is the file index that
        // comes back with it.
        manager.InstanceIDToLocalSerializedObjectIdentifier(manager.GetInstanceIDFromPathAndFileID(otherPath, 1),
                                                            local);
        manager.SetActiveWritingNameSpace(previous);
        // With one external registered the new one must get index 2. Another value means that the
        // file was registered before or that the numbering went astray, and references would then
        // point into the wrong file. One file can therefore be made an external once.
        if (local.localSerializedFileIndex != static_cast<int32_t>(m_Externals.size()) + 1)
        {
            error = "unexpected reference from " + m_Path + " to " + otherPath;
            return false;
        }
        // The position in this list is the external's index minus one, which is the order Write
        // emits them in.
        m_Externals.push_back(storedName);
        return true;
    }

    // Sorts the entries, lists the externals, and walks the objects once. A type is registered
    // when the first object of its kind is met, and the body comes from the stored bytes where
    // there are some, else from the object's own transfer. Nothing reaches the disk before the
    // final WriteToFile.
    [[nodiscard]] bool Write(std::string& error)
    {
        SerializedFileWriter writer(kFormatVersion, false);
        writer.SetEngineVersion(kEngineVersionText);
        writer.SetHasTypeTrees(true);
        // Bodies are stored in rising path id whatever order they were made in, which matters when
        // stored and adopted objects are mixed. The member list itself is reordered.
        std::sort(m_Objects.begin(), m_Objects.end(),
                  [](const Entry& a, const Entry& b) { return a.pathID < b.pathID; });

        PersistentManager& manager = GetPersistentManager();
        const int32_t fileIndex = manager.InsertPathName(m_Path, true);
        // Emitted in the order of registration, so that the local indices already fixed by ReferTo
        // match the positions in the file's own list.
        for (const std::string& external : m_Externals)
        {
            const uint32_t noGuid[4] = {};
            writer.AddExternalReference(external.c_str(), noGuid, 0);
        }
        // The writer's types keep pointers to these trees until the file is written. A deque
        // leaves its elements in place when it grows at the end, whereas a vector would move them
        // and leave the pointers dangling.
        std::deque<TypeTree> trees;
        // A behaviour's layout depends on its script, so each script has a type of its own.
        std::map<std::pair<const TypeRecord*, int32_t>, uint32_t> typeIndices;
        // Counts the script references added so far, so that its value at each use is the position
        // of the reference just added. The first behaviour type gets 0, the second 1.
        int16_t scriptCount = 0;
        for (const Entry& entry : m_Objects)
        {
            // An object destroyed since it was made is left out, and its path id stays unused in
            // the file.
            Object* object = FindObjectInRegistry(entry.instanceID);
            if (object == nullptr)
                continue;
            const TypeRecord* type = object->GetType();
            // Zero for other classes, so that their objects share one type per class, while two
            // behaviours share a type when they have the same script.
            const int32_t script =
                type == &TypeOf::NovaBehaviour ? static_cast<NovaBehaviour*>(object)->GetScriptInstanceID() : 0;
            // The pair of class and script is the key. Two behaviours with different scripts give
            // two entries; ten lights give one.
            auto found = typeIndices.find({type, script});
            if (found == typeIndices.end())
            {
                TypeTree& tree = trees.emplace_back(kMemTypeTree);
                // The type tree and the script reference are both made while this file is the
                // active one, since the script has to be expressed as a local file index and path
                // id.
                const int32_t previous = manager.SetActiveWritingNameSpace(fileIndex);
                GenerateTypeTree(*object, tree, TransferFlags::FileIdentifiers);
                SerializedFileWriter::Type stored;
                stored.classID = type->persistentTypeID;
                stored.tree = &tree;
                // A behaviour whose script is 0 is stored without a script reference and keeps the
                // default script index of the type record.
                if (script != 0)
                {
                    // The script usually lies in another file, so the local index is that file's
                    // external index. That file has to be registered with ReferTo before Write is
                    // called.
                    LocalSerializedObjectIdentifier local;
                    manager.InstanceIDToLocalSerializedObjectIdentifier(script, local);
                    writer.AddScriptReference(local.localSerializedFileIndex, local.localIdentifierInFile);
                    stored.scriptIndex = scriptCount++;
                }
                manager.SetActiveWritingNameSpace(previous);
                found = typeIndices.emplace(std::make_pair(type, script), writer.AddType(stored)).first;
            }
            const auto stored = m_StoredBodies.find(entry.instanceID);
            if (stored != m_StoredBodies.end())
            {
                writer.AddObject(entry.pathID, found->second, stored->second.data(), stored->second.size());
                continue;
            }
            dynamic_array<uint8_t> data(kMemDefault);
            // The object's references are translated while it is written, so this file has to be
            // active for exactly that call, and the former one is put back at once.
            const int32_t previous = manager.SetActiveWritingNameSpace(fileIndex);
            WriteObjectToVector(*object, data, TransferFlags::FileIdentifiers);
            manager.SetActiveWritingNameSpace(previous);
            writer.AddObject(entry.pathID, found->second, data.data(), data.size());
        }
        // The one place where the disk can fail for a serialized file. The objects stay alive
        // after it, and their identifiers remain usable for files written later.
        if (!writer.WriteToFile(m_Path.c_str()))
        {
            error = "cannot write " + m_Path;
            return false;
        }
        return true;
    }

private:
    // One object's place in the file. The instance identifier leads to the object through the
    // registry, so an entry outlives its object without harm.
    struct Entry
    {
        int64_t pathID;
        int32_t instanceID;
        // True for objects built elsewhere, which the destructor must leave alone.
        bool adopted;
    };
    std::string m_Path;
    std::vector<Entry> m_Objects;
    std::vector<std::string> m_Externals;                   // bare file names, in local index order from 1
    // Holds bytes for the objects from MakeStored; an object without an entry here is written by
    // its class.
    std::map<int32_t, std::vector<uint8_t>> m_StoredBodies; // by instance
};

// An absent member succeeds and leaves `out` as it was, so the default of the description record
// stands. That holds for the other readers here too, which lets callers chain them with && and
// report the first mistake.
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
    // Copied with its length, so a text with a zero character inside keeps what follows it.
    out.assign(member->value.GetString(), member->value.GetStringLength());
    return true;
}

// Takes any JSON number, whole or not, and narrows it to float. Ranges are the business of the
// callers, who check after reading.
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

bool ReadMask(const rapidjson::Value& object, const char* name, uint32_t& out, std::string& error)
{
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd())
        return true;
    // Asks for an unsigned integer as written: -1, 1.5 and also 1.0 are refused, since the parser
    // keeps a number with a decimal point as a double.
    if (!member->value.IsUint())
    {
        error = std::string("\"") + name + "\" must be a whole number in 0..4294967295";
        return false;
    }
    out = member->value.GetUint();
    return true;
}

bool ReadBool(const rapidjson::Value& object, const char* name, bool& out, std::string& error)
{
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd())
        return true;
    // Strict on purpose of the format: 0, 1 and "true" are refused instead of being converted.
    if (!member->value.IsBool())
    {
        error = std::string("\"") + name + "\" must be true or false";
        return false;
    }
    out = member->value.GetBool();
    return true;
}

bool ReadVector(const rapidjson::Value& object, const char* name, float (&out)[3], std::string& error)
{
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd())
        return true;
    const rapidjson::Value& value = member->value;
    // The size is tested before the elements are touched, because indexing past the end of a JSON
    // array is an error in the library. An array of two or four numbers is refused as a whole.
    if (!value.IsArray() || value.Size() != 3 || !value[0].IsNumber() || !value[1].IsNumber() || !value[2].IsNumber())
    {
        error = std::string("\"") + name + "\" must be an array of three numbers";
        return false;
    }
    // Runs after the whole array has passed, so a mistake in the third element cannot leave a
    // half-changed vector.
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<float>(value[i].GetDouble());
    return true;
}

// Uses the stream's short form, so a limit reads as 256 in a message, where std::to_string would
// give 256.000000.
std::string FormatNumber(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// Script fields are kept as text because the parsed document dies at the end of ParseDescription,
// while the fields are applied much later, once the script objects exist.
std::string ToJSONText(const rapidjson::Value& value)
{
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    value.Accept(writer);
    return std::string(text.GetString(), text.GetSize());
}

// Checks shape only. Whether the script class exists is found out in MakeScript, and whether the
// fields fit it in ApplyFields, because neither can be known before the assemblies are open.
bool ReadComponents(const rapidjson::Value& list, std::vector<BundleWriter::ScriptComponentDescription>& out,
                    std::string& error)
{
    if (!list.IsArray())
    {
        error = "\"components\" must be an array";
        return false;
    }
    for (const rapidjson::Value& entry : list.GetArray())
    {
        if (!entry.IsObject())
        {
            error = "a component must be a JSON object";
            return false;
        }
        // The record is appended first and filled in place. After a failure the list holds a
        // partial record, so a caller gives up instead of using the list.
        BundleWriter::ScriptComponentDescription& component = out.emplace_back();
        if (!ReadString(entry, "script", component.script, error))
            return false;
        if (component.script.empty())
        {
            error = "a component needs a \"script\" (\"Namespace.Class\")";
            return false;
        }
        const auto enabled = entry.FindMember("enabled");
        if (enabled != entry.MemberEnd())
        {
            if (!enabled->value.IsBool())
            {
                error = "\"enabled\" must be true or false";
                return false;
            }
            component.enabled = enabled->value.GetBool();
        }
        const auto fields = entry.FindMember("fields");
        // An empty object rather than an empty text, because ApplyFields parses this and insists
        // on an object even when there is nothing to set.
        component.fields = "{}";
        if (fields != entry.MemberEnd())
        {
            if (!fields->value.IsObject())
            {
                error = "\"fields\" of " + component.script + " must be an object";
                return false;
            }
            component.fields = ToJSONText(fields->value);
        }
    }
    return true;
}

// A name from `names` (entry i standing for values[i]) into `out`.
template <size_t N>
bool ReadNamed(const rapidjson::Value& object, const char* name, const char* const (&names)[N],
               const int32_t (&values)[N], int32_t& out, std::string& error)
{
    // Walks the names and stores the value with the same index. The two arrays are parallel, so a
    // new name needs its value at the same position.
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd())
        return true;
    // Collects the names tried so far. When no name fits, the loop has passed them all and the
    // list is complete, as in: "type" must be one of "spot", "directional", "point".
    std::string allowed;
    for (size_t i = 0; i < N; ++i)
    {
        // A value that is not a string fails this test for each name, and so ends in the same
        // message as an unknown name.
        if (member->value.IsString() && std::string(member->value.GetString()) == names[i])
        {
            out = values[i];
            return true;
        }
        allowed += std::string(i == 0 ? "" : ", ") + "\"" + names[i] + "\"";
    }
    error = std::string("\"") + name + "\" must be one of " + allowed;
    return false;
}

// An array of N numbers, each within [low, high].
template <class T, size_t N>
bool ReadNumbers(const rapidjson::Value& object, const char* name, std::array<T, N>& out, double low, double high,
                 std::string& error)
{
    // Both limits are inclusive. For an integer T each element must also be written as an integer,
    // so 4 passes and 4.0 does not.
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd())
        return true;
    const rapidjson::Value& value = member->value;
    // `valid` is tested first in the loop condition, which stops the loop before an element of a
    // short array, or of a value that is no array, is looked at.
    bool valid = value.IsArray() && value.Size() == N;
    for (rapidjson::SizeType i = 0; valid && i < N; ++i)
        valid = value[i].IsNumber() && value[i].GetDouble() >= low && value[i].GetDouble() <= high &&
                (std::is_floating_point_v<T> || value[i].IsInt());
    if (!valid)
    {
        error = std::string("\"") + name + "\" must be an array of " + std::to_string(N) +
                (std::is_floating_point_v<T> ? " numbers" : " integers") + " from " + FormatNumber(low) + " to " +
                FormatNumber(high);
        return false;
    }
    // Copied in a second pass, so that `out` keeps its defaults if the check fails.
    for (rapidjson::SizeType i = 0; i < N; ++i)
        out[i] = static_cast<T>(value[i].GetDouble());
    return true;
}

// Three outcomes: false for a wrong type, true with a null `out` when the member is absent, and
// true with a pointer into the document. The pointer lives as long as the document does.
bool ReadMember(const rapidjson::Value& entry, const char* name, const rapidjson::Value*& out, std::string& error)
{
    out = nullptr;
    const auto member = entry.FindMember(name);
    if (member == entry.MemberEnd())
        return true;
    if (!member->value.IsObject())
    {
        error = std::string("\"") + name + "\" must be an object";
        return false;
    }
    out = &member->value;
    return true;
}

bool ReadAudioSource(const rapidjson::Value& entry, std::optional<BundleWriter::AudioSourceDescription>& out,
                     std::string& error)
{
    const rapidjson::Value* value = nullptr;
    if (!ReadMember(entry, "audioSource", value, error))
        return false;
    // No audio source was described. The optional stays empty, and SceneWriter::Add then makes no
    // component.
    if (value == nullptr)
        return true;
    // Starts from the defaults of the record, which the readers below override one by one where a
    // member is given.
    out = BundleWriter::AudioSourceDescription{};
    BundleWriter::AudioSourceDescription& source = *out;
    if (!ReadString(*value, "clip", source.clip, error) ||
        !ReadBool(*value, "playOnAwake", source.playOnAwake, error) || !ReadBool(*value, "loop", source.loop, error) ||
        !ReadFloat(*value, "volume", source.volume, error))
        return false;
    // Checks that a name is given. Whether a clip of that name exists is decided when
    // AddAudioSource looks it up among the clips made.
    if (source.clip.empty())
    {
        error = "an audio source needs a \"clip\"";
        return false;
    }
    return true;
}

bool ReadLight(const rapidjson::Value& entry, std::optional<BundleWriter::LightDescription>& out, std::string& error)
{
    const rapidjson::Value* value = nullptr;
    if (!ReadMember(entry, "light", value, error))
        return false;
    if (value == nullptr)
        return true;
    // Assigned, not emplaced: clang judges the nested description not default-constructible inside optional.
    out = BundleWriter::LightDescription{};
    BundleWriter::LightDescription& light = *out;
    static constexpr const char* kTypes[] = {"spot", "directional", "point"};
    // These numbers are stored in the light record unchanged, so their order is part of the file's
    // meaning and has to match kTypes entry by entry.
    static constexpr int32_t kTypeValues[] = {0, 1, 2};
    // Stops at the first reader that fails, which leaves that reader's message in `error`.
    return ReadNamed(*value, "type", kTypes, kTypeValues, light.type, error) &&
           ReadNumbers(*value, "color", light.color, 0.0, 1.0, error) &&
           ReadFloat(*value, "intensity", light.intensity, error) && ReadFloat(*value, "range", light.range, error) &&
           ReadFloat(*value, "spotAngle", light.spotAngle, error);
}

bool ReadCollider(const rapidjson::Value& entry, std::optional<BundleWriter::ColliderDescription>& out,
                  std::string& error)
{
    const rapidjson::Value* value = nullptr;
    if (!ReadMember(entry, "collider", value, error))
        return false;
    if (value == nullptr)
        return true;
    out = BundleWriter::ColliderDescription{};
    BundleWriter::ColliderDescription& collider = *out;
    static constexpr const char* kTypes[] = {"box", "sphere", "capsule"};
    // AddCollider uses the value as an index into its table of collider classes, so the values
    // must stay 0, 1 and 2 in the order box, sphere, capsule.
    static constexpr int32_t kTypeValues[] = {0, 1, 2};
    static constexpr const char* kAxes[] = {"x", "y", "z"};
    static constexpr int32_t kAxisValues[] = {0, 1, 2};
    constexpr double kLargest = 1e9;
    // Members that the chosen shape does not use are still checked but have no effect: a box with
    // a "radius" passes, and AddCollider ignores it.
    return ReadNamed(*value, "type", kTypes, kTypeValues, collider.type, error) &&
           ReadNumbers(*value, "size", collider.size, -kLargest, kLargest, error) &&
           ReadNumbers(*value, "center", collider.center, -kLargest, kLargest, error) &&
           ReadFloat(*value, "radius", collider.radius, error) && ReadFloat(*value, "height", collider.height, error) &&
           ReadNamed(*value, "direction", kAxes, kAxisValues, collider.direction, error) &&
           ReadBool(*value, "isTrigger", collider.isTrigger, error);
}

// Appends to `out`, so entries already there stay. An absent list adds nothing, and an empty array
// is accepted.
bool ReadStringList(const rapidjson::Value& object, const char* name, std::vector<std::string>& out, std::string& error)
{
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd())
        return true;
    bool valid = member->value.IsArray();
    // The whole array is checked before anything is appended, so a number among the strings leaves
    // `out` untouched.
    for (rapidjson::SizeType i = 0; valid && i < member->value.Size(); ++i)
        valid = member->value[i].IsString();
    if (!valid)
    {
        error = std::string("\"") + name + "\" must be an array of strings";
        return false;
    }
    for (const rapidjson::Value& text : member->value.GetArray())
        out.emplace_back(text.GetString(), text.GetStringLength());
    return true;
}

bool ReadMeshRenderer(const rapidjson::Value& entry, std::optional<BundleWriter::MeshRendererDescription>& out,
                      std::string& error)
{
    const rapidjson::Value* value = nullptr;
    if (!ReadMember(entry, "meshRenderer", value, error))
        return false;
    if (value == nullptr)
        return true;
    // An object without materials is accepted here. The names are resolved against the scene's
    // materials in AddRenderingComponents, and the mesh name against the built-in meshes there
    // too.
    BundleWriter::MeshRendererDescription& renderer = out.emplace();
    if (!ReadString(*value, "mesh", renderer.mesh, error) ||
        !ReadStringList(*value, "materials", renderer.materials, error))
        return false;
    if (renderer.mesh.empty())
    {
        error = "a mesh renderer needs a \"mesh\" (a built-in mesh such as \"Cube.fbx\")";
        return false;
    }
    return true;
}

bool ReadParticleSystem(const rapidjson::Value& entry, std::optional<BundleWriter::ParticleSystemDescription>& out,
                        std::string& error)
{
    const rapidjson::Value* value = nullptr;
    if (!ReadMember(entry, "particleSystem", value, error))
        return false;
    if (value == nullptr)
        return true;
    out = BundleWriter::ParticleSystemDescription{};
    BundleWriter::ParticleSystemDescription& system = *out;
    static const char* const kShapes[] = {"sphere", "cone"};
    // Parallel to kShapes: "cone" is stored as 4, not 1. The number goes straight into the
    // particle record's shape type.
    static const int32_t kShapeTypes[] = {0, 4};
    // Slot 0 starts with the record's default limit, slot 1 with no burst. Both are written back
    // after the loop, so absent members keep these starting values.
    std::array<double, 2> counts{double(system.maxParticles), 0.0};
    if (!ReadString(*value, "material", system.material, error) ||
        !ReadFloat(*value, "duration", system.duration, error) || !ReadBool(*value, "looping", system.looping, error) ||
        !ReadBool(*value, "playOnAwake", system.playOnAwake, error) ||
        !ReadFloat(*value, "startLifetime", system.startLifetime, error) ||
        !ReadFloat(*value, "startSpeed", system.startSpeed, error) ||
        !ReadFloat(*value, "startSize", system.startSize, error) ||
        !ReadNumbers(*value, "startColor", system.startColor, 0.0, 1.0, error) ||
        !ReadFloat(*value, "gravity", system.gravity, error) || !ReadFloat(*value, "rate", system.rate, error) ||
        !ReadFloat(*value, "radius", system.radius, error) ||
        !ReadNamed(*value, "shape", kShapes, kShapeTypes, system.shape, error))
        return false;
    // Reads both whole-number members with one check. The second element of each pair is the slot
    // in `counts` that receives the number.
    for (const auto& [name, slot] : {std::pair{"maxParticles", 0}, {"burst", 1}})
    {
        const auto count = value->FindMember(name);
        if (count == value->MemberEnd())
            continue;
        // The integer test comes first, since asking a JSON value of another type for its integer
        // is an error in the library.
        if (!count->value.IsInt() || count->value.GetInt() < 0 || count->value.GetInt() > 100000)
        {
            error = std::string("\"") + name + "\" must be an integer from 0 to 100000";
            return false;
        }
        counts[size_t(slot)] = count->value.GetInt();
    }
    // The counts lie within 0 to 100000 at this point or are the defaults, so the conversion from
    // double loses nothing.
    system.maxParticles = static_cast<int32_t>(counts[0]);
    system.burst = static_cast<int32_t>(counts[1]);
    if (system.material.empty())
    {
        error = "a particle system needs a \"material\"";
        return false;
    }
    return true;
}

bool ReadTrailRenderer(const rapidjson::Value& entry, std::optional<BundleWriter::TrailRendererDescription>& out,
                       std::string& error)
{
    const rapidjson::Value* value = nullptr;
    if (!ReadMember(entry, "trailRenderer", value, error))
        return false;
    if (value == nullptr)
        return true;
    // Filled with defaults first, so a description that names a material alone is complete.
    out = BundleWriter::TrailRendererDescription{};
    BundleWriter::TrailRendererDescription& trail = *out;
    if (!ReadString(*value, "material", trail.material, error) || !ReadFloat(*value, "time", trail.time, error) ||
        !ReadFloat(*value, "width", trail.width, error) ||
        !ReadFloat(*value, "minVertexDistance", trail.minVertexDistance, error) ||
        !ReadBool(*value, "autodestruct", trail.autodestruct, error))
        return false;
    // The material is the one required member. Its existence is checked in AddTrailRenderer, when
    // the materials of the scene are known.
    if (trail.material.empty())
    {
        error = "a trail renderer needs a \"material\"";
        return false;
    }
    return true;
}

bool ReadGUITexture(const rapidjson::Value& entry, std::optional<BundleWriter::GUITextureDescription>& out,
                    std::string& error)
{
    const rapidjson::Value* value = nullptr;
    if (!ReadMember(entry, "guiTexture", value, error))
        return false;
    if (value == nullptr)
        return true;
    out = BundleWriter::GUITextureDescription{};
    BundleWriter::GUITextureDescription& texture = *out;
    constexpr double kLimit = 1e6;
    // The four border numbers are taken as left, right, top and bottom by AddRenderingComponents.
    // This reader merely checks that each lies within 0 to 4096.
    if (!ReadString(*value, "texture", texture.texture, error) ||
        !ReadNumbers(*value, "color", texture.color, 0.0, 1.0, error) ||
        !ReadNumbers(*value, "pixelInset", texture.pixelInset, -kLimit, kLimit, error) ||
        !ReadNumbers(*value, "border", texture.border, 0.0, 4096.0, error))
        return false;
    if (texture.texture.empty())
    {
        error = "a GUI texture needs a \"texture\" (one of the description's \"textures\")";
        return false;
    }
    return true;
}

// "rrggbbaa" (hexadecimal, either case) into four bytes.
bool ParseTexel(const rapidjson::Value& value, uint8_t* out)
{
    // Exactly eight digits, so a colour without alpha such as "ff8000" is refused. "ff8000ff"
    // gives the bytes 255, 128, 0, 255.
    if (!value.IsString() || value.GetStringLength() != 8)
        return false;
    for (int i = 0; i < 4; ++i)
    {
        unsigned byte = 0;
        for (int j = 0; j < 2; ++j)
        {
            const char c = value.GetString()[2 * i + j];
            // Gives the digit's value or -1. For 'B' the third branch yields 'B' - 'A' + 10 = 11.
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            // Stops at once, which may leave the first bytes of the texel written. The caller
            // refuses the whole texture then, so the partial texel is not used.
            if (digit < 0)
                return false;
            // Shifts the first digit up by one hexadecimal place: "8f" becomes 8 * 16 + 15 = 143.
            byte = byte * 16 + static_cast<unsigned>(digit);
        }
        out[i] = static_cast<uint8_t>(byte);
    }
    return true;
}

// Limits a texture to 256 by 256 texels, or 262,144 bytes of four channels. It also bounds the
// sprites' rectangles, borders and pivots, which are given relative to such textures.
constexpr int kMaximumTextureSide = 256;

// An optional "size": [width, height] draws the texels larger, each taking the cells nearest to it, so a
// picture the game reads pixel by pixel at a fixed size (a flag template) is described in a few texels.
bool ScaleTexture(const rapidjson::Value& entry, BundleWriter::TextureDescription& texture, std::string& error)
{
    std::array<int32_t, 2> size{texture.width, texture.height};
    if (!ReadNumbers(entry, "size", size, 1.0, double(kMaximumTextureSide), error))
        return false;
    // An absent "size" leaves the starting values, which are the texture's own, so it ends here
    // without a copy.
    if (size[0] == texture.width && size[1] == texture.height)
        return true;
    // Filled beside the old pixels, which are still read while the loops run.
    std::vector<uint8_t> scaled(static_cast<size_t>(size[0]) * static_cast<size_t>(size[1]) * 4);
    for (int32_t y = 0; y < size[1]; ++y)
    {
        // Integer division picks the source row. Scaling 2 rows to 6 takes source row 0 for rows 0
        // to 2 and row 1 for rows 3 to 5. The result stays below the old height because y is below
        // the new one.
        const int32_t sourceY = y * texture.height / size[1];
        for (int32_t x = 0; x < size[0]; ++x)
        {
            // The same rule for columns. A "size" below the texel count drops texels instead: 4
            // columns to 2 keep columns 0 and 2.
            const int32_t sourceX = x * texture.width / size[0];
            std::copy_n(&texture.pixels[(static_cast<size_t>(sourceY) * texture.width + sourceX) * 4], 4,
                        &scaled[(static_cast<size_t>(y) * size[0] + x) * 4]);
        }
    }
    // Width, height and pixels change together, since later steps rely on the buffer holding width
    // * height * 4 bytes.
    texture.width = size[0];
    texture.height = size[1];
    texture.pixels = std::move(scaled);
    return true;
}

// {"name", "pixels": [[texel, ...] per row, top row first], "filterMode", "wrapMode", "size", "readable"}.
bool ReadTexture(const rapidjson::Value& entry, BundleWriter::TextureDescription& texture, std::string& error)
{
    static constexpr const char* kFilters[] = {"point", "bilinear", "trilinear"};
    static constexpr int32_t kFilterValues[] = {0, 1, 2};
    static constexpr const char* kWraps[] = {"repeat", "clamp"};
    static constexpr int32_t kWrapValues[] = {0, 1};
    if (!entry.IsObject())
    {
        error = "a texture must be a JSON object";
        return false;
    }
    // These come before the pixels so that the name is known for the messages about them.
    if (!ReadString(entry, "name", texture.name, error) ||
        !ReadNamed(entry, "filterMode", kFilters, kFilterValues, texture.filterMode, error) ||
        !ReadNamed(entry, "wrapMode", kWraps, kWrapValues, texture.wrapMode, error) ||
        !ReadBool(entry, "readable", texture.readable, error))
        return false;
    const auto pixels = entry.FindMember("pixels");
    // Built once, because three different checks below report the same rule about the shape of the
    // pixel array.
    const std::string shape = "the \"pixels\" of texture \"" + texture.name + "\" must be 1 to " +
                              std::to_string(kMaximumTextureSide) + " rows of equally many \"rrggbbaa\" texels";
    // The name is required because sprites, terrains and script fields refer to a texture by it,
    // and the maps of made textures use it as their key.
    if (texture.name.empty() || pixels == entry.MemberEnd())
    {
        error = "a texture needs a \"name\" and \"pixels\"";
        return false;
    }
    const rapidjson::Value& rows = pixels->value;
    // The first row sets the width. It is tested for being a non-empty array before its size is
    // used, and the sides are limited here so that the multiplication below stays small.
    if (!rows.IsArray() || rows.Empty() || rows.Size() > kMaximumTextureSide || !rows[0].IsArray() || rows[0].Empty() ||
        rows[0].Size() > kMaximumTextureSide)
    {
        error = shape;
        return false;
    }
    texture.width = static_cast<int32_t>(rows[0].Size());
    texture.height = static_cast<int32_t>(rows.Size());
    texture.pixels.resize(static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4);
    for (rapidjson::SizeType row = 0; row < rows.Size(); ++row)
    {
        const rapidjson::Value& texels = rows[row];
        // Each further row must be as long as the first, so a ragged picture is refused rather
        // than padded.
        if (!texels.IsArray() || texels.Size() != rows[0].Size())
        {
            error = shape;
            return false;
        }
        // Stored bottom row first.
        const size_t stored = static_cast<size_t>(texture.height - 1 - static_cast<int32_t>(row));
        // `stored` runs against the row number: in a picture of four rows, the first described row
        // goes to stored row 3 and the last to row 0.
        for (rapidjson::SizeType x = 0; x < texels.Size(); ++x)
        {
            if (!ParseTexel(texels[x], &texture.pixels[(stored * static_cast<size_t>(texture.width) + x) * 4]))
            {
                error = shape;
                return false;
            }
        }
    }
    // Comes last because it works on the finished texel buffer and replaces width, height and
    // pixels.
    return ScaleTexture(entry, texture, error);
}

bool ReadSplashLogos(const rapidjson::Value& document, std::vector<BundleWriter::SplashLogoDescription>& out,
                     std::string& error)
{
    // The logos stay in the order given, which is the order WriteSplashLogos lists them in the
    // player settings.
    const auto member = document.FindMember("splashLogos");
    if (member == document.MemberEnd())
        return true;
    if (!member->value.IsArray())
    {
        error = "\"splashLogos\" must be an array";
        return false;
    }
    for (const rapidjson::Value& entry : member->value.GetArray())
    {
        if (!entry.IsObject())
        {
            error = "a splash logo must be a JSON object";
            return false;
        }
        BundleWriter::SplashLogoDescription& logo = out.emplace_back();
        if (!ReadString(entry, "sprite", logo.sprite, error) || !ReadFloat(entry, "duration", logo.duration, error))
            return false;
        // The finiteness test is needed because a huge JSON number can become infinite when
        // narrowed to float, and infinity would pass the test for a negative duration.
        if (logo.sprite.empty() || !std::isfinite(logo.duration) || logo.duration < 0.0f)
        {
            error = "a splash logo needs a \"sprite\" and a \"duration\" of 0 seconds or more";
            return false;
        }
    }
    return true;
}

bool ReadSprite(const rapidjson::Value& entry, BundleWriter::SpriteDescription& sprite, std::string& error)
{
    static constexpr const char* kMeshTypes[] = {"fullRect", "tight"};
    // The engine's own constants are used here, since the value is handed to Sprite::Initialize as
    // the mesh type.
    static constexpr int32_t kMeshTypeValues[] = {Sprite::kSpriteMeshRect, Sprite::kSpriteMeshOutline};
    constexpr double kLargestExtrude = 32.0;
    if (!entry.IsObject())
    {
        error = "a sprite must be a JSON object";
        return false;
    }
    if (!ReadString(entry, "name", sprite.name, error) || !ReadString(entry, "texture", sprite.texture, error) ||
        !ReadNumbers(entry, "pivot", sprite.pivot, -kMaximumTextureSide, kMaximumTextureSide, error) ||
        !ReadFloat(entry, "pixelsPerUnit", sprite.pixelsPerUnit, error) ||
        !ReadNumbers(entry, "border", sprite.border, 0.0, kMaximumTextureSide, error) ||
        !ReadNamed(entry, "meshType", kMeshTypes, kMeshTypeValues, sprite.meshType, error))
        return false;
    const auto extrudeMember = entry.FindMember("extrude");
    if (extrudeMember != entry.MemberEnd())
    {
        const rapidjson::Value& value = extrudeMember->value;
        // The integer test guards the calls that follow it. An absent "extrude" skips the block
        // and keeps the default.
        if (!value.IsInt() || value.GetInt() < 0 || value.GetInt() > kLargestExtrude)
        {
            error = "\"extrude\" must be an integer from 0 to 32";
            return false;
        }
        sprite.extrude = static_cast<uint32_t>(value.GetInt());
    }
    // The rectangle stays unset when it is not given, and WriteSceneSprites then takes the whole
    // texture. Only there is the texture's size known, so that is also where a rectangle reaching
    // beyond it is refused.
    if (entry.HasMember("rect"))
    {
        // Read into a local first, so that the optional is set only by a rectangle that passed its
        // check.
        std::array<float, 4> rect{};
        if (!ReadNumbers(entry, "rect", rect, 0.0, kMaximumTextureSide, error))
            return false;
        sprite.rect = rect;
    }
    if (sprite.name.empty() || sprite.texture.empty())
    {
        error = "a sprite needs a \"name\" and a \"texture\"";
        return false;
    }
    // Written as the negation of the wanted condition, so a value that compares false with
    // everything, such as NaN, is refused along with zero and negatives.
    if (!(sprite.pixelsPerUnit > 0.0f))
    {
        error = "sprite \"" + sprite.name + "\" needs a positive \"pixelsPerUnit\"";
        return false;
    }
    return true;
}

bool ReadMaterial(const rapidjson::Value& entry, BundleWriter::MaterialDescription& material, std::string& error)
{
    if (!entry.IsObject())
    {
        error = "a material must be a JSON object";
        return false;
    }
    // The shader name may be missing at this point. FindBuiltinShader reports it when the material
    // is written, with the material's name in the message.
    if (!ReadString(entry, "name", material.name, error) || !ReadString(entry, "shader", material.shader, error) ||
        !ReadNumbers(entry, "color", material.color, 0.0, 1.0, error))
        return false;
    if (material.name.empty())
    {
        error = "a material needs a \"name\"";
        return false;
    }
    return true;
}

bool ReadTreeWind(const rapidjson::Value& entry, BundleWriter::TreeWindDescription& wind, std::string& error)
{
    if (!entry.IsObject())
    {
        error = "a tree wind must be a JSON object";
        return false;
    }
    if (!ReadString(entry, "name", wind.name, error) || !ReadFloat(entry, "gustChance", wind.gustChance, error))
        return false;
    if (wind.name.empty())
    {
        error = "a tree wind needs a \"name\"";
        return false;
    }
    // The range test is written as what must hold and then negated, which makes it refuse NaN as
    // well as values outside 0 to 100.
    if (!(wind.gustChance >= 0.0f && wind.gustChance <= 100.0f))
    {
        error = "tree wind \"" + wind.name + "\" needs a \"gustChance\" in 0..100";
        return false;
    }
    return true;
}

bool ReadTerrain(const rapidjson::Value& entry, BundleWriter::TerrainDescription& terrain, std::string& error)
{
    if (!entry.IsObject())
    {
        error = "a terrain must be a JSON object";
        return false;
    }
    // Read as a float through the common reader and converted to a whole number after the checks.
    // Starting from the record's default keeps that default when the member is absent.
    float hills = static_cast<float>(terrain.hills);
    if (!ReadString(entry, "name", terrain.name, error) ||
        !ReadFloat(entry, "sampleSpacing", terrain.sampleSpacing, error) ||
        !ReadFloat(entry, "height", terrain.height, error) || !ReadFloat(entry, "hills", hills, error) ||
        !ReadStringList(entry, "layers", terrain.layers, error) ||
        !ReadString(entry, "alphamap", terrain.alphamap, error) || !ReadString(entry, "grass", terrain.grass, error))
        return false;
    float perCell = static_cast<float>(terrain.grassPerCell);
    if (!ReadFloat(entry, "grassPerCell", perCell, error))
        return false;
    // The range is tested first, so the conversion to an integer happens only for values that fit.
    // 2.5 becomes 2, differs from the original, and is refused; 3 passes.
    if (!(perCell >= 1.0f && perCell <= 16.0f) || perCell != static_cast<float>(static_cast<int32_t>(perCell)))
    {
        error = "terrain \"" + terrain.name + "\" needs a whole \"grassPerCell\" in 1..16";
        return false;
    }
    // At most 16 after the check above, which lets WriteSceneTerrains store it in a single byte.
    terrain.grassPerCell = static_cast<int32_t>(perCell);
    if (terrain.name.empty())
    {
        error = "a terrain needs a \"name\"";
        return false;
    }
    // Written as inside tests so that NaN is refused too.
    if (!(terrain.sampleSpacing > 0.0f && terrain.sampleSpacing <= 1000.0f) ||
        !(terrain.height > 0.0f && terrain.height <= 10000.0f) || !(hills >= 0.0f && hills <= 16.0f) ||
        hills != static_cast<float>(static_cast<int32_t>(hills)))
    {
        error = "terrain \"" + terrain.name +
                "\" needs a \"sampleSpacing\" in (0, 1000], a \"height\" in (0, 10000] and whole \"hills\" in 0..16";
        return false;
    }
    // Known to be whole and within 0 to 16, so nothing is cut off. Zero is allowed and gives flat
    // ground at the floor height.
    terrain.hills = static_cast<int32_t>(hills);
    // One alphamap holds four layers' weights.
    if (terrain.layers.size() > 4)
    {
        error = "terrain \"" + terrain.name + "\" has more than four \"layers\"";
        return false;
    }
    return true;
}

bool ReadRenderSettings(const rapidjson::Value& value, BundleWriter::RenderSettingsDescription& settings,
                        std::string& error)
{
    static constexpr const char* kModes[] = {"skybox", "trilight", "flat"};
    // Parallel to kModes. "flat" is stored as 3, so the values are not simply the positions of the
    // names.
    static constexpr int32_t kModeValues[] = {0, 1, 3};
    if (!value.IsObject())
    {
        error = "\"renderSettings\" must be an object";
        return false;
    }
    return ReadNamed(value, "ambientMode", kModes, kModeValues, settings.ambientMode, error) &&
           ReadNumbers(value, "ambientSkyColor", settings.ambientSkyColor, 0.0, 1.0, error) &&
           ReadFloat(value, "ambientIntensity", settings.ambientIntensity, error);
}

bool ReadShaderVariant(const rapidjson::Value& entry, BundleWriter::ShaderVariantDescription& variant,
                       std::string& error)
{
    if (!entry.IsObject())
    {
        error = "a preloaded shader variant must be a JSON object";
        return false;
    }
    // The pass type assumed when none is given. It is looked up by name like a given one, so the
    // default follows the engine's numbering.
    std::string passType = "Always";
    if (!ReadString(entry, "shader", variant.shader, error) || !ReadString(entry, "passType", passType, error) ||
        !ReadStringList(entry, "keywords", variant.keywords, error))
        return false;
    if (variant.shader.empty())
    {
        error = "a preloaded shader variant needs a \"shader\"";
        return false;
    }
    // A negative result means that the engine knows no light mode of this name; otherwise the
    // number is what the collection's record stores.
    variant.passType = ShaderLab::FindLightMode(passType);
    if (variant.passType < 0)
    {
        error = "\"passType\" \"" + passType + "\" names no light mode";
        return false;
    }
    return true;
}

bool ReadShaderVariantCollection(const rapidjson::Value& entry,
                                 BundleWriter::ShaderVariantCollectionDescription& collection, std::string& error)
{
    if (!entry.IsObject())
    {
        error = "a preloaded shader collection must be a JSON object";
        return false;
    }
    if (!ReadString(entry, "name", collection.name, error))
        return false;
    if (collection.name.empty())
    {
        error = "a preloaded shader collection needs a \"name\"";
        return false;
    }
    const auto variants = entry.FindMember("variants");
    // A collection without variants is accepted and written with an empty shader list.
    if (variants == entry.MemberEnd())
        return true;
    if (!variants->value.IsArray())
    {
        error = "\"variants\" must be an array";
        return false;
    }
    for (const rapidjson::Value& variant : variants->value.GetArray())
    {
        // The record is appended in the argument itself, so the list has an entry for each variant
        // tried, including one that then fails.
        if (!ReadShaderVariant(variant, collection.variants.emplace_back(), error))
            return false;
    }
    return true;
}

bool ReadAudioClip(const rapidjson::Value& entry, BundleWriter::AudioClipDescription& clip, std::string& error)
{
    if (!entry.IsObject())
    {
        error = "an audio clip must be a JSON object";
        return false;
    }
    if (!ReadString(entry, "name", clip.name, error) || !ReadFloat(entry, "tone", clip.tone, error) ||
        !ReadFloat(entry, "seconds", clip.seconds, error))
        return false;
    // Both limits are written as conditions to hold. Zero seconds would give a clip without
    // samples, and a tone of 11025 Hz or more cannot be represented at the sample rate.
    if (clip.name.empty() || !(clip.seconds > 0.0f && clip.seconds <= kMaximumAudioClipSeconds) ||
        !(clip.tone > 0.0f && clip.tone < 0.5f * float(kAudioClipFrequency)))
    {
        error = "an audio clip needs a \"name\", \"seconds\" in (0, " + std::to_string(int(kMaximumAudioClipSeconds)) +
                "] and a \"tone\" below " + std::to_string(kAudioClipFrequency / 2) + " Hz";
        return false;
    }
    return true;
}

// A key is [time, value] (flat) or [time, value, in slope, out slope].
bool ReadAnimationKey(const rapidjson::Value& key, std::array<float, 4>& out)
{
    // The size is limited to two or four, so three numbers, a slope given on one side alone, are
    // refused.
    if (!key.IsArray() || (key.Size() != 2 && key.Size() != 4))
        return false;
    // Both slopes start at zero, so the short form gives a flat tangent on either side of the key.
    out = {0.0f, 0.0f, 0.0f, 0.0f};
    for (rapidjson::SizeType i = 0; i < key.Size(); ++i)
    {
        if (!key[i].IsNumber())
            return false;
        out[i] = static_cast<float>(key[i].GetDouble());
    }
    // A time or value too large for a float becomes infinite when it is narrowed, and such a key
    // is refused here.
    return std::isfinite(out[0]) && std::isfinite(out[1]);
}

bool ReadAnimationClip(const rapidjson::Value& entry, BundleWriter::AnimationClipDescription& clip, std::string& error)
{
    if (!entry.IsObject())
    {
        error = "an animation clip must be a JSON object";
        return false;
    }
    // Read through the float reader and cut to a whole number afterwards, as the record stores an
    // integer.
    float wrapMode = 0.0f;
    if (!ReadString(entry, "name", clip.name, error) || !ReadFloat(entry, "wrapMode", wrapMode, error) ||
        !ReadFloat(entry, "sampleRate", clip.sampleRate, error))
        return false;
    clip.wrapMode = static_cast<int32_t>(wrapMode);
    if (clip.name.empty() || !(clip.sampleRate > 0.0f))
    {
        error = "an animation clip needs a \"name\" and a positive \"sampleRate\"";
        return false;
    }
    const auto curves = entry.FindMember("floatCurves");
    if (curves != entry.MemberEnd())
    {
        if (!curves->value.IsArray())
        {
            error = "\"floatCurves\" must be an array";
            return false;
        }
        for (const rapidjson::Value& value : curves->value.GetArray())
        {
            // The curve is appended before it is read, and the reference stays valid because the
            // list does not grow again before the next round.
            BundleWriter::AnimationClipDescription::Curve& curve = clip.floatCurves.emplace_back();
            float classID = 0.0f;
            // `error` stays empty when the value is no object, because then no reader has run. The
            // test inside the block uses that to tell this case from a reader's own message.
            if (!value.IsObject() || !ReadString(value, "path", curve.path, error) ||
                !ReadString(value, "attribute", curve.attribute, error) || !ReadFloat(value, "classID", classID, error))
            {
                if (error.empty())
                    error = "a float curve must be a JSON object";
                return false;
            }
            curve.classID = static_cast<int32_t>(classID);
            const auto keys = value.FindMember("keys");
            if (curve.attribute.empty() || keys == value.MemberEnd() || !keys->value.IsArray())
            {
                error = "a float curve needs an \"attribute\" and its \"keys\"";
                return false;
            }
            for (const rapidjson::Value& key : keys->value.GetArray())
            {
                // Key times must rise strictly, so two keys at the same time are refused. The
                // comparison is made from the second key on, with the one appended just before.
                if (!ReadAnimationKey(key, curve.keys.emplace_back()) ||
                    (curve.keys.size() > 1 && !(curve.keys[curve.keys.size() - 2][0] < curve.keys.back()[0])))
                {
                    error = "a curve key is [time, value] or [time, value, in slope, out slope], in rising time";
                    return false;
                }
            }
        }
    }
    const auto events = entry.FindMember("events");
    if (events != entry.MemberEnd())
    {
        if (!events->value.IsArray())
        {
            error = "\"events\" must be an array";
            return false;
        }
        for (const rapidjson::Value& value : events->value.GetArray())
        {
            // Appended first, so that the order test further down can compare it with the entry
            // before it in the same list. There, equal times pass; only a step back in time is
            // refused.
            BundleWriter::AnimationClipDescription::Event& event = clip.events.emplace_back();
            if (!value.IsObject() || !ReadFloat(value, "time", event.time, error) ||
                !ReadString(value, "function", event.function, error) || !ReadString(value, "data", event.data, error))
            {
                if (error.empty())
                    error = "an animation event must be a JSON object";
                return false;
            }
            // Events fire by walking the list in order, so it must be in time order.
            if (event.function.empty() ||
                (clip.events.size() > 1 && clip.events[clip.events.size() - 2].time > event.time))
            {
                error = "an animation event needs a \"function\", and the events must be in time order";
                return false;
            }
        }
    }
    return true;
}

// {"name", "parameters": [{"name", "type": "float"|"int"|"bool"|"trigger", "default"}], "layers": [{"name",
// "weight", "additive", "states": [{"name", "speed", "loop", "clips": [INDEX...], "thresholds", "blendParameter",
// "transitions": [{"to", "duration", "exitTime", "conditions": [{"mode", "parameter", "threshold"}]}]}]}]}.
bool ReadAnimatorCondition(const rapidjson::Value& entry, AnimatorConditionDescription& condition, std::string& error)
{
    static const char* const kModes[] = {"if", "ifNot", "greater", "less", "equals", "notEqual"};
    // Parallel to kModes, with 5 left out: "equals" is 6 and "notEqual" 7. The number is stored as
    // the condition's mode.
    static const int32_t kModeValues[] = {1, 2, 3, 4, 6, 7};
    // A condition without a "mode" is read as "if".
    int32_t mode = 1;
    if (!entry.IsObject() || !ReadNamed(entry, "mode", kModes, kModeValues, mode, error) ||
        !ReadString(entry, "parameter", condition.parameter, error) ||
        !ReadFloat(entry, "threshold", condition.threshold, error))
    {
        if (error.empty())
            error = "a condition must be a JSON object";
        return false;
    }
    condition.mode = static_cast<uint32_t>(mode);
    return true;
}

bool ReadAnimatorTransition(const rapidjson::Value& entry, const std::vector<AnimatorStateDescription>& states,
                            AnimatorTransitionDescription& transition, std::string& error)
{
    if (!entry.IsObject())
    {
        error = "a transition must be a JSON object";
        return false;
    }
    if (!ReadString(entry, "to", transition.destination, error) ||
        !ReadFloat(entry, "duration", transition.duration, error))
        return false;
    // The presence of the member is what turns the exit time on, so an "exitTime" of 0 differs
    // from none at all.
    if (entry.HasMember("exitTime"))
    {
        transition.hasExitTime = true;
        if (!ReadFloat(entry, "exitTime", transition.exitTime, error))
            return false;
    }
    // The destination must be a state of the same layer, so `states` has to be the complete list.
    // ReadAnimatorLayer reads all states before the first transition for this reason, which also
    // lets a state lead to a later one.
    bool known = false;
    for (const AnimatorStateDescription& state : states)
        known = known || state.name == transition.destination;
    if (!known)
    {
        error = "a transition leads to \"" + transition.destination + "\", which is no state of its layer";
        return false;
    }
    const auto conditions = entry.FindMember("conditions");
    if (conditions == entry.MemberEnd())
        return true;
    if (!conditions->value.IsArray())
    {
        error = "\"conditions\" must be an array";
        return false;
    }
    for (const rapidjson::Value& condition : conditions->value.GetArray())
    {
        if (!ReadAnimatorCondition(condition, transition.conditions.emplace_back(), error))
            return false;
    }
    return true;
}

bool ReadAnimatorState(const rapidjson::Value& entry, AnimatorStateDescription& state, std::string& error)
{
    if (!entry.IsObject())
    {
        error = "a state must be a JSON object";
        return false;
    }
    if (!ReadString(entry, "name", state.name, error) || !ReadFloat(entry, "speed", state.speed, error) ||
        !ReadBool(entry, "loop", state.loop, error) ||
        !ReadString(entry, "blendParameter", state.blendParameter, error))
        return false;
    // A state may have no clips. Indices are taken as unsigned integers, so a negative one is
    // refused by the type test.
    const auto clips = entry.FindMember("clips");
    if (clips != entry.MemberEnd())
    {
        if (!clips->value.IsArray())
        {
            error = "\"clips\" must be an array of clip indices";
            return false;
        }
        for (const rapidjson::Value& clip : clips->value.GetArray())
        {
            if (!clip.IsUint())
            {
                error = "\"clips\" must be an array of clip indices";
                return false;
            }
            state.clips.push_back(clip.GetUint());
        }
    }
    const auto thresholds = entry.FindMember("thresholds");
    if (thresholds != entry.MemberEnd())
    {
        if (!thresholds->value.IsArray())
        {
            error = "\"thresholds\" must be an array of numbers";
            return false;
        }
        for (const rapidjson::Value& threshold : thresholds->value.GetArray())
        {
            if (!threshold.IsNumber())
            {
                error = "\"thresholds\" must be an array of numbers";
                return false;
            }
            state.thresholds.push_back(static_cast<float>(threshold.GetDouble()));
        }
    }
    // Thresholds matter when several clips are blended, one for each. Two clips with one threshold
    // are refused, while a state with one clip or none passes whatever thresholds it lists.
    if (state.clips.size() > 1 && state.thresholds.size() != state.clips.size())
    {
        error = "state \"" + state.name + "\" blends " + std::to_string(state.clips.size()) +
                " clips and needs as many thresholds";
        return false;
    }
    return true;
}

bool ReadAnimatorLayer(const rapidjson::Value& entry, AnimatorLayerDescription& layer, std::string& error)
{
    if (!entry.IsObject())
    {
        error = "a layer must be a JSON object";
        return false;
    }
    bool additive = false;
    if (!ReadString(entry, "name", layer.name, error) || !ReadFloat(entry, "weight", layer.defaultWeight, error) ||
        !ReadBool(entry, "additive", additive, error))
        return false;
    // The flag in the description becomes the numeric blending mode of the layer record: 1 for
    // additive, 0 for a layer that overrides.
    layer.blendingMode = additive ? 1 : 0;
    const auto states = entry.FindMember("states");
    // A layer needs at least one state, as there would be nothing to start in.
    if (states == entry.MemberEnd() || !states->value.IsArray() || states->value.Empty())
    {
        error = "layer \"" + layer.name + "\" needs a non-empty \"states\" array";
        return false;
    }
    for (const rapidjson::Value& state : states->value.GetArray())
    {
        if (!ReadAnimatorState(state, layer.states.emplace_back(), error))
            return false;
    }
    // Transitions name states of the layer, so they are read once every state is known.
    rapidjson::SizeType index = 0;
    // The second walk over the same array. `index` pairs each JSON entry with the record made from
    // it in the first walk, which holds because that walk appended one record for each entry in
    // order.
    for (const rapidjson::Value& state : states->value.GetArray())
    {
        const auto transitions = state.FindMember("transitions");
        // The reference stays valid since no state is added any more. The first walk has also made
        // sure that each entry is an object, so looking up a member is allowed.
        AnimatorStateDescription& described = layer.states[index++];
        if (transitions == state.MemberEnd())
            continue;
        if (!transitions->value.IsArray())
        {
            error = "\"transitions\" must be an array";
            return false;
        }
        for (const rapidjson::Value& transition : transitions->value.GetArray())
        {
            if (!ReadAnimatorTransition(transition, layer.states, described.transitions.emplace_back(), error))
                return false;
        }
    }
    return true;
}

bool ReadAnimatorController(const rapidjson::Value& entry, AnimatorControllerDescription& controller,
                            std::string& error)
{
    if (!entry.IsObject())
    {
        error = "an animator controller must be a JSON object";
        return false;
    }
    if (!ReadString(entry, "name", controller.name, error))
        return false;
    const auto parameters = entry.FindMember("parameters");
    if (parameters != entry.MemberEnd())
    {
        // The table of parameter types. A parameter without a "type" is a float.
        static const char* const kTypes[] = {"float", "int", "bool", "trigger"};
        static const int32_t kTypeValues[] = {kinetra::kFloatType, kinetra::kInt32Type, kinetra::kBoolType,
                                              kinetra::kTriggerType};
        if (!parameters->value.IsArray())
        {
            error = "\"parameters\" must be an array";
            return false;
        }
        for (const rapidjson::Value& value : parameters->value.GetArray())
        {
            AnimatorParameterDescription& parameter = controller.parameters.emplace_back();
            int32_t type = kinetra::kFloatType;
            if (!value.IsObject() || !ReadString(value, "name", parameter.name, error) ||
                !ReadNamed(value, "type", kTypes, kTypeValues, type, error) ||
                !ReadFloat(value, "default", parameter.defaultFloat, error))
            {
                if (error.empty())
                    error = "a parameter must be a JSON object";
                return false;
            }
            parameter.type = static_cast<uint32_t>(type);
            parameter.defaultInt = static_cast<int32_t>(parameter.defaultFloat);
            // One "default" number fills all three forms. For 2.7 the float is 2.7 and the integer
            // 2; the flag is set for a parameter of type bool alone, so a trigger starts unset
            // whatever its default says.
            parameter.defaultBool = parameter.defaultFloat != 0.0f && type == kinetra::kBoolType;
        }
    }
    const auto layers = entry.FindMember("layers");
    if (layers == entry.MemberEnd() || !layers->value.IsArray())
    {
        error = "animator controller \"" + controller.name + "\" needs a \"layers\" array";
        return false;
    }
    // Layers keep their order in the description, and an empty array is accepted here.
    for (const rapidjson::Value& layer : layers->value.GetArray())
    {
        if (!ReadAnimatorLayer(layer, controller.layers.emplace_back(), error))
            return false;
    }
    return true;
}

// Each entry of the named array through `read`; names must differ.
template <class Description, class Read>
bool ReadNamedList(const rapidjson::Value& document, const char* name, std::vector<Description>& out, Read read,
                   std::string& error)
{
    const auto member = document.FindMember(name);
    if (member == document.MemberEnd())
        return true;
    if (!member->value.IsArray())
    {
        error = std::string("\"") + name + "\" must be an array";
        return false;
    }
    // Each entry is appended and read, and its name is compared with those before it. Later steps
    // keep the made objects in maps by name, where a second object of the same name would be lost
    // without notice.
    for (const rapidjson::Value& entry : member->value.GetArray())
    {
        Description& description = out.emplace_back();
        if (!read(entry, description, error))
            return false;
        // Stops before the last entry, which is the one just read, so a description is not
        // compared with itself. On the first entry the loop does not run.
        for (size_t i = 0; i + 1 < out.size(); ++i)
        {
            if (out[i].name == description.name)
            {
                error = std::string("two ") + name + " are named \"" + description.name + "\"";
                return false;
            }
        }
    }
    return true;
}

bool ReadCamera(const rapidjson::Value& entry, std::optional<BundleWriter::CameraDescription>& out, std::string& error)
{
    const auto member = entry.FindMember("camera");
    if (member == entry.MemberEnd())
        return true;
    if (!member->value.IsObject())
    {
        error = "\"camera\" must be an object";
        return false;
    }
    out = BundleWriter::CameraDescription{};
    BundleWriter::CameraDescription& camera = *out;
    const rapidjson::Value& value = member->value;
    // Tested for presence because a given colour does more than set a value: AddCamera then also
    // makes the camera clear to that colour. Without it the camera keeps its initial clearing.
    if (value.HasMember("backgroundColor"))
    {
        float color[3] = {};
        if (!ReadVector(value, "backgroundColor", color, error))
            return false;
        // Each channel is tested as a condition to hold, which refuses NaN along with values
        // outside 0 to 1.
        for (float channel : color)
            if (!(channel >= 0.0f && channel <= 1.0f))
            {
                error = "\"backgroundColor\" channels must lie in 0..1";
                return false;
            }
        camera.backgroundColor = std::array<float, 3>{color[0], color[1], color[2]};
    }
    static constexpr const char* kPaths[] = {"graphicsSettings", "vertexLit", "forward", "deferredLighting",
                                             "deferredShading"};
    // Parallel to kPaths, starting at -1 for the choice left to the graphics settings.
    static constexpr int32_t kPathValues[] = {-1, 0, 1, 2, 3};
    return ReadNamed(value, "renderingPath", kPaths, kPathValues, camera.renderingPath, error) &&
           ReadFloat(value, "depth", camera.depth, error) &&
           ReadFloat(value, "fieldOfView", camera.fieldOfView, error) &&
           ReadFloat(value, "nearClipPlane", camera.nearClipPlane, error) &&
           ReadFloat(value, "farClipPlane", camera.farClipPlane, error) &&
           ReadBool(value, "orthographic", camera.orthographic, error) &&
           ReadFloat(value, "orthographicSize", camera.orthographicSize, error) &&
           ReadMask(value, "cullingMask", camera.cullingMask, error);
}

// Reads one list and, through "children", those below it. `depth` is 0 for a root list and grows
// by one per level, so the order of the records is the order of the description at each level.
bool ReadGameObjects(const rapidjson::Value& list, std::vector<BundleWriter::GameObjectDescription>& out, int depth,
                     std::string& error)
{
    if (!list.IsArray())
    {
        error = "\"gameObjects\" and \"children\" must be arrays";
        return false;
    }
    // Lists at depth 0 to 64 are read and one at 65 is refused, even if it is empty. The limit
    // protects the recursion here and that of the functions which later walk the same tree.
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
        // Set before the readers run, so that a game object without a "name" still has one that
        // other entries can refer to.
        description.name = "GameObject";
        if (!ReadString(entry, "name", description.name, error) ||
            !ReadBool(entry, "active", description.active, error) ||
            !ReadVector(entry, "position", description.position, error) ||
            !ReadVector(entry, "rotation", description.rotation, error) ||
            !ReadVector(entry, "scale", description.scale, error) ||
            !ReadBool(entry, "guiLayer", description.guiLayer, error) || !ReadLight(entry, description.light, error) ||
            !ReadMeshRenderer(entry, description.meshRenderer, error) ||
            !ReadGUITexture(entry, description.guiTexture, error) ||
            !ReadCollider(entry, description.collider, error) ||
            !ReadAudioSource(entry, description.audioSource, error) ||
            !ReadParticleSystem(entry, description.particleSystem, error) ||
            !ReadTrailRenderer(entry, description.trailRenderer, error) ||
            !ReadString(entry, "terrain", description.terrain, error) ||
            !ReadString(entry, "tree", description.tree, error))
            return false;
        const auto components = entry.FindMember("components");
        if (components != entry.MemberEnd() && !ReadComponents(components->value, description.components, error))
            return false;
        if (!ReadCamera(entry, description.camera, error))
            return false;
        // The children go into the record's own list. `out` does not grow meanwhile, so the
        // reference to this record stays valid through the recursion.
        const auto children = entry.FindMember("children");
        if (children != entry.MemberEnd() && !ReadGameObjects(children->value, description.children, depth + 1, error))
            return false;
    }
    return true;
}

// A path under the bundle folder: relative, with no step up out of it.
bool IsPathInside(const std::string& path)
{
    const fs::path given(path);
    // A path that ends in a slash has no file name and is refused with the empty and the absolute
    // ones.
    if (path.empty() || given.is_absolute() || !given.has_filename())
        return false;
    // Compares whole path steps, so "a/../b" is refused although it would stay inside, while a
    // name such as "a..b" passes.
    return std::none_of(given.begin(), given.end(), [](const fs::path& step) { return step == ".."; });
}

bool ReadAssetBundles(const rapidjson::Value& list, std::vector<BundleWriter::AssetBundleDescription>& out,
                      std::string& error)
{
    if (!list.IsArray())
    {
        error = "\"assetBundles\" must be an array";
        return false;
    }
    for (const rapidjson::Value& entry : list.GetArray())
    {
        if (!entry.IsObject())
        {
            error = "an asset bundle must be a JSON object";
            return false;
        }
        BundleWriter::AssetBundleDescription& bundle = out.emplace_back();
        if (!ReadString(entry, "file", bundle.file, error) ||
            !ReadString(entry, "mainObject", bundle.mainObject, error))
            return false;
        if (!IsPathInside(bundle.file))
        {
            error = "asset bundle file \"" + bundle.file + "\" must be a relative path inside the bundle folder";
            return false;
        }
        const auto objects = entry.FindMember("gameObjects");
        if (objects != entry.MemberEnd() && !ReadGameObjects(objects->value, bundle.objects, 0, error))
            return false;
        // The main object is sought among the roots alone. WriteAssetBundles relies on that: it
        // looks for a root of this name to list in the bundle's container.
        if (std::none_of(bundle.objects.begin(), bundle.objects.end(),
                         [&](const BundleWriter::GameObjectDescription& object)
                         { return object.name == bundle.mainObject; }))
        {
            error = "asset bundle \"" + bundle.file + "\" has no root object \"" + bundle.mainObject + "\"";
            return false;
        }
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
    // The time manager's place gets a tag manager and the other places a time manager, so that the
    // object is a real one of another class.
    return index == ManagerContext::kTimeManager ? &TypeOf::TagManager : &TypeOf::TimeManager;
}

bool HasScriptComponents(const std::vector<BundleWriter::GameObjectDescription>& gameObjects)
{
    // A script counts wherever it sits in the tree, even when the parent has none itself.
    for (const BundleWriter::GameObjectDescription& description : gameObjects)
    {
        if (!description.components.empty() || HasScriptComponents(description.children))
            return true;
    }
    return false;
}

// "Namespace.Class" split at its last dot; no dot: no namespace.
void SplitScriptName(const std::string& fullName, std::string& nameSpace, std::string& className)
{
    // "Game.UI.Menu" splits into "Game.UI" and "Menu", and "Menu" into an empty namespace and
    // "Menu". A name that ends in a dot gives an empty class name, which MakeScript turns into an
    // unknown script.
    const size_t dot = fullName.rfind('.');
    nameSpace = dot == std::string::npos ? std::string() : fullName.substr(0, dot);
    className = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

// Everything the scene builders' objects reach that no file holds yet, in the order first reached.
class BuiltObjectCollector : public GenerateIDFunctor
{
public:
    // Called for each reference met while an object is transferred. It hands back the identifier
    // unchanged, so nothing is remapped: the transfer is used purely as a way to visit references.
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        // Entering the identifier before the object is followed ends cycles, such as a game object
        // and its components that refer to each other.
        if (instanceID == 0 || !m_Seen.insert(instanceID).second)
            return instanceID;
        // An object that has its place in a file is written there already.
        SerializedObjectIdentifier place;
        // The walk stops at an object that already has a file. What such an object gained later is
        // reached through WalkPlaced instead.
        if (GetPersistentManager().InstanceIDToSerializedObjectIdentifier(instanceID, place))
            return instanceID;
        Object* object = FindObjectInRegistry(instanceID);
        if (object == nullptr)
            return instanceID; // written as null: the check after adoption names it
        // Added before its references are followed, so an object comes before those first reached
        // through it.
        built.push_back(object);
        ReferenceRemapper remapper(0, false);
        remapper.SetGenerateIDFunctor(this);
        // Comes back into this function for each reference the object holds, which makes the walk
        // depth-first.
        object->TransferRemap(remapper);
        return instanceID;
    }

    // Through an object that has its place in a file, and its game object hierarchy's, to what they
    // reach that has none.
    void WalkPlaced(int32_t instanceID)
    {
        // GenerateInstanceID turns back at an object with a place in a file. This walk goes
        // through such objects, from a described game object to its components and children, so
        // that whatever a builder attached is found.
        Object* object = FindObjectInRegistry(instanceID);
        if (object == nullptr || !m_Walked.insert(instanceID).second)
            return;
        // Marked as seen so that references back to it from the built objects are dismissed at
        // once.
        m_Seen.insert(instanceID);
        ReferenceRemapper remapper(0, false);
        remapper.SetGenerateIDFunctor(this);
        // Objects without a place that this one refers to are collected by GenerateInstanceID
        // during the transfer.
        object->TransferRemap(remapper);
        if (object->GetType() == &TypeOf::GameObject)
        {
            GameObject& gameObject = *static_cast<GameObject*>(object);
            // Components and children are walked explicitly, because the collector would stop at
            // those with a place and miss what lies behind them. The set of walked objects keeps a
            // second visit from repeating the work.
            for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
                WalkPlaced(gameObject.GetComponentAtIndex(i).GetInstanceID());
            if (const Transform* transform = gameObject.QueryTransform())
                for (const Transform* child : transform->GetChildren())
                    WalkPlaced(child->GetGameObject().GetInstanceID());
        }
    }

    // The result, in the order first reached. The pointers are borrowed: the collector neither
    // owns nor frees the objects.
    std::vector<Object*> built;

private:
    // Identifiers that were met as references, whether or not they were collected.
    std::set<int32_t> m_Seen;
    // Kept apart from m_Seen, because an object that was merely met through a reference still has
    // to be walked when its turn comes.
    std::set<int32_t> m_Walked;
};

// Which file a built object goes to: scripts beside the description's, the game objects and their
// components into the level, anything else (sprites, textures) into the scene's assets.
enum class BuiltPlace
{
    kScripts,
    kLevel,
    kAssets
};

BuiltPlace PlaceOfBuilt(const Object& object)
{
    // Scripts are sorted out first by exact class and go to the managers' assets, where the
    // described scripts lie, so that scenes can share them.
    if (object.GetType() == &TypeOf::NovaScript)
        return BuiltPlace::kScripts;
    // Tests for derived classes, so that the many component classes need no list. What is neither
    // a game object nor a component is an asset.
    if (object.IsDerivedFrom(&TypeOf::GameObject) || object.IsDerivedFrom(&TypeOf::Component))
        return BuiltPlace::kLevel;
    return BuiltPlace::kAssets;
}

std::string DescribeObject(const Object& object)
{
    // Shared by the messages about unplaced references, for instance: Sprite "Icon".
    return std::string(object.GetType()->className) + " \"" + object.GetName() + "\"";
}

// Every reference of the object is written as a place in a file: a reference to nothing the bundle
// holds would be stored as null without a word.
class WrittenReferenceCheck : public GenerateIDFunctor
{
public:
    // Keeps references to both arguments, so the check must not outlive the file or the object it
    // was made for.
    WrittenReferenceCheck(const FileObjects& file, const Object& from) : m_File(file), m_From(from) {}

    // Visits the references of one object and asks the file to express each as a place. The
    // identifier goes back unchanged, so the check alters nothing. It gives a true answer only
    // after all built objects have been adopted.
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        // A null reference is in order. After the first problem the rest is skipped, so the
        // message names the first offending target.
        if (instanceID == 0 || !problem.empty())
            return instanceID;
        SerializedReference reference;
        std::string reason;
        // Fails in two ways: the target lies in a file this one does not refer to, or it has no
        // place, which shows as path id 0.
        if (!m_File.Reference(instanceID, reference, reason) || reference.pathID == 0)
        {
            // The target may be gone altogether, in which case there is no class or name left to
            // report.
            const Object* target = FindObjectInRegistry(instanceID);
            problem = DescribeObject(m_From) + " refers to " +
                      (target != nullptr ? DescribeObject(*target) : "a destroyed object") +
                      ", which no file of the bundle holds";
        }
        return instanceID;
    }

    // Empty while no bad reference was found; the caller tests it after the transfer.
    std::string problem;

private:
    const FileObjects& m_File;
    const Object& m_From;
};

// One script asset per script the scene uses, in the order of first use, after the preload data.
std::string NotDerivedError(const std::string& fullName, ScriptType kind)
{
    // The expected base class follows from the kind asked for, so components and resources share
    // one wording.
    return "script \"" + fullName + "\" does not derive from VantoEngine." +
           (kind == kScriptTypeScriptableObjectDerived ? "ScriptableObject" : "NovaBehaviour");
}

// One script asset for the class, unless `scripts` holds it already: the class must derive from the kind asked.
bool MakeScript(const std::string& fullName, ScriptType kind,
                const std::vector<BundleWriter::AssemblyDescription>& assemblies, FileObjects& file,
                std::map<std::string, int32_t>& scripts, std::string& error)
{
    // A class gets one script asset however often it is used. The kind is still compared, because
    // a class first used as a component may be named by a resource later, and it cannot be both.
    const auto known = scripts.find(fullName);
    if (known != scripts.end())
    {
        const NovaScript* script = ResolveScript(known->second);
        if (script != nullptr && script->GetScriptType() == kind)
            return true;
        error = NotDerivedError(fullName, kind);
        return false;
    }
    std::string nameSpace, className;
    SplitScriptName(fullName, nameSpace, className);
    const BundleWriter::AssemblyDescription* owner = nullptr;
    // The assemblies are tried in the order of the description, and the first that has the class
    // becomes its owner. They must be open by now, or no class would be found.
    for (const BundleWriter::AssemblyDescription& assembly : assemblies)
    {
        if (!className.empty() &&
            FindScriptingClass(assembly.name.c_str(), nameSpace.c_str(), className.c_str()) != nullptr)
        {
            owner = &assembly;
            break;
        }
    }
    if (owner == nullptr)
    {
        error = "unknown script \"" + fullName + "\": no such class in the assemblies";
        return false;
    }
    // The map's size serves as the counter: the first script gets path id 2, the third 4. This
    // needs the file to hold nothing else from 2 on until the last script is made, and the map to
    // gain one entry per script.
    NovaScript* script =
        file.Make<NovaScript>(&TypeOf::NovaScript, kFirstScriptPathID + static_cast<int64_t>(scripts.size()));
    if (script == nullptr)
    {
        error = "the script class cannot be produced";
        return false;
    }
    // The script's identity is its class, namespace and assembly name. The class lookup below
    // works from these, so they come first.
    script->Init(EngineString(), className.c_str(), nameSpace.c_str(), owner->name.c_str(), false);
    script->SetName(className.c_str());
    script->LookUpClass();
    // The kind is known only after the class was looked up, which is why the object is made before
    // this test.
    if (script->GetScriptType() != kind)
    {
        error = NotDerivedError(fullName, kind);
        return false;
    }
    // Entered only now that the script has passed, so the map lists usable scripts alone.
    scripts.emplace(fullName, script->GetInstanceID());
    return true;
}

bool MakeScripts(const std::vector<BundleWriter::GameObjectDescription>& gameObjects,
                 const std::vector<BundleWriter::AssemblyDescription>& assemblies, FileObjects& file,
                 std::map<std::string, int32_t>& scripts, std::string& error)
{
    // An object's own scripts come before those of its children, which fixes the path ids by order
    // of first use in the description.
    for (const BundleWriter::GameObjectDescription& description : gameObjects)
    {
        for (const BundleWriter::ScriptComponentDescription& component : description.components)
            if (!MakeScript(component.script, kScriptTypeNovaBehaviourDerived, assemblies, file, scripts, error))
                return false;
        if (!MakeScripts(description.children, assemblies, file, scripts, error))
            return false;
    }
    return true;
}

// {"builtinResource": NAME, "class": CLASS}: a reference into the built-in resources, which the level then
// refers to.
bool IsBuiltinResourceReference(const rapidjson::Value& value)
{
    if (!value.IsObject())
        return false;
    const auto name = value.FindMember("builtinResource");
    // The class is not tested here: a reference without one is still recognised as such and gets
    // its message from ResolveBuiltinResource.
    return name != value.MemberEnd() && name->value.IsString();
}

// Whether any value, however deep, is such a reference.
bool HoldsBuiltinResourceReference(const rapidjson::Value& value)
{
    // The value itself is tested before its members, so a reference is recognised before its own
    // strings are looked at.
    if (IsBuiltinResourceReference(value))
        return true;
    if (value.IsArray())
        return std::any_of(value.Begin(), value.End(),
                           [](const rapidjson::Value& entry) { return HoldsBuiltinResourceReference(entry); });
    if (value.IsObject())
        for (const auto& member : value.GetObject())
            if (HoldsBuiltinResourceReference(member.value))
                return true;
    return false;
}

bool DescribesBuiltinResourceReferences(const std::vector<BundleWriter::GameObjectDescription>& gameObjects)
{
    // Tells Write whether the built-in resources must be bound and whether the level must refer to
    // their file. Both have to be settled before a field is resolved.
    for (const BundleWriter::GameObjectDescription& description : gameObjects)
    {
        for (const BundleWriter::ScriptComponentDescription& component : description.components)
        {
            // The fields are kept as text and parsed for this look alone. ApplyFields parses them
            // again when it sets them.
            rapidjson::Document fields;
            fields.Parse(component.fields.c_str());
            if (!fields.HasParseError() && HoldsBuiltinResourceReference(fields))
                return true;
        }
        if (DescribesBuiltinResourceReferences(description.children))
            return true;
    }
    return false;
}

// The built-in resource of the name and class ({"builtinResource": "Arial.ttf", "class": "Font"}: one name may
// stand for objects of several classes), once the built-in resources are bound.
bool ResolveBuiltinResource(const rapidjson::Value& value, int32_t& instanceID, std::string& error)
{
    // The caller must have made sure with IsBuiltinResourceReference that the member is there and
    // a string, since this access does not check.
    const std::string name = value["builtinResource"].GetString();
    const auto className = value.FindMember("class");
    // Null when "class" is absent, is no string or names no known type. Each of these ends in the
    // same message, which shows the class as it was given.
    const TypeRecord* type = className != value.MemberEnd() && className->value.IsString()
                                 ? GetTypeRegistry().FindTypeByName(className->value.GetString())
                                 : nullptr;
    const BuiltinResourceManager* resources = GetBuiltinResourceManager();
    // Zero if the resources were not bound or do not have the name. Write binds them beforehand
    // whenever a scene's fields hold such a reference.
    instanceID = type != nullptr && resources != nullptr ? resources->FindResourceInstanceID(type, name.c_str()) : 0;
    // Begins with a verb because ApplyFields puts the field and script names in front of it.
    if (instanceID == 0)
        error = "names no built-in resource \"" + name + "\" of class \"" +
                (className != value.MemberEnd() && className->value.IsString() ? className->value.GetString() : "") +
                "\"";
    return instanceID != 0;
}

// Makes described game objects into one file. Add builds a hierarchy and queues the script fields,
// and ApplyFields sets them after the last Add, when each name can be found. The maps of assets
// must be filled in before Add, as components look their assets up by name. Active flags are
// merely collected, and the callers set them at the end.
struct SceneWriter
{
    // The file, the scripts and the text assets are held by reference and must outlive the writer.
    SceneWriter(FileObjects& sceneFile, const std::map<std::string, int32_t>& sceneScripts,
                const std::map<std::string, int32_t>& sceneTextAssets)
        : file(sceneFile), scripts(sceneScripts), textAssets(sceneTextAssets)
    {
    }

    FileObjects& file;
    // From full class name to script instance. Every script of the descriptions passed to Add must
    // be in here, because Add fetches it without a fallback.
    const std::map<std::string, int32_t>& scripts;
    const std::map<std::string, int32_t>& textAssets; // by name
    std::map<std::string, int32_t> textures;          // by name
    std::map<std::string, int32_t> materials;         // by name
    std::map<std::string, int32_t> audioClips;        // by name
    std::map<std::string, int32_t> terrains;          // by name
    std::map<std::string, int32_t> treeWinds;         // by name
    // The path id for the next object, raised by one with each. It starts at 1 for a level; an
    // asset bundle sets it past the bundle object and the scripts that share its file.
    int64_t nextPathID = 1;

    // A behaviour together with the description of its fields, kept until the fields are applied.
    // The pointer leads into the caller's description list, which must not change or move before
    // ApplyFields.
    struct PendingFields
    {
        NovaBehaviour* behaviour;
        const BundleWriter::ScriptComponentDescription* component;
    };
    std::vector<PendingFields> pending;
    // Several game objects may carry the same name, so this is a multimap; a reference by such a
    // name takes one of them.
    std::multimap<std::string, GameObject*> byName;
    // The wanted flag of each game object in the order made. They are applied late, so that the
    // hierarchy is put together and the fields are set first.
    std::vector<std::pair<GameObject*, bool>> activeFlags;
    bool drawing = true; // a live scene leaves the drawing and physics components out

    // Whether the given value stands for references: an object naming a game object, or an array of
    // them (null entries allowed) with at least one.
    static bool IsReference(const rapidjson::Value& value) { return value.IsObject() && value.HasMember("gameObject"); }
    // True for [null, {"gameObject": "Door"}]. An empty array or one of nulls alone gives false,
    // because nothing in it shows that references are meant; ApplyFields then treats it as an
    // ordinary array.
    static bool IsReferenceArray(const rapidjson::Value& value)
    {
        if (!value.IsArray())
            return false;
        bool any = false;
        for (const rapidjson::Value& entry : value.GetArray())
        {
            // One element that is neither null nor a game object reference makes the whole array
            // an ordinary value.
            if (!entry.IsNull() && !IsReference(entry))
                return false;
            any = any || !entry.IsNull();
        }
        return any;
    }

    bool ReferenceValue(const rapidjson::Value& given, rapidjson::Value& value, rapidjson::Document& fields,
                        std::string& reason) const
    {
        // A null value resolves to identifier 0, so a null in the description clears the field.
        int32_t instanceID = 0;
        if (!ResolveReference(given, instanceID, reason))
            return false;
        value.SetObject();
        // Outside files the transfer takes the instance identifier from "m_FileID". An object with
        // identifier 42 becomes {"m_FileID": 42, "m_PathID": 0}.
        value.AddMember("m_FileID", instanceID, fields.GetAllocator());
        value.AddMember("m_PathID", 0, fields.GetAllocator());
        return true;
    }

    // The camera is a live engine object whose own transfer writes it, unlike the lights and
    // renderers, whose bytes come from records. The setters below therefore decide what the file
    // holds.
    bool AddCamera(const BundleWriter::CameraDescription& description, GameObject& gameObject, std::string& error)
    {
        auto* camera = file.Make<Camera>(&TypeOf::Camera, nextPathID++);
        if (camera == nullptr)
        {
            error = "the camera class cannot be produced";
            return false;
        }
        // Attached first, so the camera belongs to its game object when its values are set.
        gameObject.AttachComponent(*camera);
        camera->SetDepth(description.depth);
        camera->SetFov(description.fieldOfView);
        camera->SetNear(description.nearClipPlane);
        camera->SetFar(description.farClipPlane);
        camera->SetOrthographic(description.orthographic);
        camera->SetOrthographicSize(description.orthographicSize);
        camera->SetRenderingPath(description.renderingPath);
        camera->SetCullingMask(description.cullingMask);
        if (description.backgroundColor)
        {
            const std::array<float, 3>& color = *description.backgroundColor;
            camera->SetBackgroundColor(ColorRGBAf(color[0], color[1], color[2], 0.0f));
            // A background colour has an effect only if the camera clears to it, so giving one
            // also switches the clearing.
            camera->SetClearFlags(Camera::kClearSolidColor);
        }
        return true;
    }

    // A component written from its record: made, attached, and given the bytes `write` appends once it knows
    // the reference to its game object.
    template <class Write>
    bool AddStoredComponent(const TypeRecord* type, GameObject& gameObject, Write write, std::string& error)
    {
        // The record must name its game object, so that reference comes first. It works since the
        // game object was made in the same file and has its place there.
        SerializedReference owner;
        if (!file.Reference(gameObject.GetInstanceID(), owner, error))
            return false;
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        // Runs before a path id is taken or an object made, so a failing record leaves no trace in
        // the file.
        if (!write(owner, bytes, error))
            return false;
        // The bytes are copied out of the temporary allocation into a vector that the file keeps
        // until it is written.
        Object* component = file.MakeStored(type, nextPathID++, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        if (component == nullptr)
        {
            error = std::string("the ") + type->className + " class cannot be produced";
            return false;
        }
        gameObject.AttachComponent(*static_cast<Vanto::Component*>(component));
        return true;
    }

    // The reference to a named asset of the scene's assets.
    bool AssetReference(const std::map<std::string, int32_t>& assets, const char* kind, const std::string& name,
                        SerializedReference& out, std::string& error) const
    {
        // Looks among the assets of the same scene. A miss gives a message without a subject,
        // which the calling method completes with the name of the game object.
        const auto found = assets.find(name);
        if (found == assets.end())
        {
            error = std::string("names no ") + kind + " \"" + name + "\"";
            return false;
        }
        // Needs the scene's assets file to be registered as an external of the level. Write does
        // that before the first game object is added.
        return file.Reference(found->second, out, error);
    }

    // Adds the described components in a fixed order, which together with nextPathID decides their
    // path ids. Each block is skipped when the description does not have the component, and the
    // first failure ends the method.
    bool AddRenderingComponents(const BundleWriter::GameObjectDescription& description, GameObject& gameObject,
                                std::string& error)
    {
        if (description.guiLayer && !AddStoredComponent(
                                        &TypeOf::GUILayer, gameObject,
                                        [](const SerializedReference& owner, dynamic_array<uint8_t>& out, std::string&)
                                        {
                                            GUILayerRecord layer;
                                            layer.gameObject = owner;
                                            WriteGUILayer(layer, false, out);
                                            return true;
                                        },
                                        error))
            return false;
        if (description.light)
        {
            // A light refers to no asset, so its writer cannot fail and needs no name lookup.
            const BundleWriter::LightDescription& light = *description.light;
            if (!AddStoredComponent(
                    &TypeOf::Light, gameObject,
                    [&](const SerializedReference& owner, dynamic_array<uint8_t>& out, std::string&)
                    {
                        LightRecord record;
                        record.gameObject = owner;
                        record.type = light.type;
                        // The description has three channels; alpha is set to 1.
                        record.color = ColorRGBAf(light.color[0], light.color[1], light.color[2], 1.0f);
                        record.intensity = light.intensity;
                        record.range = light.range;
                        record.spotAngle = light.spotAngle;
                        WriteLight(record, false, out);
                        return true;
                    },
                    error))
                return false;
        }
        if (description.meshRenderer)
        {
            const BundleWriter::MeshRendererDescription& renderer = *description.meshRenderer;
            // The name must be one of the meshes that the built-in resources file is written with;
            // 0 stands for an unknown name.
            const int64_t meshID = FindWrittenBuiltinMesh(renderer.mesh);
            if (meshID == 0)
            {
                error = "\"" + description.name + "\" names no built-in mesh \"" + renderer.mesh + "\"";
                return false;
            }
            // Names the mesh by its file and identifier, without having it in hand. The level must
            // refer to the built-in resources for this, which Write arranges for scenes that have
            // a mesh renderer.
            const int32_t mesh = GetPersistentManager().GetInstanceIDFromPathAndFileID(
                BuiltinResourceManager::kResourceFilePath, meshID);
            // The mesh goes into a component of its own, apart from the renderer that draws it.
            const auto filter = [&](const SerializedReference& owner, dynamic_array<uint8_t>& out, std::string& reason)
            {
                MeshFilterRecord record;
                record.gameObject = owner;
                if (!file.Reference(mesh, record.mesh, reason))
                    return false;
                WriteMeshFilter(record, false, out);
                return true;
            };
            const auto draw = [&](const SerializedReference& owner, dynamic_array<uint8_t>& out, std::string& reason)
            {
                MeshRendererRecord record;
                record.renderer.gameObject = owner;
                // The materials keep the order given. With no names the renderer is written with
                // an empty material list.
                for (const std::string& name : renderer.materials)
                {
                    SerializedReference material;
                    if (!AssetReference(materials, "material", name, material, reason))
                        return false;
                    record.renderer.materials.push_back(material);
                }
                WriteMeshRenderer(record, false, out);
                return true;
            };
            // Two components for one description, the filter before the renderer. The message of
            // either gets the game object's name in front.
            if (!AddStoredComponent(&TypeOf::MeshFilter, gameObject, filter, error) ||
                !AddStoredComponent(&TypeOf::MeshRenderer, gameObject, draw, error))
            {
                error = "\"" + description.name + "\" " + error;
                return false;
            }
        }
        if (description.guiTexture)
        {
            const BundleWriter::GUITextureDescription& texture = *description.guiTexture;
            const auto write = [&](const SerializedReference& owner, dynamic_array<uint8_t>& out, std::string& reason)
            {
                GUITextureRecord record;
                record.gameObject = owner;
                if (!AssetReference(textures, "texture", texture.texture, record.texture, reason))
                    return false;
                std::copy(texture.color.begin(), texture.color.end(), record.color);
                std::copy(texture.pixelInset.begin(), texture.pixelInset.end(), record.pixelInset);
                // Fixes the meaning of the four numbers in the description: left, right, top,
                // bottom.
                record.leftBorder = texture.border[0];
                record.rightBorder = texture.border[1];
                record.topBorder = texture.border[2];
                record.bottomBorder = texture.border[3];
                WriteGUITexture(record, false, out);
                return true;
            };
            if (!AddStoredComponent(&TypeOf::GUITexture, gameObject, write, error))
            {
                error = "\"" + description.name + "\" " + error;
                return false;
            }
        }
        // Both helpers add the name of the game object to their messages themselves, so it is not
        // repeated here.
        if (description.particleSystem && !AddParticleSystem(description, gameObject, error))
            return false;
        if (description.trailRenderer && !AddTrailRenderer(description, gameObject, error))
            return false;
        if (!description.terrain.empty())
        {
            // The terrain component holds just the reference to its data; heights, layers and
            // grass lie in the asset that WriteSceneTerrains made.
            const auto write = [&](const SerializedReference& owner, dynamic_array<uint8_t>& out, std::string& reason)
            {
                TerrainRecord record;
                record.gameObject = owner;
                // The legacy diffuse splat shaders are the ones the built-in resources hold.
                record.materialType = 1;
                if (!AssetReference(terrains, "terrain", description.terrain, record.terrainData, reason))
                    return false;
                WriteTerrain(record, false, out);
                return true;
            };
            if (!AddStoredComponent(&TypeOf::Terrain, gameObject, write, error))
            {
                error = "\"" + description.name + "\" " + error;
                return false;
            }
        }
        if (!description.tree.empty())
        {
            // The tree is bound to a described wind asset by name, in the same way as a terrain to
            // its data.
            const auto write = [&](const SerializedReference& owner, dynamic_array<uint8_t>& out, std::string& reason)
            {
                TreeRecord record;
                record.gameObject = owner;
                if (!AssetReference(treeWinds, "tree wind", description.tree, record.windAsset, reason))
                    return false;
                WriteTree(record, false, out);
                return true;
            };
            if (!AddStoredComponent(&TypeOf::Tree, gameObject, write, error))
            {
                error = "\"" + description.name + "\" " + error;
                return false;
            }
        }
        // True when there is no collider, since everything before it has succeeded by then.
        return !description.collider || AddCollider(*description.collider, gameObject, error);
    }

    bool AddTrailRenderer(const BundleWriter::GameObjectDescription& description, GameObject& gameObject,
                          std::string& error)
    {
        const BundleWriter::TrailRendererDescription& trail = *description.trailRenderer;
        const auto write = [&](const SerializedReference& owner, dynamic_array<uint8_t>& out, std::string& reason)
        {
            TrailRendererRecord record;
            record.renderer.gameObject = owner;
            SerializedReference material;
            if (!AssetReference(materials, "material", trail.material, material, reason))
                return false;
            // The trail's one material goes in as the renderer's first.
            record.renderer.materials.push_back(material);
            record.time = trail.time;
            // The described width is stored as the multiplier, while the record's width curve
            // keeps its default.
            record.widthMultiplier = trail.width;
            record.minVertexDistance = trail.minVertexDistance;
            record.autodestruct = trail.autodestruct;
            WriteTrailRenderer(record, false, out);
            return true;
        };
        if (AddStoredComponent(&TypeOf::TrailRenderer, gameObject, write, error))
            return true;
        error = "\"" + description.name + "\" " + error;
        return false;
    }

    // One description becomes two components: the system that emits and the renderer that draws.
    // The material belongs to the renderer, so an unknown name shows up in the second step.
    bool AddParticleSystem(const BundleWriter::GameObjectDescription& description, GameObject& gameObject,
                           std::string& error)
    {
        const BundleWriter::ParticleSystemDescription& effect = *description.particleSystem;
        const auto system = [&](const SerializedReference& owner, dynamic_array<uint8_t>& out, std::string&)
        {
            ParticleSystemRecord record;
            record.gameObject = owner;
            record.lengthInSec = effect.duration;
            record.looping = effect.looping;
            record.playOnAwake = effect.playOnAwake;
            record.startLifetime = effect.startLifetime;
            record.startSpeed = effect.startSpeed;
            record.startSize = effect.startSize;
            std::copy(effect.startColor.begin(), effect.startColor.end(), record.startColor);
            record.gravityModifier = effect.gravity;
            record.maxParticles = effect.maxParticles;
            record.rateOverTime = effect.rate;
            // A burst is written as one entry at time 0. With the default of 0 particles the list
            // stays empty instead of holding an empty burst.
            if (effect.burst > 0)
                record.bursts.push_back({0.0f, effect.burst});
            record.shapeType = effect.shape;
            record.shapeRadius = effect.radius;
            WriteParticleSystem(record, out);
            return true;
        };
        const auto draw = [&](const SerializedReference& owner, dynamic_array<uint8_t>& out, std::string& reason)
        {
            ParticleSystemRendererRecord record;
            record.renderer.gameObject = owner;
            SerializedReference material;
            if (!AssetReference(materials, "material", effect.material, material, reason))
                return false;
            // The particles' material, and an empty trail slot.
            record.renderer.materials.push_back(material);
            record.renderer.materials.push_back(SerializedReference());
            WriteParticleSystemRenderer(record, false, out);
            return true;
        };
        // The system is attached before its renderer. If the renderer fails, the caller gives up
        // the whole scene, so the lone system is not written.
        if (AddStoredComponent(&TypeOf::ParticleSystem, gameObject, system, error) &&
            AddStoredComponent(&TypeOf::ParticleSystemRenderer, gameObject, draw, error))
            return true;
        error = "\"" + description.name + "\" " + error;
        return false;
    }

    // Takes the game object's name separately, because the audio description does not carry it and
    // the message needs it.
    bool AddAudioSource(const std::string& name, const BundleWriter::AudioSourceDescription& description,
                        GameObject& gameObject, std::string& error)
    {
        const auto write = [&](const SerializedReference& owner, dynamic_array<uint8_t>& out, std::string& reason)
        {
            AudioSourceRecord record;
            record.gameObject = owner;
            // The clip must have been made by WriteSceneAudioClips. A live scene makes none, and
            // Add does not get here in that case.
            if (!AssetReference(audioClips, "audio clip", description.clip, record.clip, reason))
                return false;
            record.playOnAwake = description.playOnAwake;
            record.loop = description.loop;
            record.volume = description.volume;
            WriteAudioSource(record, false, out);
            return true;
        };
        if (AddStoredComponent(&TypeOf::AudioSource, gameObject, write, error))
            return true;
        error = "\"" + name + "\" " + error;
        return false;
    }

    bool AddCollider(const BundleWriter::ColliderDescription& description, GameObject& gameObject, std::string& error)
    {
        const auto write = [&](const SerializedReference& owner, dynamic_array<uint8_t>& out, std::string&)
        {
            // The part that the shapes share, copied into the record of whichever shape is chosen.
            ColliderRecord collider;
            collider.gameObject = owner;
            collider.isTrigger = description.isTrigger;
            // 1 is a sphere and 2 a capsule, and a box takes the remaining case. ReadCollider lets
            // no other value than 0, 1 and 2 through.
            if (description.type == 1)
            {
                SphereColliderRecord record;
                record.collider = collider;
                record.radius = description.radius;
                record.center = description.center;
                WriteSphereCollider(record, false, out);
            }
            else if (description.type == 2)
            {
                CapsuleColliderRecord record;
                record.collider = collider;
                record.radius = description.radius;
                record.height = description.height;
                record.direction = description.direction;
                record.center = description.center;
                WriteCapsuleCollider(record, false, out);
            }
            else
            {
                BoxColliderRecord record;
                record.collider = collider;
                record.size = description.size;
                record.center = description.center;
                WriteBoxCollider(record, false, out);
            }
            return true;
        };
        // Indexed by the same numbers, so the order here must follow the branches above. A
        // mismatch would store one shape's bytes under another's class.
        static const TypeRecord* const kColliderTypes[] = {&TypeOf::BoxCollider, &TypeOf::SphereCollider,
                                                           &TypeOf::CapsuleCollider};
        return AddStoredComponent(kColliderTypes[description.type], gameObject, write, error);
    }

    // Makes a game object, its transform, its components and then its children, depth-first. The
    // path ids follow that walk: a root with no components takes 1 and 2, its first child 3 and 4.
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
        // The transform is attached before everything else, so it is the game object's first
        // component.
        gameObject->AttachComponent(*transform);
        // Registered under its name now, although references are resolved later in ApplyFields; by
        // then objects added after this one can be named too.
        byName.emplace(description.name, gameObject);
        activeFlags.emplace_back(gameObject, description.active);
        transform->SetLocalPosition(
            Vector3f(description.position[0], description.position[1], description.position[2]));
        // The three angles are applied in the fixed order ZXY, so the same numbers in another
        // order would give another rotation.
        transform->SetLocalEulerAngles(
            Vector3f(description.rotation[0], description.rotation[1], description.rotation[2]), kOrderZXY);
        transform->SetLocalScale(Vector3f(description.scale[0], description.scale[1], description.scale[2]));
        // The described position is relative to the parent. The mode keeps the local values set
        // above, instead of adjusting them to hold the world position.
        if (parent != nullptr && !transform->SetParent(parent, kLocalPositionStays))
        {
            error = "cannot parent " + description.name;
            return false;
        }
        // A live scene holds only names, transforms and scripts: its sound sources are left out too.
        if (drawing && ((description.camera && !AddCamera(*description.camera, *gameObject, error)) ||
                        !AddRenderingComponents(description, *gameObject, error) ||
                        (description.audioSource &&
                         !AddAudioSource(description.name, *description.audioSource, *gameObject, error))))
            return false;
        for (const BundleWriter::ScriptComponentDescription& component : description.components)
        {
            auto* behaviour = file.Make<NovaBehaviour>(&TypeOf::NovaBehaviour, nextPathID++);
            if (behaviour == nullptr)
            {
                error = "the behaviour class cannot be produced";
                return false;
            }
            // Attached before the script is set, because setting the script creates the managed
            // instance, which then already has its game object.
            gameObject->AttachComponent(*behaviour);
            // Throws if the script is unknown, so MakeScripts must have gone over the same
            // descriptions first.
            behaviour->SetScript(scripts.at(component.script));
            behaviour->SetEnabled(component.enabled);
            // Without a managed instance there would be nothing for ApplyFields to set.
            if (behaviour->GetInstance() == nullptr)
            {
                error = "script \"" + component.script + "\" could not be instantiated";
                return false;
            }
            // Only queued here, because a field may name a game object that a later description
            // makes.
            pending.push_back({behaviour, &component});
        }
        for (const BundleWriter::GameObjectDescription& child : description.children)
        {
            // The children get this transform as their parent and continue the same path id
            // counter.
            if (!Add(child, transform, error))
                return false;
        }
        return true;
    }

    // Whether a value of the description stands for a reference: {"gameObject": NAME, ...},
    // {"textAsset": NAME}, {"texture": NAME}, {"audioClip": NAME} or {"builtinResource": NAME, "class": CLASS}.
    static bool IsReferenceDescription(const rapidjson::Value& value)
    {
        // Used for values deep inside a field. A key counts only with a string as its value, so a
        // record with a numeric "textAsset" of its own is left alone.
        if (!value.IsObject())
            return false;
        const auto gameObject = value.FindMember("gameObject");
        const auto textAsset = value.FindMember("textAsset");
        const auto audioClip = value.FindMember("audioClip");
        return (gameObject != value.MemberEnd() && gameObject->value.IsString()) ||
               (textAsset != value.MemberEnd() && textAsset->value.IsString()) ||
               (audioClip != value.MemberEnd() && audioClip->value.IsString()) || IsTextureReference(value) ||
               IsBuiltinResourceReference(value);
    }

    // {"texture": NAME} and nothing else: a record of a script field may well have a "texture" of its own.
    static bool IsTextureReference(const rapidjson::Value& value)
    {
        // The member count guards records that have a "texture" among other keys; those are copied
        // as ordinary data.
        const auto texture = value.FindMember("texture");
        return value.MemberCount() == 1 && texture != value.MemberEnd() && texture->value.IsString();
    }

    // The instance of what a reference names: {"gameObject": NAME}, {"gameObject": NAME,
    // "component": "Transform" | a script of that object}, {"textAsset": NAME}, {"texture": NAME} or
    // {"audioClip": NAME} (one of the description's textures or clips) or {"builtinResource": NAME,
    // "class": CLASS} (an object of the built-in resources, such as the default font "Arial.ttf").
    bool ResolveReference(const rapidjson::Value& value, int32_t& instanceID, std::string& error) const
    {
        // Starts at "none", so the paths that return early with success give a null reference. The
        // kinds are tried in turn, and the first key that matches decides.
        instanceID = 0;
        if (value.IsNull())
            return true;
        // A live scene draws nothing and binds no built-in resources: such a field reads as none there.
        if (IsBuiltinResourceReference(value))
            return !drawing || ResolveBuiltinResource(value, instanceID, error);
        const auto asset = value.IsObject() ? value.FindMember("textAsset") : value.MemberEnd();
        if (asset != value.MemberEnd() && asset->value.IsString())
        {
            // Text assets exist in a live scene as well, so this lookup does not depend on
            // `drawing`.
            const auto named = textAssets.find(asset->value.GetString());
            if (named == textAssets.end())
            {
                error = std::string("names no text asset \"") + asset->value.GetString() + "\"";
                return false;
            }
            instanceID = named->second;
            return true;
        }
        const auto clip = value.IsObject() ? value.FindMember("audioClip") : value.MemberEnd();
        if (clip != value.MemberEnd() && clip->value.IsString())
        {
            // A live scene plays no sound: it makes no clips, and a field naming one reads as none there.
            if (!drawing)
                return true;
            const auto named = audioClips.find(clip->value.GetString());
            if (named == audioClips.end())
            {
                error = std::string("names no audio clip \"") + clip->value.GetString() + "\"";
                return false;
            }
            instanceID = named->second;
            return true;
        }
        if (value.IsObject() && IsTextureReference(value))
        {
            const char* name = value["texture"].GetString();
            // Textures are made for a live scene too, so a missing name is a mistake there as in a
            // bundle.
            const auto named = textures.find(name);
            if (named == textures.end())
            {
                error = std::string("names no texture \"") + name + "\"";
                return false;
            }
            instanceID = named->second;
            return true;
        }
        const auto name = value.IsObject() ? value.FindMember("gameObject") : value.MemberEnd();
        if (!value.IsObject() || name == value.MemberEnd() || !name->value.IsString())
        {
            error = "must be null or {\"gameObject\": NAME} with an optional \"component\" (or {\"textAsset\": NAME})";
            return false;
        }
        // Finds objects that were added through this writer. An object of another scene or one
        // made by a scene builder cannot be named here.
        const auto found = byName.find(name->value.GetString());
        if (found == byName.end())
        {
            error = std::string("names no game object \"") + name->value.GetString() + "\"";
            return false;
        }
        const GameObject& gameObject = *found->second;
        const auto component = value.FindMember("component");
        // Without "component" the reference is to the game object itself.
        if (component == value.MemberEnd())
        {
            instanceID = gameObject.GetInstanceID();
            return true;
        }
        const std::string wanted = component->value.IsString() ? component->value.GetString() : "";
        // The first component that matches is taken, in the order they were attached, so with two
        // scripts of the same class the earlier one is meant.
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            const Vanto::Component& candidate = gameObject.GetComponentAtIndex(i);
            // A behaviour is named by the full name of its script, such as "Game.Door", since its
            // engine class is the same for all scripts. Other components go by their class name,
            // such as "Transform".
            const bool matches =
                candidate.GetType() == &TypeOf::NovaBehaviour
                    ? wanted == static_cast<const NovaBehaviour&>(candidate).GetScriptFullClassName().c_str()
                    : wanted == candidate.GetType()->className;
            if (matches)
            {
                instanceID = candidate.GetInstanceID();
                return true;
            }
        }
        error = std::string("names no component \"") + wanted + "\" on \"" + name->value.GetString() + "\"";
        return false;
    }

    // A copy of `value` in which every reference description, however deep in arrays and records,
    // becomes the instance identifier that the managed JSON transfer reads.
    bool ResolveNested(const rapidjson::Value& value, rapidjson::Value& out,
                       rapidjson::Document::AllocatorType& allocator, std::string& error) const
    {
        // The value is tested for being a reference before it is taken for a record, because a
        // reference is an object too and would otherwise be copied member by member.
        if (IsReferenceDescription(value))
        {
            int32_t instanceID = 0;
            if (!ResolveReference(value, instanceID, error))
                return false;
            out.SetObject();
            out.AddMember("m_FileID", instanceID, allocator);
            out.AddMember("m_PathID", 0, allocator);
            return true;
        }
        if (value.IsArray())
        {
            out.SetArray();
            for (const rapidjson::Value& element : value.GetArray())
            {
                // Filled first and then moved into the array; the library leaves the moved value
                // null, so a fresh one is needed for each element.
                rapidjson::Value resolved;
                if (!ResolveNested(element, resolved, allocator, error))
                    return false;
                out.PushBack(resolved, allocator);
            }
            return true;
        }
        if (value.IsObject())
        {
            out.SetObject();
            for (const auto& member : value.GetObject())
            {
                rapidjson::Value resolved;
                if (!ResolveNested(member.value, resolved, allocator, error))
                    return false;
                // The name is copied into the output's allocator, since the source document may be
                // gone while the copy is still in use.
                out.AddMember(rapidjson::Value(member.name, allocator), resolved, allocator);
            }
            return true;
        }
        // Numbers, strings, flags and nulls end up here and are copied as they are.
        out.CopyFrom(value, allocator);
        return true;
    }

    // Whether `value` can stand where the script's own JSON form has `current`.
    static bool SameKind(const rapidjson::Value& current, const rapidjson::Value& value)
    {
        // The script's form shows no type for a null, so anything is let through and the transfer
        // itself decides.
        if (current.IsNull())
            return true;
        if (current.IsBool())
            return value.IsBool();
        // An integer field takes whole numbers alone and refuses 1.5. A field that reads back as a
        // decimal number falls to the next test, which accepts both.
        if (current.IsInt64() || current.IsUint64())
            return value.IsInt64() || value.IsUint64();
        if (current.IsNumber())
            return value.IsNumber();
        if (current.IsString())
            return value.IsString();
        if (current.IsArray())
            return value.IsArray();
        return value.IsObject();
    }

    // Sets each behaviour's managed fields through the managed JSON transfer, once every game object
    // exists for references to name.
    bool ApplyFields(std::string& error) const
    {
        // For each behaviour the script's present JSON form serves as the pattern: it tells which
        // fields exist and what kind each has. The given fields are checked against it, their
        // references resolved, and the result read into the instance in one go.
        for (const PendingFields& entry : pending)
        {
            const std::string& script = entry.component->script;
            ScriptingObject* instance = entry.behaviour->GetInstance();
            rapidjson::Document current;
            current.Parse(SerializeManagedObjectToJSON(instance, false).c_str());
            rapidjson::Document given;
            given.Parse(entry.component->fields.c_str());
            // Both sides have to be objects, the instance's own form included, before their
            // members can be compared.
            if (!current.IsObject() || !given.IsObject())
            {
                error = "the fields of " + script + " cannot be read";
                return false;
            }
            // Holds the given fields alone. Fields that the description does not mention are
            // absent from it and keep the values the script's constructor gave them.
            rapidjson::Document fields(rapidjson::kObjectType);
            for (auto& member : given.GetObject())
            {
                const std::string name(member.name.GetString(), member.name.GetStringLength());
                // A misspelt top-level field is caught here, before the transfer could ignore it.
                const auto known = current.FindMember(member.name);
                if (known == current.MemberEnd())
                {
                    error = "unknown field \"" + name + "\" of script " + script;
                    return false;
                }
                rapidjson::Value value;
                std::string reason;
                // A reference reads back its instance identifier from "m_FileID" outside files.
                if (known->value.IsObject() && known->value.HasMember("m_FileID"))
                {
                    // The field is a single reference. Its value must be null or a reference
                    // description, and anything else gets the message from ResolveReference.
                    if (!ReferenceValue(member.value, value, fields, reason))
                    {
                        error = "field \"" + name + "\" of script " + script + " " + reason;
                        return false;
                    }
                }
                else if ((known->value.IsArray() || known->value.IsNull()) && IsReferenceArray(member.value))
                {
                    // A list of references, including one that reads as null at present. Null
                    // entries become references with identifier 0, so the positions in the list
                    // are kept.
                    value.SetArray();
                    for (const rapidjson::Value& entry : member.value.GetArray())
                    {
                        rapidjson::Value element;
                        if (!ReferenceValue(entry, element, fields, reason))
                        {
                            error = "field \"" + name + "\" of script " + script + " " + reason;
                            return false;
                        }
                        value.PushBack(element, fields.GetAllocator());
                    }
                }
                else if (SameKind(known->value, member.value))
                {
                    std::string reason;
                    // Values that are neither a plain reference nor a list of them may still hold
                    // references further down, so the copy goes through ResolveNested.
                    if (!ResolveNested(member.value, value, fields.GetAllocator(), reason))
                    {
                        error = "field \"" + name + "\" of script " + script + " " + reason;
                        return false;
                    }
                }
                else
                {
                    error = "field \"" + name + "\" of script " + script + " has a value of the wrong kind";
                    return false;
                }
                // The name is copied into the new document, and the value moves in with it.
                fields.AddMember(rapidjson::Value(name.c_str(), fields.GetAllocator()), value, fields.GetAllocator());
            }
            EngineString reason;
            // Sets the managed instance. Its message is in an engine string, so it is converted
            // when it is joined to the script's name.
            if (!DeserializeJSONIntoObject(ToJSONText(fields).c_str(), instance, reason, 0))
            {
                error = "the fields of " + script + " cannot be set: " + reason.c_str();
                return false;
            }
            // A record nested in a field (an entry of a list of records, say) takes only the keys its class
            // has; any other key would be dropped unseen, so it is named as the top-level ones are.
            rapidjson::Document written;
            // Reads the instance back after the change, so that what arrived can be compared with
            // what was given.
            written.Parse(SerializeManagedObjectToJSON(instance, false).c_str());
            for (const auto& member : fields.GetObject())
                if (const auto kept = written.FindMember(member.name); kept != written.MemberEnd())
                    if (const std::string unknown =
                            UnknownNestedKey(member.value, kept->value, member.name.GetString());
                        !unknown.empty())
                    {
                        error = "unknown field \"" + unknown + "\" of script " + script;
                        return false;
                    }
        }
        return true;
    }

    // The path of the first key of `given` that the managed JSON transfer did not keep in `written`
    // (empty when it kept them all), looking into records and lists of records.
    static std::string UnknownNestedKey(const rapidjson::Value& given, const rapidjson::Value& written,
                                        const std::string& path)
    {
        // Array elements are compared by position up to the shorter length. A wrong key in the
        // second record of a list comes out as "waves[1].cuont", for example.
        if (given.IsArray() && written.IsArray())
        {
            for (rapidjson::SizeType i = 0; i < given.Size() && i < written.Size(); ++i)
                if (std::string unknown = UnknownNestedKey(given[i], written[i], path + "[" + std::to_string(i) + "]");
                    !unknown.empty())
                    return unknown;
            return {};
        }
        // A written value with "m_FileID" is a reference, whose keys belong to the transfer and
        // not to the user, so it is not searched.
        if (!given.IsObject() || !written.IsObject() || written.HasMember("m_FileID"))
            return {};
        for (const auto& member : given.GetObject())
        {
            // The path grows on the way down, so the message shows where in the nested value the
            // key stands.
            const std::string inner = path + "." + member.name.GetString();
            const auto kept = written.FindMember(member.name);
            if (kept == written.MemberEnd())
                return inner;
            if (std::string unknown = UnknownNestedKey(member.value, kept->value, inner); !unknown.empty())
                return unknown;
        }
        return {};
    }
};

// The resource table's form of a path: ASCII letters lower-cased, as VantoEngine.Resources asks.
std::string ResourceTablePath(const std::string& path)
{
    // Letters outside A to Z stay as they are, so the result does not depend on the locale of the
    // machine that writes the bundle.
    std::string lower = path;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// "resources": each a JSON object with a non-empty "path" (once, ignoring case) and a "script".
bool ReadResources(const rapidjson::Value& document, std::vector<BundleWriter::ResourceDescription>& out,
                   std::string& error)
{
    const auto list = document.FindMember("resources");
    if (list == document.MemberEnd())
        return true;
    if (!list->value.IsArray())
    {
        error = "\"resources\" must be an array";
        return false;
    }
    for (const rapidjson::Value& entry : list->value.GetArray())
    {
        if (!entry.IsObject())
        {
            error = "a resource must be a JSON object";
            return false;
        }
        // The resource reuses the record of a script component for its class and fields, which
        // lets ApplyFields treat both alike.
        BundleWriter::ResourceDescription& resource = out.emplace_back();
        if (!ReadString(entry, "path", resource.path, error) ||
            !ReadString(entry, "script", resource.object.script, error))
            return false;
        if (resource.path.empty() || resource.object.script.empty())
        {
            error = "a resource needs a \"path\" and a \"script\"";
            return false;
        }
        const auto fields = entry.FindMember("fields");
        if (fields != entry.MemberEnd())
        {
            if (!fields->value.IsObject())
            {
                error = "the \"fields\" of resource \"" + resource.path + "\" must be an object";
                return false;
            }
            resource.object.fields = ToJSONText(fields->value);
        }
        else
            resource.object.fields = "{}";
        // Compares the forms that the table will hold, so "UI/Menu" and "ui/menu" count as the
        // same path and are refused.
        for (size_t i = 0; i + 1 < out.size(); ++i)
            if (ResourceTablePath(out[i].path) == ResourceTablePath(resource.path))
            {
                error = "two resources have the path \"" + resource.path + "\"";
                return false;
            }
    }
    return true;
}

// The description's resources made into `file` from path id 1 with their fields set, and each listed in `table`.
// Their fields may name no game object: an asset outlives every scene.
bool MakeResources(const std::vector<BundleWriter::ResourceDescription>& resources,
                   const std::map<std::string, int32_t>& scripts, FileObjects& file, ResourceManager& table,
                   std::string& error)
{
    // Static because the writer keeps a reference to it. An empty map means that a resource naming
    // a text asset gets the usual "names no" message.
    static const std::map<std::string, int32_t> kNoTextAssets;
    // Serves here for its path id counter, its queue and ApplyFields. No game object is added, so
    // a field that names one fails to resolve.
    SceneWriter writer(file, scripts, kNoTextAssets);
    for (const BundleWriter::ResourceDescription& resource : resources)
    {
        auto* asset = file.Make<NovaBehaviour>(&TypeOf::NovaBehaviour, writer.nextPathID++);
        if (asset == nullptr)
        {
            error = "the behaviour class cannot be produced";
            return false;
        }
        asset->SetScript(scripts.at(resource.object.script));
        // The object's name is the last step of its path: "ui/menus/Main" gives "Main", and a path
        // without a slash is used whole.
        const size_t slash = resource.path.find_last_of('/');
        asset->SetName(resource.path.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
        if (asset->GetInstance() == nullptr)
        {
            error = "script \"" + resource.object.script + "\" could not be instantiated";
            return false;
        }
        // Points into the caller's list of resources, which must stay as it is until ApplyFields
        // at the end of this function.
        writer.pending.push_back({asset, &resource.object});
        // The table's key is the lower-cased path, while the object's name keeps its capitals.
        table.AddResource(ResourceTablePath(resource.path).c_str(), asset->GetInstanceID());
    }
    return writer.ApplyFields(error);
}

// The "scenes" list, or the description's one scene: every name a plain file stem, each once, the
// scene "scene" names among them holding "gameObjects" first.
bool ReadScenes(const rapidjson::Value& document, const std::string& mainPath,
                std::vector<BundleWriter::GameObjectDescription> mainObjects,
                std::vector<BundleWriter::SceneDescription>& scenes, size_t& mainScene, std::string& error)
{
    // The path "Scenes/Main.vanto" names the scene "Main". Its folder is also where the other
    // scenes of the list are placed.
    const fs::path main(mainPath);
    const std::string mainName = main.stem().string();
    const auto list = document.FindMember("scenes");
    if (list == document.MemberEnd())
    {
        // Without a list the bundle has one scene, made of the root game objects, at the path as
        // given.
        scenes.push_back({mainName, mainPath, std::move(mainObjects), {}});
        mainScene = 0;
        return true;
    }
    if (!list->value.IsArray() || list->value.Empty())
    {
        error = "\"scenes\" must be an array of at least one scene";
        return false;
    }
    bool foundMain = false;
    for (const rapidjson::Value& entry : list->value.GetArray())
    {
        if (!entry.IsObject())
        {
            error = "a scene must be a JSON object";
            return false;
        }
        BundleWriter::SceneDescription& scene = scenes.emplace_back();
        if (!ReadString(entry, "name", scene.name, error) || !ReadStringList(entry, "build", scene.builders, error))
            return false;
        // The name becomes the scene's file name in the build settings: nothing that could lead out of its folder.
        if (scene.name.empty() || scene.name.find_first_of("/\\") != std::string::npos || scene.name[0] == '.')
        {
            error = "scene name \"" + scene.name + "\" must be a plain file name";
            return false;
        }
        // The names must differ because each becomes a path in the build settings and the scenes
        // are looked up by it.
        for (size_t i = 0; i + 1 < scenes.size(); ++i)
        {
            if (scenes[i].name == scene.name)
            {
                error = "two scenes are named \"" + scene.name + "\"";
                return false;
            }
        }
        // The scene that "scene" names takes the top-level game objects and keeps the path exactly
        // as given, with its own extension.
        if (scene.name == mainName)
        {
            foundMain = true;
            mainScene = scenes.size() - 1;
            scene.path = mainPath;
            // Moved in before "objects" is read, and ReadGameObjects appends, so the top-level
            // game objects come first. The names are unique, so this happens once.
            scene.objects = std::move(mainObjects);
        }
        else
            scene.path = (main.parent_path() / (scene.name + ".vanto")).generic_string();
        const auto objects = entry.FindMember("objects");
        if (objects != entry.MemberEnd() && !objects->value.IsArray())
        {
            error = "the \"objects\" of scene \"" + scene.name + "\" must be an array";
            return false;
        }
        if (objects != entry.MemberEnd() && !ReadGameObjects(objects->value, scene.objects, 0, error))
            return false;
    }
    // Otherwise the top-level game objects would belong to no scene and disappear without a word.
    if (!foundMain)
    {
        error = "\"scenes\" must hold the scene \"" + mainName + "\" that \"scene\" names";
        return false;
    }
    return true;
}
} // namespace

// Fills the members from the text and checks what can be checked without the engine's objects:
// shapes, ranges, duplicate names. Whether a material, mesh, clip or script class named somewhere
// exists is left to the steps that make them.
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
    // Absent members keep the defaults that the class gave them, as with the readers in general.
    if (!ReadString(document, "productName", m_ProductName, error) ||
        !ReadString(document, "companyName", m_CompanyName, error) ||
        !ReadString(document, "bundleIdentifier", m_BundleIdentifier, error) ||
        !ReadString(document, "bundleVersion", m_BundleVersion, error) ||
        !ReadString(document, "scene", m_ScenePath, error) ||
        !ReadString(document, "authoring", m_AuthoringLibrary, error) ||
        !ReadBool(document, "showSplashScreen", m_ShowSplashScreen, error))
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
        // A time scale of 0 is accepted and means standing still, whereas a time step of 0 is
        // refused. The negated form refuses NaN as well.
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
            // The order counts: Write numbers the tags upward from 20000 by their position in this
            // list.
            m_Tags.emplace_back(tag.GetString(), tag.GetStringLength());
        }
    }
    const auto assemblies = document.FindMember("assemblies");
    if (assemblies != document.MemberEnd())
    {
        if (!assemblies->value.IsArray())
        {
            error = "\"assemblies\" must be an array";
            return false;
        }
        for (const rapidjson::Value& entry : assemblies->value.GetArray())
        {
            if (!entry.IsObject())
            {
                error = "an assembly must be a JSON object";
                return false;
            }
            AssemblyDescription& assembly = m_Assemblies.emplace_back();
            if (!ReadString(entry, "name", assembly.name, error) ||
                !ReadString(entry, "library", assembly.library, error))
                return false;
            // The name becomes a file name in Data/Managed: nothing that could lead out of it.
            const bool plainName = assembly.name.size() > 4 &&
                                   assembly.name.compare(assembly.name.size() - 4, 4, ".dll") == 0 &&
                                   assembly.name.find_first_of("/\\") == std::string::npos && assembly.name[0] != '.' &&
                                   assembly.name != kEngineAssemblyName;
            if (!plainName)
            {
                error = "assembly name \"" + assembly.name + "\" must be a plain file name ending in \".dll\"" +
                        " (and not " + kEngineAssemblyName + ")";
                return false;
            }
        }
    }
    const auto textAssets = document.FindMember("textAssets");
    if (textAssets != document.MemberEnd())
    {
        if (!textAssets->value.IsArray())
        {
            error = "\"textAssets\" must be an array";
            return false;
        }
        for (const rapidjson::Value& entry : textAssets->value.GetArray())
        {
            if (!entry.IsObject())
            {
                error = "a text asset must be a JSON object";
                return false;
            }
            TextAssetDescription& asset = m_TextAssets.emplace_back();
            if (!ReadString(entry, "name", asset.name, error) || !ReadString(entry, "file", asset.file, error) ||
                !ReadString(entry, "text", asset.text, error))
                return false;
            // Exactly one source is required. With "file" alone the comparison is false == true,
            // which passes; with both it is false == false and with neither true == true, and both
            // are refused. An empty "text" is allowed, since the presence of the member is what
            // counts.
            if (asset.name.empty() || asset.file.empty() == !entry.HasMember("text"))
            {
                error = "a text asset needs a \"name\" and either a \"file\" or a \"text\"";
                return false;
            }
            for (size_t i = 0; i + 1 < m_TextAssets.size(); ++i)
            {
                if (m_TextAssets[i].name == asset.name)
                {
                    error = "two text assets are named \"" + asset.name + "\"";
                    return false;
                }
            }
        }
    }
    // Read before the scenes so that a mistake in it is reported first; the resources belong to no
    // scene.
    if (!ReadResources(document, m_Resources, error))
        return false;
    // One helper goes over the named lists, each with the reader for its entries. Launch images
    // use the texture format but form a list of their own, so they may share names with textures.
    if (!ReadNamedList(document, "textures", m_Textures, ReadTexture, error) ||
        !ReadNamedList(document, "launchImages", m_LaunchImages, ReadTexture, error) ||
        !ReadNamedList(document, "sprites", m_Sprites, ReadSprite, error) ||
        !ReadNamedList(document, "materials", m_Materials, ReadMaterial, error) ||
        !ReadNamedList(document, "terrains", m_Terrains, ReadTerrain, error) ||
        !ReadNamedList(document, "treeWinds", m_TreeWinds, ReadTreeWind, error) ||
        !ReadNamedList(document, "audioClips", m_AudioClips, ReadAudioClip, error) ||
        !ReadNamedList(document, "animationClips", m_AnimationClips, ReadAnimationClip, error) ||
        !ReadNamedList(document, "animatorControllers", m_AnimatorControllers, ReadAnimatorController, error) ||
        !ReadNamedList(document, "preloadedShaders", m_PreloadedShaders, ReadShaderVariantCollection, error) ||
        !ReadSplashLogos(document, m_SplashLogos, error))
        return false;
    const auto renderSettings = document.FindMember("renderSettings");
    // The settings are created in the argument, which is evaluated only when the member is
    // present. Without it the optional stays empty, and the scenes are written without render
    // settings.
    if (renderSettings != document.MemberEnd() &&
        !ReadRenderSettings(renderSettings->value, *(m_RenderSettings = RenderSettingsDescription{}), error))
        return false;
    std::vector<GameObjectDescription> mainObjects;
    const auto gameObjects = document.FindMember("gameObjects");
    if (gameObjects != document.MemberEnd() && !ReadGameObjects(gameObjects->value, mainObjects, 0, error))
        return false;
    m_Scenes.clear();
    // Takes over the root game objects, to which the scene list may add.
    if (!ReadScenes(document, m_ScenePath, std::move(mainObjects), m_Scenes, m_MainScene, error))
        return false;
    const auto assetBundles = document.FindMember("assetBundles");
    if (assetBundles != document.MemberEnd() && !ReadAssetBundles(assetBundles->value, m_AssetBundles, error))
        return false;
    for (const SceneDescription& scene : m_Scenes)
    {
        // A builder can come from a library or from a function set directly on this writer. With
        // neither, the scene could not be made, so this is refused before anything is written.
        if (!scene.builders.empty() && m_AuthoringLibrary.empty() && m_SceneBuild == nullptr)
        {
            error = "scene \"" + scene.name + "\" names the builder \"" + scene.builders.front() +
                    "\", but the description names no \"authoring\" library";
            return false;
        }
        // The builders make objects of the script classes, which exist only when assemblies are
        // opened.
        if (!scene.builders.empty() && m_Assemblies.empty())
        {
            error = "scene \"" + scene.name + "\" names the builder \"" + scene.builders.front() +
                    "\", which needs the \"assemblies\" whose classes it makes";
            return false;
        }
    }
    return true;
}

namespace
{
// The built-in shaders that are found by name entered into the shader name map of globalgamemanagers (which then
// refers to the built-in resources file by the path the player maps).
bool MapBuiltinShaders(const std::vector<BuiltinShaderEntry>& shaders, FileObjects& managers, ScriptMapper* mapper,
                       std::string& error)
{
    PersistentManager& persistent = GetPersistentManager();
    // Shaders that are found through the built-in resource table need no entry in the map and are
    // passed over.
    for (const BuiltinShaderEntry& shader : shaders)
    {
        if (mapper != nullptr && shader.inNameMap)
            mapper->GetShaders().Insert(persistent.GetInstanceIDFromPathAndFileID(
                                            BuiltinResourceManager::kResourceFilePath, shader.localIdentifier),
                                        shader.name.c_str());
    }
    // Rebuilt once, after the last insertion, since the index has to cover the whole list.
    if (mapper != nullptr)
        mapper->GetShaders().RebuildNameIndex();
    // Registers the file even when there is no map, because the graphics settings refer into it as
    // well. As the first call of its kind on the managers, it gives the built-in resources index
    // 1.
    return managers.ReferTo(BuiltinResourceManager::kResourceFilePath, BuiltinResourceManager::kResourceFilePath,
                            error);
}

bool HasMeshRenderers(const std::vector<BundleWriter::GameObjectDescription>& gameObjects)
{
    // Looks through children too. Write uses the answer to decide whether the level needs the
    // built-in resources as an external, where the meshes lie.
    for (const BundleWriter::GameObjectDescription& description : gameObjects)
    {
        if (description.meshRenderer || HasMeshRenderers(description.children))
            return true;
    }
    return false;
}

// Legacy clips: their curves and events as stored, their range derived when the player loads them.
bool WriteSceneAnimationClips(const std::vector<BundleWriter::AnimationClipDescription>& descriptions,
                              FileObjects& file, int64_t& nextPathID, std::string& error)
{
    for (const BundleWriter::AnimationClipDescription& description : descriptions)
    {
        // Starts from the record's defaults and fills in what the description knows.
        AnimationClipRecord record;
        record.name = description.name.c_str();
        record.legacy = true;
        record.sampleRate = description.sampleRate;
        record.wrapMode = description.wrapMode;
        for (const BundleWriter::AnimationClipDescription::Curve& curve : description.floatCurves)
        {
            FloatCurveRecord& stored = record.floatCurves.emplace_back();
            // Path, attribute and class together say which value of which object the curve drives.
            stored.property = {curve.path.c_str(), curve.attribute.c_str(), curve.classID, {}};
            std::vector<Keyframe> keys;
            // The four numbers of a key are time, value, incoming slope and outgoing slope, in the
            // order ReadAnimationKey stored them.
            for (const std::array<float, 4>& key : curve.keys)
                keys.emplace_back(key[0], key[1], key[2], key[3]);
            stored.curve.Assign(keys.data(), keys.data() + keys.size());
        }
        // The order of the events is kept; ReadAnimationClip has made sure that it is the order of
        // their times.
        for (const BundleWriter::AnimationClipDescription::Event& event : description.events)
        {
            AnimationEventRecord& stored = record.events.emplace_back();
            stored.time = event.time;
            stored.functionName = event.function.c_str();
            stored.data = event.data.c_str();
        }
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteAnimationClip(record, false, bytes);
        // The path id is used up even on failure, which does no harm, since the caller gives up
        // then.
        if (file.MakeStored(&TypeOf::AnimationClip, nextPathID++, std::vector<uint8_t>(bytes.begin(), bytes.end())) ==
            nullptr)
        {
            error = "the animation clip class cannot be produced";
            return false;
        }
    }
    return true;
}

// The controllers as stored assets; their clip lists are empty, as the description has no clips.
bool WriteSceneAnimatorControllers(const std::vector<AnimatorControllerDescription>& descriptions, FileObjects& file,
                                   int64_t& nextPathID, std::string& error)
{
    for (const AnimatorControllerDescription& description : descriptions)
    {
        // The bytes come from a writer that takes the description directly, so no separate record
        // is filled here.
        dynamic_array<uint8_t> stored(kMemTempAlloc);
        WriteAnimatorController(description, false, stored);
        if (file.MakeStored(&TypeOf::AnimatorController, nextPathID++,
                            std::vector<uint8_t>(stored.begin(), stored.end())) == nullptr)
        {
            error = "the animator controller class cannot be produced";
            return false;
        }
    }
    return true;
}

// The clips' samples go one after the other into one resource file beside the assets, which each clip
// names relative to the data folder.
bool WriteSceneAudioClips(const std::vector<BundleWriter::AudioClipDescription>& descriptions,
                          const fs::path& dataFolder, const std::string& resourceName, FileObjects& file,
                          int64_t& nextPathID, std::map<std::string, int32_t>& out, std::string& error)
{
    // No clips, no resource file: otherwise an empty one would be left in the data folder.
    if (descriptions.empty())
        return true;
    std::vector<uint8_t> resource;
    for (const BundleWriter::AudioClipDescription& description : descriptions)
    {
        // The number of samples is the length times the rate, cut to a whole number: half a second
        // gives 11025.
        std::vector<int16_t> samples(size_t(description.seconds * float(kAudioClipFrequency)));
        for (size_t i = 0; i < samples.size(); ++i)
        {
            const double t = double(i) / kAudioClipFrequency;
            // Falls evenly from 1 at the first sample towards 0 at the end, so that the tone does
            // not break off with a click. Halfway through it is 0.5.
            const double fade = 1.0 - double(i) / double(samples.size());
            // The peak of 16000 stays well within the 16-bit range of 32767, so the conversion
            // cannot overflow.
            samples[i] = int16_t(std::lround(16000.0 * fade * std::sin(2.0 * std::numbers::pi * description.tone * t)));
        }
        AudioClipRecord record;
        record.name = description.name.c_str();
        const std::vector<uint8_t> bytes = WriteAudioClipResource(record, samples, 1, kAudioClipFrequency);
        record.resourcePath = resourceName.c_str();
        // The clip starts where the bytes collected so far end: the first at 0, the second after
        // the length of the first. The offset must be taken before this clip's bytes are appended.
        record.resourceOffset = resource.size();
        resource.insert(resource.end(), bytes.begin(), bytes.end());
        dynamic_array<uint8_t> stored(kMemTempAlloc);
        WriteAudioClip(record, false, stored);
        Object* clip =
            file.MakeStored(&TypeOf::AudioClip, nextPathID++, std::vector<uint8_t>(stored.begin(), stored.end()));
        if (clip == nullptr)
        {
            error = "the audio clip class cannot be produced";
            return false;
        }
        // Entered by name, so that audio sources and script fields can find the clip.
        out.emplace(description.name, clip->GetInstanceID());
    }
    // Written in one go after the last clip, and an older file of that name is emptied first. A
    // stream that failed to open or to write shows up in the test below.
    std::ofstream written(dataFolder / resourceName, std::ios::binary | std::ios::trunc);
    written.write(reinterpret_cast<const char*>(resource.data()), std::streamsize(resource.size()));
    if (!written)
    {
        error = "cannot write " + resourceName;
        return false;
    }
    return true;
}

// With a resource name, the pixels of large textures no script reads go one after the other into that file in
// the data folder, which each texture names relative to the data folder; without one (a scene made in memory)
// every texture keeps its pixels.
bool WriteSceneTextures(const std::vector<BundleWriter::TextureDescription>& descriptions, const fs::path& dataFolder,
                        const std::string& resourceName, FileObjects& file, int64_t& nextPathID,
                        std::map<std::string, int32_t>& out, std::string& error)
{
    std::vector<uint8_t> resource;
    for (const BundleWriter::TextureDescription& description : descriptions)
    {
        Texture2DRecord record;
        record.name = description.name.c_str();
        record.width = description.width;
        record.height = description.height;
        record.filterMode = description.filterMode;
        record.wrapMode = description.wrapMode;
        record.readable = description.readable;
        // Points into the description without a copy, so the description has to stay alive until
        // the record is written a few lines below.
        record.pixels = description.pixels.data();
        // May move the pixels into `resource` and leave their place in the record instead. This is
        // skipped for a live scene, which has no data folder to put a file in.
        if (!resourceName.empty())
            StreamTexture2DPixels(record, resourceName.c_str(), kTexture2DStreamThreshold, resource);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteTexture2D(record, false, bytes);
        Object* texture =
            file.MakeStored(&TypeOf::Texture2D, nextPathID++, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        if (texture == nullptr)
        {
            error = "the texture class cannot be produced";
            return false;
        }
        out.emplace(description.name, texture->GetInstanceID());
    }
    // Nothing was moved out, because the textures are small, readable or kept in memory, so no
    // resource file is made.
    if (resource.empty())
        return true;
    std::ofstream written(dataFolder / resourceName, std::ios::binary | std::ios::trunc);
    written.write(reinterpret_cast<const char*>(resource.data()), std::streamsize(resource.size()));
    if (!written)
    {
        error = "cannot write " + resourceName;
        return false;
    }
    return true;
}

// Each tree wind as a wind asset of the scene's file.
bool WriteSceneTreeWinds(const std::vector<BundleWriter::TreeWindDescription>& descriptions, FileObjects& file,
                         int64_t& nextPathID, std::map<std::string, int32_t>& out, std::string& error)
{
    for (const BundleWriter::TreeWindDescription& description : descriptions)
    {
        SpeedTreeWindAssetRecord record;
        record.name = description.name.c_str();
        // The one wind parameter the description offers; the others keep the record's defaults.
        record.parameters.gustChance = description.gustChance;
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteSpeedTreeWindAsset(record, false, bytes);
        Object* asset = file.MakeStored(&TypeOf::SpeedTreeWindAsset, nextPathID++,
                                        std::vector<uint8_t>(bytes.begin(), bytes.end()));
        if (asset == nullptr)
        {
            error = "the tree wind class cannot be produced";
            return false;
        }
        out.emplace(description.name, asset->GetInstanceID());
    }
    return true;
}

// Each terrain's data, its heights rounded hills over a floor at a quarter of the full height, with its layers
// and alphamap referring to the scene's textures.
bool WriteSceneTerrains(const std::vector<BundleWriter::TerrainDescription>& descriptions,
                        const std::vector<BundleWriter::TextureDescription>& textureDescriptions,
                        const std::map<std::string, int32_t>& textures, FileObjects& file, int64_t& nextPathID,
                        std::map<std::string, int32_t>& out, std::string& error)
{
    // Looks a texture up by name and writes its place into the given reference. The message names
    // the terrain, as several may be described.
    const auto reference =
        [&](const BundleWriter::TerrainDescription& terrain, const std::string& name, SerializedReference& to)
    {
        const auto found = textures.find(name);
        if (found == textures.end())
        {
            error = "terrain \"" + terrain.name + "\" names no texture \"" + name + "\"";
            return false;
        }
        return file.Reference(found->second, to, error);
    };
    for (const BundleWriter::TerrainDescription& description : descriptions)
    {
        // Chosen so that the sine passes zero every 32 / hills samples. With 4 hills that is every
        // 8 samples, which gives four humps over a stretch of 32.
        const double frequency = 3.14159265358979 * description.hills / 32.0;
        TerrainDataRecord record = TerrainDataRecord::FromFormula(
            description.name.c_str(),
            [frequency](int x, int z) {
                // The absolute value makes each half wave a hump. Heights run from 8191.5, cut to
                // 8191, where either sine is zero, up to 32766 where both are at their peak. With
                // no hills the ground is flat at the lower value.
                return static_cast<int32_t>(8191.5 +
                                            24574.5 * std::fabs(std::sin(frequency * x) * std::sin(frequency * z)));
            },
            description.sampleSpacing, description.height);
        for (const std::string& layer : description.layers)
        {
            TerrainLayerRecord& added = record.layers.emplace_back();
            // One repeat of the layer's texture covers eight sample spacings in both directions,
            // so the pattern keeps its relation to the grid when the spacing changes.
            added.tileSize[0] = added.tileSize[1] = 8.0f * description.sampleSpacing;
            if (!reference(description, layer, added.texture))
                return false;
        }
        if (!description.alphamap.empty())
        {
            // The size is taken from the description, because the stored texture is just bytes by
            // now.
            const auto texels = std::find_if(textureDescriptions.begin(), textureDescriptions.end(),
                                             [&](const BundleWriter::TextureDescription& texture)
                                             { return texture.name == description.alphamap; });
            if (texels != textureDescriptions.end() && texels->width != texels->height)
            {
                error = "the alphamap of terrain \"" + description.name + "\" is not square";
                return false;
            }
            // Fails for an unknown name, so the line after it can rely on `texels` having been
            // found: the made textures come from the same list of descriptions.
            if (!reference(description, description.alphamap, record.alphamaps.emplace_back()))
                return false;
            record.alphamapResolution = texels->width;
        }
        // Without grass the record keeps its defaults and no texture is looked up.
        if (!description.grass.empty())
        {
            if (!reference(description, description.grass, record.grass.texture))
                return false;
            // One patch of 8 x 8 cells for every 16 x 16 heightmap cells.
            record.grass.patches = (record.Side() - 1) / 16;
            // Fits one byte, since ReadTerrain allows 1 to 16.
            record.grass.perCell = static_cast<uint8_t>(description.grassPerCell);
        }
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteTerrainData(record, false, bytes);
        Object* data =
            file.MakeStored(&TypeOf::TerrainData, nextPathID++, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        if (data == nullptr)
        {
            error = "the terrain data class cannot be produced";
            return false;
        }
        out.emplace(description.name, data->GetInstanceID());
    }
    return true;
}

// A built-in shader of the bundle by name; null with `error` naming `user` when there is none.
const BuiltinShaderEntry* FindBuiltinShader(const std::vector<BuiltinShaderEntry>& shaders, const std::string& name,
                                            const std::string& user, std::string& error)
{
    // Returns a pointer into `shaders`, which stays valid while that list is left unchanged. The
    // comparison is exact, capitals included.
    const auto shader = std::find_if(shaders.begin(), shaders.end(),
                                     [&](const BuiltinShaderEntry& entry) { return entry.name == name; });
    if (shader != shaders.end())
        return &*shader;
    error = user + " names no built-in shader \"" + name + "\"";
    return nullptr;
}

int32_t BuiltinResourceInstanceID(int64_t localIdentifier)
{
    // Gives the identifier under which references to that built-in object are made. The file that
    // refers to it must have the built-in resources among its externals before
    // FileObjects::Reference can translate it.
    return GetPersistentManager().GetInstanceIDFromPathAndFileID(BuiltinResourceManager::kResourceFilePath,
                                                                 localIdentifier);
}

// Each sprite made by the engine over a temporary texture of the described texels, as a sprite made at run time
// gets its mesh, then stored sampling the file's texture of that name.
bool WriteSceneSprites(const std::vector<BundleWriter::SpriteDescription>& descriptions,
                       const std::vector<BundleWriter::TextureDescription>& textureDescriptions,
                       const std::map<std::string, int32_t>& textures, FileObjects& file, int64_t& nextPathID,
                       std::string& error, std::map<std::string, int32_t>* out = nullptr)
{
    // For each description, finds the texels, checks the rectangle, lets the engine build the mesh
    // from temporary objects, and stores the result as bytes. The stored sprite does not depend on
    // the temporary objects.
    for (const BundleWriter::SpriteDescription& description : descriptions)
    {
        const auto texels = std::find_if(textureDescriptions.begin(), textureDescriptions.end(),
                                         [&](const BundleWriter::TextureDescription& texture)
                                         { return texture.name == description.texture; });
        if (texels == textureDescriptions.end())
        {
            error = "sprite \"" + description.name + "\" names no texture \"" + description.texture + "\"";
            return false;
        }
        // Uses the whole texture when no rectangle was described, with the size after any scaling
        // by "size".
        const Rectf rect = description.rect ? Rectf((*description.rect)[0], (*description.rect)[1],
                                                    (*description.rect)[2], (*description.rect)[3])
                                            : Rectf(0.0f, 0.0f, float(texels->width), float(texels->height));
        // A rectangle may touch the edge but not cross it. In a texture 16 wide, x = 8 with width
        // 8 passes and x = 10 with width 8 is refused. The lower edges need no test, as negative
        // numbers were refused on reading.
        if (rect.x + rect.width > float(texels->width) || rect.y + rect.height > float(texels->height))
        {
            error = "the \"rect\" of sprite \"" + description.name + "\" leaves texture \"" + description.texture +
                    "\" (" + std::to_string(texels->width) + "x" + std::to_string(texels->height) + ")";
            return false;
        }
        SerializedReference texture;
        // The place of the stored texture, which the record will refer to. The map must hold a
        // texture for each described one that a sprite uses, or the lookup throws.
        if (!file.Reference(textures.at(description.texture), texture, error))
            return false;

        auto* pixels =
            static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemBaseObject)(kMemBaseObject)));
        auto* made =
            static_cast<Sprite*>(Object::AssignNewInstanceID(VANTO_NEW(Sprite, kMemBaseObject)(kMemBaseObject)));
        const bool initialized = pixels->InitTexture(texels->width, texels->height, kTexFormatRGBA32, 0, 1, 1);
        if (initialized)
        {
            // The number of pixels must match the size given to InitTexture, which it does since
            // the description's buffer holds four bytes for each texel.
            pixels->SetPixels32(0, reinterpret_cast<const ColorRGBA32*>(texels->pixels.data()),
                                texels->width * texels->height);
            made->SetName(description.name.c_str());
            made->Initialize(
                pixels, rect, Vector2f(description.pivot[0], description.pivot[1]), description.pixelsPerUnit,
                description.extrude, description.meshType,
                Vector4f(description.border[0], description.border[1], description.border[2], description.border[3]),
                false, -1.0f);
        }
        // Takes the mesh from the sprite just made but the reference of the file's texture, so the
        // stored sprite does not name the temporary one.
        const SpriteRecord record = MakeSpriteRecord(*made, texture);
        // The sprite goes before the texture it was made over. Both are freed before the error is
        // reported, so that a failure leaves neither behind.
        DestroyAndFreeObject(made);
        DestroyAndFreeObject(pixels);
        if (!initialized)
        {
            error = "the pixels of texture \"" + description.texture + "\" cannot be held";
            return false;
        }
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteSprite(record, false, bytes);
        const Object* stored =
            file.MakeStored(&TypeOf::Sprite, nextPathID++, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        if (stored == nullptr)
        {
            error = "the sprite class cannot be produced";
            return false;
        }
        // Most callers have no use for the map; the splash logos need the identifiers for the
        // player settings.
        if (out != nullptr)
            (*out)[description.name] = stored->GetInstanceID();
    }
    return true;
}

// The splash logos' sprites and their textures, in the managers' assets, so that the splash finds them before the
// first scene loads; their references in the player settings' logo list.
bool WriteSplashLogos(const std::vector<BundleWriter::SplashLogoDescription>& logos,
                      const std::vector<BundleWriter::SpriteDescription>& sprites,
                      const std::vector<BundleWriter::TextureDescription>& textures, const fs::path& dataFolder,
                      FileObjects& file, int64_t& nextPathID, PlayerSettings* settings, std::string& error)
{
    // The logos name sprites, and the sprites name textures. Both are gathered without repeats, so
    // a sprite shown twice is stored once and the managers' assets hold nothing that no logo uses.
    std::vector<BundleWriter::SpriteDescription> usedSprites;
    std::vector<BundleWriter::TextureDescription> usedTextures;
    for (const BundleWriter::SplashLogoDescription& logo : logos)
    {
        // Sprites are matched by name in the full list of the description, independent of what the
        // scenes do with them.
        const auto sprite =
            std::find_if(sprites.begin(), sprites.end(), [&](const auto& s) { return s.name == logo.sprite; });
        if (sprite == sprites.end())
        {
            error = "splash logo names no sprite \"" + logo.sprite + "\"";
            return false;
        }
        if (std::none_of(usedSprites.begin(), usedSprites.end(), [&](const auto& s) { return s.name == sprite->name; }))
            usedSprites.push_back(*sprite);
        const auto texture =
            std::find_if(textures.begin(), textures.end(), [&](const auto& t) { return t.name == sprite->texture; });
        // A missing texture is passed over here, because WriteSceneSprites reports it with the
        // name of the sprite.
        if (texture != textures.end() && std::none_of(usedTextures.begin(), usedTextures.end(),
                                                      [&](const auto& t) { return t.name == texture->name; }))
            usedTextures.push_back(*texture);
    }
    std::map<std::string, int32_t> madeTextures;
    std::map<std::string, int32_t> madeSprites;
    // Textures first, since the sprites refer to them. The full texture list is passed along for
    // the texels, and the map of those made here for the references.
    if (!WriteSceneTextures(usedTextures, dataFolder, "globalgamemanagers.assets.resS", file, nextPathID, madeTextures,
                            error) ||
        !WriteSceneSprites(usedSprites, textures, madeTextures, file, nextPathID, error, &madeSprites))
        return false;
    // The settings may have been left out of the managers. The sprites are stored all the same.
    if (settings == nullptr)
        return true;
    PlayerSettingsSplashScreen::Logos& list = settings->GetSplashScreen().m_SplashScreenLogos;
    list.clear();
    for (const BundleWriter::SplashLogoDescription& logo : logos)
    {
        SplashScreenLogo& entry = list.emplace_back();
        // Logos that share a sprite get an entry each, with the same reference and their own
        // duration.
        entry.logo = PPtr<SpriteReference>(madeSprites.at(logo.sprite));
        entry.duration = logo.duration;
    }
    return true;
}

// Materials refer to the built-in resources file, which must then be the file's first external.
bool WriteSceneMaterials(const std::vector<BundleWriter::MaterialDescription>& descriptions,
                         const std::vector<BuiltinShaderEntry>& shaders, FileObjects& file, int64_t& nextPathID,
                         std::map<std::string, int32_t>& out, std::string& error)
{
    // Done before the first material and not at all without any, so that a file without materials
    // gets no needless external.
    if (!descriptions.empty() &&
        !file.ReferTo(BuiltinResourceManager::kResourceFilePath, BuiltinResourceManager::kResourceFilePath, error))
        return false;
    for (const BundleWriter::MaterialDescription& description : descriptions)
    {
        // `error` is set when this gives null; the test further down turns that into a failure
        // before the pointer is used.
        const BuiltinShaderEntry* shader =
            FindBuiltinShader(shaders, description.shader, "material \"" + description.name + "\"", error);
        MaterialRecord record;
        record.name = description.name.c_str();
        if (shader == nullptr ||
            !file.Reference(BuiltinResourceInstanceID(shader->localIdentifier), record.shader, error))
            return false;
        const std::array<float, 4>& color = description.color;
        // The one property the description sets. Others the shader has are not stored and so are
        // left to its defaults.
        record.colors["_Color"] = {color[0], color[1], color[2], color[3]};
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteMaterial(record, false, bytes);
        Object* material =
            file.MakeStored(&TypeOf::Material, nextPathID++, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        if (material == nullptr)
        {
            error = "the material class cannot be produced";
            return false;
        }
        // The map leads from the material's name to its instance for the renderers, and it is also
        // handed to the scene builders.
        out.emplace(description.name, material->GetInstanceID());
    }
    return true;
}

// The preloaded shader-variant collections, from `firstPathID` on in the managers' assets, which then refer to the
// built-in resources first; `out` receives their instances in order.
bool WritePreloadedShaders(const std::vector<BundleWriter::ShaderVariantCollectionDescription>& descriptions,
                           const std::vector<BuiltinShaderEntry>& shaders, FileObjects& file, int64_t firstPathID,
                           std::vector<int32_t>& out, std::string& error)
{
    // Returns before the external is registered, so the managers' assets do not refer to the
    // built-in resources without need.
    if (descriptions.empty())
        return true;
    if (!file.ReferTo(BuiltinResourceManager::kResourceFilePath, BuiltinResourceManager::kResourceFilePath, error))
        return false;
    for (const BundleWriter::ShaderVariantCollectionDescription& description : descriptions)
    {
        ShaderVariantCollectionRecord record;
        record.name = description.name.c_str();
        for (const BundleWriter::ShaderVariantDescription& variant : description.variants)
        {
            // The user of the shader is named in the message, as the same shader may be asked for
            // by materials too.
            const BuiltinShaderEntry* shader = FindBuiltinShader(
                shaders, variant.shader, "preloaded shader collection \"" + description.name + "\"", error);
            SerializedReference reference;
            if (shader == nullptr ||
                !file.Reference(BuiltinResourceInstanceID(shader->localIdentifier), reference, error))
                return false;
            // Variants of one shader are gathered under one entry. Comparing path ids is enough,
            // since all these shaders lie in the same file.
            auto entry = std::find_if(record.shaders.begin(), record.shaders.end(),
                                      [&](const ShaderVariantCollectionRecord::Shader& listed)
                                      { return listed.shader.pathID == reference.pathID; });
            if (entry == record.shaders.end())
                entry = record.shaders.insert(record.shaders.end(), {reference, {}});
            std::string keywords;
            // The keywords are joined with single spaces: ["FOG", "SHADOWS"] becomes "FOG
            // SHADOWS". No keywords give an empty text.
            for (const std::string& keyword : variant.keywords)
                keywords += (keywords.empty() ? "" : " ") + keyword;
            entry->variants.push_back({keywords.c_str(), variant.passType});
        }
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteShaderVariantCollection(record, false, bytes);
        // The number of collections already in `out` is the offset, so `out` has to be empty on
        // entry for the first to land on `firstPathID`.
        Object* collection =
            file.MakeStored(&TypeOf::ShaderVariantCollection, firstPathID + static_cast<int64_t>(out.size()),
                            std::vector<uint8_t>(bytes.begin(), bytes.end()));
        if (collection == nullptr)
        {
            error = "the shader-variant collection class cannot be produced";
            return false;
        }
        out.push_back(collection->GetInstanceID());
    }
    return true;
}

// The managers' graphics settings: the built-in resources' default sprite material, deferred-shading, deferred-
// reflections, screen-space shadow, legacy deferred lighting, motion-vector, light-halo and lens-flare shaders, and the
// preloaded collections, which the managers file must already refer to.
bool WriteManagersGraphicsSettings(FileObjects& managers, const std::vector<BuiltinShaderEntry>& builtinShaders,
                                   const std::vector<int32_t>& preloaded, std::string& error)
{
    // Made late, because each reference in it needs its target to have a place: the shaders in the
    // built-in resources and the collections in the managers' assets.
    GraphicsSettingsRecord record;
    if (!managers.Reference(BuiltinResourceInstanceID(kBuiltinSpritesDefaultMaterialID), record.spritesDefaultMaterial,
                            error))
        return false;
    // Pairs each built-in shader's name with the place in the record that takes it, so one loop
    // can fill them and a missing shader is reported by name.
    const std::pair<const char*, SerializedReference*> passShaders[] = {
        {"Hidden/Internal-DeferredShading", &record.deferred.shader},
        {"Hidden/Internal-DeferredReflections", &record.deferredReflections.shader},
        {"Hidden/Internal-ScreenSpaceShadows", &record.screenSpaceShadows.shader},
        {"Hidden/Internal-PrePassLighting", &record.legacyDeferred.shader},
        {"Hidden/Internal-MotionVectors", &record.motionVectors.shader},
        {"Hidden/Internal-Halo", &record.lightHalo.shader},
        {"Hidden/Internal-Flare", &record.lensFlare.shader}};
    for (const auto& [name, reference] : passShaders)
    {
        const BuiltinShaderEntry* shader = FindBuiltinShader(builtinShaders, name, "the graphics settings", error);
        if (shader == nullptr ||
            !managers.Reference(BuiltinResourceInstanceID(shader->localIdentifier), *reference, error))
            return false;
    }
    // The collections keep their order. Their file must already be an external of the managers, or
    // the reference is refused.
    for (const int32_t collection : preloaded)
    {
        if (!managers.Reference(collection, record.preloadedShaders.emplace_back(), error))
            return false;
    }
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteGraphicsSettings(record, false, bytes);
    // A manager's path id is its index plus one, the same rule by which Write places the other
    // managers.
    if (managers.MakeStored(&TypeOf::GraphicsSettings, ManagerContext::kGraphicsSettings + 1,
                            std::vector<uint8_t>(bytes.begin(), bytes.end())) == nullptr)
    {
        error = "the graphics settings class cannot be produced";
        return false;
    }
    return true;
}

// The managers' physics settings, their defaults.
bool WriteManagersPhysicsSettings(FileObjects& managers, std::string& error)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // A record as constructed holds the defaults, so there is nothing to read from the
    // description.
    WritePhysicsManager(PhysicsManagerRecord(), false, bytes);
    if (managers.MakeStored(&TypeOf::PhysicsManager, ManagerContext::kPhysicsManager + 1,
                            std::vector<uint8_t>(bytes.begin(), bytes.end())) == nullptr)
    {
        error = "the physics manager class cannot be produced";
        return false;
    }
    return true;
}

// The managers' audio settings, their defaults.
bool WriteManagersAudioSettings(FileObjects& managers, std::string& error)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteAudioManager(AudioManagerRecord(), false, bytes);
    // Placed by the same rule of index plus one that the other managers follow.
    if (managers.MakeStored(&TypeOf::AudioManager, ManagerContext::kAudioManager + 1,
                            std::vector<uint8_t>(bytes.begin(), bytes.end())) == nullptr)
    {
        error = "the audio manager class cannot be produced";
        return false;
    }
    return true;
}

// The managers' settings of the modules the game does not run (network, navigation areas, 2D physics), their
// defaults. False (with `handled` false) for any other class.
bool WriteManagersModuleSettings(FileObjects& managers, const TypeRecord* type, int64_t pathID, bool& handled,
                                 std::string& error)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // Assumed true and taken back in the last branch, so the caller can tell "written" from "not
    // one of these" while the return value is free to mean failure.
    handled = true;
    if (type == &TypeOf::NetworkManager)
        WriteNetworkManager(NetworkManagerRecord(), false, bytes);
    else if (type == &TypeOf::NavMeshProjectSettings)
        WriteNavMeshProjectSettings(NavMeshProjectSettingsRecord(), false, bytes);
    else if (type == &TypeOf::Physics2DSettings)
        WritePhysics2DSettings(Physics2DSettingsRecord(), false, bytes);
    else
    {
        handled = false;
        return true;
    }
    // Reached with bytes of the class in `type`, because each branch above writes the record that
    // belongs to it.
    if (managers.MakeStored(type, pathID, std::vector<uint8_t>(bytes.begin(), bytes.end())) == nullptr)
    {
        error = std::string("the ") + type->className + " class cannot be produced";
        return false;
    }
    return true;
}

// The scene's navigation settings, without navigation data.
bool WriteSceneNavMeshSettings(FileObjects& file, int64_t pathID, std::string& error)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // Written for each scene at the path id the caller gives, with the record's defaults.
    WriteNavMeshSettings(NavMeshSettingsRecord(), false, bytes);
    if (file.MakeStored(&TypeOf::NavMeshSettings, pathID, std::vector<uint8_t>(bytes.begin(), bytes.end())) == nullptr)
    {
        error = "the navigation settings class cannot be produced";
        return false;
    }
    return true;
}

// The managers' cloud-service settings, their defaults: every service off, nothing sent anywhere.
bool WriteManagersConnectSettings(FileObjects& managers, std::string& error)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteConnectSettings(ConnectSettingsRecord(), false, bytes);
    // Like the other managers, this one lies at its index plus one.
    if (managers.MakeStored(&TypeOf::VantoConnectSettings, ManagerContext::kVantoConnectSettings + 1,
                            std::vector<uint8_t>(bytes.begin(), bytes.end())) == nullptr)
    {
        error = "the connect settings class cannot be produced";
        return false;
    }
    return true;
}

// The scene's render settings (a manager of the scene's own, found by its class when the scene loads).
bool WriteSceneRenderSettings(const BundleWriter::RenderSettingsDescription& description, FileObjects& file,
                              int64_t pathID, std::string& error)
{
    // The settings are the same for each scene, as the description has one set; every level gets
    // its own copy.
    RenderSettingsRecord record;
    record.ambientMode = description.ambientMode;
    const std::array<float, 3>& sky = description.ambientSkyColor;
    // The three described channels are completed with an alpha of 1.
    record.ambientSkyColor = ColorRGBAf(sky[0], sky[1], sky[2], 1.0f);
    record.ambientIntensity = description.ambientIntensity;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteRenderSettings(record, false, bytes);
    if (file.MakeStored(&TypeOf::RenderSettings, pathID, std::vector<uint8_t>(bytes.begin(), bytes.end())) == nullptr)
    {
        error = "the render settings class cannot be produced";
        return false;
    }
    return true;
}
} // namespace

namespace
{
// The text assets with the bytes of their files (relative to `folder`) or their own text.
bool MakeTextAssets(const std::vector<BundleWriter::TextAssetDescription>& descriptions, const std::string& folder,
                    FileObjects& file, int64_t& nextPathID, std::map<std::string, int32_t>& out, std::string& error)
{
    for (const BundleWriter::TextAssetDescription& description : descriptions)
    {
        // Starts with the inline text, which is replaced if a file is named. ParseDescription has
        // made sure that there is one source and not two.
        std::string text = description.text;
        if (!description.file.empty())
        {
            // Relative paths count from the folder of the description, not from the directory the
            // tool runs in.
            const fs::path path = fs::path(folder) / description.file;
            std::ifstream input(path, std::ios::binary);
            std::ostringstream bytes;
            // Copies the bytes unchanged. An empty file gives an empty text without an error:
            // copying nothing marks the receiving stream as failed, not `input`, which is the one
            // tested.
            bytes << input.rdbuf();
            if (!input)
            {
                error = "cannot read the text asset \"" + description.name + "\" from " + path.string();
                return false;
            }
            text = bytes.str();
        }
        auto* asset = file.Make<TextAsset>(&TypeOf::TextAsset, nextPathID++);
        if (asset == nullptr)
        {
            error = "the text asset class cannot be produced";
            return false;
        }
        asset->SetName(description.name.c_str());
        // Passed with its length, so binary content with zero bytes is not cut short. The result
        // is of no interest here.
        static_cast<void>(asset->SetScript(EngineString(text.data(), text.size())));
        // Script fields find the asset by this name, through the text asset map of the scene
        // writer.
        out.emplace(description.name, asset->GetInstanceID());
    }
    return true;
}
} // namespace

// What a live scene made: its scripts, its text assets and its scene's objects, each under a file name
// of its own that no file has (as the bundle keeps them in three files), so that their identifiers are
// numbered as a loaded file's are. Destroyed with it.
// The live resources are written to a file of their own, so that an asset unloaded from the game is read
// back when loaded again, as the player reads it from the bundle.
fs::path LiveResourceFile(int number)
{
    // The process id keeps two running tools apart, and the number keeps apart the scenes of one
    // process. The form with an error code is used so that a missing temporary folder does not
    // throw.
    std::error_code code;
    return fs::temp_directory_path(code) /
           ("vanto-live-" + std::to_string(static_cast<long>(getpid())) + "-" + std::to_string(number) + ".resources");
}

// Members are destroyed in the reverse of their order here, so the resources and scene objects go
// before the assets and scripts they use. Keep that order when adding a member.
struct LiveScene::Parts
{
    // `resourcePath` is declared before `resources`, which is initialised from it. The other names
    // contain no folder, as those files are not written.
    explicit Parts(int number)
        : scripts("live" + std::to_string(number) + ".scripts"), assets("live" + std::to_string(number) + ".assets"),
          objects("live" + std::to_string(number)), resourcePath(LiveResourceFile(number)),
          resources(resourcePath.string())
    {
    }
    ~Parts()
    {
        // The former table goes back into the slot before the live one is freed, so the slot does
        // not point at a dead object.
        if (table != nullptr)
        {
            SetManagerByIndex(ManagerContext::kResourceManager, previousTable);
            DestroyAndFreeObject(table);
        }
        // The error code is dropped: the file may not exist, because it is written only for
        // descriptions with resources.
        std::error_code code;
        fs::remove(resourcePath, code);
    }
    FileObjects scripts;
    FileObjects assets;
    FileObjects objects;
    fs::path resourcePath;
    FileObjects resources;
    // The resource table installed while the scene lives, and the one it stands in for.
    ResourceManager* table = nullptr;
    // What was in the slot when the live table took it over. It is set before `table`, whose being
    // non-null makes the destructor put it back.
    Object* previousTable = nullptr;
};

// Defined here rather than in the header, because Parts is complete only in this place and its
// destructor is needed.
LiveScene::LiveScene() = default;
LiveScene::~LiveScene() = default;

// Wakes the scene's objects as one batch. BuildLiveScene leaves them asleep, so this must follow
// it; without a built scene nothing happens.
void LiveScene::Activate()
{
    if (m_Parts != nullptr)
        m_Parts->objects.AwakeAsLoaded();
}

bool BundleWriter::BuildLiveScene(LiveScene& scene, std::string& error)
{
    // Numbers the scenes built by this process, so that the names their objects are registered
    // under differ even while several live at once.
    static int s_LiveScenes = 0;
    // Owned locally until the end. A return on failure destroys what was made so far and gives
    // back the resource table.
    auto parts = std::make_unique<LiveScene::Parts>(++s_LiveScenes);
    const std::vector<GameObjectDescription>& gameObjects = m_Scenes[m_MainScene].objects;
    std::map<std::string, int32_t> scripts;
    // Scripts first, since the behaviours look theirs up. The short test saves the walk when no
    // object has a script.
    if (HasScriptComponents(gameObjects) && !MakeScripts(gameObjects, m_Assemblies, parts->scripts, scripts, error))
        return false;
    std::map<std::string, int32_t> textAssets;
    int64_t nextAssetPathID = 1;
    if (!MakeTextAssets(m_TextAssets, m_DescriptionFolder, parts->assets, nextAssetPathID, textAssets, error))
        return false;
    if (!m_Resources.empty())
    {
        // Resources name classes of the other kind. They share the script map and file with the
        // components, so the path ids go on from there.
        for (const ResourceDescription& resource : m_Resources)
            if (!MakeScript(resource.object.script, kScriptTypeScriptableObjectDerived, m_Assemblies, parts->scripts,
                            scripts, error))
                return false;
        // Read before the slot is overwritten. From here on the destructor of Parts restores it,
        // even if a later step fails.
        parts->previousTable = GetManagerByIndex(ManagerContext::kResourceManager);
        parts->table = VANTO_NEW(ResourceManager, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(parts->table);
        SetManagerByIndex(ManagerContext::kResourceManager, parts->table);
        // The order is fixed: the scripts' file is registered first, as the resources refer to it;
        // then the objects are made with their fields; then they are written, so that a later load
        // finds them on disk.
        if (!parts->resources.ReferTo(parts->scripts, error) ||
            !MakeResources(m_Resources, scripts, parts->resources, *parts->table, error) ||
            !parts->resources.Write(error))
            return false;
        // Now they stand for the file's objects, as assets the player read from its bundle do.
        for (const int32_t instanceID : parts->resources.GetInstanceIDs())
            if (Object* asset = FindObjectInRegistry(instanceID))
                asset->SetIsPersistent(true);
    }
    SceneWriter writer(parts->objects, scripts, textAssets);
    // Makes Add leave out cameras, renderers, colliders and sound, and lets fields that name clips
    // or built-in resources read as none.
    writer.drawing = false;
    // Textures are data too (the game reads flag templates pixel by pixel), so a live scene has them.
    if (!WriteSceneTextures(m_Textures, {}, {}, parts->assets, nextAssetPathID, writer.textures, error))
        return false;
    for (const GameObjectDescription& description : gameObjects)
    {
        if (!writer.Add(description, nullptr, error))
            return false;
    }
    // After the last game object, so that fields can name objects from anywhere in the scene.
    if (!writer.ApplyFields(error))
        return false;
    // Only the flags: nothing wakes before Activate.
    for (const auto& [gameObject, active] : writer.activeFlags)
        gameObject->SetSelfActiveFlag(active);
    // Handed over once everything has succeeded, so the caller's scene is left unchanged by a
    // failed build.
    scene.m_Parts = std::move(parts);
    return true;
}

bool BundleWriter::WriteAssetBundles(const std::string& folder, std::string& error)
{
    for (const AssetBundleDescription& description : m_AssetBundles)
    {
        const fs::path path = fs::path(folder) / description.file;
        // The name without folder and extension: "bundles/enemy.bundle" gives "enemy". It becomes
        // the bundle's name and part of the archive entry's name.
        const std::string name = path.stem().string();
        std::error_code made;
        // The code is not examined, because a folder that could not be made shows as a failure to
        // write the file.
        fs::create_directories(path.parent_path(), made);
        // The serialized file is written beside the archive first, then packed into it.
        const std::string serializedPath = path.string() + ".serialized";
        {
            // Lives within the inner block, so the objects are destroyed and the path is forgotten
            // before the file is packed and removed.
            FileObjects file(serializedPath);
            // The bundle object must lie at path id 1; the scripts follow from 2 in the same file,
            // and the game objects come after them.
            auto* bundle = file.Make<AssetBundle>(&TypeOf::AssetBundle, 1);
            std::map<std::string, int32_t> scripts;
            if (bundle == nullptr || !MakeScripts(description.objects, m_Assemblies, file, scripts, error))
            {
                if (bundle == nullptr)
                    error = "the asset bundle class cannot be produced";
                error = "asset bundle \"" + description.file + "\": " + error;
                return false;
            }
            const std::map<std::string, int32_t> noTextAssets;
            SceneWriter writer(file, scripts, noTextAssets);
            // Bundles hold names, transforms and scripts. Their descriptions may list other
            // components, but those are not written.
            writer.drawing = false;
            // Continues after the scripts: with three of them at 2 to 4, the first game object
            // gets 5.
            writer.nextPathID = kFirstScriptPathID + static_cast<int64_t>(scripts.size());
            for (const GameObjectDescription& object : description.objects)
                if (!writer.Add(object, nullptr, error))
                {
                    error = "asset bundle \"" + description.file + "\": " + error;
                    return false;
                }
            if (!writer.ApplyFields(error))
            {
                error = "asset bundle \"" + description.file + "\": " + error;
                return false;
            }
            // Applied after the fields are set. This changes the stored flag alone and wakes
            // nothing.
            for (const auto& [gameObject, active] : writer.activeFlags)
                gameObject->SetSelfActiveFlag(active);
            // Everything but the table itself loads with the main object.
            for (const int32_t instanceID : file.GetInstanceIDs())
                if (instanceID != bundle->GetInstanceID())
                    bundle->GetPreloadTable().push_back(PPtr<Object>(instanceID));
            AssetInfo main;
            // The main asset claims the whole preload table, so loading it brings in the objects
            // it needs.
            main.preloadSize = static_cast<int32_t>(bundle->GetPreloadTable().size());
            // Takes the first root of the wanted name. ReadAssetBundles has checked that there is
            // one, and the parent test keeps a child of the same name from being chosen.
            for (const auto& [gameObject, active] : writer.activeFlags)
                if (gameObject->GetName() == description.mainObject &&
                    gameObject->QueryTransform()->GetParent() == nullptr)
                {
                    main.asset = PPtr<Object>(gameObject->GetInstanceID());
                    break;
                }
            // The container is keyed by the lower-cased name, while the object itself keeps its
            // spelling. The conversion goes through unsigned char, since std::tolower is undefined
            // for negative values.
            std::string key = description.mainObject;
            std::transform(key.begin(), key.end(), key.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            bundle->SetName(name.c_str());
            // The same entry serves as the named asset and as the main asset, so the object is
            // found either way.
            bundle->GetContainer().emplace(EngineString(key.c_str()), main);
            bundle->SetMainAsset(main);
            bundle->SetAssetBundleName(name.c_str());
            if (!file.Write(error))
                return false;
        }
        // The whole file is read into memory and closed before it is deleted. The archive is then
        // written from the bytes.
        std::ifstream input(serializedPath, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
        input.close();
        fs::remove(serializedPath, made);
        ArchiveWriter archive;
        uint32_t crc = 0;
        const std::string node = "CAB-" + name;
        // Block, data, node and finish have to come in this order. The node covers the bytes from
        // 0 to their full length, as the archive holds just this one file.
        if (!archive.Initialize(path.string().c_str()) || !archive.BeginBlock(false, kStoreLz4, 1, 131072) ||
            !archive.AddData(bytes.data(), bytes.size()) ||
            !archive.AddNode(node.c_str(), kNodeSerializedFile, 0, bytes.size()) || !archive.Finalize(crc))
        {
            error = "cannot write the asset bundle " + path.string();
            return false;
        }
    }
    return true;
}

// What the scene builders made for one scene, and what those objects reach.
struct BundleWriter::BuiltSceneObjects
{
    // Game objects that the scene shows: writeScene switches them on before the level is written.
    std::vector<int32_t> roots;
    // Game objects stored asleep in the level, as patterns to copy from.
    std::vector<int32_t> prefabs;
    std::vector<int32_t> placed;  // under described objects, waking with the scene
    // Borrowed pointers: the objects belong to their makers, and the files they are adopted into
    // do not free them.
    std::vector<Object*> objects; // in no file yet, in the order reached from the roots
};

// The three lists run parallel to m_Scenes and must have its length. `described` holds the root
// objects that a builder may extend and `materials` the ones it may use; `built` receives what
// came out.
bool BundleWriter::RunSceneBuilders(const std::vector<std::vector<int32_t>>& described,
                                    const std::vector<std::vector<std::pair<std::string, int32_t>>>& materials,
                                    std::vector<BuiltSceneObjects>& built, std::string& error)
{
    // Starts with the function set on this writer, if there is one. Otherwise the library is
    // opened at the first scene that needs it and the function kept for the scenes after it.
    Game::Authoring::SceneBuildFunction build = m_SceneBuild;
    for (size_t index = 0; index < m_Scenes.size(); ++index)
    {
        const SceneDescription& scene = m_Scenes[index];
        // Such a scene keeps its empty entry in `built`, so the indices still match.
        if (scene.builders.empty())
            continue;
        if (build == nullptr)
        {
            // Opened into the program's symbols: the builders make the assemblies' classes.
            const std::string library = (fs::path(m_AssemblyFolder) / m_AuthoringLibrary).string();
            void* handle = scriptrt::OpenSharedObject(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
            // Asked at once and only after a failure, since a later call of the dynamic loader
            // would replace the text.
            const char* reason = handle == nullptr ? ::dlerror() : nullptr;
            build = handle != nullptr ? reinterpret_cast<Game::Authoring::SceneBuildFunction>(
                                            ::dlsym(handle, Game::Authoring::kSceneBuildEntry))
                                      : nullptr;
            if (build == nullptr)
            {
                // Tells apart a library that cannot be opened and one that opens but lacks the
                // entry point.
                error = "cannot open the authoring library " + library + ": " +
                        (handle == nullptr ? (reason != nullptr ? reason : "unknown error")
                                           : std::string("it has no ") + Game::Authoring::kSceneBuildEntry);
                return false;
            }
        }
        // The input refers to the builder names, the described roots and the materials of this
        // scene. The names of all scenes are added, so a builder can refer to another one.
        Game::Authoring::SceneBuildInput input{scene.builders, described[index], materials[index], {}};
        for (const SceneDescription& each : m_Scenes)
            input.scenes.push_back(each.name);
        Game::Authoring::SceneBuildOutput output;
        if (!build(&input, &output))
        {
            // Each problem the builder reports goes on a line of its own below the name of the
            // scene, so they can be mended together.
            error = "scene \"" + scene.name + "\": the built screens fail their check:";
            for (const std::string& problem : output.problems)
                error += "\n  " + problem;
            return false;
        }
        BuiltSceneObjects& objects = built[index];
        objects.roots = output.roots;
        objects.prefabs = output.prefabs;
        objects.placed = output.placed;
        // One collector per scene for roots, prefabs and extended objects alike, so an object that
        // several of them reach is listed once.
        BuiltObjectCollector collector;
        // Roots come before prefabs, which fixes the order in which their objects later receive
        // path ids.
        for (const std::vector<int32_t>* list : {&output.roots, &output.prefabs})
            for (const int32_t root : *list)
                collector.GenerateInstanceID(root, 0);
        // A described object the builders added to has its place: what it gained is reached through it.
        for (const int32_t extended : output.extended)
            collector.WalkPlaced(extended);
        objects.objects = std::move(collector.built);
    }
    return true;
}

// Works in stages: folders, libraries and managers; the built-in resources; scripts and resources;
// the described scenes; the scene builders; then the files are written. Objects of all files stay
// alive until the end, since files refer to each other. A failure returns at once and leaves
// behind what was written before it.
bool BundleWriter::Write(const std::string& bundleFolder, std::string& error)
{
    std::error_code code;
    // Made absolute because the paths are kept as keys and handed to the engine, and should not
    // depend on the working directory.
    const fs::path bundle = fs::absolute(fs::path(bundleFolder), code);
    const fs::path data = bundle / "Data";
    fs::create_directories(data / "Managed", code);
    fs::create_directories(data / "Raw", code);
    // Tests the outcome instead of the error codes, so folders that already exist are in order.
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
        // Under the property list's own keys, the ones the application identity and the splash screen ask.
        json.Key("CFBundleIdentifier");
        // Passed with its length, so the writer does not stop at a zero character within the text.
        json.String(m_BundleIdentifier.c_str(), static_cast<rapidjson::SizeType>(m_BundleIdentifier.size()));
        json.Key("CFBundleShortVersionString");
        json.String(m_BundleVersion.c_str(), static_cast<rapidjson::SizeType>(m_BundleVersion.size()));
        json.Key("UISupportedInterfaceOrientations");
        json.StartArray();
        json.String("UIInterfaceOrientationLandscapeLeft");
        json.String("UIInterfaceOrientationLandscapeRight");
        json.EndArray();
        json.EndObject();
        std::ofstream info(bundle / "Info.json", std::ios::trunc);
        info << text.GetString() << "\n";
        // Covers both failures, a file that could not be opened and one that could not be written.
        if (!info)
        {
            error = "cannot write Info.json";
            return false;
        }
    }

    for (const TextureDescription& image : m_LaunchImages)
    {
        // A copy, because the image reference takes a pointer to changeable pixels while the
        // description is constant here.
        std::vector<uint8_t> pixels = image.pixels;
        dynamic_array<uint8_t> png(kMemTempAlloc);
        std::ofstream file(bundle / (image.name + ".png"), std::ios::binary | std::ios::trunc);
        if (image.name.find('/') != std::string::npos ||
            !EncodeImageToPNG(
                ImageReference(image.width, image.height, image.width * 4, kTexFormatRGBA32, pixels.data()), png) ||
            !file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size())))
        {
            error = "cannot write the launch image \"" + image.name + ".png\"";
            return false;
        }
    }

    // True if any script class is needed, whether by a component, a resource or merely by the
    // assemblies being listed. It decides whether the scripting manager gets assemblies and
    // whether they are opened.
    const bool scripted = !m_Assemblies.empty() || !m_Resources.empty() ||
                          std::any_of(m_Scenes.begin(), m_Scenes.end(),
                                      [](const SceneDescription& scene) { return HasScriptComponents(scene.objects); });
    // With scripts described but no assemblies, no class could be found, so the message comes here
    // instead of once per script.
    if (scripted && m_Assemblies.empty())
    {
        error = "script components need the \"assemblies\" that hold their classes";
        return false;
    }
    if (scripted)
        RegisterManagedJSONTransferLists(); // the fields are set through it; a second registration is refused
    // The libraries go where the runtime opens assemblies from, before the scripting manager opens them.
    for (const AssemblyDescription& assembly : m_Assemblies)
    {
        // An assembly without a library is still listed in the scripting manager, and its library
        // has to be in place already.
        if (assembly.library.empty())
            continue;
        const fs::path library = fs::path(m_AssemblyFolder) / assembly.library;
        const fs::path target =
            data / "Managed" / (assembly.name.substr(0, assembly.name.size() - 4) + kAssemblyLibrarySuffix);
        // The file test comes first so that a folder of that name is refused. An existing copy
        // from an earlier run is overwritten.
        if (!fs::is_regular_file(library, code) ||
            !fs::copy_file(library, target, fs::copy_options::overwrite_existing, code))
        {
            error = "cannot copy the library of " + assembly.name + " from " + library.string();
            return false;
        }
    }

    // The managers: index i at path id i + 1; registered classes only. Kept until the scene is written,
    // so that the scripting manager's assemblies stay open for the behaviours.
    const std::string managersPath = (data / "globalgamemanagers").string();
    // When the managers are left out for a test, no file is written, and one from an earlier run
    // must not take its place.
    fs::remove(managersPath, code);
    std::unique_ptr<FileObjects> managers;
    // Declared after the managers, so that the slot is given back before they are freed.
    ManagerSlotStandIn tagSlot(ManagerContext::kTagManager);
    // The resource table too, so that the scene builders load the resources as the game does.
    ManagerSlotStandIn resourceSlot(ManagerContext::kResourceManager);
    // Borrowed pointers into the managers' file, for the steps that fill these managers in later.
    // Each stays null if its class is left out, so the users test for it.
    NovaManager* scripting = nullptr;
    ScriptMapper* mapper = nullptr;
    ResourceManager* resourceTable = nullptr;
    bool graphicsSettings = false;
    PlayerSettings* playerSettings = nullptr;
    if (!m_Faults.omitGlobalGameManagers)
    {
        managers = std::make_unique<FileObjects>(managersPath);
        const ManagerTable& table = GetManagerTable();
        // Goes over the slots in index order. The classes whose bytes come from records are
        // written and passed over; the rest are made as objects, and some of them are filled from
        // the description.
        for (int index = 0; index < ManagerContext::kGlobalManagerCount; ++index)
        {
            // Leaves a gap at this index. The path ids of the other managers do not move, as they
            // come from the index and not from a count.
            if (table.types[index] == nullptr || Contains(m_Faults.omittedManagers, index))
                continue;
            const TypeRecord* type =
                Contains(m_Faults.wrongClassManagers, index) ? OtherManagerClass(index) : table.types[index];
            // Written from the tools' record once the objects it refers to exist.
            if (type == &TypeOf::GraphicsSettings)
            {
                graphicsSettings = true;
                continue;
            }
            if (type == &TypeOf::PhysicsManager)
            {
                if (!WriteManagersPhysicsSettings(*managers, error))
                    return false;
                continue;
            }
            if (type == &TypeOf::AudioManager)
            {
                if (!WriteManagersAudioSettings(*managers, error))
                    return false;
                continue;
            }
            bool moduleSettings = false;
            // `moduleSettings` tells whether the class was one of those; the return value only
            // reports failure.
            if (!WriteManagersModuleSettings(*managers, type, index + 1, moduleSettings, error))
                return false;
            if (moduleSettings)
                continue;
            if (type == &TypeOf::VantoConnectSettings)
            {
                if (!WriteManagersConnectSettings(*managers, error))
                    return false;
                continue;
            }
            // Index 0 lies at path id 1, index 5 at path id 6. The player finds a manager by this
            // rule.
            Object* manager = managers->Make(type, index + 1);
            if (manager == nullptr)
                continue; // a class without code yet: its entry stays null
            if (type == &TypeOf::PlayerSettings)
            {
                PlayerSettings& settings = *static_cast<PlayerSettings*>(manager);
                playerSettings = &settings;
                settings.productName = m_ProductName.c_str();
                settings.companyName = m_CompanyName.c_str();
                settings.bundleIdentifier = m_BundleIdentifier.c_str();
                settings.bundleVersion = m_BundleVersion.c_str();
                settings.GetSplashScreen().m_ShowVantoSplashScreen = m_ShowSplashScreen;
            }
            else if (type == &TypeOf::BuildSettings)
            {
                BuildSettings& build = *static_cast<BuildSettings*>(manager);
                // The scenes are listed in the order of the description. A scene's position here
                // is the number in the name of its level file.
                for (const SceneDescription& scene : m_Scenes)
                    build.scenes.push_back(MakeScenePath(scene.path.c_str()));
                // A test can set another version here; otherwise it is the engine's own.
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
            else if (type == &TypeOf::ScriptMapper)
                mapper = static_cast<ScriptMapper*>(manager);
            else if (type == &TypeOf::ResourceManager)
            {
                resourceTable = static_cast<ResourceManager*>(manager);
                resourceSlot.Place(manager);
            }
            else if (type == &TypeOf::TagManager)
            {
                // The first described tag becomes 20000, the second 20001. The order of the
                // description is thus part of what the scenes store.
                for (size_t i = 0; i < m_Tags.size(); ++i)
                    static_cast<TagManager*>(manager)->RegisterTag(kFirstUserTag + static_cast<int32_t>(i),
                                                                   m_Tags[i].c_str());
                // Placed when the tags are registered, so that builders which set a tag find it.
                tagSlot.Place(manager);
            }
            else if (type == &TypeOf::NovaManager && scripted)
            {
                scripting = static_cast<NovaManager*>(manager);
                // The engine's assembly must be first, with the described ones after it in their
                // order.
                scripting->GetAssemblyNames().emplace_back(kEngineAssemblyName);
                for (const AssemblyDescription& assembly : m_Assemblies)
                    scripting->GetAssemblyNames().emplace_back(assembly.name.c_str());
            }
        }
    }
    if (scripted)
    {
        // Happens when the managers or this one class were left out. Without it no assembly can be
        // opened.
        if (scripting == nullptr)
        {
            error = "script components need the scripting manager in globalgamemanagers";
            return false;
        }
        // Opened as the player opens them when it loads the manager.
        scripting->AwakeFromLoad(kDefaultAwakeFromLoad);
        // Each listed assembly must have opened. A missing library is reported here by name,
        // before it could show up as an unknown script.
        for (uint32_t i = 0; i < scripting->GetAssemblyCount(); ++i)
        {
            if (scripting->GetAssemblyImage(i) == nullptr)
            {
                error = std::string("cannot open the assembly ") + scripting->GetAssemblyNames()[i].c_str();
                return false;
            }
        }
    }

    // After the assemblies are open: with the scripting API's, the built-in resources carry the GUI skin.
    std::vector<BuiltinShaderEntry> builtinShaders;
    // Fills `builtinShaders`, which the materials, the shader name map, the preloaded collections
    // and the graphics settings all use below, so it comes before them.
    if (!WriteBuiltinResources((data / "vanto default resources").string(), builtinShaders, error))
        return false;
    // The builders' objects, and described fields naming a built-in resource, take built-in resources (the
    // default font) from the file just written, as the player's do from its copy, so that their references
    // stay references into that file.
    if (std::any_of(m_Scenes.begin(), m_Scenes.end(),
                    [](const SceneDescription& scene)
                    { return !scene.builders.empty() || DescribesBuiltinResourceReferences(scene.objects); }))
    {
        InstallBuiltinPathRemaps(EngineString(bundle.string().c_str()));
        if (BuiltinResourceManager* resources = GetBuiltinResourceManager())
            resources->InitializeResources();
    }

    // The managers' assets: their preload data and one script asset per script the scene uses.
    FileObjects managersAssets((data / "globalgamemanagers.assets").string());
    // Takes path id 1, so the scripts begin at 2. A test may leave it out, and the scripts keep
    // their numbers even then.
    if (!m_Faults.omitPreloadData && managersAssets.Make(&TypeOf::PreloadData, 1) == nullptr)
    {
        error = "the preload data class cannot be produced";
        return false;
    }
    // Shared by all scenes and the resources, so a class used in several places has one script
    // asset.
    std::map<std::string, int32_t> scripts; // full class name to script instance
    std::vector<int32_t> preloaded;
    // The scripts of all scenes are made before the first level, because their number decides
    // where the builders' scripts go on.
    for (const SceneDescription& scene : m_Scenes)
    {
        if (scripted && !MakeScripts(scene.objects, m_Assemblies, managersAssets, scripts, error))
            return false;
    }
    // The resources, in a file of their own that every scene may load them from.
    FileObjects resourceAssets((data / "resources.assets").string());
    if (!m_Resources.empty())
    {
        // The resources could be written without the table, but nothing would find them by path.
        if (resourceTable == nullptr)
        {
            error = "resources need the resource table in globalgamemanagers";
            return false;
        }
        for (const ResourceDescription& resource : m_Resources)
            if (!MakeScript(resource.object.script, kScriptTypeScriptableObjectDerived, m_Assemblies, managersAssets,
                            scripts, error))
                return false;
        // The scripts' file is registered before the resources are made; it is the one external
        // they are sure to need.
        if (!resourceAssets.ReferTo(managersAssets, error) ||
            !MakeResources(m_Resources, scripts, resourceAssets, *resourceTable, error))
            return false;
    }

    // Each scene's described objects, made (asleep) into its level before the builders run, which may add to
    // them. The scene's assets come first, so that the described fields refer to them.
    struct SceneFiles
    {
        // What a scene needs between being described and being written. The writer refers to the
        // level and the text asset map beside it, so it is declared after them and destroyed
        // before them.
        std::unique_ptr<FileObjects> sharedAssets;
        std::unique_ptr<FileObjects> level;
        std::map<std::string, int32_t> textAssets; // name to instance
        std::unique_ptr<SceneWriter> writer;
        // Path id 1 belongs to the preload data of the scene's assets. The counter goes on through
        // described and built assets.
        int64_t nextAssetPathID = 2;
    };
    // Sized once and not changed after, because each writer holds references into its own element.
    std::vector<SceneFiles> files(m_Scenes.size());
    for (size_t index = 0; index < m_Scenes.size(); ++index)
    {
        const SceneDescription& scene = m_Scenes[index];
        SceneFiles& made = files[index];
        // Every scene has the description's assets in its own file, so that it loads without another scene's.
        const std::string number = std::to_string(index);
        // The scene's index links its files: sharedassets0.assets and level0 belong together.
        made.sharedAssets = std::make_unique<FileObjects>((data / ("sharedassets" + number + ".assets")).string());
        FileObjects& sharedAssets = *made.sharedAssets;
        if (sharedAssets.Make(&TypeOf::PreloadData, 1) == nullptr)
        {
            error = "the preload data class cannot be produced";
            return false;
        }
        // Filled by the steps below and then moved into the scene's writer, which looks components
        // and fields up in them.
        std::map<std::string, int32_t> textures;
        std::map<std::string, int32_t> materials;
        std::map<std::string, int32_t> audioClips;
        std::map<std::string, int32_t> terrains;
        std::map<std::string, int32_t> treeWinds;
        // The order within the chain matters: textures come before the sprites and terrains that
        // refer to them. Each step draws its path ids from the same counter.
        if (!MakeTextAssets(m_TextAssets, m_DescriptionFolder, sharedAssets, made.nextAssetPathID, made.textAssets,
                            error) ||
            !WriteSceneTextures(m_Textures, data, "sharedassets" + number + ".resS", sharedAssets, made.nextAssetPathID,
                                textures, error) ||
            !WriteSceneAudioClips(m_AudioClips, data, "sharedassets" + number + ".resource", sharedAssets,
                                  made.nextAssetPathID, audioClips, error) ||
            !WriteSceneAnimationClips(m_AnimationClips, sharedAssets, made.nextAssetPathID, error) ||
            !WriteSceneAnimatorControllers(m_AnimatorControllers, sharedAssets, made.nextAssetPathID, error) ||
            !WriteSceneSprites(m_Sprites, m_Textures, textures, sharedAssets, made.nextAssetPathID, error) ||
            !WriteSceneMaterials(m_Materials, builtinShaders, sharedAssets, made.nextAssetPathID, materials, error) ||
            !WriteSceneTerrains(m_Terrains, m_Textures, textures, sharedAssets, made.nextAssetPathID, terrains,
                                error) ||
            !WriteSceneTreeWinds(m_TreeWinds, sharedAssets, made.nextAssetPathID, treeWinds, error))
            return false;

        made.level = std::make_unique<FileObjects>((data / ("level" + number)).string());
        FileObjects& level = *made.level;
        const bool built = !scene.builders.empty();
        // Tells whether the level refers to the scene's assets at all. Sprites need no test of
        // their own, because each needs a described texture.
        const bool sceneAssets = built || !m_TextAssets.empty() || !m_Textures.empty() || !m_Materials.empty() ||
                                 !m_AudioClips.empty() || !m_AnimationClips.empty() || !m_AnimatorControllers.empty() ||
                                 !m_Terrains.empty() || !m_TreeWinds.empty();
        // Registers what the level may refer to before its first object is made. The indices
        // follow this order: with scripts and assets present, scripts are in file 1, assets in
        // file 2 and built-in resources in file 3; whatever is not needed leaves no gap.
        if ((scripted && !level.ReferTo(managersAssets, error)) ||
            (sceneAssets && !level.ReferTo(sharedAssets, error)) ||
            ((built || HasMeshRenderers(scene.objects) || DescribesBuiltinResourceReferences(scene.objects)) &&
             !level.ReferTo(BuiltinResourceManager::kResourceFilePath, BuiltinResourceManager::kResourceFilePath,
                            error)))
            return false;
        made.writer = std::make_unique<SceneWriter>(level, scripts, made.textAssets);
        SceneWriter& writer = *made.writer;
        // The maps move into the writer now, before Add looks up the first name.
        writer.textures = std::move(textures);
        writer.materials = std::move(materials);
        writer.audioClips = std::move(audioClips);
        writer.terrains = std::move(terrains);
        writer.treeWinds = std::move(treeWinds);
        for (const GameObjectDescription& description : scene.objects)
        {
            if (!writer.Add(description, nullptr, error))
                return false;
        }
        // Fields are set per scene, so a field can name objects of its own scene and no other.
        if (!writer.ApplyFields(error))
            return false;
    }
    // The scene builders, once the assemblies whose classes they make are open and the described objects exist.
    std::vector<BuiltSceneObjects> built(m_Scenes.size());
    std::vector<std::vector<int32_t>> described(m_Scenes.size());
    std::vector<std::vector<std::pair<std::string, int32_t>>> materials(m_Scenes.size());
    for (size_t index = 0; index < m_Scenes.size(); ++index)
    {
        // Hands the builders the roots alone; they reach the children through them. The list of
        // flags serves as the list of made game objects, in the order made.
        for (const auto& [gameObject, active] : files[index].writer->activeFlags)
            if (const Transform* transform = gameObject->QueryTransform();
                transform == nullptr || transform->GetParent() == nullptr)
                described[index].push_back(gameObject->GetInstanceID());
        // Copied as pairs of name and instance, in the alphabetical order of the map.
        materials[index].assign(files[index].writer->materials.begin(), files[index].writer->materials.end());
    }
    if (!RunSceneBuilders(described, materials, built, error))
        return false;

    // The described scripts take 2 and up, one for each entry in the map, so the built ones start
    // right behind them.
    int64_t nextScriptPathID = kFirstScriptPathID + static_cast<int64_t>(scripts.size());
    // A class has one script however many scenes' builders use it: each scene reaches it, it is written once.
    std::set<int32_t> builtScripts;
    // Runs over the objects of every scene. The set lets a script that several scenes reach be
    // adopted once, as a second adoption would be refused.
    for (const BuiltSceneObjects& scene : built)
        for (Object* object : scene.objects)
            if (PlaceOfBuilt(*object) == BuiltPlace::kScripts && builtScripts.insert(object->GetInstanceID()).second &&
                !managersAssets.Adopt(*object, nextScriptPathID++, error))
                return false;
    // Both come before the managers file is written, because the graphics settings refer to the
    // collections and the player settings to the logos' sprites.
    if (!WritePreloadedShaders(m_PreloadedShaders, builtinShaders, managersAssets, nextScriptPathID, preloaded,
                               error) ||
        !WriteSplashLogos(m_SplashLogos, m_Sprites, m_Textures, data, managersAssets, nextScriptPathID, playerSettings,
                          error))
        return false;
    if (managers != nullptr)
    {
        // The built-in resources are always the first external: a file's local indices stay as first given.
        if (!MapBuiltinShaders(builtinShaders, *managers, mapper, error) ||
            ((scripted || !preloaded.empty() || !m_SplashLogos.empty()) && !managers->ReferTo(managersAssets, error)) ||
            (!m_Resources.empty() && !managers->ReferTo(resourceAssets, error)) ||
            (graphicsSettings && !WriteManagersGraphicsSettings(*managers, builtinShaders, preloaded, error)) ||
            !managers->Write(error))
            return false;
    }
    // Written after the last object has been placed in them, since Write stores what is there at
    // that moment.
    if (!managersAssets.Write(error) || (!m_Resources.empty() && !resourceAssets.Write(error)))
        return false;

    // One scene of the build settings: level<index> and its assets, with what the builders made.
    const auto writeScene = [&](size_t index, const SceneDescription& scene) -> bool
    {
        // The local names stand for the files made in the first pass over the scenes; nothing is
        // made anew here except the settings objects.
        SceneFiles& made = files[index];
        FileObjects& sharedAssets = *made.sharedAssets;
        FileObjects& level = *made.level;
        SceneWriter& writer = *made.writer;
        const BuiltSceneObjects& builtObjects = built[index];
        // The built assets are placed before the scene's assets are written, and before the level,
        // whose objects may refer to them.
        for (Object* object : builtObjects.objects)
        {
            if (PlaceOfBuilt(*object) == BuiltPlace::kAssets &&
                !sharedAssets.Adopt(*object, made.nextAssetPathID++, error))
                return false;
        }
        // Complete at this point: described assets from the first pass and built ones from the
        // loop above.
        if (!sharedAssets.Write(error))
            return false;
        // Goes on with the level's own counter, so built objects come after the described ones.
        for (Object* object : builtObjects.objects)
            if (PlaceOfBuilt(*object) == BuiltPlace::kLevel && !level.Adopt(*object, writer.nextPathID++, error))
                return false;
        // A loop of its own, after the last adoption: the built objects refer to each other in
        // both directions, and an object not yet placed would be reported wrongly.
        for (Object* object : builtObjects.objects)
        {
            WrittenReferenceCheck check(level, *object);
            ReferenceRemapper remapper(0, false);
            remapper.SetGenerateIDFunctor(&check);
            object->TransferRemap(remapper);
            if (!check.problem.empty())
            {
                error = "scene \"" + scene.name + "\": " + check.problem;
                return false;
            }
        }
        // The builders' roots, and what they placed under described objects to wake with them, wake with
        // the scene; their prefabs stay asleep in it.
        for (const std::vector<int32_t>* woken : {&builtObjects.roots, &builtObjects.placed})
            for (const int32_t root : *woken)
                if (Object* object = FindObjectInRegistry(root))
                    static_cast<GameObject*>(object)->SetSelfActiveFlag(true);
        // Written into each level when the description has render settings. The path id is taken
        // only in that case, as the right side is not evaluated otherwise.
        if (m_RenderSettings && !WriteSceneRenderSettings(*m_RenderSettings, level, writer.nextPathID++, error))
            return false;
        // Each level has these settings, described or not.
        if (!WriteSceneNavMeshSettings(level, writer.nextPathID++, error))
            return false;
        // Stored with their flags (active unless the description says otherwise); only the flag, so no
        // behaviour wakes in the tool.
        for (const auto& [gameObject, active] : writer.activeFlags)
            gameObject->SetSelfActiveFlag(active);
        // Last, after flags and settings are in place, because it stores the objects as they are
        // now.
        return level.Write(error);
    };
    // The index used here is the one the files were made under, so the level numbers agree with
    // the build settings.
    for (size_t index = 0; index < m_Scenes.size(); ++index)
    {
        if (!writeScene(index, m_Scenes[index]))
            return false;
    }
    // Asset bundles are files of their own beside the data folder and share no objects with the
    // scenes, so they come at the end.
    return WriteAssetBundles(bundleFolder, error);
}
