#include "Engine.h"

namespace murmel
{

// The running key estimate is built separately; until then a hop leaves it alone.
void Engine::liveKeyHop() noexcept {}

void Engine::prepareLiveKey() {}

} // namespace murmel
