// The Oracle provider against the client-library double where a real server is strict: what
// the server refuses, commits on its own or keeps apart, the provider must get right.

#include "tests/doubles/oci/OciDoubleSupport.h"

#include <dlfcn.h>

using namespace OciTest;

namespace {

// Calls the double's function of that name with no arguments and converts the C string it returns
// from UTF-8. The result is the connect string last handed to the client, which the service-name
// test compares with the descriptor expected from a host:port:name server.
QString LastConnectString()
{
    return QString::fromUtf8(DoubleFunction<const char *(*)()>("QmOciDoubleLastConnectString")());
}

// The file of a loaded library that is no Oracle client.
QString LibraryOf(const void *symbol)
{
    // dladdr returns zero when the address lies in no loaded object. A null dli_fname means no
    // path is known. Either case gives an empty QString, which the caller rejects with QVERIFY.
    Dl_info info;
    if (::dladdr(symbol, &info) == 0 || info.dli_fname == nullptr)
        return QString();
    // dli_fname is a file-system path in the local 8-bit encoding. The caller turns it back into
    // bytes with QFile::encodeName before putting it in the environment.
    return QString::fromLocal8Bit(info.dli_fname);
}

} // namespace

// Each slot opens its connections through Open with a name of its own choosing. It then drives the
// provider's IDacDriverConnection and IDacDriverStatement calls, checking results, server messages
// or counters read from the double.
class TestOracleServerRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // initTestCase runs before any other slot, so a missing variable stops the run at once
        // instead of failing every test on its first connection.
        QVERIFY2(!qEnvironmentVariable("QUILLMERE_OCI_LIBRARY").isEmpty(),
                 "QUILLMERE_OCI_LIBRARY must name the test double");
    }

    void refusesATrailingSemicolon()
    {
        // ErrorOf yields the server's message for a failing statement and an empty string for one
        // that succeeds, as the last check shows.
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("SEMICOLON"));
        QCOMPARE(ErrorOf(*connection, QStringLiteral("SELECT DUMMY FROM DUAL;")),
                 QStringLiteral("ORA-00911: invalid character"));
        // The semicolon is refused even with spaces around it and after DDL, not only when it ends
        // a SELECT.
        QCOMPARE(ErrorOf(*connection, QStringLiteral("CREATE TABLE T (A NUMBER) ; ")),
                 QStringLiteral("ORA-00911: invalid character"));
        // The same query without the semicolon runs, so the refusal above comes from the semicolon
        // alone.
        QCOMPARE(ErrorOf(*connection, QStringLiteral("SELECT DUMMY FROM DUAL")), QString());
    }

    void truncateCommitsAndStaysDone()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("TRUNCATE"));
        // Row 1 goes in before any explicit transaction is started.
        Exec(*connection, QStringLiteral("CREATE TABLE KEPT (ID NUMBER(9))"));
        Exec(*connection, QStringLiteral("INSERT INTO KEPT (ID) VALUES (1)"));
        connection->StartTransaction();
        Exec(*connection, QStringLiteral("INSERT INTO KEPT (ID) VALUES (2)"));
        // TRUNCATE is DDL. It commits the pending insert of 2 and empties the table, so nothing
        // before it is left for the rollback to restore.
        Exec(*connection, QStringLiteral("TRUNCATE TABLE KEPT"));
        Exec(*connection, QStringLiteral("INSERT INTO KEPT (ID) VALUES (3)"));
        connection->Rollback();
        // The rows before the TRUNCATE went with it; only the insert after it was undone.
        QCOMPARE(Count(*connection, QStringLiteral("KEPT")), 0);
        // After the rollback the connection must accept a new transaction. A count of 1 after
        // inserting 4 shows the truncate stayed in force and only the new row is there.
        connection->StartTransaction();
        Exec(*connection, QStringLiteral("INSERT INTO KEPT (ID) VALUES (4)"));
        connection->Commit();
        QCOMPARE(Count(*connection, QStringLiteral("KEPT")), 1);
    }

    // The row limit the program writes for Oracle, alone and after a condition.
    void limitsRowsByRownum_data()
    {
        // Each row gives the statement and the IDs expected in insertion order, read back as
        // strings.
        QTest::addColumn<QString>("select");
        QTest::addColumn<QStringList>("ids");
        // Lowercase where and and sit beside uppercase keywords, so the limit must be read
        // regardless of keyword case.
        QTest::newRow("alone") << "SELECT ID FROM LIMITED where ROWNUM <= 2" << QStringList{"1", "2"};
        // ROWNUM counts only rows that passed the other condition: of IDs 2 and 3, only the first,
        // 2, remains.
        QTest::newRow("after a condition")
            << "SELECT ID FROM LIMITED WHERE ID > 1 and ROWNUM <= 1" << QStringList{"2"};
        // A limit above the row count returns all three rows without error.
        QTest::newRow("more than there are")
            << "SELECT ID FROM LIMITED WHERE ROWNUM <= 10" << QStringList{"1", "2", "3"};
    }
    void limitsRowsByRownum()
    {
        QFETCH(QString, select);
        QFETCH(QStringList, ids);
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("ROWNUM"));
        // The slot runs once per data row with the same connection name. Dropping first lets
        // CREATE TABLE succeed if LIMITED is still there from an earlier row.
        DropIfExists(*connection, QStringLiteral("LIMITED"));
        Exec(*connection, QStringLiteral("CREATE TABLE LIMITED (ID NUMBER(9))"));
        for (int id = 1; id <= 3; ++id)
            Exec(*connection, QStringLiteral("INSERT INTO LIMITED (ID) VALUES (%1)").arg(id));
        QStringList read;
        // Only the first column of each row is read, and the comparison relies on rows coming back
        // in insertion order.
        for (const std::vector<TDacValue> &row : Query(*connection, select).Rows)
            read << row.front().AsString();
        QCOMPARE(read, ids);
    }

    void keepsAndEnforcesLengthSemantics()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("SEMANTICS"));
        Exec(*connection,
             QStringLiteral("CREATE TABLE SIZES (BYTES10 VARCHAR2(10), CHARS10 VARCHAR2(10 CHAR), "
                            "NATIONAL10 NVARCHAR2(10), FIXED3 CHAR(3 CHAR))"));
        const QString tenWide = QString(10, QChar(0x00E9)); // twenty bytes in AL32UTF8
        // Returns the server's message when the insert throws EDatabaseError and an empty string
        // when it succeeds. A refused value thus becomes a compared string instead of ending the
        // slot.
        const auto insert = [&](const QString &column, const QString &value) {
            try {
                Exec(*connection, QStringLiteral("INSERT INTO SIZES (%1) VALUES (:V)").arg(column),
                     {Param(QStringLiteral("V"), ftString, TDacValue::FromString(value))});
            } catch (const EDatabaseError &error) {
                return error.Message();
            }
            return QString();
        };
        // Ten é are ten characters but twenty bytes, and fit because CHARS10 is sized in
        // characters.
        QCOMPARE(insert(QStringLiteral("CHARS10"), tenWide), QString());
        // NVARCHAR2(10) is sized in characters without any CHAR keyword.
        QCOMPARE(insert(QStringLiteral("NATIONAL10"), tenWide), QString());
        // Three Å exactly fill a CHAR(3 CHAR) column.
        QCOMPARE(insert(QStringLiteral("FIXED3"), QString(3, QChar(0x00C5))), QString());
        // Ten single-byte characters exactly fill the byte-sized column.
        QCOMPARE(insert(QStringLiteral("BYTES10"), QString(10, QLatin1Char('x'))), QString());
        // The same ten é need 20 bytes against a limit of 10, and the message names owner, table
        // and column with both numbers.
        QCOMPARE(insert(QStringLiteral("BYTES10"), tenWide),
                 QStringLiteral(
                     "ORA-12899: value too large for column \"SCOTT\".\"SIZES\".\"BYTES10\" (actual: 20, "
                     "maximum: 10)"));
        // Eleven characters exceed a ten-character limit even though the byte count is not the
        // issue here.
        QVERIFY(insert(QStringLiteral("CHARS10"), tenWide + QLatin1Char('x')).startsWith("ORA-12899: "));
        // The UPDATE has no WHERE, so it touches the rows inserted above. Exec must report a
        // positive count of affected rows.
        QVERIFY(Exec(*connection, QStringLiteral("UPDATE SIZES SET CHARS10 = 'abc'")) > 0);
        // 'abcd' is four characters against CHAR(3 CHAR), refused on update just as on insert.
        QVERIFY(ErrorOf(*connection, QStringLiteral("UPDATE SIZES SET FIXED3 = 'abcd'"))
                    .startsWith("ORA-12899: "));
        // SQL Language Reference, RAW Data Type: the size is in bytes; Error Messages,
        // ORA-12899, which a RAW too long for its column gets as a text does.
        Exec(*connection, QStringLiteral("CREATE TABLE BINARIES (RAW4 RAW(4))"));
        // Same pattern as insert, but binds raw bytes with ftVarBytes so the RAW column's byte
        // limit is tested.
        const auto insertBytes = [&](const QByteArray &value) {
            try {
                Exec(*connection, QStringLiteral("INSERT INTO BINARIES (RAW4) VALUES (:V)"),
                     {Param(QStringLiteral("V"), ftVarBytes, TDacValue::FromBytes(value))});
            } catch (const EDatabaseError &error) {
                return error.Message();
            }
            return QString();
        };
        // The explicit length of 4 keeps the leading zero byte, which would otherwise end the
        // literal. Bytes above 0x7F must pass unchanged.
        QCOMPARE(insertBytes(QByteArray("\x00\xFF\x80\x41", 4)), QString());
        // Five bytes against RAW(4) give actual 5 and maximum 4 in the same ORA-12899 form as
        // text.
        QCOMPARE(insertBytes(QByteArray("\x00\xFF\x80\x41\x42", 5)),
                 QStringLiteral("ORA-12899: value too large for column \"SCOTT\".\"BINARIES\".\"RAW4\" (actual: 5, "
                                "maximum: 4)"));

        // CHAR_USED gives B or C for byte or character semantics, and CHAR_LENGTH gives the
        // declared length. ORDER BY COLUMN_ID keeps declaration order.
        const TResult catalog = Query(
            *connection, QStringLiteral("SELECT COLUMN_NAME, CHAR_USED, CHAR_LENGTH FROM ALL_TAB_COLUMNS "
                                        "WHERE TABLE_NAME = 'SIZES' ORDER BY COLUMN_ID"));
        QStringList described;
        // Each row is flattened as NAME=, then CHAR_USED, then CHAR_LENGTH, for example
        // BYTES10=B10.
        for (const auto &row : catalog.Rows)
            described.append(row[0].AsString() + QLatin1Char('=') + row[1].AsString() + row[2].AsString());
        // NATIONAL10 reports C though declared without CHAR, and the declared sizes come back
        // unchanged.
        QCOMPARE(described, QStringList({"BYTES10=B10", "CHARS10=C10", "NATIONAL10=C10", "FIXED3=C3"}));
    }

    void keepsNationalTextOnADatabaseThatIsNotUnicode()
    {
        // A WE8MSWIN1252 database: its own character set holds Latin letters only.
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("SALES_WE8"));
        // LATIN uses the database's own set, while NAME, CODE and BIO use the national set.
        Exec(*connection, QStringLiteral("CREATE TABLE PEOPLE (ID NUMBER(9), LATIN VARCHAR2(40), "
                                         "NAME NVARCHAR2(20), CODE NCHAR(3), BIO NCLOB)"));
        const QString name = QStringLiteral("Ἀθηνᾶ 日本 €");
        // Takes the bind by value, marks the copy National and returns it, so one Param call can
        // be wrapped in place.
        auto national = [](TDacBindValue param) {
            param.National = true;
            return param;
        };
        // LATIN is bound without National and gets the mixed text; the three national binds get
        // Greek, Japanese and euro characters.
        Exec(*connection,
             QStringLiteral(
                 "INSERT INTO PEOPLE (ID, LATIN, NAME, CODE, BIO) VALUES (1, :LATIN, :NAME, :CODE, :BIO)"),
             {Param(QStringLiteral("LATIN"), ftWideString,
                    TDacValue::FromString(QStringLiteral("Grüße 日本 €"))),
              national(Param(QStringLiteral("NAME"), ftWideString, TDacValue::FromString(name))),
              national(Param(QStringLiteral("CODE"), ftFixedWideChar,
                             TDacValue::FromString(QStringLiteral("日本語")))),
              national(Param(QStringLiteral("BIO"), ftOraClob, TDacValue::FromString(name + name)))});
        const TResult result =
            Query(*connection, QStringLiteral("SELECT LATIN, NAME, CODE, BIO FROM PEOPLE"));
        QCOMPARE(result.Rows.size(), std::size_t(1));
        // What the database's own set lacks is lost in a VARCHAR2, as on a server.
        QCOMPARE(result.Rows[0][0].AsString(), QStringLiteral("Grüße ¿¿ €"));
        // NVARCHAR2 keeps every character of the name, including those missing from the database's
        // own set.
        QCOMPARE(result.Rows[0][1].AsString(), name);
        // Three Japanese characters exactly fill NCHAR(3).
        QCOMPARE(result.Rows[0][2].AsString(), QStringLiteral("日本語"));
        // The NCLOB keeps the doubled name intact.
        QCOMPARE(result.Rows[0][3].AsString(), name + name);
    }

    void reachesAPluggableDatabaseByItsServiceName_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("connectString");
        // Both rows give a server in host:port:name form. The expected descriptors differ only in
        // CONNECT_DATA: SERVICE_NAME for PDB_SALES, SID for ORCL.
        QTest::newRow("pluggable database") << "db1:1521:PDB_SALES"
                                            << "(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=db1)(PORT=1521))("
                                               "CONNECT_DATA=(SERVICE_NAME=PDB_SALES)))";
        QTest::newRow("database with a SID")
            << "db1:1521:ORCL"
            << "(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=db1)(PORT=1521))(CONNECT_DATA=(SID=ORCL)))";
    }
    void reachesAPluggableDatabaseByItsServiceName()
    {
        QFETCH(QString, server);
        QFETCH(QString, connectString);
        std::unique_ptr<IDacDriverConnection> connection = Open(server);
        QVERIFY(connection->IsConnected());
        // LastConnectString is read after Open, so it holds the descriptor the provider finally
        // handed over.
        QCOMPARE(LastConnectString(), connectString);
        // A CREATE TABLE and a count of zero show the session reached is usable, not only
        // connected.
        Exec(*connection, QStringLiteral("CREATE TABLE REACHED (ID NUMBER(9))"));
        QCOMPARE(Count(*connection, QStringLiteral("REACHED")), 0);
    }

    void aPluggableDatabaseAskedByItsSidInADescriptorIsRefused()
    {
        // A descriptor the user wrote goes as written.
        const QString message = ConnectError(
            QStringLiteral(
                "(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=db1)(PORT=1521))(CONNECT_DATA=(SID=PDB_HR)))"),
            QStringLiteral("secret"));
        // ORA-12505 is the refusal for a SID the listener does not know. QVERIFY2 prints the whole
        // message if the prefix differs.
        QVERIFY2(message.startsWith(QLatin1String("ORA-12505: ")), qPrintable(message));
    }

    void readsDateTimesInASessionThatOnlyReads()
    {
        std::unique_ptr<IDacDriverConnection> writer = Open(QStringLiteral("READONLY"));
        Exec(*writer,
             QStringLiteral("CREATE TABLE STAMPS (TS TIMESTAMP(9), TSZ TIMESTAMP(6) WITH TIME ZONE)"));
        // TIMESTAMP(9) keeps all nine fractional digits, and the TZ column keeps the +02:00
        // offset.
        Exec(*writer, QStringLiteral("INSERT INTO STAMPS (TS, TSZ) VALUES (TO_TIMESTAMP('2024-05-06 07:08:09.123456789', "
                                     "'YYYY-MM-DD HH24:MI:SS.FF'), TO_TIMESTAMP_TZ('2024-05-06 07:08:09.5 +02:00', "
                                     "'YYYY-MM-DD HH24:MI:SS.FF TZH:TZM'))"));
        // A fresh session that has run no transaction, as a copy's source connection is.
        std::unique_ptr<IDacDriverConnection> reader = Open(QStringLiteral("READONLY"));
        const TResult result = Query(*reader, QStringLiteral("SELECT TS, TSZ FROM STAMPS"));
        QCOMPARE(result.Rows.size(), std::size_t(1));
        // Fractions hold nanoseconds, so .123456789 must come back whole.
        QCOMPARE(result.Rows[0][0].AsTimeStamp().Fractions, quint32(123456789));
        // The +02:00 offset comes back as TimeZoneHour 2.
        QCOMPARE(result.Rows[0][1].AsTimeStampOffset().TimeZoneHour, qint16(2));
        // And a timestamp bound before any transaction of the session.
        std::unique_ptr<IDacDriverConnection> binder = Open(QStringLiteral("READONLY"));
        // Fields run year, month, day, hour, minute, second, then nanoseconds. The match in the
        // next query finds the stored row only if all nine digits survive the bind.
        const TSQLTimeStamp stamp{2024, 5, 6, 7, 8, 9, 123456789};
        const TResult found =
            Query(*binder, QStringLiteral("SELECT COUNT(*) FROM STAMPS WHERE TS = :TS"),
                  {Param(QStringLiteral("TS"), ftTimeStamp, TDacValue::FromTimeStamp(stamp))});
        // COUNT(*) is read as text, "1" when the bound timestamp equals the stored one.
        QCOMPARE(found.Rows[0][0].AsString(), QStringLiteral("1"));
    }

    void freesTheTemporaryLobsOfAQuery()
    {
        // Reads the double's count of temporary LOBs not yet freed.
        const auto leaked = [] { return DoubleFunction<int (*)()>("QmOciDoubleLeakedTemporaryLobs")(); };
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("TEMPLOBS"));
        Exec(*connection, QStringLiteral("CREATE TABLE DOCS (ID NUMBER(9), BODY CLOB, PICTURE BLOB)"));
        connection->StartTransaction();
        // Sizes grow with id: the body has id*100 copies of U+263A and the picture is Bytes(id*50,
        // id). For id 30 that gives 3000 characters and Bytes(1500, 30), checked below.
        for (int id = 1; id <= 30; ++id)
            Exec(*connection,
                 QStringLiteral("INSERT INTO DOCS (ID, BODY, PICTURE) VALUES (:ID, :BODY, :PICTURE)"),
                 {Param(QStringLiteral("ID"), ftInteger, TDacValue::FromInteger(id)),
                  Param(QStringLiteral("BODY"), ftOraClob,
                        TDacValue::FromString(QString(id * 100, QChar(0x263A)))),
                  Param(QStringLiteral("PICTURE"), ftOraBlob, TDacValue::FromBytes(Bytes(id * 50, id)))});
        connection->Commit();
        // The baseline is taken after the commit, so only LOBs made by the following query and
        // cursor are counted.
        const int before = leaked();
        const TResult all =
            Query(*connection, QStringLiteral("SELECT ID, BODY, PICTURE FROM DOCS ORDER BY ID"), {}, 7);
        QCOMPARE(all.Rows.size(), std::size_t(30));
        QCOMPARE(all.Rows[29][1].AsString(), QString(3000, QChar(0x263A)));
        QCOMPARE(all.Rows[29][2].AsBytes(), Bytes(1500, 30));
        // An unchanged count means each temporary LOB the full read produced was freed again.
        QCOMPARE(leaked(), before);
        // A cursor closed after its first rows gives back the locators it still holds.
        std::unique_ptr<IDacDriverStatement> statement = connection->CreateStatement();
        statement->Prepare(QStringLiteral("SELECT BODY FROM DOCS"), {});
        QVERIFY(statement->Execute({}));
        std::vector<std::vector<TDacValue>> rows;
        // Fetch takes four of the thirty rows and returns true because rows remain.
        QVERIFY(statement->Fetch(4, rows));
        statement->CloseCursor();
        // Destroying the statement before reading the counter includes whatever its destructor
        // frees.
        statement.reset();
        QCOMPARE(leaked(), before);
    }

    void readsSmallLobsWithTheirRows()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("LOBPREFETCH"));
        Exec(*connection, QStringLiteral("CREATE TABLE NOTES (ID NUMBER(9), NOTE CLOB)"));
        connection->StartTransaction();
        for (int id = 1; id <= 40; ++id)
            Exec(*connection, QStringLiteral("INSERT INTO NOTES (ID, NOTE) VALUES (:ID, :NOTE)"),
                 {Param(QStringLiteral("ID"), ftInteger, TDacValue::FromInteger(id)),
                  Param(QStringLiteral("NOTE"), ftOraClob,
                        TDacValue::FromString(QStringLiteral("note %1").arg(id)))});
        connection->Commit();
        // Reads the double's count of client-to-server round trips.
        const auto roundTrips = [] { return DoubleFunction<int (*)()>("QmOciDoubleRoundTrips")(); };
        const int before = roundTrips();
        const TResult result =
            Query(*connection, QStringLiteral("SELECT ID, NOTE FROM NOTES ORDER BY ID"), {}, 50);
        // The checks on row count and last value confirm the LOBs really arrived before the round
        // trips are judged.
        QCOMPARE(result.Rows.size(), std::size_t(40));
        QCOMPARE(result.Rows[39][1].AsString(), QStringLiteral("note 40"));
        // The execution and one fetch; not two more for each of the forty values.
        QVERIFY2(roundTrips() - before <= 3, qPrintable(QString::number(roundTrips() - before)));
    }

    // Large objects of every size come with the rows of each array fetch, through OCI's data
    // interface: no call of their own for a value's length or content.
    void readsLobsWithTheirRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("size");
        QTest::newRow("40 values of 100 bytes") << 40 << 100;
        // 40 KB per body, and half that per picture.
        QTest::newRow("30 values of 40 KB") << 30 << 40 * 1024;
        // A megabyte per body, and half a megabyte per picture.
        QTest::newRow("3 values of a megabyte") << 3 << 1024 * 1024;
    }
    void readsLobsWithTheirRows()
    {
        QFETCH(int, rows);
        QFETCH(int, size);
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("LOBROWS"));
        // Any Exception from the DROP is swallowed, so a missing table is not an error. Each data
        // row can then recreate DOCS from scratch.
        try {
            Exec(*connection, QStringLiteral("DROP TABLE DOCS"));
        } catch (const Exception &) {
        }
        Exec(*connection, QStringLiteral("CREATE TABLE DOCS (ID NUMBER(9), BODY CLOB, PICTURE BLOB)"));
        QStringList bodies;
        std::vector<QByteArray> pictures;
        for (int id = 1; id <= rows; ++id) {
            // Body letters cycle with id: id 1 gives 'b', id 26 gives 'a'. The picture is half the
            // size, filled with the byte value of id.
            bodies << QString(size, QChar(u'a' + static_cast<char16_t>(id % 26)));
            pictures.push_back(QByteArray(size / 2, static_cast<char>(id)));
            Exec(*connection, QStringLiteral("INSERT INTO DOCS (ID, BODY, PICTURE) VALUES (:ID, :BODY, :PICTURE)"),
                 {Param(QStringLiteral("ID"), ftInteger, TDacValue::FromInteger(id)),
                  Param(QStringLiteral("BODY"), ftOraClob, TDacValue::FromString(bodies.back())),
                  Param(QStringLiteral("PICTURE"), ftOraBlob, TDacValue::FromBytes(pictures.back()))});
        }
        const auto roundTrips = [] { return DoubleFunction<int (*)()>("QmOciDoubleRoundTrips")(); };
        const int before = roundTrips();
        const TResult result =
            Query(*connection, QStringLiteral("SELECT ID, BODY, PICTURE FROM DOCS ORDER BY ID"), {}, 50);
        // At most three round trips whatever the size, even a megabyte per value, so lengths and
        // contents travel with the fetched rows.
        QVERIFY2(roundTrips() - before <= 3, qPrintable(QString::number(roundTrips() - before)));
        QCOMPARE(result.Rows.size(), std::size_t(rows));
        // Index i is 0-based while ids start at 1, and ORDER BY ID puts the rows in the order the
        // expectations were stored.
        for (int i = 0; i < rows; ++i) {
            QVERIFY(result.Rows[i][1].AsString() == bodies[i]);
            QVERIFY(result.Rows[i][2].AsBytes() == pictures[static_cast<std::size_t>(i)]);
        }
    }

    void readsALongOfAMegabyte()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("BIGLONG"));
        Exec(*connection, QStringLiteral("CREATE TABLE MANUALS (ID NUMBER(9), BODY LONG)"));
        // Exactly 16 pieces of 64 KB, then one more value that ends inside a piece.
        const QString megabyte = QString(1024 * 1024, QLatin1Char('m'));
        // 1,048,576 'm' followed by 70,000 é, a value longer than the first.
        const QString longer = megabyte + QString(70000, QChar(0x00E9));
        // Iterates an initializer list of pairs with structured bindings, binding each text as
        // ftMemo for the LONG column.
        for (const auto &[id, text] : {std::pair{1, megabyte}, std::pair{2, longer}})
            Exec(*connection, QStringLiteral("INSERT INTO MANUALS (ID, BODY) VALUES (:ID, :BODY)"),
                 {Param(QStringLiteral("ID"), ftInteger, TDacValue::FromInteger(id)),
                  Param(QStringLiteral("BODY"), ftMemo, TDacValue::FromString(text))});
        const TResult result = Query(*connection, QStringLiteral("SELECT BODY FROM MANUALS ORDER BY ID"));
        QCOMPARE(result.Rows.size(), std::size_t(2));
        QVERIFY(result.Rows[0][0].AsString() == megabyte);
        QVERIFY(result.Rows[1][0].AsString() == longer);
    }

    void readsJsonAndBooleanAsText()
    {
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("NEWTYPES"));
        Exec(*connection, QStringLiteral("CREATE TABLE SETTINGS (ID NUMBER(9), DOC JSON, ACTIVE BOOLEAN)"));
        Exec(*connection,
             QStringLiteral("INSERT INTO SETTINGS (ID, DOC, ACTIVE) VALUES (1, '{\"a\":[1,2]}', 1)"));
        Exec(*connection, QStringLiteral("INSERT INTO SETTINGS (ID, DOC, ACTIVE) VALUES (2, NULL, 0)"));
        const TResult result =
            Query(*connection, QStringLiteral("SELECT DOC, ACTIVE FROM SETTINGS ORDER BY ID"));
        // NativeType reports the server's type names, though the values themselves are read as
        // text.
        QCOMPARE(result.Columns[0].NativeType, QStringLiteral("JSON"));
        QCOMPARE(result.Columns[1].NativeType, QStringLiteral("BOOLEAN"));
        QCOMPARE(result.Rows[0][0].AsString(), QStringLiteral("{\"a\":[1,2]}"));
        // BOOLEAN stored from 1 reads as TRUE, and from 0 as FALSE.
        QCOMPARE(result.Rows[0][1].AsString(), QStringLiteral("TRUE"));
        // A NULL JSON stays null rather than becoming an empty string.
        QVERIFY(result.Rows[1][0].IsNull());
        QCOMPARE(result.Rows[1][1].AsString(), QStringLiteral("FALSE"));
    }

    void refusesAnUnreadableTypeBeforeTheFirstRow_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("XMLTYPE") << "XMLTYPE";
        QTest::newRow("BFILE") << "BFILE";
        QTest::newRow("VECTOR") << "VECTOR";
    }
    void refusesAnUnreadableTypeBeforeTheFirstRow()
    {
        QFETCH(QString, type);
        // Each type gets its own connection name.
        std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("UNREADABLE_") + type);
        Exec(*connection, QStringLiteral("CREATE TABLE ODD (ID NUMBER(9), ODDITY %1)").arg(type));
        // ODDITY is left null, so the refusal must come from describing the column at Execute,
        // before any row is read.
        Exec(*connection, QStringLiteral("INSERT INTO ODD (ID) VALUES (1)"));
        std::unique_ptr<IDacDriverStatement> statement = connection->CreateStatement();
        statement->Prepare(QStringLiteral("SELECT ID, ODDITY FROM ODD"), {});
        try {
            statement->Execute({});
            // Reached only if Execute returns normally, which counts as failure.
            QFAIL("a column the provider cannot read was described without complaint");
        } catch (const EDatabaseError &error) {
            // The message must name both the column and its declared type.
            QVERIFY2(error.Message().contains(QLatin1String("ODDITY")) && error.Message().contains(type),
                     qPrintable(error.Message()));
        }
        // The statement and the session go on.
        statement->Prepare(QStringLiteral("SELECT ID FROM ODD"), {});
        // The same statement object is prepared again after the failure, and must execute.
        QVERIFY(statement->Execute({}));
    }

    void namesTheOldestClientThatServes()
    {
        // qScopeGuard restores the saved value on every exit from the slot, including an early
        // return from a failed check, so later slots still find the double.
        const QByteArray saved = qgetenv("QUILLMERE_OCI_LIBRARY");
        const auto restore = qScopeGuard([&] { qputenv("QUILLMERE_OCI_LIBRARY", saved); });
        // A library that loads but holds none of the client's functions.
        const QString notAClient = LibraryOf(reinterpret_cast<const void *>(&qVersion));
        QVERIFY(!notAClient.isEmpty());
        // QFile::encodeName turns the path back into the bytes the environment stores.
        qputenv("QUILLMERE_OCI_LIBRARY", QFile::encodeName(notAClient));
        const QString message = ConnectError(QStringLiteral("OLDCLIENT"), QStringLiteral("secret"));
        // The message must name OCIBindByName2, the function not found, and the oldest client
        // version that serves.
        QVERIFY2(message.contains(QLatin1String("OCIBindByName2")) &&
                     message.contains(QLatin1String("Oracle client 12.1 or later is needed")),
                 qPrintable(message));
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication and runs the slots. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestOracleServerRules)
#include "tst_OracleServerRules.moc"
