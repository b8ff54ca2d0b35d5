#ifndef LINE_WRITING_PLUGIN_H
#define LINE_WRITING_PLUGIN_H

#include <QObject>

#include "ZovPluginInterface.h"

// A plug-in that writes one line to the standard output when zov initialises it,
// without flushing, as the exploration plug-in writes its progress.
class LineWritingPlugin : public QObject, public ZovPluginInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZovPluginInterface_iid)
    Q_INTERFACES(ZovPluginInterface)

public:
    bool initialize(ZovMainWidget* mainWidget) override;
    bool finalize() override;
};

#endif
