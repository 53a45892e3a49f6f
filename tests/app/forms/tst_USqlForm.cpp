// The SQL window on the SQLite test kind with real database files, driven as a person
// would: which statements open rows and which run as a script, the running total and its
// red errors, DEFINE values, copying from the grid, editing rows and posting them, the
// recent-file list, the viewers, and a large result that opens without being read whole.

#include "app/UDebugHelper.h"
#include "app/forms/ULogViewerForm.h"
#include "app/forms/UMDIFormManager.h"
#include "app/forms/UMDIPager.h"
#include "app/forms/UNumberedDBGrid.h"
#include "app/forms/USqlForm.h"
#include "app/forms/USqlMruList.h"
#include "app/forms/USqlResultModel.h"
#include "app/forms/USqlWindowRunner.h"
#include "app/forms/UTextViewerForm.h"
#include "database/UDBLogon.h"
#include "database/UDBObjectFactory.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UStringList.h"
#include "foundation/forms/USqlEditor.h"
#include "platform/sqlite/SQLiteUniProvider.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacQuery.h"
#include "tests/app/forms/TSqlWindowDatabase.h"
#include "tests/support/TAccessibleNames.h"
#include "tests/support/TModalDriver.h"
#include "tests/support/TScriptedFileDialogs.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"
#include "tests/testkind/UTestKind.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

class TestSqlForm : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDBObjectFactory> m_database;
    std::unique_ptr<TSqlForm> m_form;

    TDacConnection *Connection() const { return m_database->GetConnection(); }

    void Exec(const QString &sql) { Connection()->ExecSQL(sql); }

    QStringList Rows(const QString &sql)
    {
        TDacQuery query(Connection());
        query.SetSQL(sql);
        query.Open();
        QStringList rows;
        for (; !query.Eof(); query.Next()) {
            QStringList values;
            for (int i = 0; i < query.FieldCount(); ++i)
                values << query.Fields(i).AsString();
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Types the text into the editor and presses the Run button.
    void RunText(const QString &text)
    {
        m_form->Editor()->setPlainText(text);
        Click("tbRun");
    }

    void Click(const char *button)
    {
        auto *tool = m_form->findChild<QToolButton *>(QString::fromLatin1(button));
        QVERIFY2(tool != nullptr, button);
        QTest::mouseClick(tool, Qt::LeftButton);
    }

    QAction *Navigator(const char *name) { return m_form->findChild<QAction *>(QString::fromLatin1(name)); }

    QColor InfoColour() const { return m_form->Info()->palette().color(QPalette::Text); }

private slots:
    void initTestCase()
    {
        TSqlWindowDatabase::Register();
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        static int number = 0;
        m_database = TSqlWindowDatabase::Make(m_dir.filePath(QStringLiteral("sql%1.db").arg(++number)));
        m_form = std::make_unique<TSqlForm>();
        m_form->SetDB(m_database.get());
        m_form->resize(700, 480);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    void cleanup()
    {
        TModalDriver::StopAll();
        m_form.reset();
        m_database.reset();
    }

    void choosesQueryOrScriptByFirstWord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<int>("rowsShown");
        QTest::addColumn<QString>("info");
        QTest::addColumn<int>("tableRows");
        QTest::newRow("blanks and capitals: query") << "  \n SELECT * FROM T" << true << 3 << "" << 3;
        QTest::newRow("pragma: query") << "pragma table_info(T)" << true << 2 << "" << 3;
        QTest::newRow("insert: script") << "insert into T values (4, 'd')" << false << 0 << "1 Affected" << 4;
        QTest::newRow("with: script")
            << "WITH n AS (SELECT 5 AS v) INSERT INTO T (ID, NAME) SELECT v, 'e' FROM n" << false << 0
            << "1 Affected" << 4;
        QTest::newRow("script ending in a query shows its rows")
            << "update T set NAME = 'z' where ID > 1;\nselect * from T where NAME = 'z'" << true << 2 << ""
            << 3;
    }

    void choosesQueryOrScriptByFirstWord()
    {
        QFETCH(QString, text);
        QFETCH(bool, grid);
        QFETCH(int, rowsShown);
        QFETCH(QString, info);
        QFETCH(int, tableRows);
        RunText(text);
        QCOMPARE(m_form->GridShown(), grid);
        QCOMPARE(m_form->findChild<QWidget *>(QStringLiteral("pnlInfo"))->isHidden(), grid);
        if (grid) {
            QCOMPARE(m_form->ResultModel()->rowCount(), rowsShown);
            QVERIFY(m_form->StatusBar()->currentMessage().endsWith(QStringLiteral(" second(s)")));
        } else {
            const QStringList lines = m_form->Info()->toPlainText().split(QLatin1Char('\n'));
            QCOMPARE(lines.first(), info);
            QVERIFY(lines.last().endsWith(QStringLiteral(" seconds. ")));
            QCOMPARE(InfoColour(), m_form->palette().color(QPalette::Text));
        }
        QCOMPARE(Rows(QStringLiteral("select count(*) from T")), QStringList({QString::number(tableRows)}));
    }

    void queryShowsCountAndResultScreenshot()
    {
        RunText(QStringLiteral("select ID, NAME from T order by ID"));
        QVERIFY(m_form->StatusBar()->currentMessage().startsWith(QStringLiteral("3 record(s)  ")));
        QCOMPARE(m_form->ResultModel()->Text(1, 1), QStringLiteral("b"));
        UScreenshot::Save(m_form.get(), QStringLiteral("SqlForm-result"));
        // The editor, the navigator, the grid: each is named for a screen reader.
        QM_VERIFY_ALL_NAMED(m_form.get());
        QCOMPARE(m_form->Editor()->accessibleName(), QStringLiteral("SQL"));
    }

    void selectionRunsAlone()
    {
        m_form->Editor()->setPlainText(
            QStringLiteral("insert into T values (10, 'x');\ninsert into T values (11, 'y');"));
        QTextCursor cursor = m_form->Editor()->textCursor();
        cursor.movePosition(QTextCursor::Down);
        cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
        m_form->Editor()->setTextCursor(cursor);
        QTest::keyClick(m_form->Editor(), Qt::Key_F8);
        QCOMPARE(Rows(QStringLiteral("select ID from T where ID >= 10")), QStringList({"11"}));
        QCOMPARE(m_form->Info()->toPlainText().section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("1 Affected"));
    }

    void showsRunningTotalOfAScript()
    {
        QString script = QStringLiteral("BEGIN;\n");
        for (int i = 0; i < 2500; ++i)
            script += QStringLiteral("insert into T values (%1, 'r');\n").arg(100 + i);
        script += QStringLiteral("COMMIT;\n");
        QStringList shown;
        connect(m_form->Info(), &QPlainTextEdit::textChanged, this,
                [&] { shown << m_form->Info()->toPlainText(); });
        RunText(script);
        QVERIFY2(shown.contains(QStringLiteral("Executing... 1000 Affected")), qPrintable(shown.join(" / ")));
        QVERIFY(shown.contains(QStringLiteral("Executing... 2000 Affected")));
        QVERIFY(!shown.contains(QStringLiteral("Executing... 2500 Affected")));
        QCOMPARE(m_form->TotalAffected(), 2500);
        QCOMPARE(m_form->Info()->toPlainText().section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("2500 Affected"));
        QCOMPARE(Rows(QStringLiteral("select count(*) from T")), QStringList({"2503"}));
    }

    void errorShowsRedWithTotalAndTime()
    {
        RunText(QStringLiteral("insert into T values (20, 'x');\ninsert into MISSING values (1);\n"
                               "insert into T values (21, 'y');"));
        const QStringList lines = m_form->Info()->toPlainText().split(QLatin1Char('\n'));
        QVERIFY2(lines.first().contains(QStringLiteral("MISSING")), qPrintable(lines.join('\n')));
        QCOMPARE(lines.at(1), QString());
        QCOMPARE(lines.at(2), QStringLiteral("1 Affected"));
        QVERIFY(lines.at(3).endsWith(QStringLiteral(" seconds. ")));
        QCOMPARE(InfoColour(), QColor(Qt::red));
        QVERIFY(!m_form->GridShown());
        // The script stops at the failing statement.
        QCOMPARE(Rows(QStringLiteral("select ID from T where ID >= 20")), QStringList({"20"}));
        UScreenshot::Save(m_form.get(), QStringLiteral("SqlForm-error"));
        QM_VERIFY_ALL_NAMED(m_form.get());

        // A failing query shows red too, and the next run starts black again.
        RunText(QStringLiteral("select * from MISSING"));
        QVERIFY(m_form->Info()->toPlainText().contains(QStringLiteral("MISSING")));
        QCOMPARE(InfoColour(), QColor(Qt::red));
        RunText(QStringLiteral("delete from T where ID = 20"));
        QCOMPARE(InfoColour(), m_form->palette().color(QPalette::Text));
    }

    // The failing statement of a script is named by its number and the line it begins on, as
    // the command line's log names it; a lone statement's error stands alone.
    void failedScriptNamesTheStatementAndItsLine_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("first");
        QTest::newRow("second of three, on line 3")
            << "insert into T values (20, 'x');\n\ninsert into MISSING values (1);\ninsert into T values (21, 'y');"
            << "Statement 2, at line 3: ";
        QTest::newRow("third, after a statement of two lines")
            << "-- nightly fix\ninsert into T\n  values (22, 'x');\nupdate T set NAME = 'z' where ID = 22;\n"
               "insert into MISSING\n  values (1);"
            << "Statement 3, at line 5: ";
        QTest::newRow("a lone statement") << "insert into MISSING values (1)"
                                          << "";
    }
    void failedScriptNamesTheStatementAndItsLine()
    {
        QFETCH(QString, script);
        QFETCH(QString, first);
        RunText(script);
        const QString shown = m_form->Info()->toPlainText().split(QLatin1Char('\n')).first();
        QVERIFY2(shown.startsWith(first) && shown.contains(QStringLiteral("no such table: MISSING")),
                 qPrintable(shown));
        if (first.isEmpty())
            QVERIFY2(!shown.startsWith(QStringLiteral("Statement")), qPrintable(shown));
        QCOMPARE(InfoColour(), QColor(Qt::red));
        UScreenshot::Save(m_form.get(), QStringLiteral("SqlForm-failedStatement"));
    }

    void substitutesDefinesAndAsksForOtherNames()
    {
        QStringList asked;
        std::function<void()> answer = [&] {
            TModalDriver::WhenShown(QStringLiteral("SetValueDlg"), [&](QWidget *window) {
                auto *dialog = qobject_cast<QInputDialog *>(window);
                asked << dialog->windowTitle() + QLatin1Char('|') + dialog->labelText();
                dialog->setTextValue(dialog->labelText().contains(QStringLiteral("idx"))
                                         ? QStringLiteral("40")
                                         : QStringLiteral("'forty'"));
                dialog->accept();
                answer();
            });
        };
        answer();
        RunText(QStringLiteral("DEFINE id=30 Name='thirty'\n"
                               "insert into T values (&&id, &&Name);\n"
                               "insert into T values (&&idx, &&name);"));
        // "&&idx" is not "&&id" followed by "x", and "&&name" is not "&&Name": both are asked.
        QCOMPARE(asked,
                 QStringList({"Set Value|Enter value for \"idx\"", "Set Value|Enter value for \"name\""}));
        QCOMPARE(Rows(QStringLiteral("select ID, NAME from T where ID >= 30 order by ID")),
                 QStringList({"30|thirty", "40|forty"}));
    }

    void copiesTheSelection_data()
    {
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("copied");
        QTest::newRow("nothing picked") << "none"
                                        << "before";
        QTest::newRow("column by its title") << "column"
                                             << "NAME\r\na\r\nb\r\nc\r\n";
        QTest::newRow("row by its number") << "row"
                                           << "2\tb";
        QTest::newRow("cell") << "cell"
                              << "b";
        QTest::newRow("all by the corner") << "all"
                                           << "ID\tNAME\r\n1\ta\r\n2\tb\r\n3\tc\r\n";
    }

    void copiesTheSelection()
    {
        QFETCH(QString, pick);
        QFETCH(QString, copied);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        RunText(QStringLiteral("select ID, NAME from T order by ID"));
        TNumberedDBGrid *grid = m_form->Grid();
        QHeaderView *titles = grid->horizontalHeader();
        QHeaderView *numbers = grid->verticalHeader();
        if (pick == QLatin1String("column"))
            QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                              QPoint(titles->sectionViewportPosition(1) + titles->sectionSize(1) / 2,
                                     titles->height() / 2));
        else if (pick == QLatin1String("row"))
            QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {},
                              QPoint(numbers->width() / 2,
                                     numbers->sectionViewportPosition(1) + numbers->sectionSize(1) / 2));
        else if (pick == QLatin1String("cell"))
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(1, 1)).center());
        else if (pick == QLatin1String("all"))
            grid->findChild<QAbstractButton *>()->click();
        m_form->findChild<QAction *>(QStringLiteral("actCopyGrid"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    void indicatorColumnWidensAndStaysWide()
    {
        Exec(QStringLiteral("insert into T with recursive c(x) as (select 4 union all select x + 1 from c "
                            "where x < 1500) select x, 'n' from c"));
        RunText(QStringLiteral("select * from T"));
        TNumberedDBGrid *grid = m_form->Grid();
        const int narrow = grid->IndicatorWidth();
        QCOMPARE(grid->verticalHeader()->width(), narrow);
        m_form->ResultModel()->FetchAll();
        grid->scrollToBottom();
        QTRY_VERIFY(grid->IndicatorWidth() > narrow);
        const int wide = grid->IndicatorWidth();
        QVERIFY(wide >= 4 * QFontInfo(grid->font()).pointSize() + 11);
        QCOMPARE(grid->verticalHeader()->width(), wide);
        QCOMPARE(grid->verticalHeader()->model()->headerData(1499, Qt::Vertical).toInt(), 1500);
        grid->scrollToTop();
        QCoreApplication::processEvents();
        QCOMPARE(grid->IndicatorWidth(), wide);
    }

    void savesLoadsAndListsRecentFiles()
    {
        const QString saved = m_dir.filePath(QStringLiteral("saved"));
        TScriptedUserDialogs dialogs;
        TScriptedFileDialogs files({saved, m_dir.filePath(QStringLiteral("saved.sql"))});
        m_form->Editor()->clear();
        Click("tbSave");
        QCOMPARE(files.Requests().size(), 0);
        QVERIFY(dialogs.Messages().isEmpty());

        m_form->Editor()->setPlainText(QStringLiteral("select 1;\nselect 2;"));
        Click("tbSave");
        QVERIFY(QFile::exists(saved + QStringLiteral(".sql")));
        QCOMPARE(dialogs.MessageTexts(),
                 QStringList({QStringLiteral("Sql File \"") + saved + QStringLiteral(".sql\" Saved")}));
        TStringList recent;
        TSqlMruList().GetFiles(recent);
        QCOMPARE(recent[0], QDir::toNativeSeparators(saved + QStringLiteral(".sql")));

        Click("tbClear");
        QVERIFY(m_form->Editor()->toPlainText().isEmpty());
        Click("tbLoad");
        QCOMPARE(m_form->Editor()->toPlainText(), QStringLiteral("select 1;\nselect 2;"));
    }

    void largeResultOpensWithoutReadingEveryRow()
    {
        Exec(QStringLiteral("create table BIG (N integer, TXT varchar(20))"));
        Exec(QStringLiteral("insert into BIG with recursive c(x) as (select 1 union all select x + 1 from c "
                            "where x < 200000) select x, 'row ' || x from c"));
        QElapsedTimer clock;
        clock.start();
        RunText(QStringLiteral("select * from BIG"));
        QVERIFY(m_form->GridShown());
        QVERIFY(m_form->ResultModel()->rowCount() > 0);
        QVERIFY(m_form->ResultModel()->rowCount() <= 1000);
        QVERIFY(!m_form->Query()->Eof());
        QCOMPARE(m_form->ResultModel()->Text(0, 1), QStringLiteral("row 1"));
        QVERIFY(m_form->StatusBar()->currentMessage().startsWith(QStringLiteral("200000 record(s)  ")));
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    }

    void editedRowsWaitForPost()
    {
        RunText(QStringLiteral("select * from T order by ID"));
        TNumberedDBGrid *grid = m_form->Grid();
        QVERIFY(m_form->ResultModel()->Editable());
        const QModelIndex cell = grid->model()->index(1, 1);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto *editor = grid->findChild<QLineEdit *>();
        QVERIFY(editor != nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("bee"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(m_form->ResultModel()->Text(1, 1), QStringLiteral("bee"));
        QCOMPARE(Rows(QStringLiteral("select NAME from T where ID = 2")), QStringList({"b"}));

        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        grid->setCurrentIndex(grid->model()->index(2, 1));
        m_form->findChild<QAction *>(QStringLiteral("actPasteGrid"))->trigger();
        Navigator("nbPost")->trigger();
        QCOMPARE(Rows(QStringLiteral("select ID, NAME from T order by ID")),
                 QStringList({"1|a", "2|bee", "3|pasted"}));

        // A row changed behind the grid is not found: red error, nothing written, changes kept.
        Exec(QStringLiteral("update T set NAME = 'other' where ID = 1"));
        m_form->ResultModel()->setData(grid->model()->index(0, 1), QStringLiteral("mine"));
        m_form->ResultModel()->setData(grid->model()->index(2, 1), QStringLiteral("three"));
        Navigator("nbPost")->trigger();
        QVERIFY(m_form->Info()->toPlainText().startsWith(
            QStringLiteral("Update failed: row 1 was found 0 times")));
        QCOMPARE(InfoColour(), QColor(Qt::red));
        QVERIFY(m_form->GridShown());
        QVERIFY(m_form->ResultModel()->HasChanges());
        QCOMPARE(Rows(QStringLiteral("select NAME from T order by ID")),
                 QStringList({"other", "bee", "pasted"}));

        // New and deleted rows go with the next Post.
        Navigator("nbCancel")->trigger();
        Navigator("nbInsert")->trigger();
        const int added = grid->currentIndex().row();
        m_form->ResultModel()->setData(grid->model()->index(added, 0), QStringLiteral("9"));
        m_form->ResultModel()->setData(grid->model()->index(added, 1), QStringLiteral("nine"));
        grid->setCurrentIndex(grid->model()->index(1, 0));
        Navigator("nbDelete")->trigger();
        Navigator("nbPost")->trigger();
        QCOMPARE(Rows(QStringLiteral("select ID, NAME from T order by ID")),
                 QStringList({"1|other", "3|pasted", "9|nine"}));
    }

    void postsToNamesHoldingQuotesAndBlanks()
    {
        Exec(QStringLiteral("create table \"odd \"\"name\" (\"my col\" varchar(10), \"it\"\"s\" integer)"));
        Exec(QStringLiteral("insert into \"odd \"\"name\" values ('x', 1)"));
        RunText(QStringLiteral("select * from \"odd \"\"name\""));
        QVERIFY(m_form->ResultModel()->Editable());
        m_form->ResultModel()->setData(m_form->ResultModel()->index(0, 0), QStringLiteral("y"));
        m_form->ResultModel()->setData(m_form->ResultModel()->index(0, 1), QStringLiteral("2"));
        Navigator("nbPost")->trigger();
        QVERIFY2(!m_form->ResultModel()->HasChanges(), qPrintable(m_form->Info()->toPlainText()));
        QCOMPARE(Rows(QStringLiteral("select * from \"odd \"\"name\"")), QStringList({"y|2"}));
    }

    void joinedRowsAreReadOnly()
    {
        RunText(QStringLiteral("select a.ID, b.NAME from T a join T b on a.ID = b.ID"));
        QVERIFY(m_form->GridShown());
        QVERIFY(!m_form->ResultModel()->Editable());
        QVERIFY(!(m_form->ResultModel()->flags(m_form->ResultModel()->index(0, 0)) & Qt::ItemIsEditable));
    }

    void longAndBinaryCellsOpenTheTextViewer_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("shown");
        QTest::newRow("memo") << 0 << "a long text";
        QTest::newRow("bytes in hexadecimal") << 1 << "00FF41";
        QTest::newRow("plain text opens nothing") << 2 << "";
    }

    void longAndBinaryCellsOpenTheTextViewer()
    {
        QFETCH(int, column);
        QFETCH(QString, shown);
        Exec(QStringLiteral("create table L (MEMO clob, DATA blob, NAME varchar(10))"));
        Exec(QStringLiteral("insert into L values ('a long text', x'00FF41', 'plain')"));
        RunText(QStringLiteral("select * from L"));
        QString seen;
        TModalDriver::WhenShown(QStringLiteral("TextViewerForm"), [&](QWidget *viewer) {
            seen = static_cast<TTextViewerForm *>(viewer)->memLog()->toPlainText();
            UScreenshot::Save(viewer, QStringLiteral("TextViewerForm"));
            viewer->close();
        });
        TNumberedDBGrid *grid = m_form->Grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, column)).center());
        QCOMPARE(seen, shown);
    }

    void logNamesNoPassword()
    {
        TDebugHelper::Start();
        TDebugHelper::Clear();
        RunText(
            QStringLiteral("CREATE USER bob IDENTIFIED BY s3cret;\nALTER USER bob IDENTIFIED BY \"n3w\""));
        const QString log = TDebugHelper::GetText();
        QVERIFY2(log.contains(QStringLiteral("2 statement(s), beginning \"CREATE USER bob ...\"")),
                 qPrintable(log));
        QVERIFY(!log.contains(QStringLiteral("s3cret")));
        QVERIFY(!log.contains(QStringLiteral("n3w")));

        TLogViewerForm viewer;
        viewer.LoadLog();
        QVERIFY(viewer.memLog()->toPlainText().contains(QStringLiteral("2 statement(s)")));
        TDebugHelper::Stop();
    }

    void runsAsATabbedChildAndClosesWithItsTab()
    {
        QWidget frame;
        auto *layout = new QVBoxLayout(&frame);
        auto *tabs = new QTabBar(&frame);
        auto *area = new QMdiArea(&frame);
        layout->addWidget(tabs);
        layout->addWidget(area);
        frame.resize(800, 600);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        TMDIFormManager manager(area, tabs);
        QPointer<TSqlForm> form = manager.Pager()->NewChild<TSqlForm>(QStringLiteral("Source Query"));
        QVERIFY(form != nullptr);
        form->SetDB(m_database.get());
        form->SetSql(QStringLiteral("select * from T"));
        form->Run();
        QCOMPARE(form->ResultModel()->rowCount(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Source Query"));
        UScreenshot::Save(&frame, QStringLiteral("SqlForm-tabbed"));
        manager.CloseAll();
        QTRY_VERIFY(form.isNull());
        QTRY_COMPARE(manager.PageCount(), 0);
    }

    void pagesRequestsOpenSqlWindows()
    {
        QWidget frame;
        auto *layout = new QVBoxLayout(&frame);
        auto *tabs = new QTabBar(&frame);
        auto *area = new QMdiArea(&frame);
        layout->addWidget(tabs);
        layout->addWidget(area);
        frame.show();
        TMDIFormManager manager(area, tabs);
        TDBObjectFactory *const source = SourceDBObject;
        TDBObjectFactory *const target = TargetDBObject;
        SourceDBObject = m_database.get();
        TargetDBObject = m_database.get();
        {
            TSqlWindowRunner runner(manager.Pager(), &frame);
            runner.Install();
            USourceSqlRunner::RunSourceSql(QStringLiteral("select * from T"));
            UTargetSqlRunner::RunTargetSql(QStringLiteral("select NAME from T where ID = 2"));
            QCOMPARE(tabs->count(), 2);
            QCOMPARE(tabs->tabText(0), QStringLiteral("Source select * from T"));
            QCOMPARE(tabs->tabText(1), QStringLiteral("Target select NAME from T where ID = 2"));
            auto *shown = qobject_cast<TSqlForm *>(manager.Pager()->ChildOfTab(1)->widget());
            QCOMPARE(shown->ResultModel()->Text(0, 0), QStringLiteral("b"));

            int rows = -1;
            TModalDriver::WhenShown(QStringLiteral("SqlFormDialog"), [&](QWidget *dialog) {
                rows = dialog->findChild<TSqlForm *>()->ResultModel()->rowCount();
                dialog->close();
            });
            UTargetSqlRunner::ShowTargetSqlModal(QStringLiteral("select * from T"));
            QCOMPARE(rows, 3);
            QCOMPARE(tabs->count(), 2);
        }
        QVERIFY(USourceSqlRunner::Installed() == nullptr);
        QVERIFY(UTargetSqlRunner::Installed() == nullptr);
        SourceDBObject = source;
        TargetDBObject = target;
    }

    void modalDataViewShowsRowsAndReturns()
    {
        int rows = -1;
        TModalDriver::WhenShown(QStringLiteral("SqlFormDialog"), [&](QWidget *dialog) {
            auto *form = dialog->findChild<TSqlForm *>();
            rows = form->ResultModel()->rowCount();
            UScreenshot::Save(dialog, QStringLiteral("SqlForm-modal"));
            dialog->close();
        });
        TSqlForm::ShowDataModal(m_database.get(), QStringLiteral("select * from T"));
        QCOMPARE(rows, 3);
    }
};

QTEST_MAIN(TestSqlForm)
#include "tst_USqlForm.moc"
