/*
 * Turns a data file's name into an absolute path, trying the name as given and then each candidate
 * directory in order, so the first match hides later ones.
 */
#include "platform/DataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/QtText.h"

namespace platform {

std::vector<std::string> DataDirs() {
    std::vector<std::string> dirs;
    // Qt can give this path only once the application object exists.
    const QString exeDir = QCoreApplication::applicationDirPath();
    // Installed: <prefix>/bin/kiptest finds <prefix>/share/kiptest.
    dirs.push_back(QDir(exeDir).filePath(QStringLiteral("../share/kiptest")).toStdString());
#ifdef KIPTEST_INSTALL_DATADIR
    dirs.push_back(KIPTEST_INSTALL_DATADIR);
#endif
#ifdef KIPTEST_SOURCE_DATADIR
    // Run from the build tree.
    dirs.push_back(KIPTEST_SOURCE_DATADIR);
#endif
    return dirs;
}

std::string FindDataFile(const Bytes& name) {
    const QString n = ToQ(name);
    // A relative name is tried against the working directory here.
    if (QFileInfo(n).isFile()) return QFileInfo(n).absoluteFilePath().toStdString();
    for (const std::string& dir : DataDirs()) {
        const QFileInfo fi(QDir(QString::fromStdString(dir)).filePath(n));
        if (fi.isFile()) return fi.absoluteFilePath().toStdString();
    }
    // An empty result means no candidate was an existing file.
    return {};
}

}  // namespace platform
