// A person's command that fails is logged and shown, and goes no further; what succeeds shows
// nothing.

#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMemoryLogAppender.h"
#include "foundation/UUserDialogs.h"

#include <QScopeGuard>
#include <QTest>
#include <stdexcept>

namespace {
// Records every message it is asked to show.
class TRecordingDialogs final : public IUserDialogs
{
public:
    void ShowMessage(const QString &text, TMsgDlgType type) override { Shown.append({text, type}); }
    bool Confirm(const QString &) override { return false; }
    QList<QPair<QString, TMsgDlgType>> Shown;
};
} // namespace

class TestUserDialogs : public QObject
{
    Q_OBJECT

private slots:
    void guardedCommandShowsAndLogsItsFailure_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("fails") << true;
        QTest::newRow("succeeds") << false;
    }
    void guardedCommandShowsAndLogsItsFailure()
    {
        QFETCH(bool, fails);
        TRecordingDialogs dialogs;
        UUserDialogs::Install(&dialogs);
        TMemoryLogAppender log;
        TLog::Global()->AddAppender(&log);
        const auto restore = qScopeGuard([&log] {
            TLog::Global()->RemoveAppender(&log);
            UUserDialogs::Install(nullptr);
        });
        bool ranToItsEnd = false;
        UUserDialogs::Guarded([&] {
            if (fails)
                throw EDatabaseError(QStringLiteral("ORA-03113: end-of-file on communication channel"), 3113);
            ranToItsEnd = true;
        });
        QCOMPARE(ranToItsEnd, !fails);
        if (!fails) {
            QVERIFY(dialogs.Shown.isEmpty());
            QVERIFY(log.GetText().isEmpty());
            return;
        }
        QCOMPARE(dialogs.Shown.size(), 1);
        QCOMPARE(dialogs.Shown.first().first,
                 QStringLiteral("ORA-03113: end-of-file on communication channel"));
        QCOMPARE(dialogs.Shown.first().second, mtError);
        QVERIFY2(log.GetText().contains(
                     QStringLiteral("[error]\tORA-03113: end-of-file on communication channel")),
                 qPrintable(log.GetText()));
    }

    // What is no failure of the program's own (a fault of the code) is not swallowed here.
    void guardedCommandLetsOtherFaultsThrough()
    {
        TRecordingDialogs dialogs;
        UUserDialogs::Install(&dialogs);
        const auto restore = qScopeGuard([] { UUserDialogs::Install(nullptr); });
        QVERIFY_THROWS_EXCEPTION(
            std::logic_error, UUserDialogs::Guarded([] { throw std::logic_error("a fault of the code"); }));
        QVERIFY(dialogs.Shown.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUserDialogs)
#include "tst_UUserDialogs.moc"
