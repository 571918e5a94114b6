// Test program of the picture intake: Qt offscreen, a private settings
// folder, and SANE limited to its "test" backend through a private
// configuration folder set before anything starts SANE.
#include "platform/runtime_dir.h"
#include "support/files.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tapetra::test {
// The SANE configuration folder of this run (see SaneTestConfig in the scanning tests).
std::string g_saneConfigDir;
} // namespace tapetra::test

int main(int argc, char** argv)
{
    using namespace tapetra::test;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static TempDir config;
    g_saneConfigDir = config / "sane";
    std::filesystem::create_directories(g_saneConfigDir);
    WriteText(g_saneConfigDir + "/dll.conf", "test\n");
    WriteText(g_saneConfigDir + "/test.conf",
              "number_of_devices 2\nmode Gray\nresolution 50\ntest-picture \"Color pattern\"\n");
    // Without a trailing ":" SANE reads this folder only, not the system's.
    setenv("SANE_CONFIG_DIR", g_saneConfigDir.c_str(), 1);
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config / "xdg"));
    tapetra::EnsureRuntimeDir();
    QApplication app(argc, argv);
    QApplication::setOrganizationName("TapetraIntakeTest");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
