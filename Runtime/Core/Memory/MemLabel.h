#pragma once

#include <cstdint>

// Every allocation names a memory label. Labels 0..127 index the memory manager's
// allocator table; labels 128..639 name slots of the custom-allocator table.
using MemLabelIdentifier = int32_t;

enum : MemLabelIdentifier
{
    kMemTempLabels = 0,
    kMemTempAlloc = 1,    // per-thread stack memory, freed soon and in reverse order
    kMemTempJobAlloc = 2, // job temporaries, freed within four frames
    kMemTempOverflow = 3, // where temporary requests go when the temporary allocators cannot serve them
    kMemRegularLabels = 4,
    kMemDefault = 5,
    kMemPermanent = 6,
    kMemLog = 7,
    kMemNewDelete = 8,
    kMemMallocFree = 9,
    kMemThread = 10,
    kMemManager = 12,
    kMemDynamicGeometry = 13,
    kMemVertexData = 14,
    kMemImmediateGeometry = 15,
    kMemGeometry = 16,
    kMemBatchedGeometry = 17,
    kMemParticles = 18, // particle systems, their modules and registry
    kMemTexture = 19,
    kMemShader = 20, // the property-name table's copies, property sheets of materials and scripts
    kMemGfxDevice = 23,
    kMemGfxThread = 24, // the threaded device's proxies and staging blocks
    kMemAnimation = 25, // curve lists, event lists and the animation allocators' blocks
    kMemAudio = 26,     // audio objects: the manager's sound manager, channels and file accessors
    kMemAudioKit = 30,  // the audio kit's own memory, by its memory type
    kMemAudioKitStream = 31,
    kMemAudioKitSample = 32,
    kMemAudioKitExtraDSP = 33,
    kMemFont = 34,
    kMemPhysics = 35,
    kMemPhysics2D = 36, // the 2D solver's allocators and its tree, buffer and stack arrays
    kMemSerialization = 37,
    kMemJobScheduler = 42,
    kMemBaseObject = 50,
    kMemResource = 51,
    kMemRenderer = 52,
    kMemTransform = 53,
    kMemFile = 54,
    kMemProfiler = 57,
    kMemMemoryProfiler = 58,
    kMemMemoryProfilerString = 59,
    kMemTerrain = 62, // terrain data: heightmap samples and patch tables, terrain renderers
    kMemSTL = 65,
    kMemString = 66,
    kMemDynamicArray = 68,
    kMemUtility = 70,
    kMemPoolAlloc = 72,
    kMemAI = 73, // the navigation core's meshes, tiles, links and queries
    kMemTypeTree = 75,
    kMemScriptManager = 76,
    kMemSubstance = 77, // procedural materials: their records, linked data and generated pixels
    kMemSprites = 78,
    kMemGI = 79,       // the realtime GI module's objects, threads and loaded data
    kMemDirector = 83, // playable graphs, their handles and the director's lists
    kMemInput = 84,
    kMemWebRequest = 86,
    kMemSceneManager = 88,
    kMemTest = 92,
    kMemGUI = 93,          // the immediate-mode GUI's state, events and clips
    kMemCloudService = 94, // the analytics service and its local event records

    kMemLabelCount = 128,
    kMemFirstCustomLabel = 128,
    kMemCustomLabelCount = 512,
};

// Bit 0 of the options word: the caller handles a null result, so no out-of-memory
// report runs and an overflow is reported as a warning instead of an error.
enum AllocateOptions : int32_t
{
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

// The label's name as printed by the out-of-memory report; "Custom" above 127.
const char* GetMemLabelName(MemLabelIdentifier label);
