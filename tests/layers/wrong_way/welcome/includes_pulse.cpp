// A subsystem includes the sound server's header, which lies in the system include folder.
// expect: welcome reads /usr/include/pulse/pulseaudio.h, which is not part of the standard library
#include <pulse/pulseaudio.h>
