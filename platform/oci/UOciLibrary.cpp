/*
 * Finds, opens and resolves the Oracle client library, once per candidate path. Candidates builds
 * the search list from the override variable, ORACLE_HOME and the platform's file names. Load
 * holds a process-wide lock and returns a library already stored for any candidate. Otherwise it
 * opens the candidates in order, resolves every entry point into a TOciFunctions table, and keeps
 * the result in a static map for the life of the process. When nothing opens, NotLoadedMessage
 * explains where it looked and how to install a client; a library that lacks entry points is
 * reported by the names it lacks.
 */
#include "platform/oci/UOciLibrary.h"

#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"

#include <QDir>
#include <QFileInfo>
#include <map>
#include <memory>
#include <mutex>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// The names tried after any ORACLE_HOME paths, in order: on Linux the plain link first, then the
// versioned files from newest to oldest.
QStringList LibraryNames()
{
#if defined(Q_OS_WIN)
    return {QStringLiteral("oci.dll")};
#elif defined(Q_OS_MACOS)
    return {QStringLiteral("libclntsh.dylib")};
#else
    // Instant Client zips ship the versioned file; the plain name is only a link that some
    // installations lack. 11.2 has no OCIBindByName2 or OCIDefineByPos2, so 12.1 is the oldest.
    return {QStringLiteral("libclntsh.so"),      QStringLiteral("libclntsh.so.23.1"),
            QStringLiteral("libclntsh.so.21.1"), QStringLiteral("libclntsh.so.19.1"),
            QStringLiteral("libclntsh.so.18.1"), QStringLiteral("libclntsh.so.12.1")};
#endif
}

// The folders under ORACLE_HOME, with the platform's library folder before the home itself.
QStringList OracleHomeFolders(const QString &oracleHome)
{
#ifdef Q_OS_WIN
    return {QDir(oracleHome).filePath(QStringLiteral("bin")), oracleHome};
#else
    // A full client keeps the library in lib/, an unpacked Instant Client in its own folder.
    return {QDir(oracleHome).filePath(QStringLiteral("lib")), oracleHome};
#endif
}

// The variable the system's loader searches, named in the error message along with its value.
QString LibraryPathVariable()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("PATH");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("DYLD_LIBRARY_PATH");
#else
    return QStringLiteral("LD_LIBRARY_PATH");
#endif
}

// The outcome of one open: a handle, or null and the system's reason.
struct TLoadedHandle
{
    void *Handle = nullptr;
    QString Error;
};

TLoadedHandle OpenLibrary(const QString &candidate)
{
    TLoadedHandle result;
#ifdef Q_OS_WIN
    // LoadLibraryW takes the UTF-16 path with native separators; on failure, GetLastError's code
    // is kept as the reason.
    HMODULE module = ::LoadLibraryW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(candidate).utf16()));
    if (module == nullptr)
        result.Error = QStringLiteral("Windows error %1").arg(::GetLastError());
    result.Handle = reinterpret_cast<void *>(module);
#else
    // RTLD_NOW reports a missing dependency of the client (libaio, libnnz) here, by name.
    result.Handle = ::dlopen(candidate.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (result.Handle == nullptr) {
        // dlerror can return null, so a fallback text keeps Error non-empty whenever Handle is
        // null.
        const char *error = ::dlerror();
        result.Error = error != nullptr ? QString::fromLocal8Bit(error) : QStringLiteral("unknown error");
    }
#endif
    return result;
}

void *FindSymbol(void *handle, const char *name)
{
#ifdef Q_OS_WIN
    return reinterpret_cast<void *>(::GetProcAddress(reinterpret_cast<HMODULE>(handle), name));
#else
    return ::dlsym(handle, name);
#endif
}

// The file actually loaded: for a bare name, the path the loader chose.
QString LoadedFileName(void *handle, void *symbol, const QString &candidate)
{
#ifdef Q_OS_WIN
    wchar_t path[MAX_PATH];
    // A zero length means the name could not be read, and the candidate is returned as given.
    const DWORD length = ::GetModuleFileNameW(reinterpret_cast<HMODULE>(handle), path, MAX_PATH);
    if (length > 0)
        return QString::fromWCharArray(path, static_cast<int>(length));
#else
    Q_UNUSED(handle);
    Dl_info info;
    // dladdr maps a resolved symbol back to the file that holds it; a null symbol, or a failed
    // lookup, falls back to the candidate.
    if (symbol != nullptr && ::dladdr(symbol, &info) != 0 && info.dli_fname != nullptr)
        return QString::fromLocal8Bit(info.dli_fname);
#endif
    return candidate;
}

template <typename T> void Resolve(void *handle, const char *name, T &target, QStringList &missing)
{
    // The void pointer from the lookup is cast to the function-pointer type of target. A null is
    // recorded by name rather than stopping, so one error lists every missing entry point.
    target = reinterpret_cast<T>(FindSymbol(handle, name));
    if (target == nullptr)
        missing.append(QString::fromLatin1(name));
}

// The entry points the provider calls; the names of those the library lacks.
QStringList ResolveFunctions(void *handle, TOciFunctions &f)
{
    QStringList missing;
    Resolve(handle, "OCIEnvNlsCreate", f.EnvNlsCreate, missing);
    Resolve(handle, "OCIHandleAlloc", f.HandleAlloc, missing);
    Resolve(handle, "OCIHandleFree", f.HandleFree, missing);
    Resolve(handle, "OCIDescriptorAlloc", f.DescriptorAlloc, missing);
    Resolve(handle, "OCIDescriptorFree", f.DescriptorFree, missing);
    Resolve(handle, "OCIAttrGet", f.AttrGet, missing);
    Resolve(handle, "OCIAttrSet", f.AttrSet, missing);
    Resolve(handle, "OCIErrorGet", f.ErrorGet, missing);
    Resolve(handle, "OCIServerAttach", f.ServerAttach, missing);
    Resolve(handle, "OCIServerDetach", f.ServerDetach, missing);
    Resolve(handle, "OCISessionBegin", f.SessionBegin, missing);
    Resolve(handle, "OCISessionEnd", f.SessionEnd, missing);
    Resolve(handle, "OCIServerVersion", f.ServerVersion, missing);
    Resolve(handle, "OCIStmtPrepare2", f.StmtPrepare2, missing);
    Resolve(handle, "OCIStmtRelease", f.StmtRelease, missing);
    Resolve(handle, "OCIStmtExecute", f.StmtExecute, missing);
    Resolve(handle, "OCIStmtFetch2", f.StmtFetch2, missing);
    Resolve(handle, "OCIParamGet", f.ParamGet, missing);
    Resolve(handle, "OCIBindByName2", f.BindByName2, missing);
    Resolve(handle, "OCIDefineByPos2", f.DefineByPos2, missing);
    Resolve(handle, "OCIDefineDynamic", f.DefineDynamic, missing);
    Resolve(handle, "OCITransCommit", f.TransCommit, missing);
    Resolve(handle, "OCITransRollback", f.TransRollback, missing);
    Resolve(handle, "OCILobGetLength2", f.LobGetLength2, missing);
    Resolve(handle, "OCILobRead2", f.LobRead2, missing);
    Resolve(handle, "OCILobWrite2", f.LobWrite2, missing);
    Resolve(handle, "OCILobCreateTemporary", f.LobCreateTemporary, missing);
    Resolve(handle, "OCILobFreeTemporary", f.LobFreeTemporary, missing);
    Resolve(handle, "OCILobIsTemporary", f.LobIsTemporary, missing);
    Resolve(handle, "OCIDateTimeConstruct", f.DateTimeConstruct, missing);
    Resolve(handle, "OCIDateTimeGetDate", f.DateTimeGetDate, missing);
    Resolve(handle, "OCIDateTimeGetTime", f.DateTimeGetTime, missing);
    Resolve(handle, "OCIDateTimeGetTimeZoneOffset", f.DateTimeGetTimeZoneOffset, missing);
    Resolve(handle, "OCIDateTimeGetTimeZoneName", f.DateTimeGetTimeZoneName, missing);
    Resolve(handle, "OCIIntervalGetYearMonth", f.IntervalGetYearMonth, missing);
    Resolve(handle, "OCIIntervalSetYearMonth", f.IntervalSetYearMonth, missing);
    Resolve(handle, "OCIIntervalGetDaySecond", f.IntervalGetDaySecond, missing);
    Resolve(handle, "OCIIntervalSetDaySecond", f.IntervalSetDaySecond, missing);
    return missing;
}

// Why no candidate loaded: the override that did not, or where the names were looked for and
// how to install a client or point to one.
QString NotLoadedMessage(const QString &lastError, const QString &existingFileError)
{
    // With the override set, only that file was tried, so the message names it alone with its load
    // error.
    const QString overridden = qEnvironmentVariable(TOciLibrary::OverrideVariable().toLatin1().constData());
    if (!overridden.isEmpty())
        return QStringLiteral("Can not load the Oracle client library named by %1 (%2): %3")
            .arg(TOciLibrary::OverrideVariable(), overridden, lastError);
    const QString oracleHome = qEnvironmentVariable("ORACLE_HOME");
    const QString pathVariable = LibraryPathVariable();
    const QString pathValue = qEnvironmentVariable(pathVariable.toLatin1().constData());
    // For example, with ORACLE_HOME unset and an empty library path on Linux, this reads "on the
    // library path (LD_LIBRARY_PATH=<empty>, then the system's library folders); ORACLE_HOME is
    // not set".
    const QString where =
        (oracleHome.isEmpty() ? QString()
                              : QStringLiteral("in ORACLE_HOME (%1) and ")
                                    .arg(OracleHomeFolders(oracleHome).join(QStringLiteral(", ")))) +
        QStringLiteral("on the library path (%1=%2, then the system's library folders)")
            .arg(pathVariable, pathValue.isEmpty() ? QStringLiteral("<empty>") : pathValue) +
        (oracleHome.isEmpty() ? QStringLiteral("; ORACLE_HOME is not set") : QString());
    return QStringLiteral("Can not load the Oracle client library: looked for %1 %2. Install the Oracle "
                          "Instant Client (Basic or Basic Light package) and set ORACLE_HOME or %3 to its "
                          "folder, or set %4 to the library file. %5")
        .arg(LibraryNames().join(QStringLiteral(", ")), where, pathVariable, TOciLibrary::OverrideVariable(),
             existingFileError.isEmpty() ? QStringLiteral("Last error: ") + lastError
                                         : QStringLiteral("Error: ") + existingFileError);
}

// A function-local static, created on first use and shared by every Load.
std::mutex &LibrariesLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

// For example, with ORACLE_HOME=/opt/ic on Linux, the six names come under /opt/ic/lib, then under
// /opt/ic, then as the six bare names: 18 candidates in all.
QStringList TOciLibrary::Candidates()
{
    const QString overridden = qEnvironmentVariable(OverrideVariable().toLatin1().constData());
    if (!overridden.isEmpty())
        return {overridden};
    QStringList result;
    const QString oracleHome = qEnvironmentVariable("ORACLE_HOME");
    const QStringList names = LibraryNames();
    if (!oracleHome.isEmpty()) {
        for (const QString &folder : OracleHomeFolders(oracleHome))
            for (const QString &name : names)
                result.append(QDir(folder).filePath(name));
    }
    result.append(names);
    return result;
}

const TOciLibrary &TOciLibrary::Load()
{
    // Keyed by candidate, so that a changed environment (another ORACLE_HOME, an override)
    // is honoured on the next connect while a library already loaded is reused.
    static std::map<QString, std::unique_ptr<TOciLibrary>> libraries;
    // The lock covers the map and the whole load, so two threads connecting at once open and
    // resolve the library only once.
    std::lock_guard<std::mutex> guard(LibrariesLock());

    const QStringList candidates = Candidates();
    // A candidate already in the map, at any position in the list, is returned before any file is
    // opened. References handed out stay valid, since entries are never removed.
    for (const QString &candidate : candidates) {
        auto found = libraries.find(candidate);
        if (found != libraries.end())
            return *found->second;
    }

    QString lastError;
    QString existingFileError;
    // Candidates that fail to open are skipped; lastError keeps the reason of the last one, and
    // existingFileError that of the first one that exists on disk.
    for (const QString &candidate : candidates) {
        TLoadedHandle loaded = OpenLibrary(candidate);
        if (loaded.Handle == nullptr) {
            lastError = loaded.Error;
            // A file that is there but does not load says more than the names not found.
            if (existingFileError.isEmpty() && QFileInfo::exists(candidate))
                existingFileError = candidate + QStringLiteral(": ") + loaded.Error;
            continue;
        }

        std::unique_ptr<TOciLibrary> library(new TOciLibrary());
        void *handle = loaded.Handle;
        const QStringList missing = ResolveFunctions(handle, library->m_functions);
        // EnvNlsCreate's address is the symbol the file is found by; if it did not resolve, the
        // candidate itself is kept as the name.
        library->m_fileName =
            LoadedFileName(handle, reinterpret_cast<void *>(library->m_functions.EnvNlsCreate), candidate);
        // A library that opens but lacks entry points ends the search with an error rather than
        // trying the next candidate. It is not stored, so the next Load opens it again.
        if (!missing.isEmpty()) {
            // The handle stays open: unloading an Oracle client is not safe either.
            throw EDatabaseError(QStringLiteral("The Oracle client library %1 lacks %2; Oracle client "
                                                "12.1 or later is needed.")
                                     .arg(library->m_fileName, missing.join(QStringLiteral(", "))));
        }
        TLog::Global()->Info(QStringLiteral("Oracle client library loaded: ") + library->m_fileName);
        // The reference is taken before the pointer moves into the map; the object itself does not
        // move, so the reference stays valid.
        const TOciLibrary &result = *library;
        libraries.emplace(candidate, std::move(library));
        return result;
    }

    // Reached only when no candidate opened at all.
    throw EDatabaseError(NotLoadedMessage(lastError, existingFileError));
}
