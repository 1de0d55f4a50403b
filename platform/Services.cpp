/*
 * Keeps the one installed Services object in a function-local static, built on first use, and
 * converts paths through QFile's name encoding.
 */
#include "platform/Services.h"

#include <QFile>
#include <stdexcept>

namespace platform {

namespace {
std::unique_ptr<Services>& current() {
    static std::unique_ptr<Services> s;
    return s;
}
}  // namespace

Services& services() {
    auto& s = current();
    if (!s) throw std::logic_error("no services installed: Application::Initialize comes first");
    return *s;
}

// The caller now owns the previous object (null at first); references from services() die with it.
std::unique_ptr<Services> SetServices(std::unique_ptr<Services> s) {
    std::swap(current(), s);
    return s;
}

FilePath PathFromQt(const QString& path) {
    return FilePath::FromNative(QFile::encodeName(path).toStdString());
}

QString PathToQt(const FilePath& path) { return QFile::decodeName(QByteArray::fromStdString(path.Native())); }

}  // namespace platform
