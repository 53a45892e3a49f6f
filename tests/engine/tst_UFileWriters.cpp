/*
 * Tests for the text and SQL file writers. Each case drives a writer through BeforeWork, then
 * BeginRow, SetValue or SetCell and Write for each row, then AfterWork, and judges the exact bytes
 * left on disk. The text writer cases cover keeping an earlier file as a backup, a time template
 * in the file name, each encoding, quoting and flattening, a header with a trailing delimiter,
 * numeric source columns, and NULL against empty text. The SQL writer cases run the generated
 * script on a SQLite fixture through TDacScript and check the rows and types that result. One case
 * checks that an uncreatable path fails in BeforeWork with EInOutError.
 */
#include "engine/io/USqlWriter.h"
#include "engine/io/UTxtWriter.h"
#include "platform/dac/UDacScript.h"
#include "tests/engine/TEngineFixture.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Returns the whole file, or the text "<missing>" when it cannot be opened. A compare against
// expected bytes then fails with a readable value instead of an empty array.
QByteArray ReadAll(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// Writes the rows through the writer's whole calling order.
void WriteRows(TDataWriter &writer, const std::vector<QStringList> &rows)
{
    writer.BeforeWork();
    for (const QStringList &row : rows) {
        writer.BeginRow();
        // Values are set by position, so the i-th string of a row goes to the writer's i-th field,
        // counted from 0.
        for (int i = 0; i < row.size(); ++i)
            writer.SetValue(i, row.at(i));
        writer.Write();
    }
    writer.AfterWork();
}

// One row of a NULL, an empty text and a text, as the record loop passes it.
void WriteNullEmptyAndText(TDataWriter &writer)
{
    writer.BeforeWork();
    writer.BeginRow();
    // Columns 0 and 1 both get a null QString, so only the TCellKind passed beside the text tells
    // NULL apart from empty text.
    writer.SetCell(0, QString(), TCellKind::Null);
    writer.SetCell(1, QString(), TCellKind::Text);
    writer.SetCell(2, QStringLiteral("a"), TCellKind::Text);
    writer.Write();
    writer.AfterWork();
}
} // namespace

class TestFileWriters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterEngineKinds(); }

    void secondWriteKeepsTheFirstAsBackup()
    {
        QTemporaryDir dir;
        // The path names two directories that QTemporaryDir did not create. Both writes succeed,
        // so the writer has to make them.
        const QString name = dir.filePath(QStringLiteral("deep/er/out.csv"));
        TTxtWriter writer;
        writer.SetFieldNames(TStringList(QStringList{"A"}));
        writer.SetFileName(name);
        // Two full runs share one writer and one name. Afterwards the earlier contents sit under
        // the name plus ".bak" and the main file holds only the second row.
        WriteRows(writer, {{"first"}});
        WriteRows(writer, {{"second"}});
        QCOMPARE(ReadAll(name + ".bak"), QByteArray("\"first\"\r\n"));
        QCOMPARE(ReadAll(name), QByteArray("\"second\"\r\n"));
    }

    void fileNameTemplateTakesTheTime()
    {
        QTemporaryDir dir;
        TTxtWriter writer;
        writer.SetFieldNames(TStringList(QStringList{"A"}));
        // The part between the # signs is a date format. Here yyyy becomes the current four-digit
        // year, in both FileName and Description.
        writer.SetFileName(dir.filePath(QStringLiteral("out_#yyyy#.csv")));
        const QString expected = dir.filePath(QStringLiteral("out_%1.csv").arg(QDate::currentDate().year()));
        QCOMPARE(writer.FileName(), expected);
        QCOMPARE(writer.Description(), QStringLiteral("To File: ") + expected);
        WriteRows(writer, {{"x"}});
        QVERIFY(QFile::exists(expected));
        // Only the expanded name exists in the directory; no file carrying the literal template
        // name was made.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(expected).fileName()});
    }

    void encodingsWriteTheirMarkAndUnits_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        // Expected bytes for one quoted value and CRLF. They are shared by the empty-encoding row
        // and the UTF-8 row, so an empty encoding must write exactly what UTF-8 writes.
        const QByteArray utf8 = QByteArray("\"\xC3\xA9\"\r\n");
        QTest::newRow("empty is UTF-8") << QString() << utf8;
        QTest::newRow("UTF-8") << "UTF-8" << utf8;
        // The same bytes as UTF-8 with a three-byte mark in front.
        QTest::newRow("UTF-8 + BOM") << "UTF-8 + BOM" << QByteArray("\xEF\xBB\xBF") + utf8;
        QTest::newRow("ANSI") << "ANSI" << QByteArray("\"\xE9\"\r\n");
        // The explicit length 12 is needed because the data holds zero bytes, and QByteArray built
        // from a char pointer alone stops at the first one. The two Unicode rows differ only in
        // their mark and in the byte order of each two-byte unit.
        QTest::newRow("Unicode") << "Unicode" << QByteArray("\xFF\xFE\"\0\xE9\0\"\0\r\0\n\0", 12);
        QTest::newRow("Unicode Big Endian")
            << "Unicode Big Endian" << QByteArray("\xFE\xFF\0\"\0\xE9\0\"\0\r\0\n", 12);
    }
    void encodingsWriteTheirMarkAndUnits()
    {
        QFETCH(QString, encoding);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        TTxtWriter writer;
        writer.SetEncoding(encoding);
        writer.SetFieldNames(TStringList(QStringList{"A"}));
        writer.SetFileName(dir.filePath(QStringLiteral("e.txt")));
        // One column holding one non-ASCII character, so each encoding yields different bytes.
        WriteRows(writer, {{QStringLiteral("\u00e9")}});
        QCOMPARE(ReadAll(writer.FileName()), bytes);
    }

    void valuesAreQuotedEscapedAndFlattened()
    {
        QTemporaryDir dir;
        TTxtWriter writer;
        writer.SetFieldNames(TStringList(QStringList{"A", "B"}));
        writer.SetFileName(dir.filePath(QStringLiteral("q.csv")));
        // The first value holds double quotes and a CR LF pair, the second a comma. In the
        // expected line the quotes are doubled, the CR LF pair becomes one space, and the comma
        // stays inside the quotes.
        WriteRows(writer, {{QStringLiteral("say \"hi\"\r\nnow"), QStringLiteral("a,b")}});
        QCOMPARE(ReadAll(writer.FileName()), QByteArray("\"say \"\"hi\"\" now\",\"a,b\"\r\n"));
    }

    void headerAndTrailingDelimiter()
    {
        QTemporaryDir dir;
        TTxtWriter writer;
        writer.SetFieldNames(TStringList(QStringList{"A", "B"}));
        writer.SetDelimiter(QStringLiteral(";"));
        writer.SetQuote(QLatin1Char('\''));
        writer.SetWriteHeader(true);
        writer.SetTrailingDelimiter(true);
        writer.SetFileName(dir.filePath(QStringLiteral("h.csv")));
        // The header row uses the same quote and delimiter as the data row, and every line ends
        // with the delimiter just before CRLF.
        WriteRows(writer, {{"1", "it's"}});
        // A quote other than the double quote is not escaped.
        QCOMPARE(ReadAll(writer.FileName()), QByteArray("'A';'B';\r\n'1';'it's';\r\n"));
    }

    void numericSourceFieldsUnquotedOnlyOnRequest_data()
    {
        QTest::addColumn<bool>("quoteAll");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("quote all") << true << QByteArray("\"12.5\",\"x\"\r\n");
        QTest::newRow("numbers bare") << false << QByteArray("12.5,\"x\"\r\n");
    }
    void numericSourceFieldsUnquotedOnlyOnRequest()
    {
        QFETCH(bool, quoteAll);
        QFETCH(QByteArray, line);
        QTemporaryDir dir;
        // A source struct with N typed ftFloat and S typed ftString. InitBySourceTableStruct
        // copies its table name and field names into the writer, and the writer also uses the
        // column types when it quotes.
        TTableStruct source;
        source.TableName = QStringLiteral("SRC");
        source.FieldNames->Assign(TStringList(QStringList{"N", "S"}));
        source.FieldTypes.insert(QStringLiteral("N"), ftFloat);
        source.FieldTypes.insert(QStringLiteral("S"), ftString);
        TTxtWriter writer;
        writer.InitBySourceTableStruct(&source);
        QCOMPARE(writer.SourceName(), QStringLiteral("SRC"));
        QCOMPARE(writer.FieldNames().ToQStringList(), QStringList({"N", "S"}));
        // With quoteAll true every value is quoted. With false, the float column goes out bare
        // while the string column stays quoted.
        writer.SetQuoteAllValues(quoteAll);
        writer.SetFileName(dir.filePath(QStringLiteral("n.csv")));
        WriteRows(writer, {{"12.5", "x"}});
        QCOMPARE(ReadAll(writer.FileName()), line);
    }

    void textFileTellsNullFromEmptyText()
    {
        QTemporaryDir dir;
        TTxtWriter writer;
        writer.SetFieldNames(TStringList(QStringList{"A", "B", "C"}));
        writer.SetFileName(dir.filePath(QStringLiteral("n.csv")));
        WriteNullEmptyAndText(writer);
        // NULL leaves the field empty and empty text gives a pair of quotes, so the file keeps the
        // two apart.
        QCOMPARE(ReadAll(writer.FileName()), QByteArray(",\"\",\"a\"\r\n"));
    }

    void sqlScriptWritesNullForNullAndKeepsEmptyText()
    {
        TSqliteFixture db;
        db.Open();
        Exec(db.Connection, QStringLiteral("create table T (A text, B text, C text)"));
        TTableStruct target;
        // The target struct is filled from the live table T. With LoadType Append the script
        // starts with an insert rather than a delete.
        FillStructFromTable(target, db.Connection, QStringLiteral("T"));
        target.LoadType = QStringLiteral("Append");
        TSqlWriter writer;
        writer.SetTableStruct(&target);
        writer.SetFileName(db.FilePath(QStringLiteral("n.sql")));
        WriteNullEmptyAndText(writer);
        TDacScript run(&db.Connection);
        // The script is read back as UTF-8 and run on the same connection. typeof must give null
        // for A and text for the empty B.
        run.SetSQL(QString::fromUtf8(ReadAll(writer.FileName())));
        run.Execute();
        QCOMPARE(Rows(db.Connection, QStringLiteral("select typeof(A), typeof(B), B, C from T")),
                 (std::vector<QStringList>{{"null", "text", "", "a"}}));
    }

    void unwritableFileFailsInBeforeWork()
    {
        QTemporaryDir dir;
        // A plain file named blocker stands where a directory is needed, so blocker/out.csv cannot
        // be created.
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TTxtWriter writer;
        writer.SetFileName(dir.filePath(QStringLiteral("blocker/out.csv")));
        try {
            // The failure must come from BeforeWork itself, before any row, and its message must
            // name the path.
            writer.BeforeWork();
            QFAIL("no failure");
        } catch (const EInOutError &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("blocker/out.csv")), qPrintable(e.Message()));
        }
    }

    // The script the SQL writer makes loads the table when it runs.
    void sqlScriptLoadsTheTarget_data()
    {
        QTest::addColumn<QString>("loadType");
        QTest::addColumn<QString>("firstStatement");
        QTest::addColumn<int>("rows");
        // Replace makes the script start with a delete of the quoted table name, leaving only the
        // 2 new rows. Append starts with an insert and keeps the old row 9, giving 3 rows.
        QTest::newRow("replace deletes first") << "Replace"
                                               << "delete from \"T\";" << 2;
        QTest::newRow("append keeps rows") << "Append"
                                           << "insert into \"T\"" << 3;
    }
    void sqlScriptLoadsTheTarget()
    {
        QFETCH(QString, loadType);
        QFETCH(QString, firstStatement);
        QFETCH(int, rows);
        TSqliteFixture db;
        db.Open();
        Exec(db.Connection, QStringLiteral("create table T (ID integer, NAME text)"));
        Exec(db.Connection, QStringLiteral("insert into T values (9, 'old')"));
        TTableStruct target;
        FillStructFromTable(target, db.Connection, QStringLiteral("T"));
        target.LoadType = loadType;
        TSqlWriter writer;
        writer.SetTableStruct(&target);
        writer.SetEncoding(QStringLiteral("UTF-8"));
        writer.SetFileName(db.FilePath(QStringLiteral("out.sql")));
        QCOMPARE(writer.FieldNames().ToQStringList(), QStringList({"ID", "NAME"}));
        // The value it's holds a single quote, which the script must escape so that the name reads
        // back unchanged.
        WriteRows(writer, {{"1", "it's"}, {"2", "b"}});
        const QString script = QString::fromUtf8(ReadAll(writer.FileName()));
        QVERIFY2(script.startsWith(firstStatement), qPrintable(script));
        // The script ends with a statement terminator followed by CRLF.
        QVERIFY(script.endsWith(QStringLiteral(";\r\n")));
        TDacScript run(&db.Connection);
        run.SetSQL(script);
        run.Execute();
        QCOMPARE(static_cast<int>(Rows(db.Connection, QStringLiteral("select * from T")).size()), rows);
        QCOMPARE(Rows(db.Connection, QStringLiteral("select NAME from T where ID = 1")),
                 std::vector<QStringList>{{"it's"}});
    }
};

QTEST_GUILESS_MAIN(TestFileWriters)
#include "tst_UFileWriters.moc"
