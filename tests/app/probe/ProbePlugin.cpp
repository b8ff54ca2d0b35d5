/*
 * A test plug-in that records each step it takes into the shared probe list, prefixed with its
 * PROBE_NAME so tests can tell the copies apart. initialize leaves traces in the host (a tab, an
 * open handler, a scene event callback, a helper owned by the main window, a connection), and the
 * destructors of the page and helper record when the host removes them.
 */
#include "ProbePlugin.h"

#include <QStringList>
#include <QTabWidget>

#include "ZovTestProbe.h"

namespace
{
const std::string NAME = PROBE_NAME;

void record(const std::string& what)
{
    zovTestProbeRecord(NAME + " " + what);
}

// A page whose code lives in this library.
class ProbePage : public QWidget
{
public:
    ~ProbePage() override { record("page gone"); }
};

Scenelet* openProbe(const char* fileName, void*, std::string& error)
{
    record(std::string("open ") + fileName);
    // Returns no object and sets an error naming this copy, so a test sees that the handler was
    // reached and that the open failed.
    error = NAME + " opens nothing";
    return nullptr;
}

void sceneEvent(const SoEvent*, std::vector<void*>*)
{
    record("scene event");
}
}

ProbePlugin::ProbePlugin()
{
    record("construct");
}

ProbePlugin::~ProbePlugin()
{
    record("destroy");
}

bool ProbePlugin::initialize(ZovMainWidget* mainWidget)
{
    record("initialize");
    ZovApplicationInterface* host = ZovHost::application(mainWidget);
    host->getPluginTabWidget()->addTab(new ProbePage, QString::fromStdString(NAME));
    // A failed registration is recorded rather than failing initialize, so loading goes on and the
    // test can see the failure.
    if (!host->registerOpenCallback(openProbe, QStringList(QString::fromStdString(NAME + " (*.probe)")),
                                    std::vector<void*>(1, nullptr)))
        record("register failed");
    host->setSceneEventCallback(sceneEvent, std::vector<void*>());
    // Not deleted here: its parent is the main window's object, which deletes it and so records
    // "helper gone".
    new ProbeHelper(ZovHost::object(mainWidget));
    connect(ZovHost::object(mainWidget), SIGNAL(objectDeleted(Scenelet*)), this, SLOT(objectDeleted(Scenelet*)));
    return true;
}

bool ProbePlugin::finalize()
{
    record("finalize");
    return true;
}

void ProbePlugin::objectDeleted(Scenelet*)
{
    record("objectDeleted");
}

ProbeHelper::ProbeHelper(QObject* parent) : QObject(parent)
{
}

ProbeHelper::~ProbeHelper()
{
    record("helper gone");
}
