// Every public header of the Qt modules the program uses: what this compile reads besides the
// standard library is what a layer marked "qt" may read.
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
