// The Oracle side of the benchmark, on the client-library double with its databases in
// files (QUILLMERE_OCI_DOUBLE_DIR), so that the program under test, run in a process of its
// own, sees the rows this one prepared:
//   oracle-bench prepare ROWS SESSION [lobs|blobMB]   the source table with ROWS rows, an
//                                              empty target table, and the session file whose
//                                              logons reach both; with "lobs" the rows hold
//                                              a 100-byte CLOB, a 40 KB CLOB and an 8 KB BLOB;
//                                              with "blob50" (any number of MB) one BLOB of
//                                              that size each
//   oracle-bench empty                         empties the target table again
//   oracle-bench compare ROWS                  every target row equals its source row
// The source and target databases are BENCHSOURCE and BENCHTARGET, user scott.

#include "database/oracle/UOracleDBLogonOption.h"
#include "foundation/UException.h"
#include "foundation/UMyIniFile.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacQuery.h"
#include "platform/oci/OracleUniProvider.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {

// Prepares, resets and checks the Oracle tables the benchmark copies, using the program's own data
// layer and Oracle provider. prepare recreates table T on the source and fills it in one of three
// layouts. It then recreates an empty T with the same columns on the target and writes a session
// file whose two logons reach both databases. empty deletes the target's rows, and compare walks
// both tables in ID order and exits 0 only when they match row for row. Each fill seeds its own
// generator with a fixed number, so the same ROWS always produces the same data.
const QString SourceDatabase = QStringLiteral("BENCHSOURCE");
const QString TargetDatabase = QStringLiteral("BENCHTARGET");
// Numbers, texts, a decimal, a date, timestamps and NULLs.
const QString Columns =
    QStringLiteral("(ID NUMBER(9) PRIMARY KEY, QTY NUMBER(6), BIG NUMBER(15), NAME VARCHAR2(40), NOTE VARCHAR2(100), "
                   "PRICE BINARY_DOUBLE, AMOUNT NUMBER(12,2), DAY DATE, CREATED TIMESTAMP(6), UPDATED TIMESTAMP(6))");
// Must list the columns of Columns in the order of the placeholders that Fill's INSERT names.
const QString Names = QStringLiteral("ID, QTY, BIG, NAME, NOTE, PRICE, AMOUNT, DAY, CREATED, UPDATED");
const QString LobColumns = QStringLiteral("(ID NUMBER(9) PRIMARY KEY, NOTE CLOB, BODY CLOB, PICTURE BLOB)");
const QString BlobColumns = QStringLiteral("(ID NUMBER(9) PRIMARY KEY, PICTURE BLOB)");

std::unique_ptr<TDacConnection> Connect(const QString &database)
{
    // Registers the provider on every connect before the connection names it. The logon is user
    // scott with Unicode on.
    OracleUniProvider::RegisterProvider();
    auto connection = std::make_unique<TDacConnection>();
    connection->ProviderName = QStringLiteral("Oracle");
    connection->Server = database;
    connection->Username = QStringLiteral("scott");
    connection->Password = QStringLiteral("tiger");
    connection->SpecificOptions.SetValues(QStringLiteral("UseUnicode"), QStringLiteral("True"));
    connection->Connect();
    return connection;
}

void Recreate(TDacConnection &connection, const QString &columns)
{
    // A failing DROP, for instance when T does not exist yet, is ignored. A failing CREATE
    // propagates to main.
    try {
        connection.ExecSQL(QStringLiteral("DROP TABLE T"));
    } catch (const Exception &) {
    }
    connection.ExecSQL(QStringLiteral("CREATE TABLE T ") + columns);
}

// Every row's texts and bytes differ, so a value written into another row shows.
void FillLobs(TDacConnection &connection, int rows)
{
    // A fixed seed, so the LOB contents are the same on every run.
    QRandomGenerator random(11);
    TDacQuery insert(&connection);
    insert.SetSQL(QStringLiteral("INSERT INTO T (ID, NOTE, BODY, PICTURE) VALUES (:ID, :NOTE, :BODY, :PICTURE)"));
    // Starts with "row N " and adds random lowercase letters until the text reaches bytes, then
    // cuts it to exactly bytes. For example, text(3, 100) is "row 3 " followed by 94 letters.
    // Being ASCII, 100 characters are 100 bytes.
    const auto text = [&random](int id, int bytes) {
        QString result = QStringLiteral("row %1 ").arg(id);
        while (result.size() < bytes)
            result += QChar(u'a' + static_cast<char16_t>(random.bounded(26)));
        return result.left(bytes);
    };
    // One transaction with one ExecSQL per row, committed once at the end.
    connection.StartTransaction();
    for (int id = 1; id <= rows; ++id) {
        insert.ParamByName(QStringLiteral("ID")).AsInteger(id);
        insert.ParamByName(QStringLiteral("NOTE")).AsString(text(id, 100));
        // Marks the parameter as a CLOB so the text is written into the CLOB column as a LOB
        // value.
        insert.ParamByName(QStringLiteral("NOTE")).DataType = ftOraClob;
        insert.ParamByName(QStringLiteral("BODY")).AsString(text(id, 40 * 1024));
        insert.ParamByName(QStringLiteral("BODY")).DataType = ftOraClob;
        QByteArray picture(8 * 1024, Qt::Uninitialized);
        for (char &byte : picture)
            byte = static_cast<char>(random.bounded(256));
        insert.ParamByName(QStringLiteral("PICTURE")).AsBytes(picture);
        insert.ParamByName(QStringLiteral("PICTURE")).DataType = ftOraBlob;
        insert.ExecSQL();
    }
    connection.Commit();
}

// Rows of one large BLOB each, every byte drawn at random.
void FillBlobs(TDacConnection &connection, int rows, qsizetype bytes)
{
    QRandomGenerator random(13);
    TDacQuery insert(&connection);
    insert.SetSQL(QStringLiteral("INSERT INTO T (ID, PICTURE) VALUES (:ID, :PICTURE)"));
    connection.StartTransaction();
    for (int id = 1; id <= rows; ++id) {
        QByteArray picture(bytes, Qt::Uninitialized);
        // Fills bytes / 4 words of 32 bits. Every size here is a whole number of MB, so the
        // division leaves no byte unfilled.
        random.fillRange(reinterpret_cast<quint32 *>(picture.data()), bytes / 4);
        insert.ParamByName(QStringLiteral("ID")).AsInteger(id);
        insert.ParamByName(QStringLiteral("PICTURE")).DataType = ftOraBlob;
        insert.ParamByName(QStringLiteral("PICTURE")).AsBytes(picture);
        insert.ExecSQL();
    }
    connection.Commit();
}

void Fill(TDacConnection &connection, int rows)
{
    QRandomGenerator random(7);
    const QStringList words{QStringLiteral("alpha"), QStringLiteral("bravo"), QStringLiteral("charlie"),
                            QStringLiteral("delta"), QStringLiteral("echo"), QStringLiteral("foxtrot")};
    TDacQuery insert(&connection);
    insert.SetSQL(QStringLiteral("INSERT INTO T (") + Names +
                  QStringLiteral(") VALUES (:ID, :QTY, :BIG, :NAME, :NOTE, :PRICE, :AMOUNT, :DAY, :CREATED, :UPDATED)"));
    const auto param = [&insert](const char *name) -> TDacParam & { return insert.ParamByName(QLatin1String(name)); };
    connection.StartTransaction();
    // Rows gather here as bound values and go out as one array execution of up to 1000 rows. Each
    // row's outcome is checked, and the first error is thrown.
    std::vector<std::vector<TDacBindValue>> block;
    std::vector<TDacRowOutcome> outcomes;
    for (int id = 1; id <= rows; ++id) {
        param("ID").AsInteger(id);
        // Every 10th QTY, every 7th NOTE and every 5th UPDATED are NULL, so NULLs appear in
        // numbers, texts and timestamps.
        if (id % 10 == 0)
            param("QTY").SetNull(ftInteger);
        else
            param("QTY").AsInteger(static_cast<qint32>(random.bounded(1000)));
        // A random part times 10^6 plus the id. For example, 123456 × 10^6 + 42 = 123456000042,
        // which fits NUMBER(15) and differs from row to row.
        param("BIG").AsLargeInt(static_cast<qint64>(random.bounded(1000000)) * 1000000 + id);
        param("NAME").AsString(words[static_cast<int>(random.bounded(6))] + QString::number(id));
        if (id % 7 == 0) {
            param("NOTE").SetNull(ftString);
        } else {
            QStringList note;
            for (int i = 0; i < 5; ++i)
                note << words[static_cast<int>(random.bounded(6))];
            param("NOTE").AsString(note.join(QLatin1Char(' ')));
        }
        param("PRICE").AsFloat(random.generateDouble() * 1000);
        // 0 to 99,999,999 hundredths, sent as a decimal string with two places, from 0.00 up to
        // 999999.99, within NUMBER(12,2).
        param("AMOUNT").AsDecimal(QString::number(random.bounded(100000000) / 100.0, 'f', 2));
        // Days stop at 28 so that every month gives a valid date.
        const QDateTime day(QDate(2024, 1 + static_cast<int>(random.bounded(12)), 1 + static_cast<int>(random.bounded(28))),
                            QTime(static_cast<int>(random.bounded(24)), static_cast<int>(random.bounded(60)),
                                  static_cast<int>(random.bounded(60))));
        param("DAY").AsDateTime(day);
        // Braces: the random parts are drawn in the order written.
        const TSQLTimeStamp created{2023,
                                    6,
                                    1 + static_cast<int>(random.bounded(28)),
                                    12,
                                    static_cast<int>(random.bounded(60)),
                                    30,
                                    static_cast<std::uint32_t>(random.bounded(1000000)) * 1000};
        // The last member is a whole multiple of 1000 below 10^9.
        param("CREATED").AsTimeStamp(created);
        if (id % 5 == 0)
            param("UPDATED").SetNull(ftTimeStamp);
        else
            param("UPDATED").AsTimeStamp(created);
        block.push_back(insert.RowValues());
        // Sends a block at 1000 rows and also at the last row, so a final partial block is not
        // left unsent.
        if (block.size() == 1000 || id == rows) {
            insert.ExecRows(block, outcomes);
            for (const TDacRowOutcome &outcome : outcomes)
                if (!outcome.Error.isEmpty())
                    throw Exception(outcome.Error);
            block.clear();
        }
    }
    connection.Commit();
}

void WriteSession(const QString &file)
{
    // Keys go into the Load section, split at the first '=' into name and value.
    TMyIniFile session(file);
    const QStringList lines{QStringLiteral("ConvertType=TableToTable"), QStringLiteral("SourceType=Table"),
                            QStringLiteral("DestType=Table"), QStringLiteral("SourceSchema=SCOTT"),
                            QStringLiteral("SourceTable=T"), QStringLiteral("DestSchema=SCOTT"),
                            QStringLiteral("DestTable=T"), QStringLiteral("LoadType=Append"),
                            QStringLiteral("LoadRowsType=All")};
    for (const QString &line : lines)
        session.WriteString(QStringLiteral("Load"), line.section(QLatin1Char('='), 0, 0),
                            line.section(QLatin1Char('='), 1));
    // One logon per section, with the password saved so that the program under test can log on
    // without asking.
    for (const auto &[section, database] :
         {std::pair{QStringLiteral("SourceDB"), SourceDatabase}, std::pair{QStringLiteral("TargetDB"), TargetDatabase}}) {
        TOracleDBLogonOption logon;
        logon.Protocol = TOracleDBLogonOption::OCIConnect();
        logon.Database = database;
        logon.Username = QStringLiteral("scott");
        logon.Password = QStringLiteral("tiger");
        logon.SavePassword = true;
        logon.UseUnicode = QStringLiteral("True");
        logon.SaveToIni(session, section);
    }
    // Writes the file to disk; the entries are only held in memory until this call.
    session.UpdateFile();
}

// Both tables in key order, every value as the data layer reads it.
int Compare(int rows)
{
    std::unique_ptr<TDacConnection> source = Connect(SourceDatabase);
    std::unique_ptr<TDacConnection> target = Connect(TargetDatabase);
    TDacQuery left(source.get());
    TDacQuery right(target.get());
    for (TDacQuery *query : {&left, &right}) {
        // Both queries fetch 1000 rows at a time and read in ID order, so rows pair up by key.
        query->FetchRows = 1000;
        query->SetSQL(QStringLiteral("SELECT * FROM T ORDER BY ID"));
        query->Open();
    }
    int count = 0;
    int differing = 0;
    while (!left.Eof() && !right.Eof()) {
        // A row counts once however many of its fields differ. A field differs when its NULL flag,
        // its text or its bytes differ, compared by position in both tables.
        for (int i = 0; i < left.FieldCount(); ++i)
            if (left.Fields(i).IsNull() != right.Fields(i).IsNull() ||
                left.Fields(i).AsString() != right.Fields(i).AsString() ||
                left.Fields(i).AsBytes() != right.Fields(i).AsBytes()) {
                ++differing;
                break;
            }
        ++count;
        left.Next();
        right.Next();
    }
    // The walk stops when either side ends, so the row counts match only if both sides end
    // together.
    const bool sameLength = left.Eof() && right.Eof();
    std::printf("compared %d rows, %d differ%s\n", count, differing, sameLength ? "" : ", and the counts differ");
    // Exits 0 only when exactly ROWS rows were compared, none differ and both tables end together.
    return count == rows && differing == 0 && sameLength ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    try {
        const QString command = arguments.value(1);
        // The layout argument exists only in the five-argument form of prepare.
        const QString kind = arguments.size() == 5 ? arguments[4] : QString();
        const bool lobs = kind == QLatin1String("lobs");
        // "blob50" gives 50 × 1024 × 1024 = 52,428,800 bytes. A number that does not parse gives
        // 0, which then falls through to the usage message.
        const qsizetype blobBytes =
            kind.startsWith(QLatin1String("blob")) ? kind.mid(4).toLongLong() * 1024 * 1024 : 0;
        if (command == QLatin1String("prepare") && (arguments.size() == 4 || lobs || blobBytes > 0)) {
            const QString &columns = lobs ? LobColumns : blobBytes > 0 ? BlobColumns : Columns;
            std::unique_ptr<TDacConnection> source = Connect(SourceDatabase);
            Recreate(*source, columns);
            if (lobs)
                FillLobs(*source, arguments[2].toInt());
            else if (blobBytes > 0)
                FillBlobs(*source, arguments[2].toInt(), blobBytes);
            else
                Fill(*source, arguments[2].toInt());
            // The target is connected only after the source is filled, and its T gets the same
            // column list.
            std::unique_ptr<TDacConnection> target = Connect(TargetDatabase);
            Recreate(*target, columns);
            WriteSession(arguments[3]);
            return 0;
        }
        if (command == QLatin1String("empty") && arguments.size() == 2) {
            std::unique_ptr<TDacConnection> target = Connect(TargetDatabase);
            target->ExecSQL(QStringLiteral("DELETE FROM T"));
            target->Commit();
            return 0;
        }
        if (command == QLatin1String("compare") && arguments.size() == 3)
            return Compare(arguments[2].toInt());
    } catch (const Exception &e) {
        // Any Exception from connecting, creating or filling ends with exit status 2.
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        return 2;
    }
    std::fprintf(stderr, "usage: oracle-bench prepare ROWS SESSION [lobs|blobMB] | empty | compare ROWS\n");
    return 2;
}
