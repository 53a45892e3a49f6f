// The table destination page part on SQLite files: a session's target shown on the
// target-table page and saved back unchanged, the update key offered for the load types that
// update, unique keys first, a stale key dropped, the three messages, the source's name
// proposed as the target, a schema change that keeps or drops the table, a table created
// from the page with the create-table dialog and then chosen, the refresh, and the requests
// for SQL windows on the target.

#include "database/forms/UCreateTableDlg.h"
#include "database/forms/USqlMessageForm.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMemoryLogAppender.h"
#include "tests/support/TModalDriver.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"
#include "tests/wizard/TPartsFixture.h"
#include "tests/wizard/forms/TRecordingSqlRunners.h"
#include "wizard/forms/framework/UTargetSqlRunner.h"
#include "wizard/forms/pages/USetTableDlg.h"
#include "wizard/forms/parts/UTableDestController.h"
#include "wizard/forms/parts/UTableDestUIPackage.h"
#include "wizard/parts/UDestSchemaOptions.h"
#include "wizard/parts/UDestTableOptions.h"
#include "wizard/parts/USourceTableOptions.h"
#include "wizard/parts/UTableDestOptions.h"
#include "wizard/parts/UTableSourceOptions.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {
// One target page with its part wired as the one-item destination set wires it.
struct TDestPage
{
    // Bind runs before SetUIPackage so the package already holds the page's controls when the
    // controller takes it. The OnChange counter is wired before LoadSessionOptions, so anything
    // loading reported would be counted. The tests expect zero changes right after loading.
    TDestPage(TTableDestOptions &options, TSourceOptions *source)
    {
        Package.Bind(&Page);
        Controller.OnChange = [this](QObject *) { ++Changes; };
        Controller.SetModel(&options);
        Controller.SetSourceOptions(source);
        Controller.SetUIPackage(&Package);
        Controller.LoadSessionOptions();
        // Qt's isVisible is false for every widget of a window that was never shown, so the
        // visibility checks on the key and schema controls need the page shown.
        Page.show();
    }
    // The lookup is by object name among the page's children, and it yields null when no child has
    // that name.
    template <typename T> T *Find(const char *name) const { return Page.findChild<T *>(QLatin1String(name)); }
    QComboBox *Tables() const { return Find<QComboBox>("cbbDestTable"); }
    QComboBox *LoadTypes() const { return Find<QComboBox>("cbbLoadType"); }
    QComboBox *Keys() const { return Find<QComboBox>("cbbUpdateKey"); }
    // The texts are collected in index order, so comparing against a list checks both the entries
    // and the order the combo offers them in.
    QStringList Items(QComboBox *combo) const
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }

    TSetTableDlg Page;
    TTableDestUIPackage Package;
    TTableDestController Controller;
    // Each OnChange call adds one. Tests compare this count to the number of edits that should be
    // reported, and expect 0 after loading or refreshing.
    int Changes = 0;
};
} // namespace

class TestTableDestController : public QObject
{
    Q_OBJECT

private:
    // A fresh fixture is made in init and destroyed in cleanup. Each test therefore starts from
    // the same source and target files.
    std::unique_ptr<TPartsFixture> m_parts;
    std::unique_ptr<TTableSourceOptions> m_source;

    // Builds the part from the given key=value lines, read from dest.uld under the Load section.
    std::unique_ptr<TTableDestOptions> Loaded(const QStringList &lines)
    {
        return m_parts->LoadPart<TTableDestOptions>(QStringLiteral("dest.uld"), QStringLiteral("Load"),
                                                    lines);
    }

    // Returns the bytes of the options as saved to path under Load. Two calls on the same options
    // before and after the page ran show whether the page altered anything.
    static QByteArray Saved(const TTableDestOptions &options, const QString &path)
    {
        return TPartsFixture::Saved(options, path, QStringLiteral("Load"));
    }

    // Both the table name and the source name are set, because SourceChanged proposes the source's
    // name as the target table.
    void SourceTable(const QString &name)
    {
        m_source->TableOptions()->TableName = name;
        m_source->SetSourceName(name);
    }

private slots:
    // The target is shaped for the key and match tests. beta has a one-column unique index on id
    // and a two-column one on (code, name). The target table ORDERS differs in case from the
    // source table orders.
    void init()
    {
        m_parts = std::make_unique<TPartsFixture>();
        m_parts->Source->Exec(QStringLiteral("create table orders (id integer, name text, qty real)"));
        TPartsDatabase &target = *m_parts->Target;
        target.Exec(QStringLiteral("create table beta (code text, id integer, name text)"));
        target.Exec(QStringLiteral("create unique index beta_id on beta (id)"));
        target.Exec(QStringLiteral("create unique index beta_pair on beta (code, name)"));
        target.Exec(QStringLiteral("create table ORDERS (id integer, name text)"));
        // Created before SourceTable, which writes into this object's table options.
        m_source = TSourceOptions::Create<TTableSourceOptions>();
        SourceTable(QStringLiteral("orders"));
    }
    void cleanup()
    {
        m_source.reset();
        m_parts.reset();
    }

    // The third row stores its target under the keys Schema and Table instead of DestSchema and
    // DestTable, and must still show and save beta. LoadType 0, 2 and 3 appear here as Append,
    // Update and Upsert.
    void loadsAndSavesBackUnchanged_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("loadType");
        QTest::addColumn<bool>("keyShown");
        QTest::newRow("append") << QStringList{QStringLiteral("DestSchema=main"),
                                               QStringLiteral("DestTable=beta"), QStringLiteral("LoadType=0")}
                                << QStringLiteral("Append") << false;
        QTest::newRow("upsert with key")
            << QStringList{QStringLiteral("DestSchema=main"), QStringLiteral("DestTable=beta"),
                           QStringLiteral("LoadType=3"), QStringLiteral("UpdateKey=name")}
            << QStringLiteral("Upsert") << true;
        QTest::newRow("older keys, update")
            << QStringList{QStringLiteral("Schema=main"), QStringLiteral("Table=beta"),
                           QStringLiteral("LoadType=2"), QStringLiteral("UpdateKey=id")}
            << QStringLiteral("Update") << true;
    }
    // The bytes are saved before the page touches the options. Comparing them with the bytes saved
    // after SaveSessionOptions checks that showing and saving changes nothing.
    void loadsAndSavesBackUnchanged()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, loadType);
        QFETCH(bool, keyShown);
        // Collects the messages the part raises so the test can check that none appeared.
        TScriptedUserDialogs dialogs;
        auto options = Loaded(lines);
        const QByteArray before = Saved(*options, m_parts->FilePath(QStringLiteral("before.uld")));
        TDestPage page(*options, m_source.get());
        UScreenshot::Save(&page.Page, QStringLiteral("SetTable"));

        QCOMPARE(page.Tables()->currentText(), QStringLiteral("beta"));
        // The target's two tables are offered in this order, ORDERS before beta.
        QCOMPARE(page.Items(page.Tables()), (QStringList{QStringLiteral("ORDERS"), QStringLiteral("beta")}));
        QCOMPARE(page.LoadTypes()->currentText(), loadType);
        QCOMPARE(page.Keys()->isVisible(), keyShown);
        QCOMPARE(page.Find<QLabel>("lblUpdateKey")->isVisible(), keyShown);
        QCOMPARE(page.Changes, 0);
        page.Controller.SaveSessionOptions();
        QCOMPARE(Saved(*options, m_parts->FilePath(QStringLiteral("after.uld"))), before);
        QVERIFY(page.Controller.ValidateSessionOptions());
        QVERIFY(dialogs.Messages().isEmpty());
    }

    // LoadType=2 makes the key list appear. No UpdateKey is stored, so no key is chosen.
    void updateKeysOfferUniqueColumnsFirst()
    {
        auto options = Loaded({QStringLiteral("DestTable=beta"), QStringLiteral("LoadType=2")});
        TDestPage page(*options, m_source.get());
        // The two-column key offers no column of its own; each column appears once.
        QCOMPARE(page.Items(page.Keys()),
                 (QStringList{QStringLiteral("id"), QStringLiteral("code"), QStringLiteral("name")}));
        // An empty current text means no key is chosen.
        QCOMPARE(page.Keys()->currentText(), QString());
    }

    void loadTypeShowsUpdateKeyOnlyWhenItUpdates_data()
    {
        QTest::addColumn<QString>("loadType");
        QTest::addColumn<bool>("keyShown");
        QTest::newRow("Append") << QStringLiteral("Append") << false;
        QTest::newRow("Replace") << QStringLiteral("Replace") << false;
        QTest::newRow("Update") << QStringLiteral("Update") << true;
        QTest::newRow("Upsert") << QStringLiteral("Upsert") << true;
    }
    // The page starts at Append, index 0. The wanted type's index is the number of Down presses
    // needed, and each press must count as one change. For Append that is zero presses and zero
    // changes.
    void loadTypeShowsUpdateKeyOnlyWhenItUpdates()
    {
        QFETCH(QString, loadType);
        QFETCH(bool, keyShown);
        auto options = Loaded({QStringLiteral("DestTable=beta"), QStringLiteral("LoadType=0")});
        TDestPage page(*options, m_source.get());
        QVERIFY(!page.Keys()->isVisible());
        page.LoadTypes()->setFocus();
        // Chosen from the list as a person does, one step down at a time; each step a change.
        const int steps = page.LoadTypes()->findText(loadType);
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(page.LoadTypes(), Qt::Key_Down);
        QCOMPARE(page.Changes, steps);

        QCOMPARE(page.LoadTypes()->currentText(), loadType);
        QCOMPARE(page.Keys()->isVisible(), keyShown);
        QCOMPARE(page.Find<QLabel>("lblUpdateKey")->isVisible(), keyShown);
        QCOMPARE(options->GetLoadType(), loadType);
        // Typing into a non-editable QComboBox selects the item that starts with the typed text.
        // The choice is written to the options at once, before any save.
        if (keyShown) {
            QTest::keyClicks(page.Keys(), QStringLiteral("id"));
            QCOMPARE(options->GetUpdateKey(), QStringLiteral("id"));
            UScreenshot::Save(&page.Page, QStringLiteral("SetTable"));
        }
    }

    // Each row gives the one message validation must raise and the object name of the control that
    // must take focus.
    void refusesWhatIsMissing_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        QTest::newRow("no table") << QStringList{QStringLiteral("LoadType=0")}
                                  << QStringLiteral("select table name") << QStringLiteral("cbbDestTable");
        QTest::newRow("table the target lacks")
            << QStringList{QStringLiteral("DestTable=gone"), QStringLiteral("LoadType=0")}
            << QStringLiteral("select table name") << QStringLiteral("cbbDestTable");
        // A load type the file cannot name leaves none chosen.
        QTest::newRow("load type 7") << QStringList{QStringLiteral("DestTable=beta"),
                                                    QStringLiteral("LoadType=7")}
                                     << QStringLiteral("select load type") << QStringLiteral("cbbLoadType");
        QTest::newRow("upsert without key")
            << QStringList{QStringLiteral("DestTable=beta"), QStringLiteral("LoadType=3")}
            << QStringLiteral("select update key") << QStringLiteral("cbbUpdateKey");
        // A stored key that the table has no column of is dropped when the page loads.
        QTest::newRow("update by a stale key")
            << QStringList{QStringLiteral("DestTable=beta"), QStringLiteral("LoadType=2"),
                           QStringLiteral("UpdateKey=gone")}
            << QStringLiteral("select update key") << QStringLiteral("cbbUpdateKey");
    }
    // Validation must fail with exactly the row's message and leave focus on the named control.
    // That lets the person fix the value there.
    void refusesWhatIsMissing()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        TScriptedUserDialogs dialogs;
        auto options = Loaded(lines);
        TDestPage page(*options, m_source.get());
        QVERIFY(!page.Controller.ValidateSessionOptions());
        QCOMPARE(dialogs.MessageTexts(), QStringList{message});
        QVERIFY(page.Page.focusWidget() != nullptr);
        QCOMPARE(page.Page.focusWidget()->objectName(), focused);
    }

    // A stored LoadType of 7 names no entry, so the combo starts at index -1.
    void chosenLoadTypeReplacesOneTheFileCouldNotName()
    {
        TScriptedUserDialogs dialogs;
        auto options = Loaded({QStringLiteral("DestTable=beta"), QStringLiteral("LoadType=7")});
        TDestPage page(*options, m_source.get());
        QCOMPARE(page.LoadTypes()->currentIndex(), -1);
        page.LoadTypes()->setCurrentIndex(page.LoadTypes()->findText(QStringLiteral("Append")));
        QVERIFY(page.Controller.ValidateSessionOptions());
        QCOMPARE(options->GetLoadType(), QStringLiteral("Append"));
        // The run takes the person's choice instead of refusing the file's value.
        QVERIFY(options->TableOptions()->InvalidLoadType.isEmpty());
    }

    // The source table is orders from init. SourceChanged finds ORDERS without regard to case,
    // reports one change, and loads that table's fields into the options.
    void sourceChangeProposesItsNameAsTarget()
    {
        auto options = Loaded({QStringLiteral("DestTable=beta"), QStringLiteral("LoadType=0")});
        TDestPage page(*options, m_source.get());
        page.Controller.SourceChanged();
        // Matched without case, and the part reports the new target.
        QCOMPARE(page.Tables()->currentText(), QStringLiteral("ORDERS"));
        QCOMPARE(page.Changes, 1);
        QCOMPARE(options->GetTable(), QStringLiteral("ORDERS"));
        QCOMPARE(options->GetTableFieldNames().ToQStringList(),
                 (QStringList{QStringLiteral("id"), QStringLiteral("name")}));

        // No target table matches customers. The choice is cleared to index -1 and Changes stays
        // 1, so the clearing is not reported as a change.
        SourceTable(QStringLiteral("customers"));
        page.Controller.SourceChanged();
        QCOMPARE(page.Tables()->currentIndex(), -1);
        QCOMPARE(page.Changes, 1);
    }

    // other.db is attached to the target connection under the schema name other. It holds its own
    // beta and a gamma.
    void schemaChangeKeepsTableOfThatName()
    {
        // A second schema: another file attached to the part's own target connection.
        TPartsDatabase other(m_parts->Folder, QStringLiteral("other.db"));
        other.Exec(QStringLiteral("create table beta (id integer)"));
        other.Exec(QStringLiteral("create table gamma (id integer)"));
        m_parts->Target->Object->GetConnection()->ExecSQL(
            QStringLiteral("attach database '%1' as other").arg(other.Path));
        // A new session's target: the schema is the connection's current one.
        auto options = TDestOptions::Create<TTableDestOptions>();
        options->SetTable(QStringLiteral("beta"));
        options->SetLoadType(QStringLiteral("Append"));
        TDestPage page(*options, m_source.get());
        // Hidden for a kind without schemas; the schema is still the connection's.
        QVERIFY(!page.Find<QComboBox>("cbbDestSchema")->isVisible());
        QVERIFY(!page.Find<QLabel>("lblDestSchema")->isVisible());
        QCOMPARE(options->GetSchema(), QStringLiteral("main"));

        // Switching to other lists that schema's tables. beta exists there, so it stays chosen,
        // and the schema is written to the options with no change reported.
        QComboBox *schemas = page.Find<QComboBox>("cbbDestSchema");
        schemas->setCurrentIndex(schemas->findText(QStringLiteral("other")));
        QCOMPARE(page.Items(page.Tables()), (QStringList{QStringLiteral("beta"), QStringLiteral("gamma")}));
        QCOMPARE(page.Tables()->currentText(), QStringLiteral("beta"));
        QCOMPARE(options->GetSchema(), QStringLiteral("other"));
        QCOMPARE(options->TableOptions()->Schema, QStringLiteral("other"));
        QCOMPARE(page.Changes, 0);

        // gamma exists only in other. Switching back to main leaves no table chosen and empties
        // the key list.
        page.Tables()->setCurrentIndex(page.Tables()->findText(QStringLiteral("gamma")));
        schemas->setCurrentIndex(schemas->findText(QStringLiteral("main")));
        QCOMPARE(page.Tables()->currentIndex(), -1);
        QCOMPARE(page.Keys()->count(), 0);
    }

    void newTableIsMadeFromSourceAndChosen_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("created") << true;
        QTest::newRow("cancelled") << false;
    }
    // The handler runs when the create-table dialog opens. It records the proposed name, replaces
    // it with ORDERS_COPY, and then cancels or accepts.
    void newTableIsMadeFromSourceAndChosen()
    {
        QFETCH(bool, accepted);
        TScriptedUserDialogs dialogs;
        auto options = Loaded({QStringLiteral("DestTable=beta"), QStringLiteral("LoadType=0")});
        TDestPage page(*options, m_source.get());
        QString proposed;
        QString message;
        // The lambda captures locals by reference. It is expected to run during the button click
        // below, while those locals still exist.
        TModalDriver::OnNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<TCreateTableDlg *>(modal);
            QVERIFY(dialog != nullptr);
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("edtTableName"));
            QVERIFY(name != nullptr);
            proposed = name->text();
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("ORDERS_COPY"));
            UScreenshot::Save(dialog, QStringLiteral("CreateTableDlg"));
            if (!accepted) {
                dialog->findChild<QPushButton *>(QStringLiteral("CancelBtn"))->click();
                return;
            }
            // Registered before OK is clicked, since the SQL message form is expected to open
            // while that click is handled. Its text is kept and the form is closed.
            TModalDriver::OnNextModal([&](QWidget *shown) {
                if (auto *form = qobject_cast<TSqlMessageForm *>(shown)) {
                    message = form->Message();
                    form->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
                }
            });
            dialog->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
        });
        // Both handlers must have run by the time this click returns, since the checks that follow
        // read what they recorded.
        QTest::mouseClick(page.Find<QToolButton>("btnNewTable"), Qt::LeftButton);

        // The dialog proposes the source table's name, orders.
        QCOMPARE(proposed, QStringLiteral("orders"));
        // On failure the collected messages are printed joined by '|'.
        QVERIFY2(dialogs.Messages().isEmpty(), qPrintable(dialogs.MessageTexts().join(QLatin1Char('|'))));
        // A cancelled dialog must leave the list, the choice and the change count as they were.
        if (!accepted) {
            QCOMPARE(page.Items(page.Tables()),
                     (QStringList{QStringLiteral("ORDERS"), QStringLiteral("beta")}));
            QCOMPARE(page.Tables()->currentText(), QStringLiteral("beta"));
            QCOMPARE(page.Changes, 0);
            return;
        }
        QCOMPARE(message, QStringLiteral("Table created."));
        QCOMPARE(m_parts->Target->Rows(QStringLiteral("select name from pragma_table_info('ORDERS_COPY')")),
                 (std::vector<QStringList>{
                     {QStringLiteral("id")}, {QStringLiteral("name")}, {QStringLiteral("qty")}}));
        // The created table becomes the choice, reported as one change. Its three fields reach the
        // options and the key list.
        QCOMPARE(page.Tables()->currentText(), QStringLiteral("ORDERS_COPY"));
        QCOMPARE(page.Changes, 1);
        QCOMPARE(options->GetTable(), QStringLiteral("ORDERS_COPY"));
        QCOMPARE(options->GetTableFieldNames().Count(), 3);
        QCOMPARE(page.Items(page.Keys()).size(), 3);
        UScreenshot::Save(&page.Page, QStringLiteral("SetTable"));
    }

    // A table made behind the page's back is listed after a refresh. beta stays chosen and no
    // change is reported.
    void refreshFindsNewTablesAndKeepsChoice()
    {
        auto options = Loaded({QStringLiteral("DestTable=beta"), QStringLiteral("LoadType=0")});
        TDestPage page(*options, m_source.get());
        m_parts->Target->Exec(QStringLiteral("create table alpha (x integer)"));
        QTest::mouseClick(page.Find<QToolButton>("btnRefreshTables"), Qt::LeftButton);
        QCOMPARE(page.Items(page.Tables()),
                 (QStringList{QStringLiteral("ORDERS"), QStringLiteral("alpha"), QStringLiteral("beta")}));
        QCOMPARE(page.Tables()->currentText(), QStringLiteral("beta"));
        QCOMPARE(page.Changes, 0);
    }

    // Builds the page by hand without source options. Two tool buttons named btnShowTableData and
    // btnShowTableCount are added to the work panel before Bind, so the package can find them.
    void targetDataGoesToSqlWindows()
    {
        auto options = Loaded({QStringLiteral("DestSchema=main"), QStringLiteral("DestTable=beta"),
                               QStringLiteral("LoadType=0")});
        TSetTableDlg form;
        auto *showData = new QToolButton(form.WorkPanel());
        showData->setObjectName(QStringLiteral("btnShowTableData"));
        auto *showCount = new QToolButton(form.WorkPanel());
        showCount->setObjectName(QStringLiteral("btnShowTableCount"));
        TTableDestUIPackage package;
        package.Bind(&form);
        TTableDestController controller;
        controller.SetModel(options.get());
        controller.SetUIPackage(&package);
        controller.LoadSessionOptions();
        // The statement the runner must receive names the schema and the table, each in double
        // quotes.
        const QString select = QStringLiteral("select * from \"main\".\"beta\"");

        // The appender is attached at info level only around the first View call. That call has no
        // runner installed and only logs a line with the statement count and its start.
        TMemoryLogAppender log;
        log.SetInfoLevel();
        TLog::Global()->AddAppender(&log);
        controller.View();
        TLog::Global()->RemoveAppender(&log);
        QVERIFY2(log.GetText().contains(
                     QStringLiteral("No SQL window to run: 1 statement(s), beginning \"select ...\"")),
                 qPrintable(log.GetText()));

        // With a recording runner installed, View sends the select as a modal run. The two buttons
        // each open a window, one with the same select and one with a count( query.
        // Install(nullptr) removes the runner afterwards.
        TRecordingTargetRunner runner;
        UTargetSqlRunner::Install(&runner);
        controller.View();
        QTest::mouseClick(showData, Qt::LeftButton);
        QTest::mouseClick(showCount, Qt::LeftButton);
        UTargetSqlRunner::Install(nullptr);
        QCOMPARE(runner.Modal, QStringList{select});
        QCOMPARE(runner.Windows.size(), 2);
        QCOMPARE(runner.Windows.at(0), select);
        QVERIFY2(runner.Windows.at(1).contains(QStringLiteral("count(")), qPrintable(runner.Windows.at(1)));
    }

    // Binding to a form without the part's controls must throw. The message names the first
    // control looked for, lblDestSchema, and the form's object name.
    void pageWithoutRequiredControlIsRefused()
    {
        QWidget form;
        form.setObjectName(QStringLiteral("EmptyForm"));
        TTableDestUIPackage package;
        try {
            package.Bind(&form);
            QFAIL("bound a form without the part's controls");
        } catch (const Exception &error) {
            QCOMPARE(error.Message(), QStringLiteral("Can not find 'lblDestSchema' in 'EmptyForm'"));
        }
    }
};

// QTEST_MAIN supplies main and the QApplication. The moc include is needed because this Q_OBJECT
// class is declared in the .cpp file.
QTEST_MAIN(TestTableDestController)
#include "tst_UTableDestController.moc"
