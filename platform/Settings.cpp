#include "platform/Settings.h"

#include <QSettings>
#include <QString>
#include <QVariant>

namespace platform {

namespace {
QSettings store() { return QSettings(QStringLiteral("kiptest"), QStringLiteral("kiptest")); }
}  // namespace

bool ReadSetting(const char* key, bool fallback) {
    return store().value(QString::fromLatin1(key), fallback).toBool();
}

void WriteSetting(const char* key, bool value) {
    QSettings s = store();
    s.setValue(QString::fromLatin1(key), value);
    s.sync();
}

}  // namespace platform
