#pragma once
// Starting a program that outlives the call and is never waited for.
#include <vector>

#include "platform/basic_types.h"

namespace platform {
// Runs `file` with `arguments` (argv[0] is the file itself), in `working_folder` when it is not
// empty. The file, the arguments and the folder are handed to the system byte for byte. True
// once the program is running; false when it could not be started.
bool StartDetachedProcess(const Text& file, const std::vector<Text>& arguments,
                          const Text& working_folder);
}  // namespace platform
