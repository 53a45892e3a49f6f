#include "engine/io/UBadFileNames.h"

#include "foundation/UException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/file.h>
#endif

namespace {
// A number this far on means something other than runs of the program holds the names.
constexpr int MaxNumber = 9999;

enum class TLock
{
    Held,
    HeldByAnother,
    Failed
};

struct TNames
{
    QMutex Mutex;
    int RunDepth = 0;
    // Each open handle keeps its file's lock; closing it lets the lock go.
    std::map<QString, std::unique_ptr<QFile>> Taken;
};

TNames &Names()
{
    static TNames names;
    return names;
}

QString KeyOf(const QString &fileName)
{
    return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

// An exclusive advisory lock without waiting. A file system without locks (some network
// mounts) takes the file unlocked, as the program did before it locked at all.
TLock TryLock(QFile &file, QString &reason)
{
#ifdef Q_OS_UNIX
    while (::flock(file.handle(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            return TLock::HeldByAnother;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOTSUP)
            return TLock::Held;
        reason = QString::fromLocal8Bit(std::strerror(errno));
        return TLock::Failed;
    }
#else
    Q_UNUSED(file);
    Q_UNUSED(reason);
#endif
    return TLock::Held;
}
} // namespace

UBadFileNames::TRun::TRun()
{
    const QMutexLocker lock(&Names().Mutex);
    ++Names().RunDepth;
}

UBadFileNames::TRun::~TRun()
{
    const QMutexLocker lock(&Names().Mutex);
    if (--Names().RunDepth == 0)
        Names().Taken.clear();
}

bool UBadFileNames::IsRunning()
{
    const QMutexLocker lock(&Names().Mutex);
    return Names().RunDepth > 0;
}

QString UBadFileNames::NumberedName(const QString &baseName, int number)
{
    if (number <= 1)
        return baseName;
    const QFileInfo info(baseName);
    const QString suffix = info.suffix();
    const QString numbered = info.completeBaseName() + QStringLiteral("(%1)").arg(number) +
                             (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    const qsizetype slash = baseName.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? numbered : baseName.left(slash + 1) + numbered;
}

QString UBadFileNames::Take(const QString &baseName)
{
    TNames &names = Names();
    const QMutexLocker lock(&names.Mutex);
    for (int number = 1; number <= MaxNumber; ++number) {
        const QString candidate = NumberedName(baseName, number);
        const QString key = KeyOf(candidate);
        if (names.Taken.count(key) != 0)
            continue;
        // Read and write without truncation: an earlier run's file stays whole until the
        // writer keeps it as its backup.
        auto handle = std::make_unique<QFile>(candidate);
        if (!handle->open(QIODevice::ReadWrite))
            throw EInOutError(
                QStringLiteral("Cannot open file \"%1\". %2").arg(candidate, handle->errorString()));
        QString reason;
        const TLock result = TryLock(*handle, reason);
        if (result == TLock::HeldByAnother)
            continue;
        if (result == TLock::Failed)
            throw EInOutError(QStringLiteral("Cannot lock file \"%1\". %2").arg(candidate, reason));
        names.Taken.emplace(key, std::move(handle));
        return candidate;
    }
    throw EInOutError(QStringLiteral("Cannot find a free name for the bad file \"%1\": the names up to \"%2\" "
                                     "are held by other runs.")
                          .arg(baseName, NumberedName(baseName, MaxNumber)));
}

bool UBadFileNames::IsInUse(const QString &fileName)
{
    TNames &names = Names();
    const QMutexLocker lock(&names.Mutex);
    if (names.Taken.count(KeyOf(fileName)) != 0)
        return true;
    QFile probe(fileName);
    if (!probe.open(QIODevice::ReadOnly))
        return false;
    QString reason;
    // The probe's lock ends with it.
    return TryLock(probe, reason) == TLock::HeldByAnother;
}
