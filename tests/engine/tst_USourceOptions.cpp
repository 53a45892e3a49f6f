// The source and destination option models on memory tables.
#include "engine/io/UFilterDataReader.h"
#include "engine/io/UTableStruct.h"
#include "engine/model/UDateFormatMatcher.h"
#include "engine/model/USessionFileText.h"
#include "foundation/UDateFormatParser.h"
#include "foundation/UException.h"
#include "foundation/UMyIniFile.h"
#include "tests/support/TMemorySession.h"
#include "tests/support/TTestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The ini section the options are saved under; it appears in the files as [Load].
const QString Section = QStringLiteral("Load");

// Options reading a table of MemoryTables; an empty name serves options that are filled only by
// LoadFromFile.
std::unique_ptr<TMemorySourceOptions> Source(const QString &table)
{
    auto options = TSourceOptions::Create<TMemorySourceOptions>();
    options->SetSourceName(table);
    return options;
}

// Turns a TStringList into a QStringList so QCOMPARE can print both sides.
QStringList Entries(const TStringList &list)
{
    return list.ToQStringList();
}

// Returns an empty array when the file cannot be opened, so the comparison fails instead of the
// test.
QByteArray ReadFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Always enabled, and treats only names ending in _AT as date fields, so tests can tell date from
// other fields.
class TDateFieldMatcher : public TDateFormatMatcher
{
public:
    using TDateFormatMatcher::TDateFormatMatcher;
    bool IsEnabled() const override { return true; }
    bool IsDateField(const QString &fieldName) const override
    {
        return fieldName.endsWith(QLatin1String("_AT"));
    }
};
} // namespace

class TestSourceOptions : public QObject
{
    Q_OBJECT

private:
    // One directory for the whole test object; tests that reuse a file name write or remove it
    // first.
    QTemporaryDir m_dir;

private slots:
    // Runs before every test, so row edits in one test never reach the next; ORDERS has the
    // columns ID, CODE, NAME, PRICE and QTY.
    void init()
    {
        MemoryTables().clear();
        MemoryTables().insert(QStringLiteral("ORDERS"), OrdersTable(25));
    }

    void sampleHoldsAtMostTenRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("countFails");
        QTest::addColumn<int>("sampleRows");
        // The sample holds at most ten rows and fewer when the table is shorter; a failed count
        // gives no sample even though 25 rows exist.
        QTest::newRow("25 rows") << 25 << false << 10;
        QTest::newRow("3 rows") << 3 << false << 3;
        QTest::newRow("empty") << 0 << false << 0;
        QTest::newRow("count failed") << 25 << true << 0;
    }
    void sampleHoldsAtMostTenRows()
    {
        QFETCH(int, rows);
        QFETCH(bool, countFails);
        QFETCH(int, sampleRows);
        TMemoryTable table = OrdersTable(rows);
        table.CountFails = countFails;
        MemoryTables().insert(QStringLiteral("T"), table);
        auto options = Source(QStringLiteral("T"));
        options->AfterLoad();
        QCOMPARE(Entries(options->OriginColumnNames()), table.Names);
        QCOMPARE(static_cast<int>(options->SampleRows().size()), sampleRows);
        for (int r = 0; r < sampleRows; ++r)
            QCOMPARE(options->SampleRows()[r].ToQStringList(), table.Rows[r]);
        // AfterLoad leaves the reader where it starts, with RowNo 0.
        QCOMPARE(options->Reader()->RowNo(), 0); // closed again
    }

    void sampleEndsWithTheReadersRows()
    {
        // The count says 25, the rows end after 4: the sample ends there.
        MemoryTables()[QStringLiteral("ORDERS")].Rows.resize(4);
        // The count reports 25 while only 4 rows exist.
        MemoryTables()[QStringLiteral("ORDERS")].StaleCount = 25;
        auto options = Source(QStringLiteral("ORDERS"));
        options->AfterLoad();
        QCOMPARE(static_cast<int>(options->SampleRows().size()), 4);
    }

    // The session still loads; the item fails when it prepares, saying where.
    void unreadableSampleValueFailsOnlyThePreparation()
    {
        // Row index 2 is the third row and index 3 the PRICE column; the message counts rows from
        // 1 and the sample keeps the two rows read before it.
        MemoryTables()[QStringLiteral("ORDERS")].Rows[2][3] = QStringLiteral("UNREADABLE");
        auto options = Source(QStringLiteral("ORDERS"));
        options->AfterLoad();
        QCOMPARE(options->SampleError(),
                 QStringLiteral("Can not read the sample rows From Memory, column PRICE, Row 3: "
                                "'' is not a valid date and time value"));
        QCOMPARE(static_cast<int>(options->SampleRows().size()), 2);
        QCOMPARE(options->Reader()->RowNo(), 0);
        try {
            // PrepareConvert throws with the stored SampleError text; after the value is made
            // readable it succeeds and clears SampleError, so the error is not kept from the
            // earlier read.
            options->PrepareConvert();
            QFAIL("no failure");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), options->SampleError());
        }
        MemoryTables()[QStringLiteral("ORDERS")].Rows[2][3] = QStringLiteral("1");
        options->PrepareConvert();
        QCOMPARE(options->SampleError(), QString());
    }

    void columnsAreStoredOneBased()
    {
        const QString fileName = m_dir.filePath(QStringLiteral("columns.uld"));
        auto options = Source(QStringLiteral("ORDERS"));
        options->AddSelectedColumn(0, QStringLiteral("ID"));
        options->AddSelectedColumn(2, QStringLiteral("NAME"));
        options->AddSelectedColumn(3, QStringLiteral("PRICE"));
        options->MapColumns = true;
        options->SaveToFile(fileName, Section);
        const TMyIniFile ini(fileName);
        // Zero-based indexes 0, 2, 3 are stored as 1|3|4 and loaded back as 0, 2, 3; MapColumns is
        // stored as 1.
        QCOMPARE(ini.ReadString(Section, QStringLiteral("Columns"), QString()), QStringLiteral("1|3|4"));
        QCOMPARE(ini.ReadString(Section, QStringLiteral("SelectedColumnNames"), QString()),
                 QStringLiteral("ID|NAME|PRICE"));
        QCOMPARE(ini.ReadString(Section, QStringLiteral("MapColumns"), QString()), QStringLiteral("1"));

        auto loaded = Source(QString());
        loaded->LoadFromFile(fileName, Section);
        QCOMPARE(Entries(*loaded->Columns), QStringList({"0", "2", "3"}));
        QCOMPARE(Entries(*loaded->SelectedColumnNames), QStringList({"ID", "NAME", "PRICE"}));
        QVERIFY(loaded->MapColumns);
        QVERIFY(loaded->SameAs(*options));
        loaded->MapColumns = false;
        // SameAs takes MapColumns into account.
        QVERIFY(!loaded->SameAs(*options));
    }

    void emptyKeysKeepTheListsAndBadNumbersFail()
    {
        const QString fileName = m_dir.filePath(QStringLiteral("keys.uld"));
        TTestFiles::Write(fileName, "[Load]\r\nColumns=\r\nSelectedColumnNames=\r\n");
        auto options = Source(QStringLiteral("ORDERS"));
        options->AddSelectedColumn(1, QStringLiteral("CODE"));
        // Empty keys leave the lists already held, here column 1 and CODE.
        options->LoadFromFile(fileName, Section);
        QCOMPARE(Entries(*options->Columns), QStringList({"1"}));
        QCOMPARE(Entries(*options->SelectedColumnNames), QStringList({"CODE"}));

        TTestFiles::Write(fileName, "[Load]\r\nColumns=1|x|4\r\n");
        try {
            options->LoadFromFile(fileName, Section);
            QFAIL("no conversion error");
        } catch (const EConvertError &e) {
            QCOMPARE(e.Message(), QStringLiteral("'x' is not a valid integer value"));
        }
        // A bad entry throws EConvertError and leaves Columns as it was, so a failed load changes
        // nothing.
        QCOMPARE(Entries(*options->Columns), QStringList({"1"}));

        // Numbered from 1: a 0 would select no column and shift the rest, names or not.
        TTestFiles::Write(fileName, "[Load]\r\nColumns=0|1\r\nSelectedColumnNames=ID|CODE\r\n");
        try {
            options->LoadFromFile(fileName, Section);
            QFAIL("no conversion error");
        } catch (const EConvertError &e) {
            QCOMPARE(e.Message(), QStringLiteral("The key \"Columns\" has the entry \"0\" in 0|1: its entries count "
                                                 "the source's columns from 1"));
        }
        QCOMPARE(Entries(*options->Columns), QStringList({"1"}));
    }

    // With nothing chosen, PrepareConvert selects every source column, 0 to 4 with their names,
    // and DataReader is the plain Reader with no column decorator.
    void prepareSelectsAllColumnsWhenNoneAreChosen()
    {
        auto options = Source(QStringLiteral("ORDERS"));
        options->PrepareConvert();
        QCOMPARE(Entries(*options->Columns), QStringList({"0", "1", "2", "3", "4"}));
        QCOMPARE(Entries(*options->SelectedColumnNames), OrdersTable(0).Names);
        QCOMPARE(Entries(*options->TableStruct()->FieldNames), OrdersTable(0).Names);
        QVERIFY(options->IsAllColumnsSelected());
        QCOMPARE(options->DataReader(), options->Reader());
    }

    void reorderedNamesGiveTheColumnDecorator()
    {
        auto options = Source(QStringLiteral("ORDERS"));
        // Each name is added with index 0; the names decide, and PrepareConvert rewrites Columns
        // to the indexes they find.
        for (const char *name : {"QTY", "PRICE", "NAME", "CODE", "ID"})
            options->AddSelectedColumn(0, QString::fromLatin1(name));
        options->PrepareConvert();
        QVERIFY(!options->IsAllColumnsSelected());
        TDataReader *reader = options->DataReader();
        QVERIFY(reader != options->Reader());
        // A partial or reordered selection wraps the Reader in a TPartColumnDataReader, whose
        // first field is now QTY, valued r1c4 in row 1.
        QVERIFY(dynamic_cast<TPartColumnDataReader *>(reader) != nullptr);
        QCOMPARE(Entries(*options->Columns), QStringList({"4", "3", "2", "1", "0"}));
        reader->Open();
        QCOMPARE(reader->FieldName(0), QStringLiteral("QTY"));
        QCOMPARE(reader->Value(0), QStringLiteral("r1c4"));
    }

    void selectionByIndexCopiesThoseColumns()
    {
        auto options = Source(QStringLiteral("ORDERS"));
        options->Columns->Assign(TStringList(QStringList({"0", "2", "3"})));
        options->PrepareConvert();
        // Indexes alone are enough: the names are taken from the source. The caller owns the
        // returned list.
        const std::unique_ptr<TStringList> names = options->GetSelectedColumnNames();
        QCOMPARE(Entries(*names), QStringList({"ID", "NAME", "PRICE"}));
        QVERIFY(options->IsColumnSelected(2));
        QVERIFY(!options->IsColumnSelected(1));
        // IsColumnSelected takes a source index, while IndexOfSelectedColumn gives the position in
        // the selection: source column 3 is the third selected, position 2.
        QCOMPARE(options->IndexOfSelectedColumn(3), 2);
        QCOMPARE(options->DataReader()->FieldCount(), 3);
    }

    // A selection that names a column the source no longer has fails the item: copying all
    // columns, or empty values, would put values into the wrong target columns.
    void missingSelectedColumnFailsNamingIt_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("message");
        // Index 7 is reported as column number 8, counting from 1. Names decide over indexes:
        // WEIGHT fails although index 4 exists, and the message lists the source's columns.
        QTest::newRow("index beyond the source") << QStringList({"0", "7"}) << QStringList()
                                                 << "The selected column number 8 does not exist in the "
                                                    "source (Memory: ORDERS), which has 5 columns";
        QTest::newRow("name the source lacks")
            << QStringList({"0", "4"}) << QStringList({"ID", "WEIGHT"})
            << "The selected column \"WEIGHT\" does not exist in the source (Memory: ORDERS): the key "
               "\"SelectedColumnNames\" has the entry \"WEIGHT\" (the source's columns: ID, CODE, NAME, PRICE, QTY)";
    }
    void missingSelectedColumnFailsNamingIt()
    {
        QFETCH(QStringList, columns);
        QFETCH(QStringList, names);
        QFETCH(QString, message);
        auto options = Source(QStringLiteral("ORDERS"));
        options->Columns->Assign(TStringList(columns));
        options->SelectedColumnNames->Assign(TStringList(names));
        try {
            options->PrepareConvert();
            QFAIL("the selection was accepted");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), message);
        }
        // A failed preparation leaves Columns as it was set.
        QCOMPARE(Entries(*options->Columns), columns);
    }

    void namesDecideOverStaleIndexes()
    {
        // The source lost a column in front: the names still find theirs.
        auto options = Source(QStringLiteral("ORDERS"));
        // Indexes 5 and 6 lie past the five columns, yet the names NAME and QTY find columns 2 and
        // 4, so Value(1) of row 1 is the QTY value r1c4.
        options->Columns->Assign(TStringList(QStringList({"5", "6"})));
        options->SelectedColumnNames->Assign(TStringList(QStringList({"NAME", "QTY"})));
        options->PrepareConvert();
        TDataReader *reader = options->DataReader();
        QCOMPARE(Entries(*options->Columns), QStringList({"2", "4"}));
        reader->Open();
        QCOMPARE(reader->Value(1), QStringLiteral("r1c4"));
    }

    void descriptionNamesTheSource()
    {
        auto options = Source(QStringLiteral("ORDERS"));
        // The class name and the source text are joined with CRLF.
        QCOMPARE(options->Description(),
                 QStringLiteral("DataConvertModel class TMemorySourceOptions\r\nSource:Memory: ORDERS"));
    }

    void lineBreaksOfEveryKindAreStoredOnOneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("loaded");
        // CRLF, LF and a lone CR are each stored as {<br>} and loaded back as CRLF; "a\n\r\nb\r"
        // holds LF, CRLF and CR, so three markers. Braces without the marker stay as they are.
        QTest::newRow("CR LF") << "select 1\r\nfrom dual"
                               << "select 1{<br>}from dual"
                               << "select 1\r\nfrom dual";
        QTest::newRow("LF") << "select 1\nfrom dual"
                            << "select 1{<br>}from dual"
                            << "select 1\r\nfrom dual";
        QTest::newRow("lone CR") << "a\rb"
                                 << "a{<br>}b"
                                 << "a\r\nb";
        QTest::newRow("mixed") << "a\n\r\nb\r"
                               << "a{<br>}{<br>}b{<br>}"
                               << "a\r\n\r\nb\r\n";
        QTest::newRow("one line") << "a {b}"
                                  << "a {b}"
                                  << "a {b}";
    }
    void lineBreaksOfEveryKindAreStoredOnOneLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(QString, loaded);
        const QString fileName = m_dir.filePath(QStringLiteral("text.ulq"));
        // Removed first so each row checks a file this row wrote.
        QFile::remove(fileName);
        auto options = Source(QStringLiteral("ORDERS"));
        options->Filter = text;
        options->SaveToFile(fileName, Section);
        // Exact bytes: key order, CRLF line ends, empty lists as empty keys and MapColumns as 0.
        QCOMPARE(ReadFile(fileName),
                 QByteArray("[Load]\r\nColumns=\r\nSelectedColumnNames=\r\nMapColumns=0\r\n"
                            "SourceTable=ORDERS\r\nFilter=") +
                     stored.toLatin1() + "\r\n");
        auto back = Source(QString());
        back->LoadFromFile(fileName, Section);
        QCOMPARE(back->Filter, loaded);
        // SameAs holds even where LF came back as CRLF.
        QVERIFY(back->SameAs(*options));
    }

    void destFieldsKeepFormatsNullTextsAndFlags()
    {
        auto dest = TDestOptions::Create<TMemoryDestOptions>();
        const auto parser = TDateFormatParser::Create();
        dest->SetDateFormatMatcher(std::make_unique<TDateFieldMatcher>(parser.get()));
        TDestItemInfo info;
        info.FieldName = QStringLiteral("CREATED_AT");
        info.DataFormat = QStringLiteral("yyyy-mm-dd");
        info.NullIf = QStringLiteral("N/A");
        info.Flag = true;
        // With the matcher set, AddMappedField keeps the format only for date fields: NAME keeps
        // NullIf and Flag but loses the format.
        dest->AddMappedField(info);
        info.FieldName = QStringLiteral("NAME"); // no date field: the format is dropped
        dest->AddMappedField(info);
        // Clear resets the format, the null text and the flag, so the reused info adds PRICE with
        // none of them.
        info.Clear();
        QCOMPARE(info.DataFormat, QString());
        QCOMPARE(info.NullIf, QString());
        QVERIFY(!info.Flag);
        info.FieldName = QStringLiteral("PRICE");
        dest->AddMappedField(info);

        QCOMPARE(dest->FieldCount(), 3);
        QCOMPARE(dest->GetDataFormat(0), QStringLiteral("yyyy-mm-dd"));
        QCOMPARE(dest->GetDataFormat(1), QString());
        QCOMPARE(dest->GetNullIf(1), QStringLiteral("N/A"));
        QVERIFY(dest->GetFieldFlag(0));
        QVERIFY(dest->GetFieldFlag(1));
        QVERIFY(!dest->GetFieldFlag(2));

        auto loaded = TDestOptions::Create<TMemoryDestOptions>();
        TDestItemInfo stored;
        stored.FieldName = QStringLiteral("NAME");
        stored.DataFormat = QStringLiteral("dd.mm.yyyy");
        // AddField keeps the format as given, with no matcher consulted.
        loaded->AddField(stored); // loaded rows keep their format without a matcher
        QCOMPARE(loaded->GetDataFormat(0), QStringLiteral("dd.mm.yyyy"));
    }

    void destComparisonLeavesFlagsOut()
    {
        auto a = TDestOptions::Create<TMemoryDestOptions>();
        auto b = TDestOptions::Create<TMemoryDestOptions>();
        TDestItemInfo info;
        info.FieldName = QStringLiteral("ID");
        a->AddField(info);
        info.Flag = true;
        b->AddField(info);
        // SameAs leaves Flag out, but a different NullIf makes two options differ.
        QVERIFY(a->SameAs(*b));
        info.Clear();
        info.FieldName = QStringLiteral("ID");
        info.NullIf = QStringLiteral("-");
        auto c = TDestOptions::Create<TMemoryDestOptions>();
        c->AddField(info);
        QVERIFY(!a->SameAs(*c));
        try {
            // Comparing destination options with source options throws EInvalidCast.
            a->SameAs(*Source(QStringLiteral("ORDERS")));
            QFAIL("compared with a source");
        } catch (const EInvalidCast &) {
        }
    }

    void matcherMatchesOnlyWhenEnabled()
    {
        TSampleRows rows = {TStringList(QStringList({"2024-01-31"})),
                            TStringList(QStringList({"2023-12-01"}))};
        const auto parserObject = TDateFormatParser::Create();
        TDateFormatParser &parser = *parserObject;
        const TDateFormatMatcher base(&parser);
        // The base matcher is not enabled and matches nothing, even for CREATED_AT, yet takes a
        // format list from the parser; without a parser the list is empty.
        QCOMPARE(base.MatchFormat(QStringLiteral("CREATED_AT"), 0, rows), QString());
        QVERIFY(base.GetFormatList().Count() > 0);
        QCOMPARE(TDateFormatMatcher().GetFormatList().Count(), 0);
        const TDateFieldMatcher dates(&parser);
        QCOMPARE(dates.MatchFormat(QStringLiteral("NAME"), 0, rows), QString());
        // The enabled matcher gives date fields exactly what the parser detects for the column,
        // and nothing for other fields or without a parser.
        QCOMPARE(dates.MatchFormat(QStringLiteral("CREATED_AT"), 0, rows),
                 parser.DetectColumnDBFormat(rows, 0));
        QVERIFY(!dates.MatchFormat(QStringLiteral("CREATED_AT"), 0, rows).isEmpty());
        QCOMPARE(TDateFieldMatcher().MatchFormat(QStringLiteral("CREATED_AT"), 0, rows), QString());
    }

    void writerLivesWithTheOptions()
    {
        auto dest = TDestOptions::Create<TMemoryDestOptions>();
        // The writer exists from creation; PrepareConvert sizes it to the fields, and FreeWriter
        // releases it, leaving DataWriter null.
        QVERIFY(dest->DataWriter() != nullptr);
        TDestItemInfo info;
        info.FieldName = QStringLiteral("ID");
        dest->AddField(info);
        dest->PrepareConvert();
        QCOMPARE(dest->DataWriter()->FieldCount(), 1);
        dest->FreeWriter();
        QVERIFY(dest->DataWriter() == nullptr);
    }
};

QTEST_GUILESS_MAIN(TestSourceOptions)
#include "tst_USourceOptions.moc"
