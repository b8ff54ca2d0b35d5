#ifndef ZOV_HOST_H
#define ZOV_HOST_H

#include <QObject>

#include "ZovApplicationInterface.h"

class ZovExaminerViewer;
class ZovMainWidget;

// How a plug-in reaches the main window it was given without linking the program:
// ZovMainWidget derives from QMainWindow first, so its address is that of its QObject;
// the interface then comes from the meta-object system.
namespace ZovHost
{
// The main window as a QObject, for connecting to its signals by name.
inline QObject* object(ZovMainWidget* mainWidget)
{
    return reinterpret_cast<QObject*>(mainWidget);
}

// The viewer as a QObject, for calling its slots by name: it derives from a QWidget
// first as well.
inline QObject* object(ZovExaminerViewer* viewer)
{
    return reinterpret_cast<QObject*>(viewer);
}

// The main window's ZovApplicationInterface; null for a null window.
inline ZovApplicationInterface* application(ZovMainWidget* mainWidget)
{
    return qobject_cast<ZovApplicationInterface*>(object(mainWidget));
}
}

#endif
