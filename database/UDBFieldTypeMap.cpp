/*
 * Converts column type texts written for one database kind into another kind's types. Each kind's
 * native names map into a shared set of common types (IntoCommon), and each common type maps out
 * to one native name per kind (OutOfCommon). Both tables are built once on first use and indexed
 * by the kind word's position in KindWordTexts. SetSourceDBType and SetDestDBType pick the tables
 * and the destination dialect before ConvertTypes. ConvertTypes either keeps the types, with small
 * per-kind fixes, when the two kinds match, or sends each type through ConvertType and then lets
 * the destination dialect adjust the whole list. SQL Server destinations of version 8 or older get
 * TEXT, NTEXT and IMAGE in place of the MAX types.
 */
#include "database/UDBFieldTypeMap.h"

#include "database/UDBHelper.h"
#include "database/UDBObjectFactory.h"
#include "database/UDBUtil.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UStringUtil.h"
#include "platform/dac/UDacConnection.h"

#include <QRegularExpression>
#include <array>

namespace {
// One native type name and the common type it reads as.
struct TTypePair
{
    const char *Native;
    const char *Common;
};

// Access names and their common types. A base name missing from any of these tables makes
// ConvertType use "other".
constexpr TTypePair AccessIntoCommon[] = {
    {"varchar", "nvarchar"}, {"longchar", "nclob"},      {"byte", "int"},          {"integer", "bigint"},
    {"counter", "bigint"},   {"real", "real"},           {"double", "double"},     {"numeric", "numeric"},
    {"currency", "money"},   {"guid", "varchar"},        {"datetime", "datetime"}, {"date", "date"},
    {"time", "time"},        {"timestamp", "timestamp"}, {"bit", "bit"},           {"longbinary", "blob"},
    {"binary", "raw"},
};

// GetBaseType keeps a "(max)" suffix on the base. That lets the unlimited types reach lob common
// types here instead of mapping like their sized namesakes.
constexpr TTypePair MsSqlIntoCommon[] = {
    {"bigint", "bigint"},
    {"binary", "raw"},
    {"bit", "bit"},
    {"char", "char"},
    {"date", "date"},
    {"datetime", "datetime"},
    {"decimal", "decimal"},
    {"float", "float"},
    {"image", "blob"},
    {"int", "int"},
    {"money", "money"},
    {"nchar", "nchar"},
    {"ntext", "nclob"},
    {"numeric", "numeric"},
    {"nvarchar", "nvarchar"},
    {"nvarchar(MAX)", "nclob"},
    {"real", "real"},
    {"smalldatetime", "datetime"},
    {"smallint", "int"},
    {"smallmoney", "money"},
    {"sql_variant", "other"},
    {"text", "clob"},
    {"timestamp", "varchar"},
    {"tinyint", "int"},
    {"uniqueidentifier", "varchar"},
    {"varbinary", "blob"},
    {"varbinary(MAX)", "blob"},
    {"varchar", "varchar"},
    {"varchar(MAX)", "clob"},
    {"xml", "xml"},
};

// Number maps to decimal here, but ConvertType sends a number with scale 0, or with empty
// precision and scale, to bigint before this table is used.
constexpr TTypePair OracleIntoCommon[] = {
    {"binary_double", "double"}, {"binary_float", "float"}, {"long", "clob"},
    {"long raw", "blob"},        {"blob", "blob"},          {"clob", "clob"},
    {"nclob", "nclob"},          {"char", "char"},          {"nchar", "nchar"},
    {"varchar2", "varchar"},     {"nvarchar2", "nvarchar"}, {"date", "datetime"},
    {"timestamp", "timestamp"},  {"number", "decimal"},     {"raw", "raw"},
};

// MySQL enum and set have no common equivalent, so they read as nvarchar and int.
constexpr TTypePair MySqlIntoCommon[] = {
    {"bigint", "bigint"},     {"binary", "raw"},
    {"bit", "bit"},           {"blob", "blob"},
    {"bool", "bit"},          {"boolean", "bit"},
    {"char", "nchar"},        {"date", "date"},
    {"datetime", "datetime"}, {"decimal", "decimal"},
    {"double", "double"},     {"enum", "nvarchar"},
    {"float", "float"},       {"int", "int"},
    {"longblob", "blob"},     {"longtext", "nclob"},
    {"mediumblob", "blob"},   {"mediumint", "int"},
    {"mediumtext", "nclob"},  {"numeric", "numeric"},
    {"real", "real"},         {"set", "int"},
    {"smallint", "int"},      {"text", "nclob"},
    {"time", "time"},         {"timestamp", "timestamp"},
    {"tinyblob", "blob"},     {"tinyint", "int"},
    {"tinytext", "nclob"},    {"varbinary", "raw"},
    {"varchar", "nvarchar"},  {"year", "int"},
};

// DB2 graphic types are double-byte character types, so they read as the n-types.
constexpr TTypePair Db2IntoCommon[] = {
    {"smallint", "int"},        {"integer", "int"},        {"bigint", "bigint"},
    {"decimal", "decimal"},     {"real", "real"},          {"double", "double"},
    {"character", "char"},      {"varchar", "varchar"},    {"graphic", "nvarchar"},
    {"vargraphic", "nvarchar"}, {"date", "date"},          {"time", "time"},
    {"timestamp", "timestamp"}, {"blob", "blob"},          {"clob", "clob"},
    {"dbclob", "nclob"},        {"long varchar", "nclob"}, {"long vargraphic", "nclob"},
};

// GetBaseType cuts only at the first parenthesis, so multi-word names such as "timestamp with time
// zone" match whole.
constexpr TTypePair PostgresIntoCommon[] = {
    {"smallint", "int"},
    {"integer", "int"},
    {"bigint", "bigint"},
    {"serial", "int"},
    {"bigserial", "bigint"},
    {"decimal", "decimal"},
    {"numeric", "numeric"},
    {"real", "real"},
    {"double", "double"},
    {"char", "nchar"},
    {"varchar", "nvarchar"},
    {"character varying", "nvarchar"},
    {"interval", "varchar"},
    {"date", "date"},
    {"time", "time"},
    {"timestamp", "timestamp"},
    {"timestamp without time zone", "timestamp"},
    {"timestamp with time zone", "timestamp"},
    {"boolean", "bit"},
    {"bit", "raw"},
    {"bit varying", "raw"},
    {"xml", "xml"},
    {"text", "clob"},
    {"bytea", "blob"},
    {"cidr", "varchar"},
    {"inet", "varchar"},
    {"macaddr", "varchar"},
};

// dbf files are read through the same type names as SQLite.
constexpr TTypePair SqliteIntoCommon[] = {
    {"integer", "bigint"},    {"int", "bigint"},      {"tinyint", "int"},     {"numeric", "numeric"},
    {"real", "real"},         {"float", "float"},     {"decimal", "decimal"}, {"nvarchar", "nvarchar"},
    {"nchar", "nchar"},       {"varchar", "varchar"}, {"char", "char"},       {"date", "date"},
    {"datetime", "datetime"}, {"text", "clob"},       {"ntext", "nclob"},     {"clob", "clob"},
    {"blob", "blob"},         {"boolean", "bit"},     {"bit", "bit"},
};

// Each kind's position in KindWordTexts is its index into both table arrays and into every
// TOutRow. Adding a kind means a new word, a new column in every row and a new Fill in Tables().
constexpr int KindCount = 8;
constexpr std::array<const char *, KindCount> KindWordTexts = {"access", "mssql",    "oracle", "mysql",
                                                               "db2",    "postgres", "sqlite", "dbf"};

// One common type with the native name each kind writes for it.
struct TOutRow
{
    const char *Common;
    std::array<const char *, KindCount> Native; // in the order of KindWordTexts
};

// clang-format off
constexpr TOutRow OutOfCommonRows[] = {
    //              access        mssql             oracle       mysql       db2          postgres     sqlite         dbf
    {"char",      {"varchar",    "char",           "char",      "char",     "character", "char",      "char",        "char"}},
    {"nchar",     {"varchar",    "nchar",          "nchar",     "char",     "character", "char",      "nchar",       "char"}},
    {"varchar",   {"varchar",    "varchar",        "varchar2",  "varchar",  "varchar",   "varchar",   "varchar",     "varchar"}},
    {"nvarchar",  {"varchar",    "nvarchar",       "nvarchar2", "nvarchar", "vargraphic", "varchar",  "nvarchar",    "varchar"}},
    {"blob",      {"longbinary", "varbinary(MAX)", "blob",      "longblob", "blob",      "bytea",     "blob",        "blob"}},
    {"clob",      {"longchar",   "varchar(MAX)",   "clob",      "longtext", "clob",      "text",      "clob",        "memo"}},
    {"nclob",     {"longchar",   "nvarchar(MAX)",  "nclob",     "longtext", "dbclob",    "text",      "ntext",       "memo"}},
    {"raw",       {"binary",     "binary",         "raw",       "binary",   "blob",      "bytea",     "bit varying", "blob"}},
    {"bigint",    {"integer",    "bigint",         "number",    "bigint",   "bigint",    "bigint",    "integer",     "integer"}},
    {"int",       {"integer",    "int",            "number",    "int",      "integer",   "bigint",    "integer",     "integer"}},
    {"bit",       {"bit",        "bit",            "number(1)", "boolean",  "smallint",  "boolean",   "boolean",     "logical"}},
    {"xml",       {"longchar",   "xml",            "nclob",     "longtext", "clob",      "xml",       "xml",         "memo"}},
    {"date",      {"date",       "datetime",       "date",      "date",     "date",      "date",      "date",        "date"}},
    {"time",      {"time",       "datetime",       "date",      "time",     "time",      "time",      "datetime",    "datetime"}},
    {"datetime",  {"datetime",   "datetime",       "date",      "datetime", "timestamp", "timestamp", "datetime",    "datetime"}},
    {"timestamp", {"timestamp",  "datetime",       "timestamp", "timestamp", "timestamp", "timestamp", "datetime",   "datetime"}},
    {"real",      {"real",       "real",           "number",    "real",     "real",      "real",      "real",        "double"}},
    {"double",    {"double",     "real",           "number",    "double",   "double",    "decimal",   "real",        "double"}},
    {"decimal",   {"numeric",    "decimal",        "number",    "decimal",  "decimal",   "decimal",   "numeric",     "numeric"}},
    {"float",     {"numeric",    "float",          "number",    "float",    "real",      "real",      "real",        "float"}},
    {"numeric",   {"numeric",    "numeric",        "number",    "numeric",  "decimal",   "numeric",   "numeric",     "numeric"}},
    {"money",     {"currency",   "money",          "number",    "decimal",  "decimal",   "decimal",   "numeric",     "currency"}},
    {"other",     {"varchar",    "varchar",        "varchar2",  "varchar",  "varchar",   "varchar",   "varchar",     "varchar"}},
};
// clang-format on

struct TTypeTables
{
    // IntoCommon[k] maps kind k's native names to common types.
    TStringList IntoCommon[KindCount];
    // OutOfCommon[k] maps common types to kind k's native names. For example, OutOfCommon[1]
    // (mssql) maps "clob" to "varchar(MAX)".
    TStringList OutOfCommon[KindCount];
};

// Copies the pairs into the list in array order, as native = common entries.
template <std::size_t N> void Fill(TStringList &list, const TTypePair (&pairs)[N])
{
    for (const TTypePair &pair : pairs)
        list.SetValues(QString::fromLatin1(pair.Native), QString::fromLatin1(pair.Common));
}

// Built once, on the first call, by the static initializer, which C++ runs thread-safely. The
// tables live for the whole program, so the pointers that IntoCommonTable and OutOfCommonTable
// hand out can be kept in the map.
const TTypeTables &Tables()
{
    static const TTypeTables tables = [] {
        TTypeTables result;
        Fill(result.IntoCommon[0], AccessIntoCommon);
        Fill(result.IntoCommon[1], MsSqlIntoCommon);
        Fill(result.IntoCommon[2], OracleIntoCommon);
        Fill(result.IntoCommon[3], MySqlIntoCommon);
        Fill(result.IntoCommon[4], Db2IntoCommon);
        Fill(result.IntoCommon[5], PostgresIntoCommon);
        Fill(result.IntoCommon[6], SqliteIntoCommon);
        // dbf, at index 7, reads through the SQLite table.
        Fill(result.IntoCommon[7], SqliteIntoCommon);
        for (const TOutRow &row : OutOfCommonRows)
            for (int kind = 0; kind < KindCount; ++kind)
                result.OutOfCommon[kind].SetValues(QString::fromLatin1(row.Common),
                                                   QString::fromLatin1(row.Native[kind]));
        return result;
    }();
    return tables;
}

// An exact, case-sensitive compare, so callers pass the lowercase word KindWord makes. An unknown
// word gives -1.
int KindIndex(const QString &kindWord)
{
    for (int kind = 0; kind < KindCount; ++kind)
        if (kindWord == QLatin1String(KindWordTexts[kind]))
            return kind;
    return -1;
}

// A function-local static shared by every map. An empty function means the version is read from
// the target connection.
TDBFieldTypeMap::TServerVersionSource &ServerVersionSource()
{
    static TDBFieldTypeMap::TServerVersionSource source;
    return source;
}

// Without a target object there is no version text, and GetSqlServerVersion then assumes 12.
std::optional<QString> TargetServerVersion()
{
    if (TargetDBObject == nullptr)
        return std::nullopt;
    return TargetDBObject->GetConnection()->ServerVersion();
}

// The whole number of a text, or nothing.
std::optional<int> ToInteger(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// For example, "15.0.2000" with '.' gives "15", and a text without the character comes back whole.
QString TextBeforeFirst(const QString &text, QChar character)
{
    const qsizetype hit = text.indexOf(character);
    return hit < 0 ? text : text.left(hit);
}

// Fixes Oracle types when copying Oracle to Oracle. "number(,)" becomes "number". "number(,0)"
// passes the check because mid(8, 1) is "0", and becomes "number(*,0)". Other texts, such as
// "number(10,2)", stay unchanged.
QString OracleSameKindType(const QString &type)
{
    if (type == QStringLiteral("number(,)"))
        return QStringLiteral("number");
    // The catalog gives an INTEGER as a number of scale 0 without precision; Oracle writes
    // that as the star precision.
    if (type.startsWith(QStringLiteral("number(,")) && type.endsWith(QLatin1Char(')')) &&
        ToInteger(type.mid(8, type.size() - 9)).has_value())
        return QStringLiteral("number(*,") + type.mid(8);
    return type;
}
} // namespace

TDBFieldTypeMap::TDBFieldTypeMap() = default;

TDBFieldTypeMap::~TDBFieldTypeMap() = default;

// Returns the kind words in table index order.
QStringList TDBFieldTypeMap::KindWords()
{
    QStringList words;
    for (const char *word : KindWordTexts)
        words.append(QString::fromLatin1(word));
    return words;
}

// A kind name becomes a table key only if GetDBType's lowercased result is one of KindWordTexts.
QString TDBFieldTypeMap::KindWord(const QString &kindName)
{
    return UDBUtil::GetDBType(kindName).toLower();
}

// Returns the common types in OutOfCommonRows order.
QStringList TDBFieldTypeMap::CommonTypes()
{
    QStringList types;
    for (const TOutRow &row : OutOfCommonRows)
        types.append(QString::fromLatin1(row.Common));
    return types;
}

// Returns nullptr for an unknown kind word. Otherwise it points into the static tables.
const TStringList *TDBFieldTypeMap::IntoCommonTable(const QString &kindWord)
{
    const int kind = KindIndex(kindWord);
    return kind < 0 ? nullptr : &Tables().IntoCommon[kind];
}

const TStringList *TDBFieldTypeMap::OutOfCommonTable(const QString &kindWord)
{
    const int kind = KindIndex(kindWord);
    return kind < 0 ? nullptr : &Tables().OutOfCommon[kind];
}

// Keeps the display name for the log and the kind word for comparisons. An unknown kind leaves the
// table of an earlier call, or none, in place.
void TDBFieldTypeMap::SetSourceDBType(const QString &kindName)
{
    m_sourceKindName = kindName;
    m_sourceKind = KindWord(kindName);
    if (const TStringList *table = IntoCommonTable(m_sourceKind))
        m_intoCommon = table;
}

// Resetting first destroys the old helper before the factory makes the new one. If the factory
// throws, the map is left with no helper.
void TDBFieldTypeMap::SetDestDBType(const QString &kindName)
{
    m_destKindName = kindName;
    m_destKind = KindWord(kindName);
    if (const TStringList *table = OutOfCommonTable(m_destKind))
        m_outOfCommon = table;
    m_destHelper.reset();
    m_destHelper = TDBObjectFactory::CreateDBHelper(kindName);
}

TStringList TDBFieldTypeMap::ConvertTypes(const TStringList &sourceTypes)
{
    TStringList result;
    // Kinds are compared by their kind word: two spellings of one kind must not send the
    // types through the common types, which would cut sizes the kind itself allows.
    if (m_sourceKind == m_destKind) {
        // Same kind: the types are copied unchanged and only the per-kind fixes below are applied.
        result.Assign(sourceTypes);
        FixSameKindTypes(result);
        return result;
    }
    // Each column keeps its name, and its type is converted on its own.
    for (int i = 0; i < sourceTypes.Count(); ++i)
        result.SetValues(sourceTypes.Names(i), ConvertType(sourceTypes.ValueFromIndex(i)));
    // The destination dialect then gets the whole converted list to adjust.
    if (m_destHelper)
        m_destHelper->AdjustFieldTypes(result);
    return result;
}

void TDBFieldTypeMap::FixSameKindTypes(TStringList &types) const
{
    // Evaluated once per call, and only for an mssql destination. The && keeps other kinds from
    // looking up a server version at all.
    const bool oldSqlServer = m_destKind == QStringLiteral("mssql") && GetSqlServerVersion() <= 8;
    for (int i = types.Count() - 1; i >= 0; --i) {
        const QString type = types.ValueFromIndex(i);
        QString fixed = type;
        if (m_destKind == QStringLiteral("oracle")) {
            fixed = OracleSameKindType(type);
        } else if (m_destKind == QStringLiteral("postgres")) {
            // Postgres empty sizes: "numeric(,)" becomes "numeric", "character varying()" becomes
            // "character varying(255)", and "character" becomes "character(255)".
            if (type == QStringLiteral("numeric(,)"))
                fixed = QStringLiteral("numeric");
            else if (type == QStringLiteral("character varying()"))
                fixed = QStringLiteral("character varying(255)");
            else if (type == QStringLiteral("character"))
                fixed = QStringLiteral("character(255)");
        } else if (m_destKind == QStringLiteral("mysql")) {
            if (type.contains(QStringLiteral("enum")))
                fixed.replace(QStringLiteral("enum"), QStringLiteral("varchar"));
        } else if (oldSqlServer) {
            fixed = OldSqlServerType(type);
        }
        // Only entries that changed are written back.
        if (fixed != type)
            types.SetValueFromIndex(i, fixed);
    }
}

// Trims and lowercases, then cuts at the first parenthesis unless "(max)" appears. For example, "
// VARCHAR(50) " gives "varchar", "number(10,2)" gives "number", and "nvarchar(MAX)" gives
// "nvarchar(max)".
QString TDBFieldTypeMap::GetBaseType(const QString &typeText)
{
    const QString base = UStringUtil::Trim(typeText).toLower();
    if (base.contains(QLatin1Char('(')) && !base.contains(QStringLiteral("(max)")))
        return base.left(base.indexOf(QLatin1Char('(')));
    return base;
}

// Returns the text inside the first parentheses, such as "10,2" from "number(10,2)". A type
// without parentheses, or without a closing one, gives an empty text.
QString TDBFieldTypeMap::GetSizeText(const QString &typeText)
{
    const qsizetype open = typeText.indexOf(QLatin1Char('('));
    if (open < 0)
        return QString();
    const qsizetype close = typeText.indexOf(QLatin1Char(')'), open + 1);
    return close < 0 ? QString() : typeText.mid(open + 1, close - open - 1);
}

QString TDBFieldTypeMap::ConvertType(const QString &sourceType)
{
    // Until both kinds have been set to known kinds, every conversion gives an empty type.
    if (m_intoCommon == nullptr || m_outOfCommon == nullptr)
        return QString();

    const QString base = GetBaseType(sourceType);
    QString size;
    if (!base.isEmpty()) {
        // The size is everything after the base in the source text. For example, "varchar(50)"
        // gives the size "(50)".
        const qsizetype hit = sourceType.indexOf(base);
        if (hit >= 0)
            size = sourceType.mid(hit + base.size());
    }

    QString common;
    // An unknown base reads as "other", and its size is still appended to the destination type.
    if (m_intoCommon->IndexOfName(base) < 0) {
        common = QStringLiteral("other");
    } else if (m_sourceKind == QStringLiteral("postgres") && sourceType == QStringLiteral("numeric(,)")) {
        common = QStringLiteral("numeric");
        size.clear();
    } else if (m_sourceKind == QStringLiteral("mssql") && sourceType == QStringLiteral("decimal(18,0)")) {
        common = QStringLiteral("bigint");
        size.clear();
    } else if (m_sourceKind == QStringLiteral("sqlite") && sourceType.contains(QStringLiteral("varchar"))) {
        // A SQLite varchar of 256 or more becomes a clob. For example, "varchar(300)" gives "300",
        // so it becomes clob. A varchar without a size counts as 0 and maps normally.
        if (ToInteger(GetSizeText(size)).value_or(0) >= 256) {
            common = QStringLiteral("clob");
            size.clear();
        } else {
            common = m_intoCommon->Values(base);
        }
    } else if (m_sourceKind == QStringLiteral("oracle") && base == QStringLiteral("number") &&
               (size.contains(QStringLiteral(",0")) || size == QStringLiteral("(,)"))) {
        common = QStringLiteral("bigint");
        size.clear();
    } else if (m_sourceKind == QStringLiteral("oracle") && base == QStringLiteral("timestamp")) {
        common = m_intoCommon->Values(base);
        // Oracle timestamp drops its fractional precision, so "timestamp(6)" maps as plain
        // timestamp.
        size.clear();
    } else {
        common = m_intoCommon->Values(base);
    }

    // Falls back to the "other" row when the destination has no type for this common type.
    QString dest = m_outOfCommon->Values(common);
    if (dest.isEmpty())
        dest = m_outOfCommon->Values(QStringLiteral("other"));
    // An empty "(,)" size is dropped, and "(0)" becomes "(255)".
    if (size == QStringLiteral("(,)"))
        size.clear();
    else if (size == QStringLiteral("(0)"))
        size = QStringLiteral("(255)");
    // Only Oracle writes a length's semantics ("(10 char)"); other kinds get the number.
    if (m_destKind != QStringLiteral("oracle"))
        size.replace(QRegularExpression(QStringLiteral("\\s+(char|byte)\\s*\\)"),
                                        QRegularExpression::CaseInsensitiveOption),
                     QStringLiteral(")"));
    // The log records the type before any rewrite for old SQL Server versions.
    dest = AdjustTypeSize(UStringUtil::Trim(dest + size));
    TLog::Global()->Info(QStringLiteral("TDBFieldTypeMap.ConvertType: ") + m_sourceKindName +
                         QLatin1Char(' ') + sourceType + QStringLiteral(" => ") + m_destKindName +
                         QLatin1Char(' ') + dest);

    if (m_destKind == QStringLiteral("mssql")) {
        const int version = GetSqlServerVersion();
        if (version <= 8) {
            dest = OldSqlServerType(dest);
            TLog::Global()->Info(QStringLiteral("For SQL Server version : ") + QString::number(version) +
                                 QStringLiteral(" => ") + dest);
        }
    }
    return dest;
}

// Gives bare character types a length of 255. It then reads the length of a sized varchar, as
// judged by UDBUtil::IsSizedVarchar, and swaps types over each kind's limit for a lob type. MAX
// parses to length 0, so the limits never replace it.
QString TDBFieldTypeMap::AdjustTypeSize(const QString &destType) const
{
    static const QStringList unsized = {QStringLiteral("varchar"),  QStringLiteral("varchar2"),
                                        QStringLiteral("nvarchar"), QStringLiteral("nvarchar2"),
                                        QStringLiteral("char"),     QStringLiteral("nchar")};
    if (unsized.contains(destType))
        return destType + QStringLiteral("(255)");

    const bool sized = UDBUtil::IsSizedVarchar(destType);
    int length = 0;
    if (sized) {
        QString sizeText = UStringUtil::Trim(GetSizeText(destType));
        // Oracle's length semantics ("10 char", "10 byte") stand behind the number and stay.
        for (const QString &semantics : {QStringLiteral(" char"), QStringLiteral(" byte")})
            if (sizeText.endsWith(semantics, Qt::CaseInsensitive))
                sizeText = UStringUtil::Trim(sizeText.chopped(semantics.size()));
        const std::optional<int> number = ToInteger(sizeText);
        if (!number && sizeText.toUpper() != QStringLiteral("MAX"))
            return destType.left(destType.indexOf(QLatin1Char('('))) + QStringLiteral("(255)");
        length = number.value_or(0);
    }

    if (m_destKind == QStringLiteral("access")) {
        // Access drops any numeric precision and returns bare numeric.
        if (destType.contains(QStringLiteral("numeric")))
            return QStringLiteral("numeric");
        if (sized && length > 255)
            return QStringLiteral("longchar");
    } else if (m_destKind == QStringLiteral("db2")) {
        if (sized && length > 4000)
            return QStringLiteral("clob");
    } else if (m_destKind == QStringLiteral("mssql")) {
        // For example, "nvarchar(5000)" becomes "nvarchar(max)", because GetBaseType keeps the
        // base lowercase.
        if (sized && length > 4000)
            return GetBaseType(destType) + QStringLiteral("(MAX)");
    } else if (m_destKind == QStringLiteral("mysql")) {
        if (sized && length > 21845)
            return QStringLiteral("text");
    } else if (m_destKind == QStringLiteral("oracle")) {
        // For example, "varchar2(3000)" becomes clob, and "nvarchar2(3000)" becomes nclob.
        if (sized && length > 2000)
            return destType.contains(QStringLiteral("nvarchar2")) ? QStringLiteral("nclob")
                                                                  : QStringLiteral("clob");
    } else if (m_destKind == QStringLiteral("postgres")) {
        // Postgres bytea takes no size, so any size is dropped.
        if (destType.contains(QStringLiteral("bytea")))
            return QStringLiteral("bytea");
    }
    return destType;
}

// Compares case-insensitively and returns the uppercase lob names. Any other type comes back
// unchanged.
QString TDBFieldTypeMap::OldSqlServerType(const QString &type)
{
    if (type.compare(QStringLiteral("VARCHAR(MAX)"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("TEXT");
    if (type.compare(QStringLiteral("NVARCHAR(MAX)"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("NTEXT");
    if (type.compare(QStringLiteral("VARBINARY(MAX)"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("IMAGE");
    return type;
}

// Replaces the source for every map. An empty function restores reading from the target
// connection.
void TDBFieldTypeMap::SetServerVersionSource(TServerVersionSource source)
{
    ServerVersionSource() = std::move(source);
}

// Prefers the set source, then the target connection. With no version text it returns 12, which is
// above 8, so the MAX types stay.
int TDBFieldTypeMap::GetSqlServerVersion()
{
    const TServerVersionSource &source = ServerVersionSource();
    const std::optional<QString> versionText = source ? source() : TargetServerVersion();
    if (!versionText)
        return 12;
    return ParseSqlServerVersion(*versionText);
}

// Takes the text after the marker, or the whole text, trims it and parses the part before the
// first dot. For example, "Microsoft SQL Server 10.50.1600" gives 10, and "8.00.2039" gives 8. A
// text with no number there raises EConvertError.
int TDBFieldTypeMap::ParseSqlServerVersion(const QString &versionText)
{
    const QString marker = QStringLiteral("Microsoft SQL Server");
    const qsizetype hit = versionText.indexOf(marker);
    const QString after = hit < 0 ? versionText : versionText.mid(hit + marker.size());
    const std::optional<int> version = ToInteger(TextBeforeFirst(UStringUtil::Trim(after), QLatin1Char('.')));
    if (!version)
        throw EConvertError(QStringLiteral("TDBFieldTypeMap.GetSqlServerVersion: no version number in \"") +
                            versionText + QLatin1Char('"'));
    return *version;
}
