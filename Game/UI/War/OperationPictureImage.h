#pragma once

// A picture of a war operation that, while the game runs, changes to another of its pictures after a
// random interval from the war manager's range. The intervals and picks come from the image's own
// generator, seeded from the operation's key, so an open war screen never moves the game's generator
// and the same operation shows the same sequence; a paused clock stops the pictures.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Random.h"

namespace VantoEngine::UI
{
class Image;
}

namespace Game
{
class GameClock;
class RandomDelaySettings;
class WarOperationDefinition;

class OperationPictureImage : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(OperationPictureImage)
public:
    // Scene data.
    VantoEngine::UI::Image* image = nullptr;
    // State.
    // The war manager's delay between two pictures; none stops the changes.
    RandomDelaySettings* intervalRange = nullptr;
    GameClock* clock = nullptr;
    float interval = 1.0f;
    float elapsed = 0.0f;
    WarOperationDefinition* definition = nullptr;
    VantoEngine::RandomSequence generator{};

    // The war manager's range and the session's clock.
    void Start();
    WarOperationDefinition* GetDefinition() const { return definition; }
    // A new definition reseeds the generator and shows a picture at once; the same one changes nothing.
    void SetDefinition(WarOperationDefinition* value);
    void NextPicture();
    void Update();

    // The generator every image of the definition starts from.
    static VantoEngine::RandomSequence SeedFor(const WarOperationDefinition* value);
};
} // namespace Game
