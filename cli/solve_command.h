#pragma once

#include "platform/command_line/command_line.h"

#include <ostream>

namespace kradin {

// kradin-puzzle solve PUZZLE.kdp SAVE [--count]: the slides that finish the saved game, one
// "SIDE DIRECTION" a line (the side's grid the slide is made in, where the space moves), or with
// --count the lines "slides N" and "lower_bound L".
int RunSolve(const ParsedCommandLine& parsed, std::ostream& out, std::ostream& err);

} // namespace kradin
