/*
 * Runs a timer that swaps the image's sprite. Start fetches the range and the clock, SetDefinition
 * seeds the generator and shows the first picture, and Update adds frame time until the interval
 * is passed and NextPicture draws again. Start has to come before SetDefinition, since NextPicture
 * does nothing without a range.
 */
#include "Game/UI/War/OperationPictureImage.h"

#include "Game/Diplomacy/Wars/RandomDelaySettings.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/ModuleSession.h"
#include "ScriptingAPI/Settings/Time.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
VantoEngine::RandomSequence OperationPictureImage::SeedFor(const WarOperationDefinition* value)
{
    // FNV-1a over the key's characters; xorshift needs a state that is not all zero.
    uint32_t hash = 2166136261u;
    if (value != nullptr && value->key != nullptr)
        for (int32_t i = 0; i < value->key->Length(); ++i)
            hash = (hash ^ value->key->Chars()[i]) * 16777619u;
    // The first word has its lowest bit set, so the state is not all zero even for a hash of 0.
    VantoEngine::RandomSequence seeded{hash | 1u, hash * 1812433253u + 1u, hash * 1566083941u + 2u, hash ^ 0x9E3779B9u};
    return seeded;
}

void OperationPictureImage::Start()
{
    const GameSession* session = GameSession::GetCurrent();
    WarManager* wars = GetSessionWarManager();
    intervalRange = VantoEngine::IsAlive(wars) ? wars->pictureInterval : nullptr;
    clock = session != nullptr ? session->GetClock() : nullptr;
}

void OperationPictureImage::SetDefinition(WarOperationDefinition* value)
{
    // After a change to null, NextPicture returns early and the image keeps its last sprite.
    if (value == definition)
        return;
    definition = value;
    generator = SeedFor(value);
    NextPicture();
}

void OperationPictureImage::NextPicture()
{
    if (definition == nullptr || intervalRange == nullptr)
        return;
    elapsed = 0.0f;
    // The interval is drawn before the picture from the same generator; swapping the two would
    // change each operation's sequence.
    interval = intervalRange->Draw(generator);
    VantoEngine::Object* picture = definition->PickRandomPicture(generator);
    if (picture != nullptr && VantoEngine::IsAlive(image))
        image->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(picture));
}

void OperationPictureImage::Update()
{
    if (!VantoEngine::IsAlive(clock) || clock->IsPaused())
        return;
    elapsed += VantoEngine::Time::get_deltaTime();
    if (elapsed > interval)
        NextPicture();
}

SCRIPTRT_CLASS(OperationPictureImage, "Game.dll", "Game", "OperationPictureImage", VantoEngine::NovaBehaviour)
{
    using Self = OperationPictureImage;
    c.AddField("image", &Self::image);
    c.AddField("intervalRange", &Self::intervalRange, scriptrt::kFieldNotSerialized);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update");
}
} // namespace Game
