#ifndef PROBE_PLUGIN_H
#define PROBE_PLUGIN_H

#include <QObject>

#include "ZovPluginInterface.h"

class Scenelet;

// A plug-in that leaves every kind of trace in the host a real one leaves: a tab page,
// an open handler, the scene event hook, a helper object owned by the main window and a
// connection to objectDeleted. Its name (PROBE_NAME) tells the copies apart.
class ProbePlugin : public QObject, public ZovPluginInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZovPluginInterface_iid)
    Q_INTERFACES(ZovPluginInterface)

public:
    ProbePlugin();
    ~ProbePlugin() override;
    bool initialize(ZovMainWidget* mainWidget) override;
    bool finalize() override;

private slots:
    void objectDeleted(Scenelet* object);
};

// Owned by the main window; its class lives in the plug-in library.
class ProbeHelper : public QObject
{
    Q_OBJECT

public:
    explicit ProbeHelper(QObject* parent);
    ~ProbeHelper() override;
};

#endif
