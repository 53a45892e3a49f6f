// The Oracle logon form on real widgets: its controls as they start, the protocol switch,
// the option round trip through the registry, each input check, and the connect sequence
// against the Oracle client-library double.

#include "database/UDBLogon.h"
#include "database/UDBObjectFactory.h"
#include "database/UDatabaseClassInit.h"
#include "database/forms/UDatabaseFormsClassInit.h"
#include "database/forms/UOracleLogonForm.h"
#include "database/oracle/UOracleDBLogonOption.h"
#include "foundation/URegistryUtil.h"
#include "platform/dac/UDacConnection.h"
#include "platform/oci/OracleUniProvider.h"
#include "tests/database/TFakeOracleMachineKeys.h"
#include "tests/support/TAccessibleNames.h"
#include "tests/support/TFormControls.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString ListKey = QStringLiteral("Software\\Larkspan\\OracleList");

// A form on its own connection and option, as a logon hands them over.
struct TFormFixture
{
    // Hands the form this fixture's own option and connection as a multi-logon, so each test
    // starts from a fresh pair. Members are destroyed in reverse order of declaration, so Form
    // goes before Option and Connection, the objects it points at.
    TFormFixture()
    {
        Connection.ProviderName = QStringLiteral("Oracle");
        Form.SetDBLogonOption(&Option);
        Form.SetFormUseMode(fumMultiLogon);
        Form.SetConnection(&Connection);
    }
    // Closes a connection that a successful connect left open. The body runs before any member is
    // destroyed.
    ~TFormFixture()
    {
        if (Connection.Connected())
            Connection.Disconnect();
    }
    QLineEdit *Edit(const char *name) { return Find<QLineEdit>(&Form, name); }
    void Type(const char *name, const QString &text)
    {
        QLineEdit *edit = Edit(name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    QComboBox *Aliases() { return Find<QComboBox>(&Form, "cbbAliases"); }
    // The status label's text. The tests expect "Not Connected.", "Connected.", "Successful!" or
    // "Cannot Connect." here, or nothing in config mode.
    QString Status() { return Find<QLabel>(&Form, "lblConnect")->text(); }
    // Colour of the status text: dark green after a connect, red after a failed one.
    QColor StatusColour() { return Find<QLabel>(&Form, "lblConnect")->palette().color(QPalette::WindowText); }
    // On a check box or radio button a person clicks its box, which sits at the left.
    void Click(const char *name)
    {
        // Any other button gets a null point, which QTest takes as the button's centre. For
        // example, a check box 20 pixels high is clicked at (6, 10).
        QAbstractButton *button = Find<QAbstractButton>(&Form, name);
        const bool boxed =
            qobject_cast<QRadioButton *>(button) != nullptr || qobject_cast<QCheckBox *>(button) != nullptr;
        QTest::mouseClick(button, Qt::LeftButton, {}, boxed ? QPoint(6, button->height() / 2) : QPoint());
    }

    // Declared before Option and Form, so it outlives the form that holds a pointer to it.
    TDacConnection Connection;
    TOracleDBLogonOption Option;
    TOracleLogonForm Form;
};
} // namespace

// Takes the pages the program would hand to the desktop.
class TUrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every URL the handler received, in order. The help test expects exactly one.
    QList<QUrl> Opened;
public slots:
    // Its name must match the "Open" given to setUrlHandler, because the desktop services call the
    // handler by that method name.
    void Open(const QUrl &url) { Opened.append(url); }
};

class TestOracleLogonForm : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests: it is the TNS_ADMIN folder holding tnsnames.ora, and the user-scope
    // settings path.
    QTemporaryDir m_dir;
    // Machine keys installed for the whole run. The failed-connect test swaps in its own and then
    // restores these.
    TFakeOracleMachineKeys m_keys;

    // Truncates the file, so a shorter alias list fully replaces a longer one.
    void WriteAliases(const QString &text)
    {
        QFile file(m_dir.filePath(QStringLiteral("tnsnames.ora")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

private slots:
    // Routes settings into the temporary folder before anything is saved. It points HOME0's
    // TNS_ADMIN at that folder, so the form's alias list comes from the file written last.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        UDatabaseClassInit::RegisterClasses();
        UDatabaseFormsClassInit::RegisterClasses();
        m_keys.SetValue(QStringLiteral("HOME0"), QStringLiteral("TNS_ADMIN"), m_dir.path());
        UOraUtil::SetMachineKeys(&m_keys);
        // Gives two aliases, one with a domain. The tests expect them listed as ORCL and SALES.
        WriteAliases(QStringLiteral("ORCL.WORLD = (DESCRIPTION = (ADDRESS = (HOST = db1)(PORT = 1521)))\n"
                                    "SALES = (DESCRIPTION = (ADDRESS = (HOST = db2)(PORT = 1521)))\n"));
    }
    // Clears the pointer to m_keys before the test object, and with it m_keys, is destroyed.
    void cleanupTestCase() { UOraUtil::SetMachineKeys(nullptr); }
    // Runs before every test function and every data row. Dropping the whole "Software" tree
    // removes saved logons, last servers and ListKey, so each test sees only what it wrote.
    void init() { TRegistryFacade::DeleteKey(QStringLiteral("Software")); }

    // With no protocol chosen, the form is in OCI mode. Server, port and database are hidden while
    // still holding their defaults. The alias combo shows the entries from tnsnames.ora.
    void startsWithTheControlsOfAnOciLogon()
    {
        TFormFixture fixture;
        TOracleLogonForm &form = fixture.Form;
        form.show();
        QVERIFY(Find<QRadioButton>(&form, "rbOciConnect")->isChecked());
        for (const char *name : {"edtServer", "edtPort", "edtDatabase", "lblServer", "lblPort"})
            QVERIFY2(!Find<QWidget>(&form, name)->isVisible(), name);
        QVERIFY(fixture.Aliases()->isVisible());
        QCOMPARE(fixture.Edit("edtServer")->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(fixture.Edit("edtServer")->toolTip(), QStringLiteral("Server hostname or IP"));
        QCOMPARE(fixture.Edit("edtPort")->text(), QStringLiteral("1521"));
        QCOMPARE(fixture.Edit("edtDatabase")->toolTip(), QStringLiteral("SID"));
        QCOMPARE(fixture.Edit("edtPassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(Find<QWidget>(&form, "rgProtocol")->toolTip(),
                 QStringLiteral("\"OCI Connect\" need Oracle client\n\"TCP/IP Connect\" not need"));
        QComboBox *connectAs = Find<QComboBox>(&form, "cbbConnectAs");
        QCOMPARE(connectAs->currentText(), QStringLiteral("Normal"));
        QCOMPARE(connectAs->count(), 3);
        QVERIFY(Find<QCheckBox>(&form, "chkUseUnicode")->isChecked());
        QVERIFY(!Find<QCheckBox>(&form, "chkSavePassword")->isChecked());
        QVERIFY(Find<QPushButton>(&form, "btnConnect")->isDefault());
        QCOMPARE(fixture.Status(), QStringLiteral("Not Connected."));
        // The client's aliases, the domain dropped; no saved logons yet.
        QCOMPARE(fixture.Aliases()->count(), 2);
        // ORCL comes from ORCL.WORLD as written in initTestCase.
        QCOMPARE(fixture.Aliases()->itemText(0), QStringLiteral("ORCL"));
        QCOMPARE(Find<QComboBox>(&form, "cbbRecentDatabases")->count(), 0);
        // Labels name their controls, so the accessible name is the caption.
        QCOMPARE(Find<QLabel>(&form, "lblUsername")->buddy(), fixture.Edit("edtUsername"));
        UScreenshot::Save(&form, QStringLiteral("OracleLogonForm"));
        QM_VERIFY_ALL_NAMED(&form);
    }

    void switchingProtocolShowsTheControlsOfThatProtocol()
    {
        TFormFixture fixture;
        TOracleLogonForm &form = fixture.Form;
        form.show();
        fixture.Click("rbTcpIpConnect");
        for (const char *name : {"edtServer", "edtPort", "edtDatabase", "lblServer", "lblPort"})
            QVERIFY2(Find<QWidget>(&form, name)->isVisible(), name);
        // TCP/IP mode hides the alias combo in its turn. The database label is then the buddy of
        // the SID edit.
        QVERIFY(!fixture.Aliases()->isVisible());
        QCOMPARE(Find<QLabel>(&form, "lblDatabase")->buddy(), fixture.Edit("edtDatabase"));
        QCoreApplication::processEvents();
        UScreenshot::Save(&form, QStringLiteral("OracleLogonFormTcpIp"));
        QM_VERIFY_ALL_NAMED(&form);

        // Back to the client: the alias list is read again.
        WriteAliases(QStringLiteral("NEWDB = (DESCRIPTION = ())\n"));
        fixture.Click("rbOciConnect");
        for (const char *name : {"edtServer", "edtPort", "edtDatabase", "lblServer", "lblPort"})
            QVERIFY2(!Find<QWidget>(&form, name)->isVisible(), name);
        QVERIFY(fixture.Aliases()->isVisible());
        QCOMPARE(fixture.Aliases()->count(), 1);
        QCOMPARE(fixture.Aliases()->itemText(0), QStringLiteral("NEWDB"));
        // Restores a two-alias file, so later tests that pick index 0 or SALES still find ORCL and
        // SALES.
        WriteAliases(QStringLiteral("ORCL.WORLD = (DESCRIPTION = ())\nSALES = (DESCRIPTION = ())\n"));
    }

    // One row per case: an alias from the client's list, an alias the list lacks, and a direct
    // TCP/IP logon. Each row uses a different connect-as mode and unicode setting.
    void optionRoundTripThroughTheRegistry_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("unicode");
        QTest::newRow("client alias") << "OCI Connect"
                                      << "SALES"
                                      << "SYSDBA" << false;
        QTest::newRow("typed alias") << "OCI Connect"
                                     << "OTHERDB"
                                     << "Normal" << true;
        QTest::newRow("direct") << "TCP/IP Connect"
                                << "ORCL"
                                << "SYSOPER" << true;
    }
    // A first form writes its controls into its option and saves that under "saved". A second
    // fixture loads the option into a fresh form, so only the registry carries the values across.
    void optionRoundTripThroughTheRegistry()
    {
        QFETCH(QString, protocol);
        QFETCH(QString, database);
        QFETCH(QString, mode);
        QFETCH(bool, unicode);
        TFormFixture first;
        first.Form.show();
        first.Click(protocol == QLatin1String("OCI Connect") ? "rbOciConnect" : "rbTcpIpConnect");
        // The spaces around the name are typed on purpose; SaveOption must store "scott" trimmed.
        first.Type("edtUsername", QStringLiteral(" scott "));
        first.Type("edtPassword", QStringLiteral("tiger"));
        // Save-password starts unchecked, so this click turns it on. That is why the password
        // comes back in the second form.
        first.Click("chkSavePassword");
        if (protocol == QLatin1String("OCI Connect")) {
            // keyClicks appends to the combo's edit text, so the text is emptied first.
            first.Aliases()->setEditText(QString());
            QTest::keyClicks(first.Aliases(), database);
        } else {
            first.Type("edtServer", QStringLiteral("db.example.com"));
            first.Type("edtPort", QStringLiteral("1522"));
            first.Type("edtDatabase", database);
        }
        Find<QComboBox>(&first.Form, "cbbConnectAs")->setCurrentText(mode);
        // Unicode starts checked, so one click gives the "False" row.
        if (!unicode)
            first.Click("chkUseUnicode");
        // Checking the option before it reaches the registry shows the trimming, and that
        // UseUnicode is kept as the text "True" or "False".
        first.Form.SaveOption(first.Option);
        QCOMPARE(first.Option.Username, QStringLiteral("scott"));
        QCOMPARE(first.Option.Protocol, protocol);
        QCOMPARE(first.Option.Database, database);
        QCOMPARE(first.Option.UseUnicode, unicode ? QStringLiteral("True") : QStringLiteral("False"));
        first.Option.SaveToRegistry(QStringLiteral("saved"));

        TFormFixture second;
        second.Option.LoadFromRegistry(QStringLiteral("saved"));
        second.Form.LoadOption(second.Option);
        second.Form.show();
        // Protocol() reads the choice back as one of the same two captions the data rows use.
        QCOMPARE(second.Form.Protocol(), protocol);
        QCOMPARE(second.Edit("edtUsername")->text(), QStringLiteral("scott"));
        QCOMPARE(second.Edit("edtPassword")->text(), QStringLiteral("tiger"));
        QVERIFY(Find<QCheckBox>(&second.Form, "chkSavePassword")->isChecked());
        QCOMPARE(Find<QComboBox>(&second.Form, "cbbConnectAs")->currentText(), mode);
        QCOMPARE(Find<QCheckBox>(&second.Form, "chkUseUnicode")->isChecked(), unicode);
        if (protocol == QLatin1String("OCI Connect")) {
            // Only an alias of the client's list is chosen again.
            QCOMPARE(second.Aliases()->currentText(),
                     database == QLatin1String("SALES") ? database : QString());
        } else {
            QVERIFY(second.Edit("edtServer")->isVisible());
            QCOMPARE(second.Edit("edtServer")->text(), QStringLiteral("db.example.com"));
            QCOMPARE(second.Edit("edtPort")->text(), QStringLiteral("1522"));
            QCOMPARE(second.Edit("edtDatabase")->text(), database);
        }
    }

    // Six rows, three for each protocol. Each row empties one required field and names the message
    // its check must show.
    void eachInputCheckNamesItsFieldAndFocusesIt_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("message");
        QTest::newRow("user") << "OCI Connect"
                              << "edtUsername"
                              << "Please input Username";
        QTest::newRow("password") << "OCI Connect"
                                  << "edtPassword"
                                  << "Please input Password";
        QTest::newRow("alias") << "OCI Connect"
                               << "cbbAliases"
                               << "Please select or input Database";
        QTest::newRow("server") << "TCP/IP Connect"
                                << "edtServer"
                                << "Please input Server IP";
        QTest::newRow("port") << "TCP/IP Connect"
                              << "edtPort"
                              << "Please input Port";
        QTest::newRow("sid") << "TCP/IP Connect"
                             << "edtDatabase"
                             << "Please input Database";
    }
    // Every field of both protocols is filled first, the hidden ones too, so the emptied control
    // is the only gap. The connect must show exactly that one message and move focus to that
    // control. It must not connect, change the status or write ListKey.
    void eachInputCheckNamesItsFieldAndFocusesIt()
    {
        QFETCH(QString, protocol);
        QFETCH(QString, emptied);
        QFETCH(QString, message);
        TFormFixture fixture;
        fixture.Form.show();
        fixture.Click(protocol == QLatin1String("OCI Connect") ? "rbOciConnect" : "rbTcpIpConnect");
        fixture.Type("edtUsername", QStringLiteral("scott"));
        fixture.Type("edtPassword", QStringLiteral("tiger"));
        fixture.Type("edtDatabase", QStringLiteral("ORCL"));
        fixture.Aliases()->setEditText(QStringLiteral("ORCL"));
        QWidget *control = Find<QWidget>(&fixture.Form, qPrintable(emptied));
        // The alias row names the combo, which is not a line edit, so its edit text is cleared
        // instead.
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->clear();
        else
            fixture.Aliases()->setEditText(QString());
        // Created before the click, so the messages shown during the connect can be read back
        // afterwards.
        TScriptedUserDialogs dialogs;
        fixture.Click("btnConnect");
        QCOMPARE(dialogs.MessageTexts(), QStringList{message});
        QCOMPARE(fixture.Form.focusWidget(), control);
        QVERIFY(!fixture.Connection.Connected());
        QCOMPARE(fixture.Status(), QStringLiteral("Not Connected."));
        QVERIFY(!TRegistryFacade::KeyExists(ListKey));
    }

    // Connecting with user scott to alias TYPED gives the connection text "scott@TYPED". That text
    // becomes both the saved logon's name and the last server.
    void connectsAndSavesTheLogonUnderItsConnectionText()
    {
        TFormFixture fixture;
        fixture.Form.show();
        fixture.Type("edtUsername", QStringLiteral("scott"));
        fixture.Type("edtPassword", QStringLiteral("tiger"));
        // An alias the client does not list is used as typed.
        fixture.Aliases()->setEditText(QStringLiteral("TYPED"));
        TScriptedUserDialogs dialogs;
        fixture.Click("btnConnect");
        QCOMPARE(dialogs.MessageTexts(), QStringList());
        QVERIFY(fixture.Connection.Connected());
        QCOMPARE(fixture.Status(), QStringLiteral("Connected."));
        QCOMPARE(fixture.StatusColour(), QColor(Qt::darkGreen));
        TStringList names;
        fixture.Option.GetSavedLogonNames(names);
        // Exactly one saved logon, named from user and alias.
        QCOMPARE(names.ToQStringList(), QStringList{"scott@TYPED"});
        // Without two database objects the form belongs to no side.
        QCOMPARE(fixture.Option.GetLastServer(QString()), QStringLiteral("scott@TYPED"));
        // The password was not chosen to be saved.
        TOracleDBLogonOption saved;
        // Reads the saved logon back by that name to see what was stored for the password.
        saved.LoadFromRegistry(QStringLiteral("scott@TYPED"));
        QCOMPARE(saved.Password, QString());
        UScreenshot::Save(&fixture.Form, QStringLiteral("OracleLogonFormConnected"));
    }

    // In config mode the button becomes a test: the status starts empty, and a good connect reads
    // "Successful!" instead of "Connected.".
    void testModeSaysSuccessfulOnATestButton()
    {
        TFormFixture fixture;
        fixture.Form.SetFormUseMode(fumConfig);
        fixture.Form.show();
        QCOMPARE(Find<QPushButton>(&fixture.Form, "btnConnect")->text(), QStringLiteral("Test Connection"));
        QCOMPARE(fixture.Status(), QString());
        fixture.Type("edtUsername", QStringLiteral("scott"));
        fixture.Type("edtPassword", QStringLiteral("tiger"));
        // Index 0 is ORCL from the alias file.
        fixture.Aliases()->setCurrentIndex(0);
        TScriptedUserDialogs dialogs;
        fixture.Click("btnConnect");
        QCOMPARE(fixture.Status(), QStringLiteral("Successful!"));
    }

    // Only a client connect on a machine with no ORACLE_HOME gets the hint suggesting TCP/IP. A
    // home, or the direct protocol, leaves the message bare.
    void failedConnectIsShownOnTheFormWithTheHint_data()
    {
        QTest::addColumn<bool>("oracleHome");
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<bool>("hinted");
        QTest::newRow("client without home") << false << "OCI Connect" << true;
        QTest::newRow("client with home") << true << "OCI Connect" << false;
        QTest::newRow("direct without home") << false << "TCP/IP Connect" << false;
    }
    // Local keys keep TNS_ADMIN, so the alias still resolves, and add ORACLE_HOME only for the row
    // that has a home.
    void failedConnectIsShownOnTheFormWithTheHint()
    {
        QFETCH(bool, oracleHome);
        QFETCH(QString, protocol);
        QFETCH(bool, hinted);
        TFakeOracleMachineKeys keys;
        keys.SetValue(QStringLiteral("HOME0"), QStringLiteral("TNS_ADMIN"), m_dir.path());
        if (oracleHome)
            keys.SetValue(QStringLiteral("HOME0"), QStringLiteral("ORACLE_HOME"), m_dir.path());
        UOraUtil::SetMachineKeys(&keys);
        TFormFixture fixture;
        fixture.Form.show();
        fixture.Click(protocol == QLatin1String("OCI Connect") ? "rbOciConnect" : "rbTcpIpConnect");
        fixture.Type("edtUsername", QStringLiteral("scott"));
        // The wrong password makes the connect fail with an invalid username/password error.
        fixture.Type("edtPassword", QStringLiteral("wrong"));
        // Both the SID and the alias are filled, so either protocol has a database to reach.
        fixture.Type("edtDatabase", QStringLiteral("ORCL"));
        fixture.Aliases()->setCurrentIndex(0);
        TScriptedUserDialogs dialogs;
        fixture.Click("btnConnect");
        // Restored right after the click, before any check can return early, because the local
        // keys are destroyed when the function ends.
        UOraUtil::SetMachineKeys(&m_keys);
        QVERIFY(!fixture.Connection.Connected());
        QCOMPARE(fixture.Status(), QStringLiteral("Cannot Connect."));
        QCOMPARE(fixture.StatusColour(), QColor(Qt::red));
        QCOMPARE(dialogs.Messages().size(), 1);
        const QString message = dialogs.Messages().at(0).text;
        QCOMPARE(dialogs.Messages().at(0).type, mtError);
        QVERIFY2(message.contains(QStringLiteral("invalid username/password")), qPrintable(message));
        const QString hint =
            QStringLiteral("\r\nCan not connect with protocol \"OCI Connect\", please try with "
                           "protocol \"TCP/IP Connect\".");
        // The hint is appended after a CRLF, so only the hinted row's message ends with it.
        QCOMPARE(message.endsWith(hint), hinted);
        // Nothing is saved for a logon that failed.
        QVERIFY(!TRegistryFacade::KeyExists(ListKey));
    }

    // NOWHERE is not in tnsnames.ora, so the connect fails on the alias itself. The form is never
    // shown; the click still runs the connect.
    void unknownAliasIsShownOnTheForm()
    {
        TFormFixture fixture;
        fixture.Type("edtUsername", QStringLiteral("scott"));
        fixture.Type("edtPassword", QStringLiteral("tiger"));
        fixture.Aliases()->setEditText(QStringLiteral("NOWHERE"));
        TScriptedUserDialogs dialogs;
        fixture.Click("btnConnect");
        QCOMPARE(fixture.Status(), QStringLiteral("Cannot Connect."));
        QCOMPARE(dialogs.Messages().size(), 1);
        QVERIFY(dialogs.Messages().at(0).text.contains(QStringLiteral("could not resolve")));
    }

    // Three saved SALES logons, with blake last on the Source side and clark on Dest. Registering
    // two factories as the global source and target gives each logon form a side, and the form
    // preselects that side's last server.
    void recentDatabasesChooseTheLastServerOfTheSide()
    {
        for (const QString &user :
             {QStringLiteral("adams"), QStringLiteral("blake"), QStringLiteral("clark")}) {
            TOracleDBLogonOption option;
            option.Username = user;
            option.Protocol = TOracleDBLogonOption::OCIConnect();
            option.Database = QStringLiteral("SALES");
            option.SaveToRegistry(user + QStringLiteral("@SALES"));
        }
        TOracleDBLogonOption writer;
        // A separate option writes the last servers. It later reads the form's update back, so the
        // value is shared through the registry and not held only in one option.
        writer.SetLastServer(QStringLiteral("blake@SALES"), QStringLiteral("Source"));
        writer.SetLastServer(QStringLiteral("clark@SALES"), QStringLiteral("Dest"));

        TDBObjectFactory source(QStringLiteral("Oracle"));
        TDBObjectFactory target(QStringLiteral("Oracle"));
        SourceDBObject = &source;
        TargetDBObject = &target;
        auto *sourceForm = dynamic_cast<TOracleLogonForm *>(source.GetDBLogon()->GetLogonForm());
        auto *targetForm = dynamic_cast<TOracleLogonForm *>(target.GetDBLogon()->GetLogonForm());
        QVERIFY(sourceForm != nullptr && targetForm != nullptr);
        QCOMPARE(sourceForm->Side(), QStringLiteral("Source"));
        QCOMPARE(targetForm->Side(), QStringLiteral("Dest"));
        QCOMPARE(Find<QComboBox>(sourceForm, "cbbRecentDatabases")->currentText(),
                 QStringLiteral("blake@SALES"));
        QCOMPARE(Find<QLineEdit>(sourceForm, "edtUsername")->text(), QStringLiteral("blake"));
        QCOMPARE(Find<QComboBox>(sourceForm, "cbbAliases")->currentText(), QStringLiteral("SALES"));
        QCOMPARE(Find<QLineEdit>(targetForm, "edtUsername")->text(), QStringLiteral("clark"));
        // Choosing another saved logon loads it.
        Find<QComboBox>(sourceForm, "cbbRecentDatabases")->setCurrentText(QStringLiteral("adams@SALES"));
        QCOMPARE(Find<QLineEdit>(sourceForm, "edtUsername")->text(), QStringLiteral("adams"));

        // A connect from the source side becomes that side's last server.
        Find<QLineEdit>(sourceForm, "edtPassword")->setText(QStringLiteral("tiger"));
        TScriptedUserDialogs dialogs;
        QTest::mouseClick(Find<QPushButton>(sourceForm, "btnConnect"), Qt::LeftButton);
        QCOMPARE(dialogs.MessageTexts(), QStringList());
        QCOMPARE(writer.GetLastServer(QStringLiteral("Source")), QStringLiteral("adams@SALES"));
        QCOMPARE(writer.GetLastServer(QStringLiteral("Dest")), QStringLiteral("clark@SALES"));
        // Logs off and clears both globals before the factories go out of scope. Later tests then
        // see forms with no side.
        source.GetDBLogon()->Logoff();
        SourceDBObject = nullptr;
        TargetDBObject = nullptr;
    }

    // A handler for the "file" scheme catches the page the help button opens, instead of passing
    // it to the desktop. It is removed right after the click. The page must exist on disk.
    // HelpTopicOf maps each kind's name to its own page.
    void helpOpensTheKindsLogonPage()
    {
        TUrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
        TFormFixture fixture;
        TScriptedUserDialogs dialogs;
        fixture.Click("btnHelp");
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(dialogs.MessageTexts(), QStringList());
        QCOMPARE(catcher.Opened.size(), 1);
        QVERIFY2(catcher.Opened.at(0).toLocalFile().endsWith(QStringLiteral("/help/logon/oracle_logon.html")),
                 qPrintable(catcher.Opened.at(0).toString()));
        QVERIFY(QFile::exists(catcher.Opened.at(0).toLocalFile()));
        QCOMPARE(TDBLogonForm::HelpTopicOf(QStringLiteral("SQL Server")), QStringLiteral("mssql_logon.html"));
    }

    // A single logon closes itself once connected, ending the dialog as accepted.
    void singleLogonClosesAfterConnecting()
    {
        TFormFixture fixture;
        fixture.Form.SetFormUseMode(fumSingleLogon);
        fixture.Form.show();
        fixture.Type("edtUsername", QStringLiteral("scott"));
        fixture.Type("edtPassword", QStringLiteral("tiger"));
        fixture.Aliases()->setCurrentIndex(0);
        TScriptedUserDialogs dialogs;
        fixture.Click("btnConnect");
        QVERIFY(fixture.Connection.Connected());
        QVERIFY(!fixture.Form.isVisible());
        QCOMPARE(fixture.Form.result(), int(QDialog::Accepted));
    }

    // Switch mode hides the connect and help buttons and the status. Setting the mode again
    // afterwards still sets the window title.
    void switchModeHidesConnectHelpAndStatus()
    {
        TFormFixture fixture;
        fixture.Form.SetFormUseMode(fumSwitchLogon);
        fixture.Form.show();
        for (const char *name : {"btnConnect", "btnHelp", "lblConnect"})
            QVERIFY2(!Find<QWidget>(&fixture.Form, name)->isVisible(), name);
        fixture.Form.SetFormUseMode(fumSingleLogon);
        QCOMPARE(fixture.Form.windowTitle(), QStringLiteral("Logon - Quillmere"));
    }
};

// QTEST_MAIN creates the application and runs every private slot in order. The moc include is
// needed because Q_OBJECT classes are declared in this .cpp.
QTEST_MAIN(TestOracleLogonForm)
#include "tst_UOracleLogonForm.moc"
