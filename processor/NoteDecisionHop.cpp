#include "Engine.h"

namespace murmel
{

// The note decision, bend, statistics and note engine are built separately;
// until then a hop makes no notes.
void Engine::decideNoteHop (int32_t, EventList&) noexcept {}

void Engine::sprinkleAndEnvelopeHop (int32_t, EventList&) noexcept {}

void Engine::releaseAll (int32_t, EventList&) noexcept {}

void Engine::prepareNoteDecision() {}

} // namespace murmel
