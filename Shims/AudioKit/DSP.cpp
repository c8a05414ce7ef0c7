/*
 * Graph edits, parameter access and state queries for mix units and the connections between them.
 * A DSP pointer is really a Unit, so each DSP method casts itself, takes the lock of the owning
 * system for the rest of its body and then works on the Unit's fields. Changes to the graph go
 * through shared helpers such as Connect, Disconnect and RemoveFromChain, while parameter calls go
 * to the callbacks in the unit's description. Release is the one operation that depends on timing:
 * during a rendered block it only queues the unit.
 */
#include "Shims/AudioKit/DSP.h"

#include <cmath>
#include <cstring>

#include "Shims/AudioKit/Internal/Kit.h"

using namespace audiokit;
using namespace audiokit::detail;

// Expands to two declarations, so it has to stand as a statement of its own at the top of a
// method; the guard then holds the lock until that method returns. The cast relies on every DSP
// being the base of a Unit.
#define AUDIOKIT_UNIT(unit)                                                                                            \
    Unit& unit = *static_cast<Unit*>(this);                                                                            \
    std::lock_guard unitGuard(unit.system->lock)

// Only units of kind kUser can be released; those of channels, groups and the output get
// kErrInvalidParam.
Result DSP::release()
{
    Unit& unit = *static_cast<Unit*>(this);
    SystemImpl& system = *unit.system;
    std::lock_guard guard(system.lock);
    if (unit.kind != Unit::Kind::kUser)
        return kErrInvalidParam;
    if (unit.released)
        return kErrInvalidHandle;
    // Channels playing this unit end first, on the deferred path too, so that no slot keeps
    // pointing at it.
    for (ChannelSlot* slot : system.slots)
        if (slot->playDSP == &unit)
            EndChannel(system, *slot);
    // A callback of the block being rendered released it: the mixer still walks it and its buffer.
    if (system.rendering)
    {
        // The mark makes a second release before the queue is worked off return kErrInvalidHandle,
        // so the unit is queued once. The user data is dropped at once, since the caller may free
        // it after this call.
        unit.released = true;
        unit.userData = nullptr;
        system.releasedInBlock.push_back(&unit);
        return kOk;
    }
    ReleaseUnit(system, &unit);
    return kOk;
}

Result DSP::getSystemObject(System** system)
{
    AUDIOKIT_UNIT(unit);
    AUDIOKIT_OUT(system);
    *system = unit.system;
    return kOk;
}

Result DSP::addInput(DSP* input, DSPConnection** connection)
{
    AUDIOKIT_UNIT(unit);
    AUDIOKIT_OUT(input);
    // Starts as null and is handed to the caller whatever Connect returns, so a failed call
    // doesn't leave the caller's pointer unset.
    ConnectionImpl* made = nullptr;
    const Result result = Connect(&unit, static_cast<Unit*>(input), &made);
    if (connection)
        *connection = made;
    return result;
}

Result DSP::disconnectFrom(DSP* target)
{
    AUDIOKIT_UNIT(unit);
    AUDIOKIT_OUT(target);
    // Both directions are searched, so the call works whichever of the two units feeds the other.
    // The loops run from the back so that an entry removed by Disconnect doesn't shift those still
    // to be visited.
    for (size_t i = unit.inputs.size(); i-- > 0;)
        if (unit.inputs[i]->input == target)
            Disconnect(unit.inputs[i]);
    for (size_t i = unit.outputs.size(); i-- > 0;)
        if (unit.outputs[i]->output == target)
            Disconnect(unit.outputs[i]);
    return kOk;
}

Result DSP::disconnectAll(bool inputs, bool outputs)
{
    AUDIOKIT_UNIT(unit);
    // Cutting the outputs of a group's head would silence everything behind it, so the head is
    // taken out of the chain instead. On this path the value of inputs plays no part.
    if (unit.kind == Unit::Kind::kUser && unit.group && unit.group->head == &unit && outputs)
    {
        RemoveFromChain(&unit);
        return kOk;
    }
    DisconnectAll(&unit, inputs, outputs);
    return kOk;
}

Result DSP::remove()
{
    AUDIOKIT_UNIT(unit);
    if (unit.kind != Unit::Kind::kUser)
        return kErrInvalidParam;
    RemoveFromChain(&unit);
    return kOk;
}

Result DSP::getNumInputs(int* count)
{
    AUDIOKIT_UNIT(unit);
    AUDIOKIT_OUT(count);
    *count = int(unit.inputs.size());
    return kOk;
}

Result DSP::getNumOutputs(int* count)
{
    AUDIOKIT_UNIT(unit);
    AUDIOKIT_OUT(count);
    *count = int(unit.outputs.size());
    return kOk;
}

Result DSP::getInput(int index, DSP** input, DSPConnection** connection)
{
    AUDIOKIT_UNIT(unit);
    // The negative test comes first, because the cast to size_t would turn -1 into a huge index.
    // Either out pointer may be null when the caller wants just the other.
    if (index < 0 || size_t(index) >= unit.inputs.size())
        return kErrInvalidParam;
    if (input)
        *input = unit.inputs[size_t(index)]->input;
    if (connection)
        *connection = unit.inputs[size_t(index)];
    return kOk;
}

Result DSP::getOutput(int index, DSP** output, DSPConnection** connection)
{
    AUDIOKIT_UNIT(unit);
    if (index < 0 || size_t(index) >= unit.outputs.size())
        return kErrInvalidParam;
    if (output)
        *output = unit.outputs[size_t(index)]->output;
    if (connection)
        *connection = unit.outputs[size_t(index)];
    return kOk;
}

Result DSP::setActive(bool active)
{
    AUDIOKIT_UNIT(unit);
    unit.active = active;
    return kOk;
}

Result DSP::getActive(bool* active)
{
    AUDIOKIT_UNIT(unit);
    AUDIOKIT_OUT(active);
    *active = unit.active;
    return kOk;
}

Result DSP::setBypass(bool bypass)
{
    AUDIOKIT_UNIT(unit);
    unit.bypass = bypass;
    return kOk;
}

Result DSP::getBypass(bool* bypass)
{
    AUDIOKIT_UNIT(unit);
    AUDIOKIT_OUT(bypass);
    *bypass = unit.bypass;
    return kOk;
}

Result DSP::setParameter(int index, float value)
{
    AUDIOKIT_UNIT(unit);
    // A unit without a setter refuses every index, even one below numParameters.
    if (index < 0 || index >= unit.description.numParameters || !unit.description.setParameter)
        return kErrInvalidParam;
    // The kit's own effects check their ranges themselves; a caller's unit never sees a NaN.
    if (std::isnan(value) && !unit.builtInEffect)
        return kErrInvalidFloat;
    // The callback runs with the system's lock still held.
    return unit.description.setParameter(&unit.state, index, value);
}

Result DSP::getParameter(int index, float* value, char* valueText, int valueTextLength)
{
    AUDIOKIT_UNIT(unit);
    if (index < 0 || index >= unit.description.numParameters || !unit.description.getParameter)
        return kErrInvalidParam;
    // The callback writes its text here, not into the caller's buffer, whose length it isn't told.
    // The copy below cuts it to fit: a valueTextLength of 5 gives at most 4 characters and the
    // closing zero.
    char text[32] = {};
    const Result result = unit.description.getParameter(&unit.state, index, value, text);
    if (valueText && valueTextLength > 0)
    {
        std::strncpy(valueText, text, size_t(valueTextLength) - 1);
        valueText[valueTextLength - 1] = 0;
    }
    return result;
}

Result DSP::getParameterInfo(int index, const DSPParameterDescription** description)
{
    AUDIOKIT_UNIT(unit);
    AUDIOKIT_OUT(description);
    // A valid index gives kOk even when the unit has no parameter table, so callers must test the
    // description for null.
    if (index < 0 || index >= unit.description.numParameters)
        return kErrInvalidParam;
    *description = unit.description.parameters != nullptr ? &unit.description.parameters[index] : nullptr;
    return kOk;
}

Result DSP::getNumParameters(int* count)
{
    AUDIOKIT_UNIT(unit);
    AUDIOKIT_OUT(count);
    *count = unit.description.numParameters;
    return kOk;
}

Result DSP::getInfo(char* name, unsigned* version, int* channels, int* configWidth, int* configHeight)
{
    AUDIOKIT_UNIT(unit);
    if (name)
        std::memcpy(name, unit.name, sizeof(unit.name)); // callers pass 32 bytes
    if (version)
        *version = unit.description.version;
    // A description with 0 channels follows the system's output channel count.
    if (channels)
        *channels = unit.description.channels != 0 ? unit.description.channels : unit.system->outputChannels;
    if (configWidth)
        *configWidth = 0;
    if (configHeight)
        *configHeight = 0;
    return kOk;
}

Result DSP::setUserData(void* userData)
{
    AUDIOKIT_UNIT(unit);
    unit.userData = userData;
    return kOk;
}

Result DSP::getUserData(void** userData)
{
    AUDIOKIT_UNIT(unit);
    AUDIOKIT_OUT(userData);
    *userData = unit.userData;
    return kOk;
}

Result DSPConnection::setMix(float mix)
{
    ConnectionImpl& connection = *static_cast<ConnectionImpl*>(this);
    std::lock_guard guard(connection.output->system->lock);
    // Written as a negated comparison so that NaN is refused along with negative values; mix < 0
    // would let it through. There is no upper limit, so a mix above 1 amplifies.
    if (!(mix >= 0))
        return kErrInvalidParam;
    connection.mix = mix;
    return kOk;
}

Result DSPConnection::getMix(float* mix)
{
    ConnectionImpl& connection = *static_cast<ConnectionImpl*>(this);
    std::lock_guard guard(connection.output->system->lock);
    AUDIOKIT_OUT(mix);
    *mix = connection.mix;
    return kOk;
}

Result DSPConnection::getInputUnit(DSP** unit)
{
    ConnectionImpl& connection = *static_cast<ConnectionImpl*>(this);
    AUDIOKIT_OUT(unit);
    *unit = connection.input;
    return kOk;
}

Result DSPConnection::getOutputUnit(DSP** unit)
{
    ConnectionImpl& connection = *static_cast<ConnectionImpl*>(this);
    AUDIOKIT_OUT(unit);
    *unit = connection.output;
    return kOk;
}
