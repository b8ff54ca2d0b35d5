// The plug-in host: every library in the plug-in folder is loaded and its root object,
// when it implements ZovPluginInterface, is initialised with the main window.

#include "ZovMainWidget.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDockWidget>
#include <QPluginLoader>
#include <QStringList>
#include <QTabWidget>

#include <algorithm>

#include "ZovLibraryObjects.h"
#include "ZovPluginInterface.h"

namespace
{
// The platform's suffix of shared libraries.
const char* const PLUGIN_PATTERN = "*.so";
}

QString ZovMainWidget::pluginFolder()
{
    return QCoreApplication::applicationDirPath() + "/plugins";
}

const std::vector<ZovPluginInterface*>& ZovMainWidget::loadedPlugins() const
{
    return plugins;
}

void ZovMainWidget::loadPlugins()
{
    loadPluginsFrom(pluginFolder());
}

void ZovMainWidget::reloadPlugins()
{
    reloadPluginsFrom(pluginFolder());
}

void ZovMainWidget::loadPluginsFrom(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists())
    {
        warn(tr("Add Plugins"), tr("Plugins directory not found"));
        pluginsDock->setEnabled(false);
        return;
    }

    const QStringList fileNames =
        dir.entryList(QStringList() << PLUGIN_PATTERN, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& fileName : fileNames)
    {
        QPluginLoader* loader = new QPluginLoader(dir.absoluteFilePath(fileName));
        loader->setLoadHints(QLibrary::ExportExternalSymbolsHint);
        QObject* root = loader->instance();
        if (!root)
        {
            const QString error = loader->errorString();
            if (loader->isLoaded())
                pluginLoaders.push_back(loader);
            else
                delete loader;
            warn(tr("Add Plugins"), error);
            continue;
        }
        pluginLoaders.push_back(loader);
        // Other kinds of toolkit plug-ins stay loaded but are not taken up.
        ZovPluginInterface* plugin = qobject_cast<ZovPluginInterface*>(root);
        // A library loaded again hands out the same object: it is taken up once,
        // or it would be initialised twice and deleted twice.
        if (plugin && std::find(plugins.begin(), plugins.end(), plugin) == plugins.end())
        {
            plugin->initialize(this);
            plugins.push_back(plugin);
        }
    }
    pluginsDock->setEnabled(!plugins.empty());
}

void ZovMainWidget::reloadPluginsFrom(const QString& folder)
{
    // While the plug-ins still exist, so that they hear of every deleted object.
    deleteAllObj();
    pluginVector->clear();
    deletePlugins();
    dropPluginRegistrations();
    unloadPluginLibraries();
    loadPluginsFrom(folder);
}

void ZovMainWidget::deletePlugins()
{
    // Emptied first, so that a second close or a reload deletes nothing twice.
    std::vector<ZovPluginInterface*> taken;
    taken.swap(plugins);
    for (ZovPluginInterface* plugin : taken)
        delete plugin;
}

void ZovMainWidget::dropPluginRegistrations()
{
    // Everything the old plug-ins left with the window would point into libraries
    // that are about to be unloaded; their successors register afresh.
    openCallbacks.clear();
    openUserData.clear();
    clearSceneEventCallback();
    while (pluginTabWidget->count() > 0)
    {
        QWidget* page = pluginTabWidget->widget(0);
        pluginTabWidget->removeTab(0);
        delete page;
    }
    // Plug-ins add pages to the preferences dialog; it is built again on the next opening.
    delete preferencesDialog;
    preferencesDialog = nullptr;
    for (QLineEdit*& edit : bindingEdits)
        edit = nullptr;

    QStringList libraries;
    for (QPluginLoader* loader : pluginLoaders)
        libraries << loader->fileName();
    QList<QObject*> roots;
    roots << this;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != this)
            roots << widget;
    ZovLibraryObjects::deleteObjectsOfLibraries(roots, libraries);
}

void ZovMainWidget::unloadPluginLibraries()
{
    for (QPluginLoader* loader : pluginLoaders)
    {
        loader->unload();
        delete loader;
    }
    pluginLoaders.clear();
}
