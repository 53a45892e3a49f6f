/*
 * Turns a source table's definition into one the destination kind can create: Map reads the
 * columns through the source dictionary, renames the definition to the destination schema and
 * table, then runs fixed steps on that one TTableInfo. Defaults are simplified by the source
 * kind's rules while FieldTypes still hold source types; types are then mapped and adjusted, and
 * defaults are fixed by the destination's rules on the mapped types. Indexes on unindexable LOB
 * columns go, and sequence-drawn defaults go when the target is another database. Every step reads
 * the kind members that Map sets first.
 */
#include "database/UTableInfoMapper.h"

#include "database/UDBDictionary.h"
#include "database/UDBObjectFactory.h"
#include "database/UDBUtil.h"
#include "database/UTableInfo.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UStringUtil.h"
#include "platform/dac/UDacConnection.h"

#include <QRegularExpression>

namespace {
void LogDebug(const QString &message)
{
    TLog::Global()->Debug(message);
}

// Two connections to one database: the same server by the same address. A database reached
// under two names counts as two, which costs a default, never a table that cannot be made.
bool SameDatabase(const TDacConnection *source, const TDacConnection *target)
{
    // A missing connection, or one object on both sides, counts as the same database, so the
    // caller keeps the sequence defaults.
    if (source == nullptr || target == nullptr || source == target)
        return true;
    // Each text is compared trimmed and without case, so "Orcl " matches "ORCL"; the port must be
    // equal.
    const auto same = [](const QString &left, const QString &right) {
        return left.trimmed().compare(right.trimmed(), Qt::CaseInsensitive) == 0;
    };
    return same(source->ProviderName, target->ProviderName) && same(source->Server, target->Server) &&
           source->Port == target->Port && same(source->Database, target->Database);
}

QString WithoutSurroundingDoubleQuotes(const QString &text)
{
    // Only a pair of quotes at both ends goes: "5" in double quotes gives 5, while a single double
    // quote is kept by the size check.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}
} // namespace

std::unique_ptr<TTableInfo> TTableInfoMapper::Map(const QString &sourceKindName, const QString &sourceSchema,
                                                  const QString &sourceTable, const QString &destKindName,
                                                  const QString &destSchema, const QString &destTable)
{
    if (SourceDBObject == nullptr)
        throw Exception(QStringLiteral("TTableInfoMapper.Map: there is no source database"));
    return Map(*SourceDBObject->GetDBDictionary(), sourceKindName, sourceSchema, sourceTable, destKindName,
               destSchema, destTable);
}

std::unique_ptr<TTableInfo> TTableInfoMapper::Map(TDBDictionary &sourceDictionary,
                                                  const QString &sourceKindName, const QString &sourceSchema,
                                                  const QString &sourceTable, const QString &destKindName,
                                                  const QString &destSchema, const QString &destTable)
{
    LogDebug(QStringLiteral("TTableInfoMapper.Map: ") + sourceKindName + QLatin1Char(' ') + sourceSchema +
             QLatin1Char('.') + sourceTable + QStringLiteral(" to ") + destKindName + QLatin1Char(' ') +
             destSchema + QLatin1Char('.') + destTable);
    // These four members drive every later step, so the private steps mean something only inside a
    // Map call; the kind words are compared with lower-case names such as "mysql" and "db2".
    m_sourceKindName = sourceKindName;
    m_destKindName = destKindName;
    m_sourceKind = TDBFieldTypeMap::KindWord(sourceKindName);
    m_destKind = TDBFieldTypeMap::KindWord(destKindName);

    std::unique_ptr<TTableInfo> info = sourceDictionary.GetTableInfo(sourceSchema, sourceTable);
    // A synonym, a storage segment or a name that is not there has no columns in the catalog;
    // the server's refusal of a table without columns would not say so.
    if (info->FieldNames.Count() == 0)
        throw Exception(QStringLiteral("%1 holds no table %2 to take its columns from")
                            .arg(sourceSchema.isEmpty() ? QStringLiteral("the source database")
                                                        : QStringLiteral("the schema ") + sourceSchema,
                                 sourceTable));
    // From here on the definition names the destination table, while its columns, types and
    // defaults are still the source's.
    info->Schema = destSchema;
    info->TableName = destTable;
    // Order matters: the source rules test source type names such as mysql bit or sqlite boolean,
    // so they run before MapFieldTypes rewrites FieldTypes; the destination rules and the LOB test
    // read mapped types, so they run after it.
    ConvertDefaultValuesBySourceDBType(*info);
    MapFieldTypes(*info);
    AdjustNumericTypes(*info);
    ConvertDefaultValuesByDestDBType(*info);
    RemoveLobKeys(*info);
    RemoveForeignSequenceDefaults(*info, sourceDictionary, sourceSchema, sourceTable);
    // Within one kind the catalog's default expressions are valid as they stand: turning
    // them into plain values would make USER or sysdate a text and break quoted literals.
    info->DefaultsAreExpressions = !KindsDiffer();
    return info;
}

QString TTableInfoMapper::SimplifyDefaultValue(const QString &value)
{
    QString result = value;
    // Takes the text inside the first parentheses when no "()" occurs: nextval('t_seq'::regclass)
    // gives 't_seq'::regclass, and (('abc')) gives ('abc'.
    if (result.contains(QLatin1Char('(')) && result.contains(QLatin1Char(')')) &&
        !result.contains(QStringLiteral("()"))) {
        const qsizetype open = result.indexOf(QLatin1Char('('));
        const qsizetype close = result.indexOf(QLatin1Char(')'), open + 1);
        if (close >= 0)
            result = result.mid(open + 1, close - open - 1);
    }
    // A parenthesis still left loses everything up to it: ('abc' becomes 'abc'.
    if (result.contains(QLatin1Char('(')))
        result = result.mid(result.indexOf(QLatin1Char('(')) + 1);
    // A cast keeps the text before "::" ('x'::text gives 'x'), but text naming seq, such as
    // 't_seq'::regclass, empties the default.
    if (result.contains(QStringLiteral("::")))
        result = result.contains(QStringLiteral("seq")) ? QString()
                                                        : result.left(result.indexOf(QStringLiteral("::")));
    // Only the national-literal prefix goes: an N inside the value ('N', 'OPEN') is data.
    if (result.startsWith(QStringLiteral("N'")))
        result = result.mid(1);
    // A quoted value loses one quote level; a lone quote is kept by the size check.
    if (result.size() > 1 && result.startsWith(QLatin1Char('\'')))
        result = UStringUtil::RemoveQuoteLevel(result, QLatin1Char('\''));
    LogDebug(QStringLiteral("TTableInfoMapper.SimplifyDefaultValue: ") + value + QStringLiteral(" => ") +
             result);
    return result;
}

void TTableInfoMapper::ConvertDefaultValuesBySourceDBType(TTableInfo &info) const
{
    if (!KindsDiffer())
        return;
    TStringList &defaults = info.DefaultValues;
    // Walking from the end keeps the unvisited indexes valid should an entry go away when its
    // value is set empty.
    for (int i = defaults.Count() - 1; i >= 0; --i) {
        const QString column = defaults.Names(i);
        const QString asRead = defaults.ValueFromIndex(i);
        const QString type = info.FieldTypes.Values(column);
        QString value = SimplifyDefaultValue(asRead);
        // Most of these rules read the default as read, not simplified: a mysql bit default b'1'
        // gives 1; a sqlite boolean 'true' has a t and gives 1 while 'false' gives 0; a postgres
        // integer default naming a sequence is cleared. A mysql integer keeps its simplified value
        // without surrounding double quotes.
        if (m_sourceKind == QStringLiteral("mysql") && type == QStringLiteral("bit"))
            value = asRead.contains(QLatin1Char('1')) ? QStringLiteral("1") : QStringLiteral("0");
        else if (m_sourceKind == QStringLiteral("mysql") && type.contains(QStringLiteral("int")))
            value = WithoutSurroundingDoubleQuotes(value);
        else if (m_sourceKind == QStringLiteral("postgres") && type.contains(QStringLiteral("int")) &&
                 asRead.contains(QStringLiteral("seq")))
            value.clear();
        else if (m_sourceKind == QStringLiteral("sqlite") && type == QStringLiteral("boolean"))
            value = asRead.toLower().contains(QLatin1Char('t')) ? QStringLiteral("1") : QStringLiteral("0");
        if (value != asRead)
            LogDebug(QStringLiteral("TTableInfoMapper.ConvertDefaultValuesBySourceDBType: ") + asRead +
                     QStringLiteral(" => ") + value);
        defaults.SetValueFromIndex(i, value);
    }
}

void TTableInfoMapper::MapFieldTypes(TTableInfo &info)
{
    // The type map converts the whole column=type list at once from the source kind to the
    // destination kind, and its result replaces the entries of FieldTypes.
    m_typeMap.SetSourceDBType(m_sourceKindName);
    m_typeMap.SetDestDBType(m_destKindName);
    const TStringList mapped = m_typeMap.ConvertTypes(info.FieldTypes);
    info.FieldTypes.Clear();
    info.FieldTypes.AddStrings(mapped);
}

void TTableInfoMapper::AdjustNumericTypes(TTableInfo &info) const
{
    if (!KindsDiffer())
        return;
    for (const QString &column : info.FieldNames) {
        QString type = info.FieldTypes.Values(column);
        // For db2 a decimal of precision 32 or more becomes double: decimal(38,10) yields
        // precision 38 and becomes double, while decimal(31,2) stays.
        if (m_destKind == QStringLiteral("db2") && type.contains(QStringLiteral("decimal("))) {
            const QString precision =
                UStringUtil::Trim(UStringUtil::TextBetween(type, QStringLiteral("("), QStringLiteral(",")));
            if (precision.toInt() >= 32)
                type = QStringLiteral("double");
        }
        if (info.IsAutoInc(column) && type == QStringLiteral("numeric(18,0)"))
            type = QStringLiteral("bigint");
        info.FieldTypes.SetValues(column, type);
    }
}

void TTableInfoMapper::ConvertDefaultValuesByDestDBType(TTableInfo &info) const
{
    if (!KindsDiffer())
        return;
    TStringList &defaults = info.DefaultValues;
    for (int i = defaults.Count() - 1; i >= 0; --i) {
        const QString column = defaults.Names(i);
        const QString old = defaults.ValueFromIndex(i);
        const QString type = info.FieldTypes.Values(column);
        QString value = old;
        if (m_destKind == QStringLiteral("mysql") &&
            (type.contains(QStringLiteral("text")) || type == QStringLiteral("datetime")))
            value.clear();
        else if (m_destKind == QStringLiteral("mssql") && info.IsPrimaryKey(column))
            value.clear();
        // A literal null default becomes 0 on an integer type and is dropped otherwise: NULL on
        // int gives 0, null on varchar(20) gives nothing.
        if (value.compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0)
            value = type.contains(QStringLiteral("int")) ? QStringLiteral("0") : QString();
        if (value != old)
            LogDebug(QStringLiteral("TTableInfoMapper.ConvertDefaultValuesByDestDBType: ") + old +
                     QStringLiteral(" => ") + value);
        defaults.SetValueFromIndex(i, value);
    }
    // For mysql, a table with two or more timestamp columns loses the defaults of all of them; a
    // single timestamp column keeps its default.
    if (m_destKind == QStringLiteral("mysql")) {
        QStringList timestamps;
        for (const QString &column : info.FieldNames)
            if (info.FieldTypes.Values(column) == QStringLiteral("timestamp"))
                timestamps.append(column);
        if (timestamps.size() > 1)
            for (const QString &column : timestamps)
                defaults.SetValues(column, QString());
    }
}

bool TTableInfoMapper::IsUnindexableLob(const QString &type) const
{
    // What counts as a LOB that cannot be keyed depends on the destination kind; kinds not listed
    // have none.
    if (m_destKind == QStringLiteral("oracle"))
        return type == QStringLiteral("blob") || type == QStringLiteral("clob") ||
               type == QStringLiteral("nclob");
    if (m_destKind == QStringLiteral("mssql"))
        return type.contains(QStringLiteral("(max)"), Qt::CaseInsensitive);
    if (m_destKind == QStringLiteral("mysql"))
        return type.contains(QStringLiteral("blob"), Qt::CaseInsensitive) ||
               type.contains(QStringLiteral("text"), Qt::CaseInsensitive);
    if (m_destKind == QStringLiteral("db2")) {
        // A db2 sized varchar of 1023 or more counts too: varchar(2000) is unindexable,
        // varchar(500) is not.
        if (UDBUtil::IsSizedVarchar(type) && TDBFieldTypeMap::GetSizeText(type).toInt() >= 1023)
            return true;
        static const QStringList lobs = {QStringLiteral("blob"), QStringLiteral("clob"),
                                         QStringLiteral("dbclob"), QStringLiteral("long varchar"),
                                         QStringLiteral("long vargraphic")};
        return lobs.contains(type);
    }
    return false;
}

void TTableInfoMapper::RemoveLobKeys(TTableInfo &info) const
{
    TStringList &indexes = info.IndexFields;
    // Each IndexFields value is looked up as one column name, so an index over A,B names no column
    // and stays; a one-column index on an unindexable LOB loses its type entry and itself, and the
    // column's primary-key entry is set to false.
    for (int i = indexes.Count() - 1; i >= 0; --i) {
        const QString indexName = indexes.Names(i);
        const QString column = indexes.ValueFromIndex(i);
        const int typeIndex = info.FieldTypes.IndexOfName(column);
        if (typeIndex < 0 || !IsUnindexableLob(info.FieldTypes.ValueFromIndex(typeIndex)))
            continue;
        info.IndexTypes.SetValues(indexName, QString());
        indexes.Delete(i);
        info.PrimaryKeyFields.SetValues(column, QStringLiteral("false"));
    }
    // Auto-increment columns are then marked as primary keys again, so one the loop above unmarked
    // still ends up keyed.
    for (const QString &column : info.FieldNames)
        if (info.IsAutoInc(column))
            info.PrimaryKeyFields.SetValues(column, QStringLiteral("-1"));
}

QString TTableInfoMapper::SequenceOfDefault(const QString &value)
{
    // [schema.]sequence.NEXTVAL or CURRVAL, each name plain or in double quotes.
    static const QRegularExpression reference(
        QStringLiteral(R"re(((?:(?:"[^"]+"|[A-Za-z][A-Za-z0-9_$#]*)\s*\.\s*){1,2})"?(?:NEXTVAL|CURRVAL)\b"?)re"),
        QRegularExpression::CaseInsensitiveOption);
    // Group 1 holds the one or two name parts, each with its trailing dot: "HR"."EMP_SEQ".NEXTVAL
    // captures "HR"."EMP_SEQ". and returns "HR"."EMP_SEQ"; emp_seq.nextval returns emp_seq; no
    // match returns empty.
    const QRegularExpressionMatch match = reference.match(value);
    if (!match.hasMatch())
        return QString();
    QString sequence = match.captured(1).trimmed();
    // Dropping the last character removes the dot before NEXTVAL, and the second trim removes any
    // spaces before that dot.
    sequence.chop(1);
    return sequence.trimmed();
}

// A sequence belongs to its database: a table made in another one cannot draw from it (the
// creation fails with ORA-02289 where no sequence of that name exists, and draws from an
// unrelated one where it does), so the default is left out and the log says so. Within one
// database the default is kept: sharing the sequence may be meant. An identity's sequence is
// its own and goes with the identity.
void TTableInfoMapper::RemoveForeignSequenceDefaults(TTableInfo &info, const TDBDictionary &sourceDictionary,
                                                     const QString &sourceSchema, const QString &sourceTable) const
{
    // The set target dictionary comes first, else the target object's; with no target, with kinds
    // that differ, or with one database on both sides, nothing is removed.
    const TDBDictionary *target = m_targetDictionary;
    if (target == nullptr && TargetDBObject != nullptr)
        target = TargetDBObject->GetDBDictionary();
    if (KindsDiffer() || target == nullptr || SameDatabase(sourceDictionary.Connection(), target->Connection()))
        return;
    TStringList &defaults = info.DefaultValues;
    for (int i = defaults.Count() - 1; i >= 0; --i) {
        const QString column = defaults.Names(i);
        const QString sequence = SequenceOfDefault(defaults.ValueFromIndex(i));
        if (sequence.isEmpty() || info.IsIdentity(column))
            continue;
        const QString line = QStringLiteral("Column ") + column + QStringLiteral(" of ") + sourceSchema +
                             QLatin1Char('.') + sourceTable + QStringLiteral(" draws its default from the sequence ") +
                             sequence + QStringLiteral(" of the source database: the table made in the target "
                                                       "database has no default for the column");
        // The line goes to the global log and to the cmdline logger, both at level 2, and the
        // entry is deleted, which is why the walk runs from the end.
        TLog::Global()->Log(2, line);
        TLog::GetLogger(QStringLiteral("cmdline"))->Log(2, line);
        defaults.Delete(i);
    }
}
