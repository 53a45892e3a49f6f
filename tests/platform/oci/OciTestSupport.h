#pragma once
// What the Oracle provider's tests share: running statements through the driver interface,
// and the scenarios that run alike against the test double and a real server.

#include "foundation/UException.h"
#include "foundation/UStringList.h"
#include "platform/dac/UDacDriver.h"
#include "platform/oci/OracleUniProvider.h"

#include <QRandomGenerator>
#include <QTest>
#include <limits>
#include <memory>
#include <vector>

namespace OciTest {

struct TResult
{
    std::vector<TDacColumnInfo> Columns;
    std::vector<std::vector<TDacValue>> Rows;
};

inline TDacBindValue Param(const QString &name, TFieldType type, const TDacValue &value)
{
    TDacBindValue param;
    param.Name = name;
    param.DataType = type;
    param.Value = value;
    return param;
}

inline std::unique_ptr<IDacDriverConnection> NewConnection()
{
    OracleUniProvider::RegisterProvider();
    return UDacProviders::CreateDriverConnection(QStringLiteral("Oracle"));
}

inline std::vector<QString> NamesOf(const std::vector<TDacBindValue> &params)
{
    std::vector<QString> names;
    for (const TDacBindValue &param : params)
        names.push_back(param.Name);
    return names;
}

inline qint64 Exec(IDacDriverConnection &connection, const QString &sql,
                   const std::vector<TDacBindValue> &params = {})
{
    std::unique_ptr<IDacDriverStatement> statement = connection.CreateStatement();
    statement->Prepare(sql, NamesOf(params));
    statement->Execute(params);
    return statement->RowsAffected();
}

inline TResult Query(IDacDriverConnection &connection, const QString &sql,
                     const std::vector<TDacBindValue> &params = {}, int fetchRows = 25)
{
    std::unique_ptr<IDacDriverStatement> statement = connection.CreateStatement();
    statement->Prepare(sql, NamesOf(params));
    TResult result;
    if (!statement->Execute(params))
        return result;
    result.Columns = statement->Columns();
    while (statement->Fetch(fetchRows, result.Rows)) {
    }
    statement->CloseCursor();
    return result;
}

inline QString ErrorOf(IDacDriverConnection &connection, const QString &sql)
{
    try {
        Exec(connection, sql);
    } catch (const EDatabaseError &error) {
        return error.Message();
    }
    return QString();
}

// Rows affected as text, or the server's message: one column of a rule table for DML and DDL.
inline QString Outcome(IDacDriverConnection &connection, const QString &sql)
{
    try {
        return QString::number(Exec(connection, sql));
    } catch (const EDatabaseError &error) {
        return error.Message();
    }
}

// The value of a one-row query of the expression as text, "<NULL>" for NULL, or the server's
// message.
inline QString Evaluate(IDacDriverConnection &connection, const QString &expression)
{
    try {
        const TResult result =
            Query(connection, QStringLiteral("SELECT ") + expression + QStringLiteral(" FROM DUAL"));
        if (result.Rows.empty())
            return QStringLiteral("<no row>");
        const TDacValue &value = result.Rows.front().front();
        return value.IsNull() ? QStringLiteral("<NULL>") : value.AsString();
    } catch (const EDatabaseError &error) {
        return error.Message();
    }
}

// Every row of the query, its values joined by "|" with NULL as nullText; or the server's
// message as the only row.
inline QStringList RowTexts(IDacDriverConnection &connection, const QString &sql,
                            const QString &nullText = QStringLiteral("<NULL>"))
{
    try {
        QStringList rows;
        for (const std::vector<TDacValue> &row : Query(connection, sql).Rows) {
            QStringList values;
            for (const TDacValue &value : row)
                values << (value.IsNull() ? nullText : value.AsString());
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    } catch (const EDatabaseError &error) {
        return {error.Message()};
    }
}

inline void DropIfExists(IDacDriverConnection &connection, const QString &table)
{
    try {
        Exec(connection, QStringLiteral("DROP TABLE ") + table);
    } catch (const EDatabaseError &) {
        // ORA-00942: there was none
    }
}

inline qint64 Count(IDacDriverConnection &connection, const QString &table)
{
    const TResult result = Query(connection, QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return result.Rows.empty() ? -1 : result.Rows.front().front().AsString().toLongLong();
}

inline QByteArray Bytes(int size, quint32 seed)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(seed);
    for (char &byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// One column of the typed round trip: its Oracle type, what is bound and what must come
// back, with the field type the provider must report.
struct TTypedColumn
{
    QString Name;
    QString OracleType;
    TFieldType BindType;
    TDacValue Bound;
    TFieldType FieldType;
    TDacValue Expected;
};

inline std::vector<TTypedColumn> TypedColumns()
{
    const TSQLTimeStamp stamp(2024, 1, 2, 3, 4, 5, 123456789);
    const TSQLTimeStampOffset zoned(1999, 12, 31, 23, 59, 59, 987654321, -3, -30);
    const TSQLTimeStampOffset region(2024, 3, 31, 3, 30, 0, 1, 2, 0, QStringLiteral("Europe/Berlin"));
    // The earlier reading of the hour a region repeats: only its offset names that instant,
    // so it arrives without the region.
    const TSQLTimeStampOffset earlier(2024, 10, 27, 2, 30, 0, 0, 2, 0, QStringLiteral("Europe/Berlin"));
    const TSQLTimeStampOffset later(2024, 10, 27, 2, 30, 0, 0, 1, 0, QStringLiteral("Europe/Berlin"));
    const QString unicode = QStringLiteral("Grüße, Ελληνικά, 日本語, 😀");
    // 300,000 bytes of three-byte characters: the pieces of the read end inside characters.
    const QString longText = QString(100000, QChar(0x65E5)) + QStringLiteral("😀");
    const QByteArray raw("\x00\x01\x7f\x80\xff", 5);
    const QByteArray megabyte = Bytes(1024 * 1024, 7);
    const qint64 int64Max = std::numeric_limits<qint64>::max();
    const QString decimal38 = QStringLiteral("1234567890123456789012345678.9012345678");
    return {
        {"N9", "NUMBER(9)", ftInteger, TDacValue::FromInteger(-123456789), ftInteger,
         TDacValue::FromInteger(-123456789)},
        {"N18", "NUMBER(18)", ftLargeint, TDacValue::FromInteger(999999999999999999LL), ftLargeint,
         TDacValue::FromInteger(999999999999999999LL)},
        {"I64", "NUMBER(19)", ftLargeint, TDacValue::FromInteger(int64Max), ftFMTBcd,
         TDacValue::FromDecimal(QString::number(int64Max))},
        {"D38", "NUMBER(38,10)", ftFMTBcd, TDacValue::FromDecimal(decimal38), ftFMTBcd,
         TDacValue::FromDecimal(decimal38)},
        {"DNEG", "NUMBER(10,4)", ftFMTBcd, TDacValue::FromDecimal(QStringLiteral("-0.5")), ftFMTBcd,
         TDacValue::FromDecimal(QStringLiteral("-0.5"))},
        {"FLT", "BINARY_DOUBLE", ftFloat, TDacValue::FromFloat(1.5e300), ftFloat,
         TDacValue::FromFloat(1.5e300)},
        {"TXT", "VARCHAR2(100)", ftString, TDacValue::FromString(unicode), ftString,
         TDacValue::FromString(unicode)},
        {"FIX", "CHAR(5)", ftFixedChar, TDacValue::FromString(QStringLiteral("ab")), ftFixedChar,
         TDacValue::FromString(QStringLiteral("ab   "))},
        {"DT", "DATE", ftDateTime, TDacValue::FromDateTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58))),
         ftDateTime, TDacValue::FromDateTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)))},
        {"TS", "TIMESTAMP(9)", ftTimeStamp, TDacValue::FromTimeStamp(stamp), ftTimeStamp,
         TDacValue::FromTimeStamp(stamp)},
        {"TSZ", "TIMESTAMP(9) WITH TIME ZONE", ftTimeStampOffset, TDacValue::FromTimeStampOffset(zoned),
         ftTimeStampOffset, TDacValue::FromTimeStampOffset(zoned)},
        {"TSZR", "TIMESTAMP(9) WITH TIME ZONE", ftTimeStampOffset, TDacValue::FromTimeStampOffset(region),
         ftTimeStampOffset, TDacValue::FromTimeStampOffset(region)},
        {"TSZE", "TIMESTAMP(9) WITH TIME ZONE", ftTimeStampOffset, TDacValue::FromTimeStampOffset(earlier),
         ftTimeStampOffset, TDacValue::FromTimeStampOffset(TSQLTimeStampOffset(TSQLTimeStamp(earlier), 2, 0))},
        {"TSZL", "TIMESTAMP(9) WITH TIME ZONE", ftTimeStampOffset, TDacValue::FromTimeStampOffset(later),
         ftTimeStampOffset, TDacValue::FromTimeStampOffset(later)},
        {"RAWC", "RAW(16)", ftVarBytes, TDacValue::FromBytes(raw), ftVarBytes, TDacValue::FromBytes(raw)},
        {"BIG", "BLOB", ftOraBlob, TDacValue::FromBytes(megabyte), ftOraBlob, TDacValue::FromBytes(megabyte)},
        {"DOC", "CLOB", ftOraClob, TDacValue::FromString(longText), ftOraClob,
         TDacValue::FromString(longText)},
    };
}

// Inserts one row of every typed column and one row of typed NULLs, reads both back and
// compares values and field types.
inline void RunTypedRoundTrip(IDacDriverConnection &connection, const QString &table)
{
    const std::vector<TTypedColumn> columns = TypedColumns();
    DropIfExists(connection, table);
    QStringList definitions{QStringLiteral("ID NUMBER(9) PRIMARY KEY")};
    QStringList names{QStringLiteral("ID")};
    QStringList placeholders{QStringLiteral(":ID")};
    for (const TTypedColumn &column : columns) {
        definitions.append(column.Name + QLatin1Char(' ') + column.OracleType);
        names.append(column.Name);
        placeholders.append(QLatin1Char(':') + column.Name);
    }
    Exec(connection,
         QStringLiteral("CREATE TABLE %1 (%2)").arg(table, definitions.join(QStringLiteral(", "))));
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
    std::vector<TDacBindValue> values{Param(QStringLiteral("ID"), ftInteger, TDacValue::FromInteger(1))};
    std::vector<TDacBindValue> nulls{Param(QStringLiteral("ID"), ftInteger, TDacValue::FromInteger(2))};
    for (const TTypedColumn &column : columns) {
        values.push_back(Param(column.Name, column.BindType, column.Bound));
        nulls.push_back(Param(column.Name, column.BindType, TDacValue::Null()));
    }
    QCOMPARE(Exec(connection, insert, values), 1);
    QCOMPARE(Exec(connection, insert, nulls), 1);

    const TResult result =
        Query(connection,
              QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(names.join(QStringLiteral(", ")), table));
    QCOMPARE(result.Rows.size(), std::size_t(2));
    QCOMPARE(result.Columns.size(), columns.size() + 1);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const TTypedColumn &column = columns[i];
        const TDacColumnInfo &info = result.Columns[i + 1];
        QCOMPARE(info.Name, column.Name);
        QVERIFY2(info.DataType == column.FieldType,
                 qPrintable(column.Name + QStringLiteral(": ") + FieldTypeName(info.DataType)));
        const TDacValue &value = result.Rows[0][i + 1];
        QVERIFY2(value == column.Expected,
                 qPrintable(column.Name + QStringLiteral(": got ") + value.AsString().left(80) +
                            QStringLiteral(", expected ") + column.Expected.AsString().left(80)));
        QVERIFY2(result.Rows[1][i + 1].IsNull(), qPrintable(column.Name + QStringLiteral(" is not NULL")));
    }
}

// LONG and LONG RAW arrive through the dynamic define in chunks; two rows in one fetch.
inline void RunLongRoundTrip(IDacDriverConnection &connection, const QString &textTable,
                             const QString &bytesTable)
{
    DropIfExists(connection, textTable);
    DropIfExists(connection, bytesTable);
    Exec(connection, QStringLiteral("CREATE TABLE %1 (ID NUMBER(9), BODY LONG)").arg(textTable));
    Exec(connection, QStringLiteral("CREATE TABLE %1 (ID NUMBER(9), BODY LONG RAW)").arg(bytesTable));
    const QString text = QString(200000, QLatin1Char('x')) + QStringLiteral("äöü");
    const QByteArray bytes = Bytes(150000, 11);
    for (int id = 1; id <= 2; ++id) {
        Exec(connection, QStringLiteral("INSERT INTO %1 (ID, BODY) VALUES (:ID, :BODY)").arg(textTable),
             {Param(QStringLiteral("ID"), ftInteger, TDacValue::FromInteger(id)),
              Param(QStringLiteral("BODY"), ftMemo, TDacValue::FromString(text + QString::number(id)))});
        Exec(connection, QStringLiteral("INSERT INTO %1 (ID, BODY) VALUES (:ID, :BODY)").arg(bytesTable),
             {Param(QStringLiteral("ID"), ftInteger, TDacValue::FromInteger(id)),
              Param(QStringLiteral("BODY"), ftBlob, TDacValue::FromBytes(bytes + QByteArray::number(id)))});
    }
    const TResult texts =
        Query(connection, QStringLiteral("SELECT ID, BODY FROM %1 ORDER BY ID").arg(textTable));
    QCOMPARE(texts.Rows.size(), std::size_t(2));
    QCOMPARE(texts.Columns[1].DataType, ftMemo);
    QCOMPARE(texts.Rows[0][1].AsString(), text + QStringLiteral("1"));
    QCOMPARE(texts.Rows[1][1].AsString(), text + QStringLiteral("2"));
    const TResult raws =
        Query(connection, QStringLiteral("SELECT ID, BODY FROM %1 ORDER BY ID").arg(bytesTable));
    QCOMPARE(raws.Rows.size(), std::size_t(2));
    QCOMPARE(raws.Columns[1].DataType, ftBlob);
    QCOMPARE(raws.Rows[0][1].AsBytes(), bytes + QByteArray("1"));
    QCOMPARE(raws.Rows[1][1].AsBytes(), bytes + QByteArray("2"));
}

} // namespace OciTest
