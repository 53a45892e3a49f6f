// The query source page part on SQLite files: a two-line query shown on the open-query page
// and saved back unchanged, Show Data as the one change that reaches the model and reads the
// result, typing alone changing nothing, the blank-query message, word wrap, a page without
// the optional buttons, and the request to run the query in an SQL window.

#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMemoryLogAppender.h"
#include "foundation/forms/USqlEditor.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"
#include "tests/wizard/TPartsFixture.h"
#include "tests/wizard/forms/TRecordingSqlRunners.h"
#include "wizard/forms/framework/USourceSqlRunner.h"
#include "wizard/forms/pages/UOpenQueryDlg.h"
#include "wizard/forms/parts/UQuerySourceController.h"
#include "wizard/forms/parts/UQuerySourceUIPackage.h"
#include "wizard/parts/UQuerySourceOptions.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {
template <typename Form> struct TQueryPage
{
    // Binding first lets the package find the page's widgets before the controller gets it.
    // OnChange is set before LoadSessionOptions, so a change raised while loading would be
    // counted; this is how the tests show that loading raises none.
    explicit TQueryPage(TQuerySourceOptions &options)
    {
        Package.Bind(&Page);
        // Counts each OnChange call. Tests compare Changes with 0 or 1 to tell which user actions
        // reach the model.
        Controller.OnChange = [this](QObject *) { ++Changes; };
        Controller.SetModel(&options);
        Controller.SetUIPackage(&Package);
        Controller.LoadSessionOptions();
    }
    // The template keyword is needed because Page's type depends on Form. findChild returns
    // nullptr when no child of that type and name exists.
    template <typename T> T *Find(const char *name) const
    {
        return Page.template findChild<T *>(QLatin1String(name));
    }

    // Members are built in declaration order and destroyed in reverse, so Controller goes first
    // and Page last, after everything that points at its widgets.
    Form Page;
    TQuerySourceUIPackage Package;
    TQuerySourceController Controller;
    int Changes = 0;
};

// A page with the editor alone.
class TBareQueryForm : public QWidget
{
public:
    // The editor is parented to the form, so Qt deletes it with the form. With no buttons on the
    // page, the package's button members stay null, as the last test checks.
    TBareQueryForm() { (new TSqlEditor(this))->setObjectName(QStringLiteral("edtSql")); }
};
} // namespace

class TestQuerySourceController : public QObject
{
    Q_OBJECT

private:
    // A new fixture for every test, made in init and dropped in cleanup, so no table or file
    // carries over.
    std::unique_ptr<TPartsFixture> m_parts;

    // Writes the lines under section Source of source.ulq and loads them. An empty list gives
    // options whose SQL is empty, as showDataIsTheChangeThatReadsTheResult checks.
    std::unique_ptr<TQuerySourceOptions> Loaded(const QStringList &lines)
    {
        return m_parts->LoadPart<TQuerySourceOptions>(QStringLiteral("source.ulq"), QStringLiteral("Source"),
                                                      lines);
    }

private slots:
    // Three rows with ids 1 to 3, so "where id > 1" later gives exactly two sample rows.
    void init()
    {
        m_parts = std::make_unique<TPartsFixture>();
        m_parts->Source->Exec(QStringLiteral("create table alpha (id integer, name text)"));
        m_parts->Source->Exec(
            QStringLiteral("insert into alpha values (1, 'one'), (2, 'two'), (3, 'three')"));
    }
    void cleanup() { m_parts.reset(); }

    void loadsTwoLinesAndSavesBackUnchanged()
    {
        // "{<br>}" is the stored line break: the editor shows it as a second block, and saving
        // writes it back in the same stored form.
        auto options = Loaded({QStringLiteral("Sql=select id, name{<br>}from alpha")});
        const QString before = options->GetSql();
        TQueryPage<TOpenQueryDlg> page(*options);
        UScreenshot::Save(&page.Page, QStringLiteral("OpenQuery"));

        TSqlEditor *editor = page.Find<TSqlEditor>("edtSql");
        QCOMPARE(editor->document()->blockCount(), 2);
        QCOMPARE(editor->document()->findBlockByNumber(1).text(), QStringLiteral("from alpha"));
        // Writing the editor back to the model does not call OnChange, so Changes is still 0 at
        // the end.
        page.Controller.SaveSessionOptions();
        const QString saved = m_parts->FilePath(QStringLiteral("after.ulq"));
        options->SaveToFile(saved, QStringLiteral("Source"));
        QCOMPARE(TPartsFixture::Read(saved, QStringLiteral("Source"), QStringLiteral("Sql")),
                 QStringLiteral("select id, name{<br>}from alpha"));
        QCOMPARE(page.Changes, 0);
    }

    void showDataIsTheChangeThatReadsTheResult()
    {
        TScriptedUserDialogs dialogs;
        auto options = Loaded({});
        TQueryPage<TOpenQueryDlg> page(*options);
        TSqlEditor *editor = page.Find<TSqlEditor>("edtSql");
        editor->setFocus();
        // Typing into the editor touches neither the model nor OnChange; the model's SQL stays
        // empty until Show Data.
        QTest::keyClicks(editor, QStringLiteral("select name from alpha where id > 1;"));
        QCOMPARE(page.Changes, 0);
        QVERIFY(options->GetSql().isEmpty());

        // One click gives one OnChange. The model takes the editor text and reads one column,
        // name, and two sample rows, ids 2 and 3, from the source.
        QTest::mouseClick(page.Find<QPushButton>("btnGetFields"), Qt::LeftButton);
        QCOMPARE(page.Changes, 1);
        QCOMPARE(options->GetSql(), QStringLiteral("select name from alpha where id > 1;"));
        QCOMPARE(options->OriginColumnNames().ToQStringList(), QStringList{QStringLiteral("name")});
        QCOMPARE(options->SampleRows().size(), size_t(2));
        QVERIFY(page.Controller.ValidateSessionOptions());
        QVERIFY(dialogs.Messages().isEmpty());
        UScreenshot::Save(&page.Page, QStringLiteral("OpenQuery"));
    }

    void blankQueryIsRefused()
    {
        TScriptedUserDialogs dialogs;
        auto options = Loaded({});
        TQueryPage<TOpenQueryDlg> page(*options);
        // Two spaces count as blank: validation refuses and shows exactly one message.
        QTest::keyClicks(page.Find<TSqlEditor>("edtSql"), QStringLiteral("  "));
        QVERIFY(!page.Controller.ValidateSessionOptions());
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().at(0).text, QStringLiteral("Please input query."));
    }

    void wordWrapFollowsItsButton()
    {
        auto options = Loaded({});
        TQueryPage<TOpenQueryDlg> page(*options);
        TSqlEditor *editor = page.Find<TSqlEditor>("edtSql");
        QToolButton *wrap = page.Find<QToolButton>("tbWrap");
        // The button's checked state starts equal to the editor's wrap, and a click flips the
        // wrap. Wrapping is view state only, so no OnChange follows.
        QCOMPARE(wrap->isChecked(), editor->WordWrap());
        const bool before = editor->WordWrap();
        QTest::mouseClick(wrap, Qt::LeftButton);
        QCOMPARE(editor->WordWrap(), !before);
        QCOMPARE(page.Changes, 0);
    }

    void pageWithoutButtonsBindsAndRunAsksForSqlWindow()
    {
        auto options = Loaded({QStringLiteral("Sql=select * from alpha")});
        // A form with the editor alone still binds and loads its SQL, and leaves btnGetFields
        // null.
        TQueryPage<TBareQueryForm> bare(*options);
        QCOMPARE(bare.Find<TSqlEditor>("edtSql")->toPlainText(), QStringLiteral("select * from alpha"));
        QVERIFY(bare.Package.QueryPackage()->btnGetFields == nullptr);

        TQueryPage<TOpenQueryDlg> page(*options);
        // The button is made before the second package binds, so that package can find it by name.
        auto *run = new QToolButton(page.Page.WorkPanel());
        run->setObjectName(QStringLiteral("btnRun"));
        TQuerySourceUIPackage package;
        package.Bind(&page.Page);
        TQuerySourceController controller;
        controller.SetModel(options.get());
        controller.SetUIPackage(&package);
        controller.LoadSessionOptions();

        // At info level, the log catches the message written when no runner is installed.
        TMemoryLogAppender log;
        log.SetInfoLevel();
        TLog::Global()->AddAppender(&log);
        // No runner is installed, so the click logs the statement count and its beginning instead
        // of running it.
        QTest::mouseClick(run, Qt::LeftButton);
        TLog::Global()->RemoveAppender(&log);
        QVERIFY2(log.GetText().contains(
                     QStringLiteral("No SQL window to run: 1 statement(s), beginning \"select ...\"")),
                 qPrintable(log.GetText()));
        // The text a person typed may hold a password: the log keeps the first words only.
        TLog::Global()->AddAppender(&log);
        USourceSqlRunner::RunSourceSql(QStringLiteral("ALTER USER bob IDENTIFIED BY s3cret"));
        TLog::Global()->RemoveAppender(&log);
        QVERIFY2(log.GetText().contains(
                     QStringLiteral("No SQL window to run: 1 statement(s), beginning \"ALTER USER bob ...\"")),
                 qPrintable(log.GetText()));
        // Checks the whole log, not just the quoted beginning, for the secret word.
        QVERIFY(!log.GetText().contains(QStringLiteral("s3cret")));
        // With a runner installed, the click hands it the editor's full statement. Installing
        // nullptr afterwards keeps the global from pointing at this local runner once it is
        // destroyed.
        TRecordingSourceRunner runner;
        USourceSqlRunner::Install(&runner);
        QTest::mouseClick(run, Qt::LeftButton);
        USourceSqlRunner::Install(nullptr);
        QCOMPARE(runner.Statements, QStringList{QStringLiteral("select * from alpha")});
    }
};

// Creates the application and runs each private slot, with init and cleanup around each.
QTEST_MAIN(TestQuerySourceController)
#include "tst_UQuerySourceController.moc"
