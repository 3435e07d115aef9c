// A subsystem declares a Qt function itself and calls it.
// expect: core calls qstrcmp(char const*, char const*): Qt's, and src/layers.txt does not mark core qt
int qstrcmp(const char* str1, const char* str2);

namespace core {
bool SameName(const char* a, const char* b) { return qstrcmp(a, b) == 0; }
}  // namespace core
