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
// How the windows' fonts lay text out. Japanese and Latin text needs no shaping, so Qt
// measures and draws it from the font's character map and advances alone, without HarfBuzz,
// whose set-up for each font and size is a large part of what comes before the first
// window. Scripts that need shaping (Arabic, Indic, ...) are still shaped.
constexpr QFont::StyleStrategy kTextStrategy = QFont::PreferNoShaping;
QFont ToQFont(const Font& f);
// The families a face name is drawn with: the four Windows Japanese faces become the IPA
// fonts, any other name stays as it is.
QStringList QtFamilies(const QString& face);

}  // namespace platform
