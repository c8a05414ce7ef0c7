/*
 * Feeds the listener's position, motion and orientation to the audio kit and puts the filter units
 * of its game object into the manager's effects group. Enabling enters the listener in the
 * manager's lists, builds the chain and sends a first update; later updates come from either the
 * frame or the fixed step, depending on the mode. Adding a component to the game object builds the
 * chain again. Disabling leaves the units in place, and destruction gives up the claims on script
 * filters.
 */
#include "Runtime/Audio/AudioListener.h"

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioKitReport.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/BuiltInAudioFilters.h"
#include "Runtime/Audio/FilterUnits.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Time/TimeManager.h"
#include "Shims/AudioKit/ChannelGroup.h"
#include "Shims/AudioKit/DSP.h"
#include "Shims/AudioKit/System.h"

namespace
{
constexpr int32_t kListenerFixedStep = 1;
constexpr int32_t kListenerPerFrame = 2;

audiokit::Vector ListenerToKit(const Vector3f& v)
{
    return {v.x, v.y, v.z};
}

void AudioListenerOnDidAddComponent(Object* receiver, int, const MessageData&)
{
    // The callback is registered for the listener's type, which makes the cast valid. Applying
    // again brings in the unit of a filter added after the listener.
    static_cast<AudioListener*>(receiver)->ApplyFilters();
}
} // namespace

AudioListener::AudioListener(MemLabelIdentifier label) : Behaviour(label), m_WorldToLocalMatrix(Matrix4x4f::identity) {}

AudioListener::~AudioListener()
{
    m_ListenerNode.Unlink();
    m_LoadedNode.Unlink();
}

const TypeRecord* AudioListener::GetType() const
{
    return &TypeOf::AudioListener;
}

// A script filter the listener claimed is free again for a source of the game object.
void AudioListener::WillDestroyComponent()
{
    if (const GameObject* gameObject = GetGameObjectPtr())
    {
        // Clears just the claims that name this listener, so a filter claimed by another one keeps
        // its owner.
        for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
            if (auto* behaviour = dynamic_cast<NovaBehaviour*>(&gameObject->GetComponentAtIndex(i)))
                if (AudioCustomFilter* customFilter = behaviour->GetAudioCustomFilter();
                    customFilter != nullptr && customFilter->m_Listener == this)
                    customFilter->m_Listener = nullptr;
    }
    Behaviour::WillDestroyComponent();
}

void AudioListener::AddToManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    // Taking the current position first makes the velocity of the DoUpdate below zero; otherwise a
    // move made while disabled would count as one huge step.
    if (const Transform* transform = GetGameObject().QueryTransform())
        m_Position = transform->GetPosition();
    m_ListenerNode.Unlink();
    manager->AddListener(*this);
    // Disabling unlinks the other node only, so a listener enabled again is usually still in this
    // list and must not be added twice.
    if (!m_LoadedNode.IsInList())
        manager->AddLoadedListener(*this);
    ApplyFilters();
    DoUpdate();
}

// The filter units stay where ApplyFilters put them.
void AudioListener::RemoveFromManager()
{
    m_ListenerNode.Unlink();
}

void AudioListener::DecideUpdateMode()
{
    // Zero means undecided. Once a mode is chosen it is kept, so the choice is not repeated on
    // later updates.
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
}

void AudioListener::Update()
{
    DecideUpdateMode();
    if (m_VelocityUpdateMode == kListenerPerFrame)
        DoUpdate();
}

void AudioListener::FixedUpdate()
{
    DecideUpdateMode();
    if (m_VelocityUpdateMode == kListenerFixedStep)
        DoUpdate();
}

void AudioListener::DoUpdate()
{
    const GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (transform == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    m_WorldToLocalMatrix = transform->GetWorldToLocalMatrix();
    const TimeManager* time = GetTimeManagerPtr();
    // Distance since the last update times the inverse time step: 0.5 units at 50 steps per second
    // give 25 units per second. Without a time manager the velocity is zero.
    m_Velocity = (position - m_Position) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
    const Vector3f up = NormalizeSafe(transform->TransformDirection(Vector3f(0.0f, 1.0f, 0.0f)));
    const Vector3f forward = NormalizeSafe(transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)));
    const AudioManager* manager = GetAudioManagerPtr();
    if (audiokit::System* system = manager != nullptr ? manager->GetFMODSystem() : nullptr)
    {
        const audiokit::Vector kitPosition = ListenerToKit(position), kitVelocity = ListenerToKit(m_Velocity);
        const audiokit::Vector kitForward = ListenerToKit(forward), kitUp = ListenerToKit(up);
        system->set3DListenerAttributes(0, &kitPosition, &kitVelocity, &kitForward, &kitUp);
    }
    // Stored after the velocity is computed from the old value, and also when there is no kit
    // system, so that a system appearing later does not see a jump.
    m_Position = position;
    auto* lowPass = static_cast<AudioLowPassFilter*>(gameObject->QueryComponentByType(&TypeOf::AudioLowPassFilter));
    // A source can follow the curve over distance, but here the first key's value alone sets the
    // cutoff. The key count is tested first because GetKey(0) needs a key.
    if (lowPass != nullptr && lowPass->GetDSP() != nullptr && lowPass->GetLowpassLevelCustomCurve().GetKeyCount() > 0)
        lowPass->ApplyCutoff(AudioLowPassFilter::CutoffForLevel(lowPass->GetLowpassLevelCustomCurve().GetKey(0).value));
}

void AudioListener::ApplyFilters()
{
    const AudioManager* manager = GetAudioManagerPtr();
    audiokit::ChannelGroup* group = manager != nullptr ? manager->GetChannelGroup_FX_IgnoreVolume() : nullptr;
    const GameObject* gameObject = GetGameObjectPtr();
    if (group == nullptr || gameObject == nullptr)
        return;
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Vanto::Component& component = gameObject->GetComponentAtIndex(i);
        // A disabled filter's unit is placed as well; its bypass keeps it from processing, so
        // enabling needs no change to the chain.
        audiokit::DSP* dsp = FilterUnitOf(component, true);
        if (dsp == nullptr)
            continue;
        // Built-in units carry no user data; a script filter's unit carries its filter.
        AudioCustomFilter* customFilter =
            dynamic_cast<NovaBehaviour*>(&component) != nullptr ? AudioCustomFilter::OfUnit(dsp) : nullptr;
        if (customFilter != nullptr)
        {
            if (customFilter->m_PlayingSource != nullptr)
            {
                WarningStringObject(Format("The script filter of %s is already used by an AudioSource; the "
                                           "listener skips it.",
                                           gameObject->GetName())
                                        .c_str(),
                                    GetInstanceID());
                continue;
            }
            // Marks the claim that WillDestroyComponent later looks for and clears.
            customFilter->m_Listener = this;
        }
        // This method runs repeatedly and the unit may already sit in a chain, so it is taken out
        // before being added. Each one goes in at index 0, so units of components A, B and C end
        // up in the order C, B, A.
        AUDIOKIT_REPORT(kAudioListenerSourcePath, dsp->remove());
        AUDIOKIT_REPORT(kAudioListenerSourcePath, group->addDSP(dsp, 0));
    }
}

void AudioListener::Cleanup()
{
    // Works on the whole game object, so filter units go whether or not this listener placed them.
    if (const GameObject* gameObject = GetGameObjectPtr())
        ReleaseFilterUnits(*gameObject);
}

template <class TransferFunction> void AudioListener::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(AudioListener);

void AudioListener::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(&TypeOf::AudioListener, kOnDidAddComponent,
                                                &AudioListenerOnDidAddComponent, nullptr);
}

VANTO_REGISTER_CLASS_WITH_CALLBACKS(AudioListener, AudioListener, &AudioListener::InitializeClass, nullptr);
