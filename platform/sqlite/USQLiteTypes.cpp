#include "platform/sqlite/USQLiteTypes.h"

#include <QList>
#include <QStringList>
#include <sqlite3.h>

namespace {
bool Has(const QString &text, const char *part) { return text.contains(QLatin1String(part)); }

// The declared type without "(...)", blanks simplified; the numbers inside go to numbers.
QString BaseType(const QString &declared, QList<int> &numbers)
{
    const qsizetype open = declared.indexOf(QLatin1Char('('));
    if (open < 0)
        return declared.simplified();
    const qsizetype close = declared.indexOf(QLatin1Char(')'), open);
    const QString inside = declared.mid(open + 1, close < 0 ? -1 : close - open - 1);
    for (const QString &part : inside.split(QLatin1Char(','))) {
        bool ok = false;
        const int number = part.trimmed().toInt(&ok);
        numbers.append(ok ? number : 0);
    }
    const QString after = close < 0 ? QString() : declared.mid(close + 1);
    return (declared.left(open) + QLatin1Char(' ') + after).simplified();
}

TFieldType TypeOf(const QString &base)
{
    const bool stamp = Has(base, "TIMESTAMP");
    if ((stamp || Has(base, "DATETIME")) && (Has(base, "ZONE") || Has(base, "TZ") || Has(base, "OFFSET")))
        return ftTimeStampOffset;
    if (stamp)
        return ftTimeStamp;
    if (Has(base, "DATETIME"))
        return ftDateTime;
    if (base.startsWith(QLatin1String("DATE")))
        return ftDate;
    if (base.startsWith(QLatin1String("TIME")))
        return ftTime;
    if (base.startsWith(QLatin1String("BOOL")))
        return ftBoolean;
    if (Has(base, "DECIMAL") || Has(base, "NUMERIC") || Has(base, "NUMBER"))
        return ftFMTBcd;
    if (Has(base, "INT") && !Has(base, "INTERVAL")) {
        if (base == QLatin1String("INTEGER") || Has(base, "BIGINT") || Has(base, "INT8") || Has(base, "BIG"))
            return ftLargeint;
        if (Has(base, "SMALLINT") || Has(base, "TINYINT") || Has(base, "INT2"))
            return ftSmallint;
        return ftInteger;
    }
    if (Has(base, "NCLOB"))
        return ftWideMemo;
    if (Has(base, "CLOB") || Has(base, "LONGTEXT") || Has(base, "MEDIUMTEXT"))
        return ftMemo;
    if (base.startsWith(QLatin1String("NCHAR")) || base.startsWith(QLatin1String("NVARCHAR"))
        || base.startsWith(QLatin1String("NTEXT")) || base.startsWith(QLatin1String("NATIONAL")))
        return ftWideString;
    if (Has(base, "CHAR") || Has(base, "TEXT") || Has(base, "STRING"))
        return ftString;
    if (Has(base, "BLOB"))
        return ftBlob;
    if (Has(base, "BINARY") || base.startsWith(QLatin1String("RAW")) || base == QLatin1String("BYTEA"))
        return ftVarBytes;
    if (Has(base, "REAL") || Has(base, "FLOA") || Has(base, "DOUB"))
        return ftFloat;
    return ftString;
}
} // namespace

TDacColumnInfo USQLiteTypes::ColumnInfo(const QString &name, const QString &declaredType)
{
    TDacColumnInfo info;
    info.Name = name;
    QList<int> numbers;
    info.NativeType = BaseType(declaredType.toUpper(), numbers);
    if (info.NativeType.isEmpty())
        return info;
    info.DataType = TypeOf(info.NativeType);
    switch (info.DataType) {
    case ftFMTBcd:
        info.Precision = numbers.value(0);
        info.Scale = numbers.value(1);
        break;
    case ftString:
    case ftWideString:
    case ftVarBytes:
        info.Size = numbers.value(0);
        break;
    default:
        break;
    }
    return info;
}

USQLiteTypes::TReadKind USQLiteTypes::ReadKindOf(TFieldType type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
        return rkInteger;
    case ftFloat:
        return rkFloat;
    case ftFMTBcd:
        return rkDecimal;
    case ftBoolean:
        return rkBoolean;
    case ftDate:
        return rkDate;
    case ftTime:
        return rkTime;
    case ftDateTime:
        return rkDateTime;
    case ftTimeStamp:
        return rkTimeStamp;
    case ftTimeStampOffset:
        return rkTimeStampOffset;
    case ftString:
    case ftWideString:
    case ftMemo:
    case ftWideMemo:
        return rkString;
    case ftBlob:
    case ftVarBytes:
        return rkBytes;
    default:
        return rkNatural;
    }
}

TFieldType USQLiteTypes::FieldTypeOfStorage(int storageClass)
{
    switch (storageClass) {
    case SQLITE_INTEGER:
        return ftLargeint;
    case SQLITE_FLOAT:
        return ftFloat;
    case SQLITE_BLOB:
        return ftBlob;
    default:
        return ftString;
    }
}
