// Copies one table between two SQLite files through the engine's whole run path (session,
// executor, record loop, database reader and writer of the test kind) and prints the time
// of the run and the process's peak memory.
//
// quillmere-bench <source.db> <target.db> <table> <expected rows>

#include "SQLiteUniProvider.h"
#include "TSqliteSession.h"
#include "UConvertSession.h"
#include "UConvertStatus.h"
#include "UGridDataConverter.h"
#include "ULogConvertOutputer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {
// Times one TableToTable run of the engine between two SQLite files and reports its cost. Both
// connections are opened first and handed to local convert-object factories, which are installed
// in the global SourceConvertObjectFactory and TargetConvertObjectFactory. A SQLite session then
// names the table on both sides and loads it in Append mode. The executor runs that session, and
// only Execute is timed. It prints the seconds, the process's peak resident memory, the converted
// rows, the errors and the failed items. It exits 0 only when Execute reports success, no item
// failed and the converted count equals the expected rows.
void OpenDatabase(TDacConnection &connection, const QString &fileName)
{
    connection.ProviderName = QStringLiteral("SQLite");
    connection.Database = fileName;
    connection.Connect();
}

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the peak resident set size, which Linux reports in kilobytes.
    return usage.ru_maxrss;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 5) {
        std::fprintf(stderr, "usage: quillmere-bench <source.db> <target.db> <table> <expected rows>\n");
        return 2;
    }
    try {
        TSQLiteUniProvider::Register();
        RegisterEngineKinds();
        TDacConnection source;
        TDacConnection target;
        OpenDatabase(source, arguments.at(1));
        OpenDatabase(target, arguments.at(2));
        TDBConvertObjectFactory sourceFactory;
        TDBConvertObjectFactory targetFactory;
        sourceFactory.SetConnection(&source);
        targetFactory.SetConnection(&target);
        // The globals point at these stack objects and are set back to null before they go out of
        // scope.
        SourceConvertObjectFactory = &sourceFactory;
        TargetConvertObjectFactory = &targetFactory;

        auto factory = TConvertSessionObjectFactory::Create<TSqliteSessionFactory>();
        auto session = factory->NewSessionFromTypeOptions(
            TConvertTypeOptions::NewFromConvertType(QStringLiteral("TableToTable")));
        // The casts hold because the session came from the SQLite session factory.
        auto *sourceOptions =
            static_cast<TSqliteTableSourceOptions *>(session->SourceSetOptions()->SourceOptions());
        auto *destOptions = static_cast<TSqliteTableDestOptions *>(session->DestSetOptions()->DestOptions());
        sourceOptions->SetSourceName(arguments.at(3));
        destOptions->Table = arguments.at(3);
        destOptions->LoadType = QStringLiteral("Append");

        TConvertSessionExecutor executor;
        TLogConvertOutputer outputer;
        executor.SetSession(session.get());
        executor.SetOutputer(&outputer);
        QElapsedTimer timer;
        timer.start();
        const bool done = executor.Execute();
        const double seconds = static_cast<double>(timer.elapsed()) / 1000.0;
        const TConvertStatus &status = *executor.Converter()->Status;
        std::printf("seconds=%.3f peak_kb=%ld rows=%d errors=%d failed_items=%d\n", seconds, PeakKilobytes(),
                    status.Converted, status.ErrorCount, executor.FailedItemCount());
        SourceConvertObjectFactory = nullptr;
        TargetConvertObjectFactory = nullptr;
        // An expected count that is not a number reads as 0.
        return done && executor.FailedItemCount() == 0 && status.Converted == arguments.at(4).toInt() ? 0 : 1;
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
