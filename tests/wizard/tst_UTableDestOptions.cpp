// The table destination: its session keys with the older key names, the load type and update
// key rules, the field list, the target structure read from the database and the choice
// between the database writer and the SQL-file writer, on a SQLite database.

#include "engine/io/UDBWriter.h"
#include "engine/io/USqlCreator.h"
#include "engine/io/USqlWriter.h"
#include "foundation/UException.h"
#include "tests/wizard/TPartsFixture.h"
#include "wizard/parts/UDBTableStruct.h"
#include "wizard/parts/UDestSchemaOptions.h"
#include "wizard/parts/UDestTableOptions.h"
#include "wizard/parts/UTableDateFormatMatcher.h"
#include "wizard/parts/UTableDestOptions.h"

#include <QDate>
#include <QTest>

// Each slot builds or loads its own options; the fixture's target database holds the ORDERS_COPY
// table that the structure, field and writer checks read.
class TestTableDestOptions : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TPartsFixture> m_parts;

    // Fresh options through the factory, which start on the target's current schema.
    static std::unique_ptr<TTableDestOptions> NewOptions()
    {
        return TDestOptions::Create<TTableDestOptions>();
    }

    // Writes the given lines into section Load of dest.uld and loads new options from that file.
    std::unique_ptr<TTableDestOptions> Loaded(const QStringList &lines)
    {
        return m_parts->LoadPart<TTableDestOptions>(QStringLiteral("dest.uld"), QStringLiteral("Load"),
                                                    lines);
    }

    // The file is removed first because a save leaves in place keys it does not write, as
    // updateKeyIsOnlyTheUpdatesKey shows; the path is returned for reading keys back.
    QString Saved(const TTableDestOptions &options)
    {
        const QString path = m_parts->FilePath(QStringLiteral("saved.uld"));
        QFile::remove(path);
        options.SaveToFile(path, QStringLiteral("Load"));
        return path;
    }

    // Each field becomes "name/format/null-if". The database type part is left out, so
    // "ID;integer;;" compares as "ID//".
    static QStringList Fields(const TDestOptions &options)
    {
        QStringList fields;
        for (int i = 0; i < options.FieldCount(); ++i)
            fields << options.GetFieldName(i) + QLatin1Char('/') + options.GetDataFormat(i) +
                          QLatin1Char('/') + options.GetNullIf(i);
        return fields;
    }

private slots:
    void initTestCase()
    {
        m_parts = std::make_unique<TPartsFixture>();
        // Four declared types, later expected back as integer, varchar(10), date and numeric(8,2).
        // BORN is the one date column, and ID is the key the update rows use.
        m_parts->Target->Exec(
            QStringLiteral("create table ORDERS_COPY (ID integer primary key, CODE varchar(10), "
                           "BORN date, PRICE numeric(8,2))"));
    }

    void cleanupTestCase() { m_parts.reset(); }

    void startsOnTheTargetsCurrentSchema()
    {
        const auto options = NewOptions();
        // A new object takes schema "main" from the SQLite target and mirrors it in its table
        // options; the load type starts empty.
        QCOMPARE(options->GetSchema(), QStringLiteral("main"));
        QCOMPARE(options->TableOptions()->Schema, QStringLiteral("main"));
        QVERIFY(options->GetLoadType().isEmpty());
        QCOMPARE(options->TableStruct()->DBKind(), QStringLiteral("Sqlite"));
    }

    void loadTypeIsWrittenAsItsNumber_data()
    {
        QTest::addColumn<QString>("loadType");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("updateKey");
        QTest::addColumn<QString>("afterSave");
        // Names map to numbers: Append 0, Replace 1, Update 2, Upsert 3. An empty load type is
        // saved as 1 and becomes Replace on the object itself. Struct Only and the lower-case
        // "append" match no name, so they expect no number and keep their text. The update key is
        // written only for Update and Upsert, although every row sets it to ID.
        QTest::newRow("empty") << ""
                               << "1"
                               << "<none>"
                               << "Replace";
        QTest::newRow("Append") << "Append"
                                << "0"
                                << "<none>"
                                << "Append";
        QTest::newRow("Replace") << "Replace"
                                 << "1"
                                 << "<none>"
                                 << "Replace";
        QTest::newRow("Update") << "Update"
                                << "2"
                                << "ID"
                                << "Update";
        QTest::newRow("Upsert") << "Upsert"
                                << "3"
                                << "ID"
                                << "Upsert";
        QTest::newRow("Struct Only") << "Struct Only"
                                     << "<none>"
                                     << "<none>"
                                     << "Struct Only";
        QTest::newRow("other case") << "append"
                                    << "<none>"
                                    << "<none>"
                                    << "append";
    }
    void loadTypeIsWrittenAsItsNumber()
    {
        QFETCH(QString, loadType);
        QFETCH(QString, written);
        QFETCH(QString, updateKey);
        QFETCH(QString, afterSave);
        auto options = NewOptions();
        options->SetTable(QStringLiteral("ORDERS_COPY"));
        options->SetLoadType(loadType);
        options->TableOptions()->UpdateKey = QStringLiteral("ID");
        const QString path = Saved(*options);
        QCOMPARE(TPartsFixture::Read(path, QStringLiteral("Load"), QStringLiteral("LoadType")), written);
        QCOMPARE(TPartsFixture::Read(path, QStringLiteral("Load"), QStringLiteral("UpdateKey")), updateKey);
        QCOMPARE(options->GetLoadType(), afterSave);
    }

    void loadTypeIsReadFromItsNumber_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("loadType");
        // A missing LoadType key gives Append. A number outside 0 to 3, negative included, keeps
        // the load type the object already had.
        QTest::newRow("0") << "LoadType=0"
                           << "Append";
        QTest::newRow("1") << "LoadType=1"
                           << "Replace";
        QTest::newRow("2") << "LoadType=2"
                           << "Update";
        QTest::newRow("3") << "LoadType=3"
                           << "Upsert";
        QTest::newRow("missing") << "Other=1"
                                 << "Append";
        QTest::newRow("out of range") << "LoadType=7"
                                      << "Struct Only";
        QTest::newRow("negative") << "LoadType=-1"
                                  << "Struct Only";
    }
    void loadTypeIsReadFromItsNumber()
    {
        QFETCH(QString, line);
        QFETCH(QString, loadType);
        auto options = NewOptions();
        // An unknown number leaves what the model held.
        options->SetLoadType(QStringLiteral("Struct Only"));
        // WriteIni returns the path of the file it wrote, which is loaded straight away.
        options->LoadFromFile(m_parts->WriteIni(QStringLiteral("dest.uld"), QStringLiteral("Load"), {line}),
                              QStringLiteral("Load"));
        QCOMPARE(options->GetLoadType(), loadType);
    }

    void updateKeyIsOnlyTheUpdatesKey()
    {
        auto options = NewOptions();
        options->SetTable(QStringLiteral("ORDERS_COPY"));
        options->SetLoadType(QStringLiteral("Upsert"));
        // CODE rather than ID, so the key read back below can only have come from this save.
        options->TableOptions()->UpdateKey = QStringLiteral("CODE");
        const QString path = Saved(*options);
        // A later save with Append leaves the earlier key in the file.
        options->SetLoadType(QStringLiteral("Append"));
        // Clearing the key and switching to Append means this save writes no UpdateKey, so the
        // file keeps CODE from the first save.
        options->TableOptions()->UpdateKey.clear();
        options->SaveToFile(path, QStringLiteral("Load"));
        QCOMPARE(TPartsFixture::Read(path, QStringLiteral("Load"), QStringLiteral("UpdateKey")),
                 QStringLiteral("CODE"));

        auto loaded = NewOptions();
        loaded->LoadFromFile(path, QStringLiteral("Load"));
        // Loading reads the key back whatever the load type.
        QCOMPARE(loaded->GetUpdateKey(), QStringLiteral("CODE"));
        loaded->AfterLoad();
        // The stale key does not reach the writer of an Append.
        QVERIFY(loaded->TableStruct()->UpdateKey.isEmpty());
        QCOMPARE(loaded->TableStruct()->LoadType, QStringLiteral("Append"));
        loaded->SetLoadType(QStringLiteral("Update"));
        loaded->AfterLoad();
        // Once the load type is Update, the next AfterLoad passes the kept key to the structure.
        QCOMPARE(loaded->TableStruct()->UpdateKey, QStringLiteral("CODE"));
    }

    void olderKeyNames_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("fields");
        // Schema, Table and Fields are the older names of DestSchema, DestTable and DestFields.
        // When both are present the current key decides, for the fields as well.
        QTest::newRow("current keys")
            << QStringList({"DestSchema=main", "DestTable=ORDERS_COPY", "DestFields=ID;integer;;"}) << "main"
            << "ORDERS_COPY" << QStringList({"ID//"});
        QTest::newRow("older keys") << QStringList({"Schema=other", "Table=OLD", "Fields=CODE;;-"}) << "other"
                                    << "OLD" << QStringList({"CODE//-"});
        QTest::newRow("current keys win")
            << QStringList({"Schema=other", "DestSchema=main", "Table=OLD", "DestTable=ORDERS_COPY",
                            "Fields=CODE;;-", "DestFields=ID;;;"})
            << "main"
            << "ORDERS_COPY" << QStringList({"ID//"});
    }
    void olderKeyNames()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, schema);
        QFETCH(QString, table);
        QFETCH(QStringList, fields);
        const auto options = Loaded(lines);
        QCOMPARE(options->GetSchema(), schema);
        // The schema read from the file also replaces the one in the table options.
        QCOMPARE(options->TableOptions()->Schema, schema);
        QCOMPARE(options->GetTable(), table);
        QCOMPARE(Fields(*options), fields);
    }

    void destFieldEntries_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("fields");
        // Entries are split at "|", and each entry into name, type, date format and null-if value.
        // With three parts the third is taken as the null-if value and the format stays empty;
        // parts past the fourth are dropped. The separator is picked from the text, so commas and
        // hashes work too.
        QTest::newRow("4 parts") << "BORN;date;yyyy-mm-dd;-|CODE;varchar(10);;N/A"
                                 << QStringList({"BORN/yyyy-mm-dd/-", "CODE//N/A"});
        QTest::newRow("3 parts") << "CODE;varchar(10);none" << QStringList({"CODE//none"});
        QTest::newRow("more parts") << "BORN;date;dd.mm.yyyy;0;extra" << QStringList({"BORN/dd.mm.yyyy/0"});
        QTest::newRow("comma separator")
            << "BORN,date,yyyy-mm-dd,|ID,integer,," << QStringList({"BORN/yyyy-mm-dd/", "ID//"});
        QTest::newRow("hash separator") << "ID#integer##" << QStringList({"ID//"});
    }
    void destFieldEntries()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, fields);
        const auto options = Loaded({QStringLiteral("DestFields=") + value});
        QCOMPARE(Fields(*options), fields);
    }

    // A two-part entry raises "Parse Fields Error", but only after the entries before it were
    // taken.
    void twoPartEntryRaisesAfterTheFieldsBeforeIt()
    {
        auto options = NewOptions();
        try {
            options->LoadFromFile(
                m_parts->WriteIni(QStringLiteral("dest.uld"), QStringLiteral("Load"),
                                  {QStringLiteral("DestFields=ID;integer;;|CODE;text|BORN;date;;")}),
                QStringLiteral("Load"));
            QFAIL("a two-part entry was taken");
        } catch (const Exception &error) {
            QCOMPARE(error.Message(), QStringLiteral("TTableDestOptions.LoadFromFile, Parse Fields Error."));
        }
        // ID was added before the error; CODE and BORN, from the bad entry on, are not.
        QCOMPARE(Fields(*options), QStringList({QStringLiteral("ID//")}));
    }

    // Loading appends the file's fields to those already held rather than replacing them, so PRICE
    // stays first.
    void loadAppendsToTheFieldsHeld()
    {
        auto options = NewOptions();
        TDestItemInfo info;
        info.FieldName = QStringLiteral("PRICE");
        options->AddField(info);
        options->LoadFromFile(m_parts->WriteIni(QStringLiteral("dest.uld"), QStringLiteral("Load"),
                                                {QStringLiteral("DestFields=ID;;;")}),
                              QStringLiteral("Load"));
        QCOMPARE(Fields(*options), QStringList({QStringLiteral("PRICE//"), QStringLiteral("ID//")}));
    }

    void fieldSeparator_data()
    {
        // The separator is chosen by precedence, not by position in the text: ";" if present, else
        // ",", else "#", else "*", and ";" when none occur. In "A*b#c" the star comes first, yet
        // "#" wins.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::newRow("semicolon first") << "A,b;c#d"
                                         << ";";
        QTest::newRow("comma") << "A#b,c"
                               << ",";
        QTest::newRow("hash") << "A*b#c"
                              << "#";
        QTest::newRow("star") << "A*b"
                              << "*";
        QTest::newRow("none") << "A"
                              << ";";
    }
    void fieldSeparator()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QCOMPARE(TTableDestOptions::GetFieldSeparator(text), separator);
    }

    void structureFollowsTheTargetTable()
    {
        // LoadType=3 is Upsert, whose UpdateKey ID reaches the structure. The fields list three of
        // the table's four columns, in their own order.
        auto options = Loaded({QStringLiteral("DestSchema=main"), QStringLiteral("DestTable=ORDERS_COPY"),
                               QStringLiteral("LoadType=3"), QStringLiteral("UpdateKey=ID"),
                               QStringLiteral("DestFields=ID;;;|BORN;;yyyy-mm-dd;|CODE;;;-")});
        // AfterLoad reads the target table and builds the structure from it and from the loaded
        // keys.
        options->AfterLoad();
        const TDBTableStruct &structure = *options->TableStruct();
        QCOMPARE(structure.SchemaName, QStringLiteral("main"));
        QCOMPARE(structure.TableName, QStringLiteral("ORDERS_COPY"));
        QCOMPARE(structure.LoadType, QStringLiteral("Upsert"));
        QCOMPARE(structure.UpdateKey, QStringLiteral("ID"));
        // The table's own column order, with all four columns, comes from the database.
        QCOMPARE(options->GetTableFieldNames().ToQStringList(),
                 QStringList({QStringLiteral("ID"), QStringLiteral("CODE"), QStringLiteral("BORN"),
                              QStringLiteral("PRICE")}));
        QCOMPARE(options->GetFieldDBTypes().Values(QStringLiteral("PRICE")), QStringLiteral("numeric(8,2)"));
        QCOMPARE(structure.FieldType(QStringLiteral("BORN")), ftDate);
        // The columns to write follow the DestFields order, ID, BORN, CODE, and leave PRICE out.
        QCOMPARE(structure.FieldNames->ToQStringList(),
                 QStringList({QStringLiteral("ID"), QStringLiteral("BORN"), QStringLiteral("CODE")}));
        // Formats and null-if values are keyed by field name.
        QCOMPARE(structure.DateFormats->Values(QStringLiteral("BORN")), QStringLiteral("yyyy-mm-dd"));
        QCOMPARE(structure.NullIfValues->Values(QStringLiteral("CODE")), QStringLiteral("-"));
        QVERIFY(options->Description().contains(QStringLiteral("Dest All Field DB Type:\r\nID=integer\r\n")));

        // Saved with the types the target table gives.
        const QString path = Saved(*options);
        // The type parts, empty in the loaded keys, are written from the target table's declared
        // types.
        QCOMPARE(TPartsFixture::Read(path, QStringLiteral("Load"), QStringLiteral("DestFields")),
                 QStringLiteral("ID;integer;;|BORN;date;yyyy-mm-dd;|CODE;varchar(10);;-"));
        auto loaded = NewOptions();
        loaded->LoadFromFile(path, QStringLiteral("Load"));
        // A reload of what was saved compares equal, and a different schema alone makes it differ.
        QVERIFY(loaded->SameAs(*options));
        loaded->SetSchema(QStringLiteral("other"));
        QVERIFY(!loaded->SameAs(*options));
    }

    void withoutFieldsEveryColumnIsWritten()
    {
        auto options = Loaded({QStringLiteral("DestTable=ORDERS_COPY")});
        options->AfterLoad();
        // With no DestFields, every table column is a field to write, in the table's order.
        QCOMPARE(options->TableStruct()->FieldNames->ToQStringList(),
                 options->GetTableFieldNames().ToQStringList());

        // A table name of blanks counts as none: AfterLoad clears the structure instead of
        // failing.
        options->SetTable(QStringLiteral("  "));
        options->AfterLoad();
        QVERIFY(options->TableStruct()->AllFieldNames->IsEmpty());
        QVERIFY(options->TableStruct()->TableName.isEmpty());
    }

    void missingTargetTableFailsTheRefresh()
    {
        auto options = Loaded({QStringLiteral("DestTable=NOT_THERE")});
        // A named table that the target database lacks makes AfterLoad raise.
        QVERIFY_THROWS_EXCEPTION(Exception, options->AfterLoad());
    }

    void mapAllFieldsFormatsOnlyDateColumns()
    {
        auto options = Loaded({QStringLiteral("DestTable=ORDERS_COPY")});
        options->AfterLoad();
        // MapAllFields adds one field per table column in table order; only the date column BORN
        // gets the "auto detect" format.
        options->MapAllFields();
        QCOMPARE(Fields(*options),
                 QStringList({QStringLiteral("ID//"), QStringLiteral("CODE//"),
                              QStringLiteral("BORN/auto detect/"), QStringLiteral("PRICE//")}));
        const TDateFormatMatcher &matcher = *options->DateFormatMatcher();
        QVERIFY(matcher.IsEnabled());
        QVERIFY(matcher.IsDateField(QStringLiteral("BORN")));
        QVERIFY(!matcher.IsDateField(QStringLiteral("PRICE")));
        // The matcher uses the same date parser object that the structure holds.
        QCOMPARE(matcher.GetDateFormatParser(), options->TableStruct()->DateParser());
    }

    void sqlFileChoosesTheSqlWriter()
    {
        // No schema key: the table's bare name.
        auto options = Loaded({QStringLiteral("DestTable=ORDERS_COPY"), QStringLiteral("LoadType=1"),
                               QStringLiteral("DestFields=ID;;;|CODE;;;")});
        // Without a SQL file name, PrepareConvert picks the database writer, here a SQLite one. It
        // is built on the same structure and writes only ID and CODE.
        options->PrepareConvert();
        QCOMPARE(options->CurrentWriter(), static_cast<TDataWriter *>(options->DBWriter()));
        QCOMPARE(options->DBWriter()->TableStruct(), options->TableStruct());
        QCOMPARE(options->DataWriter()->ClassName(), QStringLiteral("TSqliteWriter"));
        QCOMPARE(options->DataWriter()->FieldNames().ToQStringList(),
                 QStringList({QStringLiteral("ID"), QStringLiteral("CODE")}));

        // "#yyyy#" in the file name is expected to be replaced by the current year when the SQL
        // writer is set up.
        const QString script = m_parts->FilePath(QStringLiteral("out_#yyyy#.sql"));
        options->TableOptions()->SaveToSqlFile = script;
        options->TableOptions()->SqlToSqlEncoding = QStringLiteral("UTF-8 + BOM");
        // Preparing again after the file is named switches the current writer to the SQL writer,
        // which takes the encoding and the same target structure.
        options->PrepareConvert();
        TSqlWriter *sqlWriter = options->SqlWriter();
        QCOMPARE(options->CurrentWriter(), static_cast<TDataWriter *>(sqlWriter));
        QCOMPARE(sqlWriter->FileName(),
                 m_parts->FilePath(QStringLiteral("out_%1.sql").arg(QDate::currentDate().year())));
        QCOMPARE(sqlWriter->Encoding(), QStringLiteral("UTF-8 + BOM"));
        QCOMPARE(sqlWriter->TargetStruct(), options->TableStruct());

        // The run's calls reach the SQL writer: the statements go to the file, not the table.
        TDataWriter &writer = *options->DataWriter();
        // DataWriter now leads to the SQL writer instead of the SQLite one.
        QCOMPARE(writer.ClassName(), QStringLiteral("TSqlWriter"));
        QVERIFY(writer.Description().startsWith(QStringLiteral("To File: ")));
        // The calls follow the order of a run: BeforeWork, one row of values, Write, then
        // AfterWork, after which the file is read back.
        writer.BeforeWork();
        writer.BeginRow();
        writer.SetValue(0, QStringLiteral("7"));
        writer.SetValue(1, QStringLiteral("O'K"));
        writer.Write();
        writer.AfterWork();
        QFile file(sqlWriter->FileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // LoadType=1 is Replace, which here becomes a delete of the quoted table before the rows;
        // a quote inside a value is doubled.
        QVERIFY2(text.contains(QStringLiteral("delete from \"ORDERS_COPY\";\r\n")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("'O''K'")), qPrintable(text));
        // The table stays empty, so nothing reached the database.
        QVERIFY(m_parts->Target->Rows(QStringLiteral("select * from ORDERS_COPY")).empty());

        // Back to the database once the file is no longer named.
        options->TableOptions()->SaveToSqlFile.clear();
        // ConfigWriter alone is enough to go back to the database writer once the file name is
        // empty.
        options->ConfigWriter();
        QCOMPARE(options->CurrentWriter(), static_cast<TDataWriter *>(options->DBWriter()));
    }

    void textsAndLoadTypeStructOnly()
    {
        auto options = NewOptions();
        options->SetSchema(QStringLiteral(" main "));
        options->SetTable(QStringLiteral(" ORDERS_COPY "));
        // Schema and table are trimmed for the item name and the destination text. That text is
        // "DB: ", the target's connection text, then ", Table: " with schema.table.
        QCOMPARE(options->GetItemName(), QStringLiteral("ORDERS_COPY"));
        QCOMPARE(options->GetDestText(), QStringLiteral("DB: ") +
                                             TargetDBObject->GetDBLogon()->GetConnectionText() +
                                             QStringLiteral(", Table: main.ORDERS_COPY"));
        options->SetSchema(QString());
        // Without a schema only the bare table name follows.
        QVERIFY(options->GetDestText().endsWith(QStringLiteral(", Table: ORDERS_COPY")));
        // The empty load type copies data; Struct Only does not.
        QVERIFY(options->CopiesData());
        options->SetLoadType(QStringLiteral("Struct Only"));
        QVERIFY(!options->CopiesData());
    }
};

QTEST_GUILESS_MAIN(TestTableDestOptions)
#include "tst_UTableDestOptions.moc"
