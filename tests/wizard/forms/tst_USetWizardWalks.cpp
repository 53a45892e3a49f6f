// The two set wizards walked end to end on SQLite files with every real part, as a person
// would: similar tables into one table (the target gets every row, the second bar counts the
// items), and all tables of a schema into another (two existing targets and one made by the
// run, one column map set by hand in the "Map Fields" dialog, load type Replace), whose saved
// session then runs again from the command line with the same result. A set session file is
// also loaded into every page and saved back unchanged.

#include "app/UHarrowgateSessionObjectFactory.h"
#include "engine/model/UConvertSession.h"
#include "foundation/UAppServices.h"
#include "tests/app/TProgramFixture.h"
#include "tests/support/TFormControls.h"
#include "tests/support/TModalDriver.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/TWizardWalk.h"
#include "tests/support/UScreenshot.h"
#include "tests/wizard/TPartsFixture.h"
#include "wizard/forms/UWizardFormsClassInit.h"
#include "wizard/forms/framework/UConvertSessionViewConfiguration.h"
#include "wizard/forms/framework/UConvertWizard.h"
#include "wizard/forms/framework/UGridCells.h"
#include "wizard/forms/framework/UItemMapColumnViews.h"
#include "wizard/forms/framework/UWizardDlg.h"
#include "wizard/forms/pages/UConvertWizards.h"
#include "wizard/forms/parts/UMapFieldsDlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace UWizardWalk;

// Walks the set wizards through their pages, clicking as a person would, on source and target
// SQLite databases that every test builds anew.
class TestSetWizardWalks : public QObject
{
    Q_OBJECT

    std::unique_ptr<TPartsFixture> m_parts;
    // Made again in every init and cleared in cleanup, together with the global
    // SessionObjectFactory that points at it.
    std::unique_ptr<THarrowgateSessionObjectFactory> m_factory;

    // Builds and shows a wizard for the given convert type with this test's factory, so its pages
    // are ready to click.
    std::unique_ptr<TConvertWizard> NewWizard(const QString &convertType)
    {
        return UWizardWalk::NewShownWizard(convertType, m_factory.get());
    }
    // Target and Source run the SQL on their database and flatten the rows into one string list,
    // so QCOMPARE can compare the two databases' results directly.
    QStringList Target(const QString &sql) { return Flat(m_parts->Target->Rows(sql)); }
    QStringList Source(const QString &sql) { return Flat(m_parts->Source->Rows(sql)); }

private slots:
    void init()
    {
        // A new database fixture for every test, so rows written by one run never show up in the
        // next test.
        m_parts = std::make_unique<TPartsFixture>();
        m_factory = TConvertSessionObjectFactory::Create<THarrowgateSessionObjectFactory>();
        UWizardFormsClassInit::RegisterClasses(*m_factory);
        UWizardFormsClassInit::RegisterPages(*m_factory);
        // The global factory points at this test's factory; cleanup clears it before the factory
        // is destroyed, so it is never left pointing at a freed object.
        SessionObjectFactory = m_factory.get();
        TPartsDatabase &source = *m_parts->Source;
        // Each SALESi gets two rows, with i written twice for the second ID; for i = 2 that is (2,
        // 'n2', 2.5) and (22, 'm2', null).
        for (int i = 1; i <= 3; ++i) {
            source.Exec(QStringLiteral("create table SALES%1 (ID integer, NAME text, PRICE numeric)").arg(i));
            source.Exec(
                QStringLiteral("insert into SALES%1 values (%1, 'n%1', %1.5), (%1%1, 'm%1', null)").arg(i));
        }
        // The source EMP has a NOTE column that the target EMP lacks (it has REMARK instead), so
        // that column has to be mapped by hand in the walk.
        source.Exec(QStringLiteral("create table EMP (EMPNO integer, ENAME text, NOTE text)"));
        source.Exec(QStringLiteral("insert into EMP values (7369, 'SMITH', 'x'), (7499, 'ALLEN', 'y')"));
        source.Exec(QStringLiteral("create table DEPT (DEPTNO integer, DNAME text)"));
        source.Exec(QStringLiteral("insert into DEPT values (10, 'ACCOUNTING'), (20, 'RESEARCH')"));
        source.Exec(QStringLiteral("create table BONUS (ENAME text, SAL integer)"));
        source.Exec(QStringLiteral("insert into BONUS values ('KING', 5000)"));
        // ALL_SALES starts empty, EMP holds one old row that a Replace load must remove, DEPT is
        // empty, and BONUS is missing, so the run has to create it.
        TPartsDatabase &target = *m_parts->Target;
        target.Exec(QStringLiteral("create table ALL_SALES (ID integer, NAME text, PRICE numeric)"));
        target.Exec(QStringLiteral("create table EMP (EMPNO integer, ENAME text, REMARK text)"));
        target.Exec(QStringLiteral("insert into EMP values (1, 'OLD', 'gone')"));
        target.Exec(QStringLiteral("create table DEPT (DEPTNO integer, DNAME text)"));
        UAppServices::SetMessagePump(nullptr);
    }
    void cleanup()
    {
        // Cleared before the factory is reset, in the reverse order of init.
        SessionObjectFactory = nullptr;
        m_factory.reset();
        m_parts.reset();
    }

    void setSessionsLoadIntoThePagesAndSaveBack_data()
    {
        // Each row gives a session file name and the lines of its [Load] section.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("similar tables") << "similar.uls"
                                        << QStringList{"ConvertType=TableSetToTable",
                                                       "SourceType=TableSet",
                                                       "DestType=Table",
                                                       "SourceSchema=main",
                                                       "ShowViews=0",
                                                       "SelectedItems=SALES1,SALES3",
                                                       "DestSchema=main",
                                                       "DestTable=ALL_SALES",
                                                       "LoadType=1"};
        // In TableMaps, '|' separates the rows and each row has three ';' fields; BONUS maps to
        // "To Be Created" because the target has no table of that name.
        QTest::newRow("all tables") << "all.ula"
                                    << QStringList{
                                           "ConvertType=TableSetToTableSet",
                                           "SourceType=TableSet",
                                           "DestType=TableSet",
                                           "SourceSchema=main",
                                           "ShowViews=0",
                                           "SelectedItems=BONUS,DEPT,EMP",
                                           "DestSchema=main",
                                           "LoadType=Append",
                                           "TableMaps=-1;BONUS;To Be Created|-1;DEPT;DEPT|-1;EMP;EMP",
                                           "FieldsMaps=DEPT=-1;DEPTNO;DEPTNO;;0|-1;DNAME;DNAME;;0,"
                                           "EMP=-1;EMPNO;EMPNO;;0|-1;ENAME;ENAME;;0|-1;NOTE;REMARK;;0"};
    }
    void setSessionsLoadIntoThePagesAndSaveBack()
    {
        QFETCH(QString, fileName);
        QFETCH(QStringList, lines);
        TScriptedUserDialogs dialogs;
        // The pages write what they show (the column maps among it); a file they wrote reads
        // back into them and saves unchanged.
        const auto throughThePages = [this, &lines](const QString &from, const QString &to) {
            // The convert type is the value after '=' in the first line, "ConvertType=...", so the
            // wizard is built for the same kind of session the file describes.
            auto wizard = NewWizard(lines.first().section(QLatin1Char('='), 1));
            wizard->ViewConfiguration()->LoadSessionFile(from);
            UScreenshot::Save(wizard->Host(), QStringLiteral("Loaded"));
            // SaveAll writes what each page shows back into the session, column maps included,
            // before the file is written.
            wizard->ViewConfiguration()->SaveAll();
            wizard->Session()->SaveToFile(to);
            wizard->Host()->hide();
            QFile file(to);
            file.open(QIODevice::ReadOnly);
            // Returns the full text of the saved file, so the second pass can be compared with the
            // first as plain text.
            return QString::fromUtf8(file.readAll());
        };
        // WriteIni writes the lines under [Load] and returns the file's path.
        const QString path = m_parts->WriteIni(fileName, QStringLiteral("Load"), lines);
        const QString first = m_parts->FilePath(QStringLiteral("first-") + fileName);
        const QString once = throughThePages(path, first);
        // Every key reads back from the first save with the value it was written with; for
        // example, "DestTable=ALL_SALES" is split at '=', read back from the file by its key, and
        // joined again.
        for (const QString &line : lines)
            QCOMPARE(
                line.section(QLatin1Char('='), 0, 0) + QLatin1Char('=') +
                    TPartsFixture::Read(first, QStringLiteral("Load"), line.section(QLatin1Char('='), 0, 0)),
                line);
        // A second pass, loading the first save, must produce a file with exactly the same text.
        QCOMPARE(throughThePages(first, m_parts->FilePath(QStringLiteral("second-") + fileName)), once);
        // TScriptedUserDialogs gathers any messages the wizard shows; none are expected, and on
        // failure their texts are printed.
        QVERIFY2(dialogs.Messages().isEmpty(), qPrintable(dialogs.MessageTexts().join(QLatin1Char('\n'))));
    }

    void similarTablesIntoOneTable()
    {
        TScriptedUserDialogs dialogs;
        auto wizard = NewWizard(QStringLiteral("TableSetToTable"));
        const auto &pages = wizard->Dialogs();
        auto *tables = Find<QTableWidget>(pages[0], "grdTableList");
        // Selection is cleared first so that only the clicked tables are chosen; each one is found
        // by name in column 1 of the grid.
        QTest::mouseClick(Find<QPushButton>(pages[0], "btnSelectNone"), Qt::LeftButton);
        for (const char *name : {"SALES1", "SALES2", "SALES3"})
            ClickBox(*tables, RowOf(*tables, 1, QLatin1String(name)));
        UScreenshot::Save(wizard->Host(), QStringLiteral("SimilarTables-Source"));
        Next(pages[0]);
        QCOMPARE(wizard->Host()->CurrentPage(), pages[1]);

        // The target table is chosen by typing its name into the combo box, as a person would.
        PickByKeys(*Find<QComboBox>(pages[1], "cbbDestTable"), QStringLiteral("ALL_SALES"));
        UScreenshot::Save(wizard->Host(), QStringLiteral("SimilarTables-Target"));
        Next(pages[1]);
        QCOMPARE(wizard->Host()->CurrentPage(), pages[2]);

        QList<int> itemsDone;
        auto *items = Find<QProgressBar>(pages[3], "pbBatch");
        // The checks right after Next assume the run has already finished, so every value the bar
        // takes has to be recorded from a connection made before the run starts.
        connect(items, &QProgressBar::valueChanged, items, [&itemsDone](int value) { itemsDone << value; });
        Next(pages[2]);
        QCOMPARE(wizard->Host()->CurrentPage(), pages[3]);
        UScreenshot::Save(wizard->Host(), QStringLiteral("SimilarTables-Run"));
        VerifyRunPageFits(wizard->Host());

        // The target must hold exactly the six source rows, IDs 1, 2, 3, 11, 22 and 33, in ID
        // order.
        QCOMPARE(Target(QStringLiteral("select * from ALL_SALES order by ID")),
                 Source(QStringLiteral("select * from SALES1 union all select * from SALES2 union all "
                                       "select * from SALES3 order by ID")));
        // Three items give a maximum of 3; seeing 1 and 2 along the way shows the bar counted
        // items one at a time and did not jump to the end.
        QCOMPARE(items->maximum(), 3);
        QCOMPARE(items->value(), 3);
        QVERIFY2(itemsDone.contains(1) && itemsDone.contains(2),
                 qPrintable(QString::number(itemsDone.size())));
        QVERIFY2(dialogs.Messages().isEmpty(), qPrintable(dialogs.MessageTexts().join(QLatin1Char('\n'))));
        wizard->Host()->hide();
    }

    void allTablesOfASchema()
    {
        TScriptedUserDialogs dialogs;
        auto wizard = NewWizard(QStringLiteral("TableSetToTableSet"));
        const auto &pages = wizard->Dialogs();
        auto *tables = Find<QTableWidget>(pages[0], "grdTableList");
        QTest::mouseClick(Find<QPushButton>(pages[0], "btnSelectNone"), Qt::LeftButton);
        for (const char *name : {"BONUS", "DEPT", "EMP"})
            ClickBox(*tables, RowOf(*tables, 1, QLatin1String(name)));
        Next(pages[0]);
        QCOMPARE(wizard->Host()->CurrentPage(), pages[1]);

        // Replace is chosen so that the target's old EMP row (1, 'OLD', 'gone') does not survive;
        // compareEveryTable then expects EMP to hold only the source rows.
        QTest::mouseClick(Find<QRadioButton>(pages[1], "rbReplace"), Qt::LeftButton);
        UScreenshot::Save(wizard->Host(), QStringLiteral("AllTables-Target"));
        Next(pages[1]);
        QCOMPARE(wizard->Host()->CurrentPage(), pages[2]);

        auto *map = Find<QTableWidget>(pages[2], "grdTables");
        QCOMPARE(map->rowCount(), 3);
        // The EMP row is found by the source item column, because the row order in the grid is not
        // assumed.
        const int emp = RowOf(*map, UItemMapGrid::SourceItemColumn, QStringLiteral("EMP"));
        QCOMPARE(UItemMapGrid::DestNameAt(*map, RowOf(*map, 1, QStringLiteral("BONUS"))),
                 QStringLiteral("To Be Created"));
        QCOMPARE(UItemMapGrid::DestNameAt(*map, RowOf(*map, 1, QStringLiteral("DEPT"))),
                 QStringLiteral("DEPT"));
        QCOMPARE(UItemMapGrid::DestNameAt(*map, emp), QStringLiteral("EMP"));

        // NOTE has no column of its name in the target: it goes into REMARK by hand.
        TModalDriver::WhenModal([](QWidget *modal) {
            auto *fields = Find<QTableWidget>(modal, "grdFields");
            const int note = RowOf(*fields, 1, QStringLiteral("NOTE"));
            // The NOTE row is ticked only when it is not ticked already, since another click on
            // the box would clear it.
            if (!UGridCells::IsChecked(*fields, note, 0))
                ClickBox(*fields, note);
            // Editing column 2 opens the combo editor "cbbDestField" inside the grid, where the
            // target column is picked.
            fields->setCurrentCell(note, 2);
            fields->editItem(fields->item(note, 2));
            auto *editor = fields->findChild<QComboBox *>(QStringLiteral("cbbDestField"));
            QVERIFY(editor != nullptr);
            const int remark = editor->findText(QStringLiteral("REMARK"));
            QVERIFY(remark >= 0);
            // REMARK is picked by clicking its entry in the open popup at the centre of its
            // rectangle, as a person would, not by setting the index in code.
            editor->showPopup();
            QAbstractItemView *list = editor->view();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(remark, 0)).center());
            UScreenshot::Save(modal, QStringLiteral("AllTables-MapFields"));
            QTest::mouseClick(Find<QPushButton>(modal, "OKBtn"), Qt::LeftButton);
        });
        // A click on the centre of EMP's fields cell opens the modal dialog handled above.
        const QRect fieldsCell = map->visualItemRect(map->item(emp, UItemMapGrid::FieldsColumn));
        QTest::mouseClick(map->viewport(), Qt::LeftButton, {}, fieldsCell.center());
        UScreenshot::Save(wizard->Host(), QStringLiteral("AllTables-ItemMap"));
        Next(pages[2]);
        QCOMPARE(wizard->Host()->CurrentPage(), pages[3]);
        // Leaving the fourth page starts the run; the checks below expect it to have finished by
        // the time the fifth page shows.
        Next(pages[3]);
        QCOMPARE(wizard->Host()->CurrentPage(), pages[4]);
        UScreenshot::Save(wizard->Host(), QStringLiteral("AllTables-Run"));
        VerifyRunPageFits(wizard->Host());

        // Kept as a lambda so the same checks can run again after the command-line run.
        const auto compareEveryTable = [this] {
            QCOMPARE(Target(QStringLiteral("select EMPNO, ENAME, REMARK from EMP order by EMPNO")),
                     Source(QStringLiteral("select EMPNO, ENAME, NOTE from EMP order by EMPNO")));
            QCOMPARE(Target(QStringLiteral("select * from DEPT order by DEPTNO")),
                     Source(QStringLiteral("select * from DEPT order by DEPTNO")));
            QCOMPARE(Target(QStringLiteral("select * from BONUS")),
                     Source(QStringLiteral("select * from BONUS")));
        };
        compareEveryTable();
        QVERIFY2(dialogs.Messages().isEmpty(), qPrintable(dialogs.MessageTexts().join(QLatin1Char('\n'))));
        // The table made by the run is now a known target of its row.
        QCOMPARE(UItemMapGrid::DestNameAt(*map, RowOf(*map, 1, QStringLiteral("BONUS"))),
                 QStringLiteral("BONUS"));

        // The saved session, with both logons, runs the same copy from the command line.
        TProgramFixture program;
        const QString saved = program.FilePath(QStringLiteral("all.ula"));
        wizard->Session()->SaveToFile(saved);
        wizard->Host()->hide();
        {
            QFile file(saved);
            QVERIFY(file.open(QIODevice::Append));
            // The saved session holds no database paths, so [SourceDB] and [TargetDB] sections
            // with the fixture files are added for the program to log on.
            file.write(QStringLiteral("[SourceDB]\r\nDatabase=%1\r\n[TargetDB]\r\nDatabase=%2\r\n")
                           .arg(m_parts->Source->Path, m_parts->Target->Path)
                           .toUtf8());
        }
        // The target is changed before the command-line run; only if that run copies again do DEPT
        // 10 come back and EMP 9 go away, which compareEveryTable then checks.
        m_parts->Target->Exec(QStringLiteral("delete from DEPT where DEPTNO = 10"));
        m_parts->Target->Exec(QStringLiteral("insert into EMP values (9, 'EXTRA', 'z')"));
        wizard.reset();
        const TProgramResult result = program.Run(
            TProgramFixture::TestKindProgram(), {QStringLiteral("session=") + saved}, program.Environment());
        // The program has to finish with exit code 0; on failure its stderr is printed.
        QVERIFY2(result.Finished && result.ExitCode == 0, qPrintable(result.StdErr));
        compareEveryTable();
    }
    // A row whose map no one opened has no map of its own: its saved session maps by name,
    // and the command line refuses a column without a target column of its name, naming it,
    // rather than copying it into the column of the same position. A map a person opened
    // and accepted is the session's, the column of the same position included.
    void savedAllTablesSessionKeepsOnlyTheMapsAPersonAccepted_data()
    {
        QTest::addColumn<bool>("openMap");
        QTest::newRow("map never opened") << false;
        QTest::newRow("map opened and accepted") << true;
    }
    void savedAllTablesSessionKeepsOnlyTheMapsAPersonAccepted()
    {
        QFETCH(bool, openMap);
        // ORDERS has a PRICE column, while LACKS_PRICE has AMOUNT in the same position and no
        // PRICE column.
        m_parts->Source->Exec(QStringLiteral("create table ORDERS (ID integer, CODE text, PRICE numeric)"));
        m_parts->Source->Exec(QStringLiteral("insert into ORDERS values (1, 'a', 1.5), (2, 'b', 2.5)"));
        m_parts->Target->Exec(QStringLiteral("create table LACKS_PRICE (ID integer, CODE text, AMOUNT numeric)"));
        TScriptedUserDialogs dialogs;
        auto wizard = NewWizard(QStringLiteral("TableSetToTableSet"));
        const auto &pages = wizard->Dialogs();
        auto *tables = Find<QTableWidget>(pages[0], "grdTableList");
        QTest::mouseClick(Find<QPushButton>(pages[0], "btnSelectNone"), Qt::LeftButton);
        ClickBox(*tables, RowOf(*tables, 1, QStringLiteral("ORDERS")));
        Next(pages[0]);
        // The target page is passed with its default load type, which leads to the table map page.
        Next(pages[1]);
        QCOMPARE(wizard->Host()->CurrentPage(), pages[2]);
        auto *map = Find<QTableWidget>(pages[2], "grdTables");
        QCOMPARE(map->rowCount(), 1);
        // The single row's target table is chosen by typing its name into that row's target cell.
        PickByKeys(*UItemMapGrid::DestCell(*map, 0), QStringLiteral("LACKS_PRICE"));
        if (openMap) {
            QString shown;
            TModalDriver::WhenModal([&shown](QWidget *modal) {
                auto *fields = Find<QTableWidget>(modal, "grdFields");
                const int price = RowOf(*fields, 1, QStringLiteral("PRICE"));
                // Records the target column the dialog shows for PRICE before it is accepted
                // unchanged with OK.
                shown = UGridCells::Text(*fields, price, 2);
                QTest::mouseClick(Find<QPushButton>(modal, "OKBtn"), Qt::LeftButton);
            });
            const QRect fieldsCell = map->visualItemRect(map->item(0, UItemMapGrid::FieldsColumn));
            QTest::mouseClick(map->viewport(), Qt::LeftButton, {}, fieldsCell.center());
            // The page's own step puts the column of the same position there, for the person to see.
            QCOMPARE(shown, QStringLiteral("AMOUNT"));
        }
        UScreenshot::Save(wizard->Host(), QStringLiteral("AllTables-NoMapOfItsOwn"));
        // SaveAll writes the pages into the session, which is how a map a person opened becomes
        // part of the saved file.
        wizard->ViewConfiguration()->SaveAll();
        TProgramFixture program;
        const QString saved = program.FilePath(QStringLiteral("orders.ula"));
        wizard->Session()->SaveToFile(saved);
        wizard->Host()->hide();
        wizard.reset();
        // Either way the table map is the single row ORDERS to LACKS_PRICE; only the column maps
        // differ between the two cases.
        QCOMPARE(TPartsFixture::Read(saved, QStringLiteral("Load"), QStringLiteral("TableMaps")),
                 QStringLiteral("-1;ORDERS;LACKS_PRICE"));
        const QString fieldsMaps = TPartsFixture::Read(saved, QStringLiteral("Load"), QStringLiteral("FieldsMaps"));
        // An accepted map saves PRICE to AMOUNT, while a map that was never opened leaves ORDERS
        // out of FieldsMaps.
        if (openMap)
            QVERIFY2(fieldsMaps.contains(QStringLiteral("-1;PRICE;AMOUNT;")), qPrintable(fieldsMaps));
        else
            QVERIFY2(!fieldsMaps.contains(QStringLiteral("ORDERS")), qPrintable(fieldsMaps));
        {
            QFile file(saved);
            QVERIFY(file.open(QIODevice::Append));
            file.write(QStringLiteral("[SourceDB]\r\nDatabase=%1\r\n[TargetDB]\r\nDatabase=%2\r\n")
                           .arg(m_parts->Source->Path, m_parts->Target->Path)
                           .toUtf8());
        }
        // The log file is read together with stderr, so the refusal message is found whichever of
        // the two it is written to.
        const TProgramResult result = program.Run(
            TProgramFixture::TestKindProgram(), {QStringLiteral("session=") + saved, QStringLiteral("logfile=l.log")},
            program.Environment());
        QVERIFY(result.Finished);
        const QString said = result.StdErr + program.ReadText(QStringLiteral("l.log"));
        if (openMap) {
            QVERIFY2(result.ExitCode == 0, qPrintable(said));
            QCOMPARE(Target(QStringLiteral("select ID, CODE, AMOUNT from LACKS_PRICE order by ID")),
                     Source(QStringLiteral("select ID, CODE, PRICE from ORDERS order by ID")));
        } else {
            // With no map of its own, the run must fail and name both the table and the PRICE
            // column.
            QVERIFY2(result.ExitCode != 0, qPrintable(said));
            QVERIFY2(said.contains(QStringLiteral("No field map for ORDERS, and its column \"PRICE\" matches no "
                                                  "column of the target table")),
                     qPrintable(said));
            // When the run refuses the column, no row is copied, so LACKS_PRICE stays empty.
            QCOMPARE(Target(QStringLiteral("select count(*) from LACKS_PRICE")), QStringList{QStringLiteral("0")});
        }
        QVERIFY2(dialogs.Messages().isEmpty(), qPrintable(dialogs.MessageTexts().join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestSetWizardWalks)
#include "tst_USetWizardWalks.moc"
