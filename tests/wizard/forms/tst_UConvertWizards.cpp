// The wizard of each convert type, made from the product's factory and walked on SQLite files
// as a person would: its pages in order with their step lines and captions, the page each
// part package binds to, every Next check and the message that stops it, the run from the
// summary (twice in one wizard), and the open-URL page in front of a downloaded source.

#include "engine/model/UConvertSession.h"
#include "engine/model/UConvertTypeOptions.h"
#include "engine/model/UDestOptions.h"
#include "engine/model/UDestSetOptions.h"
#include "engine/model/USourceOptions.h"
#include "engine/model/USourceSetOptions.h"
#include "foundation/UAppServices.h"
#include "foundation/UException.h"
#include "foundation/forms/USqlEditor.h"
#include "tests/support/TAccessibleNames.h"
#include "tests/support/TFormControls.h"
#include "tests/support/THttpTestServer.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/TWizardWalk.h"
#include "tests/support/UScreenshot.h"
#include "tests/wizard/forms/TProductWizardFactory.h"
#include "wizard/forms/framework/UConvertMiscUIPackage.h"
#include "wizard/forms/framework/UConvertRowsSelectUIPackage.h"
#include "wizard/forms/framework/UConvertSessionExecuteController.h"
#include "wizard/forms/framework/UConvertSessionViewConfiguration.h"
#include "wizard/forms/framework/UConvertUIPackage.h"
#include "wizard/forms/framework/UItemMapUIPackage.h"
#include "wizard/forms/framework/UNItemConvertExecuteUIPackage.h"
#include "wizard/forms/framework/UOutputUIPackage.h"
#include "wizard/forms/framework/UProgressBatchOutputUIPackage.h"
#include "wizard/forms/framework/USetConvertWizard.h"
#include "wizard/forms/framework/USourceSetControllers.h"
#include "wizard/forms/framework/UWizardDlg.h"
#include "wizard/forms/pages/U1To1Wizard.h"
#include "wizard/forms/pages/UConvertWizards.h"
#include "wizard/forms/pages/UItemMapDlg.h"
#include "wizard/forms/pages/UNTo1Wizard.h"
#include "wizard/forms/pages/UNToNWizard.h"
#include "wizard/forms/pages/UOpenQueryDlg.h"
#include "wizard/forms/pages/UOpenTableDlg.h"
#include "wizard/forms/pages/UOpenUrlDlg.h"
#include "wizard/forms/pages/UPreviewSummaryDlg.h"
#include "wizard/forms/pages/USelectDestDBSchemaDlg.h"
#include "wizard/forms/pages/USelectSourceDBSchemaDlg.h"
#include "wizard/forms/pages/USetTableDlg.h"
#include "wizard/forms/pages/USimpleSummaryDlg.h"
#include "wizard/forms/parts/UQuerySourceUIPackage.h"
#include "wizard/forms/parts/UTableSourceUIPackage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {
// The page a control sits on.
TWizardDlg *PageOf(QWidget *control)
{
    for (QWidget *widget = control; widget != nullptr; widget = widget->parentWidget())
        if (auto *page = qobject_cast<TWizardDlg *>(widget))
            return page;
    return nullptr;
}

QStringList StepLines(const TConvertWizard &wizard)
{
    return wizard.Steps().ToQStringList();
}

void Tick(QTableWidget *grid, const QString &name)
{
    for (int row = 0; row < grid->rowCount(); ++row)
        if (grid->item(row, 1)->text() == name)
            grid->item(row, 0)->setCheckState(Qt::Checked);
}

using UWizardWalk::Next;
} // namespace

class TestConvertWizards : public QObject
{
    Q_OBJECT

    std::unique_ptr<TPartsFixture> m_parts;
    std::unique_ptr<TProductWizardFactory> m_factory;

    std::unique_ptr<TConvertWizard> NewWizard(const QString &convertType)
    {
        return UWizardWalk::NewShownWizard(convertType, m_factory.get());
    }
    int TargetCount(const QString &table)
    {
        return m_parts->Target->Rows(QStringLiteral("select count(*) from ") + table).front().front().toInt();
    }

private slots:
    void initTestCase()
    {
        m_parts = std::make_unique<TPartsFixture>();
        m_factory = TProductWizardFactory::New();
        SessionObjectFactory = m_factory.get();
        m_parts->Source->Exec(QStringLiteral("create table ORDERS (ID integer, NAME text)"));
        m_parts->Source->Exec(QStringLiteral("insert into ORDERS with recursive n(i) as (select 1 union all "
                                             "select i + 1 from n where i < 30000) select i, 'o' || i from n"));
        m_parts->Target->Exec(QStringLiteral("create table ORDERS (ID integer, NAME text)"));
        m_parts->Target->Exec(QStringLiteral("create table ALL_SALES (ID integer, NAME text)"));
        for (int i = 1; i <= 3; ++i) {
            m_parts->Source->Exec(QStringLiteral("create table SALES%1 (ID integer, NAME text)").arg(i));
            m_parts->Source->Exec(QStringLiteral("insert into SALES%1 values (%1, 'n%1'), (%1, 'm%1')").arg(i));
        }
    }
    void cleanupTestCase()
    {
        SessionObjectFactory = nullptr;
        m_factory.reset();
        m_parts.reset();
    }
    void init()
    {
        WizardStubCalls().clear();
        UWizardStubs::Rejection(QStringLiteral("fieldMap")).clear();
        UWizardStubs::Rejection(QStringLiteral("itemMap")).clear();
        UAppServices::SetMessagePump(nullptr);
    }

    // Pages, step lines and captions of each convert type; the first page has no Back.
    void pagesAndStepsByConvertType_data()
    {
        QTest::addColumn<QString>("convertType");
        QTest::addColumn<QString>("wizardClass");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QStringList>("steps");
        const QStringList oneToOne = {"Source=Open Source", "Target=Set Target", "Summary=Summary",
                                      "Convert=Convert Data"};
        QTest::newRow("table") << "TableToTable" << "T1To1Wizard"
                               << QStringList{"TOpenTableDlg", "TSetTableDlg", "TPreviewSummaryDlg", "TOutputDlg"}
                               << oneToOne;
        QTest::newRow("query") << "QueryToTable" << "T1To1Wizard"
                               << QStringList{"TOpenQueryDlg", "TSetTableDlg", "TPreviewSummaryDlg", "TOutputDlg"}
                               << oneToOne;
        QTest::newRow("similar tables")
            << "TableSetToTable" << "TNTo1Wizard"
            << QStringList{"TSelectSourceDBSchemaDlg", "TSetTableDlg", "TPreviewSummaryDlg", "TOutputAllDlg"}
            << QStringList{"Open Source=Open Source Set", "Target=Set Target", "Summary=Summary",
                           "Convert=Convert Data"};
        QTest::newRow("all tables")
            << "TableSetToTableSet" << "TNToNWizard"
            << QStringList{"TSelectSourceDBSchemaDlg", "TSelectDestDBSchemaDlg", "TItemMapDlg",
                           "TSimpleSummaryDlg", "TOutputAllDlg"}
            << QStringList{"Open Source=Open Source Set", "Target=Set Target Set", "Map=Map Items",
                           "Summary=Summary", "Convert=Convert Data"};
    }
    void pagesAndStepsByConvertType()
    {
        QFETCH(QString, convertType);
        QFETCH(QString, wizardClass);
        QFETCH(QStringList, pages);
        QFETCH(QStringList, steps);
        auto wizard = NewWizard(convertType);
        QCOMPARE(wizard->ClassName(), wizardClass);
        QCOMPARE(StepLines(*wizard), steps);
        QCOMPARE(int(wizard->Dialogs().size()), int(pages.size()));
        for (int i = 0; i < pages.size(); ++i) {
            TWizardDlg *page = wizard->Dialogs()[i];
            QCOMPARE(QString::fromLatin1(page->metaObject()->className()), pages.at(i));
            QCOMPARE(page->windowTitle(), steps.at(i).section(QLatin1Char('='), 0, 0));
            QCOMPARE(page->WizardImage()->count(), int(steps.size()));
            QVERIFY(page->WizardImage()->item(i)->font().bold());
            wizard->Host()->ShowPage(page);
            UScreenshot::Save(wizard->Host(), convertType + QLatin1Char('-') + pages.at(i));
            // Every control a person can reach on the page is named for a screen reader.
            QVERIFY2(TAccessibleNames::Unnamed(wizard->Host()).isEmpty(),
                     qPrintable(TAccessibleNames::Unnamed(wizard->Host()).join(", ")));
        }
        QVERIFY(wizard->Dialogs().front()->BackButton()->isHidden());
        QVERIFY(!wizard->Dialogs()[1]->BackButton()->isHidden());
        if (auto *sets = dynamic_cast<TSetConvertWizard *>(wizard.get())) {
            QVERIFY(!sets->HasSourceFirst());
            QCOMPARE(sets->SourceFirstDialog(), nullptr);
        }
    }

    // Each part package takes its controls from its own page; the run page's parts are the
    // set ones for sets, and the set-to-set wizard's View shows the last item.
    void packagesBindToTheirPages_data()
    {
        QTest::addColumn<QString>("convertType");
        QTest::newRow("table") << "TableToTable";
        QTest::newRow("query") << "QueryToTable";
        QTest::newRow("similar tables") << "TableSetToTable";
        QTest::newRow("all tables") << "TableSetToTableSet";
    }
    void packagesBindToTheirPages()
    {
        QFETCH(QString, convertType);
        auto wizard = NewWizard(convertType);
        TConvertUIPackage *package = wizard->UIPackage();
        const bool sets = convertType.startsWith(QLatin1String("TableSet"));
        const bool setTarget = convertType == QLatin1String("TableSetToTableSet");
        TWizardDlg *source = wizard->Dialogs().front();
        TWizardDlg *summary = wizard->SummaryDialog();
        TWizardDlg *run = wizard->RunDialog();

        if (convertType == QLatin1String("TableToTable"))
            QCOMPARE(PageOf(TRttiUtil::Cast<TTableSourceUIPackage>(package->SourceArea())
                                ->TablePackage()
                                ->cbbSourceTable),
                     source);
        else if (convertType == QLatin1String("QueryToTable"))
            QCOMPARE(PageOf(TRttiUtil::Cast<TQuerySourceUIPackage>(package->SourceArea())->QueryPackage()->edtSql),
                     source);
        else
            QCOMPARE(PageOf(TRttiUtil::Cast<TStubSchemaChoiceUIPackage>(
                                TRttiUtil::Cast<TNItemSourceSetUIPackage>(package->SourceArea())->ChoicePackage())
                                ->grdTableList),
                     source);

        if (setTarget) {
            auto *destSet = TRttiUtil::Cast<TNItemDestSetUIPackage>(package->DestArea());
            QCOMPARE(PageOf(TRttiUtil::Cast<TStubSchemaContainUIPackage>(destSet->ContainPackage())->cbbDestSchema),
                     wizard->DestDialog());
            auto *itemMap = TRttiUtil::Cast<TItemMapUIPackage>(package->ItemMap());
            QCOMPARE(PageOf(itemMap->grdTables),
                     static_cast<TWizardDlg *>(static_cast<TNToNWizard *>(wizard.get())->ItemMapDialog()));
            QCOMPARE(package->ClassName(), QStringLiteral("TBatchConvertUIPackage"));
        } else {
            QCOMPARE(PageOf(TRttiUtil::Cast<TStubTableDestUIPackage>(package->DestArea())->cbbDestTable),
                     wizard->DestDialog());
            QCOMPARE(PageOf(TRttiUtil::Cast<TStubFieldMapUIPackage>(package->FieldMap())->grdFields),
                     wizard->DestDialog());
            QCOMPARE(PageOf(TRttiUtil::Cast<TStubPreviewUIPackage>(package->Preview())->grdPreview), summary);
            QCOMPARE(TRttiUtil::Cast<TItemMapUIPackage>(package->ItemMap())->grdTables, nullptr);
        }
        QCOMPARE(PageOf(package->RowsSelect()->cbbConvertRows), summary);
        QCOMPARE(PageOf(package->Misc()->edtLogFile), summary);
        QCOMPARE(PageOf(package->Execute()->Output()->memOutput), run);
        QCOMPARE(PageOf(package->Execute()->btnView), run);
        QCOMPARE(package->Execute()->btnView->text(), setTarget ? QStringLiteral("View Last") : QStringLiteral("View"));

        TConvertSessionExecuteController *execute = wizard->ViewConfiguration()->ExecuteController();
        QCOMPARE(execute->ClassName(), sets ? QStringLiteral("TNItemConvertSessionExecuteController")
                                            : QStringLiteral("TConvertSessionExecuteController"));
        if (sets) {
            auto *setRun = TRttiUtil::Cast<TNItemConvertExecuteUIPackage>(package->Execute());
            QVERIFY(!setRun->HasGrid);
            QCOMPARE(PageOf(setRun->ProgressOutput()->pbBatch), run);
        }
        // Only the similar-tables wizard writes every item into one shared target.
        QCOMPARE(wizard->Session()->DestSetOptions()->DestOptions()->IsSharedTarget,
                 convertType == QLatin1String("TableSetToTable"));
    }

    // A part package of another class than its page's controller needs ends the wizard's
    // construction with the cast error.
    void wrongPackageClassFailsTheWizard_data()
    {
        QTest::addColumn<QString>("convertType");
        QTest::addColumn<QString>("message");
        QTest::newRow("source set area") << "TableSetToTable"
                                         << "Cast Error: TPartUIPackage to TNItemSourceSetUIPackage, Real "
                                            "type: TStubPreviewUIPackage";
        QTest::newRow("target part") << "TableToTable"
                                     << "Cast Error: TPartUIPackage to TStubTableDestUIPackage, Real type: "
                                        "TStubSchemaContainUIPackage";
    }
    void wrongPackageClassFailsTheWizard()
    {
        QFETCH(QString, convertType);
        QFETCH(QString, message);
        auto factory = TProductWizardFactory::New();
        factory->RegisterFrameworkClass(QStringLiteral("TNItemSourceSetUIPackage"), [](const TFrameworkClassArgs &) {
            return std::make_unique<TStubPreviewUIPackage>();
        });
        factory->RegisterDestTypeClass(QStringLiteral("Table"), UConvertSessionObjectFactory::DestUIPackage,
                                       QStringLiteral("StubSchemaContainUIPackage"));
        try {
            UConvertWizards::NewWizard(convertType, factory.get());
            QFAIL("the wizard was made");
        } catch (const EInvalidCast &error) {
            QCOMPARE(error.Message(), message);
        }
        try {
            UConvertWizards::NewWizard(QStringLiteral("TableToFile"), factory.get());
            QFAIL("a wizard of an unknown type was made");
        } catch (const Exception &error) {
            QCOMPARE(error.Message(), QStringLiteral("UConvertWizards.NewWizard Error ConvertType: TableToFile"));
        }
    }

    // The table wizard end to end: each Next stops at its part's check with its message,
    // then the run from the summary, twice, with Stop usable and the rest not meanwhile.
    void tableWizardChecksEachPageAndRunsTwice()
    {
        TScriptedUserDialogs dialogs;
        auto wizard = NewWizard(QStringLiteral("TableToTable"));
        const auto &pages = wizard->Dialogs();
        TWizardHost *host = wizard->Host();

        Next(pages[0]);
        QCOMPARE(host->CurrentPage(), pages[0]);
        QCOMPARE(dialogs.MessageTexts(), QStringList({"choice or input table name"}));
        Find<QComboBox>(pages[0], "cbbSourceTable")->setCurrentText(QStringLiteral("ORDERS"));
        Next(pages[0]);
        QCOMPARE(host->CurrentPage(), pages[1]);
        // The target proposes the source's name.
        auto *destTable = Find<QComboBox>(pages[1], "cbbDestTable");
        QCOMPARE(destTable->currentText(), QStringLiteral("ORDERS"));

        dialogs.Clear();
        destTable->setCurrentText(QString());
        Next(pages[1]);
        QCOMPARE(host->CurrentPage(), pages[1]);
        QCOMPARE(dialogs.MessageTexts(), QStringList({"Please choose the target table."}));
        QVERIFY(!WizardStubCalls().contains(QStringLiteral("fieldMap.Validate")));
        destTable->setCurrentText(QStringLiteral("ORDERS"));
        UWizardStubs::Rejection(QStringLiteral("fieldMap")) = QStringLiteral("Map at least one column.");
        Next(pages[1]);
        QCOMPARE(host->CurrentPage(), pages[1]);
        QCOMPARE(dialogs.MessageTexts().last(), QStringLiteral("Map at least one column."));
        UWizardStubs::Rejection(QStringLiteral("fieldMap")).clear();
        WizardStubCalls().clear();
        Next(pages[1]);
        QCOMPARE(host->CurrentPage(), pages[2]);
        QCOMPARE(WizardStubCalls(),
                 QStringList({"fieldMap.Validate", "fieldMap.Save", "preview.FieldMapChanged"}));
        const QString summary = Find<QPlainTextEdit>(pages[2], "memSummary")->toPlainText();
        QVERIFY2(summary.contains(QStringLiteral("ORDERS")), qPrintable(summary));

        UAppServices::InstallEventLoopPump();
        auto *run = pages[3];
        QStringList busy;
        QTimer watch;
        watch.setSingleShot(true);
        const auto watchRun = [&] { watch.start(0); };
        QObject::connect(&watch, &QTimer::timeout, run, [&] {
            {
                for (const char *name : {"btnStop", "btnClose", "btnSaveConfig", "btnView"})
                    busy << QString::fromLatin1(name) + QLatin1Char('=') +
                                (Find<QPushButton>(run, name)->isEnabled() ? QLatin1String("on") : QLatin1String("off"));
                busy << QStringLiteral("Back=") + (run->BackButton()->isEnabled() ? QLatin1String("on") : QLatin1String("off"));
            }
        });
        watchRun();
        Next(pages[2]);
        QCOMPARE(host->CurrentPage(), run);
        const QStringList during = {"btnStop=on", "btnClose=off", "btnSaveConfig=off", "btnView=off", "Back=off"};
        QCOMPARE(busy, during);
        QCOMPARE(TargetCount(QStringLiteral("ORDERS")), 30000);
        QVERIFY(Find<QPushButton>(run, "btnClose")->isEnabled() && !Find<QPushButton>(run, "btnStop")->isEnabled());
        QCOMPARE(Find<QPlainTextEdit>(run, "memOutput")->toPlainText().count(QStringLiteral("Converting...")), 1);
        UScreenshot::Save(host, QStringLiteral("after the run"));

        // Back to the summary and again: the target is replaced, the memo starts afresh.
        QTest::mouseClick(run->BackButton(), Qt::LeftButton);
        QCOMPARE(host->CurrentPage(), pages[2]);
        busy.clear();
        watchRun();
        Next(pages[2]);
        QCOMPARE(busy, during);
        QCOMPARE(TargetCount(QStringLiteral("ORDERS")), 30000);
        QCOMPARE(Find<QPlainTextEdit>(run, "memOutput")->toPlainText().count(QStringLiteral("Converting...")), 1);
        QTest::mouseClick(Find<QPushButton>(run, "btnView"), Qt::LeftButton);
        QCOMPARE(WizardStubCalls().last(), QStringLiteral("dest.View ORDERS"));
        host->hide();
    }

    void queryPageAsksForTheQuery()
    {
        TScriptedUserDialogs dialogs;
        auto wizard = NewWizard(QStringLiteral("QueryToTable"));
        TWizardDlg *source = wizard->Dialogs().front();
        Next(source);
        QCOMPARE(wizard->Host()->CurrentPage(), source);
        QCOMPARE(dialogs.MessageTexts(), QStringList({"Please input query."}));
        QTest::keyClicks(Find<QPlainTextEdit>(source, "edtSql"), QStringLiteral("select * from ORDERS"));
        Next(source);
        QCOMPARE(wizard->Host()->CurrentPage(), wizard->DestDialog());
        wizard->Host()->hide();
    }

    // Similar tables: the source-set page keeps the choice, checks it, makes its first item
    // current (the target page proposes its name) and the run fills one table from all.
    void similarTablesWizardRunsEveryItemIntoOneTable()
    {
        TScriptedUserDialogs dialogs;
        auto wizard = NewWizard(QStringLiteral("TableSetToTable"));
        const auto &pages = wizard->Dialogs();
        TWizardHost *host = wizard->Host();
        Next(pages[0]);
        QCOMPARE(host->CurrentPage(), pages[0]);
        QCOMPARE(dialogs.MessageTexts(), QStringList({"Please tick the tables to copy."}));
        QCOMPARE(WizardStubCalls().first(), QStringLiteral("choice.Save"));
        auto *tables = Find<QTableWidget>(pages[0], "grdTableList");
        for (const QString &name : {QStringLiteral("SALES1"), QStringLiteral("SALES2"), QStringLiteral("SALES3")})
            Tick(tables, name);
        Next(pages[0]);
        QCOMPARE(host->CurrentPage(), pages[1]);
        QCOMPARE(wizard->Session()->SourceSetOptions()->SourceOptions()->GetItemName(), QStringLiteral("SALES1"));
        auto *destTable = Find<QComboBox>(pages[1], "cbbDestTable");
        QCOMPARE(destTable->currentText(), QStringLiteral("SALES1"));
        destTable->setCurrentText(QStringLiteral("ALL_SALES"));
        Next(pages[1]);
        QCOMPARE(host->CurrentPage(), pages[2]);
        Next(pages[2]);
        QCOMPARE(host->CurrentPage(), pages[3]);
        QCOMPARE(TargetCount(QStringLiteral("ALL_SALES")), 6);
        auto *items = Find<QProgressBar>(pages[3], "pbBatch");
        QCOMPARE(items->maximum(), 3);
        QCOMPARE(items->value(), 3);
        UScreenshot::Save(host, QStringLiteral("similar tables run"));
        host->hide();
    }

    // All tables: the target-set page leads to the item map, whose check comes before the
    // summary; after the run the item map refreshes.
    void allTablesWizardGoesThroughTheItemMap()
    {
        TScriptedUserDialogs dialogs;
        auto wizard = NewWizard(QStringLiteral("TableSetToTableSet"));
        const auto &pages = wizard->Dialogs();
        TWizardHost *host = wizard->Host();
        Tick(Find<QTableWidget>(pages[0], "grdTableList"), QStringLiteral("SALES1"));
        Next(pages[0]);
        QCOMPARE(host->CurrentPage(), pages[1]);
        Next(pages[1]);
        QCOMPARE(host->CurrentPage(), pages[1]);
        QCOMPARE(dialogs.MessageTexts(), QStringList({"Please choose the target schema."}));
        Find<QComboBox>(pages[1], "cbbDestSchema")->setCurrentText(QStringLiteral("main"));
        Next(pages[1]);
        QCOMPARE(host->CurrentPage(), pages[2]);
        QCOMPARE(host->windowTitle(), QStringLiteral("Map"));
        UWizardStubs::Rejection(QStringLiteral("itemMap")) = QStringLiteral("Choose a target for SALES1.");
        Next(pages[2]);
        QCOMPARE(host->CurrentPage(), pages[2]);
        QCOMPARE(dialogs.MessageTexts().last(), QStringLiteral("Choose a target for SALES1."));
        UWizardStubs::Rejection(QStringLiteral("itemMap")).clear();
        Next(pages[2]);
        QCOMPARE(host->CurrentPage(), pages[3]);
        QVERIFY(!Find<QPlainTextEdit>(pages[3], "memSummary")->toPlainText().isEmpty());
        QTest::mouseClick(pages[3]->BackButton(), Qt::LeftButton);
        QCOMPARE(host->CurrentPage(), pages[2]);
        QTest::mouseClick(pages[2]->BackButton(), Qt::LeftButton);
        QCOMPARE(host->CurrentPage(), pages[1]);
        host->hide();
        QVERIFY(!WizardStubCalls().contains(QStringLiteral("itemMap.AfterConvert")));
    }

    // A source fetched from the web first: the open-URL page leads, its checks and messages,
    // the download before moving on, and the source page's Back returns to it.
    void urlPageLeadsADownloadedSource()
    {
        THttpTestServer server;
        server.Body = "ID,NAME\n1,a\n";
        TScriptedUserDialogs dialogs;
        auto options = TConvertTypeOptions::NewFromConvertType(QStringLiteral("TableToTable"));
        options->SourceStoreType = QStringLiteral("Url");
        auto wizard = UConvertWizards::NewWizard(std::move(options), m_factory.get());
        auto *oneToOne = static_cast<T1To1Wizard *>(wizard.get());
        TWizardHost *host = wizard->Host();
        host->ShowPage(wizard->Dialogs().front());
        host->show();
        QCOMPARE(StepLines(*wizard), QStringList({"Url=Open Url", "Source=Config Source", "Target=Set Target",
                                                  "Summary=Summary", "Convert=Convert Data"}));
        TOpenUrlDlg *url = oneToOne->UrlDialog();
        QCOMPARE(static_cast<TWizardDlg *>(url), wizard->Dialogs().front());
        QCOMPARE(url->FileType, QStringLiteral("Table"));
        QVERIFY(url->BackButton()->isHidden());
        QVERIFY(!oneToOne->SourceDialog()->BackButton()->isHidden());

        Next(url);
        QCOMPARE(dialogs.MessageTexts(), QStringList({"Please enter URL."}));
        const QString address = server.BaseUrl() + QStringLiteral("data/orders.csv");
        url->SetUrl(address);
        const QString saved = m_parts->FilePath(QStringLiteral("orders.table"));
        url->SetSaveToFileName(saved);
        Next(url);
        QCOMPARE(host->CurrentPage(), static_cast<TWizardDlg *>(url));
        QCOMPARE(dialogs.MessageTexts().last(), QStringLiteral("File ") + saved + QStringLiteral(" not exists."));
        url->SaveFileClick();
        QTRY_VERIFY(QFile::exists(saved));
        Next(url);
        QCOMPARE(host->CurrentPage(), oneToOne->SourceDialog());
        QCOMPARE(wizard->Session()->SourceSetOptions()->SourceOptions()->GetItemName(), saved);
        QTest::mouseClick(oneToOne->SourceDialog()->BackButton(), Qt::LeftButton);
        QCOMPARE(host->CurrentPage(), static_cast<TWizardDlg *>(url));
        host->hide();
    }
};

QTEST_MAIN(TestConvertWizards)
#include "tst_UConvertWizards.moc"
