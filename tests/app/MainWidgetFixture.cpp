#include "MainWidgetFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "CoinRuntime.h"
#include "Scenelet.h"
#include "ZovTestProbe.h"

void MainWidgetFixture::SetUpTestSuite()
{
    static int argc = 1;
    static char name[] = "zov_main_widget_test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    // Settings go to a test location, never to the user's store.
    QStandardPaths::setTestModeEnabled(true);
    CoinRuntime::init();
    Scenelet::initClass();
}

void MainWidgetFixture::SetUp()
{
    ZovMainWidget::setWarningHandler(
        [this](QWidget*, const QString& title, const QString& text) { warnings.emplace_back(title, text); });
    static char program[] = "zov";
    char* argv[] = {program, nullptr};
    window.reset(new ZovMainWidget(1, argv));
    // The test binary has no plug-in folder beside it; that warning is not under test.
    warnings.clear();
    zovTestProbeEvents().clear();
}

void MainWidgetFixture::TearDown()
{
    window.reset();
    ZovMainWidget::resetWarningHandler();
}

QString MainWidgetFixture::makePluginFolder(const std::vector<std::pair<QString, QString>>& plugins)
{
    const QString folder = tempDir.path() + "/plugins";
    QDir().mkpath(folder);
    for (const auto& plugin : plugins)
    {
        const QString target = folder + "/" + plugin.second;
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
