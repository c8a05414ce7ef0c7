#pragma once

// The order in which the session's managers tick each day, as a first new game has them join: the
// objectives, the world cycle and the council, the registry, the campaigns, the separatism manager, the
// secession chains, the goals and the world meter, then the wars' fronts (which join as the wars begin).
// Objects that outlive a game (the registry) or that a load put back joined the clock earlier than the
// managers made since; ticking elsewhere, they draw from the generator and re-rank in another order, and
// the game goes another way than a first new game (or the game that was saved) on the first day two of
// them meet. Main thread only.

namespace Game
{
class GameSession;

// Each of them moves to the end of its group at the next day, in that order (moves queued earlier and not
// yet made are forgotten: their objects are gone or set up again).
void RejoinInNewGameOrder(GameSession& session);
} // namespace Game
