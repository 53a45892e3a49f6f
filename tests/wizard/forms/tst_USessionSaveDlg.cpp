// Saving a session from the wizard: the save dialog's file check, Cancel on new and saved
// sessions, the .bak copy and the most-recent list, the batch-file hand-over, and the close
// question on a changed session.

#include "engine/model/UConvertSession.h"
#include "engine/model/UConvertTypeOptions.h"
#include "foundation/UStringList.h"
#include "tests/support/TMemorySession.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"
#include "wizard/forms/framework/USessionManager.h"
#include "wizard/forms/framework/USessionSaveDlg.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// Types the name into the open save dialog and presses the button, once it is shown.
void AnswerSaveDialog(const QString &name, const QString &button, QStringList *seen = nullptr)
{
    // singleShot(0) fires once an event loop turns, that is, inside the modal loop that
    // SaveSession starts. It must be queued before the call, because SaveSession blocks until the
    // dialog closes.
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<TSessionSaveDlg *>(QApplication::activeModalWidget());
        // A failing QVERIFY here returns from the lambda only, not from the test.
        QVERIFY(dialog != nullptr);
        if (seen != nullptr)
            *seen << dialog->findChild<QLabel *>(QStringLiteral("lblSessionDesc"))->text()
                  << dialog->FileName();
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("edtSessionFile"));
        // Clearing first makes the typed name replace whatever name the dialog was given.
        edit->clear();
        QTest::keyClicks(edit, name);
        UScreenshot::Save(dialog, QStringLiteral("SessionSaveDlg"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
        // A check that failed keeps the dialog open: leave it with Cancel.
        if (dialog->isVisible())
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
    });
}

QString ReadAll(const QString &fileName)
{
    QFile file(fileName);
    // Gives an empty string when the file cannot be opened, so a missing file compares as empty
    // instead of failing.
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}
} // namespace

class tst_USessionSaveDlg : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<TMemorySessionFactory> m_factory;
    QStringList m_batches;
    // One manager serves every test; its BatchFileCreator is set once in initTestCase.
    TSessionManager m_manager;

    // Source ORDERS plus a destination table. An empty destTable gives the blank session used for
    // the close question.
    std::unique_ptr<TConvertSession> NewSession(const QString &destTable = QStringLiteral("ORDERS_COPY"))
    {
        auto session = m_factory->NewSessionFromTypeOptions(
            TConvertTypeOptions::NewFromConvertType(QStringLiteral("TableToTable")));
        static_cast<TMemorySourceOptions *>(session->SourceSetOptions()->SourceOptions())
            ->SetSourceName(QStringLiteral("ORDERS"));
        static_cast<TMemoryDestOptions *>(session->DestSetOptions()->DestOptions())->Table = destTable;
        return session;
    }
    // Inside the temporary home, where names typed without a folder are placed, as fileCheck
    // shows.
    QString Documents() const { return m_home.filePath(QStringLiteral("Documents/Quillmere")); }

private slots:
    void initTestCase()
    {
        // Test mode keeps standard paths apart from the real ones, and HOME points at the
        // temporary folder, so Documents resolves inside it.
        QStandardPaths::setTestModeEnabled(true);
        qputenv("HOME", QFile::encodeName(m_home.path()));
        m_factory = TConvertSessionObjectFactory::Create<TMemorySessionFactory>();
        // Records each file handed over and reports success.
        m_manager.BatchFileCreator = [this](const QString &file) {
            m_batches << file;
            return true;
        };
    }

    // Cleared per test, so each test sees only its own hand-overs.
    void init() { m_batches.clear(); }

    void fileCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fileName"); // empty: refused
        QTest::addColumn<QString>("message");
        // Rows with an empty fileName are refused. A blank becomes an underscore, the default
        // extension is added only when none is typed, and folder-less names go to Documents.
        QTest::newRow("empty") << QStringLiteral("   ") << QString()
                               << QStringLiteral("Please choose/enter Sessoin file.");
        QTest::newRow("blank without folder")
            << QStringLiteral("my copy") << QStringLiteral("my_copy.uld") << QString();
        QTest::newRow("extension kept")
            << QStringLiteral("nightly.ini") << QStringLiteral("nightly.ini") << QString();
        QTest::newRow("folder missing")
            << QStringLiteral("/nonexistent-folder/a.uld") << QString()
            << QStringLiteral("Can not create Session file \"/nonexistent-folder/a.uld\": ");
    }
    void fileCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QString, fileName);
        QFETCH(QString, message);
        TScriptedUserDialogs dialogs;
        TSessionSaveDlg dialog;
        dialog.SetDefaultExt(QStringLiteral("uld"));
        dialog.SetFileName(typed);
        // CheckFile is true only for accepted names.
        QCOMPARE(dialog.CheckFile(), !fileName.isEmpty());
        if (fileName.isEmpty()) {
            QCOMPARE(dialogs.Messages().size(), 1);
            QVERIFY2(dialogs.MessageTexts().at(0).startsWith(message),
                     qPrintable(dialogs.MessageTexts().at(0)));
            // For a path, the message ends with the advice; the reason between is not compared.
            if (typed.contains(QLatin1Char('/')))
                QVERIFY(
                    dialogs.MessageTexts().at(0).endsWith(QStringLiteral(", please select another file.")));
        } else {
            QVERIFY(dialogs.Messages().isEmpty());
            const QString expected = QDir(Documents()).filePath(fileName);
            QCOMPARE(dialog.FileName(), expected);
            // The check proves the file can be made and leaves none: the save makes it.
            QVERIFY(!QFile::exists(expected));
        }
    }

    void cancelIsNotSaved_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("never saved") << false;
        QTest::newRow("file exists") << true;
    }
    void cancelIsNotSaved()
    {
        // Cancel makes SaveSession return false, calls no batch creator and writes no file,
        // whether or not the session already had one.
        QFETCH(bool, existing);
        auto session = NewSession();
        if (existing)
            session->SaveToFile(m_home.filePath(QStringLiteral("existing.uld")));
        AnswerSaveDialog(QStringLiteral("elsewhere"), QStringLiteral("btnCancel"));
        QVERIFY(!m_manager.SaveSession(*session));
        QVERIFY(m_batches.isEmpty());
        QVERIFY(!QFile::exists(QDir(Documents()).filePath(QStringLiteral("elsewhere.uld"))));
    }

    void saveOverFileKeepsBackupAndListsIt()
    {
        const QString file = m_home.filePath(QStringLiteral("orders.uld"));
        auto session = NewSession(QStringLiteral("OLD_TARGET"));
        session->SaveToFile(file);
        const QString before = ReadAll(file);
        static_cast<TMemoryDestOptions *>(session->DestSetOptions()->DestOptions())->Table =
            QStringLiteral("NEW_TARGET");
        QStringList seen;
        // seen gets the label with the session's current file in parentheses, then the dialog's
        // starting file name.
        AnswerSaveDialog(file, QStringLiteral("btnSave"), &seen);
        QVERIFY(m_manager.SaveSession(*session));
        QCOMPARE(seen.at(0), QStringLiteral("Save Session (") + file + QLatin1Char(')'));
        QCOMPARE(seen.at(1), file);
        // The .bak holds the old content, and the file itself gets the new destination table.
        QCOMPARE(ReadAll(file + QStringLiteral(".bak")), before);
        QVERIFY(ReadAll(file).contains(QStringLiteral("DestTable=NEW_TARGET")));
        TStringList recent;
        // After the save, the saved file heads the most-recent list.
        session->MostRecentList().GetItems(recent);
        QCOMPARE(recent.Strings(0), file);
        QVERIFY(m_batches.isEmpty());
    }

    // A session saved to a file that was not there has nothing to back up.
    void saveToNewFileKeepsNoBackup()
    {
        const QString file = m_home.filePath(QStringLiteral("new-orders.uld"));
        auto session = NewSession();
        // The full path is typed, so the folder is kept as given and not moved into Documents.
        AnswerSaveDialog(file, QStringLiteral("btnSave"));
        QVERIFY(m_manager.SaveSession(*session));
        QVERIFY(ReadAll(file).contains(QStringLiteral("DestTable=ORDERS_COPY")));
        QVERIFY(!QFile::exists(file + QStringLiteral(".bak")));
    }

    void batchButtonHandsTheFileToTheCreator()
    {
        auto session = NewSession();
        // Batch saves like Save, then passes the resolved name, blank turned into an underscore,
        // to BatchFileCreator, and the session takes that file name.
        AnswerSaveDialog(QStringLiteral("with batch"), QStringLiteral("btnBatch"));
        QVERIFY(m_manager.SaveSession(*session));
        const QString file = QDir(Documents()).filePath(QStringLiteral("with_batch.uld"));
        QCOMPARE(m_batches, QStringList({file}));
        QCOMPARE(session->FileName(), file);
    }

    void batchButtonWithBadFileKeepsDialogOpen()
    {
        TScriptedUserDialogs dialogs;
        auto session = NewSession();
        // The check fails with one message and the dialog stays open; the helper then cancels, so
        // SaveSession fails and nothing is handed over.
        AnswerSaveDialog(QStringLiteral("/nonexistent-folder/b.uld"), QStringLiteral("btnBatch"));
        QVERIFY(!m_manager.SaveSession(*session));
        QCOMPARE(dialogs.Messages().size(), 1);
        QVERIFY(m_batches.isEmpty());
    }

    void closeQuestionOnlyForChangedSessions()
    {
        // The blank and the unchanged saved session ask nothing; a changed one asks once, with the
        // file name after a CR LF.
        TScriptedUserDialogs dialogs{true};
        auto blank = NewSession(QString());
        QVERIFY(!m_manager.ShouldSave(*blank));
        QVERIFY(dialogs.Questions().isEmpty());

        auto saved = NewSession();
        const QString file = m_home.filePath(QStringLiteral("unchanged.uld"));
        saved->SaveToFile(file);
        QVERIFY(!m_manager.ShouldSave(*saved));
        QVERIFY(dialogs.Questions().isEmpty());

        static_cast<TMemoryDestOptions *>(saved->DestSetOptions()->DestOptions())->Table =
            QStringLiteral("CHANGED");
        QVERIFY(m_manager.ShouldSave(*saved));
        QCOMPARE(dialogs.Questions(), QStringList({QStringLiteral("Save changed session now?\r\n") + file}));
        QVERIFY(!m_manager.ShouldSave(*saved)); // answered No
    }
};

// Creates the application and runs each private slot, with init around each.
QTEST_MAIN(tst_USessionSaveDlg)
#include "tst_USessionSaveDlg.moc"
