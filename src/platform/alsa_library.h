#pragma once
// The ALSA library, which libcanberra plays through where no sound server runs. Opened with the
// first message beep (shared_library.h says why); the two declarations below are all the program
// needs of it, so its development headers are not required to build.
namespace platform {

// ALSA reports its errors through this handler (snd_lib_error_handler_t).
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);

struct AlsaLibrary {
  int (*lib_error_set_handler)(AlsaErrorHandler handler) = nullptr;
};

// Opens the library on the first call, from any thread; null when it is missing.
const AlsaLibrary* LoadAlsaLibrary();

// Where neither a sound server nor a sound card answers, ALSA writes eight error lines on stderr
// for every sound libcanberra tries to play. A beep is best effort and its failure tells the user
// nothing: the library's messages are dropped. Which output plays a sound where one exists is
// unchanged.
void SilenceAlsaErrors();

}  // namespace platform
