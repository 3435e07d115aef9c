/*
 * Binds ALSA's error-handler setter from libasound.so.2 on first use and points it at a handler
 * that drops every message.
 */
#include "platform/alsa_library.h"

#include "platform/shared_library.h"

namespace platform {
namespace {

// Ignores all its arguments, the variadic ones too.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

const AlsaLibrary* LoadAlsaLibrary() {
  return OpenOnce<AlsaLibrary>([](AlsaLibrary& library) {
    return OpenLibraryFunctions("libasound.so.2",
                                {Bind("snd_lib_error_set_handler", library.lib_error_set_handler)});
  });
}

void SilenceAlsaErrors() {
  if (const AlsaLibrary* alsa = LoadAlsaLibrary()) alsa->lib_error_set_handler(&IgnoreAlsaError);
}

}  // namespace platform
