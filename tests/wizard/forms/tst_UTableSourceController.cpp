// The table source page part on SQLite files: a session's table shown on the open-table page
// and saved back unchanged, the older key names, the person's choice of table naming the
// source, views offered on request, the messages for a missing or unchosen table, the schema
// controls of a kind without schemas, the controls of a set of several items, and the request
// for the table's data in an SQL window.

#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMemoryLogAppender.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/TWizardWalk.h"
#include "tests/support/UScreenshot.h"
#include "tests/wizard/TPartsFixture.h"
#include "tests/wizard/forms/TRecordingSqlRunners.h"
#include "wizard/forms/framework/USourceSqlRunner.h"
#include "wizard/forms/pages/UOpenTableDlg.h"
#include "wizard/forms/parts/UTableSourceController.h"
#include "wizard/forms/parts/UTableSourceUIPackage.h"
#include "wizard/parts/USourceSchemaOptions.h"
#include "wizard/parts/USourceTableOptions.h"
#include "wizard/parts/UTableSourceOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
// One page with its part wired as the wizard wires it.
struct TTablePage
{
    // The set type goes to the package before Bind and also to the controller. OnChange is set
    // before LoadSessionOptions, so a test that expects 0 changes shows that loading raises none.
    explicit TTablePage(TTableSourceOptions &options, const QString &setType = QStringLiteral("SetType1To1"))
    {
        Package.SetSetType(setType);
        Package.Bind(&Page);
        Controller.SetSetType(setType);
        Controller.OnChange = [this](QObject *) { ++Changes; };
        Controller.SetModel(&options);
        Controller.SetUIPackage(&Package);
        Controller.LoadSessionOptions();
    }
    // Looks up a child widget of the page by object name; returns nullptr if there is none.
    template <typename T> T *Find(const char *name) const { return Page.findChild<T *>(QLatin1String(name)); }

    // Declared so the controller is destroyed before the package and page it uses.
    TOpenTableDlg Page;
    TTableSourceUIPackage Package;
    TTableSourceController Controller;
    int Changes = 0;
};
} // namespace

class TestTableSourceController : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TPartsFixture> m_parts;

    // Writes the lines into section "Source" of "source.uld" and loads the options from it.
    std::unique_ptr<TTableSourceOptions> Loaded(const QStringList &lines)
    {
        return m_parts->LoadPart<TTableSourceOptions>(QStringLiteral("source.uld"), QStringLiteral("Source"),
                                                      lines);
    }

    // Saves the options to path and gives back the bytes written, so two saves can be compared
    // exactly.
    static QByteArray Saved(const TTableSourceOptions &options, const QString &path)
    {
        return TPartsFixture::Saved(options, path, QStringLiteral("Source"));
    }

private slots:
    // alpha has 2 rows and beta none; v_alpha shows only when views are asked for, so the table
    // list normally holds 2 names.
    void init()
    {
        m_parts = std::make_unique<TPartsFixture>();
        TPartsDatabase &source = *m_parts->Source;
        source.Exec(QStringLiteral("create table alpha (id integer, name text)"));
        source.Exec(QStringLiteral("insert into alpha values (1, 'one'), (2, 'two')"));
        source.Exec(QStringLiteral("create table beta (code text)"));
        source.Exec(QStringLiteral("create view v_alpha as select name from alpha"));
    }
    void cleanup() { m_parts.reset(); }

    void loadsAndSavesBackUnchanged_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("current keys")
            << QStringList{QStringLiteral("SourceSchema=main"), QStringLiteral("ShowViews=0"),
                           QStringLiteral("SourceTable=beta")};
        // The older keys Schema and Table must read the same as SourceSchema and SourceTable.
        QTest::newRow("older keys") << QStringList{QStringLiteral("Schema=main"),
                                                   QStringLiteral("Table=beta")};
    }
    void loadsAndSavesBackUnchanged()
    {
        QFETCH(QStringList, lines);
        TScriptedUserDialogs dialogs;
        auto options = Loaded(lines);
        // Taken before the page exists, so it holds the options exactly as loaded.
        const QByteArray before = Saved(*options, m_parts->FilePath(QStringLiteral("before.uld")));
        TTablePage page(*options);
        UScreenshot::Save(&page.Page, QStringLiteral("OpenTable"));

        QCOMPARE(page.Find<QComboBox>("cbbSourceTable")->currentText(), QStringLiteral("beta"));
        QCOMPARE(page.Find<QComboBox>("cbbSourceTable")->count(), 2);
        QCOMPARE(page.Changes, 0);
        page.Controller.SaveSessionOptions();
        // Saving through the page must write the same bytes as the save made before the page
        // existed.
        QCOMPARE(Saved(*options, m_parts->FilePath(QStringLiteral("after.uld"))), before);
        QVERIFY(dialogs.Messages().isEmpty());
        QVERIFY(page.Controller.ValidateSessionOptions());
    }

    void choosingTableNamesSourceAndReadsSample()
    {
        TScriptedUserDialogs dialogs;
        auto options = Loaded({QStringLiteral("SourceTable=beta")});
        TTablePage page(*options);
        QComboBox *tables = page.Find<QComboBox>("cbbSourceTable");
        tables->setFocus();
        // Up moves from beta, the second table, to alpha, the first.
        QTest::keyClick(tables, Qt::Key_Up);

        QCOMPARE(tables->currentText(), QStringLiteral("alpha"));
        // One choice gives exactly one change, and the source, its columns and its 2 sample rows
        // all follow alpha.
        QCOMPARE(page.Changes, 1);
        QCOMPARE(options->GetSourceTable(), QStringLiteral("alpha"));
        QCOMPARE(options->SourceName(), QStringLiteral("alpha"));
        QCOMPARE(options->SourceTitle(), QStringLiteral("alpha"));
        QCOMPARE(options->OriginColumnNames().ToQStringList(),
                 (QStringList{QStringLiteral("id"), QStringLiteral("name")}));
        QCOMPARE(options->SampleRows().size(), size_t(2));
        QVERIFY(dialogs.Messages().isEmpty());
    }

    void unreadableTableSaysWhyOnThePage_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("showViews");
        QTest::newRow("table dropped since it was listed") << "alpha" << false;
        // The view reads from alpha, so dropping alpha makes the view unreadable too.
        QTest::newRow("view of a dropped table") << "v_alpha" << true;
    }
    void unreadableTableSaysWhyOnThePage()
    {
        QFETCH(QString, table);
        QFETCH(bool, showViews);
        TScriptedUserDialogs dialogs;
        auto options = Loaded({QStringLiteral("SourceTable=beta")});
        TTablePage page(*options);
        page.Page.show();
        if (showViews)
            QTest::mouseClick(page.Find<QCheckBox>("chkShowViews"), Qt::LeftButton);
        QLabel *error = page.Find<QLabel>("lblSourceTableError");
        QVERIFY(error != nullptr);
        QVERIFY(!error->isVisible());
        // Dropped after the list was filled, so the name is still offered but can no longer be
        // read.
        m_parts->Source->Exec(QStringLiteral("drop table alpha"));

        QComboBox *tables = page.Find<QComboBox>("cbbSourceTable");
        UWizardWalk::PickByKeys(*tables, table);
        UScreenshot::Save(&page.Page, QStringLiteral("OpenTableUnreadable"));
        QVERIFY(error->isVisible());
        // The table text may carry a qualifier, so only its end is checked.
        QVERIFY(options->GetTableText().endsWith(table));
        const QString named =
            QStringLiteral("Can not read table ") + options->GetTableText() + QStringLiteral(": ");
        QVERIFY2(error->text().startsWith(named), qPrintable(error->text()));
        QVERIFY2(error->text().contains(QStringLiteral("no such table")), qPrintable(error->text()));
        // The choice stays; there is simply nothing to show.
        QCOMPARE(options->GetSourceTable(), table);
        QCOMPARE(options->OriginColumnCount(), 0);
        QVERIFY(dialogs.Messages().isEmpty());

        // A table that reads takes the line away.
        UWizardWalk::PickByKeys(*tables, QStringLiteral("beta"));
        QVERIFY(!error->isVisible());
        QCOMPARE(options->OriginColumnCount(), 1);
    }

    void showViewsAddsViewsAndKeepsChoice()
    {
        auto options = Loaded({QStringLiteral("SourceTable=alpha")});
        TTablePage page(*options);
        QTest::mouseClick(page.Find<QCheckBox>("chkShowViews"), Qt::LeftButton);

        QComboBox *tables = page.Find<QComboBox>("cbbSourceTable");
        // The list grows by the view, which comes third, and the chosen alpha stays.
        QCOMPARE(tables->count(), 3);
        QCOMPARE(tables->itemText(2), QStringLiteral("v_alpha"));
        QCOMPARE(tables->currentText(), QStringLiteral("alpha"));
        QVERIFY(options->SchemaOptions()->ShowViews);
        // The schema half changes no source by itself.
        QCOMPARE(page.Changes, 0);
        page.Controller.SaveSessionOptions();
        // The flag reaches the table options only when the page saves.
        QVERIFY(options->TableOptions()->ShowViews);
    }

    void missingTableIsSaidAndBlocksNext()
    {
        TScriptedUserDialogs dialogs;
        auto options = Loaded({QStringLiteral("SourceTable=gone")});
        TTablePage page(*options);

        // The missing table is reported while the page loads, before any action by the user.
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().at(0).text, QStringLiteral("Source DB Table: \"gone\" not exists."));
        QCOMPARE(page.Find<QComboBox>("cbbSourceTable")->currentIndex(), -1);
        QVERIFY(!page.Controller.ValidateSessionOptions());
        // Validation adds its own message, so the last message is checked.
        QCOMPARE(dialogs.Messages().last().text, QStringLiteral("choice or input table name"));
    }

    void missingSchemaIsSaid()
    {
        TScriptedUserDialogs dialogs;
        auto options = Loaded({QStringLiteral("SourceTable=alpha")});
        TTablePage page(*options);
        // Selecting an unknown schema reports it and leaves the schema box with no choice.
        page.Controller.SchemaController()->SchemaView()->SelectSchema(QStringLiteral("nowhere"));
        QCOMPARE(dialogs.Messages().at(0).text, QStringLiteral("Source DB Schema: \"nowhere\" not exists."));
        QCOMPARE(page.Find<QComboBox>("cbbSourceSchema")->currentIndex(), -1);
    }

    void kindWithoutSchemasHidesSchemaControls()
    {
        auto options = Loaded({QStringLiteral("SourceTable=alpha")});
        TTablePage page(*options);
        page.Page.show();
        QVERIFY(!page.Find<QLabel>("lblSourceSchema")->isVisible());
        QVERIFY(!page.Find<QComboBox>("cbbSourceSchema")->isVisible());
        // Only the schema controls are hidden; the views check box stays.
        QVERIFY(page.Find<QCheckBox>("chkShowViews")->isVisible());
        // With no schemas to choose from, the schema view still validates.
        QVERIFY(page.Controller.SchemaController()->SchemaView()->Validate());
        UScreenshot::Save(&page.Page, QStringLiteral("OpenTable"));
    }

    void setOfSeveralItemsDisablesItemControls()
    {
        auto options = Loaded({QStringLiteral("SourceTable=alpha")});
        // With SetTypeNTo1 the table is set by the set of items, not by the user, so the item
        // controls are disabled.
        TTablePage page(*options, QStringLiteral("SetTypeNTo1"));
        page.Page.show();
        QVERIFY(!page.Find<QComboBox>("cbbSourceSchema")->isEnabled());
        QVERIFY(!page.Find<QComboBox>("cbbSourceTable")->isEnabled());
        QVERIFY(!page.Find<QCheckBox>("chkShowViews")->isVisible());

        // Setting the item from code changes the source and the box but raises no OnChange.
        page.Controller.SetSourceItem(QStringLiteral("beta"));
        QCOMPARE(page.Find<QComboBox>("cbbSourceTable")->currentText(), QStringLiteral("beta"));
        QCOMPARE(options->SourceName(), QStringLiteral("beta"));
        QCOMPARE(page.Changes, 0);
    }

    void showDataAsksForSqlWindow()
    {
        auto options = Loaded({QStringLiteral("SourceTable=alpha")});
        TOpenTableDlg form;
        // The button is added with its object name before Bind, so the package finds it like a
        // button of the form.
        auto *button = new QPushButton(form.WorkPanel());
        button->setObjectName(QStringLiteral("btnShowSourceTableData"));
        TTableSourceUIPackage package;
        package.Bind(&form);
        TTableSourceController controller;
        controller.SetModel(options.get());
        controller.SetUIPackage(&package);
        controller.LoadSessionOptions();

        // The appender is attached only around the click, so its text holds what that click
        // logged.
        TMemoryLogAppender log;
        log.SetInfoLevel();
        TLog::Global()->AddAppender(&log);
        QTest::mouseClick(button, Qt::LeftButton);
        TLog::Global()->RemoveAppender(&log);
        // With no SQL runner installed, the request is only logged.
        QVERIFY2(log.GetText().contains(
                     QStringLiteral("No SQL window to run: 1 statement(s), beginning \"select ...\"")),
                 qPrintable(log.GetText()));

        // With a recording runner installed, the click hands over the select statement, with
        // schema and table quoted.
        TRecordingSourceRunner runner;
        USourceSqlRunner::Install(&runner);
        QTest::mouseClick(button, Qt::LeftButton);
        // Uninstalled at once so no later test sees this runner.
        USourceSqlRunner::Install(nullptr);
        QCOMPARE(runner.Statements, QStringList{QStringLiteral("select * from \"main\".\"alpha\"")});
    }
};

QTEST_MAIN(TestTableSourceController)
#include "tst_UTableSourceController.moc"
