// Opening through the handlers that plug-ins register, saving through the objects,
// and screenshots of the viewer.

#include "ZovMainWidget.h"

#include <iostream>

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QStatusBar>
#include <QTreeWidgetItem>

#include "ZovExaminerViewer.h"
#include "ZovFileFilter.h"
#include "ZovImageFile.h"
#include "ZovSaveDialog.h"
#include "ZovSaveNames.h"

namespace
{
const char* const NO_HANDLER_MESSAGE = "Found no handler to load ";
// Settings key for the last chosen name filter. The open dialog and the save-as dialog both read
// and write it, so either one preselects the filter last used in the other.
const char* const NAME_FILTER_KEY = "filedialog_name_filter";

// Shown by the open dialog and openFile when a handler fails without saying why.
std::string fallbackOpenError()
{
    return "Opening that file failed. Unfortunately, the registered open handler did not return any "
           "further error message.";
}

// The text of the "File Open Error" box: the error text, then the file it is about, so
// that a box among several opened files says which one failed.
QString openErrorText(const std::string& error, const QString& fileName)
{
    // With an empty error only the file name is shown. For example, error "bad header" and name
    // "a.dat" give "bad header", a line break, then "a.dat".
    const QString text = QString::fromStdString(error);
    return text.isEmpty() ? fileName : text + "\n" + fileName;
}

// Converts in order, so index i of the result still lines up with index i of the formats vector
// passed alongside it in saveAs.
QStringList toQStringList(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list << QString::fromStdString(text);
    return list;
}

QString storedNameFilter()
{
    // Read anew from the settings store on every call; an unset key yields an empty QString.
    return QSettings("Orvanta", "ZOV").value(NAME_FILTER_KEY).toString();
}

void storeNameFilter(const QString& filter)
{
    QSettings("Orvanta", "ZOV").setValue(NAME_FILTER_KEY, filter);
}
}

// Registers one handler under several filters, pairing nameFilters[i] with userData[i]. Two
// filters with one user-data pointer return false and register nothing. A filter that is already
// registered keeps its first handler and user data, and the call still returns true.
bool ZovMainWidget::registerOpenCallback(OpenCallback callback, QStringList nameFilters,
                                         std::vector<void*> userData)
{
    // A null handler would be called at the next open of one of its filters.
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
        // Both maps are keyed by the same filter text and are filled together, which
        // callOpenHandler relies on when it looks up both.
        openCallbacks[nameFilters[i]] = callback;
        openUserData[nameFilters[i]] = userData[i];
    }
    return true;
}

Scenelet* ZovMainWidget::callOpenHandler(const QString& filter, const QString& fileName, std::string& error)
{
    // Precondition: filter is registered. The handler iterator is dereferenced without an end
    // check, while missing user data falls back to nullptr.
    const auto handler = openCallbacks.find(filter);
    const auto userData = openUserData.find(filter);
    // Cleared first, so a handler that leaves it untouched is seen as giving no reason.
    error.clear();
    // The 8-bit name as the file system spells it, so that names beyond ASCII still open.
    return handler->second(QFile::encodeName(fileName).constData(),
                           userData != openUserData.end() ? userData->second : nullptr, error);
}

Scenelet* ZovMainWidget::openFile(QString fileName, QString filter)
{
    // Only an exact filter text is accepted here; the file name is not matched against any
    // pattern.
    if (!openCallbacks.count(filter))
    {
        std::cerr << NO_HANDLER_MESSAGE << fileName.toStdString() << std::endl;
        return nullptr;
    }
    std::string error;
    Scenelet* object = callOpenHandler(filter, fileName, error);
    if (object)
        return object;
    // Returns null in two cases: when no handler exists (console message only) and when the
    // handler fails (message box).
    if (error.empty())
        error = fallbackOpenError();
    warn(tr("File Open Error"), openErrorText(error, fileName));
    return nullptr;
}

void ZovMainWidget::openCommandLine(int argc, char** argv)
{
    // Starts at 1 to skip the program name. Each argument is opened on its own, so one failure
    // does not stop the rest.
    for (int i = 1; i < argc; ++i)
    {
        // Arguments arrive in the local 8-bit encoding; callOpenHandler encodes the name back for
        // the file system.
        const QString name = QString::fromLocal8Bit(argv[i]);
        // The registry is ordered by filter text, so the first match is the first-sorting filter.
        auto handler = openCallbacks.begin();
        // If two filters both cover a name, only the first in map order is ever tried for it.
        while (handler != openCallbacks.end() && !ZovFileFilter::matches(handler->first, name))
            ++handler;
        if (handler == openCallbacks.end())
        {
            std::cerr << NO_HANDLER_MESSAGE << name.toStdString() << std::endl;
            continue;
        }
        std::string error;
        Scenelet* object = callOpenHandler(handler->first, name, error);
        // The row is named after the last path component, e.g. "/data/mesh.obj" becomes
        // "mesh.obj".
        if (object)
            appendObject(object, QFileInfo(name).fileName());
        else
            warn(tr("File Open Error"), openErrorText(error, name));
    }
    // Framed once after all arguments, so every opened object is in view, not only the first one,
    // which appendObject frames by itself.
    viewer->viewAll(objectRoot);
}

void ZovMainWidget::open()
{
    // The dialog still opens with an empty filter list; openChosenFiles then rejects the choice
    // because no filter is registered.
    if (openCallbacks.empty())
        std::cerr << "ZovMainWidget: WARNING -- No file open filters registered." << std::endl;

    // Starts in loadDir, which is updated after each accepted dialog, so the next open starts
    // where the last one ended.
    QFileDialog dialog(this, tr("zov - Open"), loadDir.absolutePath());
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setLabelText(QFileDialog::Accept, tr("Open"));
    QStringList filters;
    for (const auto& handler : openCallbacks)
        filters << handler.first;
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(storedNameFilter());
    // Cancelling keeps loadDir and the stored filter unchanged.
    if (!dialog.exec())
        return;
    loadDir = dialog.directory();
    openChosenFiles(dialog.selectedNameFilter(), dialog.selectedFiles());
}

// If filter is not registered, returns false and leaves the stored filter alone. Otherwise it
// stores the filter and opens each file with that same handler, even files whose names fit another
// filter. Returns true even when every file failed.
bool ZovMainWidget::openChosenFiles(const QString& filter, const QStringList& fileNames)
{
    if (!openCallbacks.count(filter))
        return false;
    storeNameFilter(filter);
    for (const QString& fileName : fileNames)
    {
        std::string error;
        Scenelet* object = callOpenHandler(filter, fileName, error);
        if (object)
        {
            appendObject(object, QFileInfo(fileName).fileName());
            continue;
        }
        if (error.empty())
            error = fallbackOpenError();
        warn(tr("File Open Error"), openErrorText(error, fileName));
    }
    return true;
}

// Fills filters and formats from the object. Returns false, after a warning box, only when there
// are no filters. A size mismatch is only reported on the console, and the call still returns
// true.
bool ZovMainWidget::checkSaveFormats(Scenelet* object, std::vector<std::string>& filters,
                                     std::vector<Scenelet::saveFormatT>& formats)
{
    object->getSaveFormats(filters, formats);
    if (filters.empty())
    {
        warn(tr("No Save Formats Specified"),
             tr("This Scenelet did not specify any save formats, so we can not save it. Implement "
                "getSaveFormats to get it saved."));
        return false;
    }
    if (filters.size() != formats.size())
        std::cerr << "ZovMainWidget::saveAs: getSaveFormats |filters| != |types|." << std::endl;
    return true;
}

bool ZovMainWidget::saveObject(Scenelet* object, const QString& fileName, Scenelet::saveFormatT format)
{
    std::string error;
    // saveAs reports success through its return value and fills error otherwise. The name is
    // encoded as it is for opening.
    if (object->saveAs(QFile::encodeName(fileName).constData(), format, error))
        return true;
    warn(tr("Error saving file"), QString::fromStdString(error));
    return false;
}

void ZovMainWidget::saveAs()
{
    QList<Scenelet*> objects;
    getSelectedObjects(nullptr, &objects);
    // Each selected object gets its own dialog, in tree order. An object without save formats, or
    // a cancelled dialog, just moves on to the next object.
    for (Scenelet* object : objects)
    {
        std::vector<std::string> filters;
        std::vector<Scenelet::saveFormatT> formats;
        if (!checkSaveFormats(object, filters, formats))
            continue;

        ZovSaveDialog dialog(this, tr("zov - Save As"), saveDir.absolutePath());
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setLabelText(QFileDialog::Accept, tr("Save"));
        dialog.setNameFilters(toQStringList(filters));
        dialog.selectNameFilter(storedNameFilter());
        if (!dialog.exec())
            continue;
        // The directory and the filter are remembered only when a dialog is accepted.
        saveDir = dialog.directory();
        const QString chosen = dialog.selectedNameFilter();
        storeNameFilter(chosen);
        // A selection of several files, or of none, saves nothing for this object.
        const QStringList fileNames = dialog.selectedFiles();
        // A dialog of the desktop's own may hand back a name without the extension.
        if (fileNames.size() == 1)
            saveObject(object, ZovFileFilter::withExtensionOf(fileNames.first(), chosen),
                       ZovFileFilter::saveFormatFor(filters, formats, chosen));
    }
}

void ZovMainWidget::saveSelected()
{
    QList<Scenelet*> objects;
    getSelectedObjects(nullptr, &objects);
    // Nothing selected means no folder dialog at all. Cancelling the folder dialog gives an empty
    // string, and nothing is saved.
    if (objects.isEmpty())
        return;
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Select directory"), saveDir.absolutePath(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty())
        return;
    saveSelectedTo(folder);
}

void ZovMainWidget::saveSelectedTo(const QString& folder)
{
    QList<QTreeWidgetItem*> items;
    QList<Scenelet*> objects;
    // items and objects come from one iteration, so index i of both lists is the same row;
    // items.value(i) gives null past the end.
    getSelectedObjects(&items, &objects);
    // Tree names are free text: each becomes a plain file name of its own in folder,
    // with the object's default extension only where it ends in none of its formats'.
    std::vector<ZovSaveNames::SaveSource> sources;
    for (int i = 0; i < objects.size(); ++i)
    {
        ZovSaveNames::SaveSource source;
        source.treeName = items.value(i) ? items[i]->text(0) : QString();
        objects[i]->getSaveFormats(source.filters, source.formats);
        sources.push_back(source);
    }
    // targets is indexed in step with objects, one target per source, in the same order.
    const std::vector<ZovSaveNames::SaveTarget> targets = ZovSaveNames::saveTargets(sources);
    for (int i = 0; i < objects.size(); ++i)
    {
        // The console warns whenever the file name differs from the tree text, for example when an
        // extension was added.
        if (targets[i].fileName != sources[i].treeName)
            std::cerr << "ZovMainWidget::saveSelected: WARNING -- the object named \""
                      << sources[i].treeName.toStdString() << "\" is saved under the name \""
                      << targets[i].fileName.toStdString() << "\"." << std::endl;
        // A failed save shows a box for that object and does not stop the loop.
        saveObject(objects[i], folder + "/" + targets[i].fileName, targets[i].format);
    }
}

void ZovMainWidget::saveScreenShot()
{
    // The dialog starts in screenshotDir; cancelling returns an empty name and nothing is written.
    const QString fileName =
        QFileDialog::getSaveFileName(this, tr("Save File"), screenshotDir.absolutePath(), tr("Images (*.png)"));
    if (fileName.isEmpty())
        return;
    saveScreenShotTo(fileName);
}

void ZovMainWidget::saveScreenShotTo(const QString& fileName)
{
    // Remembered before writing, so even a failed write moves the next dialog's start to this
    // folder.
    screenshotDir = QFileInfo(fileName).absoluteDir();
    writeScreenShot(fileName);
}

void ZovMainWidget::writeScreenShot(const QString& fileName)
{
    const QImage image = viewer->grabFrameBuffer(false);
    // PNG whatever the name says, as the program has always written.
    const std::string reason = image.isNull() ? "the viewer gave no image" : ZovImageFile::writePng(image, fileName);
    if (reason.empty())
    {
        statusBar()->showMessage(tr("Image saved"));
        return;
    }
    std::cerr << "ZovMainWidget::writeScreenShot: ERROR -- could not write the image file " << fileName.toStdString()
              << ": " << reason << std::endl;
    // The console is not shown: the status bar is where the user sees why.
    statusBar()->showMessage(tr("Image not saved: %1").arg(QString::fromStdString(reason)));
}
