/*
 * Stores dialog values as strings in a default-constructed QSettings, opened anew for each call.
 * Keys are converted from UTF-8, and Read gives nullopt for a key that is absent.
 */
#include "qt_dialog_settings.h"

#include <QSettings>
#include <QString>

namespace tapetra {

std::optional<std::string> QtDialogSettings::Read(std::string_view key) const
{
    const QVariant v = QSettings().value(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
    if (!v.isValid())
        return std::nullopt;
    return v.toString().toStdString();
}

void QtDialogSettings::Write(std::string_view key, const std::string& value)
{
    QSettings().setValue(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())),
                         QString::fromStdString(value));
}

} // namespace tapetra
