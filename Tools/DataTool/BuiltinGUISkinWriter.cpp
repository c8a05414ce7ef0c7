#include "Tools/DataTool/BuiltinGUISkinWriter.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Interfaces/IIMGUI.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/NovaScript.h"
#include "Runtime/Scripting/ScriptTypes.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/Serialization/ManagedJSONTransfer.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Tools/Serialize/SerializedFileWriter.h"
#include "Tools/Serialize/Texture2DWriter.h"

namespace
{
const char* const kGUISkinImageNames[kBuiltinGUISkinImageCount] = {
    "GameSkin/box.png",
    "GameSkin/button active.png",
    "GameSkin/button hover.png",
    "GameSkin/button on hover.png",
    "GameSkin/button on.png",
    "GameSkin/button.png",
    "GameSkin/horizontal scrollbar thumb.png",
    "GameSkin/horizontal scrollbar.png",
    "GameSkin/horizontalslider.png",
    "GameSkin/slider thumb active.png",
    "GameSkin/slider thumb.png",
    "GameSkin/slidert humb hover.png",
    "GameSkin/toggle active.png",
    "GameSkin/toggle hover.png",
    "GameSkin/toggle on hover.png",
    "GameSkin/toggle on.png",
    "GameSkin/toggle on active.png",
    "GameSkin/toggle.png",
    "GameSkin/vertical scrollbar thumb.png",
    "GameSkin/vertical scrollbar.png",
    "GameSkin/verticalslider.png",
    "GameSkin/window on.png",
    "GameSkin/window.png",
    "GameSkin/textfield.png",
    "GameSkin/textfield on.png",
    "GameSkin/textfield hover.png",
};

// The scripting API's assembly, which holds the skin class.
constexpr const char* kGUISkinAssembly = "VantoEngine.dll";
constexpr int kGUISkinImageSize = 8;
constexpr int kGUISkinImageBorder = 3;

// Index of an image by its name, which must be one of the table's.
int GUISkinImageIndex(std::string_view name)
{
    const auto found =
        std::find_if(std::begin(kGUISkinImageNames), std::end(kGUISkinImageNames),
                     [&](const char* candidate) { return name == std::string_view(candidate).substr(9); });
    return static_cast<int>(found - std::begin(kGUISkinImageNames));
}

// A frame one pixel wide around a fill; the looks a control takes under the mouse or while held are lighter,
// and an "on" look has a light frame.
std::vector<uint8_t> MakeGUISkinImagePixels(std::string_view name)
{
    const bool on = name.find(" on") != std::string_view::npos;
    const uint8_t fill = name.find("active") != std::string_view::npos  ? 150
                         : name.find("hover") != std::string_view::npos ? 115
                                                                        : 85;
    const uint8_t edge = on ? 220 : 40;
    std::vector<uint8_t> pixels(static_cast<size_t>(kGUISkinImageSize * kGUISkinImageSize * 4));
    for (int y = 0; y < kGUISkinImageSize; ++y)
    {
        for (int x = 0; x < kGUISkinImageSize; ++x)
        {
            const bool rim = x == 0 || y == 0 || x == kGUISkinImageSize - 1 || y == kGUISkinImageSize - 1;
            uint8_t* pixel = &pixels[static_cast<size_t>((y * kGUISkinImageSize + x) * 4)];
            pixel[0] = pixel[1] = pixel[2] = rim ? edge : fill;
            pixel[3] = 255;
        }
    }
    return pixels;
}

// Which image each styled look of the skin shows: the style's slot key, then its looks in the stored order
// (normal, hover, active, focused, on normal, on hover, on active, on focused), null for none.
struct GUISkinStyleImages
{
    const char* slot;
    const char* looks[8];
};

const GUISkinStyleImages kGUISkinStyleImages[] = {
    {"panel", {"box.png"}},
    {"button",
     {"button.png", "button hover.png", "button active.png", nullptr, "button on.png", "button on hover.png",
      "button on.png"}},
    {"checkbox",
     {"toggle.png", "toggle hover.png", "toggle active.png", nullptr, "toggle on.png", "toggle on hover.png",
      "toggle on active.png"}},
    {"textInput", {"textfield.png", "textfield hover.png", nullptr, "textfield on.png"}},
    {"textBlock", {"textfield.png", "textfield hover.png", nullptr, "textfield on.png"}},
    {"frame", {"window.png", nullptr, nullptr, nullptr, "window on.png"}},
    {"horizontalSlider", {"horizontalslider.png"}},
    {"horizontalSliderThumb", {"slider thumb.png", "slidert humb hover.png", "slider thumb active.png"}},
    {"verticalSlider", {"verticalslider.png"}},
    {"verticalSliderThumb", {"slider thumb.png", "slidert humb hover.png", "slider thumb active.png"}},
    {"horizontalScrollBar", {"horizontal scrollbar.png"}},
    {"horizontalScrollBarThumb", {"horizontal scrollbar thumb.png"}},
    {"verticalScrollBar", {"vertical scrollbar.png"}},
    {"verticalScrollBarThumb", {"vertical scrollbar thumb.png"}},
};

const char* const kGUISkinLookNames[8] = {"m_Normal",   "m_Hover",   "m_Active",   "m_Focused",
                                          "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};

rapidjson::Value GUISkinRectOffset(int32_t side, rapidjson::Document::AllocatorType& allocator)
{
    rapidjson::Value offset(rapidjson::kObjectType);
    for (const char* name : {"m_Left", "m_Right", "m_Top", "m_Bottom"})
        offset.AddMember(rapidjson::StringRef(name), side, allocator);
    return offset;
}

// The skin's fields as the managed JSON transfer reads them: each styled look's background (by the instance
// identifier of its image in `path`) and light text, and the styles' borders over the images' frames.
std::string GUISkinFields(const std::string& path)
{
    PersistentManager& manager = GetPersistentManager();
    rapidjson::Document fields(rapidjson::kObjectType);
    auto& allocator = fields.GetAllocator();
    for (const GUISkinStyleImages& style : kGUISkinStyleImages)
    {
        rapidjson::Value record(rapidjson::kObjectType);
        for (int look = 0; look < 8; ++look)
        {
            if (style.looks[look] == nullptr)
                continue;
            const int64_t pathID = kFirstBuiltinGUISkinImageID + GUISkinImageIndex(style.looks[look]);
            rapidjson::Value background(rapidjson::kObjectType);
            background.AddMember("instanceID", manager.GetInstanceIDFromPathAndFileID(path, pathID), allocator);
            rapidjson::Value color(rapidjson::kObjectType);
            for (const char* channel : {"r", "g", "b", "a"})
                color.AddMember(rapidjson::StringRef(channel), 0.9, allocator);
            rapidjson::Value state(rapidjson::kObjectType);
            state.AddMember("m_Background", background, allocator);
            state.AddMember("m_TextColor", color, allocator);
            record.AddMember(rapidjson::StringRef(kGUISkinLookNames[look]), state, allocator);
        }
        record.AddMember("m_Border", GUISkinRectOffset(kGUISkinImageBorder, allocator), allocator);
        record.AddMember("m_Padding", GUISkinRectOffset(kGUISkinImageBorder + 1, allocator), allocator);
        fields.AddMember(rapidjson::Value((std::string("m_") + style.slot).c_str(), allocator), record, allocator);
    }
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    fields.Accept(writer);
    return text.GetString();
}

// The script record and the skin made as objects of the file at `path`, so that they write themselves with
// their references as references into it; gone with this.
struct BuiltinGUISkinObjects
{
    explicit BuiltinGUISkinObjects(const std::string& filePath) : path(filePath) {}
    ~BuiltinGUISkinObjects()
    {
        for (Object* object : {static_cast<Object*>(skin), static_cast<Object*>(script)})
            if (object != nullptr)
                DestroyAndFreeObjectNoUnbind(object);
        DropQueuedImages();
        static_cast<void>(GetPersistentManager().RemoveFileFromRemapper(path));
    }
    // Setting the skin's fields asks for its images, which the manager makes and queues to be read from this
    // file, still being written: nothing ever reads them, so they go with the skin.
    void DropQueuedImages()
    {
        PersistentManager& manager = GetPersistentManager();
        dynamic_array<int32_t> images(kMemTempAlloc);
        for (int i = 0; i < kBuiltinGUISkinImageCount; ++i)
            images.push_back(manager.GetInstanceIDFromPathAndFileID(path, kFirstBuiltinGUISkinImageID + i));
        AwakeFromLoadQueue queued(kMemTempAlloc);
        manager.ExtractAwakeFromLoadQueue(images.data(), images.size(), queued);
        queued.RegisterInstanceIDs();
        dynamic_array<int32_t> made(kMemTempAlloc);
        queued.ExtractInstanceIDs(made);
        for (const int32_t instanceID : made)
            if (Object* image = FindObjectInRegistry(instanceID))
                DestroyAndFreeObjectNoUnbind(image);
    }
    BuiltinGUISkinObjects(const BuiltinGUISkinObjects&) = delete;
    BuiltinGUISkinObjects& operator=(const BuiltinGUISkinObjects&) = delete;

    template <class T> T* Make(const TypeRecord* type, int64_t pathID)
    {
        const int32_t instanceID = GetPersistentManager().GetInstanceIDFromPathAndFileID(path, pathID);
        Object* object = Object::Produce(type, instanceID, kMemBaseObject, kCreateObjectDefault);
        if (object != nullptr)
            object->Reset();
        return static_cast<T*>(object);
    }

    // The object's type (with its script, when it has one) added to `writer` and its body.
    std::pair<uint32_t, std::vector<uint8_t>> Write(SerializedFileWriter& writer, Object& object, TypeTree& tree,
                                                    int64_t scriptPathID)
    {
        PersistentManager& manager = GetPersistentManager();
        const int32_t previous = manager.SetActiveWritingNameSpace(manager.InsertPathName(path, true));
        GenerateTypeTree(object, tree, TransferFlags::FileIdentifiers);
        SerializedFileWriter::Type type;
        type.classID = object.GetType()->persistentTypeID;
        type.tree = &tree;
        if (scriptPathID != 0)
        {
            writer.AddScriptReference(0, scriptPathID);
            type.scriptIndex = 0;
        }
        dynamic_array<uint8_t> body(kMemTempAlloc);
        WriteObjectToVector(object, body, TransferFlags::FileIdentifiers);
        manager.SetActiveWritingNameSpace(previous);
        return {writer.AddType(type), std::vector<uint8_t>(body.begin(), body.end())};
    }

    std::string path;
    NovaScript* script = nullptr;
    NovaBehaviour* skin = nullptr;
};
} // namespace

bool CanMakeBuiltinGUISkin()
{
    // The styles' records are stored only through the running GUI module, which names their class: without it
    // the skin would be written without a single style.
    IIMGUI* imgui = GetIIMGUI();
    return FindScriptingClass(kGUISkinAssembly, "VantoEngine", "GUISkin") != nullptr &&
           scriptrt::FindInternalCall("VantoEngine.GUIStyle::Init()") != nullptr && imgui != nullptr &&
           imgui->GetGUIStyleClass() != nullptr;
}

const char* BuiltinGUISkinImageName(int index)
{
    return kGUISkinImageNames[index];
}

void AddBuiltinGUISkinImages(uint32_t textureType, BuiltinObjectBodies& objects)
{
    for (int i = 0; i < kBuiltinGUISkinImageCount; ++i)
    {
        const std::string_view file = std::string_view(kGUISkinImageNames[i]).substr(9); // past "GameSkin/"
        const std::string name(file.substr(0, file.size() - 4));                         // without ".png"
        const std::vector<uint8_t> pixels = MakeGUISkinImagePixels(file);
        Texture2DRecord texture;
        texture.name = name;
        texture.width = texture.height = kGUISkinImageSize;
        texture.wrapMode = 1;
        texture.colorSpace = 0;
        texture.pixels = pixels.data();
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteTexture2D(texture, false, bytes);
        objects[kFirstBuiltinGUISkinImageID + i] = {textureType, std::vector<uint8_t>(bytes.begin(), bytes.end())};
    }
}

bool AddBuiltinGUISkin(SerializedFileWriter& writer, std::deque<TypeTree>& trees, const std::string& path,
                       BuiltinObjectBodies& objects, std::string& error)
{
    if (!CanMakeBuiltinGUISkin())
        return true;
    BuiltinGUISkinObjects made(path);
    made.script = made.Make<NovaScript>(&TypeOf::NovaScript, kBuiltinGUISkinScriptID);
    made.skin = made.Make<NovaBehaviour>(&TypeOf::NovaBehaviour, kBuiltinGUISkinID);
    if (made.script == nullptr || made.skin == nullptr)
    {
        error = "the GUI skin's classes cannot be produced";
        return false;
    }
    made.script->Init(EngineString(), "GUISkin", "VantoEngine", kGUISkinAssembly, false);
    made.script->SetName("GUISkin");
    made.script->LookUpClass();
    if (made.script->GetScriptType() != kScriptTypeScriptableObjectDerived)
    {
        error = "VantoEngine.GUISkin does not derive from VantoEngine.ScriptableObject";
        return false;
    }
    made.skin->SetName("GameSkin");
    made.skin->SetScript(made.script->GetInstanceID());
    ScriptingObject* instance = made.skin->GetInstance();
    EngineString reason;
    if (instance == nullptr || !DeserializeJSONIntoObject(GUISkinFields(path).c_str(), instance, reason, 0))
    {
        error = std::string("the GUI skin's fields cannot be set: ") + reason.c_str();
        return false;
    }
    objects[kBuiltinGUISkinScriptID] = made.Write(writer, *made.script, trees.emplace_back(kMemTypeTree), 0);
    objects[kBuiltinGUISkinID] =
        made.Write(writer, *made.skin, trees.emplace_back(kMemTypeTree), kBuiltinGUISkinScriptID);
    return true;
}
