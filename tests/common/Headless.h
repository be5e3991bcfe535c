#pragma once

namespace murmel::test
{

// True when the test process was started without a DISPLAY; it then draws
// off-screen only and never reaches an X server.
bool startedWithoutDisplay();

} // namespace murmel::test
