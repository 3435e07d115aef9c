#include "main_window/main_window.h"
#include "platform/shell.h"

// Ends the process at once: no clean-up runs and nothing is saved.
void TerminateSelf(int code) { platform::EndProcessNow(code); }
