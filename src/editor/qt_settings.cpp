/*
 * Reads and writes string settings through a default-constructed QSettings, which stores them
 * under the application's organisation and name. A key that was never written reads as nullopt.
 */
#include "qt_settings.h"

#include <QSettings>
#include <QString>

namespace tapetra {

namespace {

QString Key(std::string_view key) { return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())); }

} // namespace

std::optional<std::string> QtSettingsStore::Read(std::string_view key) const
{
    const QVariant v = QSettings().value(Key(key));
    // A missing key gives an invalid QVariant, so it stays distinct from a stored empty string.
    if (!v.isValid())
        return std::nullopt;
    return v.toString().toStdString();
}

void QtSettingsStore::Write(std::string_view key, const std::string& value)
{
    QSettings().setValue(Key(key), QString::fromStdString(value));
}

} // namespace tapetra
