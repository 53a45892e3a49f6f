// Messages, questions and file choices: Qt's boxes answered as a person would, the scripted
// stand-ins every window test uses, and the unattended answers with nothing installed.

#include "foundation/forms/UWidgetDialogs.h"
#include "tests/support/TScriptedFileDialogs.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {
// Presses the button of the open message box that has this role, once it is shown.
void PressWhenShown(QMessageBox::StandardButton button, QMessageBox::Icon *icon = nullptr,
                    QString *text = nullptr)
{
    // The zero-interval single shot runs once the event loop turns, which happens inside the modal
    // loop of the box the caller is about to open, so the active modal widget is that box.
    QTimer::singleShot(0, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        UScreenshot::Save(box, box->objectName());
        // icon and text point into the calling slot's locals, which outlive this lambda because
        // the slot is still blocked in the dialog call when it runs.
        if (icon != nullptr)
            *icon = box->icon();
        if (text != nullptr)
            *text = box->text();
        QAbstractButton *pressed = box->button(button);
        // Without a matching button the modal loop would keep running, so done closes the box
        // before QFAIL reports the failure.
        if (pressed == nullptr) {
            box->done(QMessageBox::NoButton);
            QFAIL("the box does not offer that button");
        }
        // A real mouse click goes through the box's own button handling, so the returned answer
        // comes from the same path as a person's press.
        QTest::mouseClick(pressed, Qt::LeftButton);
    });
}
} // namespace

class tst_UWidgetDialogs : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs slots in declaration order, so this check sees the state before any slot
    // installs dialogs: empty names and a refused confirmation.
    void nothingInstalledAnswersCancelAndNo()
    {
        QVERIFY(UFileDialogs::Installed() == nullptr);
        QVERIFY(UFileDialogs::OpenFileName(QStringLiteral("Open")).isEmpty());
        QVERIFY(UFileDialogs::SaveFileName(QStringLiteral("Save"), QStringLiteral("/tmp")).isEmpty());
        QVERIFY(UFileDialogs::ExistingDirectory(QStringLiteral("Folder")).isEmpty());
        QVERIFY(!UUserDialogs::Confirm(QStringLiteral("Anyone?")));
    }

    // okCancel picks between Confirm, answered with Yes or No, and ConfirmOkCancel, answered with
    // Ok or Cancel; only Yes and Ok give true.
    void confirmAnswersTheButtonPressed_data()
    {
        QTest::addColumn<bool>("okCancel");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << false << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << false << int(QMessageBox::No) << false;
        QTest::newRow("ok") << true << int(QMessageBox::Ok) << true;
        QTest::newRow("cancel") << true << int(QMessageBox::Cancel) << false;
    }
    void confirmAnswersTheButtonPressed()
    {
        QFETCH(bool, okCancel);
        QFETCH(int, button);
        QFETCH(bool, answer);
        // The dialogs object is called directly rather than installed, so there is no global state
        // to restore afterwards.
        TWidgetUserDialogs dialogs;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString text;
        // The press must be scheduled before the call below, because that call blocks in the box's
        // modal loop until a button is pressed.
        PressWhenShown(QMessageBox::StandardButton(button), &icon, &text);
        const QString question = QStringLiteral("Close without saving?");
        QCOMPARE(okCancel ? dialogs.ConfirmOkCancel(question) : dialogs.Confirm(question), answer);
        QCOMPARE(icon, QMessageBox::Question);
        QCOMPARE(text, question);
    }

    void messageBoxIconFollowsType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("icon");
        // mtError maps to the Critical icon, since the box has no icon named Error.
        QTest::newRow("warning") << int(mtWarning) << int(QMessageBox::Warning);
        QTest::newRow("error") << int(mtError) << int(QMessageBox::Critical);
        QTest::newRow("information") << int(mtInformation) << int(QMessageBox::Information);
    }
    void messageBoxIconFollowsType()
    {
        QFETCH(int, type);
        QFETCH(int, icon);
        TWidgetUserDialogs dialogs;
        UUserDialogs::Install(&dialogs);
        QMessageBox::Icon shown = QMessageBox::NoIcon;
        QString text;
        PressWhenShown(QMessageBox::Ok, &shown, &text);
        UUserDialogs::ShowMessage(QStringLiteral("File not found: a.uld"), TMsgDlgType(type));
        // The dialogs are uninstalled before the checks, because a failing QCOMPARE returns from
        // the slot and would leave these stack dialogs installed for later slots.
        UUserDialogs::Install(nullptr);
        QCOMPARE(int(shown), icon);
        QCOMPARE(text, QStringLiteral("File not found: a.uld"));
    }

    void scriptedUserDialogsRecordAndAnswerInTurn()
    {
        IUserDialogs *before = UUserDialogs::Installed();
        {
            // Constructing the object installs it with the answers true and then false queued; a
            // question asked past the queue is answered false.
            TScriptedUserDialogs dialogs{true, false};
            QVERIFY(UUserDialogs::Installed() == &dialogs);
            UUserDialogs::ShowMessage(QStringLiteral("Saved."));
            UUserDialogs::ShowMessage(QStringLiteral("Failed."), mtError);
            QVERIFY(UUserDialogs::Confirm(QStringLiteral("first")));
            QVERIFY(!UUserDialogs::Confirm(QStringLiteral("second")));
            QVERIFY(!UUserDialogs::Confirm(QStringLiteral("past the queue")));
            QCOMPARE(dialogs.MessageTexts(),
                     QStringList({QStringLiteral("Saved."), QStringLiteral("Failed.")}));
            QCOMPARE(dialogs.Messages().at(1).type, mtError);
            // Questions records every confirmation asked, including the one past the queue, hence
            // 3.
            QCOMPARE(dialogs.Questions().size(), 3);
            {
                // A nested one answers while it lives and gives the outer one back.
                TScriptedUserDialogs inner;
                // inner installs itself over dialogs while it lives, and its destruction puts
                // dialogs back, as the check after the block shows.
                inner.Answer(true);
                QVERIFY(UUserDialogs::Confirm(QStringLiteral("inner")));
            }
            QVERIFY(UUserDialogs::Installed() == &dialogs);
        }
        // Destroying the outer object restores whatever was installed before it, not simply
        // nothing.
        QVERIFY(UUserDialogs::Installed() == before);
    }

    void scriptedFileDialogsGiveNamesInTurn()
    {
        {
            // Names are given in order: the constructor's name answers the first request, Give
            // queues the next, and once the queue is empty OpenFileName gets an empty string.
            TScriptedFileDialogs dialogs{QStringLiteral("/tmp/a.uld")};
            dialogs.Give(QStringLiteral("/tmp/out"));
            QCOMPARE(UFileDialogs::SaveFileName(QStringLiteral("Save Session"), QStringLiteral("/tmp"),
                                                QStringLiteral("Session (*.uld)")),
                     QStringLiteral("/tmp/a.uld"));
            QCOMPARE(UFileDialogs::ExistingDirectory(QStringLiteral("Folder")), QStringLiteral("/tmp/out"));
            QVERIFY(UFileDialogs::OpenFileName(QStringLiteral("Open")).isEmpty());
            // Requests logs every call with its kind and filter, including the call that got no
            // name.
            QCOMPARE(dialogs.Requests().size(), 3);
            QCOMPARE(dialogs.Requests().at(0).kind, TScriptedFileDialogs::fdSave);
            QCOMPARE(dialogs.Requests().at(0).filter, QStringLiteral("Session (*.uld)"));
            QCOMPARE(dialogs.Requests().at(2).kind, TScriptedFileDialogs::fdOpen);
        }
        QVERIFY(UFileDialogs::Installed() == nullptr);
    }

    void installAllPutsQtDialogsInPlace()
    {
        // InstallAll puts the Qt widget dialogs in both global slots, and both are cleared
        // afterwards so that no later slot inherits them.
        UWidgetDialogs::InstallAll();
        QVERIFY(dynamic_cast<TWidgetUserDialogs *>(UUserDialogs::Installed()) != nullptr);
        QVERIFY(dynamic_cast<TWidgetFileDialogs *>(UFileDialogs::Installed()) != nullptr);
        UUserDialogs::Install(nullptr);
        UFileDialogs::Install(nullptr);
    }
};

QTEST_MAIN(tst_UWidgetDialogs)
#include "tst_UWidgetDialogs.moc"
