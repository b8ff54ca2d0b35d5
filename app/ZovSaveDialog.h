#ifndef ZOV_SAVE_DIALOG_H
#define ZOV_SAVE_DIALOG_H

#include <QFileDialog>

// ZovSaveDialog is the file dialog of "&Save As ...": a name typed without an extension
// takes the extension of the file type chosen in the dialog, before the dialog asks
// whether to replace a file of that name.
class ZovSaveDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override;
};

#endif
