// The platform declares a toolkit function itself and calls it: it compiles, and would link into
// the program; the check of each library's undefined symbols finds it.
// expect: platform calls KitInitialize(): defined by kit, which is not below platform
int KitInitialize();

namespace platform {
int StartTheToolkitFromBelow() { return KitInitialize(); }
}  // namespace platform
