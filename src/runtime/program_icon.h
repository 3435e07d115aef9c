#pragma once
// The program's icon: the desktop entry's picture, which every window shows in task bars and
// window switchers.
#include <QIcon>

namespace runtime {
QIcon ProgramIcon();
}  // namespace runtime
