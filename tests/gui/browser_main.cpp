// Test program of the thumbnail browser window: Qt offscreen and a private
// settings folder.
#include "support/files.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    using namespace tapetra::test;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static TempDir config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config / "xdg"));
    QApplication app(argc, argv);
    QApplication::setOrganizationName("TapetraBrowserTest");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
