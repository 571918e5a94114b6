// Test program of the editor window: Qt offscreen, a private settings folder,
// and SANE limited to its "test" backend through a private configuration.
#include "platform/runtime_dir.h"
#include "support/files.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    using namespace tapetra::test;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static TempDir config;
    const std::string sane = config / "sane";
    std::filesystem::create_directories(sane);
    WriteText(sane + "/dll.conf", "test\n");
    WriteText(sane + "/test.conf", "number_of_devices 1\nmode Color\nresolution 25\ntest-picture \"Color pattern\"\n");
    // Without a trailing ":" SANE reads this folder only, not the system's.
    setenv("SANE_CONFIG_DIR", sane.c_str(), 1);
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config / "xdg"));
    tapetra::EnsureRuntimeDir();
    QApplication app(argc, argv);
    QApplication::setOrganizationName("TapetraEditorTest");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
