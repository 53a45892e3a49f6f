/*
 * Checks TProgressConvertOutputer against a form whose child widgets carry the names the outputer
 * binds, and drives it only through a TConvertStatus's events. The outputer must be bound, given
 * the status and attached before status.Start; StartRun does this in that order. From then on,
 * Start, FireProgress, FireError and End update the bar, the labels and the memo. The cases cover
 * the update step chosen from the total, the paint interval that throttles the bar, rounded
 * percentages, an unknown total, the end-of-run summary with its log file, and clearing.
 */
#include "engine/forms/UGUIProgressMonitor.h"
#include "engine/forms/UProgressConvertOutputer.h"
#include "engine/run/UConvertStatus.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {
// The run page's controls, found by name as the page binds them.
struct TRunPage
{
    TRunPage()
    {
        // The widgets are parented to Form, so they can be found by name and are deleted with it.
        for (const char *name : {"lblMessage", "lblNotify", "lblPercent"})
            (new QLabel(&Form))->setObjectName(QLatin1String(name));
        (new QProgressBar(&Form))->setObjectName(QStringLiteral("pbConvert"));
        (new QPlainTextEdit(&Form))->setObjectName(QStringLiteral("memOutput"));
    }
    template <class T> T *Find(const char *name) { return Form.findChild<T *>(QLatin1String(name)); }
    QProgressBar *Bar() { return Find<QProgressBar>("pbConvert"); }
    QLabel *Message() { return Find<QLabel>("lblMessage"); }
    QLabel *Notify() { return Find<QLabel>("lblNotify"); }
    QLabel *Percent() { return Find<QLabel>("lblPercent"); }
    QPlainTextEdit *Memo() { return Find<QPlainTextEdit>("memOutput"); }
    void Bind(TProgressConvertOutputer &outputer)
    {
        outputer.Bind(Bar(), Message(), Notify(), Percent(), Memo());
    }

    QWidget Form;
};

// The outputer on the page and the status, and the run started with `total` rows.
void StartRun(TRunPage &page, TConvertStatus &status, TProgressConvertOutputer &outputer, int total)
{
    page.Bind(outputer);
    outputer.SetStatus(&status);
    outputer.Attach();
    // Total is set before Start so the first display already reads it, as in 0 records / 50
    // records.
    status.Total = total;
    status.Start();
}
} // namespace

class TestProgressConvertOutputer : public QObject
{
    Q_OBJECT

private slots:
    // The line is rebuilt only at multiples of the step.
    void displayUpdatesAtTheStep_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("step");
        QTest::newRow("50: every row") << 50 << 1;
        QTest::newRow("250: every third") << 250 << 3;
        QTest::newRow("20000: every 100th") << 20000 << 100;
    }
    void displayUpdatesAtTheStep()
    {
        QFETCH(int, total);
        QFETCH(int, step);
        TRunPage page;
        TConvertStatus status;
        TProgressConvertOutputer outputer;
        StartRun(page, status, outputer, total);
        QCOMPARE(outputer.Monitor()->Step, step);
        QVERIFY(page.Message()->text().startsWith(QStringLiteral("0 records / %1 records").arg(total)));
        QStringList shown;
        // The loop runs past two multiples of the step, and sleeping before each multiple lets
        // that update pass the paint interval. For step 3, n goes from 1 to 7 and the message's
        // first word reads 0, 0, 3, 3, 3, 6, 6, which is n / step * step.
        for (int n = 1; n <= 2 * step + 1; ++n) {
            // The bar moves at most once per paint interval.
            if (n % step == 0)
                QTest::qSleep(TGUIProgressMonitor::PaintIntervalMs);
            status.Converted = n;
            status.FireProgress();
            shown << page.Message()->text().section(QLatin1Char(' '), 0, 0);
        }
        for (int n = 1; n <= shown.size(); ++n)
            QCOMPARE(shown.at(n - 1), QString::number(n / step * step));
        // The bar stops at the last multiple reached: 6 for step 3, 200 for step 100.
        QCOMPARE(page.Bar()->value(), (2 * step + 1) / step * step);
        // The message's tooltip repeats its full text.
        QCOMPARE(page.Message()->toolTip(), page.Message()->text());
    }

    // The bar's own text would truncate (66 % of 2 of 3) where the label rounds (67 %): the
    // bar shows the label's text.
    void barAndLabelReadOneNumber_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("done");
        QTest::addColumn<QString>("percent");
        QTest::newRow("2 of 3") << 3 << 2 << QStringLiteral("67 %");
        QTest::newRow("8 of 9") << 9 << 8 << QStringLiteral("89 %");
        QTest::newRow("all") << 3 << 3 << QStringLiteral("100 %");
    }
    void barAndLabelReadOneNumber()
    {
        QFETCH(int, total);
        QFETCH(int, done);
        QFETCH(QString, percent);
        TRunPage page;
        TConvertStatus status;
        TProgressConvertOutputer outputer;
        StartRun(page, status, outputer, total);
        // Before any progress, the bar already shows the label's text.
        QCOMPARE(page.Bar()->text(), page.Percent()->text());
        // Waiting out the paint interval lets the single update below be painted.
        QTest::qSleep(TGUIProgressMonitor::PaintIntervalMs);
        status.Converted = done;
        status.FireProgress();
        QCOMPARE(page.Percent()->text(), percent);
        QCOMPARE(page.Bar()->text(), percent);
        // The bar's value is the converted count itself.
        QCOMPARE(page.Bar()->value(), done);
    }

    void unknownTotalGrowsTheBar()
    {
        TRunPage page;
        TConvertStatus status;
        TProgressConvertOutputer outputer;
        // A total of -1 is the unknown-total case.
        StartRun(page, status, outputer, -1);
        for (int n = 1; n <= 7; ++n) {
            // The bar moves at most once per paint interval.
            if (n == 7)
                QTest::qSleep(TGUIProgressMonitor::PaintIntervalMs);
            status.Converted = n;
            status.FireProgress();
        }
        // With no total, the bar's maximum stays one past the count, the message says > 7, and no
        // percentage is shown.
        QCOMPARE(page.Bar()->maximum(), 8);
        QCOMPARE(page.Bar()->value(), 7);
        QVERIFY2(page.Message()->text().startsWith(QStringLiteral("7 records / > 7 records")),
                 qPrintable(page.Message()->text()));
        QCOMPARE(page.Percent()->text(), QString());
        QCOMPARE(page.Bar()->text(), QString());
        status.End();
        // End sets the maximum to the final count, which fills the bar.
        QCOMPARE(page.Bar()->maximum(), 7);
        QCOMPARE(page.Bar()->value(), 7);
    }

    void endShowsTheSummaryAndNotice()
    {
        QTemporaryDir dir;
        TRunPage page;
        TConvertStatus status;
        TProgressConvertOutputer outputer;
        page.Bind(outputer);
        outputer.SetLogFileName(dir.filePath(QStringLiteral("run.log")));
        outputer.SetStatus(&status);
        outputer.Attach();
        outputer.Output(QStringLiteral("Converting..."));
        status.Total = 10;
        status.Start();
        status.ErrorCount = 2;
        status.ErrorText = QStringLiteral("Write Data Error, at:  Row 3");
        status.FireError();
        status.Message = QStringLiteral("Maxinum error count (1) exceeded. ");
        status.Converted = 4;
        status.End();
        const QStringList memo = page.Memo()->toPlainText().split(QLatin1Char('\n'));
        // The memo holds the earlier output, the error text and the summary, in that order.
        QCOMPARE(memo.size(), 3);
        QCOMPARE(memo.at(1), QStringLiteral("Write Data Error, at:  Row 3"));
        // A run this short shows an elapsed time starting 00:00:0, and the summary ends with the
        // error count.
        QVERIFY(memo.at(2).startsWith(QStringLiteral("4 records,    Elapsed: 00:00:0")));
        QVERIFY(memo.at(2).endsWith(QStringLiteral(".    2 rows can not convert.")));
        QCOMPARE(page.Message()->text(), memo.at(2));
        // 4 of 10 converted rows shows as 40 %.
        QCOMPARE(page.Percent()->text(), QStringLiteral("40 %"));
        QCOMPARE(page.Notify()->text(),
                 QStringLiteral("Error, please see log.    Maxinum error count (1) exceeded. "));
        // With errors, the notice is the log hint followed by the status message, shown in blue.
        QCOMPARE(page.Notify()->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QFile log(dir.filePath(QStringLiteral("run.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The log file holds three lines ended by CR LF, as many as the memo.
        QCOMPARE(log.readAll().count("\r\n"), 3);

        outputer.Clear();
        QCOMPARE(page.Memo()->toPlainText(), QString());
        QCOMPARE(page.Message()->text(), QString());
        QCOMPARE(page.Notify()->text(), QString());
        QCOMPARE(page.Bar()->value(), 0);
    }

    void unboundMemoIsOptional()
    {
        TProgressConvertOutputer outputer;
        TRunPage page;
        // A null memo is accepted: Output and Clear still run, and Clear still empties the message
        // label.
        outputer.Bind(page.Bar(), page.Message(), page.Notify(), page.Percent(), nullptr);
        outputer.Output(QStringLiteral("x"));
        outputer.Clear();
        QCOMPARE(page.Message()->text(), QString());
    }
};

QTEST_MAIN(TestProgressConvertOutputer)
#include "tst_UProgressConvertOutputer.moc"
