// A subsystem reaches a Qt header through the system include folder: Qt's own includes then
// find nothing.
// expect: QtCore/qchar.h: No such file or directory
#include <qt6/QtCore/QString>
