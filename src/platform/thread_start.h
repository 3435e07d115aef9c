#pragma once
// The one place the program starts a system thread. The system may refuse a thread (a process
// or thread limit reached, no memory for its stack): the caller is told and goes on without it.
#include <functional>
#include <thread>

namespace platform {

// A thread running `routine`; an empty one (not joinable) when the system refused to start it.
std::thread TryStartThread(std::function<void()> routine);

// A seam for tests: while set, every start is refused as the system refuses one. The program
// never sets it, and then a start costs one atomic load more.
void RefuseThreadStarts(bool refuse);

}  // namespace platform
