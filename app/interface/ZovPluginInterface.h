#ifndef ZOV_PLUGIN_INTERFACE_H
#define ZOV_PLUGIN_INTERFACE_H

#include <QtPlugin>

#include "ZovHost.h"

class ZovMainWidget;

// Implemented by the root object of every plug-in library. The host deletes plug-in
// objects through the destructor and never calls finalize.
class ZovPluginInterface
{
public:
    virtual ~ZovPluginInterface() {}
    // Called once after the library was loaded; the result is not used by the host.
    virtual bool initialize(ZovMainWidget* mainWidget) = 0;
    virtual bool finalize() = 0;
};

#define ZovPluginInterface_iid "org.orvanta.zov.ZovPluginInterface/1.0"
Q_DECLARE_INTERFACE(ZovPluginInterface, ZovPluginInterface_iid)

#endif
