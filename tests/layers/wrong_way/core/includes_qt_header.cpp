// A subsystem asks for a Qt header by name: it is given no Qt include folder.
// expect: QString: No such file or directory
#include <QString>
