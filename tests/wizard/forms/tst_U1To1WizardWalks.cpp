// The two wizards of one item walked end to end on SQLite files as a person would, with the
// product's own parts on every page: a table into a table (Upsert by its key, one column
// mapped by hand) and a query into a table made from the query with the create-table
// dialog. Each run's target rows are compared with the source; the session saved from the
// run page then runs from the command line of the test program into the same rows.

#include "app/UHarrowgateSessionObjectFactory.h"
#include "database/forms/UCreateTableDlg.h"
#include "database/forms/USqlMessageForm.h"
#include "engine/model/UConvertSessionObjectFactory.h"
#include "foundation/forms/USqlEditor.h"
#include "tests/app/TProgramFixture.h"
#include "tests/support/TFormControls.h"
#include "tests/support/TModalDriver.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/TWizardWalk.h"
#include "tests/support/UScreenshot.h"
#include "tests/wizard/TPartsFixture.h"
#include "wizard/forms/UWizardFormsClassInit.h"
#include "wizard/forms/framework/UConvertWizard.h"
#include "wizard/forms/framework/UFieldMapController.h"
#include "wizard/forms/framework/USessionManager.h"
#include "wizard/forms/framework/USessionSaveDlg.h"
#include "wizard/forms/framework/UWizardDlg.h"
#include "wizard/forms/pages/UConvertWizards.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace UWizardWalk;

namespace {
// The page the wizard shows now.
TWizardDlg *Current(TConvertWizard &wizard)
{
    // The wizard host's first QStackedWidget child. The result is null when there is no stack or
    // when the current widget is not a TWizardDlg.
    auto *stack = wizard.Host()->findChild<QStackedWidget *>();
    return stack == nullptr ? nullptr : qobject_cast<TWizardDlg *>(stack->currentWidget());
}

void Next(TConvertWizard &wizard, const QString &screenshot)
{
    TWizardDlg *page = Current(wizard);
    // QVERIFY returns only from this helper, so the calling test carries on, but the failure is
    // already recorded.
    QVERIFY(page != nullptr);
    // The screenshot is taken before Next, so it shows the page as the person filled it.
    UScreenshot::Save(wizard.Host(), screenshot);
    UWizardWalk::Next(page);
}

// The program's parts on both files of the program fixture: the test program later runs
// the saved session on the same files.
struct TWalkFixture
{
    TWalkFixture()
    {
        // The factory is created and filled first, and only then installed as the global session
        // factory and manager.
        Factory = TConvertSessionObjectFactory::Create<THarrowgateSessionObjectFactory>();
        UWizardFormsClassInit::RegisterClasses(*Factory);
        UWizardFormsClassInit::RegisterPages(*Factory);
        SessionObjectFactory = Factory.get();
        SessionManager = &Manager;
    }
    ~TWalkFixture()
    {
        // The globals are cleared in the destructor body, which runs before Factory and Manager
        // are destroyed, so neither global is left pointing at freed members.
        SessionManager = nullptr;
        SessionObjectFactory = nullptr;
    }

    std::unique_ptr<TConvertWizard> NewWizard(const QString &convertType)
    {
        return UWizardWalk::NewShownWizard(convertType, Factory.get());
    }

    // Saved from the run page; the logons added as the batch-file dialog adds them.
    QString SaveFromRunPage(TConvertWizard &wizard, const QString &name)
    {
        const QString path = Program.FilePath(name);
        // The answer is queued before the click, so the save dialog the click opens receives this
        // path.
        AnswerSaveDialog(path);
        QTest::mouseClick(Find<QPushButton>(Current(wizard), "btnSaveConfig"), Qt::LeftButton);
        QFile file(path);
        // On failure the empty path makes the caller's QFile::exists check fail.
        if (!file.open(QIODevice::Append))
            return QString();
        // Blank-line separators put the program's logon sections after the saved session.
        file.write((QStringLiteral("\r\n") + Program.LogonSections().join(QStringLiteral("\r\n")) +
                    QStringLiteral("\r\n"))
                       .toUtf8());
        return path;
    }

    TProgramFixture Program;
    // Declared after Program, so Program.Folder exists when Parts is built.
    TPartsDatabases Parts{Program.Folder};
    std::unique_ptr<THarrowgateSessionObjectFactory> Factory;
    TSessionManager Manager;
};
} // namespace

class TestOneToOneWizardWalks : public QObject
{
    Q_OBJECT

private slots:
    void tableIntoTableByUpsert()
    {
        // Declared before the fixture, so the scripted dialogs outlive everything the fixture
        // tears down.
        TScriptedUserDialogs dialogs;
        TWalkFixture fixture;
        TProgramDatabase &target = *fixture.Program.Target;
        // A column of another name, and one the source has not: nothing maps by position.
        target.Exec(QStringLiteral("create table ORDERS_COPY (ID integer primary key, CODE varchar(10), "
                                   "COST real, NOTE text)"));
        // Before each run the target holds row 2 with 'old' and NOTE 'kept'. Upsert by ID must
        // then update row 2, insert rows 1 and 3, and leave NOTE alone because nothing maps to it.
        const auto resetTarget = [&target] {
            target.Exec(QStringLiteral("delete from ORDERS_COPY"));
            target.Exec(QStringLiteral("insert into ORDERS_COPY values (2, 'old', 0, 'kept')"));
        };
        resetTarget();
        // Row 2 takes the source's quoted code "B'2" but keeps NOTE "kept". Row 3 has no source
        // price, so COST is null.
        const std::vector<QStringList> expected = {
            {QStringLiteral("1"), QStringLiteral("A1"), QStringLiteral("2.5"), QStringLiteral("<null>")},
            {QStringLiteral("2"), QStringLiteral("B'2"), QStringLiteral("4"), QStringLiteral("kept")},
            {QStringLiteral("3"), QStringLiteral("C3"), QStringLiteral("<null>"), QStringLiteral("<null>")}};
        const QString targetRows = QStringLiteral("select ID, CODE, COST, NOTE from ORDERS_COPY order by ID");

        auto wizard = fixture.NewWizard(QStringLiteral("TableToTable"));
        QWidget *source = Current(*wizard);
        Choose(Find<QComboBox>(source, "cbbSourceTable"), QStringLiteral("ORDERS"));
        Next(*wizard, QStringLiteral("OpenTable"));

        QWidget *dest = Current(*wizard);
        // A new page shows that the source page validated and moved on.
        QVERIFY(dest != source);
        Choose(Find<QComboBox>(dest, "cbbDestTable"), QStringLiteral("ORDERS_COPY"));
        Choose(Find<QComboBox>(dest, "cbbLoadType"), QStringLiteral("Upsert"));
        // The update key choice appears only for Upsert.
        QVERIFY(Find<QComboBox>(dest, "cbbUpdateKey")->isVisible());
        Choose(Find<QComboBox>(dest, "cbbUpdateKey"), QStringLiteral("ID"));
        auto *fields = Find<QTableWidget>(dest, "grdFields");
        QCOMPARE(fields->rowCount(), 3);
        // The third source column has no same-named target column, so it starts unmapped and is
        // mapped to COST by hand.
        QCOMPARE(fields->item(2, TFieldMapView::DestColumn)->text(), QString());
        PickDestField(fields, 2, QStringLiteral("COST"));
        Next(*wizard, QStringLiteral("SetTable"));
        // Next must raise no messages; on failure the texts are shown joined by "|".
        QVERIFY2(dialogs.Messages().isEmpty(), qPrintable(dialogs.MessageTexts().join(QLatin1Char('|'))));

        // Next on the summary page starts the run, and the rows are already compared right after
        // it.
        Next(*wizard, QStringLiteral("PreviewSummary"));
        UScreenshot::Save(wizard->Host(), QStringLiteral("Output"));
        VerifyRunPageFits(wizard->Host());
        QCOMPARE(fixture.Program.Target->Rows(targetRows), expected);

        const QString session = fixture.SaveFromRunPage(*wizard, QStringLiteral("orders.uld"));
        QVERIFY(QFile::exists(session));
        // The wizard is closed and the target reset to its starting row, so the command-line run
        // has to produce the same rows by itself.
        wizard.reset();
        resetTarget();
        const TProgramResult run = fixture.Program.RunTestKind({QStringLiteral("session=") + session});
        QVERIFY2(run.Finished && run.ExitCode == 0, qPrintable(run.StdErr));
        QCOMPARE(fixture.Program.Target->Rows(targetRows), expected);
    }

    // The typed query is the one the next pages and the run see, whether or not the person
    // asked for its data: Next applies it, also over a query shown before.
    // A query longer than the page is wide keeps the run page in its frame.
    void queryIntoTableMadeFromTheQuery_data()
    {
        QTest::addColumn<QString>("shownFirst");
        QTest::addColumn<QString>("query");
        const QString query =
            QStringLiteral("select ID, CODE, PRICE * 2 as DOUBLED from ORDERS where ID <> 2");
        QStringList codes;
        // Forty quoted values make the query far wider than the run page.
        for (int i = 0; i < 40; ++i)
            codes << QStringLiteral("'NOT A CODE %1'").arg(i);
        // Each row adds its own filter to the same base query, and with ID <> 2 the base query
        // leaves two rows.
        QTest::newRow("typed, then Next") << QString() << query;
        QTest::newRow("another shown, then retyped") << QStringLiteral("select ID from ORDERS") << query;
        QTest::newRow("long query") << QString()
                                    << query + QStringLiteral(" and CODE not in (") +
                                           codes.join(QStringLiteral(", ")) + QLatin1Char(')');
    }

    void queryIntoTableMadeFromTheQuery()
    {
        QFETCH(QString, shownFirst);
        QFETCH(QString, query);
        TScriptedUserDialogs dialogs;
        TWalkFixture fixture;
        // The expected rows come from the source database with the very query typed into the
        // wizard.
        const std::vector<QStringList> expected =
            fixture.Program.Source->Rows(query + QStringLiteral(" order by ID"));
        QCOMPARE(expected.size(), size_t(2));
        const QString targetRows = QStringLiteral("select ID, CODE, DOUBLED from QUERY_COPY order by ID");

        auto wizard = fixture.NewWizard(QStringLiteral("QueryToTable"));
        QWidget *source = Current(*wizard);
        auto *editor = Find<TSqlEditor>(source, "edtSql");
        editor->setFocus();
        // Shows the data of another query first, then selects all, so the typed query replaces it
        // in the editor.
        if (!shownFirst.isEmpty()) {
            QTest::keyClicks(editor, shownFirst);
            QTest::mouseClick(Find<QPushButton>(source, "btnGetFields"), Qt::LeftButton);
            QVERIFY(Find<QTableWidget>(source, "grdData")->rowCount() > 0);
            editor->selectAll();
        }
        QTest::keyClicks(editor, query);
        Next(*wizard, QStringLiteral("OpenQuery"));

        QWidget *dest = Current(*wizard);
        QVERIFY(dest != source);
        QString message;
        // The handlers are queued before the click because the create-table dialog is modal. A
        // second handler, set from inside the first, closes the SQL message that OK brings up and
        // keeps its text.
        TModalDriver::OnNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<TCreateTableDlg *>(modal);
            QVERIFY(dialog != nullptr);
            auto *name = Find<QLineEdit>(dialog, "edtTableName");
            // Select all, so the typed name replaces the proposed one.
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("QUERY_COPY"));
            UScreenshot::Save(dialog, QStringLiteral("CreateTableDlg"));
            TModalDriver::OnNextModal([&](QWidget *shown) {
                // Only a TSqlMessageForm's text is captured; any other modal window is ignored.
                if (auto *form = qobject_cast<TSqlMessageForm *>(shown)) {
                    message = form->Message();
                    Find<QPushButton>(form, "btnClose")->click();
                }
            });
            Find<QPushButton>(dialog, "OKBtn")->click();
        });
        QTest::mouseClick(Find<QToolButton>(dest, "btnNewTable"), Qt::LeftButton);
        QCOMPARE(message, QStringLiteral("Table created."));
        QCOMPARE(Find<QComboBox>(dest, "cbbDestTable")->currentText(), QStringLiteral("QUERY_COPY"));
        Choose(Find<QComboBox>(dest, "cbbLoadType"), QStringLiteral("Append"));
        auto *fields = Find<QTableWidget>(dest, "grdFields");
        QCOMPARE(fields->rowCount(), 3);
        // The table was made from the query's columns, so DOUBLED maps by name without help.
        QCOMPARE(fields->item(2, TFieldMapView::DestColumn)->text(), QStringLiteral("DOUBLED"));
        Next(*wizard, QStringLiteral("SetTable"));
        QVERIFY2(dialogs.Messages().isEmpty(), qPrintable(dialogs.MessageTexts().join(QLatin1Char('|'))));
        // A long query is named by its first 80 characters.
        QVERIFY(Find<QPlainTextEdit>(Current(*wizard), "memSummary")->toPlainText().contains(query.left(80)));

        Next(*wizard, QStringLiteral("PreviewSummary"));
        UScreenshot::Save(wizard->Host(), QStringLiteral("Output-") + QLatin1String(QTest::currentDataTag()));
        VerifyRunPageFits(wizard->Host());
        QCOMPARE(fixture.Program.Target->Rows(targetRows), expected);

        const QString session = fixture.SaveFromRunPage(*wizard, QStringLiteral("query.ulq"));
        QVERIFY(QFile::exists(session));
        wizard.reset();
        // Only the rows are deleted; the table stays for the program's append.
        fixture.Program.Target->Exec(QStringLiteral("delete from QUERY_COPY"));
        const TProgramResult run = fixture.Program.RunTestKind({QStringLiteral("session=") + session});
        QVERIFY2(run.Finished && run.ExitCode == 0, qPrintable(run.StdErr));
        QCOMPARE(fixture.Program.Target->Rows(targetRows), expected);
    }
};

// Supplies main(): it creates the application and runs each private slot, once for every data row
// where a _data slot exists.
QTEST_MAIN(TestOneToOneWizardWalks)
#include "tst_U1To1WizardWalks.moc"
