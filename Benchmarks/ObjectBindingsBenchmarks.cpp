// The object-model natives as game code calls them, beside what a plain C++ scene graph on the system
// allocator does for the same request: instantiating a 100-object prefab, and finding a component.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "Benchmarks/SystemAllocator.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Serialize/PPtr.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace objbindbench
{
// The script-side base class. Outside this namespace it goes by the alias
// ObjectBindingsBenchObject, which keeps it apart from the runtime's own ManagedObject that it
// derives from.
class ManagedObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedObject)
public:
    void* cachedPtr = nullptr;
};
class ManagedGameObject : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedGameObject)
};
class ManagedComponent : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedComponent)
};
class ManagedTransform : public ManagedComponent
{
    SCRIPTRT_MANAGED_CLASS(ManagedTransform)
};
class ManagedMeshFilter : public ManagedComponent
{
    SCRIPTRT_MANAGED_CLASS(ManagedMeshFilter)
};
} // namespace objbindbench

using objbindbench::ManagedComponent;
using objbindbench::ManagedGameObject;
using objbindbench::ManagedMeshFilter;
using objbindbench::ManagedTransform;
using ObjectBindingsBenchObject = objbindbench::ManagedObject;

SCRIPTRT_CLASS(ObjectBindingsBenchObject, "ObjectBindingsBench.dll", "VantoEngine", "Object", ::scriptrt::ManagedObject)
{
    // Registered on the base only; the game object, component, transform and mesh filter classes
    // inherit the field.
    c.AddField("m_CachedPtr", &ObjectBindingsBenchObject::cachedPtr, ::scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(ManagedGameObject, "ObjectBindingsBench.dll", "VantoEngine", "GameObject", ObjectBindingsBenchObject) {}
SCRIPTRT_CLASS(ManagedComponent, "ObjectBindingsBench.dll", "VantoEngine", "Component", ObjectBindingsBenchObject) {}
SCRIPTRT_CLASS(ManagedTransform, "ObjectBindingsBench.dll", "VantoEngine", "Transform", ManagedComponent) {}
SCRIPTRT_CLASS(ManagedMeshFilter, "ObjectBindingsBench.dll", "VantoEngine", "MeshFilter", ManagedComponent) {}

namespace
{
constexpr int kPrefabChildren = 9;       // below the root
constexpr int kPrefabGrandchildren = 10; // below each child: 1 + 9 + 90 = 100 game objects

// A component with a little data and one reference to another component of the prefab.
class BenchPart : public Vanto::Component
{
public:
    explicit BenchPart(MemLabelIdentifier label) : Component(label) {}
    const TypeRecord* GetType() const override { return Type(); }
    VANTO_DECLARE_TRANSFERS;

    // The record starts out blank. The Engine constructor fills it, so no BenchPart may be
    // produced through it before an Engine exists.
    static TypeRecord* Type()
    {
        static TypeRecord s_Type;
        return &s_Type;
    }
    static Object* Produce(MemLabelIdentifier label, ObjectCreationMode) { return VANTO_NEW(BenchPart, label)(label); }

    float values[4] = {1, 2, 3, 4};
    Object* target = nullptr;
};

// Base data goes first, then the four floats, all under one name, then the reference. The
// reference gives instantiation something to redirect, as RefPart::Remap does in the reference
// graph.
template <class TransferFunction> void BenchPart::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    for (float& value : values)
        transfer.Transfer(value, "value");
    TransferDirectReference(transfer, target, "m_Target");
}
VANTO_IMPLEMENT_TRANSFERS(BenchPart);

// Owns the runtime state for one benchmark run: type and message tables, script classes and the
// root objects made through it. Declare it before anything that uses game objects, so that it is
// destroyed last.
struct Engine
{
    Engine()
    {
        // The null check is needed because the destructor leaves the transform dispatch alive, and
        // a later Engine finds it already set up. The message handler, in contrast, is cleaned up
        // and initialized again each time.
        EnsureGameObjectClassesInitialized();
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        GetMessageHandler().Initialize(GetTypeRegistry(), &TypeOf::Object);
        GetMessageHandler().ResolveCallbacks();
        *BenchPart::Type() = TypeOf::MeshFilter;
        // Everything but the factory is copied from the MeshFilter record. Producing this type
        // therefore yields a BenchPart, while a lookup for the managed MeshFilter class can still
        // match it.
        BenchPart::Type()->factory = &BenchPart::Produce;
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly("ObjectBindingsBench.dll");
        SetLoadedScriptingImages(&image, 1);
        SetScriptingClassForNativeType(TypeOf::Object, ObjectBindingsBenchObject::StaticClass());
        SetScriptingClassForNativeType(TypeOf::GameObject, ManagedGameObject::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Component, ManagedComponent::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Transform, ManagedTransform::StaticClass());
        SetScriptingClassForNativeType(TypeOf::MeshFilter, ManagedMeshFilter::StaticClass());
        // The benchmarks resolve their natives by name, so this has to run before any
        // ResolveInternalCall.
        RegisterAllInternalCalls();
    }
    ~Engine()
    {
        // Objects go first, while the script classes and the message handler still exist. Children
        // are destroyed with their root, so a child listed here would be destroyed twice.
        for (GameObject* root : roots)
            DestroyGameObjectHierarchy(*root);
        ClearLoadedScriptingAssemblies();
        GetMessageHandler().Cleanup();
    }
    // A copy would hold the same roots and destroy them a second time.
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Builds a game object whose component 0 is the transform and component 1 the part. MakePrefab
    // relies on these positions. A null parent makes the object a root, which the Engine then
    // owns.
    GameObject& Make(Transform* parent, Object* target)
    {
        GameObject& gameObject = CreateGameObject("Part", {"Transform"});
        auto* part =
            static_cast<BenchPart*>(Object::Produce(BenchPart::Type(), 0, kMemBaseObject, kCreateObjectDefault));
        part->target = target;
        gameObject.AttachComponent(*part);
        // The parent is set after the part is attached; kLocalPositionStays keeps the child's
        // local position as it is.
        if (parent != nullptr)
            static_cast<void>(gameObject.QueryTransform()->SetParent(parent, kLocalPositionStays));
        else
            roots.push_back(&gameObject);
        return gameObject;
    }

    // Each part refers to its parent's part, inside the prefab.
    GameObject& MakePrefab()
    {
        GameObject& root = Make(nullptr, nullptr);
        for (int i = 0; i < kPrefabChildren; ++i)
        {
            // Index 1 is the parent's part. The root's own part has a null target, so the prefab
            // holds 99 references for its 100 parts.
            GameObject& child = Make(root.QueryTransform(), &root.GetComponentAtIndex(1));
            for (int j = 0; j < kPrefabGrandchildren; ++j)
                Make(child.QueryTransform(), &child.GetComponentAtIndex(1));
        }
        return root;
    }

    std::vector<GameObject*> roots;
};

// ---- The reference: a plain scene graph, every node and container on the system allocator ------------------
struct RefNode;
// Components are built by placement new in malloc memory, so they must be ended by an explicit
// destructor call and std::free, never by delete.
struct RefComponent
{
    virtual ~RefComponent() = default;
    // The copy still carries the source's node and target pointers. CloneRef corrects the first at
    // once, and RemapRef the second after the whole tree is copied.
    virtual RefComponent* Clone() const = 0;
    virtual void Remap(const std::unordered_map<const void*, void*, std::hash<const void*>, std::equal_to<>,
                                                MallocAllocator<std::pair<const void* const, void*>>>&)
    {
    }
    RefNode* node = nullptr;
};
struct RefTransform final : RefComponent
{
    RefComponent* Clone() const override { return new (std::malloc(sizeof(RefTransform))) RefTransform(*this); }
    float t[3] = {}, q[4] = {0, 0, 0, 1}, s[3] = {1, 1, 1};
};
struct RefPart final : RefComponent
{
    RefComponent* Clone() const override { return new (std::malloc(sizeof(RefPart))) RefPart(*this); }
    void Remap(const std::unordered_map<const void*, void*, std::hash<const void*>, std::equal_to<>,
                                        MallocAllocator<std::pair<const void* const, void*>>>& map) override
    {
        // A target missing from the map is left alone: the root part's null stays null, and a
        // reference to something outside the cloned tree would keep pointing there.
        auto found = map.find(target);
        if (found != map.end())
            target = static_cast<RefComponent*>(found->second);
    }
    float values[4] = {1, 2, 3, 4};
    RefComponent* target = nullptr;
};
struct RefNode
{
    SystemString name;
    RefNode* parent = nullptr;
    SystemVector<RefNode*> children;
    SystemVector<RefComponent*> components;
};
using RefMap = std::unordered_map<const void*, void*, std::hash<const void*>, std::equal_to<>,
                                  MallocAllocator<std::pair<const void* const, void*>>>;

// Frees children before the node that lists them. It does not remove the node from its parent's
// list, so call it on a whole tree, not on a branch that is still attached.
void DestroyRef(RefNode* node)
{
    for (RefNode* child : node->children)
        DestroyRef(child);
    for (RefComponent* component : node->components)
    {
        component->~RefComponent();
        std::free(component);
    }
    // The explicit destructor releases the name and both lists, which std::free alone would leak.
    node->~RefNode();
    std::free(node);
}

// Mirrors Engine::Make: transform at index 0, part at index 1. A node without a parent belongs to
// the caller, who ends it with DestroyRef.
RefNode* MakeRef(RefNode* parent, RefComponent* target)
{
    auto* node = new (std::malloc(sizeof(RefNode))) RefNode();
    node->name = "Part";
    node->parent = parent;
    for (RefComponent* component : {static_cast<RefComponent*>(new (std::malloc(sizeof(RefTransform))) RefTransform()),
                                    static_cast<RefComponent*>(new (std::malloc(sizeof(RefPart))) RefPart())})
    {
        component->node = node;
        node->components.push_back(component);
    }
    // The static_cast is valid only because the loop above adds the part second.
    static_cast<RefPart*>(node->components[1])->target = target;
    if (parent != nullptr)
        parent->children.push_back(node);
    return node;
}

// Copies depth first and records every source node and component with its copy. The caller has to
// run RemapRef afterwards, since until then the copied parts still refer to the source tree.
RefNode* CloneRef(const RefNode& source, RefNode* parent, RefMap& map)
{
    auto* node = new (std::malloc(sizeof(RefNode))) RefNode();
    node->name = source.name;
    node->parent = parent;
    // For the 100-node prefab the map ends up with 100 nodes and 200 components, 300 entries in
    // all.
    map.emplace(&source, node);
    for (const RefComponent* component : source.components)
    {
        RefComponent* copy = component->Clone();
        copy->node = node;
        map.emplace(component, copy);
        node->components.push_back(copy);
    }
    for (const RefNode* child : source.children)
        node->children.push_back(CloneRef(*child, node, map));
    return node;
}

// A separate pass, so that a reference resolves even when its target is copied later than the part
// that holds it.
void RemapRef(RefNode& node, const RefMap& map)
{
    for (RefComponent* component : node.components)
        component->Remap(map);
    for (RefNode* child : node.children)
        RemapRef(*child, map);
}

// ---- Instantiation ---------------------------------------------------------------------------------------------
// The argument is a count of other live game objects: none, or 30,000 (a game's scene). The registry
// keeps its starting bucket count either way, so its rebuilds only drop deleted buckets. Beside 30,000
// game objects (60,000 registered objects, near half its buckets) they come often: every 18 or so
// instantiations, each moving all 60,000 entries.
void InstantiatePrefabThroughBinding(benchmark::State& state)
{
    Engine engine;
    GameObject& prefab = engine.MakePrefab();
    for (int64_t i = 0; i < state.range(0); ++i)
        engine.roots.push_back(&CreateGameObject("Other", {"Transform"}));
    using Instantiate = ScriptingObject* (*)(ScriptingObject*, const Vector3f*, const Quaternionf*);
    // The lookup returns an untyped pointer, so the compiler cannot check this signature. It has
    // to match the registered native exactly.
    auto* instantiate = reinterpret_cast<Instantiate>(
        scriptrt::ResolveInternalCall("VantoEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle"));
    ScriptingObject* source = GetOrCreateScriptingWrapper(&prefab);
    const Vector3f position(1, 2, 3);
    const Quaternionf rotation(0, 0, 0, 1);
    for (auto _ : state)
    {
        ScriptingObject* clone = instantiate(source, &position, &rotation);
        // Destruction is left out of the timing. The clone is not in the Engine's roots, so it
        // must be destroyed here, which also keeps the number of live objects the same for each
        // iteration.
        state.PauseTiming();
        DestroyGameObjectHierarchy(*static_cast<GameObject*>(ScriptingObjectToNativePtr(clone)));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(InstantiatePrefabThroughBinding)->Arg(0)->Arg(30000);

void InstantiatePrefabReference(benchmark::State& state)
{
    RefNode* prefab = MakeRef(nullptr, nullptr);
    // The same shape as MakePrefab: 9 children with 10 grandchildren each, every part referring to
    // its parent's part.
    for (int i = 0; i < kPrefabChildren; ++i)
    {
        RefNode* child = MakeRef(prefab, prefab->components[1]);
        for (int j = 0; j < kPrefabGrandchildren; ++j)
            MakeRef(child, child->components[1]);
    }
    for (auto _ : state)
    {
        RefMap map;
        // Room for the 300 entries of one clone, so the map does not rehash while it is being
        // filled.
        map.reserve(512);
        RefNode* clone = CloneRef(*prefab, nullptr, map);
        RemapRef(*clone, map);
        // Sets the same position that the binding is given. The rotation needs no write, because
        // the default quaternion already equals the identity passed there.
        auto* transform = static_cast<RefTransform*>(clone->components[0]);
        transform->t[0] = 1;
        transform->t[1] = 2;
        transform->t[2] = 3;
        benchmark::DoNotOptimize(clone);
        state.PauseTiming();
        DestroyRef(clone);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    // The prefab is freed separately, since each clone shares nothing with it after the remap.
    DestroyRef(prefab);
}
BENCHMARK(InstantiatePrefabReference);

// ---- Component lookup ----------------------------------------------------------------------------------------
// The second component of a game object, by the managed type of its class.
void GetComponentThroughBinding(benchmark::State& state)
{
    Engine engine;
    GameObject& holder = engine.Make(nullptr, nullptr);
    using GetComponent = ScriptingObject* (*)(ScriptingObject*, ScriptingObject*);
    auto* getComponent =
        reinterpret_cast<GetComponent>(scriptrt::ResolveInternalCall("VantoEngine.GameObject::GetComponent"));
    ScriptingObject* self = GetOrCreateScriptingWrapper(&holder);
    // The managed MeshFilter type leads to the BenchPart at index 1, through the type record it
    // copied from MeshFilter.
    ScriptingObject* type = scriptrt::TypeGetSystemType(scriptrt::ClassGetType(ManagedMeshFilter::StaticClass()));
    for (auto _ : state)
    {
        // Makes the compiler treat the pointer as possibly changed, so the argument is loaded
        // afresh for each call.
        benchmark::DoNotOptimize(self);
        benchmark::DoNotOptimize(getComponent(self, type));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GetComponentThroughBinding);

// Uses the same holder and the same requested type as GetComponentThroughBinding, so the two times
// compare directly.
void GetComponentFastPathThroughBinding(benchmark::State& state)
{
    Engine engine;
    GameObject& holder = engine.Make(nullptr, nullptr);
    using FastPath = ScriptingObject* (*)(ScriptingObject*, ScriptingObject*, void*);
    auto* fastPath =
        reinterpret_cast<FastPath>(scriptrt::ResolveInternalCall("VantoEngine.GameObject::GetComponentFastPath"));
    ScriptingObject* self = GetOrCreateScriptingWrapper(&holder);
    ScriptingObject* type = scriptrt::TypeGetSystemType(scriptrt::ClassGetType(ManagedMeshFilter::StaticClass()));
    ScriptingObject* cell[1] = {};
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(self);
        benchmark::DoNotOptimize(fastPath(self, type, &cell[1]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GetComponentFastPathThroughBinding);

// A plain entity: a list of owned components searched by dynamic type.
__attribute__((noinline)) RefPart* FindPart(const RefNode& node)
{
    // On a node from MakeRef this takes two casts: the transform fails and the part at index 1
    // matches.
    for (RefComponent* component : node.components)
    {
        if (auto* part = dynamic_cast<RefPart*>(component))
            return part;
    }
    return nullptr;
}

void GetComponentReference(benchmark::State& state)
{
    RefNode* node = MakeRef(nullptr, nullptr);
    for (auto _ : state)
    {
        // Hides the pointer's value from the optimizer, so the search cannot be done once and
        // reused for all iterations.
        benchmark::DoNotOptimize(node);
        benchmark::DoNotOptimize(FindPart(*node));
    }
    state.SetItemsProcessed(state.iterations());
    DestroyRef(node);
}
BENCHMARK(GetComponentReference);
} // namespace
