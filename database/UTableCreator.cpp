/*
 * Builds and runs the statements that create a table from a TTableInfo definition. Build turns the
 * definition into one create-table statement, index statements and statements to run after the
 * rows. CreateTable or CreateTableOnly then hand these to the SQL executor one at a time. Virtual
 * hooks let a per-kind subclass change the type text, the clauses, the name limits, the name case
 * and the table suffix. The type lists and the DB helper are filled once, by EnsurePrepared. The
 * Normalize and Check methods clean or vet names that a person or a catalog supplied.
 */
#include "database/UTableCreator.h"

#include "database/UDBHelper.h"
#include "database/UDBImportSettings.h"
#include "database/USqlExecutor.h"
#include "database/UTableInfo.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UStringUtil.h"

#include <QRandomGenerator>
#include <algorithm>

namespace {
const QString CrLf = QStringLiteral("\r\n");

// Draws past this many without a free name mean the names are exhausted, not unlucky.
constexpr int MaxIndexNameDraws = 1000;

// Removes every occurrence of each part from a copy of the text, in list order.
QString RemoveAll(QString text, const QStringList &parts)
{
    for (const QString &part : parts)
        text.remove(part);
    return text;
}

// Replaces the parts in list order, so each later part sees the text that the earlier replacements
// left.
QString ReplaceAll(QString text, const QStringList &parts, const QString &replacement)
{
    for (const QString &part : parts)
        text.replace(part, replacement);
    return text;
}
} // namespace

TTableCreator::TTableCreator()
    : m_quoteChars{QStringLiteral("\""), QStringLiteral("["), QStringLiteral("]")},
      m_removeChars{QStringLiteral("("), QStringLiteral(")"), QStringLiteral("'"), QStringLiteral("#"),
                    QStringLiteral("$")},
      m_separators{QStringLiteral(" "), QStringLiteral("\t"),    QStringLiteral("|"),
                   QStringLiteral("/"), QStringLiteral("."),     QStringLiteral(","),
                   QStringLiteral(";"), QStringLiteral(":"),     QStringLiteral("-"),
                   QStringLiteral("+"), QStringLiteral("<br/>"), QStringLiteral("<br>")},
      m_fullWidthParentheses{QString(QChar(0xFF08)), QString(QChar(0xFF09))},
      m_currentField(std::make_unique<TFieldInfo>())
{}

TTableCreator::~TTableCreator() = default;

// The flag is set before the fills, so a getter reached from a fill returns the lists as they are
// so far. A fill that raises leaves the object marked as prepared.
void TTableCreator::EnsurePrepared()
{
    if (m_prepared)
        return;
    m_prepared = true;
    FillDataTypes(m_dataTypes, m_defaultFieldType);
    FillNoKeyTypes(m_noKeyTypes);
    m_dbHelper = CreateDBHelper();
    m_textTypes.Clear();
    // The text types are the kind's own default type and its CLOB type, in lower case, taken
    // before any configured default replaces the default.
    m_textTypes.Add(m_defaultFieldType.toLower());
    m_textTypes.Add(m_dbHelper->GetClobTypeName().toLower());
    const QString configured = TDBImportSettings::DefaultFieldType();
    if (!configured.isEmpty())
        m_defaultFieldType = configured;
}

void TTableCreator::SetSqlExecutor(TSqlExecutor *executor)
{
    m_sqlExecutor = executor;
}

void TTableCreator::SetRandomSource(TRandomSource source)
{
    m_randomSource = std::move(source);
}

int TTableCreator::NextRandom()
{
    // Without a set source the result is 0 to 99, at most two digits, which is the room IndexName
    // leaves for the suffix.
    return m_randomSource ? m_randomSource() : QRandomGenerator::global()->bounded(100);
}

const TStringList &TTableCreator::GetDataTypes()
{
    EnsurePrepared();
    return m_dataTypes;
}

QString TTableCreator::GetDefaultFieldType()
{
    EnsurePrepared();
    return m_defaultFieldType;
}

const TStringList &TTableCreator::GetTextTypes()
{
    EnsurePrepared();
    return m_textTypes;
}

const TStringList &TTableCreator::GetNoKeyTypes()
{
    EnsurePrepared();
    return m_noKeyTypes;
}

bool TTableCreator::IsNoKeyType(const QString &type)
{
    return GetNoKeyTypes().IndexOf(type) >= 0;
}

TDBHelper &TTableCreator::DBHelper()
{
    EnsurePrepared();
    return *m_dbHelper;
}

void TTableCreator::BeforeExecute() {}

void TTableCreator::AfterExecute() {}

QString TTableCreator::GetTableName()
{
    return DBHelper().GetQualifiedName(m_tableInfo->Schema, m_tableInfo->TableName);
}

// The base writes the type text as it is; a kind's subclass may map it.
QString TTableCreator::GetColumnType(const QString &typeText)
{
    return typeText;
}

QString TTableCreator::GetTableSuffix()
{
    return QString();
}

// True means index names need be unique only within their table; when it is false, IndexName
// appends the table name.
bool TTableCreator::IndexNamesPerTable() const
{
    return true;
}

int TTableCreator::MaxTableNameLength() const
{
    return 255;
}

int TTableCreator::MaxFieldNameLength() const
{
    return 255;
}

QString TTableCreator::ApplyNameCase(const QString &name) const
{
    return name;
}

bool TTableCreator::SupportsAutoIncrement() const
{
    return false;
}

bool TTableCreator::SupportsDefaultValue() const
{
    return true;
}

bool TTableCreator::SupportsNotNull() const
{
    return true;
}

bool TTableCreator::SupportsIndexes() const
{
    return true;
}

QString TTableCreator::QuotedLiteral(const QString &value)
{
    return QLatin1Char('\'') + DBHelper().QuoteString(value) + QLatin1Char('\'');
}

// Nothing runs here: Build only fills the create-table statement and the index and after-rows
// statements, so it can serve as a preview.
void TTableCreator::Build()
{
    EnsurePrepared();
    if (m_tableInfo == nullptr)
        throw Exception(QStringLiteral("TTableCreator.Build: no table definition is set"));
    const TTableInfo &info = *m_tableInfo;

    // Key columns and single-column unique index columns are made not null. The caller's
    // definition stays as it is: building is also the preview of the statements.
    TStringList notNullColumns;
    notNullColumns.Assign(info.NotNullFields);
    for (int i = 0; i < info.PrimaryKeyFields.Count(); ++i)
        if (UBoolText::ReadCatalogFlag(info.PrimaryKeyFields.ValueFromIndex(i)))
            notNullColumns.SetValues(info.PrimaryKeyFields.Names(i), QStringLiteral("-1"));
    for (int i = 0; i < info.IndexFields.Count(); ++i) {
        const QString columns = info.IndexFields.ValueFromIndex(i);
        // Only a unique index over one column counts, because its value holds no comma. For
        // example, ux=code makes code not null, while ux2=a,b does not.
        if (info.IsUniqueIndex(info.IndexFields.Names(i)) && !columns.contains(QLatin1Char(',')))
            notNullColumns.SetValues(columns, QStringLiteral("-1"));
    }

    // Column names come first, because both later steps look columns up by them.
    BuildColumnNames();
    BuildCreateTable(notNullColumns);
    BuildIndexes();
}

void TTableCreator::BuildColumnNames()
{
    m_columnNames.Clear();
    m_sourceColumnNames.clear();
    const int maximum = MaxFieldNameLength();
    for (const QString &sourceName : m_tableInfo->FieldNames) {
        const QString name = sourceName.left(maximum);
        QString made = name;
        // The suffix grows past "_9", so the name is cut by as much as the suffix needs.
        for (int number = 2; m_columnNames.IndexOf(made) >= 0; ++number) {
            const QString suffix = QLatin1Char('_') + QString::number(number);
            made = name.size() + suffix.size() > maximum ? name.left(maximum - suffix.size()) + suffix
                                                         : name + suffix;
        }
        m_columnNames.Add(made);
        // The two lists stay parallel by index, so a source name finds its made name at the same
        // position.
        m_sourceColumnNames.append(sourceName);
    }
}

void TTableCreator::BuildCreateTable(const TStringList &notNullColumns)
{
    m_afterRowsSqls.Clear();
    const TTableInfo &info = *m_tableInfo;
    QString sql = QStringLiteral("create table ") + GetTableName() + QStringLiteral(" (") + CrLf;
    // The key's columns in the definition's key order, which need not be the column order.
    std::vector<std::pair<int, QString>> keyColumns;
    bool keyDeclaredInline = false;
    for (int i = 0; i < m_columnNames.Count(); ++i) {
        const QString &sourceName = m_sourceColumnNames.at(i);
        // The clause hooks called below take no arguments; the column they describe is the one
        // filled in here.
        TFieldInfo &field = *m_currentField;
        field.Name = m_columnNames[i];
        // The definition is keyed by source names, which can differ from the made names after
        // cutting or suffixing.
        field.DataType = info.FieldTypes.Values(sourceName);
        if (field.DataType.isEmpty())
            field.DataType = m_defaultFieldType;
        field.NotNull = UBoolText::ReadCatalogFlag(notNullColumns.Values(sourceName));
        field.PrimaryKey = info.IsPrimaryKey(sourceName);
        field.AutoIncrement = info.IsAutoInc(sourceName);
        field.DefaultValue = UStringUtil::Trim(info.DefaultValues.Values(sourceName));
        field.Identity = info.IdentityFields.Values(sourceName);
        field.VirtualExpression = UStringUtil::Trim(info.VirtualFields.Values(sourceName));
        field.Invisible = info.IsInvisible(sourceName);

        QString line = DBHelper().QuoteName(field.Name) + QLatin1Char(' ') + GetColumnType(field.DataType);
        const QString generated = GetGeneratedClause();
        const QString afterRows = GetAfterRowsSql();
        if (!afterRows.isEmpty())
            m_afterRowsSqls.Add(afterRows);
        line += generated;
        // A default is written only for a column that is neither an identity nor virtual. An
        // expression default is written as it stands, and any other default goes through the
        // kind's GetDefaultClause.
        if (!field.DefaultValue.isEmpty() && field.Identity.isEmpty() && field.VirtualExpression.isEmpty())
            line += info.DefaultsAreExpressions
                        ? QStringLiteral(" DEFAULT ") + field.DefaultValue + QLatin1Char(' ')
                        : GetDefaultClause();
        if (field.NotNull)
            line += QStringLiteral(" not null ");
        if (field.AutoIncrement) {
            const QString clause = GetAutoIncClause();
            // A kind whose auto-increment column is its key says so in the column itself.
            keyDeclaredInline = keyDeclaredInline || clause.toUpper().contains(QStringLiteral("PRIMARY KEY"));
            line += clause;
        }
        // Every column line ends with a comma. Either the key constraint follows it, or the else
        // branch removes the last one.
        sql += line + QLatin1Char(',') + CrLf;
        if (field.PrimaryKey)
            keyColumns.emplace_back(info.PrimaryKeyFields.IndexOfName(sourceName),
                                    DBHelper().QuoteName(field.Name));
    }

    std::stable_sort(keyColumns.begin(), keyColumns.end(),
                     [](const auto &left, const auto &right) { return left.first < right.first; });
    QStringList keyNames;
    for (const auto &column : keyColumns)
        keyNames.append(column.second);
    const QString keyList = keyNames.join(QLatin1Char(','));
    if (!keyList.isEmpty() && !keyDeclaredInline) {
        // Spaces are removed and "-" becomes "_" before normalizing. For example, table "a-b c"
        // gives "pk_a_bc".
        QString constraintName = QStringLiteral("pk_") + info.TableName;
        constraintName.remove(QLatin1Char(' '));
        constraintName.replace(QLatin1Char('-'), QLatin1Char('_'));
        sql += QStringLiteral("CONSTRAINT ") + DBHelper().QuoteDDLName(NormalizeObjectName(constraintName)) +
               QStringLiteral(" PRIMARY KEY(") + keyList + QLatin1Char(')');
    } else {
        // The trim drops the trailing CR LF, which leaves the last column's comma at the very end
        // to be chopped.
        sql = UStringUtil::Trim(sql);
        if (sql.endsWith(QLatin1Char(',')))
            sql.chop(1);
    }
    m_createTableSql = sql + CrLf + QLatin1Char(')') + GetTableSuffix();
}

QString TTableCreator::GetGeneratedClause()
{
    return QString();
}

QString TTableCreator::GetAfterRowsSql()
{
    return QString();
}

void TTableCreator::BuildIndexes()
{
    const TTableInfo &info = *m_tableInfo;
    m_indexSqls.Clear();
    TStringList madeNames;
    for (int i = 0; i < info.IndexFields.Count(); ++i) {
        const QString indexName = info.IndexFields.Names(i);
        const QString columns = info.IndexFields.ValueFromIndex(i);
        bool holdsKeyColumn = false;
        // An index that holds any key column is left out, whether or not it is unique.
        for (const QString &column : columns.split(QLatin1Char(',')))
            holdsKeyColumn = holdsKeyColumn || info.IsPrimaryKey(UStringUtil::Trim(column));
        if (holdsKeyColumn)
            continue;
        // Columns are looked up by their source names; IndexColumns maps them to the made names
        // afterwards.
        const QString missing = ColumnNotInTable(columns);
        if (!missing.isEmpty()) {
            // An expression or descending index names its hidden column (Oracle's SYS_NC...$)
            // in the catalog; the new table has only the plain columns, so the index cannot
            // be made and the table is made without it.
            const QString line = QStringLiteral("Index ") + indexName + QStringLiteral(" of ") +
                                 m_tableInfo->TableName + QStringLiteral(" is not created: its column ") +
                                 missing +
                                 QStringLiteral(" is not a column of the table (an expression or descending index)");
            TLog::Global()->Info(line);
            // The run's own log, which a command-line run writes to its log file.
            TLog::GetLogger(QStringLiteral("cmdline"))->Info(line);
            continue;
        }
        // madeNames holds only the names made in this build, so uniqueness is checked among this
        // table's indexes.
        const QString name = IndexName(indexName, madeNames);
        madeNames.Add(name);
        m_indexSqls.Add(QStringLiteral("create ") +
                        (info.IsUniqueIndex(indexName) ? QStringLiteral("unique ") : QString()) +
                        QStringLiteral("index ") + DBHelper().QuoteDDLName(name) + QStringLiteral(" on ") +
                        GetTableName() + QStringLiteral(" (") + IndexColumns(columns) + QLatin1Char(')'));
    }
    // Run with the indexes once the rows are in, so they come last.
    m_indexSqls.AddStrings(m_afterRowsSqls);
}

QString TTableCreator::IndexName(const QString &indexName, const TStringList &madeNames)
{
    const QString &tableName = m_tableInfo->TableName;
    QString name = indexName;
    // For example, with per-table names off, index "ix_date" on "orders" becomes "ix_date_orders";
    // "ix_orders" is kept as it is.
    if (!IndexNamesPerTable() && !name.endsWith(tableName, Qt::CaseInsensitive))
        name += QLatin1Char('_') + tableName;
    name.remove(QLatin1Char(' '));
    name = name.left(MaxFieldNameLength());
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    // Index names come from the source's catalog: whatever they hold, the name made of them
    // keeps only what the kind's name rules allow.
    name = NormalizeObjectName(name);
    // A name of three characters or fewer is returned even when it is taken, since cutting three
    // would leave no stem.
    if (name.size() <= 3 || madeNames.IndexOf(name) < 0)
        return name;
    // The last three characters make room for "_" and a number below 100, so the name
    // keeps within the length limit.
    const QString stem = name.left(name.size() - 3);
    for (int draw = 0; draw < MaxIndexNameDraws; ++draw) {
        // For example, a second "ix_a_orders" tries "ix_a_ord_" followed by a number from 0 to 99
        // until one is free.
        const QString candidate = stem + QLatin1Char('_') + QString::number(NextRandom());
        if (madeNames.IndexOf(candidate) < 0)
            return candidate;
    }
    throw Exception(QStringLiteral("TTableCreator.Build: can not make the index name ") + name +
                    QStringLiteral(" unique"));
}

QString TTableCreator::RenamedColumn(const QString &column) const
{
    // A column that is not among the source names is returned unchanged.
    const qsizetype index = m_sourceColumnNames.indexOf(column);
    return index < 0 ? column : m_columnNames[static_cast<int>(index)];
}

QString TTableCreator::ColumnNotInTable(const QString &columns) const
{
    // Returns the first trimmed column that is not a source column, or empty when every column is
    // one.
    for (const QString &column : columns.split(QLatin1Char(','))) {
        const QString name = UStringUtil::Trim(column);
        if (!m_sourceColumnNames.contains(name))
            return name;
    }
    return QString();
}

QString TTableCreator::IndexColumns(const QString &columns)
{
    QStringList quoted;
    for (const QString &column : columns.split(QLatin1Char(',')))
        quoted.append(DBHelper().QuoteName(RenamedColumn(UStringUtil::Trim(column))));
    return quoted.join(QLatin1Char(','));
}

bool TTableCreator::CreateTable()
{
    // Build runs again on every call, so changes to the definition since a preview are picked up.
    Build();
    if (m_sqlExecutor == nullptr)
        throw Exception(QStringLiteral("TTableCreator.CreateTable: no SQL executor is set"));
    BeforeExecute();
    // Indexes run only when the create returns true. When the create raises, the exception leaves
    // before AfterExecute is called.
    const bool created = m_sqlExecutor->ExecuteStatement(m_createTableSql);
    if (created)
        ExecuteIndexSql();
    AfterExecute();
    return created;
}

bool TTableCreator::CreateTableOnly()
{
    Build();
    if (m_sqlExecutor == nullptr)
        throw Exception(QStringLiteral("TTableCreator.CreateTableOnly: no SQL executor is set"));
    BeforeExecute();
    const bool created = m_sqlExecutor->ExecuteStatement(m_createTableSql);
    AfterExecute();
    return created;
}

bool TTableCreator::ExecuteIndexSql()
{
    if (m_sqlExecutor == nullptr)
        throw Exception(QStringLiteral("TTableCreator.ExecuteIndexSql: no SQL executor is set"));
    // Stops at the first index that answers false or raises; the indexes made before it stay. A
    // raise comes back wrapped with the failing statement's text.
    for (const QString &statement : m_indexSqls) {
        try {
            if (!m_sqlExecutor->ExecuteStatement(statement))
                return false;
        } catch (const Exception &e) {
            throw EDatabaseError(QStringLiteral("Index create failed: ") + statement + QStringLiteral(": ") +
                                 e.Message());
        }
    }
    return true;
}

QString TTableCreator::GetSqlText() const
{
    // Each statement is followed by CR LF only, with no terminator such as ";".
    QString text = m_createTableSql + CrLf;
    for (const QString &statement : m_indexSqls)
        text += statement + CrLf;
    return text;
}

QString TTableCreator::RemoveAndReplace(const QString &name, bool simplifyDots) const
{
    // For example, " [Order (Qty)]" loses its brackets and parentheses, becoming "Order Qty", and
    // then "Order_Qty". Dots are simplified before the separators run, because "." is itself a
    // separator.
    QString result = RemoveAll(RemoveAll(UStringUtil::Trim(name), m_quoteChars), m_removeChars);
    if (simplifyDots)
        result = SimplifyDottedName(result);
    return ReplaceAll(ReplaceAll(result, m_separators, QStringLiteral("_")), m_fullWidthParentheses,
                      QStringLiteral("_"));
}

QString TTableCreator::NormalizeTableName(const QString &name) const
{
    // The name is cut to the limit before the case hook runs, so the limit counts the cleaned
    // characters.
    return ApplyNameCase(RemoveAndReplace(name, false).left(MaxTableNameLength()));
}

QString TTableCreator::NormalizeObjectName(const QString &name) const
{
    return ApplyNameCase(RemoveAndReplace(name, false).left(MaxFieldNameLength()));
}

QString TTableCreator::NormalizeFieldName(const QString &name) const
{
    return ApplyNameCase(RemoveAndReplace(name, true).left(MaxFieldNameLength()));
}

QString TTableCreator::SimplifyDottedName(const QString &name)
{
    QString result = UStringUtil::Trim(name);
    TStringList parts;
    UStringUtil::Split(result, QLatin1Char('.'), parts);
    for (int i = 0; i + 1 < parts.Count(); ++i) {
        const QString &part = parts[i];
        const QString &next = parts[i + 1];
        // For example, "orders.order" becomes "order": the text up to and including "orders." is
        // dropped.
        if (part == next + QLatin1Char('s')) {
            // orders.order names the column order.
            const qsizetype hit = result.indexOf(part + QLatin1Char('.'));
            if (hit >= 0)
                result = result.mid(hit + part.size() + 1);
        } else if (part.contains(QLatin1Char('-')) &&
                   next.startsWith(part.mid(part.indexOf(QLatin1Char('-')) + 1))) {
            const qsizetype hit = result.indexOf(part);
            if (hit >= 0)
                result.replace(hit, part.size(), part.left(part.indexOf(QLatin1Char('-'))));
        }
    }
    return result;
}

QString TTableCreator::CheckName(const QString &what, const QString &name, int maximumLength) const
{
    // Length is checked first, and a name that is too long gets only that message.
    if (name.size() > maximumLength)
        return what + QStringLiteral(" length can not > ") + QString::number(maximumLength) +
               QLatin1Char('.');
    QString found;
    // Every remove character and separator the name contains is listed, each followed by a space.
    // Quote characters are not checked here.
    for (const QStringList *characters : {&m_removeChars, &m_separators})
        for (const QString &character : *characters)
            if (name.contains(character))
                found += character + QLatin1Char(' ');
    if (found.isEmpty())
        return QString();
    return what + QStringLiteral(" can not contain char \" ") + found + QStringLiteral(" \".");
}

QString TTableCreator::CheckTableName(const QString &name) const
{
    return CheckName(QStringLiteral("Table Name"), name, MaxTableNameLength());
}

QString TTableCreator::CheckFieldName(const QString &name) const
{
    return CheckName(QStringLiteral("Field Name"), name, MaxFieldNameLength());
}

QString TTableCreator::CheckIndexName(const QString &name) const
{
    return CheckName(QStringLiteral("Index Name"), name, MaxFieldNameLength());
}
