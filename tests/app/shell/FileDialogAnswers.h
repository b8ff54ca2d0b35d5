#ifndef FILE_DIALOG_ANSWERS_H
#define FILE_DIALOG_ANSWERS_H

#include <functional>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QTimer>

// Answers to the file dialogs a command opens, for tests that run the command as the
// user would: the dialogs are modal, so nothing else gets a word in while they wait.

// What a file dialog showed when it opened.
struct DialogSeen
{
    QString title;
    QStringList nameFilters;
    QString preselected;
    QString folder;
    QString acceptText;
    QFileDialog::FileMode fileMode;
    QFileDialog::AcceptMode acceptMode;
};

// Runs command; each file dialog it opens is described, then given to answer, and
// cancelled when answer left it open. The dialogs run modally, so they are looked for
// from a timer inside their own event loop.
inline std::vector<DialogSeen> answerFileDialogs(const std::function<void()>& command,
                                                 const std::function<void(QFileDialog*)>& answer = {})
{
    std::vector<DialogSeen> seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QFileDialog* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        seen.push_back({dialog->windowTitle(), dialog->nameFilters(), dialog->selectedNameFilter(),
                        dialog->directory().absolutePath(), dialog->labelText(QFileDialog::Accept),
                        dialog->fileMode(), dialog->acceptMode()});
        if (answer)
            answer(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start();
    command();
    return seen;
}

// Chooses fileName (and filter, when given) and accepts.
inline void choose(QFileDialog* dialog, const QString& fileName, const QString& filter = QString())
{
    if (!filter.isEmpty())
        dialog->selectNameFilter(filter);
    // selectFile leaves the name field alone while it has the keyboard focus, which it
    // gets or not depending on when the window is activated; a folder dialog then
    // answers with the folder it shows.
    if (QWidget* focused = dialog->focusWidget())
        focused->clearFocus();
    dialog->selectFile(fileName);
    // Through QDialog: the file dialog's own accept checks the choice first but is protected.
    static_cast<QDialog*>(dialog)->accept();
}

#endif
