// The two-tab logon window on the SQLite test kind: the embedded forms, the captions, the
// checks of Ok in order, and the forms going back to their logons when the window closes.

#include "database/UDBLogon.h"
#include "database/UDBLogonOption.h"
#include "database/UDBObjectFactory.h"
#include "database/forms/UDBToDBLogonForm.h"
#include "foundation/URegistryUtil.h"
#include "platform/sqlite/SQLiteUniProvider.h"
#include "platform/dac/UDacConnection.h"
#include "tests/support/TAccessibleNames.h"
#include "tests/support/TFormControls.h"
#include "tests/support/TScriptedFileDialogs.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/TSqliteFile.h"
#include "tests/support/UScreenshot.h"
#include "tests/testkind/UTestKind.h"
#include "tests/testkind/forms/USqliteLogonForm.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

// A logon whose connect goes through a tunnel: the connection is pointed at the tunnel's
// local end first, as the SSH tunnel does, then connects.
class TTunnelledLogonForm : public TSqliteLogonForm
{
protected:
    void Connect() override
    {
        DBLogonOption()->PointConnectionAtTunnel(*Connection(), 4217);
        TSqliteLogonForm::Connect();
    }
};

class TestDBToDBLogonForm : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDBObjectFactory> m_source;
    std::unique_ptr<TDBObjectFactory> m_target;

    QString DatabaseFile(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        TSqliteFile::Make(path, {QStringLiteral("CREATE TABLE T (ID INTEGER)")});
        return path;
    }

    static void LogOn(TDBLogonForm *form, const QString &file)
    {
        QLineEdit *edit = Find<QLineEdit>(form, "edtDatabase");
        edit->clear();
        QTest::keyClicks(edit, file);
        QTest::mouseClick(Find<QPushButton>(form, "btnConnect"), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        TSQLiteUniProvider::Register();
        UTestKind::RegisterDatabaseClasses();
        TSqliteLogonForm::Register();
    }

    void init()
    {
        TRegistryFacade::DeleteKey(QStringLiteral("Software"));
        m_source = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
        m_target = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
        SourceDBObject = m_source.get();
        TargetDBObject = m_target.get();
    }

    void cleanup()
    {
        SourceDBObject = nullptr;
        TargetDBObject = nullptr;
        m_source.reset();
        m_target.reset();
    }

    void embedsBothSidesWithTheirCaptions()
    {
        TDBToDBLogonForm window;
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Quillmere Logon"));
        QTabWidget *tabs = Find<QTabWidget>(&window, "pgcDB");
        QCOMPARE(tabs->tabText(0), QStringLiteral("SQLite (Source)"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("SQLite (Target)"));
        QCOMPARE(window.SourceForm()->FormUseMode(), fumMultiLogon);
        QCOMPARE(window.SourceForm()->parentWidget(), Find<QWidget>(&window, "tsSource"));
        QCOMPARE(window.TargetForm()->parentWidget(), Find<QWidget>(&window, "tsDest"));
        QVERIFY(window.SourceForm()->isVisible());
        QCOMPARE(Find<QLabel>(window.SourceForm(), "lblConnect")->text(), QStringLiteral("Not Connected."));
        QCOMPARE(Find<QPushButton>(&window, "btConnect")->text(), QStringLiteral("Ok"));
        QVERIFY(Find<QPushButton>(&window, "btConnect")->isDefault());
        UScreenshot::Save(&window, QStringLiteral("DBToDBLogonForm"));
        QM_VERIFY_ALL_NAMED(&window);
        tabs->setCurrentIndex(1);
        QM_VERIFY_ALL_NAMED(&window);
    }

    void okAsksForTheSourceThenTheTargetThenCloses()
    {
        const QString sourceFile = DatabaseFile(QStringLiteral("source.db"));
        const QString targetFile = DatabaseFile(QStringLiteral("target.db"));
        TDBToDBLogonForm window;
        window.show();
        QTabWidget *tabs = Find<QTabWidget>(&window, "pgcDB");
        QPushButton *ok = Find<QPushButton>(&window, "btConnect");
        TScriptedUserDialogs dialogs;

        tabs->setCurrentIndex(1);
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(dialogs.MessageTexts(), QStringList{"Please log on to source SQLite"});
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(window.isVisible());

        // The source's file is chosen as a person would, through the browse button.
        {
            TScriptedFileDialogs files{sourceFile};
            QTest::mouseClick(Find<QToolButton>(window.SourceForm(), "btnBrowse"), Qt::LeftButton);
        }
        QTest::mouseClick(Find<QPushButton>(window.SourceForm(), "btnConnect"), Qt::LeftButton);
        QVERIFY(SourceDBObject->GetDBLogon()->IsConnected());
        QCOMPARE(Find<QLabel>(window.SourceForm(), "lblConnect")->text(), QStringLiteral("Connected."));
        dialogs.Clear();
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(dialogs.MessageTexts(), QStringList{"Please log on to target SQLite"});
        QCOMPARE(tabs->currentIndex(), 1);
        QVERIFY(window.isVisible());

        LogOn(window.TargetForm(), targetFile);
        UScreenshot::Save(&window, QStringLiteral("DBToDBLogonFormConnected"));
        dialogs.Clear();
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(dialogs.MessageTexts(), QStringList());
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));

        // Each side's logon is saved and remembered as that side's last one.
        TStringList names;
        SourceDBObject->GetDBLogon()->GetDBLogonOption()->GetSavedLogonNames(names);
        QCOMPARE(names.Count(), 2);
        QCOMPARE(SourceDBObject->GetDBLogon()->GetDBLogonOption()->GetLastServer(QStringLiteral("Source")),
                 sourceFile);
        QCOMPARE(SourceDBObject->GetDBLogon()->GetDBLogonOption()->GetLastServer(QStringLiteral("Dest")),
                 targetFile);
    }

    void aMissingFileIsShownAndNothingIsSaved()
    {
        TDBToDBLogonForm window;
        TScriptedUserDialogs dialogs;
        LogOn(window.SourceForm(), m_dir.filePath(QStringLiteral("missing.db")));
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().at(0).type, mtError);
        QCOMPARE(Find<QLabel>(window.SourceForm(), "lblConnect")->text(), QStringLiteral("Cannot Connect."));
        TStringList names;
        SourceDBObject->GetDBLogon()->GetDBLogonOption()->GetSavedLogonNames(names);
        QCOMPARE(names.Count(), 0);
    }

    void tunnelledLogonIsSavedUnderTheDatabasesOwnAddress()
    {
        const QString file = DatabaseFile(QStringLiteral("tunnelled.db"));
        TTunnelledLogonForm form;
        TDBLogon *logon = SourceDBObject->GetDBLogon();
        form.SetDBLogonOption(logon->GetDBLogonOption());
        form.SetConnection(logon->GetConnection());
        TScriptedUserDialogs dialogs;
        LogOn(&form, file);
        QVERIFY(logon->IsConnected());
        QCOMPARE(logon->GetConnection()->Server, QStringLiteral("127.0.0.1"));
        TStringList names;
        logon->GetDBLogonOption()->GetSavedLogonNames(names);
        QCOMPARE(names.ToQStringList(), QStringList{file});
        logon->Logoff();
    }

    void helpFollowsTheActiveTabsKind()
    {
        // The test program ships no page for this kind: the message names the topic looked for.
        TDBToDBLogonForm window;
        TScriptedUserDialogs dialogs;
        Find<QTabWidget>(&window, "pgcDB")->setCurrentIndex(1);
        QTest::mouseClick(Find<QPushButton>(&window, "btnHelp"), Qt::LeftButton);
        QCOMPARE(dialogs.Messages().size(), 1);
        QVERIFY2(dialogs.Messages().at(0).text.contains(QStringLiteral("help/logon/sqlite_logon.html")),
                 qPrintable(dialogs.Messages().at(0).text));
    }

    void executeAnswersWhetherBothSidesAreConnected()
    {
        const QString sourceFile = DatabaseFile(QStringLiteral("source.db"));
        const QString targetFile = DatabaseFile(QStringLiteral("target.db"));
        {
            TDBToDBLogonForm window;
            QTimer::singleShot(0, &window, [&window] { Find<QPushButton>(&window, "btCancel")->click(); });
            QVERIFY(!window.Execute());
        }
        {
            TDBToDBLogonForm window;
            QTimer::singleShot(0, &window, [&] {
                LogOn(window.SourceForm(), sourceFile);
                LogOn(window.TargetForm(), targetFile);
                Find<QPushButton>(&window, "btConnect")->click();
            });
            QVERIFY(window.Execute());
        }
        // The logons keep their forms, and the next window shows them connected.
        TDBLogonForm *form = dynamic_cast<TDBLogonForm *>(SourceDBObject->GetDBLogon()->GetLogonForm());
        QVERIFY(form != nullptr);
        QCOMPARE(form->parentWidget(), nullptr);
        QCOMPARE(form->windowType(), Qt::Dialog);
        TDBToDBLogonForm again;
        again.show();
        QCOMPARE(again.SourceForm(), form);
        QCOMPARE(Find<QLabel>(form, "lblConnect")->text(), QStringLiteral("Connected."));
        // The last logon of each side is chosen when the window opens again.
        QCOMPARE(Find<QLineEdit>(again.TargetForm(), "edtDatabase")->text(), targetFile);
    }
};

QTEST_MAIN(TestDBToDBLogonForm)
#include "tst_UDBToDBLogonForm.moc"
