/* Loaded in front of the program (LD_PRELOAD): every connection made through the linked libxcb,
 * that is Qt's, goes to a display where no server runs. The program's own start-up check opens
 * libxcb itself and still reaches the real server, as when a server drops Qt's connection just
 * after the check passed. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <xcb/xcb.h>

xcb_connection_t* xcb_connect(const char* name, int* screen) {
  (void)name;
  xcb_connection_t* (*next)(const char*, int*) =
      (xcb_connection_t * (*)(const char*, int*)) dlsym(RTLD_NEXT, "xcb_connect");
  return next(":4093", screen);
}
