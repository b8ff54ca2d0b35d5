#include "ZovSaveDialog.h"

#include "ZovFileFilter.h"

void ZovSaveDialog::accept()
{
    // The file type may have changed since the dialog opened: its extension is taken now.
    setDefaultSuffix(ZovFileFilter::firstExtension(selectedNameFilter()));
    QFileDialog::accept();
}
