/*
 * Turns a memory label into printable text by using its value as an index into a table of 128
 * names. The position of an entry is what ties it to a label, so inserting or removing one in the
 * middle shifts the text of those after it. Both bounds are checked before the table is read.
 */
#include "Runtime/Core/Memory/MemLabel.h"

namespace
{
// Six names stand in each full row, so row r, counted from 0, starts at label 6 * r: "Manager"
// opens row 2 and belongs to label 12. Too many entries fail to compile, but too few leave null
// pointers at the end, which the look-up would return.
const char* const kMemLabelNames[kMemLabelCount] = {
    "TempLabels", "TempAlloc", "TempJobAlloc", "TempOverflow", "RegularLabels", "Default",
    "Permanent", "Log", "NewDelete", "MallocFree", "Thread", "PVS",
    "Manager", "DynamicGeometry", "VertexData", "ImmediateGeometry", "Geometry", "BatchedGeometry",
    "Particles", "Texture", "Shader", "Material", "TextureCache", "GfxDevice",
    "GfxThread", "Animation", "Audio", "AudioData", "AudioProcessing", "AudioTemp",
    "FMOD", "FMODStream", "FMODSample", "FMODExtraDSP", "Font", "Physics",
    "Physics2D", "Serialization", "Input", "IO", "IO2", "ThreadStack",
    "JobScheduler", "TextAsset", "GarbageCollector", "GLib", "GLibImage", "Nova",
    "NovaCode", "ScriptingNativeRuntime", "BaseObject", "Resource", "Renderer", "Transform",
    "File", "Network", "WebCam", "Profiler", "MemoryProfiler", "MemoryProfilerString",
    "Culling", "Skinning", "Terrain", "TerrainPhysics", "Shadow", "STL",
    "String", "StaticString", "DynamicArray", "UTF16String", "Utility", "Curl",
    "PoolAlloc", "AI", "AssetServerCache", "TypeTree", "ScriptManager", "Substance",
    "Sprites", "GI", "Vnet", "ClusterRenderer", "ClusterInput", "Director",
    "GPUMemory", "CloudService", "WebRequest", "VR", "SceneManager", "LazyScriptCache",
    "Speech", "ManagedAttributeManager", "Test", "EditorGui", "EditorUtility", "VersionControl",
    "UndoBuffer", "Undo", "AssetDatabase", "AssetUsage", "StreamingManager", "PreviewImage",
    "AssetImporter", "RestService", "FBXImporter", "EditorGi", "Yaml", "NativeProfiler",
    "CADImporter", "VantoConnect", "WebViewCallback", "Collab", "PSP2GXMBuffers", "PSP2GXMVertexData",
    "PS4ShaderUcode", "WinRTTLS", "XboxOneGpuMemory", "WiiUMP4", "CafeOSDynLoad", "InvalidAlloc",
    "SketchUp", "EditorMetric", "SpatialMapping", "GestureRecognition", "HolographicPersistence", "HolographicSharing",
    "HolographicAnchors", "AssetReference",
};
}

const char* GetMemLabelName(MemLabelIdentifier label)
{
    // Label 127 is the last one in the table; 128, the first custom label, already gets the fixed
    // text.
    if (label < 0 || label >= kMemLabelCount)
        return "Custom";
    return kMemLabelNames[label];
}
