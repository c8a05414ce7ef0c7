#pragma once

#include "Shims/AudioKit/Types.h"

class GameObject;
namespace Vanto
{
class Component;
}

// The filter units a source or listener puts into its chain: those of the built-in filter components
// and of the script behaviours with OnAudioFilterRead on its game object. Main thread only.

// The component's unit, made when missing if `create`; null for any other component.
audiokit::DSP* FilterUnitOf(Vanto::Component& component, bool create);

// Releases the unit of every filter component and script filter of the game object.
void ReleaseFilterUnits(const GameObject& gameObject);
