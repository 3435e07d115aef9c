// The platform asks for the toolkit, a layer above it: its view holds no kit folder.
// expect: kit/kit.h: No such file or directory
#include <kit/kit.h>
