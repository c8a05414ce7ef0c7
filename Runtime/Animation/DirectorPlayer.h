#pragma once

#include "Runtime/Objects/Behaviour.h"

// The behaviour that plays a graph of playables through the director; its stored fields are the
// behaviour's. The animator is the one kind of player here.
class DirectorPlayer : public Behaviour
{
public:
    explicit DirectorPlayer(MemLabelIdentifier label) : Behaviour(label) {}
    const TypeRecord* GetType() const override;

    VANTO_DECLARE_TRANSFERS;
};
