/*
 * Opens a shared library with dlopen and binds the listed functions by name.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace platform {

bool OpenLibraryFunctions(const char* soname, std::initializer_list<LibraryFunction> functions) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  for (const LibraryFunction& function : functions) {
    void* symbol = dlsym(library, function.name);
    if (symbol == nullptr) {
      // On a missing symbol, resets every pointer, including ones already bound, before closing
      // the library.
      for (const LibraryFunction& bound : functions) bound.store(bound.pointer, nullptr);
      dlclose(library);
      return false;
    }
    function.store(function.pointer, symbol);
  }
  return true;
}

}  // namespace platform
