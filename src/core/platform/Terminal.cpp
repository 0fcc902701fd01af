/*
 * Reports whether a descriptor refers to a terminal, using isatty.
 */
#include "core/platform/Terminal.h"

#include <unistd.h>

namespace vantorim::platform {

bool isTerminal(int fd) { return ::isatty(fd) == 1; }

}  // namespace vantorim::platform
