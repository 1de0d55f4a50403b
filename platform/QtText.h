#pragma once
// The one place where CP932 bytes become characters on screen and back. Internal to the
// platform layer.
#include <QColor>
#include <QFont>
#include <QString>

#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Text.h"

namespace platform {

// Bytes -> characters, CR LF (and a lone CR) as a line break.
QString ToQ(const Bytes& bytes);
// Characters -> bytes; line breaks come back as CR LF.
Bytes FromQ(const QString& text);
QColor ToQColor(Color c);
QFont ToQFont(const Font& f);
// The families a face name is drawn with: the four Windows Japanese faces become the IPA
// fonts, any other name stays as it is.
QStringList QtFamilies(const QString& face);

}  // namespace platform
