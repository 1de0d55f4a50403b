#pragma once
// The program's pictures are PNG files compiled into it. Loading them as PNG by name
// keeps Qt from probing every image format plugin on the system to identify them, which
// costs a few milliseconds of start-up for nothing.
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QString>

namespace platform {

inline QPixmap PngPicture(const QString& resource) {
    // A format alone is not enough: with detection on, the reader still asks each plugin
    // whether it can read the format.
    QImageReader reader(resource, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

inline QIcon PngIcon(const QString& resource) { return QIcon(PngPicture(resource)); }

}  // namespace platform
