/*
 * Execute copies the dialog's fields into one request for the services; when they report false,
 * FileName keeps the value it had.
 */
#include "platform/FileDialogs.h"

#include <QString>

#include "platform/Services.h"

namespace platform {

bool FileDialog::Execute() {
    FileDialogRequest r;
    r.save = save_;
    r.title = Title;
    r.filter = Filter;
    r.defaultExt = DefaultExt;
    r.fileName = FileName;
    r.initialDir = InitialDir;
    r.owner = &owner_;
    QString path;
    if (!services().RunFileDialog(r, path)) return false;
    FileName = PathFromQt(path);
    return true;
}

}  // namespace platform
