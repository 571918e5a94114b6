// Qt's own texts in German, whatever language the system is set to.
#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

TEST(QtTranslations, QtsOwnButtonsAndDialogsSpeakGerman)
{
    // The system here speaks anything but German (the tests run with LANG=C).
    ASSERT_NE(QLocale::system().language(), QLocale::German);
    ASSERT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    ASSERT_TRUE(tapetra::LoadGermanQtTranslations(*QCoreApplication::instance()))
        << "qt6-translations-l10n is not installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), "Speichern");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Suchen in:");
}
