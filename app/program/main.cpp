// Quillmere: copies data from one Oracle database into another.

#include "app/UProgramEntry.h"
#include "app/UQuillmere.h"
#include "app/program/UCopyHeap.h"
#include "database/UDatabaseClassInit.h"
#include "engine/UEngineClassInit.h"

#include <QFileInfo>
#include <QLibrary>

namespace {
// The window module beside the executable, found by the executable's own path so that no
// library search path can bring in another; the loader adds the system's file suffix.
QString WindowModule(const char *programPath)
{
#ifdef Q_OS_LINUX
    QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
#else
    QString folder;
#endif
    if (folder.isEmpty())
        folder = QFileInfo(QString::fromLocal8Bit(programPath)).absolutePath();
    return folder + QStringLiteral("/quillmere-window");
}

// The module's run, or 1 when it cannot be loaded (reported). A library stays loaded when its
// QLibrary ends, so the module's static objects end with the process.
int RunWindowModule(int &argc, char *argv[])
{
    using TWindowMain = int (*)(int *, char **);
    QLibrary module(WindowModule(argv[0]));
    const auto windowMain = reinterpret_cast<TWindowMain>(module.resolve("QuillmereWindowMain"));
    if (windowMain == nullptr) {
        UProgramEntry::ReportError(
            QStringLiteral("Can not load the window module: %1. Give arguments to run "
                           "from the command line, for example session=FILE logfile=FILE.")
                .arg(module.errorString()));
        return 1;
    }
    return windowMain(&argc, argv);
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc <= 1)
        return RunWindowModule(argc, argv);
    UCopyHeap::Prepare();
    UDatabaseClassInit::RegisterClasses();
    UEngineClassInit::RegisterClasses();
    return UProgramEntry::Run(argc, argv, &TQuillmere::Instance, nullptr);
}
