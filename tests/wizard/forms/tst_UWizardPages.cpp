/*
 * Tests the wizard pages as a person sees them. Each test builds its own page, shows it at a fixed
 * size and saves a screenshot, then checks captions, buddies, grid headers, combo items and which
 * widgets are visible. The later tests drive behaviour. BeginRun and EndRun switch the run buttons
 * and fire their callbacks, and the URL page names its save-to file and checks downloads against a
 * local HTTP server. Controllers copy option models to and from UI packages bound to a summary
 * page. Scripted file and message dialogs stand in for real ones, so the tests can supply answers
 * and read back the texts that would have been shown.
 */
#include "engine/io/UFileDownloader.h"
#include "engine/model/UConvertMiscOptions.h"
#include "engine/model/UConvertRowsSelectOptions.h"
#include "foundation/UException.h"
#include "foundation/USystemUtil.h"
#include "foundation/forms/USqlEditor.h"
#include "tests/support/TFormControls.h"
#include "tests/support/THttpTestServer.h"
#include "tests/support/TScriptedFileDialogs.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"
#include "wizard/forms/framework/UConvertMiscUIPackage.h"
#include "wizard/forms/framework/UConvertRowsSelectUIPackage.h"
#include "wizard/forms/pages/UConvertRowsSelectController.h"
#include "wizard/forms/pages/UItemMapDlg.h"
#include "wizard/forms/pages/UOpenQueryDlg.h"
#include "wizard/forms/pages/UOpenTableDlg.h"
#include "wizard/forms/pages/UOpenUrlDlg.h"
#include "wizard/forms/pages/UOutputAllDlg.h"
#include "wizard/forms/pages/UOutputDlg.h"
#include "wizard/forms/pages/UPreviewSummaryDlg.h"
#include "wizard/forms/pages/USelectDestDBSchemaDlg.h"
#include "wizard/forms/pages/USelectSourceDBSchemaDlg.h"
#include "wizard/forms/pages/USetTableDlg.h"
#include "wizard/forms/pages/USimpleSummaryDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace {
// Returns the caption of each column in column order, so a whole header row can be compared with
// one QCOMPARE. Every column must have a header item, because each one is dereferenced.
QStringList Headers(QTableWidget *grid)
{
    QStringList headers;
    for (int i = 0; i < grid->columnCount(); ++i)
        headers << grid->horizontalHeaderItem(i)->text();
    return headers;
}

// Returns the item texts in index order; an empty combo gives an empty list.
QStringList Items(QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// A page on screen as the wizard host shows it, so visibility is what a person sees.
void Show(QWidget *page, const QString &name)
{
    // This fixed size is what the width checks in targetPages measure against: the header sections
    // and the missing horizontal scroll bar only hold at this size.
    page->resize(624, 442);
    page->show();
    // Until the window is exposed, isVisible checks and the screenshot would not show the shown
    // page. A failed QVERIFY here only returns from Show; the calling test keeps running.
    QVERIFY(QTest::qWaitForWindowExposed(page));
    UScreenshot::Save(page, name);
}

// Reads the generic "text" property, so labels, buttons and check boxes are handled alike. A
// widget without that property yields an empty string.
QString Caption(QWidget *page, const char *name)
{
    return Find<QWidget>(page, name)->property("text").toString();
}
} // namespace

// Each slot makes its own pages, dialogs and models, so no state passes from one test function to
// the next.
class tst_UWizardPages : public QObject
{
    Q_OBJECT

private slots:
    // Covers the three source-side pages: table pick, free query and schema pick.
    void sourcePages()
    {
        TOpenTableDlg table;
        Show(&table, QStringLiteral("OpenTableDlg"));
        QCOMPARE(Caption(&table, "lblSourceSchema"), QStringLiteral("Schema"));
        QCOMPARE(Caption(&table, "lblSourceTable"), QStringLiteral("Table"));
        QCOMPARE(Caption(&table, "chkShowViews"), QStringLiteral("Show Views"));
        // The buddy link makes the label's mnemonic move focus to the schema combo.
        QCOMPARE(Find<QLabel>(&table, "lblSourceSchema")->buddy(),
                 Find<QComboBox>(&table, "cbbSourceSchema"));
        QVERIFY(Find<QComboBox>(&table, "cbbSourceTable")->isVisible());
        QVERIFY(Find<QTableWidget>(&table, "grdData")->isVisible());
        QVERIFY(table.BackButton()->isVisible());

        TOpenQueryDlg query;
        Show(&query, QStringLiteral("OpenQueryDlg"));
        auto *sql = Find<TSqlEditor>(&query, "edtSql");
        auto *wrap = Find<QToolButton>(&query, "tbWrap");
        QCOMPARE(wrap->text(), QStringLiteral("Word Wrap"));
        QCOMPARE(Caption(&query, "btnGetFields"), QStringLiteral("Show Data"));
        // The starting wrap state is read, not assumed, so the test holds whatever default the
        // editor has. One click must flip both the editor setting and the button's checked state.
        const bool wrapped = sql->WordWrap();
        QTest::mouseClick(wrap, Qt::LeftButton);
        QCOMPARE(sql->WordWrap(), !wrapped);
        QCOMPARE(wrap->isChecked(), !wrapped);

        TSelectSourceDBSchemaDlg schema;
        Show(&schema, QStringLiteral("SelectSourceDBSchemaDlg"));
        // The schema page is the first step, so unlike the table page it hides Back.
        QVERIFY(!schema.BackButton()->isVisible());
        QCOMPARE(Headers(Find<QTableWidget>(&schema, "grdTableList")),
                 (QStringList{QStringLiteral("Include"), QStringLiteral("Table")}));
        QCOMPARE(Caption(&schema, "btnSelectAll"), QStringLiteral("Select All"));
        QCOMPARE(Caption(&schema, "btnSelectNone"), QStringLiteral("Select None"));
    }

    void targetPages()
    {
        TSetTableDlg table;
        Show(&table, QStringLiteral("SetTableDlg"));
        QCOMPARE(Caption(&table, "lblDestSchema"), QStringLiteral("Schema"));
        QCOMPARE(Find<QToolButton>(&table, "btnNewTable")->toolTip(), QStringLiteral("Create New Table"));
        QCOMPARE(Find<QToolButton>(&table, "btnRefreshTables")->toolTip(), QStringLiteral("Refresh Tables"));
        auto *loadType = Find<QComboBox>(&table, "cbbLoadType");
        QCOMPARE(Items(loadType), (QStringList{QStringLiteral("Append"), QStringLiteral("Replace"),
                                               QStringLiteral("Update"), QStringLiteral("Upsert")}));
        QCOMPARE(loadType->currentText(), QStringLiteral("Append"));
        // While Append is the load type, the update-key label and combo stay hidden.
        QVERIFY(!Find<QLabel>(&table, "lblUpdateKey")->isVisible());
        QVERIFY(!Find<QComboBox>(&table, "cbbUpdateKey")->isVisible());
        QCOMPARE(Headers(Find<QTableWidget>(&table, "grdFields")),
                 (QStringList{QStringLiteral("Include"), QStringLiteral("File Column"),
                              QStringLiteral("Table Field"), QStringLiteral("Date/Number Format"),
                              QStringLiteral("NULLIF")}));
        // Every caption reads whole, in whatever font the desktop gives.
        QHeaderView *header = Find<QTableWidget>(&table, "grdFields")->horizontalHeader();
        // Each section must be at least as wide as its size hint, which is the width its caption
        // needs in the current font.
        for (int column = 0; column < header->count(); ++column)
            QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column),
                     qPrintable(QStringLiteral("column %1: %2 < %3")
                                    .arg(column)
                                    .arg(header->sectionSize(column))
                                    .arg(header->sectionSizeHint(column))));
        // All five columns must fit inside the page without horizontal scrolling.
        QVERIFY(!Find<QTableWidget>(&table, "grdFields")->horizontalScrollBar()->isVisible());

        TSelectDestDBSchemaDlg schema;
        Show(&schema, QStringLiteral("SelectDestDBSchemaDlg"));
        auto *group = Find<QGroupBox>(&schema, "rgConvertType");
        // findChildren returns the radios in child order, so indexes 0 and 2 are the first and
        // third buttons created.
        const QList<QRadioButton *> radios = group->findChildren<QRadioButton *>();
        QCOMPARE(radios.size(), 3);
        QCOMPARE(radios[0]->text(), QStringLiteral("Replace"));
        QVERIFY(radios[0]->isChecked());
        QCOMPARE(radios[2]->text(), QStringLiteral("Struct Only"));

        TItemMapDlg itemMap;
        Show(&itemMap, QStringLiteral("ItemMapDlg"));
        auto *grid = Find<QTableWidget>(&itemMap, "grdTables");
        QCOMPARE(Headers(grid), (QStringList{QStringLiteral("Include"), QStringLiteral("Source Item"),
                                             QStringLiteral("Destination Item"), QStringLiteral("Fields"),
                                             QStringLiteral("Result"), QStringLiteral("Rows")}));
        // Result and Rows (columns 4 and 5) are hidden before a run; Fields stays visible.
        QVERIFY(grid->isColumnHidden(4));
        QVERIFY(grid->isColumnHidden(5));
        QVERIFY(!grid->isColumnHidden(3));
    }

    void summaryPages()
    {
        TSimpleSummaryDlg simple;
        Show(&simple, QStringLiteral("SimpleSummaryDlg"));
        QVERIFY(Find<QPlainTextEdit>(&simple, "memSummary")->isReadOnly());
        QCOMPARE(Items(Find<QComboBox>(&simple, "cbbConvertRows")),
                 (QStringList{QStringLiteral("All"), QStringLiteral("Part")}));
        // The row count edit is hidden while the combo shows its first item, "All".
        QVERIFY(!Find<QSpinBox>(&simple, "edtConvertRows")->isVisible());
        QCOMPARE(Find<QSpinBox>(&simple, "edtErrorsToAllow")->minimum(), 0);
        // findChild is used directly so that the grid's absence from the simple page can be tested
        // as nullptr.
        QVERIFY(simple.findChild<QTableWidget *>(QStringLiteral("grdPreview")) == nullptr);

        TPreviewSummaryDlg preview;
        Show(&preview, QStringLiteral("PreviewSummaryDlg"));
        QVERIFY(Find<QTableWidget>(&preview, "grdPreview")->isVisible());
        QCOMPARE(Caption(&preview, "lblPreview"), QStringLiteral("Preview"));

        // The log file is chosen through its browse button, never typed.
        auto *logFile = Find<QLineEdit>(&preview, "edtLogFile");
        QVERIFY(logFile->isReadOnly());
        // The scripted dialog is created before the click, so the browse button gets this path as
        // its answer instead of opening a real dialog.
        TScriptedFileDialogs files{QStringLiteral("/tmp/chosen.log")};
        QTest::mouseClick(Find<QToolButton>(&preview, "btnLogFile"), Qt::LeftButton);
        QCOMPARE(logFile->text(), QStringLiteral("/tmp/chosen.log"));
    }

    // Runs the same test body twice: once for the single-item run page and once for the set page.
    void runPagesBusyAndIdle_data()
    {
        QTest::addColumn<bool>("set");
        QTest::newRow("one item") << false;
        QTest::newRow("set") << true;
    }

    void runPagesBusyAndIdle()
    {
        QFETCH(bool, set);
        // TOutputAllDlg converts to unique_ptr<TOutputDlg>, so it derives from TOutputDlg and one
        // body can exercise both pages.
        std::unique_ptr<TOutputDlg> page =
            set ? std::make_unique<TOutputAllDlg>() : std::make_unique<TOutputDlg>();
        Show(page.get(), set ? QStringLiteral("OutputAllDlg") : QStringLiteral("OutputDlg"));
        // Run pages hide Next and Cancel; leaving the page goes through btnClose.
        QVERIFY(!page->NextButton()->isVisible());
        QVERIFY(!page->CancelButton()->isVisible());
        auto *stop = Find<QPushButton>(page.get(), "btnStop");
        auto *close = Find<QPushButton>(page.get(), "btnClose");
        auto *save = Find<QPushButton>(page.get(), "btnSaveConfig");
        auto *view = Find<QPushButton>(page.get(), "btnView");
        QCOMPARE(close->toolTip(), QStringLiteral("Close wizard and see import results"));
        QCOMPARE(save->text(), QStringLiteral("Save Session"));
        QVERIFY(!stop->isEnabled());
        QVERIFY(!view->isEnabled());
        // The batch progress bar exists only on the set page.
        QCOMPARE(page->findChild<QProgressBar *>(QStringLiteral("pbBatch")) != nullptr, set);

        // Records the callbacks in the order they fire, so the final comparison checks order as
        // well as count.
        QStringList calls;
        page->OnStop = [&](TWizardDlg *) { calls << QStringLiteral("Stop"); };
        page->OnSaveSession = [&](TWizardDlg *) { calls << QStringLiteral("Save"); };
        page->OnView = [&](TWizardDlg *) { calls << QStringLiteral("View"); };
        // Starting a run enables Stop and disables Back, Close, Save and View until EndRun.
        page->BeginRun();
        QVERIFY(stop->isEnabled());
        for (QWidget *idle : {static_cast<QWidget *>(page->BackButton()), static_cast<QWidget *>(close),
                              static_cast<QWidget *>(save), static_cast<QWidget *>(view)})
            QVERIFY(!idle->isEnabled());
        // Stop fires OnStop and enables Close while the run is still marked busy.
        QTest::mouseClick(stop, Qt::LeftButton);
        QCOMPARE(calls, QStringList{QStringLiteral("Stop")});
        QVERIFY(close->isEnabled());
        page->EndRun();
        QVERIFY(!stop->isEnabled());
        QVERIFY(view->isEnabled() && save->isEnabled() && page->BackButton()->isEnabled());
        // After the run has ended the click still shows it was taken.
        page->StopClick();
        QCOMPARE(Find<QPlainTextEdit>(page.get(), "memOutput")->toPlainText(),
                 QStringLiteral("Stopped\nStopped"));
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::mouseClick(view, Qt::LeftButton);
        QCOMPARE(calls, (QStringList{QStringLiteral("Stop"), QStringLiteral("Stop"), QStringLiteral("Save"),
                                     QStringLiteral("View")}));

        bool asked = false;
        // The handler vetoes closing by setting canClose to false, so the page must stay visible.
        // Once the handler is cleared, the same click hides the page.
        page->OnCloseQuery = [&](TWizardDlg *, bool &canClose) {
            asked = true;
            canClose = false;
        };
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(asked);
        QVERIFY(page->isVisible());
        page->OnCloseQuery = nullptr;
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!page->isVisible());
    }

    // Expected file names: the query string is dropped, a slash inside the query is not read as
    // part of the path, a URL ending in a slash falls back to "a" plus the type's extension, Excel
    // forces ".xls", and a bare name gets the type's extension.
    void saveToNameRule_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<QString>("name");
        QTest::newRow("query part") << "https://host.example/files/data.csv?x=1&y=2"
                                    << "Csv"
                                    << "data.csv";
        QTest::newRow("slash in the query") << "https://host.example/data.txt?path=/a/b"
                                            << "Txt"
                                            << "data.txt";
        QTest::newRow("ends in a slash") << "https://host.example/files/"
                                         << "Csv"
                                         << "a.csv";
        QTest::newRow("excel") << "http://host.example/report.xlsx"
                               << "Excel"
                               << "report.xls";
        QTest::newRow("no extension") << "http://host.example/export"
                                      << "Json"
                                      << "export.json";
    }

    void saveToNameRule()
    {
        QFETCH(QString, url);
        QFETCH(QString, fileType);
        QFETCH(QString, name);
        QCOMPARE(TOpenUrlDlg::DefaultSaveToFileName(url, fileType),
                 USystemUtil::GetAppDataDir(QStringLiteral("Quillmere")) + name);
    }

    void openUrlPageDownloadsAndChecks()
    {
        QTemporaryDir dir;
        THttpTestServer server;
        server.Body = "ID,NAME\n1,first\n";
        TScriptedUserDialogs messages;
        TOpenUrlDlg page;
        page.FileType = QStringLiteral("Csv");
        Show(&page, QStringLiteral("OpenUrlDlg"));
        auto *url = Find<QLineEdit>(&page, "edtUrl");
        auto *saveTo = Find<QLineEdit>(&page, "edtSaveToFileName");
        auto *saveFile = Find<QPushButton>(&page, "btnSaveFile");
        auto *stopSave = Find<QPushButton>(&page, "btnStopSave");
        QCOMPARE(stopSave->toolTip(), QStringLiteral("Stop Save"));
        QVERIFY(!stopSave->isEnabled());

        // With an empty URL the check refuses, shows one message and puts focus on the URL field.
        QVERIFY(!page.CheckDownload());
        QCOMPARE(messages.MessageTexts(), QStringList{QStringLiteral("Please enter URL.")});
        QVERIFY(url->hasFocus());

        // Typing a URL fills in the save-to path from its last path segment without the query, so
        // it ends in "/orders.csv".
        QTest::keyClicks(url, server.BaseUrl() + QStringLiteral("orders.csv?day=1"));
        QVERIFY(saveTo->text().endsWith(QStringLiteral("/orders.csv")));
        saveTo->clear();
        QVERIFY(!page.CheckDownload());
        QCOMPARE(messages.MessageTexts().last(), QStringLiteral("Please enter \"Save To\" filename."));
        QVERIFY(saveTo->hasFocus());

        const QString target = dir.filePath(QStringLiteral("orders.csv"));
        QTest::keyClicks(saveTo, target);
        // The target file does not exist yet, so the check refuses and names the full path in its
        // message.
        QVERIFY(!page.CheckDownload());
        QCOMPARE(messages.MessageTexts().last(),
                 QStringLiteral("File ") + target + QStringLiteral(" not exists."));

        // The file is read straight after the click, so the download has finished by the time the
        // click returns. Afterwards the buttons are back to Save enabled and Stop disabled.
        QTest::mouseClick(saveFile, Qt::LeftButton);
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), server.Body);
        QVERIFY(saveFile->isEnabled());
        QVERIFY(!stopSave->isEnabled());
        QCOMPARE(Find<QLabel>(&page, "lblMessage")->text(), QStringLiteral("Download Complete."));
        UScreenshot::Save(&page, QStringLiteral("OpenUrlDlg-downloaded"));
        // The request count is kept so the next check can show that an already complete file is
        // not fetched again.
        const int requests = int(server.Requests.size());
        QVERIFY(page.CheckDownload());
        QCOMPARE(server.Requests.size(), requests); // a whole file is not fetched again

        // An answer that fails leaves the bar short: Next fetches again, then refuses.
        server.StatusCode = 404;
        server.ReasonPhrase = "Not Found";
        // Resetting the bar to 0 makes the file look incomplete, so CheckDownload fetches again.
        // The 404 answer then raises Exception without adding a message and leaves Save enabled.
        Find<QProgressBar>(&page, "pgSaveFile")->setValue(0);
        const int shown = int(messages.MessageTexts().size());
        QVERIFY_THROWS_EXCEPTION(Exception, page.CheckDownload());
        QCOMPARE(server.Requests.size(), requests + 1);
        QCOMPARE(messages.MessageTexts().size(), shown);
        QVERIFY(saveFile->isEnabled());
    }

    void rowsSelectionShowsTheWindowEdits()
    {
        TSimpleSummaryDlg page;
        Show(&page, QStringLiteral("SimpleSummaryDlg-rows"));
        // The package is bound to the page before the controller receives it, so the controller
        // works on this page's widgets.
        TConvertRowsSelectUIPackage package;
        package.Bind(&page);
        TConvertRowsSelectOptions options;
        TConvertRowsSelectController controller;
        controller.SetModel(&options);
        controller.SetUIPackage(&package);
        int changes = 0;
        controller.OnChange = [&](QObject *) { ++changes; };
        auto *rowsType = Find<QComboBox>(&page, "cbbConvertRows");
        auto *rows = Find<QSpinBox>(&page, "edtConvertRows");
        auto *skip = Find<QSpinBox>(&page, "edtSkipRows");
        auto *skipLabel = Find<QLabel>(&page, "lblSkipRows");
        QVERIFY(!rows->isVisible() && !skip->isVisible() && !skipLabel->isVisible());

        // Index 1 is "Part". It shows the row count, skip count and skip label, and fires OnChange
        // at least once.
        rowsType->setCurrentIndex(1);
        QVERIFY(rows->isVisible() && skip->isVisible() && skipLabel->isVisible());
        QVERIFY(changes > 0);
        rows->setValue(25);
        skip->setValue(3);
        UScreenshot::Save(&page, QStringLiteral("SimpleSummaryDlg-part"));
        // Saving copies the page into the model: Part, 25 rows, skip 3.
        controller.SaveSessionOptions();
        QCOMPARE(options.LoadRowsType, QStringLiteral("Part"));
        QCOMPARE(options.LoadRows, 25);
        QCOMPARE(options.SkipRows, 3);

        // Back on "All", saving writes LoadRows as 0 but keeps SkipRows at 3.
        rowsType->setCurrentIndex(0);
        QVERIFY(!rows->isVisible());
        controller.SaveSessionOptions();
        QCOMPARE(options.LoadRows, 0);
        QCOMPARE(options.SkipRows, 3);

        // The model holds "PART" in capitals, yet loading selects the "Part" item, so the match
        // ignores case.
        options.LoadRowsType = QStringLiteral("PART");
        options.LoadRows = 7;
        options.SkipRows = 2;
        changes = 0;
        controller.LoadSessionOptions();
        QCOMPARE(rowsType->currentText(), QStringLiteral("Part"));
        QVERIFY(rows->isVisible() && skip->isVisible());
        QCOMPARE(rows->value(), 7);
        // Only the skip-rows edit stays attached while the program loads.
        QCOMPARE(changes, 1);
    }

    // Checks the default log path, which is the app-data folder plus today's date as yyyyMMdd plus
    // ".log", and the handling of a path that cannot be created.
    void miscProposesTheLogOfTheDayAndRefusesAnUnwritableOne()
    {
        TSimpleSummaryDlg page;
        TConvertMiscUIPackage package;
        package.Bind(&page);
        TConvertMiscOptions options;
        TConvertMiscController controller;
        controller.SetModel(&options);
        TScriptedUserDialogs messages;
        const QString expected = USystemUtil::GetAppDataDir(QStringLiteral("Quillmere")) +
                                 QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                                 QStringLiteral(".log");
        {
            // An earlier log for the day is created first. The unchanged size checked after
            // binding shows that proposing the file neither truncates nor writes it.
            QFile earlier(expected);
            QVERIFY(earlier.open(QIODevice::Append));
            earlier.write("earlier run\n");
        }
        const qint64 size = QFileInfo(expected).size();
        // Attaching the package fills the log field with the proposed path and shows no message.
        controller.SetUIPackage(&package);
        auto *logFile = Find<QLineEdit>(&page, "edtLogFile");
        QCOMPARE(logFile->text(), expected);
        QCOMPARE(QFileInfo(expected).size(), size);
        QVERIFY(messages.MessageTexts().isEmpty());

        Find<QSpinBox>(&page, "edtErrorsToAllow")->setValue(4);
        controller.SaveSessionOptions();
        QCOMPARE(options.ErrorsToAllow, 4);
        QCOMPARE(options.LogFile, expected);

        // A folder cannot be created under /proc, so creating this log is expected to fail.
        const QString unwritable = QStringLiteral("/proc/quillmere-no-such-folder/run.log");
        options.LogFile = unwritable;
        // Loading the bad path shows exactly one message that quotes the path and asks for another
        // file. It also empties the field, so the next save stores an empty LogFile.
        controller.LoadSessionOptions();
        QCOMPARE(messages.MessageTexts().size(), 1);
        QVERIFY2(messages.MessageTexts()[0].startsWith(QStringLiteral("Can not create log file \"") +
                                                       unwritable + QStringLiteral("\": ")),
                 qPrintable(messages.MessageTexts()[0]));
        QVERIFY(messages.MessageTexts()[0].endsWith(QStringLiteral(", please select another file.")));
        QCOMPARE(logFile->text(), QString());
        controller.SaveSessionOptions();
        QCOMPARE(options.LogFile, QString());
    }
};

QTEST_MAIN(tst_UWizardPages)
#include "tst_UWizardPages.moc"
