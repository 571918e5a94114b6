#include "qt_start.h"

#ifdef TAPETRA_HAVE_QT
#include "platform/runtime_dir.h"

namespace tapetra::cli {

std::unique_ptr<QGuiApplication> StartQt()
{
    if (QGuiApplication::instance())
        return nullptr;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    EnsureRuntimeDir();
    static int argc = 1;
    static char name[] = "tapetra-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace tapetra::cli
#endif
