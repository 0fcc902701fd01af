#pragma once
// Whether an output goes to a terminal (for progress lines drawn in place).

namespace vantorim::platform {

// Whether the descriptor (1 standard output, 2 standard error) is a terminal.
bool isTerminal(int fd);
inline bool standardErrorIsTerminal() { return isTerminal(2); }

}  // namespace vantorim::platform
