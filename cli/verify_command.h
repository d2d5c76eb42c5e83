#pragma once

#include "platform/command_line/command_line.h"

#include <ostream>

namespace kradin {

// kradin-puzzle verify REPLAY PUZZLE.kdp: plays the replay on the puzzle's model from its
// shuffle; "valid" and 0 when its slides end in the solved box, else 1 with the reason.
int RunVerify(const ParsedCommandLine& parsed, std::ostream& out, std::ostream& err);

} // namespace kradin
