#include "platform/Settings.h"

#include <QByteArray>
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

int ReadSettingNumber(const char* key, int fallback) {
    bool ok = false;
    const int value = store().value(QString::fromLatin1(key), fallback).toInt(&ok);
    return ok ? value : fallback;
}

void WriteSettingNumber(const char* key, int value) {
    QSettings s = store();
    s.setValue(QString::fromLatin1(key), value);
    s.sync();
}

// One key a value (key/1, key/2, ... and key/size): a single byte array each, which
// QSettings keeps byte for byte, where a list value of one element would come back as no list.
std::vector<std::string> ReadSettingList(const char* key) {
    QSettings s = store();
    std::vector<std::string> out;
    const int n = s.beginReadArray(QString::fromLatin1(key));
    for (int i = 0; i < n; ++i) {
        s.setArrayIndex(i);
        const QVariant v = s.value(QStringLiteral("value"));
        // Anything but a byte array (a hand-edited file) is passed over.
        if (v.typeId() == QMetaType::QByteArray) out.push_back(v.toByteArray().toStdString());
    }
    s.endArray();
    return out;
}

void WriteSettingList(const char* key, const std::vector<std::string>& values) {
    QSettings s = store();
    s.remove(QString::fromLatin1(key));
    s.beginWriteArray(QString::fromLatin1(key), static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        s.setArrayIndex(static_cast<int>(i));
        s.setValue(QStringLiteral("value"),
                   QByteArray(values[i].data(), static_cast<qsizetype>(values[i].size())));
    }
    s.endArray();
    s.sync();
}

}  // namespace platform
