// Quillmere: copies data from one Oracle database into another.

#include "app/UProgramEntry.h"
#include "app/UQuillmere.h"
#include "database/UDatabaseClassInit.h"
#include "engine/UEngineClassInit.h"

#include <QFileInfo>
#include <QLibrary>

#ifdef __GLIBC__
#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {
#ifdef __GLIBC__
// A copy from the command line touches its rows' memory once and keeps it until the end: on
// the 4 KB pages of the heap that is thousands of page faults, each dearer than the value
// copies it precedes. So the heap grows in one large step, kept to the end and marked for
// the system's large pages where it offers them, and blocks of up to a few megabytes come
// from it rather than from mappings of their own that every block would map and fault in
// again. Larger blocks (large objects) still get mappings, which go back when freed.
void PrepareCopyHeap()
{
    constexpr std::size_t Step = 32 * 1024 * 1024;
    constexpr std::size_t OwnMapping = 4 * 1024 * 1024;
    constexpr std::uintptr_t LargePage = 2 * 1024 * 1024;
    if (mallopt(M_TOP_PAD, static_cast<int>(Step)) == 0 ||
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * Step)) == 0 ||
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(OwnMapping)) == 0)
        return;
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // A block the top of the heap cannot hold brings the step; freed, the step stays. Held
    // in a volatile, so that the compiler keeps the pair.
    void *volatile block = malloc(OwnMapping / 2);
    free(block);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t start = (before + LargePage - 1) / LargePage * LargePage;
    const std::uintptr_t end = after / LargePage * LargePage;
    // Refused (large pages switched off), the heap keeps its small pages.
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
}
#endif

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
#ifdef __GLIBC__
    PrepareCopyHeap();
#endif
    UDatabaseClassInit::RegisterClasses();
    UEngineClassInit::RegisterClasses();
    return UProgramEntry::Run(argc, argv, &TQuillmere::Instance, nullptr);
}
