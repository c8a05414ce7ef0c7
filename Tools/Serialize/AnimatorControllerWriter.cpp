/*
 * Serializes an animator controller description, and separately an Animator component, to a byte
 * buffer. ControllerWriter walks layers, state machines, parameters and default values; as it
 * writes each record it also reports it to ControllerBlobLayout, which adds up the memory the
 * loaded form takes. Stream writes and layout calls therefore have to change together.
 * WriteAnimatorController builds that blob in a temporary buffer, because the memory size is
 * stored ahead of it, then appends the name table, clips and behaviours.
 * NotificationBannerController builds a small two-state description that can be passed to these
 * writers.
 */
#include "Tools/Serialize/AnimatorControllerWriter.h"

#include <map>

#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Tools/Serialize/SerializeStream.h"

namespace
{
// Where the records land when the engine reads the blob into one fresh block: each allocation at its
// alignment after the previous one, in the order the reader makes them.
class ControllerBlobLayout
{
public:
    // Call order matters as well as the totals, since the padding before a record depends on what
    // was added before it.
    template <typename T> void Record() { Add(sizeof(T), alignof(T)); }
    template <typename T> void Elements(size_t count)
    {
        // An empty array must be skipped rather than added with 0 bytes, as Add would still pad:
        // at size 4 with alignment 8 it would move the size to 8.
        if (count != 0)
            Add(count * sizeof(T), alignof(T));
    }
    size_t GetSize() const { return m_Size; }

private:
    // Rounds the size up to the alignment, then adds the bytes. From size 10, adding 12 bytes
    // aligned to 4 rounds to 12 and gives 24. Nothing is padded after the last record.
    void Add(size_t bytes, size_t alignment) { m_Size = (m_Size + alignment - 1) / alignment * alignment + bytes; }

    size_t m_Size = 0;
};

// An aggregate that WriteControllerConstant fills by position, so reordering the members breaks
// that initializer. It holds references to the description and stream, which must outlive it.
struct ControllerWriter
{
    const AnimatorControllerDescription& description;
    SerializeStream& stream;
    ControllerBlobLayout layout;
    // Per parameter name, its slot (id, type, index within its type's values).
    std::map<std::string, kinetra::ValueConstant> parameters;

    // A declared parameter's id is its name hash too, so an undeclared name gets the same id it
    // would have had if declared, and no error is raised.
    uint32_t ParameterID(const std::string& name) const
    {
        const auto found = parameters.find(name);
        return found != parameters.end() ? found->second.m_ID : AnimatorNameHash(name);
    }

    void Bool(bool value) { stream.Byte(value ? 1 : 0); }

    void Condition(const AnimatorConditionDescription& condition)
    {
        layout.Record<kinetra::ConditionConstant>();
        stream.Word(condition.mode);
        stream.Word(ParameterID(condition.parameter));
        stream.Float(condition.threshold);
        stream.Float(0.0f);
    }

    // Compares names exactly and returns the first match, so with states Hidden and Shown, "Shown"
    // gives 1. A name that matches no state in this layer gives kNoState.
    static uint32_t StateIndex(const AnimatorLayerDescription& layer, const std::string& name)
    {
        for (size_t i = 0; i < layer.states.size(); ++i)
        {
            if (layer.states[i].name == name)
                return static_cast<uint32_t>(i);
        }
        return kinetra::kNoState;
    }

    void Transition(const AnimatorLayerDescription& layer, const std::string& source,
                    const AnimatorTransitionDescription& transition)
    {
        // As in the other methods with pointer lists, the record is laid out first, then the
        // pointer array, then the records it points to.
        layout.Record<kinetra::TransitionConstant>();
        stream.Int(static_cast<int32_t>(transition.conditions.size()));
        layout.Elements<kinetra::OffsetPtr<kinetra::ConditionConstant>>(transition.conditions.size());
        for (const AnimatorConditionDescription& condition : transition.conditions)
            Condition(condition);
        // For example "Base Layer.Hidden -> Base Layer.Shown". The source serves just this text,
        // which is why a label that is not a state can be passed.
        const std::string path = layer.name + "." + source + " -> " + layer.name + "." + transition.destination;
        stream.Word(StateIndex(layer, transition.destination));
        stream.Word(AnimatorNameHash(path));
        stream.Word(AnimatorNameHash(path));
        stream.Word(0);
        stream.Float(transition.duration);
        stream.Float(transition.offset);
        stream.Float(transition.exitTime);
        Bool(transition.hasExitTime);
        Bool(transition.hasFixedDuration);
        stream.Align();
        stream.Int(transition.interruptionSource);
        Bool(transition.orderedInterruption);
        Bool(transition.canTransitionToSelf);
        stream.Align();
    }

    // Counts and lays out the array as well as writing it, so callers must not add the elements to
    // the layout again.
    void Floats(const std::vector<float>& values)
    {
        stream.Int(static_cast<int32_t>(values.size()));
        layout.Elements<float>(values.size());
        for (float value : values)
            stream.Float(value);
    }

    // One node with all three data records; only a 1D node has thresholds.
    void Node(uint32_t blendType, uint32_t eventID, const std::vector<uint32_t>& children,
              const std::vector<float>& thresholds, uint32_t clip, float duration)
    {
        // The three data records are written for every node, leaf or root, so all nodes have the
        // same sequence of fields. The blend parameter's id arrives from BlendTree as eventID.
        layout.Record<kinetra::BlendTreeNodeConstant>();
        stream.Word(blendType);
        stream.Word(eventID);
        stream.Word(kinetra::kNoBlendParameter);
        stream.Int(static_cast<int32_t>(children.size()));
        layout.Elements<uint32_t>(children.size());
        for (uint32_t child : children)
            stream.Word(child);
        layout.Record<kinetra::Blend1dDataConstant>();
        Floats(thresholds);
        layout.Record<kinetra::Blend2dDataConstant>();
        // These zeros have no matching Elements call, so the record adds just its own size to the
        // layout.
        for (int i = 0; i < 5; ++i)
            stream.Int(0);
        layout.Record<kinetra::BlendDirectDataConstant>();
        stream.Int(0);
        Bool(false);
        stream.Align();
        stream.Word(clip);
        stream.Float(duration);
        stream.Float(0.0f);
        Bool(false);
        stream.Align();
    }

    // Builds a flat node list with no nested trees. No clips give 0 nodes, one clip gives a single
    // leaf, and three clips give 4 nodes: a root at index 0 and leaves at 1 to 3.
    void BlendTree(const AnimatorStateDescription& state)
    {
        layout.Record<kinetra::BlendTreeConstant>();
        const size_t clipCount = state.clips.size();
        const bool blended = clipCount > 1;
        const size_t nodeCount = blended ? clipCount + 1 : clipCount;
        stream.Int(static_cast<int32_t>(nodeCount));
        layout.Elements<kinetra::OffsetPtr<kinetra::BlendTreeNodeConstant>>(nodeCount);
        if (blended)
        {
            std::vector<uint32_t> children;
            // Children are positions in the node list; the root takes position 0, so clip i sits
            // at i + 1. The leaves must be written after the root, in clip order, for this to
            // hold.
            for (size_t i = 0; i < clipCount; ++i)
                children.push_back(static_cast<uint32_t>(i + 1));
            Node(kinetra::kSimple1D, ParameterID(state.blendParameter), children, state.thresholds, kinetra::kNoClip,
                 0.0f);
        }
        // Leaves carry no children or thresholds. A clip without an entry in durations gets 0, so
        // that list may be shorter than clips.
        for (size_t i = 0; i < clipCount; ++i)
            Node(kinetra::kSimple1D, kinetra::kNoBlendParameter, {}, {}, state.clips[i],
                 i < state.durations.size() ? state.durations[i] : 0.0f);
    }

    void State(const AnimatorLayerDescription& layer, const AnimatorStateDescription& state)
    {
        layout.Record<kinetra::StateConstant>();
        stream.Int(static_cast<int32_t>(state.transitions.size()));
        layout.Elements<kinetra::OffsetPtr<kinetra::TransitionConstant>>(state.transitions.size());
        for (const AnimatorTransitionDescription& transition : state.transitions)
            Transition(layer, state.name, transition);
        // One motion set: the state's one tree.
        stream.Int(1);
        layout.Elements<int32_t>(1);
        // The one-element integer array holds 0, the position of the single tree in the
        // one-element pointer array that follows.
        stream.Int(0);
        stream.Int(1);
        layout.Elements<kinetra::OffsetPtr<kinetra::BlendTreeConstant>>(1);
        BlendTree(state);
        // Must be joined exactly as in ControllerNamesOf, layer name, dot, state name, or the hash
        // will have no matching text in the generated name table.
        const uint32_t fullPath = AnimatorNameHash(layer.name + "." + state.name);
        stream.Word(AnimatorNameHash(state.name));
        stream.Word(fullPath);
        stream.Word(fullPath);
        stream.Word(0);
        stream.Word(0);
        stream.Word(0);
        stream.Word(0);
        stream.Float(state.speed);
        stream.Float(0.0f);
        // Of these four flag bytes only the third comes from the description; the others are the
        // same for every state.
        Bool(true);
        Bool(true);
        Bool(state.loop);
        Bool(false);
        stream.Align();
    }

    // Transitions are resolved against this layer's states alone, so a destination in another
    // layer is not found.
    void StateMachine(const AnimatorLayerDescription& layer)
    {
        layout.Record<kinetra::StateMachineConstant>();
        stream.Int(static_cast<int32_t>(layer.states.size()));
        layout.Elements<kinetra::OffsetPtr<kinetra::StateConstant>>(layer.states.size());
        for (const AnimatorStateDescription& state : layer.states)
            State(layer, state);
        stream.Int(static_cast<int32_t>(layer.anyStateTransitions.size()));
        layout.Elements<kinetra::OffsetPtr<kinetra::TransitionConstant>>(layer.anyStateTransitions.size());
        // The fixed label stands in for the source state, giving path text such as "Any State ->
        // Base Layer.Shown" with the layer name before the label too.
        for (const AnimatorTransitionDescription& transition : layer.anyStateTransitions)
            Transition(layer, "Any State", transition);
        stream.Int(0);
        // Written as given, with no check against the number of states.
        stream.Word(layer.defaultState);
        stream.Word(1);
    }

    void Layer(uint32_t index, const AnimatorLayerDescription& layer)
    {
        layout.Record<kinetra::LayerConstant>();
        stream.Word(index);
        stream.Word(0);
        for (int i = 0; i < 3; ++i)
            stream.Word(0);
        // The mask sits inside the layer's fields, so it has to be written here and not after the
        // layer. An empty mask still takes its record and a count of 0.
        layout.Record<kinetra::SkeletonMask>();
        stream.Int(static_cast<int32_t>(layer.skeletonMask.size()));
        layout.Elements<kinetra::SkeletonMaskElement>(layer.skeletonMask.size());
        for (const auto& [pathHash, weight] : layer.skeletonMask)
        {
            stream.Word(pathHash);
            stream.Float(weight);
        }
        stream.Word(AnimatorNameHash(layer.name));
        stream.Int(layer.blendingMode);
        stream.Float(layer.defaultWeight);
        Bool(layer.ikPass);
        Bool(false);
        stream.Align();
    }

    // Numbers each parameter within its storage group. Float, trigger, int, float in that order
    // get indices 0, 0, 0 and 1. Types other than float and int32, triggers included, share the
    // bool group.
    void MakeParameterSlots()
    {
        uint32_t floats = 0, ints = 0, bools = 0;
        for (const AnimatorParameterDescription& parameter : description.parameters)
        {
            // A reference, so that next++ below advances the chosen counter itself.
            uint32_t& next = parameter.type == kinetra::kFloatType   ? floats
                             : parameter.type == kinetra::kInt32Type ? ints
                                                                     : bools;
            // A repeated name overwrites the earlier slot, while the counter still moves on.
            parameters[parameter.name] = {AnimatorNameHash(parameter.name), parameter.type, next++};
        }
    }

    void Parameters()
    {
        layout.Record<kinetra::ValueArrayConstant>();
        stream.Int(static_cast<int32_t>(description.parameters.size()));
        layout.Elements<kinetra::ValueConstant>(description.parameters.size());
        // Walks the description rather than the map, because the map would give name order instead
        // of declaration order. MakeParameterSlots must have run, or the lookup would insert blank
        // slots.
        for (const AnimatorParameterDescription& parameter : description.parameters)
        {
            const kinetra::ValueConstant& slot = parameters[parameter.name];
            stream.Word(slot.m_ID);
            stream.Word(slot.m_Type);
            stream.Word(slot.m_Index);
        }
    }

    void DefaultValues()
    {
        layout.Record<kinetra::ValueArray>();
        for (int i = 0; i < 3; ++i)
            stream.Int(0);
        std::vector<float> floats;
        std::vector<int32_t> ints;
        std::vector<uint8_t> bools;
        // Has to sort types into groups just as MakeParameterSlots does, in the same order, so
        // that a slot's index points at its own default. With floats Speed and Turn around an int,
        // Turn has index 1 and its default is the second float.
        for (const AnimatorParameterDescription& parameter : description.parameters)
        {
            if (parameter.type == kinetra::kFloatType)
                floats.push_back(parameter.defaultFloat);
            else if (parameter.type == kinetra::kInt32Type)
                ints.push_back(parameter.defaultInt);
            else
                bools.push_back(parameter.defaultBool ? 1 : 0);
        }
        Floats(floats);
        stream.Int(static_cast<int32_t>(ints.size()));
        layout.Elements<int32_t>(ints.size());
        for (int32_t value : ints)
            stream.Int(value);
        stream.Int(static_cast<int32_t>(bools.size()));
        // The loaded form is counted as bool, while the values are kept as uint8_t because
        // std::vector<bool> packs its elements and has no plain bytes to write.
        layout.Elements<bool>(bools.size());
        for (uint8_t value : bools)
            stream.Byte(value);
        stream.Align();
    }

    void Controller()
    {
        // The conditions and blend nodes name parameters by id, so the slots are made first.
        MakeParameterSlots();
        layout.Record<kinetra::ControllerConstant>();
        stream.Int(static_cast<int32_t>(description.layers.size()));
        layout.Elements<kinetra::OffsetPtr<kinetra::LayerConstant>>(description.layers.size());
        for (size_t i = 0; i < description.layers.size(); ++i)
            Layer(static_cast<uint32_t>(i), description.layers[i]);
        // One state machine per layer, in layer order, so position i in both lists belongs to the
        // same layer.
        stream.Int(static_cast<int32_t>(description.layers.size()));
        layout.Elements<kinetra::OffsetPtr<kinetra::StateMachineConstant>>(description.layers.size());
        for (const AnimatorLayerDescription& layer : description.layers)
            StateMachine(layer);
        Parameters();
        DefaultValues();
    }
};

// Every name the blob hashes, keyed by its hash; the first of two names with one hash stays.
std::map<uint32_t, std::string> ControllerNamesOf(const AnimatorControllerDescription& description)
{
    // Gathers parameter names, layer names, state names and full state paths. Being a map, it also
    // yields them in ascending hash order, which makes the stored table independent of declaration
    // order unless hashes collide.
    std::map<uint32_t, std::string> names;
    const auto add = [&](const std::string& name) { names.emplace(AnimatorNameHash(name), name); };
    for (const AnimatorParameterDescription& parameter : description.parameters)
        add(parameter.name);
    for (const AnimatorLayerDescription& layer : description.layers)
    {
        add(layer.name);
        for (const AnimatorStateDescription& state : layer.states)
        {
            add(state.name);
            add(layer.name + "." + state.name);
        }
    }
    return names;
}
} // namespace

// Hashes the exact characters without a terminator, so case and spaces count. Stored ids depend on
// this function, and both writer and name table must keep using it.
uint32_t AnimatorNameHash(const std::string& name)
{
    return CRC32(name.data(), name.size());
}

// Pass null for memoryBytes when the size is not needed. The value reported is the layout's size,
// not the number of bytes appended to out.
void WriteControllerConstant(const AnimatorControllerDescription& description, bool bigEndian,
                             dynamic_array<uint8_t>& out, uint32_t* memoryBytes)
{
    SerializeStream stream(bigEndian, out);
    ControllerWriter writer{description, stream, {}, {}};
    writer.Controller();
    if (memoryBytes != nullptr)
        *memoryBytes = static_cast<uint32_t>(writer.layout.GetSize());
}

void WriteAnimatorController(const AnimatorControllerDescription& description, bool bigEndian,
                             dynamic_array<uint8_t>& out)
{
    dynamic_array<uint8_t> blob(kMemTempAlloc);
    uint32_t memoryBytes = 0;
    WriteControllerConstant(description, bigEndian, blob, &memoryBytes);

    SerializeStream stream(bigEndian, out);
    stream.String(description.name.c_str());
    // The size of the loaded form, not blob.size(): pointer arrays and padding count towards it
    // without being written to the stream.
    stream.Word(memoryBytes);
    // The blob is already in the requested byte order, so it is copied byte by byte with no
    // further swapping.
    for (uint8_t byte : blob)
        stream.Byte(byte);
    std::vector<std::pair<uint32_t, std::string>> names = description.nameTable;
    // An explicit table is written as is, even when empty. Otherwise the generated names follow
    // the given ones, and a hash present in both appears twice.
    if (!description.explicitNameTable)
    {
        for (const auto& entry : ControllerNamesOf(description))
            names.push_back(entry);
    }
    stream.Int(static_cast<int32_t>(names.size()));
    for (const auto& [hash, text] : names)
    {
        stream.Word(hash);
        stream.String(text.c_str());
    }
    // State clips are positions in this list, so reordering it changes which clip each state
    // plays.
    stream.Int(static_cast<int32_t>(description.clips.size()));
    for (const SerializedReference& clip : description.clips)
        stream.Reference(clip);
    stream.Int(static_cast<int32_t>(description.behaviourRanges.size()));
    // Ranges, indices and behaviours are stored as supplied, with no check that they agree with
    // one another.
    for (const StateBehaviourRangeRecord& range : description.behaviourRanges)
    {
        stream.Word(range.stateID);
        stream.Int(range.layerIndex);
        stream.Word(range.startIndex);
        stream.Word(range.count);
    }
    stream.Int(static_cast<int32_t>(description.behaviourIndices.size()));
    for (uint32_t index : description.behaviourIndices)
        stream.Word(index);
    stream.Int(static_cast<int32_t>(description.behaviours.size()));
    for (const SerializedReference& behaviour : description.behaviours)
        stream.Reference(behaviour);
    stream.Byte(description.multiThreadedStateMachine ? 1 : 0);
    stream.Align();
}

// The Show trigger moves Hidden to Shown, and Shown goes back to Hidden by exit time 1, the end of
// one play of its clip, with no condition set.
AnimatorControllerDescription NotificationBannerController(const SerializedReference& hiddenClip,
                                                           const SerializedReference& shownClip)
{
    AnimatorControllerDescription banner;
    banner.name = "NotificationBanner";
    banner.clips = {hiddenClip, shownClip};
    AnimatorParameterDescription show;
    show.name = "Show";
    show.type = kinetra::kTriggerType;
    banner.parameters = {show};

    AnimatorTransitionDescription toShown;
    toShown.destination = "Shown";
    // The condition finds its parameter by name, so this text must equal show.name; likewise each
    // destination must equal a state's name.
    toShown.conditions = {{kinetra::kConditionModeIf, "Show", 0.0f}};
    AnimatorTransitionDescription toHidden;
    toHidden.destination = "Hidden";
    toHidden.hasExitTime = true;
    toHidden.exitTime = 1.0f;

    AnimatorStateDescription hidden;
    hidden.name = "Hidden";
    // Position in banner.clips: 0 is hiddenClip and, below, 1 is shownClip. With one clip each,
    // both states get a single-leaf tree.
    hidden.clips = {0};
    hidden.transitions = {toShown};
    AnimatorStateDescription shown;
    shown.name = "Shown";
    shown.clips = {1};
    shown.transitions = {toHidden};

    AnimatorLayerDescription base;
    base.name = "Base Layer";
    base.defaultWeight = 1.0f;
    // Braced lists copy their elements, so each state, with its transitions, has to be complete
    // before this line, and the layer before it goes into the banner.
    base.states = {hidden, shown};
    banner.layers = {base};
    return banner;
}

void WriteAnimator(const AnimatorRecord& animator, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.Reference(animator.gameObject);
    stream.Byte(animator.enabled ? 1 : 0);
    stream.Align();
    stream.Reference(animator.avatar);
    stream.Reference(animator.controller);
    stream.Int(animator.cullingMode);
    stream.Int(animator.updateMode);
    // The two pairs of flags are each followed by their own Align. Joining them under one would
    // put the second pair where a reader expects padding.
    stream.Byte(animator.applyRootMotion ? 1 : 0);
    stream.Byte(animator.linearVelocityBlending ? 1 : 0);
    stream.Align();
    stream.Byte(animator.hasTransformHierarchy ? 1 : 0);
    stream.Byte(animator.allowConstantClipSamplingOptimization ? 1 : 0);
    stream.Align();
}
