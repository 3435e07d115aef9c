#pragma once
// Libraries the program opens when a feature first needs them rather than at start: linking
// them would load and relocate them (and the libraries they pull in) before the first window
// shows, although nothing of them runs that early.
#include <initializer_list>
#include <mutex>

namespace platform {

// A function of an opened library: its exported name and the pointer that receives it.
struct LibraryFunction {
  const char* name;
  void* pointer;                             // the address of a function pointer
  void (*store)(void* pointer, void* symbol);
};

// Binds the function pointer `pointer` to the exported function `name`.
template <typename Function>
LibraryFunction Bind(const char* name, Function*& pointer) {
  return {name, &pointer, [](void* target, void* symbol) {
            *static_cast<Function**>(target) = reinterpret_cast<Function*>(symbol);
          }};
}

// Opens `soname` and binds every function. False, with every pointer null and the library
// closed again, when it cannot be opened or lacks one of them: the feature then acts as when
// its service is absent. An opened library stays open until the process ends.
bool OpenLibraryFunctions(const char* soname, std::initializer_list<LibraryFunction> functions);

// The functions of one library, opened on the first call from any thread: `open(functions)`
// binds them (OpenLibraryFunctions) and says whether it succeeded. Null when it did not.
template <typename Functions, typename Open>
const Functions* OpenOnce(Open open) {
  static Functions functions;
  static bool usable = false;
  static std::once_flag once;
  std::call_once(once, [&] { usable = open(functions); });
  return usable ? &functions : nullptr;
}

}  // namespace platform
