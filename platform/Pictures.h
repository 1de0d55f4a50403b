#pragma once
// The program's pictures (the window icon, the buttons' glyphs, the hand cursor) are PNG
// files compiled into it as pixels, and shown from there: Qt's picture reader is never
// started for them, since its first use looks through every image format plugin on the
// system, a cost paid before the first window.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <cstring>

#include "platform/EmbeddedPictures.h"

namespace platform {

// The picture `resource` names (":/glyphs/start.png"); a null picture for a name the
// program was not built with.
inline QPixmap PngPicture(const QString& resource) {
    const QByteArray name = resource.toLatin1();
    for (int i = 0; i < kEmbeddedPictureCount; ++i) {
        const EmbeddedPicture& p = kEmbeddedPictures[i];
        if (std::strcmp(p.name, name.constData()) != 0) continue;
        // The image reads the table in place; the pixmap takes a copy of its own.
        const QImage image(reinterpret_cast<const uchar*>(p.pixels), p.width, p.height, p.width * 4,
                           QImage::Format_ARGB32_Premultiplied);
        return QPixmap::fromImage(image);
    }
    return QPixmap();
}

inline QIcon PngIcon(const QString& resource) { return QIcon(PngPicture(resource)); }

}  // namespace platform
