#include "Engine.h"

namespace murmel
{

// The vowel analysis is built separately; until then a hop leaves it alone.
void Engine::vowelHop (int32_t, EventList&) noexcept {}

void Engine::prepareVowels() {}

} // namespace murmel
