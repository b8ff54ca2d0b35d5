/*
 * Prepares each window test with an empty probe event log. Builds plug-in folders from copies of
 * the built test plug-ins, or from plain text files that cannot load as libraries.
 */
#include "MainWidgetFixture.h"

#include <QDir>
#include <QFile>

#include "ZovTestProbe.h"

void MainWidgetFixture::SetUp()
{
    ShellWindowFixture::SetUp();
    zovTestProbeEvents().clear();
}

QString MainWidgetFixture::makePluginFolder(const std::vector<std::pair<QString, QString>>& plugins)
{
    const QString folder = tempDir.path() + "/plugins";
    QDir().mkpath(folder);
    for (const auto& plugin : plugins)
    {
        const QString target = folder + "/" + plugin.second;
        // An empty source name stands for a file that is not a library at all.
        if (plugin.first.isEmpty())
        {
            QFile text(target);
            text.open(QIODevice::WriteOnly);
            text.write("this is no library\n");
        }
        else
        {
            QFile::copy(QString(ZOV_TEST_PLUGIN_DIR) + "/" + plugin.first, target);
        }
    }
    return folder;
}
