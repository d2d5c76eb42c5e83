#pragma once

namespace kradin::test {

// Starts wx once for the whole test program, under `programName`; false when there is no
// display to start it on (and on every later call then too).
bool StartWxOnce(const char* programName);

} // namespace kradin::test
