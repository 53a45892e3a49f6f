// A person at the test program's window, for the process tests: with QM_TESTKIND_DRILL set,
// the program drives its own window offscreen as a person would and tells on standard output
// every modal window that opens ("shown: <object name>: <text>"), so a test outside the
// process can act at the right moment (a signal while a question is open).
//
// The drill "changed-wizard": logs on to the files QM_TESTKIND_SOURCE_DB and
// QM_TESTKIND_TARGET_DB, closes the start dialog, opens the table-to-table wizard, picks the
// table QM_TESTKIND_TABLE on both sides, runs the copy and presses the run page's Close:
// the session is changed and not saved, so the wizard asks whether to save it, and the
// question stays open. The drill "copying-wizard" does the same up to the copy and leaves it
// running ("drill: the copy runs").

#include "database/forms/UDBLogonForm.h"
#include "database/forms/UDBToDBLogonForm.h"
#include "tests/support/TModalDriver.h"
#include "wizard/forms/framework/UWizardDlg.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {
void Say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Each modal window once, when it becomes the active one.
void TellModalWindows()
{
    auto *timer = new QTimer(qApp);
    auto last = std::make_shared<QPointer<QWidget>>();
    QObject::connect(timer, &QTimer::timeout, timer, [last] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == last->data())
            return;
        *last = modal;
        QString text;
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            text = QStringLiteral(": ") + box->text().replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
        Say(QStringLiteral("shown: ") + modal->objectName() + text);
    });
    timer->start(10);
}

template <typename T> T *Control(const QWidget *owner, const char *name)
{
    T *control = owner->findChild<T *>(QLatin1String(name));
    if (control == nullptr)
        Say(QStringLiteral("drill: no control ") + QLatin1String(name));
    return control;
}

void Pick(QComboBox *combo, const QString &text)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < combo->count() && combo->currentText() != text; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

void LogOn(QWidget *window)
{
    auto *logon = qobject_cast<TDBToDBLogonForm *>(window);
    const QString files[2] = {qEnvironmentVariable("QM_TESTKIND_SOURCE_DB"),
                              qEnvironmentVariable("QM_TESTKIND_TARGET_DB")};
    TDBLogonForm *sides[2] = {logon->SourceForm(), logon->TargetForm()};
    for (int side = 0; side < 2; ++side) {
        QLineEdit *edit = Control<QLineEdit>(sides[side], "edtDatabase");
        edit->clear();
        QTest::keyClicks(edit, files[side]);
        QTest::mouseClick(Control<QPushButton>(sides[side], "btnConnect"), Qt::LeftButton);
    }
    QTest::mouseClick(Control<QPushButton>(window, "btConnect"), Qt::LeftButton);
}

// Picks the table on both sides and runs the copy: the summary's Next runs it, inside the
// click, and the run page follows.
void RunTheCopy(TWizardHost *host)
{
    const QString table = qEnvironmentVariable("QM_TESTKIND_TABLE");
    TWizardDlg *source = host->CurrentPage();
    Pick(Control<QComboBox>(source, "cbbSourceTable"), table);
    QTest::mouseClick(source->NextButton(), Qt::LeftButton);
    TWizardDlg *dest = host->CurrentPage();
    Pick(Control<QComboBox>(dest, "cbbDestTable"), table);
    QTest::mouseClick(dest->NextButton(), Qt::LeftButton);
    QTimer::singleShot(0, qApp, [] { Say(QStringLiteral("drill: the copy runs")); });
    QTest::mouseClick(host->CurrentPage()->NextButton(), Qt::LeftButton);
}

void ChangeAndClose(QWidget *window)
{
    auto *host = qobject_cast<TWizardHost *>(window);
    RunTheCopy(host);
    Say(QStringLiteral("drill: closing the run page of the changed wizard"));
    // The question opens inside this click and stays until it is answered.
    QTest::mouseClick(Control<QPushButton>(host->CurrentPage(), "btnClose"), Qt::LeftButton);
    Say(QStringLiteral("drill: the wizard's close returned"));
}

void ChangedWizard(void (*atWizard)(QWidget *))
{
    TModalDriver::WhenShown(QStringLiteral("DBToDBLogonForm"), &LogOn, 20000);
    TModalDriver::WhenShown(
        QStringLiteral("StartTaskDlg"),
        [atWizard](QWidget *dialog) {
            QTest::mouseClick(Control<QPushButton>(dialog, "btnClose"), Qt::LeftButton);
            TModalDriver::WhenShown(QStringLiteral("WizardHost"), atWizard, 20000);
            QTimer::singleShot(0, qApp, [] {
                for (QWidget *window : QApplication::topLevelWidgets())
                    if (auto *action = window->findChild<QAction *>(QStringLiteral("actWizardTable")))
                        action->trigger();
            });
        },
        20000);
}

void StartDrill()
{
    const QString drill = qEnvironmentVariable("QM_TESTKIND_DRILL");
    if (drill.isEmpty())
        return;
    TellModalWindows();
    if (drill == QLatin1String("changed-wizard"))
        ChangedWizard(&ChangeAndClose);
    else if (drill == QLatin1String("copying-wizard"))
        ChangedWizard([](QWidget *window) { RunTheCopy(qobject_cast<TWizardHost *>(window)); });
    else
        Say(QStringLiteral("drill: unknown drill ") + drill);
}

// Run as the application object is made; the drill itself starts in its event loop.
void ScheduleDrill()
{
    QTimer::singleShot(0, qApp, &StartDrill);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(ScheduleDrill)
