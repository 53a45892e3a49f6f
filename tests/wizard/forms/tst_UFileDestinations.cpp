// Copies into files and folders through a small file type registered as a product would:
// a table into one file and all chosen tables into a folder (one cleaned file name per item),
// each from a session file through the session executor and from the pages offscreen; the
// encodings offered and the bytes written in each; the session-file keys, old and new; the
// file-type functions; the date matcher; and the file viewer showing a written file.

#include "engine/model/USourceOptions.h"
#include "foundation/UDateFormatParser.h"
#include "foundation/UException.h"
#include "foundation/USystemUtil.h"
#include "tests/support/TModalDriver.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"
#include "tests/wizard/forms/TTextFileType.h"
#include "wizard/forms/parts/UFileViewerForm.h"
#include "wizard/forms/parts/UFolderContainController.h"
#include "wizard/framework/UNItemDestSetOptions.h"
#include "wizard/parts/UDestFileOptions.h"
#include "wizard/parts/UDestFolderOptions.h"
#include "wizard/parts/UFileDateFormatMatcher.h"
#include "wizard/parts/UFileDestOptions.h"
#include "wizard/parts/UFolderContainOptions.h"
#include "wizard/parts/USourceSchemaOptions.h"
#include "wizard/parts/USourceTableOptions.h"
#include "wizard/parts/UTableSourceOptions.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTest>
#include <QToolButton>

namespace {
// Returns a marker instead of empty bytes when the file cannot be opened. A missing output file
// then shows up plainly in the failed comparison.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// The text as a file of that encoding holds it, independently of the writers.
QByteArray Encoded(const QString &encoding, const QString &text)
{
    // Each encoding name maps to a Qt encoder plus any byte-order mark. "ANSI" is Latin-1 here, so
    // "Zoë" takes one byte per character.
    if (encoding == QLatin1String("UTF-8"))
        return text.toUtf8();
    if (encoding == QLatin1String("UTF-8 + BOM"))
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    if (encoding == QLatin1String("ANSI"))
        return QStringEncoder(QStringConverter::Latin1).encode(text);
    // Any name other than the three above is treated as UTF-16: "Unicode" as little-endian and
    // every other name as big-endian, each with its own mark in front.
    QStringEncoder encoder(encoding == QLatin1String("Unicode") ? QStringConverter::Utf16LE
                                                                : QStringConverter::Utf16BE);
    const QByteArray mark =
        encoding == QLatin1String("Unicode") ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    return mark + QByteArray(encoder.encode(text));
}

// A page holding the controls the file and folder packages and the text type's package take.
struct TFilePage
{
    // The line edits, browse button, encoding combo and header check box carry the object names
    // the file, folder and text packages bind. The fixed size keeps the screenshots the same from
    // run to run.
    TFilePage()
    {
        auto *layout = new QFormLayout(&Form);
        for (const char *name : {"edtDataFile", "edtDataFolder", "edtDelimiter"}) {
            auto *edit = new QLineEdit(&Form);
            edit->setObjectName(QLatin1String(name));
            layout->addRow(QLatin1String(name), edit);
        }
        auto *browse = new QToolButton(&Form);
        browse->setObjectName(QStringLiteral("btnDataFile"));
        layout->addRow(QStringLiteral("browse"), browse);
        auto *encoding = new QComboBox(&Form);
        encoding->setObjectName(QStringLiteral("cbbEncoding"));
        layout->addRow(QStringLiteral("Encoding"), encoding);
        auto *header = new QCheckBox(QStringLiteral("Header"), &Form);
        header->setObjectName(QStringLiteral("chkWriteHeader"));
        layout->addRow(header);
        Form.resize(520, 200);
    }
    // Returns null when no child of that class and name exists, and callers dereference the result
    // directly.
    template <typename T> T *Find(const char *name) const { return Form.findChild<T *>(QLatin1String(name)); }
    // Clears and types through key events, so the edit raises `textChanged` as it would for a
    // user. An empty text only clears the field.
    void Type(const char *name, const QString &text)
    {
        auto *edit = Find<QLineEdit>(name);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // `findText` gives -1 for an encoding the combo does not offer, and index -1 leaves nothing
    // selected.
    void ChooseEncoding(const QString &encoding)
    {
        auto *combo = Find<QComboBox>("cbbEncoding");
        combo->setCurrentIndex(combo->findText(encoding));
    }

    QWidget Form;
};
} // namespace

class TestFileDestinations : public QObject
{
    Q_OBJECT

private:
    // Both are rebuilt in `init()` and released in `cleanup()`, so each test gets a fresh source
    // database and session factory.
    std::unique_ptr<TSetsFixture> m_parts;
    std::unique_ptr<TFileSessionFactory> m_files;

    QString Documents() const { return USystemUtil::GetMyDocumentsDir(); }

    QString SessionFile(const QString &name, const QStringList &lines) const
    {
        return m_parts->WriteIni(name, QStringLiteral("Load"), lines);
    }

    // `QCOMPARE` returns from the function it sits in, and it cannot do so from one that returns a
    // `QStringList`. The lambda lets a mismatch be recorded while the output lines are still
    // returned.
    QStringList Run(const QString &path, int expectedFailures = 0)
    {
        auto session = m_files->NewConvertSession(path);
        int failed = -1;
        const QStringList lines = m_parts->Run(*session, &failed);
        [&] { QCOMPARE(failed, expectedFailures); }();
        return lines;
    }

    TFileDestOptions *FileDest(TConvertSession &session) const
    {
        return TRttiUtil::Cast<TFileDestOptions>(session.DestSetOptions()->DestOptions());
    }

private slots:
    // EMP's first row has a non-ASCII name, to test the encodings, and its second has a null date.
    // The table "a/b" has a slash in its name, to test the cleaned file name.
    void init()
    {
        m_parts = std::make_unique<TSetsFixture>();
        m_files = TConvertSessionObjectFactory::Create<TFileSessionFactory>();
        TPartsDatabase &source = *m_parts->Source;
        source.Exec(QStringLiteral("create table EMP (EMPNO integer, ENAME text, HIRED text)"));
        source.Exec(
            QStringLiteral("insert into EMP values (7369, 'Zoë', '1980-12-17'), (7499, 'ALLEN', null)"));
        source.Exec(QStringLiteral("create table \"a/b\" (CODE text)"));
        source.Exec(QStringLiteral("insert into \"a/b\" values ('x')"));
    }
    // Stops any modal watchers before the factory and fixture they may refer to are released.
    void cleanup()
    {
        TModalDriver::StopAll();
        m_files.reset();
        m_parts.reset();
    }

    void fileTypeFunctions_data()
    {
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("filter");
        // Matching ignores case ("CSV"), and words after the type are ignored ("XLS (Excel)"). A
        // word with no known type still gives a lower-case extension but an empty filter, as for
        // "Json" → "json", "".
        QTest::newRow("txt") << "txt"
                             << "txt"
                             << "Text file (*.txt)|*.txt";
        QTest::newRow("csv in capitals") << "CSV"
                                         << "csv"
                                         << "CSV file (*.csv)|*.csv";
        QTest::newRow("tsv") << "tsv"
                             << "tsv"
                             << "TSV file (*.tsv)|*.tsv";
        QTest::newRow("sql") << "sql"
                             << "sql"
                             << "Sql file (*.sql)|*.sql";
        QTest::newRow("xls") << "XLS (Excel)"
                             << "xls"
                             << "Excel file (*.xls)|*.xls";
        QTest::newRow("html") << "html"
                              << "html"
                              << "Html file (*.html)|*.html";
        QTest::newRow("xml") << "xml"
                             << "xml"
                             << "Xml file (*.xml)|*.xml";
        QTest::newRow("loader") << "SQL Loader File"
                                << "ctl"
                                << "Control file (*.ctl)|*.ctl";
        QTest::newRow("xlsx") << "xlsx (excel 2007)"
                              << "xlsx"
                              << "Excel 2007 file (*.xlsx)|*.xlsx";
        QTest::newRow("other word") << "Json"
                                    << "json"
                                    << "";
    }
    void fileTypeFunctions()
    {
        QFETCH(QString, fileType);
        QFETCH(QString, ext);
        QFETCH(QString, filter);
        QCOMPARE(UFileDestOptions::FileTypeToExt(fileType), ext);
        QCOMPARE(UFileDestOptions::FileTypeToFilter(fileType), filter);
    }

    void dateMatcherKeepsOnlyFormatsAFileCarries_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("hasFormat");
        QTest::newRow("iso date") << "1980-12-17" << true;
        QTest::newRow("year and month digits") << "198012" << false;
        QTest::newRow("no date") << "hello" << false;
    }
    void dateMatcherKeepsOnlyFormatsAFileCarries()
    {
        QFETCH(QString, cell);
        QFETCH(bool, hasFormat);
        TTableStruct tableStruct;
        TFileDateFormatMatcher matcher(&tableStruct);
        // Column 1 holds an empty cell in row 0 and the cell under test in row 1.
        TSampleRows rows(2);
        rows[0].Add(QStringLiteral("x"));
        rows[0].Add(QString());
        rows[1].Add(QStringLiteral("y"));
        rows[1].Add(cell);
        // A matcher over an empty table structure is enabled and treats any field name as a date
        // field.
        QVERIFY(matcher.IsEnabled());
        QVERIFY(matcher.IsDateField(QStringLiteral("anything")));
        // The ISO date yields the parser's database form of "yyyy-mm-dd". "198012" and "hello"
        // yield an empty format.
        const QString format = matcher.MatchFormat(QStringLiteral("HIRED"), 1, rows);
        QCOMPARE(!format.isEmpty(), hasFormat);
        if (hasFormat)
            QCOMPARE(format, tableStruct.DateParser()->ToDBFormat(QStringLiteral("yyyy-mm-dd")));
    }

    void sessionKeysReadOldAndNewNamesAndRoundTrip_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("encoding");
        // The older `DataFile` and `UseUnicode` keys are still read: "1" gives "Unicode", and both
        // absence and the word "False" give "ANSI".
        QTest::newRow("current keys")
            << QStringList{"DestFile=/data/out.txt", "Encoding=UTF-8 + BOM", "Delimiter=;", "WriteHeader=0",
                           "Fields=A;;yyyy-mm-dd;|B;;;-"}
            << "/data/out.txt"
            << "UTF-8 + BOM";
        QTest::newRow("older keys, Unicode")
            << QStringList{"DataFile=/data/old.txt", "UseUnicode=1"} << "/data/old.txt"
            << "Unicode";
        QTest::newRow("older keys, no encoding") << QStringList{"DataFile=/data/old.txt"} << "/data/old.txt"
                                                 << "ANSI";
        QTest::newRow("older boolean word") << QStringList{"DestFile=/x.txt", "UseUnicode=False"} << "/x.txt"
                                            << "ANSI";
    }
    void sessionKeysReadOldAndNewNamesAndRoundTrip()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, fileName);
        QFETCH(QString, encoding);
        const QStringList head{"ConvertType=TableToTxt", "SourceType=Table", "DestType=Txt",
                               "SourceTable=EMP"};
        const QString path = SessionFile(QStringLiteral("keys.ulf"), head + lines);
        auto session = m_files->NewConvertSession(path);
        TFileDestOptions *dest = FileDest(*session);
        QCOMPARE(dest->GetFileName(), fileName);
        QCOMPARE(dest->DestFileOptions()->Encoding, encoding);
        QCOMPARE(dest->GetItemName(), QFileInfo(fileName).fileName());

        // Whatever keys were read, the saved file holds the current `DestFile` and `Encoding`
        // keys. Reloading it must give a session equal to the first.
        const QString saved = m_parts->FilePath(QStringLiteral("saved.ulf"));
        session->SaveToFile(saved);
        QCOMPARE(TPartsFixture::Read(saved, "Load", "DestFile"), fileName);
        QCOMPARE(TPartsFixture::Read(saved, "Load", "Encoding"), encoding);
        auto reloaded = m_files->NewConvertSession(saved);
        QVERIFY(reloaded->SameAs(*session));
        if (lines.contains(QStringLiteral("Delimiter=;"))) {
            // Two fields: a format and no NULLIF, no format and a NULLIF.
            QCOMPARE(TPartsFixture::Read(saved, "Load", "Fields"), QStringLiteral("A;;yyyy-mm-dd;|B;;;-"));
            // Entries in `Fields` are split at "|" and each has four parts split at ";". Field 0
            // is "A", "", "yyyy-mm-dd", "", so its format is "yyyy-mm-dd"; field 1 is "B", "", "",
            // "-", so its NULLIF is "-".
            QCOMPARE(dest->GetDataFormat(0), QStringLiteral("yyyy-mm-dd"));
            QCOMPARE(dest->GetNullIf(1), QStringLiteral("-"));
            QCOMPARE(dest->GetDestText(), QStringLiteral("File: /data/out.txt (Delimiter ;)"));
            auto *text = TRttiUtil::Cast<TTextExportOptions>(FileDest(*reloaded)->FileExportOptions());
            QCOMPARE(text->Delimiter, QStringLiteral(";"));
            QVERIFY(!text->WriteHeader);
        }
    }

    void badKeysAreRefused_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        // An entry with three parts instead of four is refused, and so is a boolean value that is
        // not a known word. Only the start of the message is compared.
        QTest::newRow("short field entry") << "Fields=A;;yyyy"
                                           << "TFileDestOptions.LoadFromFile, Parse Fields Error.";
        QTest::newRow("no boolean") << "UseUnicode=perhaps"
                                    << "'perhaps' is not a valid boolean value";
    }
    void badKeysAreRefused()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        const QString path = SessionFile(
            QStringLiteral("bad.ulf"), {"ConvertType=TableToTxt", "SourceType=Table", "DestType=Txt", line});
        try {
            m_files->NewConvertSession(path);
            QFAIL("the session loaded");
        } catch (const Exception &error) {
            QVERIFY2(error.Message().startsWith(message), qPrintable(error.Message()));
        }
    }

    void tableCopiedIntoFileInEachEncoding_data()
    {
        QTest::addColumn<QString>("encoding");
        // One row per encoding the destination view offers, so the test follows that list.
        for (const QString &encoding : TDestFileView::Encodings())
            QTest::newRow(qPrintable(encoding)) << encoding;
    }
    void tableCopiedIntoFileInEachEncoding()
    {
        QFETCH(QString, encoding);
        const QString out = m_parts->FilePath(QStringLiteral("out/emp.txt"));
        const QString path =
            SessionFile(QStringLiteral("emp.ulf"),
                        {"ConvertType=TableToTxt", "SourceType=Table", "DestType=Txt", "SourceSchema=main",
                         "SourceTable=EMP", "DestFile=" + out, "Encoding=" + encoding, "Delimiter=;"});
        const QStringList lines = Run(path);
        QVERIFY2(lines.contains(QStringLiteral("Total Convert Records: 2")), qPrintable(lines.join('\n')));
        // With no `WriteHeader` key the header row is written. Every value is quoted, the null
        // date leaves nothing after the last delimiter, and lines end in CR LF.
        QCOMPARE(ReadAll(out), Encoded(encoding, QStringLiteral("\"EMPNO\";\"ENAME\";\"HIRED\"\r\n"
                                                                "\"7369\";\"Zoë\";\"1980-12-17\"\r\n"
                                                                "\"7499\";\"ALLEN\";\r\n")));
    }

    void schemaCopiedIntoFolderOneCleanFilePerItem()
    {
        const QString folder = m_parts->FilePath(QStringLiteral("exported"));
        // The folder is created beforehand.
        QDir().mkpath(folder);
        const QString path =
            SessionFile(QStringLiteral("all.ulg"),
                        {"ConvertType=TableSetToTxtSet", "SourceType=TableSet", "DestType=TxtSet",
                         "SourceSchema=main", "SelectedItems=EMP,a/b", "DestFolder=" + folder,
                         "Encoding=UTF-8", "Delimiter=|", "WriteHeader=0"});
        auto session = m_files->NewConvertSession(path);
        // Two items, giving 2 + 1 = 3 records in total. The slash in "a/b" becomes an underscore
        // in its file name, and `WriteHeader=0` drops the header row.
        QCOMPARE(session->ItemCount(), 2);
        int failed = -1;
        const QStringList lines = m_parts->Run(*session, &failed);
        QCOMPARE(failed, 0);
        QVERIFY2(lines.contains(QStringLiteral("Total Convert Records: 3")), qPrintable(lines.join('\n')));
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{"EMP.txt", "a_b.txt"}));
        QCOMPARE(ReadAll(folder + QStringLiteral("/EMP.txt")),
                 QStringLiteral("\"7369\"|\"Zoë\"|\"1980-12-17\"\r\n\"7499\"|\"ALLEN\"|\r\n").toUtf8());
        QCOMPARE(ReadAll(folder + QStringLiteral("/a_b.txt")), QByteArray("\"x\"\r\n"));
        auto *contain = TRttiUtil::Cast<TFolderContainOptions>(
            TRttiUtil::Cast<TNItemDestSetOptions>(session->DestSetOptions())->ContainOptions());
        QCOMPARE(contain->GetSchemaName(), folder);
        // The last item's options took the container's settings and the item's title.
        auto *text = TRttiUtil::Cast<TTextExportOptions>(FileDest(*session)->FileExportOptions());
        QCOMPARE(text->Delimiter, QStringLiteral("|"));
        QCOMPARE(text->ItemTitle, QStringLiteral("a/b"));

        // Older key for the folder.
        const QString old = SessionFile(QStringLiteral("old.ulg"),
                                        {"ConvertType=TableSetToTxtSet", "SourceType=TableSet",
                                         "DestType=TxtSet", "SelectedItems=EMP", "DataFolder=/older/place"});
        auto oldSession = m_files->NewConvertSession(old);
        // The older `DataFolder` key is read and shown as the set's destination text.
        QCOMPARE(oldSession->DestSetOptions()->GetDestText(), QStringLiteral("/older/place"));
    }

    void filePageProposesNamesChecksAndWritesWhatWasChosen()
    {
        // Captures the texts of message boxes, so the failed checks below can be read back.
        TScriptedUserDialogs dialogs;
        auto session =
            m_files->NewSessionFromTypeOptions(TConvertTypeOptions::NewFromConvertType("TableToTxt"));
        auto *source = TRttiUtil::Cast<TTableSourceOptions>(session->SourceSetOptions()->SourceOptions());
        source->SchemaOptions()->SchemaName = QStringLiteral("main");
        source->TableOptions()->TableName = QStringLiteral("EMP");
        source->SetSourceName(QStringLiteral("EMP"));

        TFilePage page;
        auto package = m_files->NewDestPart<TPartUIPackage>(QStringLiteral("Txt"),
                                                            UConvertSessionObjectFactory::DestUIPackage);
        package->Bind(&page.Form);
        auto controller = m_files->NewDestPart<TFileDestController>(
            QStringLiteral("Txt"), UConvertSessionObjectFactory::DestController);
        int changes = 0;
        controller->OnChange = [&changes](QObject *) { ++changes; };
        // Source options are given before model and package.
        controller->SetSourceOptions(source);
        controller->SetModel(FileDest(*session));
        controller->SetUIPackage(package.get());
        controller->LoadSessionOptions();
        page.Form.show();

        auto *encodings = page.Find<QComboBox>("cbbEncoding");
        QStringList offered;
        for (int i = 0; i < encodings->count(); ++i)
            offered << encodings->itemText(i);
        QCOMPARE(offered, (QStringList{"ANSI", "UTF-8", "UTF-8 + BOM", "Unicode", "Unicode Big Endian"}));
        // The text type names its file type, so the proposal has its extension.
        QCOMPARE(page.Find<QLineEdit>("edtDataFile")->text(), Documents() + QStringLiteral("/query.txt"));
        // After the source change the proposal follows the source name "EMP" in lower case. The
        // export controller records one source change and the same file name.
        controller->SourceChanged();
        QCOMPARE(page.Find<QLineEdit>("edtDataFile")->text(), Documents() + QStringLiteral("/emp.txt"));
        auto *exportController = TRttiUtil::Cast<TTextExportController>(controller->FileExportController());
        QCOMPARE(exportController->SourceChanges, 1);
        QCOMPARE(exportController->FileNames.last(), Documents() + QStringLiteral("/emp.txt"));
        // The expected name shows the input in lower case, with "/" and the runs `|"` and `"*`
        // each left as one underscore, so "Sales/2024|"Q1"*" becomes "sales_2024_q1_.txt".
        controller->DestFileController()->DeriveFileName(QStringLiteral("Sales/2024|\"Q1\"*"));
        QCOMPARE(page.Find<QLineEdit>("edtDataFile")->text(),
                 Documents() + QStringLiteral("/sales_2024_q1_.txt"));

        // An empty name fails with its own message. A path under `/proc` cannot be created, and
        // its message ends in text from the system, so only its start is checked.
        page.Type("edtDataFile", QString());
        QVERIFY(!controller->ValidateSessionOptions());
        QCOMPARE(dialogs.MessageTexts(), QStringList{QStringLiteral("Please input data file name.")});
        page.Type("edtDataFile", QStringLiteral("/proc/no/such/folder/x.txt"));
        QVERIFY(!controller->ValidateSessionOptions());
        QVERIFY2(dialogs.MessageTexts().last().startsWith(
                     QStringLiteral("Can not create data file \"/proc/no/such/folder/x.txt\" : ")),
                 qPrintable(dialogs.MessageTexts().last()));

        const QString out = m_parts->FilePath(QStringLiteral("page.txt"));
        page.Type("edtDataFile", out);
        page.ChooseEncoding(QStringLiteral("Unicode Big Endian"));
        page.Type("edtDelimiter", QStringLiteral("#"));
        // The box is checked after loading, so Space unchecks it. That is why the output below has
        // no header row.
        page.Find<QCheckBox>("chkWriteHeader")->setFocus();
        QTest::keyClick(page.Find<QCheckBox>("chkWriteHeader"), Qt::Key_Space);
        QVERIFY(!page.Find<QCheckBox>("chkWriteHeader")->isChecked());
        QVERIFY(changes > 0);
        QVERIFY(controller->ValidateSessionOptions());
        UScreenshot::Save(&page.Form, QStringLiteral("FileDestPage"));
        controller->SaveSessionOptions();

        const QString path = m_parts->FilePath(QStringLiteral("page.ulf"));
        session->SaveToFile(path);
        QCOMPARE(TPartsFixture::Read(path, "Load", "Encoding"), QStringLiteral("Unicode Big Endian"));
        Run(path);
        QCOMPARE(ReadAll(out),
                 Encoded(QStringLiteral("Unicode Big Endian"),
                         QStringLiteral("\"7369\"#\"Zoë\"#\"1980-12-17\"\r\n\"7499\"#\"ALLEN\"#\r\n")));

        // The run page's View shows the written file.
        QString shown;
        // Answers the viewer window when it appears: it reads the shown text, saves a screenshot
        // and clicks Close so that `View()` returns. The shown text ends lines in "\n" although
        // the file holds CR LF.
        TModalDriver::WhenShown(QStringLiteral("FileViewerForm"), [&shown](QWidget *window) {
            shown = window->findChild<QPlainTextEdit *>(QStringLiteral("edtFileContent"))->toPlainText();
            UScreenshot::Save(window, QStringLiteral("FileViewerForm"));
            window->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
        });
        controller->View();
        QCOMPARE(shown, QStringLiteral("\"7369\"#\"Zoë\"#\"1980-12-17\"\n\"7499\"#\"ALLEN\"#\n"));
    }

    void folderPageProposesFolderAndWritesEachItem()
    {
        const QString proposed = Documents() + QStringLiteral("/export_tables");
        // The proposed folder is removed first, and the test then expects it to exist once the
        // package is set.
        QDir(proposed).removeRecursively();
        auto session =
            m_files->NewSessionFromTypeOptions(TConvertTypeOptions::NewFromConvertType("TableSetToTxtSet"));
        auto *destSet = TRttiUtil::Cast<TNItemDestSetOptions>(session->DestSetOptions());
        auto *contain = TRttiUtil::Cast<TFolderContainOptions>(destSet->ContainOptions());
        QCOMPARE(contain->FolderOptions()->Folder, proposed);

        TFilePage page;
        auto package = m_files->NewDestPart<TPartUIPackage>(
            QStringLiteral("Txt"), UConvertSessionObjectFactory::DestSetContainUIPackage);
        package->Bind(&page.Form);
        auto controller = m_files->NewDestPart<TFolderContainController>(
            QStringLiteral("Txt"), UConvertSessionObjectFactory::DestSetContainController);
        controller->SetModel(contain);
        controller->SetUIPackage(package.get());
        QVERIFY(QFileInfo(proposed).isDir());
        controller->LoadSessionOptions();
        page.Form.show();
        QCOMPARE(page.Find<QLineEdit>("edtDataFolder")->text(), proposed);

        const QString folder = m_parts->FilePath(QStringLiteral("from_page"));
        QDir().mkpath(folder);
        page.Type("edtDataFolder", folder);
        page.ChooseEncoding(QStringLiteral("UTF-8 + BOM"));
        page.Type("edtDelimiter", QStringLiteral(";"));
        UScreenshot::Save(&page.Form, QStringLiteral("FolderDestPage"));
        QVERIFY(controller->ValidateSessionOptions());
        controller->SaveSessionOptions();
        QCOMPARE(contain->FolderOptions()->Folder, folder);
        QCOMPARE(contain->FolderOptions()->Encoding, QStringLiteral("UTF-8 + BOM"));

        const QString path = m_parts->FilePath(QStringLiteral("page.ulg"));
        session->SaveToFile(path);
        // The source set is the one part the page does not show: the items are written in.
        TMyIniFile ini(path);
        // Schema and items are written into the saved file by hand before it is run.
        ini.WriteString(QStringLiteral("Load"), QStringLiteral("SourceSchema"), QStringLiteral("main"));
        ini.WriteString(QStringLiteral("Load"), QStringLiteral("SelectedItems"), QStringLiteral("EMP,a/b"));
        ini.UpdateFile();
        Run(path);
        // The header check box was left as loaded, so both files start with the UTF-8 mark and a
        // header row.
        QCOMPARE(ReadAll(folder + QStringLiteral("/a_b.txt")),
                 QByteArray("\xEF\xBB\xBF\"CODE\"\r\n\"x\"\r\n"));
        QVERIFY(ReadAll(folder + QStringLiteral("/EMP.txt"))
                    .startsWith("\xEF\xBB\xBF\"EMPNO\";\"ENAME\";\"HIRED\""));
    }
};

QTEST_MAIN(TestFileDestinations)
#include "tst_UFileDestinations.moc"
