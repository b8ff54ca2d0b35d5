// Opening through the handlers that plug-ins register, saving through the objects.

#include "ZovMainWidget.h"

#include <iostream>

#include <QFileInfo>
#include <QImage>
#include <QStatusBar>

#include "ZovExaminerViewer.h"
#include "ZovFileFilter.h"

namespace
{
const char* const NO_HANDLER_MESSAGE = "Found no handler to load ";
}

bool ZovMainWidget::registerOpenCallback(OpenCallback callback, QStringList nameFilters,
                                         std::vector<void*> userData)
{
    if (!callback || nameFilters.size() != static_cast<int>(userData.size()))
        return false;
    for (int i = 0; i < nameFilters.size(); ++i)
    {
        if (openCallbacks.count(nameFilters[i]))
        {
            std::cerr << "ZovMainWidget: ERROR -- passed filter already exists. Skipping current filter and "
                         "corresponding callback."
                      << std::endl;
            continue;
        }
        openCallbacks[nameFilters[i]] = callback;
        openUserData[nameFilters[i]] = userData[i];
    }
    return true;
}

Scenelet* ZovMainWidget::openFile(QString fileName, QString filter)
{
    auto handler = openCallbacks.find(filter);
    if (handler == openCallbacks.end())
    {
        std::cerr << NO_HANDLER_MESSAGE << fileName.toStdString() << std::endl;
        return nullptr;
    }
    std::string error;
    Scenelet* object = handler->second(fileName.toLatin1().constData(), openUserData[filter], error);
    if (object)
        return object;
    if (error.empty())
        error = "Opening that file failed. Unfortunately, the registered open handler did not return any "
                "further error message.";
    warn(tr("File Open Error"), QString::fromStdString(error));
    return nullptr;
}

void ZovMainWidget::openCommandLine(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        const QString name = QString::fromLocal8Bit(argv[i]);
        bool handled = false;
        for (const auto& handler : openCallbacks)
        {
            if (!ZovFileFilter::matches(handler.first, name))
                continue;
            handled = true;
            std::string error;
            Scenelet* object = handler.second(name.toLatin1().constData(), openUserData[handler.first], error);
            if (object)
                appendObject(object, QFileInfo(name).fileName());
            else
                warn(tr("File Open Error"), QString::fromStdString(error));
            break;
        }
        if (!handled)
            std::cerr << NO_HANDLER_MESSAGE << name.toStdString() << std::endl;
    }
    viewer->viewAll(objectRoot);
}

void ZovMainWidget::open()
{
}

void ZovMainWidget::saveAs()
{
}

void ZovMainWidget::saveSelected()
{
}

void ZovMainWidget::saveScreenShot()
{
}

void ZovMainWidget::writeScreenShot(const QString& fileName)
{
}
