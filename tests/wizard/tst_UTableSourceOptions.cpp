// The table source: its session keys with the older key names, the select statements, the
// structure read from the table and the reader it configures, on SQLite databases.

#include "database/UDBDictionary.h"
#include "engine/io/UDataReader.h"
#include "foundation/UException.h"
#include "foundation/URttiUtil.h"
#include "tests/wizard/TPartsFixture.h"
#include "wizard/parts/UDBTableStruct.h"
#include "wizard/parts/USourceSchemaOptions.h"
#include "wizard/parts/USourceTableOptions.h"
#include "wizard/parts/UTableSourceOptions.h"

#include <QTest>

// Tests the table source options against a fixture's SQLite databases: schema main holds ORDERS,
// ITEMS and the view ORDER_CODES, and the attached schema S holds T. Each test either builds fresh
// options or loads them from lines written as one ini section. It then checks the schema, table
// and field-list keys and their older names, the saved file's text and SameAs. It also checks the
// select statements the reader gets from ConfigSampleReader or PrepareConvert, and the structure
// read from the table. initTestCase must run first, since every later test reads the tables and
// the attachment it makes.
class TestTableSourceOptions : public QObject
{
    Q_OBJECT

private:
    // Made in initTestCase and released in cleanupTestCase; it owns the databases and the files
    // the tests write.
    std::unique_ptr<TPartsFixture> m_parts;

    static std::unique_ptr<TTableSourceOptions> NewOptions()
    {
        // Each call returns a separate instance, so tests that change options do not affect one
        // another.
        return TSourceOptions::Create<TTableSourceOptions>();
    }

    // Loads the lines as one section of a session file.
    std::unique_ptr<TTableSourceOptions> Loaded(const QString &section, const QStringList &lines)
    {
        auto options = NewOptions();
        // Every call passes the same file name, so each load reads only the lines of this call.
        options->LoadFromFile(m_parts->WriteIni(QStringLiteral("source.uld"), section, lines), section);
        return options;
    }

    // Reads every row, joining a row's fields with '|', so row (1, 'x') of S.T becomes "1|x"; the
    // reader is closed again before returning.
    static QStringList ReadAll(TDataReader &reader)
    {
        QStringList rows;
        reader.Open();
        // HasNext is tested before each row, so an empty result gives an empty list.
        for (; reader.HasNext(); reader.Next()) {
            QStringList values;
            for (int i = 0; i < reader.FieldCount(); ++i)
                values << reader.Value(i);
            rows << values.join(QLatin1Char('|'));
        }
        reader.Close();
        return rows;
    }

private slots:
    void initTestCase()
    {
        m_parts = std::make_unique<TPartsFixture>();
        TPartsDatabase &source = *m_parts->Source;
        // The declared types are what structureComesFromTheTable reads back, such as varchar(10)
        // for CODE; the third row's CODE is null.
        source.Exec(QStringLiteral("create table ORDERS (ID integer, CODE varchar(10), PRICE numeric(8,2))"));
        source.Exec(
            QStringLiteral("insert into ORDERS values (1, 'A1', 2.5), (2, 'B2', 4), (3, null, 7.25)"));
        // ITEMS stays empty; it only has to sort before ORDERS in the table lists.
        source.Exec(QStringLiteral("create table ITEMS (ID integer)"));
        // The view is listed only when ShowViews is on.
        source.Exec(QStringLiteral("create view ORDER_CODES as select CODE from ORDERS"));
        // A second schema: an attached database on the parts' connection.
        const QString other = m_parts->FilePath(QStringLiteral("sales.db"));
        source.Exec(QStringLiteral("attach database '%1' as S").arg(other));
        source.Exec(QStringLiteral("create table S.T (A integer, B text, C text)"));
        source.Exec(QStringLiteral("insert into S.T values (1, 'x', 'first'), (2, 'y', 'second')"));
        // The same file is attached again through the source object's connection, so S is known
        // there as well as to the fixture's own handle.
        source.Object->GetConnection()->ExecSQL(QStringLiteral("attach database '%1' as S").arg(other));
    }

    void cleanupTestCase() { m_parts.reset(); }

    void startsOnTheBrowsedOrCurrentSchema()
    {
        // With no DefaultSchema set, the options start on main and list its two tables but not the
        // view, since ShowViews is off.
        TDBDictionary &dictionary = *SourceDBObject->GetDBDictionary();
        {
            const auto options = NewOptions();
            QCOMPARE(options->GetSourceSchema(), QStringLiteral("main"));
            QCOMPARE(options->TableOptions()->SchemaName, QStringLiteral("main"));
            QCOMPARE(options->SchemaOptions()->TableNames().ToQStringList(),
                     QStringList({QStringLiteral("ITEMS"), QStringLiteral("ORDERS")}));
        }
        // The default schema is read when the options are built, so it is set before NewOptions.
        dictionary.DefaultSchema = QStringLiteral("S");
        const auto options = NewOptions();
        // Cleared at once so later tests start on main; the options built above keep S.
        dictionary.DefaultSchema.clear();
        QCOMPARE(options->GetSourceSchema(), QStringLiteral("S"));
        QCOMPARE(options->SchemaOptions()->TableNames().ToQStringList(), QStringList({QStringLiteral("T")}));
    }

    // The older keys Schema and Table are read when the current keys are absent or empty. Where
    // both are present and filled, SourceSchema and SourceTable win. A ShowViews of -1 reads as
    // true, and a section without a schema key gives an empty schema.
    void loadsTheKeysAndTheirOlderNames_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("showViews");
        QTest::newRow("current keys")
            << QStringList({"SourceSchema=S", "SourceTable=T", "ShowViews=1"}) << "S"
            << "T" << true;
        QTest::newRow("older keys") << QStringList({"Schema=S", "Table=T"}) << "S"
                                    << "T" << false;
        QTest::newRow("current keys win")
            << QStringList({"Schema=main", "SourceSchema=S", "Table=ORDERS", "SourceTable=T", "ShowViews=0"})
            << "S"
            << "T" << false;
        QTest::newRow("empty current keys")
            << QStringList({"SourceSchema=", "Schema=S", "SourceTable=", "Table=T"}) << "S"
            << "T" << false;
        QTest::newRow("any integer is true") << QStringList({"SourceTable=ORDERS", "ShowViews=-1"}) << ""
                                             << "ORDERS" << true;
    }
    // Every row is loaded under the Load section, so the Unload field-list keys play no part here.
    void loadsTheKeysAndTheirOlderNames()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, schema);
        QFETCH(QString, table);
        QFETCH(bool, showViews);
        const auto options = Loaded(QStringLiteral("Load"), lines);
        QCOMPARE(options->GetSourceSchema(), schema);
        QCOMPARE(options->GetSourceTable(), table);
        QCOMPARE(options->SchemaOptions()->ShowViews, showViews);
        // The table half lists its tables with the schema half's values.
        QCOMPARE(options->TableOptions()->SchemaName, schema);
        QCOMPARE(options->TableOptions()->ShowViews, showViews);
    }

    // With ShowViews on, the view comes after the tables: ITEMS, ORDERS, then ORDER_CODES.
    void showViewsListsTheViewsAfterTheTables()
    {
        const auto options = Loaded(QStringLiteral("Load"),
                                    {QStringLiteral("SourceSchema=main"), QStringLiteral("ShowViews=1")});
        QCOMPARE(
            options->SchemaOptions()->TableNames().ToQStringList(),
            QStringList({QStringLiteral("ITEMS"), QStringLiteral("ORDERS"), QStringLiteral("ORDER_CODES")}));
    }

    // Column indexes 2 and 0 are saved one-based and in the order added, as Columns=3|1, with the
    // names C|A alongside. The base keys come first, then SourceSchema and ShowViews, then
    // SourceTable, each line ending in CRLF.
    void savesBaseKeysThenSchemaThenTable()
    {
        auto options = NewOptions();
        options->SetSourceSchema(QStringLiteral("S"));
        options->SetSourceName(QStringLiteral("T"));
        options->SchemaOptions()->ShowViews = true;
        options->AddSelectedColumn(2, QStringLiteral("C"));
        options->AddSelectedColumn(0, QStringLiteral("A"));
        options->MapColumns = true;
        const QString path = m_parts->FilePath(QStringLiteral("saved.uld"));
        // Removed first so the file holds only the section written here.
        QFile::remove(path);
        options->SaveToFile(path, QStringLiteral("Load"));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(file.readAll()),
                 QStringLiteral("[Load]\r\nColumns=3|1\r\nSelectedColumnNames=C|A\r\nMapColumns=1\r\n"
                                "SourceSchema=S\r\nShowViews=1\r\nSourceTable=T\r\n"));
        const auto loaded = NewOptions();
        loaded->LoadFromFile(path, QStringLiteral("Load"));
        // Loading the saved file must give options equal to the ones that wrote it.
        QVERIFY(loaded->SameAs(*options));
    }

    // Each change is undone before the next, so every failing comparison comes from one half
    // alone. The case changes ("t", "s") show that the names compare case-sensitively.
    void sameAsComparesEveryHalf()
    {
        const auto original =
            Loaded(QStringLiteral("Load"), {QStringLiteral("SourceSchema=S"), QStringLiteral("SourceTable=T"),
                                            QStringLiteral("Columns=1|2")});
        auto other =
            Loaded(QStringLiteral("Load"), {QStringLiteral("SourceSchema=S"), QStringLiteral("SourceTable=T"),
                                            QStringLiteral("Columns=1|2")});
        QVERIFY(other->SameAs(*original));
        other->SetSourceName(QStringLiteral("t"));
        QVERIFY(!other->SameAs(*original));
        other->SetSourceName(QStringLiteral("T"));
        other->SchemaOptions()->ShowViews = true;
        QVERIFY(!other->SameAs(*original));
        other->SchemaOptions()->ShowViews = false;
        other->SetSourceSchema(QStringLiteral("s"));
        QVERIFY(!other->SameAs(*original));
        other->SetSourceSchema(QStringLiteral("S"));
        // Dropping the second column entry leaves Columns different from the original's 1|2.
        other->Columns->Delete(1);
        QVERIFY(!other->SameAs(*original));
    }

    // In a section named Unload, compared case-insensitively, SelectedColumnNames wins over
    // SelectedFields, which wins over UnloadFields. Quotes around names are dropped.
    // IsLegacyFieldList is true only when the list came from UnloadFields, even a blank one. A
    // Load section reads neither key.
    void unloadSectionFieldLists_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<bool>("legacy");
        QTest::newRow("SelectedFields")
            << "Unload" << QStringList({"SelectedFields=\"A\",B", "UnloadFields=C"})
            << QStringList({"A", "B"}) << false;
        QTest::newRow("UnloadFields")
            << "UNLOAD" << QStringList({"UnloadFields=\"C\",\"A\""}) << QStringList({"C", "A"}) << true;
        QTest::newRow("both empty: all columns")
            << "Unload" << QStringList({"SelectedFields=", "UnloadFields= "}) << QStringList() << true;
        QTest::newRow("SelectedColumnNames wins")
            << "Unload" << QStringList({"SelectedColumnNames=B", "UnloadFields=C"}) << QStringList({"B"})
            << false;
        QTest::newRow("Load reads neither")
            << "Load" << QStringList({"SelectedFields=A", "UnloadFields=C"}) << QStringList() << false;
    }
    void unloadSectionFieldLists()
    {
        QFETCH(QString, section);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, selected);
        QFETCH(bool, legacy);
        // Every row points at S.T, so the lists name columns of that table.
        lines << QStringLiteral("SourceSchema=S") << QStringLiteral("SourceTable=T");
        const auto options = Loaded(section, lines);
        QCOMPARE(options->SelectedColumnNames->ToQStringList(), selected);
        QCOMPARE(options->IsLegacyFieldList(), legacy);
    }

    // The field list read from an Unload section becomes the statement's column list, in its own
    // order; an empty list selects every column in table order, A, B, C.
    void unloadFieldListsAreWhatTheRunSelects_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("UnloadFields")
            << "UnloadFields=\"C\",A"
            << "select \"C\",\"A\" from \"S\".\"T\"" << QStringList({"first|1", "second|2"});
        QTest::newRow("SelectedFields") << "SelectedFields=B"
                                        << "select \"B\" from \"S\".\"T\"" << QStringList({"x", "y"});
        QTest::newRow("none: all columns")
            << "UnloadFields="
            << "select \"A\",\"B\",\"C\" from \"S\".\"T\"" << QStringList({"1|x|first", "2|y|second"});
    }
    void unloadFieldListsAreWhatTheRunSelects()
    {
        QFETCH(QString, fields);
        QFETCH(QString, select);
        QFETCH(QStringList, rows);
        const auto options = Loaded(QStringLiteral("Unload"), {fields, QStringLiteral("SourceSchema=S"),
                                                               QStringLiteral("SourceTable=T")});
        // The statement is built here, once the list and the table are both known.
        options->PrepareConvert();
        QCOMPARE(options->DBReader()->SqlText, select);
        // After preparation the selected names and the structure's field names are the same list
        // in the same order.
        QCOMPARE(options->GetSelectedColumnNames()->ToQStringList(),
                 options->TableStruct()->FieldNames->ToQStringList());
        QCOMPARE(ReadAll(*options->DataReader()), rows);
    }

    // Z is not a column of S.T, so preparation throws, and the message names the column in double
    // quotes.
    void unknownUnloadFieldIsNamed()
    {
        const auto options = Loaded(QStringLiteral("Unload"),
                                    {QStringLiteral("UnloadFields=A,Z"), QStringLiteral("SourceSchema=S"),
                                     QStringLiteral("SourceTable=T")});
        try {
            options->PrepareConvert();
            QFAIL("a column the table lacks was selected");
        } catch (const Exception &error) {
            QVERIFY2(error.Message().contains(QStringLiteral("\"Z\"")), qPrintable(error.Message()));
        }
    }

    // An empty or all-blank schema leaves the table name unqualified in both statements and in the
    // source text. A schema S yields "S"."T" and ", Table: S.T".
    void selectStatements_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("sourceText");
        QTest::newRow("schema") << "S"
                                << "select \"A\",\"B\" from \"S\".\"T\""
                                << "select * from \"S\".\"T\""
                                << ", Table: S.T";
        QTest::newRow("no schema") << ""
                                   << "select \"A\",\"B\" from \"T\""
                                   << "select * from \"T\""
                                   << ", Table: T";
        QTest::newRow("blank schema") << "  "
                                      << "select \"A\",\"B\" from \"T\""
                                      << "select * from \"T\""
                                      << ", Table: T";
    }
    void selectStatements()
    {
        QFETCH(QString, schema);
        QFETCH(QString, select);
        QFETCH(QString, sample);
        QFETCH(QString, sourceText);
        // The bare name finds the attached table too, SQLite searching every schema.
        auto options = NewOptions();
        options->SetSourceSchema(schema);
        options->SetSourceName(QStringLiteral("T"));
        // Before any column is chosen, the sample reader selects every column.
        options->ConfigSampleReader();
        QCOMPARE(options->DBReader()->SqlText, sample);
        options->AfterLoad();
        options->AddSelectedColumn(0, QStringLiteral("A"));
        options->AddSelectedColumn(1, QStringLiteral("B"));
        // Each chosen name is double-quoted, in the order the columns were added.
        QCOMPARE(options->GetSelectFieldsSql(), select);

        options->PrepareConvert();
        TDBReader &reader = *options->DBReader();
        QCOMPARE(reader.SqlText, select);
        QCOMPARE(reader.Kind, QStringLiteral("Table"));
        // The reader keeps the schema as given, blanks included, even where the statement leaves
        // it out.
        QCOMPARE(reader.SchemaName, schema);
        QCOMPARE(reader.TableName, QStringLiteral("T"));
        QCOMPARE(options->SourceName(), QStringLiteral("T"));
        QCOMPARE(options->SourceTitle(), QStringLiteral("T"));
        QCOMPARE(options->GetSourceText(),
                 QStringLiteral("DB: ") + SourceDBObject->GetDBLogon()->GetConnectionText() + sourceText);
        // The statement lists only the chosen columns: no decorator over the reader.
        QCOMPARE(options->DataReader(), options->Reader());
        QCOMPARE(ReadAll(reader), QStringList({QStringLiteral("1|x"), QStringLiteral("2|y")}));
    }

    // Columns 3|1 with names PRICE|ID choose PRICE then ID. AllFieldNames keeps the table's order,
    // and FieldNames keeps the order of the selection.
    void structureComesFromTheTable()
    {
        auto options =
            Loaded(QStringLiteral("Load"),
                   {QStringLiteral("SourceSchema=main"), QStringLiteral("SourceTable=ORDERS"),
                    QStringLiteral("Columns=3|1"), QStringLiteral("SelectedColumnNames=PRICE|ID")});
        options->PrepareConvert();
        const TDBTableStruct &structure = *options->DBTableStruct();
        QCOMPARE(structure.SchemaName, QStringLiteral("main"));
        QCOMPARE(structure.TableName, QStringLiteral("ORDERS"));
        QCOMPARE(structure.DBKind(), QStringLiteral("Sqlite"));
        QCOMPARE(structure.AllFieldNames->ToQStringList(),
                 QStringList({QStringLiteral("ID"), QStringLiteral("CODE"), QStringLiteral("PRICE")}));
        QCOMPARE(structure.FieldNames->ToQStringList(),
                 QStringList({QStringLiteral("PRICE"), QStringLiteral("ID")}));
        QCOMPARE(structure.FieldDBTypes->Values(QStringLiteral("CODE")), QStringLiteral("varchar(10)"));
        // A column declared integer maps to ftLargeint.
        QCOMPARE(structure.FieldType(QStringLiteral("ID")), ftLargeint);
        QCOMPARE(options->DBReader()->SqlText,
                 QStringLiteral("select \"PRICE\",\"ID\" from \"main\".\"ORDERS\""));
        const QString description = options->Description();
        QVERIFY(description.contains(QStringLiteral("PRICE=")));
        // The description lists each column's declared type under the "Source Field DB Type:"
        // heading, one per CRLF line, in table order.
        QVERIFY(
            description.contains(QStringLiteral("Source Field DB Type:\r\nID=integer\r\nCODE=varchar(10)")));
    }

    // No schema key is given, so the table is looked up on the starting schema, where NOT_THERE
    // does not exist.
    void missingTableFailsThePreparation()
    {
        const auto options = Loaded(QStringLiteral("Load"), {QStringLiteral("SourceTable=NOT_THERE")});
        QVERIFY_THROWS_EXCEPTION(Exception, options->PrepareConvert());
    }

    // Only the item name is trimmed; the table and the title keep the spaces. The database kind is
    // known without preparing anything.
    void itemNameIsTheTrimmedTable()
    {
        auto options = NewOptions();
        options->SetSourceName(QStringLiteral(" ORDERS "));
        QCOMPARE(options->GetItemName(), QStringLiteral("ORDERS"));
        QCOMPARE(options->GetSourceTable(), QStringLiteral(" ORDERS "));
        QCOMPARE(options->SourceTitle(), QStringLiteral(" ORDERS "));
        QCOMPARE(options->GetSourceDBType(), QStringLiteral("Sqlite"));
    }

    // The class is found by its unit-qualified name; Init is called before the reader is checked.
    void madeByItsRegisteredName()
    {
        const auto made = TRttiUtil::CreateObject<TSourceOptions>(
            QStringLiteral("UTableSourceOptions.TTableSourceOptions"));
        made->Init();
        QVERIFY(dynamic_cast<TTableSourceOptions *>(made.get()) != nullptr);
        QVERIFY(made->Reader() != nullptr);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestTableSourceOptions)
#include "tst_UTableSourceOptions.moc"
