/*
 * Tests the managed field transfers end to end on a small set of managed classes registered here.
 * The fixture points the shared engine-class table at these classes, and its helpers fill an
 * object, write it to bytes or describe it as a type tree, and read it back through a plain,
 * byte-swapped, tree-led or JSON reader. The tests then compare fields, stored sizes, command
 * names and logged messages. Wrapper objects with native halves are tracked in one map shared by
 * constructors, finalisers and the fixture's teardown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Interfaces/IIMGUI.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Runtime/Scripting/ScriptingTestSupport.h"
#include "Runtime/Scripting/Serialization/ManagedFieldRules.h"
#include "Runtime/Scripting/Serialization/ManagedFieldTestClasses.h"
#include "Runtime/Scripting/Serialization/ManagedJSONTransfer.h"
#include "Runtime/Scripting/Serialization/TransferCommands.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/StoredCountBounds.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

using namespace managedfields;
using scriptrt::kFieldPrivate;
using scriptrt::kFieldPublic;

// ---- Registration -----------------------------------------------------------------------------------------

namespace
{
// Wrappers whose native half their finaliser has not freed yet. A collection cannot be trusted to
// finalise every dropped wrapper (a stale word on a stack or in static data keeps it reachable), and
// the leak checker does not scan the collector's heap, so the fixture frees what remains when a test
// ends.
std::unordered_map<ManagedObject*, void (*)(ManagedObject*)>& ManagedFieldTransferLiveWrappers()
{
    // Maps a wrapper to the release function of its own type, since the native pointer's type is
    // lost once the wrapper is held as a plain ManagedObject. Being local, the map exists from the
    // first use on, whichever constructor or teardown comes first.
    static std::unordered_map<ManagedObject*, void (*)(ManagedObject*)> wrappers;
    return wrappers;
}

// Frees the native half and takes the wrapper off the live map, so finaliser and teardown can
// share it. Clearing the pointer keeps a finaliser that runs after the teardown from passing the
// freed address on a second time.
template <class Wrapper> void ReleaseManagedFieldWrapper(ManagedObject* object)
{
    auto* wrapper = static_cast<Wrapper*>(object);
    VantoDelete(wrapper->native, kMemTest);
    wrapper->native = nullptr;
    ManagedFieldTransferLiveWrappers().erase(object);
}

void ReleaseManagedFieldTransferWrappers()
{
    auto& wrappers = ManagedFieldTransferLiveWrappers();
    // Each release erases its own map entry, which ends the loop and would invalidate the iterator
    // of an ordinary range loop. The first entry is therefore looked up afresh each time.
    while (!wrappers.empty())
    {
        // The pair is copied, not bound by reference, because the call below erases the map node
        // it came from.
        const auto [object, release] = *wrappers.begin();
        release(object);
    }
}
} // namespace

void FieldsCurve::Construct()
{
    // The native value exists only after this constructor has run. Code that uses it directly must
    // create the wrapper through InstantiateScriptingObject, as MakeFilled does, or take one that
    // a read has made.
    native = VANTO_NEW(AnimationCurve, kMemTest)();
    ManagedFieldTransferLiveWrappers().emplace(this, &ReleaseManagedFieldWrapper<FieldsCurve>);
}
void FieldsCurve::Finalize()
{
    ReleaseManagedFieldWrapper<FieldsCurve>(this);
}
void FieldsRectOffset::Construct()
{
    native = VANTO_NEW(SerializedRectOffset, kMemTest)();
    native->left = 1; // a default the reads must start from
    ManagedFieldTransferLiveWrappers().emplace(this, &ReleaseManagedFieldWrapper<FieldsRectOffset>);
}
void FieldsRectOffset::Finalize()
{
    ReleaseManagedFieldWrapper<FieldsRectOffset>(this);
}

SCRIPTRT_CLASS(FieldsEngineObject, kManagedFieldsAssembly, "VantoEngine", "Object", ManagedObject)
{
    c.AddField("m_CachedPtr", &FieldsEngineObject::cachedPtr, kFieldPrivate);
}
SCRIPTRT_CLASS(FieldsTexture, kManagedFieldsAssembly, "VantoEngine", "Texture", FieldsEngineObject) {}
SCRIPTRT_CLASS(FieldsMaterial, kManagedFieldsAssembly, "VantoEngine", "Material", FieldsEngineObject) {}
SCRIPTRT_CLASS(FieldsNovaBehaviour, kManagedFieldsAssembly, "VantoEngine", "NovaBehaviour", FieldsEngineObject)
{
    // Registered like the game fields, so that nothing about the field itself keeps it out of the
    // lists. The tests expect it to be absent because the walk over base classes stops at this
    // class.
    c.AddField("engineState", &FieldsNovaBehaviour::engineState);
}
// The engine's value types register no fields. A transfer has to recognise them by class, through
// the entries the fixture sets in CommonScriptingClasses, because a walk into one would find
// nothing to store.
SCRIPTRT_VALUE_TYPE(FieldsVector3, kManagedFieldsAssembly, "VantoEngine", "Vector3") {}
SCRIPTRT_VALUE_TYPE(FieldsVector2, kManagedFieldsAssembly, "VantoEngine", "Vector2") {}
SCRIPTRT_VALUE_TYPE(FieldsColor32, kManagedFieldsAssembly, "VantoEngine", "Color32") {}
SCRIPTRT_VALUE_TYPE(FieldsMatrix4x4, kManagedFieldsAssembly, "VantoEngine", "Matrix4x4") {}
SCRIPTRT_VALUE_TYPE(FieldsLayerMask, kManagedFieldsAssembly, "VantoEngine", "LayerMask") {}
SCRIPTRT_CLASS(FieldsCurve, kManagedFieldsAssembly, "VantoEngine", "AnimationCurve", ManagedObject)
{
    // Without a registered finaliser the runtime would have no reason to call Finalize, and the
    // native curve would wait for the fixture's teardown.
    c.Finalizer();
    c.AddMethod<&FieldsCurve::Construct>(".ctor");
}
SCRIPTRT_CLASS(FieldsRectOffset, kManagedFieldsAssembly, "VantoEngine", "RectOffset", ManagedObject)
{
    c.Finalizer();
    c.AddMethod<&FieldsRectOffset::Construct>(".ctor");
}
SCRIPTRT_INTERFACE(FieldsCallbackReceiver, kManagedFieldsAssembly, "VantoEngine", "ISerializationCallbackReceiver")
{
    // The plus sign turns the captureless lambda into a plain function pointer. The methods are
    // abstract, so this body is only a filler for the slot.
    const auto nothing = +[](const scriptrt::Method*, void*, void**) -> ManagedObject* { return nullptr; };
    c.AddMethod("OnBeforeSerialize", nothing, scriptrt::kMethodPublic | scriptrt::kMethodAbstract);
    c.AddMethod("OnAfterDeserialize", nothing, scriptrt::kMethodPublic | scriptrt::kMethodAbstract);
}
SCRIPTRT_CLASS(FieldsSerializeField, kManagedFieldsAssembly, "VantoEngine", "SerializeField", ManagedObject) {}
SCRIPTRT_CLASS(FieldsSerializePrivateVariables, kManagedFieldsAssembly, "VantoEngine", "SerializePrivateVariables",
               ManagedObject)
{
}

SCRIPTRT_ENUM(FieldsByteMode, FieldsByteMode, kManagedFieldsAssembly, "Game", "ByteMode")
{
    c.EnumValue("Off", 0);
    // 200 needs the top bit of the byte, so a transfer that took the enum as signed would hand
    // back -56.
    c.EnumValue("On", 200);
}
SCRIPTRT_ENUM(FieldsLongMode, FieldsLongMode, kManagedFieldsAssembly, "Game", "LongMode")
{
    c.EnumValue("Far", 1);
}
SCRIPTRT_VALUE_TYPE(FieldsPoint, kManagedFieldsAssembly, "Game", "Point")
{
    c.Serializable();
    c.AddField("x", &FieldsPoint::x);
    c.AddField("y", &FieldsPoint::y);
}
// Shares its class name with the engine's vector and differs by namespace. The type tree test
// tells them apart: this one appears as Vector3, the engine's as Vector3f.
SCRIPTRT_VALUE_TYPE(FieldsUserVector3, kManagedFieldsAssembly, "Game", "Vector3")
{
    c.Serializable();
    c.AddField("x", &FieldsUserVector3::x);
    c.AddField("y", &FieldsUserVector3::y);
    c.AddField("z", &FieldsUserVector3::z);
}
SCRIPTRT_VALUE_TYPE(FieldsSegment, kManagedFieldsAssembly, "Game", "Segment")
{
    c.Serializable();
    c.AddField("id", &FieldsSegment::id);
    c.AddField("end", &FieldsSegment::end);
}
SCRIPTRT_CLASS(FieldsInner, kManagedFieldsAssembly, "Game", "Inner", ManagedObject)
{
    c.Serializable();
    c.AddField("value", &FieldsInner::value);
    c.AddField("label", &FieldsInner::label);
    c.AddField("texture", &FieldsInner::texture);
    // Kept out of the stored data on purpose: a 1 found here after a read can only come from the
    // constructor, which shows that the element was default-constructed and not merely allocated.
    c.AddField("constructed", &FieldsInner::constructed, kFieldPublic | scriptrt::kFieldNotSerialized);
    c.AddMethod<&FieldsInner::Construct>(".ctor");
}
SCRIPTRT_CLASS(FieldsAllKinds, kManagedFieldsAssembly, "Game", "AllKinds", FieldsNovaBehaviour)
{
    // The JSON test expects the text to open with flagA and flagB, so these two registrations have
    // to stay first and in this order.
    c.AddField("flagA", &FieldsAllKinds::flagA);
    c.AddField("flagB", &FieldsAllKinds::flagB);
    c.AddField("letter", &FieldsAllKinds::letter);
    c.AddField("i8", &FieldsAllKinds::i8);
    c.AddField("u8", &FieldsAllKinds::u8);
    c.AddField("i16", &FieldsAllKinds::i16);
    c.AddField("u16", &FieldsAllKinds::u16);
    c.AddField("i32", &FieldsAllKinds::i32);
    c.AddField("u32", &FieldsAllKinds::u32);
    c.AddField("i64", &FieldsAllKinds::i64);
    c.AddField("u64", &FieldsAllKinds::u64);
    c.AddField("f32", &FieldsAllKinds::f32);
    c.AddField("f64", &FieldsAllKinds::f64);
    c.AddField("text", &FieldsAllKinds::text);
    c.AddField("position", &FieldsAllKinds::position);
    c.AddField("offset", &FieldsAllKinds::offset);
    c.AddField("tint", &FieldsAllKinds::tint);
    c.AddField("matrix", &FieldsAllKinds::matrix);
    c.AddField("mask", &FieldsAllKinds::mask);
    c.AddField("mode", &FieldsAllKinds::mode);
    c.AddField("texture", &FieldsAllKinds::texture);
    c.AddField("point", &FieldsAllKinds::point);
    c.AddField("userVector", &FieldsAllKinds::userVector);
    c.AddField("segment", &FieldsAllKinds::segment);
    c.AddField("inner", &FieldsAllKinds::inner);
    c.AddField("curve", &FieldsAllKinds::curve);
    c.AddField("margins", &FieldsAllKinds::margins);
    c.AddField("numbers", &FieldsAllKinds::numbers);
    c.AddField("bytes", &FieldsAllKinds::bytes);
    c.AddField("switches", &FieldsAllKinds::switches);
    c.AddField("names", &FieldsAllKinds::names);
    c.AddField("list", &FieldsAllKinds::list);
    c.AddField("path", &FieldsAllKinds::path);
    c.AddField("points", &FieldsAllKinds::points);
    c.AddField("inners", &FieldsAllKinds::inners);
    c.AddField("textures", &FieldsAllKinds::textures);
    c.AddField("curves", &FieldsAllKinds::curves);
    // Public and unmarked, so it is the array-of-arrays type alone that has to keep it out. The
    // type tree and JSON tests look for its name and expect not to find it.
    c.AddField("jagged", &FieldsAllKinds::jagged);
}

// ---- Classes local to the tests ----------------------------------------------------------------------------
namespace managedfields
{
// Holds one field for each rule of IsFieldSerialized. Only publicField and privateMarked are meant
// to pass; each of the others meets one reason for refusal, so a rule that stops working shows up
// as an extra name in the command list.
class FieldsRules : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsRules)
public:
    int32_t publicField = 0;
    int32_t privatePlain = 0;
    int32_t privateMarked = 0;
    int32_t readOnly = 0;
    int32_t notSerialized = 0;
    ManagedObject* onChanged = nullptr;
    scriptrt::Dictionary<int32_t, int32_t>* table = nullptr;
    int32_t dotted = 0;
    FieldsRules* self = nullptr;
    static int32_t s_Shared;
};
int32_t FieldsRules::s_Shared = 0;

// Its one field is private and carries no attribute of its own, so it is stored only if the
// attribute on the class is honoured.
class FieldsPrivateAll : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsPrivateAll)
public:
    int32_t hidden = 0;
};

class FieldsCycleB;
// CycleA and CycleB hold each other, never themselves. The rule against a field of the declaring
// class therefore does not apply, and the nesting runs on until the depth cut stops it.
class FieldsCycleA : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsCycleA)
public:
    int32_t a = 0;
    FieldsCycleB* b = nullptr;
};
class FieldsCycleB : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsCycleB)
public:
    int32_t b = 0;
    FieldsCycleA* a = nullptr;
};

// Records the order of callbacks and field values as the callbacks see them.
class FieldsCallbacks : public ManagedObject, public FieldsCallbackReceiver
{
    SCRIPTRT_MANAGED_CLASS(FieldsCallbacks)
public:
    int32_t value = 0;
    int32_t beforeCount = 0; // not serialized
    int32_t afterCount = 0;  // not serialized
    // Takes a copy of value at the moment the callback runs. Had the callback come before the
    // fields were read, it would hold 0 instead of the stored number.
    int32_t valueSeenAfter = 0;
    void OnBeforeSerialize()
    {
        ++beforeCount;
        value += 1000; // what a write sees is what the callback left
    }
    void OnAfterDeserialize()
    {
        ++afterCount;
        valueSeenAfter = value;
    }
};

// Pairs an enum that fits in one byte with a 64-bit one, which the transfers report and leave out.
class FieldsEnums : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsEnums)
public:
    FieldsByteMode small = FieldsByteMode::Off;
    FieldsLongMode big = FieldsLongMode::Far;
};

// An older and a newer layout of the same stored class.
class FieldsOldLayout : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsOldLayout)
public:
    // Two floats here and three in FieldsNewLayout under the same name, so a read across the two
    // layouts has to match the vector's members one by one.
    FieldsVector2 position;
    int32_t count = 0;
    int32_t renamed = 0;
};
// Shares position and count with the old layout, lacks renamed, and has two fields the old data
// knows nothing of. Reading old bytes into it covers a changed type, a dropped field and an added
// one.
class FieldsNewLayout : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsNewLayout)
public:
    FieldsVector3 position;
    int32_t count = 0;
    int32_t added = 0;
    String* title = nullptr;
};

class FieldsGUIStyle : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsGUIStyle)
public:
    // Has to stay the first field: GetWrappedNative takes the native address from the word right
    // after the 16-byte object header.
    SerializedGUIStyle* native = nullptr;
    int32_t afterDeserializeCount = 0;
    void Construct() { native = VANTO_NEW(SerializedGUIStyle, kMemTest)(); }
    void Finalize() override
    {
        VantoDelete(native, kMemTest);
        native = nullptr;
    }
    // Counts the calls a read makes to the style's own hook, which is found by its registered name
    // and not through the callback interface.
    void InternalOnAfterDeserialize() { ++afterDeserializeCount; }
};

// Has a style as a direct field and styles as array elements, because the hook and the defaults
// have to work on both routes.
class FieldsStyleHolder : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsStyleHolder)
public:
    FieldsGUIStyle* style = nullptr;
    Array<FieldsGUIStyle*>* styles = nullptr;
};

// The GUI module as far as the field transfers ask it.
class FieldsIMGUI : public IIMGUI
{
public:
    bool DispatchOnGUI(int32_t, ControlIdList&, int32_t, int32_t, const ScriptingMethod*, const void*, int32_t) override
    {
        return false;
    }
    // This is how the transfers learn which class is the GUI style; the fixture does not set it in
    // CommonScriptingClasses as it does for the curve and the rectangle offset.
    scriptrt::Class* GetGUIStyleClass() override { return FieldsGUIStyle::StaticClass(); }
};

class FieldsMatrixOnly : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsMatrixOnly)
public:
    FieldsMatrix4x4 matrix;
};

// Small enough to write its bytes by hand: 2 bytes and 2 of padding, then 4, 8, 4 and 12, which
// makes 32. It has no reference either, so it also serves as the class with an empty remapper
// list.
class FieldsSmall : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsSmall)
public:
    int16_t s = 0;
    int32_t i = 0;
    int64_t l = 0;
    FieldsColor32 tint;
    FieldsVector3 position;
};

// Arrays whose elements take no stored bytes, a wrapped native's bytes, or a class's fields' bytes.
class FieldsEmpty : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsEmpty)
};
class FieldsArrayBounds : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsArrayBounds)
public:
    // The order of the three fields matters. Empty arrays store just a 4-byte count, so the counts
    // lie at bytes 0, 4 and 8, and the tests overwrite them at these places.
    Array<FieldsEmpty*>* empties = nullptr;
    Array<FieldsRectOffset*>* offsets = nullptr;
    Array<FieldsInner*>* inners = nullptr;
};

// One layout registered in declaration order and one registered out of it.
class FieldsOrderDeclared : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsOrderDeclared)
public:
    // The references stand apart, with a flag and a string between them. A transfer that pairs a
    // field with the wrong offset then gives a wrong pointer or value and not an equal neighbour.
    FieldsTexture* first = nullptr;
    bool flag = false;
    FieldsTexture* middle = nullptr;
    String* label = nullptr;
    FieldsTexture* last = nullptr;
    int32_t count = 0;
};
// Has the same members as FieldsOrderDeclared in the same order in memory. The two differ in their
// registration alone, so any difference in what they read back comes from the order of the
// registered fields.
class FieldsOrderShuffled : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsOrderShuffled)
public:
    FieldsTexture* first = nullptr;
    bool flag = false;
    FieldsTexture* middle = nullptr;
    String* label = nullptr;
    FieldsTexture* last = nullptr;
    int32_t count = 0;
};
} // namespace managedfields

SCRIPTRT_CLASS(FieldsOrderDeclared, kManagedFieldsAssembly, "Game", "OrderDeclared", ManagedObject)
{
    c.AddField("first", &FieldsOrderDeclared::first);
    c.AddField("flag", &FieldsOrderDeclared::flag);
    c.AddField("middle", &FieldsOrderDeclared::middle);
    c.AddField("label", &FieldsOrderDeclared::label);
    c.AddField("last", &FieldsOrderDeclared::last);
    c.AddField("count", &FieldsOrderDeclared::count);
}
SCRIPTRT_CLASS(FieldsOrderShuffled, kManagedFieldsAssembly, "Game", "OrderShuffled", ManagedObject)
{
    // The last member comes first, and the three references come as first, last, middle. Offsets
    // thus go up and down along the list, which a transfer relying on rising offsets could not
    // follow.
    c.AddField("count", &FieldsOrderShuffled::count);
    c.AddField("first", &FieldsOrderShuffled::first);
    c.AddField("last", &FieldsOrderShuffled::last);
    c.AddField("label", &FieldsOrderShuffled::label);
    c.AddField("flag", &FieldsOrderShuffled::flag);
    c.AddField("middle", &FieldsOrderShuffled::middle);
}

SCRIPTRT_CLASS(FieldsEmpty, kManagedFieldsAssembly, "Game", "Empty", ManagedObject)
{
    c.Serializable();
}
SCRIPTRT_CLASS(FieldsArrayBounds, kManagedFieldsAssembly, "Game", "ArrayBounds", ManagedObject)
{
    c.AddField("empties", &FieldsArrayBounds::empties);
    c.AddField("offsets", &FieldsArrayBounds::offsets);
    c.AddField("inners", &FieldsArrayBounds::inners);
}
SCRIPTRT_CLASS(FieldsRules, kManagedFieldsAssembly, "Game", "Rules", ManagedObject)
{
    c.AddField("publicField", &FieldsRules::publicField);
    c.AddField("privatePlain", &FieldsRules::privatePlain, kFieldPrivate);
    // AddField hands back the field's record, and the attribute is put on that record, so it marks
    // this one field and not the class.
    c.AddField("privateMarked", &FieldsRules::privateMarked, kFieldPrivate)
        .attributes.push_back(FieldsSerializeField::StaticClass());
    c.AddField("readOnly", &FieldsRules::readOnly, kFieldPublic | scriptrt::kFieldInitOnly);
    c.AddField("notSerialized", &FieldsRules::notSerialized, kFieldPublic | scriptrt::kFieldNotSerialized);
    // The member is a plain object pointer, so its class is given by hand. The rules look at the
    // registered class and see a delegate.
    c.AddField("onChanged", scriptrt::CoreClass("System", "MulticastDelegate"),
               static_cast<uint32_t>(scriptrt::OffsetOf(&FieldsRules::onChanged)), kFieldPublic, nullptr);
    c.AddField("table", &FieldsRules::table);
    // The registered name differs from the member's name because a dot cannot be part of a C++
    // identifier, and the rule under test looks for a dot.
    c.AddField("a.b", &FieldsRules::dotted);
    c.AddField("self", &FieldsRules::self);
    c.AddStaticField("shared", &FieldsRules::s_Shared);
}
SCRIPTRT_CLASS(FieldsPrivateAll, kManagedFieldsAssembly, "Game", "PrivateAll", ManagedObject)
{
    // Put on the class, so it opens up the private fields this class declares itself.
    c.Attribute(FieldsSerializePrivateVariables::StaticClass());
    c.AddField("hidden", &FieldsPrivateAll::hidden, kFieldPrivate);
}
SCRIPTRT_CLASS(FieldsCycleA, kManagedFieldsAssembly, "Game", "CycleA", ManagedObject)
{
    c.Serializable();
    c.AddField("a", &FieldsCycleA::a);
    c.AddField("b", &FieldsCycleA::b);
}
SCRIPTRT_CLASS(FieldsCycleB, kManagedFieldsAssembly, "Game", "CycleB", ManagedObject)
{
    c.Serializable();
    c.AddField("b", &FieldsCycleB::b);
    c.AddField("a", &FieldsCycleB::a);
}
SCRIPTRT_CLASS(FieldsCallbacks, kManagedFieldsAssembly, "Game", "Callbacks", ManagedObject)
{
    // Naming the interface is what marks the class as a receiver of callbacks; the two methods
    // below are then found under the interface's method names.
    c.Interface(FieldsCallbackReceiver::StaticClass());
    c.AddField("value", &FieldsCallbacks::value);
    // Registered but flagged as not serialized, unlike the two counters, which the runtime is not
    // told about at all. None of the three may reach the stored data.
    c.AddField("valueSeenAfter", &FieldsCallbacks::valueSeenAfter, kFieldPublic | scriptrt::kFieldNotSerialized);
    c.AddMethod<&FieldsCallbacks::OnBeforeSerialize>("OnBeforeSerialize");
    c.AddMethod<&FieldsCallbacks::OnAfterDeserialize>("OnAfterDeserialize");
}
SCRIPTRT_CLASS(FieldsEnums, kManagedFieldsAssembly, "Game", "Enums", ManagedObject)
{
    c.AddField("small", &FieldsEnums::small);
    c.AddField("big", &FieldsEnums::big);
}
SCRIPTRT_CLASS(FieldsOldLayout, kManagedFieldsAssembly, "Game", "OldLayout", ManagedObject)
{
    c.AddField("position", &FieldsOldLayout::position);
    c.AddField("count", &FieldsOldLayout::count);
    c.AddField("renamed", &FieldsOldLayout::renamed);
}
SCRIPTRT_CLASS(FieldsNewLayout, kManagedFieldsAssembly, "Game", "NewLayout", ManagedObject)
{
    c.AddField("position", &FieldsNewLayout::position);
    c.AddField("count", &FieldsNewLayout::count);
    c.AddField("added", &FieldsNewLayout::added);
    c.AddField("title", &FieldsNewLayout::title);
}
SCRIPTRT_CLASS(FieldsGUIStyle, kManagedFieldsAssembly, "VantoEngine", "GUIStyle", ManagedObject)
{
    c.Finalizer();
    c.AddMethod<&FieldsGUIStyle::Construct>(".ctor");
    // Must be registered under this exact name, or a read would have no hook to call and the style
    // tests would count zero.
    c.AddMethod<&FieldsGUIStyle::InternalOnAfterDeserialize>("InternalOnAfterDeserialize");
}
SCRIPTRT_CLASS(FieldsStyleHolder, kManagedFieldsAssembly, "Game", "StyleHolder", ManagedObject)
{
    c.AddField("style", &FieldsStyleHolder::style);
    c.AddField("styles", &FieldsStyleHolder::styles);
}
SCRIPTRT_CLASS(FieldsMatrixOnly, kManagedFieldsAssembly, "Game", "MatrixOnly", ManagedObject)
{
    c.AddField("matrix", &FieldsMatrixOnly::matrix);
}
SCRIPTRT_CLASS(FieldsSmall, kManagedFieldsAssembly, "Game", "Small", ManagedObject)
{
    c.AddField("s", &FieldsSmall::s);
    c.AddField("i", &FieldsSmall::i);
    c.AddField("l", &FieldsSmall::l);
    c.AddField("tint", &FieldsSmall::tint);
    c.AddField("position", &FieldsSmall::position);
}

// ---- Fixture ----------------------------------------------------------------------------------------------------
namespace
{
using Bytes = dynamic_array<uint8_t>;

class ManagedFieldTransferTest : public scriptingtests::ScriptingTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since opening assemblies and looking up classes below
        // needs a running script runtime.
        ScriptingTest::SetUp();
        ScriptingImage* images[] = {scriptrt::OpenAssembly(scriptingtests::kTestAssembly),
                                    scriptrt::OpenAssembly(kManagedFieldsAssembly)};
        ASSERT_NE(images[1], nullptr);
        SetLoadedScriptingImages(images, 2);
        // Makes the wrapper of a native test object a FieldsTexture. MakeTexture casts on the
        // strength of this mapping, and one test changes it to get an object of another class.
        SetScriptingClassForNativeType(TypeOf::TextAsset, FieldsTexture::StaticClass());
        // Drops whatever table an earlier user left, so that the lookup below builds a new one
        // against the images just loaded.
        CommonScriptingClasses::Destroy();
        {
            // The engine assembly of the tests holds only what the transfers use: the lookups of
            // the rest fail, neither captured nor printed.
            LogCapture quiet;
            // The override swallows console output during the failing lookups. The previous one is
            // kept and put back straight after, so messages of the test itself are printed as
            // usual.
            const ConsolePrintOverride previous =
                SetConsolePrintOverride([](int, const char*, va_list) { return false; });
            m_Common = GetCommonScriptingClasses();
            SetConsolePrintOverride(previous);
        }
        // The entries are set by hand after the lookup, so the transfers compare field classes
        // with exactly the classes registered above, whatever the lookup did or did not find.
        m_Common->object = FieldsEngineObject::StaticClass();
        m_Common->novaBehaviour = FieldsNovaBehaviour::StaticClass();
        m_Common->vector3 = FieldsVector3::StaticClass();
        m_Common->vector2 = FieldsVector2::StaticClass();
        m_Common->color32 = FieldsColor32::StaticClass();
        m_Common->matrix4x4 = FieldsMatrix4x4::StaticClass();
        m_Common->layerMask = FieldsLayerMask::StaticClass();
        m_Common->animationCurve = FieldsCurve::StaticClass();
        m_Common->rectOffset = FieldsRectOffset::StaticClass();
        m_Common->iSerializationCallbackReceiver = FieldsCallbackReceiver::StaticClass();
        m_Common->serializeField = FieldsSerializeField::StaticClass();
        m_Common->serializePrivateVariables = FieldsSerializePrivateVariables::StaticClass();
        // Remembered so that TearDown can put it back. The replacement is a member of the fixture
        // and must not stay installed once the fixture is gone.
        m_PreviousIMGUI = GetIIMGUI();
        SetIIMGUI(&m_IMGUI);
    }

    void TearDown() override
    {
        SetIIMGUI(m_PreviousIMGUI);
        CommonScriptingClasses::Destroy();
        // Takes the create and destroy pair off the reload callbacks, so a script reload in a
        // later test does not rebuild a table this test has finished with.
        UnregisterScriptingReloadCallbacks(&CommonScriptingClasses::Create, &CommonScriptingClasses::Destroy);
        ScriptingTest::TearDown();
        // Runs last. Wrappers that were finalised up to this point have already left the map, and
        // what is still listed gets its native half freed here.
        ReleaseManagedFieldTransferWrappers();
    }

    template <class T> static T* New() { return static_cast<T*>(scriptrt::ObjectNew(T::StaticClass())); }

    // Field names of a list's commands, nested ones included, callbacks as "<callback>".
    static std::vector<std::string> CommandNames(ScriptingClass* klass, uint16_t key)
    {
        TransferCommandList list;
        // Builds one list directly from the class, without a table or cache. Nested fields follow
        // the field that holds them in the same flat list, so FieldsAllKinds gives inner and then
        // texture for the remapper.
        BuildTransferCommandList({klass, klass, GetCommonScriptingClasses(), 0, key}, list, false, nullptr);
        std::vector<std::string> names;
        // A command without a field name is a callback, which is the only way to tell it apart in
        // the list of names.
        for (const TransferCommand& command : list.commands)
            names.push_back(command.args.fieldName != nullptr ? command.args.fieldName : "<callback>");
        return names;
    }

    // Writes one object as a bare stream with no header, so byte 0 belongs to the first serialized
    // field. Without a cache the command list is made for this call alone. The object may change:
    // null class fields are filled in by the write.
    template <class T> static Bytes Write(T* object, TransferCommandCache* cache = nullptr, uint32_t flags = 0)
    {
        Bytes bytes(kMemTest);
        MemoryCacheWriter memory(bytes);
        StreamWriter writer(flags);
        writer.GetCachedWriter().InitWrite(memory);
        RunTransferCommands(writer, object, T::StaticClass(), cache);
        // Checked before the bytes are returned, since a writer that has not completed may still
        // hold data back.
        EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
        return bytes;
    }

    // Returns the bytes consumed.
    template <class Reader, class T>
    static size_t Read(const Bytes& bytes, T* object, TransferCommandCache* cache = nullptr)
    {
        MemoryCacheReader memory(bytes);
        Reader reader(0, kMemTest);
        // The reader is held to exactly the bytes of the buffer, which gives the count checks
        // their measure of how much data is left.
        reader.GetCachedReader().InitRead(memory, 0, bytes.size());
        RunTransferCommands(reader, object, T::StaticClass(), cache);
        // The tests compare this end position with the size of the buffer: a reader that skips a
        // field or misses some padding stops elsewhere, even when the values happen to look right.
        return reader.GetCachedReader().End();
    }

    static void Generate(TypeTree& tree, ScriptingObject* object, ScriptingClass* klass)
    {
        tree.Init();
        TypeTreeGenerator generator(0, tree, nullptr, 0);
        // The fields need an enclosing node, which becomes the root of the tree. Paths such as
        // segment.end.y start below this root, so Base is not part of them.
        generator.BeginTransfer("Base", ScriptingClassGetName(klass), nullptr, 0);
        RunTransferCommands(generator, object, klass, nullptr);
        generator.EndTransfer();
    }

    static void ReadWithTree(const Bytes& bytes, const TypeTree& tree, ScriptingObject* object, ScriptingClass* klass)
    {
        MemoryCacheReader memory(bytes);
        TypeTreeSafeReader reader(0, kMemTest, memory, 0, bytes.size(), tree.Root());
        // Opens the same Base node that Generate made. The reading class may differ from the
        // stored one, as when old data goes into FieldsNewLayout; the class names at the root then
        // differ and the fields still have to be found.
        reader.BeginTransfer("Base", ScriptingClassGetName(klass), nullptr, true);
        RunTransferCommands(reader, object, klass, nullptr);
        reader.EndTransfer();
    }

    static String* Str(const char* text) { return scriptrt::StringNew(text); }
    static std::string Text(const String* string) { return ScriptingStringToUTF8(string).c_str(); }

    // The cast holds only while native test objects are mapped to FieldsTexture, so this must not
    // be used after a test has changed that mapping.
    FieldsTexture* MakeTexture() { return static_cast<FieldsTexture*>(WrapperOf(MakeObject())); }

    // Gives nearly every field a value that differs from its default, so a field that a transfer
    // skips cannot pass as read. ExpectSameFields repeats some of these numbers as literals, so a
    // change here has to be made there too.
    FieldsAllKinds* MakeFilled()
    {
        auto* o = New<FieldsAllKinds>();
        // Must not survive a round trip: the object read back is expected to have 0 here.
        o->engineState = 77;
        o->flagA = true;
        o->letter = u'Z';
        o->i8 = -5;
        // The unsigned values lie above the range of the signed type of the same width. Read as
        // signed, 250 would become -6 and 60000 would become -5536.
        o->u8 = 250;
        o->i16 = -30000;
        o->u16 = 60000;
        o->i32 = -123456789;
        o->u32 = 4000000000u;
        // Needs more than 32 bits and is negative, so both a cut to the low half and a lost sign
        // would show.
        o->i64 = -1234567890123LL;
        o->u64 = 18000000000000000000ull;
        o->f32 = 1.5f;
        o->f64 = -2.25;
        // Five characters but six bytes in UTF-8, so a transfer that mixes up the two lengths
        // loses the end of the text or the alignment after it.
        o->text = Str("héllo");
        o->position = {1, 2, 3};
        o->offset = {4, 5};
        o->tint = {1, 2, 3, 4};
        // A different number in each cell makes a transposed or shifted matrix visible.
        for (int i = 0; i < 16; ++i)
            o->matrix.m[i] = float(i);
        // The lowest and the highest bit together, to catch a mask that is cut short or goes
        // through a signed number.
        o->mask = {0x80000001u};
        o->mode = FieldsByteMode::On;
        o->texture = MakeTexture();
        o->point = {7, 8.5f};
        o->userVector = {9, 10, 11};
        o->segment = {12, {13, 14.5f}};
        o->inner = New<FieldsInner>();
        o->inner->value = 15;
        o->inner->label = Str("inner");
        o->inner->texture = MakeTexture();
        // Created through its constructor, because the next line already uses the native curve.
        o->curve = static_cast<FieldsCurve*>(InstantiateScriptingObject(FieldsCurve::StaticClass()));
        o->curve->native->AddKey(KeyframeTpl<float>(0.5f, 2.0f));
        o->margins = static_cast<FieldsRectOffset*>(InstantiateScriptingObject(FieldsRectOffset::StaticClass()));
        *o->margins->native = {3, 4, 5, 6};
        o->numbers = scriptrt::NewArray<int32_t>(3);
        for (int i = 0; i < 3; ++i)
            (*o->numbers)[i] = 100 + i;
        o->bytes = scriptrt::NewArray<uint8_t>(5);
        for (int i = 0; i < 5; ++i)
            (*o->bytes)[i] = uint8_t(i + 1);
        // The first element stays false and the second is set, so swapped or widened elements do
        // not go unnoticed.
        o->switches = scriptrt::NewArray<bool>(2);
        (*o->switches)[1] = true;
        o->names = scriptrt::NewArray<String*>(2);
        (*o->names)[0] = Str("a");
        (*o->names)[1] = Str("bc");
        o->list = List<int32_t>::New();
        o->list->Add(21);
        o->list->Add(22);
        o->path = scriptrt::NewArray<FieldsVector3>(2);
        (*o->path)[1] = {1, 1, 1};
        o->points = scriptrt::NewArray<FieldsPoint>(2);
        (*o->points)[0] = {31, 0.5f};
        (*o->points)[1] = {32, 1.5f};
        // The second element stays null. Class elements have no stored form for null, so
        // ExpectSameFields expects an instance there after a read.
        o->inners = scriptrt::NewArray<FieldsInner*>(2);
        (*o->inners)[0] = New<FieldsInner>();
        (*o->inners)[0]->value = 41;
        // The first element repeats the texture of the direct field and the second stays null.
        // References can express null, so here the null has to come back as null.
        o->textures = scriptrt::NewArray<FieldsTexture*>(2);
        (*o->textures)[0] = o->texture;
        // Its one element is null, and the read has to put a wrapper there.
        o->curves = scriptrt::NewArray<FieldsCurve*>(1);
        return o;
    }

    // Compares the object read with the one written, partly through the values MakeFilled sets. An
    // ASSERT in here leaves this helper only; the calling test goes on after it.
    static void ExpectSameFields(FieldsAllKinds* expected, FieldsAllKinds* actual)
    {
        EXPECT_EQ(actual->engineState, 0);
        EXPECT_EQ(actual->flagA, expected->flagA);
        EXPECT_EQ(actual->flagB, expected->flagB);
        EXPECT_EQ(actual->letter, expected->letter);
        EXPECT_EQ(actual->i8, expected->i8);
        EXPECT_EQ(actual->u8, expected->u8);
        EXPECT_EQ(actual->i16, expected->i16);
        EXPECT_EQ(actual->u16, expected->u16);
        EXPECT_EQ(actual->i32, expected->i32);
        EXPECT_EQ(actual->u32, expected->u32);
        EXPECT_EQ(actual->i64, expected->i64);
        EXPECT_EQ(actual->u64, expected->u64);
        EXPECT_EQ(actual->f32, expected->f32);
        EXPECT_EQ(actual->f64, expected->f64);
        EXPECT_EQ(Text(actual->text), Text(expected->text));
        // A byte comparison is exact here, since these structs consist of equal-sized members
        // without padding in between.
        EXPECT_EQ(0, std::memcmp(&actual->position, &expected->position, sizeof(FieldsVector3)));
        EXPECT_EQ(0, std::memcmp(&actual->offset, &expected->offset, sizeof(FieldsVector2)));
        EXPECT_EQ(0, std::memcmp(&actual->tint, &expected->tint, sizeof(FieldsColor32)));
        EXPECT_EQ(0, std::memcmp(&actual->matrix, &expected->matrix, sizeof(FieldsMatrix4x4)));
        EXPECT_EQ(actual->mask.mask, expected->mask.mask);
        EXPECT_EQ(actual->mode, expected->mode);
        // Compared as pointers: the stored identifier has to lead back to the very same managed
        // object, not to an equal one.
        EXPECT_EQ(actual->texture, expected->texture);
        EXPECT_EQ(actual->point.x, expected->point.x);
        EXPECT_EQ(actual->point.y, expected->point.y);
        EXPECT_EQ(0, std::memcmp(&actual->userVector, &expected->userVector, sizeof(FieldsUserVector3)));
        EXPECT_EQ(actual->segment.id, expected->segment.id);
        EXPECT_EQ(actual->segment.end.x, expected->segment.end.x);
        EXPECT_EQ(actual->segment.end.y, expected->segment.end.y);
        ASSERT_NE(actual->inner, nullptr);
        EXPECT_EQ(actual->inner->value, expected->inner->value);
        EXPECT_EQ(Text(actual->inner->label), Text(expected->inner->label));
        EXPECT_EQ(actual->inner->texture, expected->inner->texture);
        ASSERT_NE(actual->curve, nullptr);
        // The key counts are asserted first, because the next line reads key 0 and needs it to
        // exist.
        ASSERT_EQ(actual->curve->native->GetKeyCount(), expected->curve->native->GetKeyCount());
        EXPECT_EQ(actual->curve->native->GetKey(0).value, expected->curve->native->GetKey(0).value);
        ASSERT_NE(actual->margins, nullptr);
        EXPECT_EQ(actual->margins->native->bottom, expected->margins->native->bottom);
        EXPECT_EQ(actual->margins->native->left, expected->margins->native->left);
        ASSERT_NE(actual->numbers, nullptr);
        ASSERT_EQ(actual->numbers->Length(), 3u);
        EXPECT_EQ((*actual->numbers)[2], 102);
        ASSERT_EQ(actual->bytes->Length(), 5u);
        EXPECT_EQ((*actual->bytes)[4], 5);
        ASSERT_EQ(actual->switches->Length(), 2u);
        EXPECT_TRUE((*actual->switches)[1]);
        ASSERT_EQ(actual->names->Length(), 2u);
        EXPECT_EQ(Text((*actual->names)[1]), "bc");
        ASSERT_NE(actual->list, nullptr);
        ASSERT_EQ(actual->list->Count(), 2);
        EXPECT_EQ((*actual->list)[1], 22);
        ASSERT_EQ(actual->path->Length(), 2u);
        EXPECT_EQ((*actual->path)[1].z, 1.0f);
        ASSERT_EQ(actual->points->Length(), 2u);
        EXPECT_EQ((*actual->points)[1].x, 32);
        EXPECT_EQ((*actual->points)[1].y, 1.5f);
        ASSERT_EQ(actual->inners->Length(), 2u);
        EXPECT_EQ((*actual->inners)[0]->value, 41);
        ASSERT_NE((*actual->inners)[1], nullptr);
        ASSERT_EQ(actual->textures->Length(), 2u);
        EXPECT_EQ((*actual->textures)[0], expected->texture);
        EXPECT_EQ((*actual->textures)[1], nullptr);
        ASSERT_EQ(actual->curves->Length(), 1u);
        EXPECT_NE((*actual->curves)[0], nullptr);
        EXPECT_EQ(actual->jagged, nullptr);
    }

    CommonScriptingClasses* m_Common = nullptr;
    FieldsIMGUI m_IMGUI;
    IIMGUI* m_PreviousIMGUI = nullptr;
};

// ---- Field rules -----------------------------------------------------------------------------------------------

TEST_F(ManagedFieldTransferTest, FieldRulesPickPublicAndMarkedFieldsOnly)
{
    // The same two names are expected for writing, reading, describing and both JSON kinds. If the
    // kinds disagreed about a field, a reader would take the bytes of one field for another.
    for (const uint16_t key : {kTransferKeyStreamWriter, kTransferKeyStreamReader, kTransferKeyTypeTreeGenerator,
                               kTransferKeyJSONRead, kTransferKeyJSONWrite})
        EXPECT_EQ(CommandNames(FieldsRules::StaticClass(), key),
                  (std::vector<std::string>{"publicField", "privateMarked"}));
    EXPECT_EQ(CommandNames(FieldsPrivateAll::StaticClass(), kTransferKeyStreamWriter),
              (std::vector<std::string>{"hidden"}));
}

TEST_F(ManagedFieldTransferTest, CompositionCycleIsCutAtTheDepthLimitWithOneWarning)
{
    LogCapture log;
    // One flag goes through the building of the whole table. The table has several lists, each of
    // which meets the cycle, and yet a single warning is expected below.
    bool reported = false;
    TransferCommandTable* table = CreateTransferCommandTable(FieldsCycleA::StaticClass(), reported);
    EXPECT_TRUE(reported);
    // The refused field is the one at depth 8. Depths alternate between the two classes, so the
    // even ones are CycleA.b and the odd ones CycleB.a, nine lines in all.
    const std::string expected =
        "Serialization depth limit 7 exceeded at 'Game::CycleA.b'. There may be an object composition cycle in one or "
        "more of your serialized classes.\n\nSerialization hierarchy:\n"
        "8: Game::CycleA.b\n7: Game::CycleB.a\n6: Game::CycleA.b\n5: Game::CycleB.a\n4: Game::CycleA.b\n"
        "3: Game::CycleB.a\n2: Game::CycleA.b\n1: Game::CycleB.a\n0: Game::CycleA.b\n";
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Messages()[0].text, expected);
    EXPECT_EQ(log.Messages()[0].mode, kLogModeWarning);

    // Depth 0 .. 8 each keep their integer; the class field at depth 8 is dropped.
    const TransferCommandSpan writer = FindTransferCommandList(table, kTransferKeyStreamWriter);
    size_t integers = 0, nested = 0;
    for (size_t i = 0; i < writer.count; ++i)
        (writer.commands[i].args.typeCode == scriptrt::kTypeI4 ? integers : nested) += 1;
    // Depths 0 to 8 make nine integers. Class fields survive at depths 0 to 7, which makes eight.
    EXPECT_EQ(integers, 9u);
    EXPECT_EQ(nested, 8u);
    DestroyTransferCommandTable(table);
}

// ---- Round trips -------------------------------------------------------------------------------------------------

TEST_F(ManagedFieldTransferTest, EveryFieldKindRoundTripsThroughTheStream)
{
    FieldsAllKinds* written = MakeFilled();
    // One cache serves the write, the read and the second write, so the lists for both directions
    // come from the same table.
    TransferCommandCache cache(FieldsAllKinds::StaticClass());
    const Bytes bytes = Write(written, &cache);
    auto* read = New<FieldsAllKinds>();
    // Ending exactly at the last byte shows that reader and writer agree on every size and every
    // bit of padding.
    EXPECT_EQ(Read<StreamReader>(bytes, read, &cache), bytes.size());
    ExpectSameFields(written, read);
    // Null elements of the original are instances in the object read back, and the stored size
    // must not change because of that.
    EXPECT_EQ(Write(read, &cache).size(), bytes.size());
}

TEST_F(ManagedFieldTransferTest, EveryFieldKindRoundTripsThroughTheTypeTree)
{
    FieldsAllKinds* written = MakeFilled();
    TypeTree tree(kMemTest);
    // The tree comes from the same class that reads, so names and types match throughout. This
    // test covers the tree-led route itself; changed layouts have a test of their own.
    Generate(tree, written, FieldsAllKinds::StaticClass());
    const Bytes bytes = Write(written);
    auto* read = New<FieldsAllKinds>();
    ReadWithTree(bytes, tree, read, FieldsAllKinds::StaticClass());
    ExpectSameFields(written, read);
}

TEST_F(ManagedFieldTransferTest, TypeTreeDescribesEachFieldKind)
{
    TypeTree tree(kMemTest);
    // A null object is enough, because the description depends on the class and not on any value.
    Generate(tree, nullptr, FieldsAllKinds::StaticClass());
    const struct
    {
        const char* path;
        const char* type;
        uint32_t flags; // all must be set
        // Minus one stands for a size that varies, as with anything that holds a string or an
        // array. Fixed sizes are sums of the parts: point is 4 + 4 = 8 and matrix is 16 floats, 64
        // bytes.
        int32_t byteSize;
    } cases[] = {
        {"flagA", "UInt8", 0x100 | TransferMetaFlags::AlignAfter, 1},
        {"letter", "UInt16", 0x2000000 | TransferMetaFlags::AlignAfter, 2},
        {"i32", "int", 0, 4},
        {"u64", "UInt64", 0, 8},
        {"text", "string", 0, -1},
        {"position", "Vector3f", 0x200000, 12},
        {"tint", "ColorRGBA", 0, 4},
        {"matrix", "Matrix4x4f", 0, 64},
        {"mask", "BitField", 0, 4},
        {"mode", "UInt8", TransferMetaFlags::AlignAfter, 1},
        {"texture", "PPtr<$Texture>", 0, 12},
        {"texture.m_PathID", "SInt64", 1, 8},
        {"point", "Point", 0, 8},
        {"userVector", "Vector3", 0, 12},
        {"segment.end.y", "float", 0, 4},
        {"curve", "AnimationCurve", 0, -1},
        {"margins", "RectOffset", 0, 16},
        {"numbers", "vector", 0, -1},
        {"bytes.Array", "Array", TransferMetaFlags::AlignAfter, -1},
        {"bytes", "vector", TransferMetaFlags::AlignAfter, -1},
        {"names.Array.data", "string", 0, -1},
        {"list.Array.data", "int", 0, 4},
        {"inners", "Inner", 0, -1},
        {"inners.Array.data.label", "string", 0, -1},
        {"textures.Array.data", "PPtr<$Texture>", 0, 12},
    };
    for (const auto& c : cases)
    {
        const TypeTreeIterator node = tree.Root().FindByPath(c.path);
        // Asserted before the node is used, so a missing path stops the test with its name instead
        // of reading from a null iterator.
        ASSERT_FALSE(node.IsNull()) << c.path;
        EXPECT_STREQ(node.GetType(), c.type) << c.path;
        // Only the listed flags are required; further flags on the node do not fail the case.
        EXPECT_EQ(node.GetNode().m_MetaFlag & c.flags, c.flags) << c.path;
        EXPECT_EQ(node.GetNode().m_ByteSize, c.byteSize) << c.path;
    }
    for (const char* absent : {"engineState", "jagged", "inner.constructed"})
        EXPECT_TRUE(tree.Root().FindByPath(absent).IsNull()) << absent;
    // Elements of four bytes end on a boundary by themselves, so the flag that the byte array
    // carries must be missing here.
    EXPECT_EQ(tree.Root().FindByPath("numbers").GetNode().m_MetaFlag & TransferMetaFlags::AlignAfter, 0u);
}

// Turns little-endian stream data into the big-endian form of the same layout, led by the type tree:
// every 2-, 4- and 8-byte leaf but a colour's bytes is reversed, array counts included.
size_t SwapNode(const TypeTreeIterator& node, Bytes& bytes, size_t position)
{
    const TypeTreeNode& data = node.GetNode();
    if (data.m_IsArray != 0)
    {
        // An array node has two children: the count, and one node that describes an element of the
        // array.
        const TypeTreeIterator sizeNode = node.FirstChild();
        uint32_t count = 0;
        // The count is read before the next call reverses its bytes; afterwards it could not be
        // used as a number on this machine.
        std::memcpy(&count, bytes.data() + position, 4);
        position = SwapNode(sizeNode, bytes, position);
        // The one element node is applied count times, each call starting where the last one
        // ended. Three ints thus take the position 12 bytes further.
        for (uint32_t i = 0; i < count; ++i)
            position = SwapNode(sizeNode.Next(), bytes, position);
    }
    else if (node.FirstChild().IsNull())
    {
        const size_t size = static_cast<size_t>(data.m_ByteSize);
        // A colour's four bytes keep their order in either byte order.
        const bool colourBytes = std::strcmp(node.GetName(), "rgba") == 0;
        // Single bytes have no order to reverse, and the colour is left out because its 4-byte
        // leaf is really four separate bytes.
        if ((size == 2 || size == 4 || size == 8) && !colourBytes)
            std::reverse(bytes.data() + position, bytes.data() + position + size);
        position += size;
    }
    else
    {
        for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.Next())
            position = SwapNode(child, bytes, position);
    }
    // Rounds up to the next multiple of four, counted from the start of the data: 5 becomes 8, and
    // 8 stays 8. The padding has to be stepped over, or every later leaf would be reversed at the
    // wrong place.
    if ((data.m_MetaFlag & TransferMetaFlags::AlignAfter) != 0)
        position = (position + 3) & ~size_t(3);
    return position;
}

TEST_F(ManagedFieldTransferTest, EveryFieldKindRoundTripsThroughTheByteSwappedReader)
{
    FieldsAllKinds* written = MakeFilled();
    TypeTree tree(kMemTest);
    Generate(tree, written, FieldsAllKinds::StaticClass());
    Bytes bytes = Write(written);
    // Reaching the exact end shows that the tree describes the whole stream, and that each value
    // was reversed at its true position.
    ASSERT_EQ(SwapNode(tree.Root(), bytes, 0), bytes.size());
    auto* read = New<FieldsAllKinds>();
    // The reader gets data in the other byte order and has to turn it back, array counts included,
    // so all comparisons after it are the same as for the plain stream.
    EXPECT_EQ(Read<SwappedStreamReader>(bytes, read), bytes.size());
    ExpectSameFields(written, read);
}

TEST_F(ManagedFieldTransferTest, ByteSwappedStreamReadsBigEndianData)
{
    // The fields of FieldsSmall, 32 bytes in all. As big-endian floats, 3F 80 00 00 is 1, 40 00 00
    // 00 is 2 and 40 40 00 00 is 3.
    const uint8_t data[] = {
        0x12, 0x34, 0,    0,                                              // s, padded
        0x01, 0x02, 0x03, 0x04,                                           // i
        0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,                   // l
        0x01, 0x02, 0x03, 0x04,                                           // tint keeps its byte order
        0x3F, 0x80, 0,    0,    0x40, 0,    0,    0,    0x40, 0x40, 0, 0, // position 1, 2, 3
    };
    Bytes bytes(kMemTest);
    for (uint8_t byte : data)
        bytes.push_back(byte);
    // Unlike the round trip above, this test uses fixed bytes, so a mistake shared by the writer
    // and the swapping helper cannot hide here.
    auto* read = New<FieldsSmall>();
    EXPECT_EQ(Read<SwappedStreamReader>(bytes, read), bytes.size());
    EXPECT_EQ(read->s, 0x1234);
    EXPECT_EQ(read->i, 0x01020304);
    EXPECT_EQ(read->l, 0x0102030405060708LL);
    EXPECT_EQ(read->tint.r, 1);
    EXPECT_EQ(read->tint.a, 4);
    EXPECT_EQ(read->position.x, 1.0f);
    EXPECT_EQ(read->position.z, 3.0f);
}

TEST_F(ManagedFieldTransferTest, CheckedReadOfAnOlderLayoutTakesWhatMatches)
{
    auto* old = New<FieldsOldLayout>();
    old->position = {1, 2};
    old->count = 3;
    old->renamed = 4;
    TypeTree tree(kMemTest);
    Generate(tree, old, FieldsOldLayout::StaticClass());
    const Bytes bytes = Write(old);

    // The target is given values of its own before the read, so it can be seen which of them the
    // stored data replaces and which it leaves alone.
    auto* read = New<FieldsNewLayout>();
    read->position = {0, 0, 9};
    read->added = 5;
    read->title = Str("kept");
    // The stored field renamed has no counterpart in this class. The read has to step over it and
    // still find count at its right place.
    ReadWithTree(bytes, tree, read, FieldsNewLayout::StaticClass());
    EXPECT_EQ(read->position.x, 1.0f);
    EXPECT_EQ(read->position.y, 2.0f);
    EXPECT_EQ(read->position.z, 9.0f); // the stored Vector2f has no z
    EXPECT_EQ(read->count, 3);
    EXPECT_EQ(read->added, 5); // absent from the stored layout
    EXPECT_EQ(Text(read->title), "kept");
}

// ---- Stored layouts ------------------------------------------------------------------------------------------

TEST_F(ManagedFieldTransferTest, StoredSizesFollowTheAlignmentRules)
{
    auto* o = New<FieldsAllKinds>();
    // The baseline already contains the length word of every array and string, since nulls are
    // stored as empty. The cases therefore count just the contents and their padding.
    const Bytes empty = Write(o);
    const struct
    {
        // Two examples of the sums below: five bytes grow to 8 by padding; the string a takes 4
        // for its length, 1 for its character and 3 for padding, again 8.
        const char* what;
        void (*fill)(FieldsAllKinds*);
        size_t extra;
    } cases[] = {
        {"5 bytes", [](FieldsAllKinds* f) { f->bytes = scriptrt::NewArray<uint8_t>(5); }, 5 + 3},
        {"3 ints", [](FieldsAllKinds* f) { f->numbers = scriptrt::NewArray<int32_t>(3); }, 12},
        {"strings a, bc",
         [](FieldsAllKinds* f)
         {
             f->names = scriptrt::NewArray<String*>(2);
             (*f->names)[0] = scriptrt::StringNew("a");
             (*f->names)[1] = scriptrt::StringNew("bc");
         },
         8 + 8},
        {"text hello", [](FieldsAllKinds* f) { f->text = scriptrt::StringNew("hello"); }, 5 + 3},
    };
    for (const auto& c : cases)
    {
        auto* filled = New<FieldsAllKinds>();
        c.fill(filled);
        // One field differs from the baseline in each case, so the difference in size belongs to
        // that field.
        EXPECT_EQ(Write(filled).size(), empty.size() + c.extra) << c.what;
    }
}

TEST_F(ManagedFieldTransferTest, ValueTypeBytesAreTheEngineLayouts)
{
    auto* o = New<FieldsSmall>();
    o->tint = {1, 2, 3, 4};
    const Bytes bytes = Write(o);
    ASSERT_EQ(bytes.size(), 4u + 4 + 8 + 4 + 12);
    // The colour follows 4 + 4 + 8 bytes, so it lies at 16 to 19, red first.
    EXPECT_EQ(bytes[16], 1);
    EXPECT_EQ(bytes[19], 4);

    // A translation in the last column is stored as e03, e13, e23: floats 4, 8 and 12 of the row-by-row stream.
    auto* m = New<FieldsMatrixOnly>();
    // Indices 0, 5, 10 and 15 are the diagonal, which gives an identity matrix before the
    // translation is put in.
    for (int i = 0; i < 16; ++i)
        m->matrix.m[i] = i % 5 == 0 ? 1.0f : 0.0f;
    // In memory the matrix goes column by column, so 12, 13 and 14 are the top three cells of the
    // last column.
    m->matrix.m[12] = 5;
    m->matrix.m[13] = 6;
    m->matrix.m[14] = 7;
    const Bytes matrix = Write(m);
    ASSERT_EQ(matrix.size(), 64u);
    float floats[16];
    std::memcpy(floats, matrix.data(), sizeof(floats));
    // Row by row, the last cell of each row comes fourth. The 5 from index 12 thus moves to 3, the
    // 6 to 7 and the 7 to 11.
    EXPECT_EQ(floats[3], 5.0f);
    EXPECT_EQ(floats[7], 6.0f);
    EXPECT_EQ(floats[11], 7.0f);
    EXPECT_EQ(floats[0], 1.0f);
    auto* read = New<FieldsMatrixOnly>();
    // The read has to turn the rows back into columns; doing it in one direction only would leave
    // a transposed matrix.
    Read<StreamReader>(matrix, read);
    EXPECT_EQ(0, std::memcmp(&read->matrix, &m->matrix, sizeof(FieldsMatrix4x4)));
}

TEST_F(ManagedFieldTransferTest, NullsAreWrittenAsEmptyAndReadBackAsValues)
{
    auto* o = New<FieldsAllKinds>();
    const Bytes bytes = Write(o);
    // Class fields were filled in by the write; arrays, strings and wrappers stay null.
    EXPECT_NE(o->inner, nullptr);
    EXPECT_EQ(o->numbers, nullptr);
    EXPECT_EQ(o->list, nullptr);
    EXPECT_EQ(o->text, nullptr);
    EXPECT_EQ(o->curve, nullptr);
    EXPECT_EQ(o->texture, nullptr);

    auto* read = New<FieldsAllKinds>();
    Read<StreamReader>(bytes, read);
    // The stored form cannot tell a null string or array from an empty one, so the read gives an
    // empty value and not null.
    ASSERT_NE(read->text, nullptr);
    EXPECT_EQ(Text(read->text), "");
    ASSERT_NE(read->numbers, nullptr);
    EXPECT_EQ(read->numbers->Length(), 0u);
    ASSERT_NE(read->list, nullptr);
    EXPECT_EQ(read->list->Count(), 0);
    ASSERT_NE(read->curve, nullptr);
    EXPECT_EQ(read->curve->native->GetKeyCount(), 0);
    // A written null wrapper carries the fresh wrapper's defaults.
    ASSERT_NE(read->margins, nullptr);
    EXPECT_EQ(read->margins->native->left, 1);
    // A reference is the exception, since its stored form can say that it names nothing.
    EXPECT_EQ(read->texture, nullptr);
    // The read made this instance through its constructor, as the mark is not part of the stored
    // data.
    EXPECT_EQ(read->inner->constructed, 1);
}

// ---- Arrays and lists ------------------------------------------------------------------------------------------

TEST_F(ManagedFieldTransferTest, ListWritesItsCountAndReusesItsBackingArray)
{
    auto* o = New<FieldsAllKinds>();
    o->list = List<int32_t>::New();
    for (int i = 0; i < 3; ++i)
        o->list->Add(i + 1);
    ASSERT_GT(o->list->items->Length(), 3u); // the backing array is longer than the count
    const Bytes bytes = Write(o);
    // Three elements of 4 bytes. The count word is in both streams, and the unused rest of the
    // backing array must not be written.
    EXPECT_EQ(bytes.size(), Write(New<FieldsAllKinds>()).size() + 12);

    // Kept for comparison after the read. The stored count fits into the array, so the list has to
    // fill it again and not get a new one.
    scriptrt::Array* backing = o->list->items;
    const size_t length = backing->Length();
    (*o->list)[0] = 99;
    Read<StreamReader>(bytes, o);
    EXPECT_EQ(o->list->items, backing);
    EXPECT_EQ(backing->Length(), length);
    EXPECT_EQ(o->list->Count(), 3);
    EXPECT_EQ((*o->list)[0], 1);
}

TEST_F(ManagedFieldTransferTest, ReadingAnotherCountReplacesTheArray)
{
    // Four numbers against three and two inner objects against one in the target, so neither array
    // of the target fits the stored count.
    auto* source = New<FieldsAllKinds>();
    source->numbers = scriptrt::NewArray<int32_t>(4);
    source->inners = scriptrt::NewArray<FieldsInner*>(2);
    const Bytes bytes = Write(source);

    auto* o = New<FieldsAllKinds>();
    o->numbers = scriptrt::NewArray<int32_t>(3);
    // The old array and, below, its old element are held on to, in order to show that the read
    // leaves them as they were for other owners.
    auto* old = o->numbers;
    o->inners = scriptrt::NewArray<FieldsInner*>(1);
    (*o->inners)[0] = New<FieldsInner>();
    (*o->inners)[0]->value = 5;
    FieldsInner* oldElement = (*o->inners)[0];
    Read<StreamReader>(bytes, o);
    EXPECT_NE(o->numbers, old);
    EXPECT_EQ(o->numbers->Length(), 4u);
    EXPECT_EQ(old->Length(), 3u);
    ASSERT_EQ(o->inners->Length(), 2u);
    // The old element is not carried over into the new array: its slots are filled with newly made
    // objects.
    EXPECT_NE((*o->inners)[0], oldElement);
    EXPECT_EQ((*o->inners)[0]->constructed, 1); // fresh, default-constructed
}

TEST_F(ManagedFieldTransferTest, DamagedCountsEmptyTheArrayWithoutAllocatingByThem)
{
    // An empty source is enough, because each null array still stores a count word that can be
    // damaged.
    auto* source = New<FieldsAllKinds>();
    const Bytes clean = Write(source);
    // Every 32-bit word set to a huge count in turn: each read must finish without sizing by it.
    for (size_t at = 0; at + 4 <= clean.size(); at += 4)
    {
        Bytes damaged = clean;
        // Positive even as a signed number, so a check for negative counts would let it through.
        // At four bytes an element it would ask for about 8 GB.
        const uint32_t huge = 0x7FFFFFF0u;
        std::memcpy(damaged.data() + at, &huge, 4);
        auto* read = New<FieldsAllKinds>();
        Read<StreamReader>(damaged, read);
        if (read->numbers != nullptr)
        {
            // Each element takes at least one stored byte and the count itself takes four, so an
            // array accepted by the read is shorter than the data.
            EXPECT_LT(read->numbers->Length(), damaged.size());
        }
        if (read->inners != nullptr)
        {
            EXPECT_LT(read->inners->Length(), damaged.size());
        }
    }
}

TEST_F(ManagedFieldTransferTest, ElementsThatStoreNothingReadBackWhateverTheBytesLeft)
{
    auto* source = New<FieldsArrayBounds>();
    // Objects without fields store no bytes, so the data consists of the three count words alone.
    // A limit worked out from the bytes left would wrongly refuse these three elements.
    source->empties = scriptrt::NewArray<FieldsEmpty*>(3);
    const Bytes bytes = Write(source);
    TypeTree tree(kMemTest);
    Generate(tree, source, FieldsArrayBounds::StaticClass());

    LogCapture log;
    auto* streamed = New<FieldsArrayBounds>();
    Read<StreamReader>(bytes, streamed);
    ASSERT_NE(streamed->empties, nullptr);
    EXPECT_EQ(streamed->empties->Length(), 3u);
    // The tree-led reader has its own way through arrays, so the same bytes are read with it as
    // well.
    auto* checked = New<FieldsArrayBounds>();
    ReadWithTree(bytes, tree, checked, FieldsArrayBounds::StaticClass());
    ASSERT_NE(checked->empties, nullptr);
    EXPECT_EQ(checked->empties->Length(), 3u);
    // The capture covers both reads; accepting the elements but logging a complaint would fail
    // here.
    EXPECT_EQ(log.CountOf("corrupted"), 0u);

    // Without stored bytes to hold them to, a count past the cap is damage.
    Bytes damaged = bytes;
    const uint32_t tooMany = kMaxStoredCountOfEmptyElements + 1;
    // The first word of the data is the count of empties, as that is the first registered field.
    std::memcpy(damaged.data(), &tooMany, 4);
    auto* capped = New<FieldsArrayBounds>();
    Read<StreamReader>(damaged, capped);
    EXPECT_TRUE(capped->empties == nullptr || capped->empties->Length() == 0u);
}

TEST_F(ManagedFieldTransferTest, ElementCountsAreHeldToWhatEachElementReallyStores)
{
    // empties, offsets and inners counts, then 64 KiB: a rectangle offset stores 16 bytes, an
    // inner object 20 (a number, a text's length and a reference).
    const struct
    {
        size_t field;
        uint32_t count;
        // 4096 times 16 is exactly 65536, and one more is refused. 3276 times 20 is 65520 and
        // fits, while 3277 times 20 is 65540 and does not. A count of 65536 would pass a check
        // that allows one byte per element.
        uint32_t expected;
    } cases[] = {
        {1, 4096, 4096}, {1, 4097, 0}, {1, 65536, 0}, {2, 3276, 3276}, {2, 3277, 0}, {2, 65536, 0},
    };
    for (const auto& c : cases)
    {
        // Names the field and the count in any failure below, since the cases differ in nothing
        // else.
        SCOPED_TRACE(std::to_string(c.field) + " " + std::to_string(c.count));
        Bytes crafted(kMemTest);
        // Zeros make the other counts empty, and the elements themselves read as zeros, empty
        // texts and null references.
        crafted.resize_initialized(12 + 65536, 0);
        std::memcpy(crafted.data() + 4 * c.field, &c.count, 4);
        auto* read = New<FieldsArrayBounds>();
        LogCapture log;
        Read<StreamReader>(crafted, read);
        const uint32_t length = c.field == 1 ? (read->offsets != nullptr ? read->offsets->Length() : 0u)
                                             : (read->inners != nullptr ? read->inners->Length() : 0u);
        // A count that does not fit gives an empty array; it is not cut down to the number that
        // would fit.
        EXPECT_EQ(length, c.expected);
    }
}

// ---- References ------------------------------------------------------------------------------------------------

class FieldsRemapTable : public GenerateIDFunctor
{
public:
    int32_t from = 0;
    int32_t to = 0;
    std::vector<int32_t> seen;
    // Notes each identifier it is asked about and exchanges just one of them. The list shows how
    // many references a remapper visited, whether or not they changed.
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        seen.push_back(instanceID);
        return instanceID == from ? to : instanceID;
    }
};

TEST_F(ManagedFieldTransferTest, ReferenceListKeepsOnlyReferenceHoldersAndRemapsThem)
{
    // Numbers, strings and plain structs are gone. The class fields inner and inners stay because
    // of the texture inside them, which follows each of them in the list.
    EXPECT_EQ(CommandNames(FieldsAllKinds::StaticClass(), kTransferKeyReferenceRemapper),
              (std::vector<std::string>{"texture", "inner", "texture", "inners", "texture", "textures"}));
    // A class without references or callbacks gives the remapper nothing to do.
    EXPECT_TRUE(CommandNames(FieldsSmall::StaticClass(), kTransferKeyReferenceRemapper).empty());

    FieldsAllKinds* o = MakeFilled();
    FieldsTexture* original = o->texture;
    FieldsTexture* replacement = MakeTexture();
    FieldsRemapTable table;
    table.from = ScriptingObjectToInstanceID(original);
    table.to = ScriptingObjectToInstanceID(replacement);
    // The second argument makes the remapper store the exchanged identifiers in the object; the
    // callback test below runs it both ways.
    ReferenceRemapper remapper(0, true);
    remapper.SetGenerateIDFunctor(&table);
    RunTransferCommands(remapper, o, FieldsAllKinds::StaticClass(), nullptr);
    // The same texture is held by the direct field and by the first array element, and both have
    // to change.
    EXPECT_EQ(o->texture, replacement);
    EXPECT_EQ((*o->textures)[0], replacement);
    EXPECT_NE(o->inner->texture, replacement); // another texture
    // texture, inner.texture, both inners' textures, both textures elements (one null).
    EXPECT_EQ(table.seen.size(), 6u);
}

TEST_F(ManagedFieldTransferTest, ReferenceToAnObjectOfAnotherClassReadsAsNull)
{
    auto* o = New<FieldsAllKinds>();
    o->texture = MakeTexture();
    const Bytes bytes = Write(o);
    // Changed only now: the texture made above was wrapped as a Texture, while the object made
    // next gets a Material as its wrapper.
    SetScriptingClassForNativeType(TypeOf::TextAsset, FieldsMaterial::StaticClass());
    // The stored identifier now names an object whose managed class is not a Texture.
    auto* other = MakeObject();
    Bytes retargeted = bytes;
    Bytes probe = Write(New<FieldsAllKinds>());
    (void)probe;
    const int32_t id = other->GetInstanceID();
    const int32_t oldID = ScriptingObjectToInstanceID(o->texture);
    // Looks for the old identifier in every 4-byte word and puts the new one in its place, so the
    // test does not depend on where the reference is stored.
    for (size_t at = 0; at + 4 <= retargeted.size(); at += 4)
    {
        int32_t value;
        std::memcpy(&value, retargeted.data() + at, 4);
        if (value == oldID)
            std::memcpy(retargeted.data() + at, &id, 4);
    }
    LogCapture log;
    auto* read = New<FieldsAllKinds>();
    Read<StreamReader>(retargeted, read);
    // The pointer must not be stored under the wrong class; the field stays null and the message
    // names both classes.
    EXPECT_EQ(read->texture, nullptr);
    EXPECT_EQ(log.CountOf("The reference \"texture\" names an object of class Material where a Texture is expected; "
                          "it is read as null."),
              1u);
}

// ---- Callbacks, enums, tables ------------------------------------------------------------------------------------

TEST_F(ManagedFieldTransferTest, CallbacksRunOncePerTransferInTheirKinds)
{
    // Both callbacks have a command in the writer's list, yet only the one before serializing runs
    // in a write, as the counters below show.
    EXPECT_EQ(CommandNames(FieldsCallbacks::StaticClass(), kTransferKeyStreamWriter),
              (std::vector<std::string>{"<callback>", "value", "<callback>"}));
    auto* o = New<FieldsCallbacks>();
    o->value = 1;
    const Bytes bytes = Write(o);
    EXPECT_EQ(o->beforeCount, 1);
    EXPECT_EQ(o->afterCount, 0);
    int32_t stored = 0;
    // The first word belongs to value, the first stored field. It was 1, and the callback added
    // 1000 before the write reached it.
    std::memcpy(&stored, bytes.data(), 4);
    EXPECT_EQ(stored, 1001); // written after the callback ran

    auto* read = New<FieldsCallbacks>();
    Read<StreamReader>(bytes, read);
    EXPECT_EQ(read->beforeCount, 0);
    EXPECT_EQ(read->afterCount, 1);
    EXPECT_EQ(read->valueSeenAfter, 1001); // after the fields were read

    TypeTree tree(kMemTest);
    // Describing the class on a live object must run neither callback, so the counters keep what
    // the read left.
    Generate(tree, read, FieldsCallbacks::StaticClass());
    EXPECT_EQ(read->beforeCount, 0);
    EXPECT_EQ(read->afterCount, 1);
}

TEST_F(ManagedFieldTransferTest, RemapperRunsBeforeSerializeAndAfterDeserializeOnlyWhenWritingBack)
{
    // The list has no field at all, since the class holds no reference, and still keeps the two
    // callbacks.
    EXPECT_EQ(CommandNames(FieldsCallbacks::StaticClass(), kTransferKeyReferenceRemapper),
              (std::vector<std::string>{"<callback>", "<callback>"}));
    FieldsRemapTable table;
    for (const bool writeBack : {false, true})
    {
        auto* o = New<FieldsCallbacks>();
        ReferenceRemapper remapper(0, writeBack);
        remapper.SetGenerateIDFunctor(&table);
        RunTransferCommands(remapper, o, FieldsCallbacks::StaticClass(), nullptr);
        EXPECT_EQ(o->beforeCount, 1) << writeBack;
        // Without writing back, the object has not been changed by the transfer, so there is
        // nothing for the second callback to follow up.
        EXPECT_EQ(o->afterCount, writeBack ? 1 : 0) << writeBack;
    }
}

TEST_F(ManagedFieldTransferTest, VersionOneLayerMaskWithBitFiveReadsWithTheUpperLayers)
{
    // 0x20 has bit five set and gains the upper sixteen bits, which gives 0xFFFF0020. 0x10 lacks
    // that bit and has to come through unchanged.
    for (const auto& [stored, expected] : {std::pair{0x20u, 0xFFFF0020u}, std::pair{0x10u, 0x10u}})
    {
        auto* o = New<FieldsAllKinds>();
        o->mask.mask = stored;
        TypeTree tree(kMemTest);
        Generate(tree, o, FieldsAllKinds::StaticClass());
        const TypeTreeIterator mask = tree.Root().FindByPath("mask");
        ASSERT_FALSE(mask.IsNull());
        EXPECT_EQ(mask.GetNode().m_Version, 2);
        // The bytes are written in the current form, and only the version in the tree is set back.
        // The conversion must therefore depend on the version stored in the tree.
        tree.GetNodes()[mask.GetPosition()].m_Version = 1;
        const Bytes bytes = Write(o);
        auto* read = New<FieldsAllKinds>();
        ReadWithTree(bytes, tree, read, FieldsAllKinds::StaticClass());
        EXPECT_EQ(read->mask.mask, expected);
    }
}

TEST_F(ManagedFieldTransferTest, EnumsUseTheirUnderlyingTypeAndSixtyFourBitOnesAreReported)
{
    LogCapture log;
    // Building the list is what brings up the message about the 64-bit enum, so the capture has to
    // start before this call.
    EXPECT_EQ(CommandNames(FieldsEnums::StaticClass(), kTransferKeyStreamWriter), (std::vector<std::string>{"small"}));
    EXPECT_EQ(log.CountOf("Unsupported enum type 'System.Int64' used for field 'big' in class 'Enums'"), 1u);
    auto* o = New<FieldsEnums>();
    o->small = FieldsByteMode::On;
    log.Clear();
    const Bytes bytes = Write(o);
    // One byte for the small enum and three of padding. The 64-bit enum takes no space at all.
    EXPECT_EQ(bytes.size(), 4u);
    auto* read = New<FieldsEnums>();
    Read<StreamReader>(bytes, read);
    EXPECT_EQ(read->small, FieldsByteMode::On);
}

TEST_F(ManagedFieldTransferTest, ConcurrentFirstTransfersInstallOneTable)
{
    TransferCommandCache cache(FieldsAllKinds::StaticClass());
    constexpr int kThreads = 4;
    // A simple barrier: each thread counts itself in and waits for the others, so that the first
    // requests for the table come as close together as possible.
    std::atomic<int> ready{0};
    // Each thread writes its own slot and the slots are read after the joins, so no lock is
    // needed.
    const TransferCommand* seen[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                // A thread the runtime does not know must be attached before it touches managed
                // classes, and is detached again before it ends.
                scriptrt::Thread* attached = scriptrt::ThreadAttach(scriptrt::DomainGet());
                ready.fetch_add(1);
                while (ready.load() < kThreads)
                    std::this_thread::yield();
                bool reported = false;
                seen[t] = GetTransferCommandList(&cache, kTransferKeyStreamReader, reported).commands;
                scriptrt::ThreadDetach(attached);
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_NE(cache.GetTable(), nullptr);
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(seen[t], FindTransferCommandList(cache.GetTable(), kTransferKeyStreamReader).commands);
}

TEST_F(ManagedFieldTransferTest, TablesHoldTheBuiltInKindsAndRegisteredExtensions)
{
    // Static, so the lambda can use it without a capture and still convert to a function pointer.
    // It is set to zero on the next line because it would keep its value when the test is repeated
    // in one process.
    static int s_Calls = 0;
    s_Calls = 0;
    const TransferCommandTableExtension extension = [](ScriptingClass*, TransferCommandTable& table, bool&)
    {
        ++s_Calls;
        AppendTransferCommandList(table, kTransferKeyJSONWrite, TransferCommandList());
    };
    ASSERT_TRUE(RegisterTransferCommandTableExtension(extension));
    // The same extension is refused a second time, which also means that one removal below is
    // enough.
    EXPECT_FALSE(RegisterTransferCommandTableExtension(extension));
    bool reported = false;
    TransferCommandTable* table = CreateTransferCommandTable(FieldsSmall::StaticClass(), reported);
    // Removed before the first ASSERT that follows the table's creation, so a failure there does
    // not leave the extension in place for later tests.
    EXPECT_TRUE(UnregisterTransferCommandTableExtension(extension));
    EXPECT_FALSE(UnregisterTransferCommandTableExtension(extension));
    // Five built-in lists and the one the extension added, which comes last.
    ASSERT_EQ(table->count, 6);
    const uint16_t keys[] = {1, 3, 6, 263, 5, 8};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(table->entries[i].key, keys[i]);
    EXPECT_EQ(s_Calls, 1);
    EXPECT_FALSE(FindTransferCommandList(table, kTransferKeySwappedStreamReader).found);
    // FieldsSmall has no references, so this list is empty. It is found all the same, which lets a
    // caller tell an empty list from one the table does not hold.
    EXPECT_TRUE(FindTransferCommandList(table, kTransferKeyReferenceRemapper).found);
    DestroyTransferCommandTable(table);
}
// ---- JSON ------------------------------------------------------------------------------------------------------

TEST_F(ManagedFieldTransferTest, EveryFieldKindRoundTripsThroughJSON)
{
    FieldsAllKinds* written = MakeFilled();
    const EngineString text = SerializeManagedObjectToJSON(written, false);
    auto* read = New<FieldsAllKinds>();
    EngineString error;
    // Asserted with the parser's message, since comparing the fields after a failed parse would
    // only give a long list of differences.
    ASSERT_TRUE(DeserializeJSONIntoObject(text.c_str(), read, error, 0)) << error.c_str();
    ExpectSameFields(written, read);
    // The text of the object read back has to be the same character by character, which also
    // covers fields that the comparison above checks only in part.
    EXPECT_EQ(SerializeManagedObjectToJSON(read, false), text);
}

TEST_F(ManagedFieldTransferTest, JSONFormsOfManagedFields)
{
    auto* o = New<FieldsAllKinds>();
    o->flagA = true;
    o->texture = MakeTexture();
    o->switches = scriptrt::NewArray<bool>(2);
    (*o->switches)[1] = true;
    const std::string text = SerializeManagedObjectToJSON(o, false).c_str();
    // The file ID carries the object's instance ID and the path ID is 0, so the expected text has
    // to be put together at run time.
    const std::string reference =
        "\"texture\":{\"m_FileID\":" + std::to_string(ScriptingObjectToInstanceID(o->texture)) + ",\"m_PathID\":0}";
    // The fragments show what nulls turn into: a null text gives an empty string, a null array
    // empty brackets, and a null class or wrapper field its default values.
    for (const std::string& part :
         {std::string("{\"flagA\":true,\"flagB\":false,"), reference, std::string("\"switches\":[false,true]"),
          std::string("\"numbers\":[]"), std::string("\"inner\":{\"value\":0,\"label\":\"\",\"texture\":{"),
          std::string("\"text\":\"\""), std::string("\"curve\":{\"serializedVersion\":\"2\",\"m_Curve\":[]")})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    for (const char* absent : {"engineState", "jagged", "constructed"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    // A null class field was written as a new default instance, now in the field; wrappers stay null.
    ASSERT_NE(o->inner, nullptr);
    EXPECT_EQ(o->inner->constructed, 1);
    EXPECT_EQ(o->curve, nullptr);
}

TEST_F(ManagedFieldTransferTest, JSONReadReplacesOnlyWhatIsPresent)
{
    auto* o = New<FieldsAllKinds>();
    o->i32 = 5;
    o->numbers = scriptrt::NewArray<int32_t>(3);
    // Kept to see whether the read reuses the array, which it should do for the same number of
    // elements.
    auto* numbers = o->numbers;
    o->list = List<int32_t>::New();
    o->list->Add(9);
    EngineString error;
    ASSERT_TRUE(DeserializeJSONIntoObject("{\"numbers\":[1,2,3],\"list\":[1,2,3],\"names\":[\"x\"],"
                                          "\"inners\":[{\"value\":4},{}],\"margins\":{\"m_Left\":7}}",
                                          o, error, 0));
    EXPECT_EQ(o->i32, 5); // absent
    EXPECT_EQ(o->numbers, numbers);
    EXPECT_EQ((*o->numbers)[2], 3);
    ASSERT_EQ(o->list->Count(), 3);
    EXPECT_EQ((*o->list)[2], 3);
    EXPECT_EQ(Text((*o->names)[0]), "x");
    ASSERT_EQ(o->inners->Length(), 2u);
    EXPECT_EQ((*o->inners)[0]->value, 4);
    // Its JSON object was empty, so the element has nothing but what the constructor gave it.
    EXPECT_EQ((*o->inners)[1]->constructed, 1);
    ASSERT_NE(o->margins, nullptr);
    EXPECT_EQ(o->margins->native->left, 7);
    EXPECT_EQ(o->curve, nullptr); // absent wrapper: no instance
    ASSERT_NE(o->inner, nullptr); // class field: an instance whether present or not
    EXPECT_EQ(o->text, nullptr);  // absent string

    // A second read into the same object: two elements no longer fit the array of three, so it is
    // replaced. A null for the list empties it.
    ASSERT_TRUE(DeserializeJSONIntoObject("{\"numbers\":[1,2],\"list\":null}", o, error, 0));
    EXPECT_NE(o->numbers, numbers);
    EXPECT_EQ(o->numbers->Length(), 2u);
    EXPECT_EQ(o->list->Count(), 0);

    // The top level must be an object, so an array is refused and the reason is put in error.
    EXPECT_FALSE(DeserializeJSONIntoObject("[1]", o, error, 0));
    EXPECT_FALSE(error.empty());
    // The text ends inside the object, and the caller gets null instead of a half-filled instance.
    EXPECT_EQ(DeserializeJSONToNewObject("{", FieldsAllKinds::StaticClass(), error, 0), nullptr);
}

TEST_F(ManagedFieldTransferTest, JSONCallbacksAndCachedLists)
{
    auto* o = New<FieldsCallbacks>();
    o->value = 1;
    // The callback has turned 1 into 1001 before the text is made, as in the binary write. The
    // counters are not part of the text.
    EXPECT_EQ(SerializeManagedObjectToJSON(o, false), "{\"value\":1001}");
    EXPECT_EQ(o->beforeCount, 1);
    EngineString error;
    auto* read = static_cast<FieldsCallbacks*>(
        DeserializeJSONToNewObject("{\"value\":3}", FieldsCallbacks::StaticClass(), error, 0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->afterCount, 1);
    EXPECT_EQ(read->beforeCount, 0);
    EXPECT_EQ(read->valueSeenAfter, 3);

    // Once registered, the JSON lists are built together with every new table; without this a
    // table has only the built-in kinds.
    RegisterManagedJSONTransferLists();
    bool reported = false;
    TransferCommandTable* table = CreateTransferCommandTable(FieldsCallbacks::StaticClass(), reported);
    // Taken back as soon as the table exists, so that later tests see tables without JSON lists.
    UnregisterManagedJSONTransferLists();
    EXPECT_TRUE(FindTransferCommandList(table, kTransferKeyJSONWrite).found);
    // The field value and the two callbacks make three commands.
    EXPECT_EQ(FindTransferCommandList(table, kTransferKeyJSONRead).count, 3u);
    DestroyTransferCommandTable(table);
}
// ---- GUI styles ----------------------------------------------------------------------------------------------

TEST_F(ManagedFieldTransferTest, NullStyleIsWrittenAsTheDefaultStyle)
{
    // The expected bytes are written straight from a native default style, without any managed
    // object, so the two routes can be compared byte by byte.
    SerializedGUIStyle defaults;
    Bytes expected(kMemTest);
    {
        MemoryCacheWriter memory(expected);
        StreamWriter writer(0);
        writer.GetCachedWriter().InitWrite(memory);
        defaults.Transfer(writer);
        // The null array of the holder is stored as a count of zero after the style.
        uint32_t noStyles = 0;
        writer.Transfer(noStyles, "styles");
        ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
    }
    auto* holder = New<FieldsStyleHolder>();
    const Bytes bytes = Write(holder);
    // Unlike a class field, the wrapper stays null: the write uses a default style without leaving
    // one in the object.
    EXPECT_EQ(holder->style, nullptr);
    ASSERT_EQ(bytes.size(), expected.size());
    EXPECT_EQ(0, std::memcmp(bytes.data(), expected.data(), bytes.size()));
}

TEST_F(ManagedFieldTransferTest, StyleNameIsPaddedBeforeTheStatesAndReadsCallTheStyleHook)
{
    auto* holder = New<FieldsStyleHolder>();
    holder->style = static_cast<FieldsGUIStyle*>(InstantiateScriptingObject(FieldsGUIStyle::StaticClass()));
    // The name takes 4 bytes for its length and 5 for its text. With 3 bytes of padding, the first
    // state begins at byte 12, which is where the test looks for the 77.
    holder->style->native->m_Name = "hello";
    holder->style->native->m_Normal.background.instanceID = 77;
    holder->style->native->m_FontSize = 13;
    // Both elements stay null, so they are stored as default styles and come back as instances.
    holder->styles = scriptrt::NewArray<FieldsGUIStyle*>(2);
    const Bytes bytes = Write(holder);
    int32_t word = 0;
    std::memcpy(&word, bytes.data(), 4);
    EXPECT_EQ(word, 5);
    EXPECT_EQ(0, std::memcmp(bytes.data() + 4, "hello", 5));
    std::memcpy(&word, bytes.data() + 12, 4); // m_Normal.m_Background.m_FileID
    EXPECT_EQ(word, 77);

    auto* read = New<FieldsStyleHolder>();
    Read<StreamReader>(bytes, read);
    ASSERT_NE(read->style, nullptr);
    EXPECT_EQ(read->style->native->m_Name, "hello");
    EXPECT_EQ(read->style->native->m_FontSize, 13);
    EXPECT_EQ(read->style->native->m_Normal.background.instanceID, 77);
    // Exactly once for each style, in a field as well as in an array, because the elements are
    // checked in the same way below.
    EXPECT_EQ(read->style->afterDeserializeCount, 1);
    ASSERT_EQ(read->styles->Length(), 2u);
    EXPECT_EQ((*read->styles)[0]->afterDeserializeCount, 1);
    EXPECT_EQ((*read->styles)[1]->afterDeserializeCount, 1);

    TypeTree tree(kMemTest);
    Generate(tree, read, FieldsStyleHolder::StaticClass());
    // Native references appear without the dollar sign that marks the managed ones, such as the
    // texture field in the earlier tree test.
    EXPECT_STREQ(tree.Root().FindByPath("style.m_Normal.m_Background").GetType(), "PPtr<Texture2D>");
    EXPECT_STREQ(tree.Root().FindByPath("style.m_Font").GetType(), "PPtr<Font>");
    EXPECT_STREQ(tree.Root().FindByPath("styles.Array.data").GetType(), "GUIStyle");
}

TEST_F(ManagedFieldTransferTest, StyleReferencesAreRemapped)
{
    // A style keeps its references in its native half, so the commands name the style fields and
    // nothing inside them.
    EXPECT_EQ(CommandNames(FieldsStyleHolder::StaticClass(), kTransferKeyReferenceRemapper),
              (std::vector<std::string>{"style", "styles"}));
    auto* holder = New<FieldsStyleHolder>();
    holder->style = static_cast<FieldsGUIStyle*>(InstantiateScriptingObject(FieldsGUIStyle::StaticClass()));
    // One background has the identifier to exchange and the font has another, which shows that
    // only the matching one is changed.
    holder->style->native->m_OnFocused.background.instanceID = 5;
    holder->style->native->m_Font.instanceID = 6;
    FieldsRemapTable table;
    table.from = 5;
    table.to = 50;
    ReferenceRemapper remapper(0, true);
    remapper.SetGenerateIDFunctor(&table);
    RunTransferCommands(remapper, holder, FieldsStyleHolder::StaticClass(), nullptr);
    EXPECT_EQ(holder->style->native->m_OnFocused.background.instanceID, 50);
    EXPECT_EQ(holder->style->native->m_Font.instanceID, 6);
    EXPECT_EQ(table.seen.size(), 9u); // eight backgrounds and the font
}

// Each field keeps its own value whatever the order it was registered in: every transfer kind, and a
// stored layout read by a class that registers the same fields in another order (both ways).
template <class T> T* FieldsOrderFilled(FieldsTexture* first, FieldsTexture* middle, FieldsTexture* last)
{
    auto* o = static_cast<T*>(scriptrt::ObjectNew(T::StaticClass()));
    o->first = first;
    o->flag = true;
    o->middle = middle;
    o->label = scriptrt::StringNew("label");
    o->last = last;
    o->count = 42;
    return o;
}

// What a read left in the fields, whichever of the two classes read it.
struct FieldsOrderValues
{
    // A common form for both classes, so that the cases below can return the same type and share
    // one set of checks.
    FieldsTexture* first;
    FieldsTexture* middle;
    FieldsTexture* last;
    bool flag;
    std::string label;
    int32_t count;
};
template <class T> FieldsOrderValues FieldsOrderValuesOf(const T* o)
{
    // The converted text is a temporary that lives until the end of this statement, long enough
    // for the string member to copy it.
    return {o->first, o->middle, o->last, o->flag, o->label != nullptr ? ScriptingStringToUTF8(o->label).c_str() : "",
            o->count};
}

TEST_F(ManagedFieldTransferTest, FieldsRegisteredOutOfDeclarationOrderKeepTheirOwnValues)
{
    FieldsTexture* first = MakeTexture();
    FieldsTexture* middle = MakeTexture();
    FieldsTexture* last = MakeTexture();
    // Both objects hold the same three textures and the same values, so one set of expected
    // results serves every case.
    auto* shuffled = FieldsOrderFilled<FieldsOrderShuffled>(first, middle, last);
    auto* declared = FieldsOrderFilled<FieldsOrderDeclared>(first, middle, last);
    TypeTree shuffledTree(kMemTest);
    Generate(shuffledTree, shuffled, FieldsOrderShuffled::StaticClass());
    TypeTree declaredTree(kMemTest);
    Generate(declaredTree, declared, FieldsOrderDeclared::StaticClass());
    const Bytes shuffledBytes = Write(shuffled);
    const Bytes declaredBytes = Write(declared);

    // Reads stored bytes through a type tree into `o`, a fresh object of either class.
    const auto readWithTree = [](const Bytes& bytes, const TypeTree& tree, auto* o)
    {
        // The class is taken from the type of the pointer, so one lambda reads into either of the
        // two layouts.
        ReadWithTree(bytes, tree, o, std::remove_pointer_t<decltype(o)>::StaticClass());
        return FieldsOrderValuesOf(o);
    };
    struct Case
    {
        const char* path;
        std::function<FieldsOrderValues()> read; // into a fresh object of either class
    };
    // The third and fourth cases cross the layouts: bytes and tree come from one class and the
    // target from the other, so fields have to be matched by name and not by position.
    const Case cases[] = {
        {"stream",
         [&]
         {
             auto* o = New<FieldsOrderShuffled>();
             Read<StreamReader>(shuffledBytes, o);
             return FieldsOrderValuesOf(o);
         }},
        {"type tree", [&] { return readWithTree(shuffledBytes, shuffledTree, New<FieldsOrderShuffled>()); }},
        {"stored in declaration order, read out of it",
         [&] { return readWithTree(declaredBytes, declaredTree, New<FieldsOrderShuffled>()); }},
        {"stored out of declaration order, read in it",
         [&] { return readWithTree(shuffledBytes, shuffledTree, New<FieldsOrderDeclared>()); }},
        {"JSON",
         [&]
         {
             auto* o = New<FieldsOrderShuffled>();
             EngineString error;
             // Goes through text in both directions with the shuffled class, so the writing and
             // the reading list are both tried.
             EXPECT_TRUE(DeserializeJSONIntoObject(SerializeManagedObjectToJSON(shuffled, false).c_str(), o, error, 0))
                 << error.c_str();
             return FieldsOrderValuesOf(o);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const FieldsOrderValues read = c.read();
        // The three references are different objects, so a swap between any two of them fails at
        // least two of these checks.
        EXPECT_EQ(read.first, first);
        EXPECT_EQ(read.middle, middle);
        EXPECT_EQ(read.last, last);
        EXPECT_TRUE(read.flag);
        EXPECT_EQ(read.label, "label");
        EXPECT_EQ(read.count, 42);
    }
}

TEST_F(ManagedFieldTransferTest, RemappingFieldsRegisteredOutOfDeclarationOrderTouchesOnlyTheRemappedOne)
{
    FieldsTexture* first = MakeTexture();
    FieldsTexture* middle = MakeTexture();
    FieldsTexture* last = MakeTexture();
    FieldsTexture* replacement = MakeTexture();
    auto* o = FieldsOrderFilled<FieldsOrderShuffled>(first, middle, last);
    FieldsRemapTable table;
    // The middle reference is declared between the other two but registered last, so neither its
    // place in memory nor its place in the list matches that of a neighbour.
    table.from = ScriptingObjectToInstanceID(middle);
    table.to = ScriptingObjectToInstanceID(replacement);
    ReferenceRemapper remapper(0, true);
    remapper.SetGenerateIDFunctor(&table);
    RunTransferCommands(remapper, o, FieldsOrderShuffled::StaticClass(), nullptr);
    // The neighbours have to keep their textures: a remapper that paired identifiers and offsets
    // in different orders would write the replacement into one of them.
    EXPECT_EQ(o->first, first);
    EXPECT_EQ(o->middle, replacement);
    EXPECT_EQ(o->last, last);
}
} // namespace
