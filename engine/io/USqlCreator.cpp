#include "engine/io/USqlCreator.h"

#include "database/UDBHelper.h"
#include "database/UDBObjectFactory.h"
#include "database/UDBUtil.h"
#include "engine/io/UDataTypeUtil.h"
#include "engine/io/UTableStruct.h"
#include "foundation/UDataStructUtil.h"
#include "foundation/UDateFormatParser.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UStringUtil.h"

namespace {
const QString Null = QStringLiteral("null");
const QString ParamNameWord = QStringLiteral("ParamName");

// The "'&" pairs are written as "&" and line breaks as blanks, as the literal rules do.
QString CleanLiteralText(const QString &value)
{
    QString result = value;
    result.replace(QStringLiteral("'&"), QStringLiteral("&"));
    return result;
}
} // namespace

TSqlCreator::TSqlCreator()
    : ParamNames(std::make_unique<TStringList>()), DateColumns(std::make_unique<TStringList>()),
      NumericColumns(std::make_unique<TStringList>()), LobColumns(std::make_unique<TStringList>()),
      ValuePlaceholders(std::make_unique<TStringList>()),
      NumberParser(std::make_unique<TNumberFormatParser>()), NumericOverride(std::make_unique<TStringList>())
{}

TSqlCreator::~TSqlCreator() = default;

void TSqlCreator::SetTableStruct(TTableStruct *tableStruct)
{
    std::unique_ptr<TDBHelper> helper = TDBObjectFactory::CreateDBHelper(tableStruct->DBKind());
    m_tableStruct = tableStruct;
    m_dbHelper = std::move(helper);
    m_columns.clear();
}

void TSqlCreator::CheckTableStruct() const
{
    if (m_tableStruct == nullptr || m_dbHelper == nullptr)
        throw Exception(QStringLiteral("TSqlCreator: no target table structure is set"));
}

void TSqlCreator::SetNumericFields(const QHash<QString, TFieldType> &types)
{
    NumericOverride->Clear();
    for (auto it = types.cbegin(); it != types.cend(); ++it)
        if (UDBUtil::IsNumericFieldType(it.value()))
            NumericOverride->Add(it.key());
}

void TSqlCreator::ReadSourceSample(const TSampleRows &rows)
{
    CheckTableStruct();
    m_tableStruct->ReadSourceSampleForToFile(rows);
    DateColumns->Clear();
    for (int i = 0; i < m_tableStruct->DateFormats->Count(); ++i)
        DateColumns->Add(m_tableStruct->DateFormats->Names(i));
}

void TSqlCreator::Prepare()
{
    CheckTableStruct();
    const TTableStruct &table = *m_tableStruct;
    const TStringList &names = *table.FieldNames;
    table.DateParser()->ResetTranslationCache();

    ParamNames->Clear();
    for (const QString &name : names) {
        QString param = UDBUtil::MakeParamName(name);
        while (ParamNames->Contains(param))
            param = UDataStructUtil::MakeUniqueName(param, 30, 4);
        ParamNames->Add(param);
    }

    DateColumns->Clear();
    NumericColumns->Clear();
    LobColumns->Clear();
    HasBlobColumns = false;
    if (table.FieldTypes.isEmpty()) {
        for (int i = 0; i < table.DateFormats->Count(); ++i)
            DateColumns->Add(table.DateFormats->Names(i));
        NumericColumns->Assign(NumericOverride->IsEmpty() ? *table.NumericFields : *NumericOverride);
    } else {
        for (const QString &name : names) {
            const TFieldType type = table.FieldType(name);
            if (UDBUtil::IsDateTimeFieldType(type)) {
                DateColumns->Add(name);
            } else if (UDBUtil::IsNumericFieldType(type)) {
                NumericColumns->Add(name);
            } else if (UDBUtil::IsLobFieldType(type)) {
                LobColumns->Add(name);
                if (UDBUtil::IsBlobFieldType(type))
                    HasBlobColumns = true;
            }
        }
    }

    NumberFormats.assign(static_cast<std::size_t>(names.Count()), nfUndefined);

    ValuePlaceholders->Clear();
    m_columns.assign(static_cast<std::size_t>(names.Count()), TColumn());
    for (int i = 0; i < names.Count(); ++i) {
        TColumn &column = m_columns[static_cast<std::size_t>(i)];
        const QString &name = names[i];
        if (LobColumns->Contains(name))
            column.Kind = ckLob;
        else if (DateColumns->Contains(name))
            column.Kind = ckDate;
        else if (NumericColumns->Contains(name))
            column.Kind = ckNumeric;
        column.FieldType = table.FieldType(name);
        SetDateMask(column, table.DateFormats->Values(name));
        const int marker = table.NullIfValues->IndexOfName(name);
        column.HasNullMarker = marker >= 0;
        if (column.HasNullMarker)
            column.NullMarker = table.NullIfValues->ValueFromIndex(marker).toUpper();
        BuildExpression(i, column);
        ValuePlaceholders->Add(column.Expression);
    }
}

void TSqlCreator::BuildExpression(int index, TColumn &column) const
{
    const QString param = (*ParamNames)[index];
    const QString dbType = GetColumnDBType(index);
    if (column.Kind == ckDate) {
        column.Expression = DateExpression(index, param, column.ParamAt);
        column.DateBoundAsValue = column.ParamAt < 0 && m_dbHelper->UseStringToDateFunction();
    } else if (dbType.isEmpty()) {
        column.Expression = TSqlTemplate::Param(param);
    } else {
        column.Expression = column.Kind == ckLob ? m_dbHelper->GetLobParamExpr(param, dbType)
                                                 : m_dbHelper->GetParamExpr(param, dbType);
    }
    if (column.Kind != ckDate || column.ParamAt < 0)
        column.ParamAt = column.Expression.indexOf(TSqlTemplate::Param(param));
    column.ParamLength = TSqlTemplate::Param(param).size();
}

QString TSqlCreator::DateExpression(int index, const QString &paramName, qsizetype &paramAt) const
{
    paramAt = -1;
    const QString dbType = GetColumnDBType(index);
    const QString plain =
        dbType.isEmpty() ? TSqlTemplate::Param(paramName) : m_dbHelper->GetParamExpr(paramName, dbType);
    if (!m_dbHelper->UseStringToDateFunction())
        return plain;
    const TFieldType type = m_tableStruct->FieldTypes.isEmpty() ? ftDateTime : GetFieldType(index);
    const QString mask = m_tableStruct->DateParser()->GetConvertExpression(
        m_tableStruct->DateFormats->Values((*m_tableStruct->FieldNames)[index]), type);
    const QString trimmed = mask.trimmed();
    if (trimmed.isEmpty() || TTableStruct::IsAutoDetect(trimmed))
        return plain;
    const qsizetype word = mask.indexOf(ParamNameWord);
    if (word >= 0) {
        paramAt = word;
        return mask.left(word) + TSqlTemplate::Param(paramName) + mask.mid(word + ParamNameWord.size());
    }
    const QString function = m_dbHelper->GetStringToDateFunction(type) + QLatin1Char('(');
    paramAt = function.size();
    // The mask comes from the session file: it stays one literal whatever quotes it holds.
    return function + TSqlTemplate::Param(paramName) + QStringLiteral(",'") + m_dbHelper->QuoteString(mask) +
           QStringLiteral("')");
}

std::vector<QString> TSqlCreator::Placeholders() const
{
    const QStringList placeholders = ValuePlaceholders->ToQStringList();
    return std::vector<QString>(placeholders.begin(), placeholders.end());
}

TSqlTemplate TSqlCreator::InsertTemplate() const
{
    CheckTableStruct();
    return TSqlTemplate::Insert(*m_dbHelper, GetTableName(), *m_tableStruct->FieldNames, Placeholders());
}

QString TSqlCreator::ResolveUpdateKey() const
{
    const QString &key = m_tableStruct->UpdateKey;
    if (key.trimmed().isEmpty())
        throw Exception(QStringLiteral("No update key is set for ") + GetTableName() +
                        QStringLiteral(": load type ") + m_tableStruct->LoadType +
                        QStringLiteral(" needs the key column that finds the row"));
    const TStringList &names = *m_tableStruct->FieldNames;
    for (const QString &name : names)
        if (name.toUpper() == key.toUpper())
            return name;
    throw Exception(QStringLiteral("The update key ") + key + QStringLiteral(" is not a column written to ") +
                    GetTableName());
}

TSqlTemplate TSqlCreator::UpdateTemplate() const
{
    CheckTableStruct();
    return TSqlTemplate::Update(*m_dbHelper, GetTableName(), ResolveUpdateKey(), *m_tableStruct->FieldNames,
                                Placeholders());
}

TSqlTemplate TSqlCreator::UpsertTemplate() const
{
    CheckTableStruct();
    const QString key = ResolveUpdateKey();
    const TTableStruct &table = *m_tableStruct;
    return TSqlTemplate::Upsert(*m_dbHelper, table.SchemaName, table.TableName, GetTableName(), key,
                                *table.FieldNames, Placeholders());
}

TSqlTemplate TSqlCreator::GetWriteTemplate()
{
    Prepare();
    const QString loadType = GetLoadType().toLower();
    if (loadType == QLatin1String("update"))
        return UpdateTemplate();
    if (loadType == QLatin1String("upsert"))
        return UpsertTemplate();
    return InsertTemplate();
}

QString TSqlCreator::GetWriteSql()
{
    return GetWriteTemplate().Render();
}

QString TSqlCreator::GetInsertParamSql()
{
    Prepare();
    return TSqlTemplate::InsertWithParams(*m_dbHelper, GetTableName(), *m_tableStruct->FieldNames);
}

QString TSqlCreator::GetTruncateSql() const
{
    return QStringLiteral("truncate table ") + GetTableName();
}

QString TSqlCreator::GetDeleteSql() const
{
    return QStringLiteral("delete from ") + GetTableName();
}

QString TSqlCreator::GetTableName() const
{
    CheckTableStruct();
    return m_dbHelper->GetQualifiedName(m_tableStruct->SchemaName, m_tableStruct->TableName);
}

void TSqlCreator::RaiseColumnIndex(int index)
{
    throw EArgumentError(QStringLiteral("TSqlCreator: column index out of bounds (%1)").arg(index));
}

QString TSqlCreator::WithLiteral(const TColumn &column, const QString &literal) const
{
    if (column.ParamAt < 0)
        return literal;
    return column.Expression.left(column.ParamAt) + literal +
           column.Expression.mid(column.ParamAt + column.ParamLength);
}

QString TSqlCreator::SetParamValue(int index, const QString &value)
{
    const TColumn &column = Column(index);
    const bool marker = IsNullMarker(index, value);

    if (column.Kind == ckDate) {
        if (marker)
            return Null;
        const QString text =
            m_dbHelper->QuoteString(UStringUtil::LineBreaksToSpaces(CleanLiteralText(value)));
        const QString lower = text.trimmed().toLower();
        if (IsNullDate(lower))
            return Null;
        if (lower == m_dbHelper->GetNowFunction())
            return lower;
        const QString formatted = FormatDateValue(index, text);
        if (column.DateBoundAsValue) {
            const QString literal = m_dbHelper->GetDateTimeLiteral(formatted);
            if (!literal.isEmpty())
                return literal;
        }
        return WithLiteral(column, QLatin1Char('\'') + formatted + QLatin1Char('\''));
    }

    if (column.FieldType == ftBoolean) {
        if (value.isEmpty())
            return WithLiteral(column, Null);
        const QString number = ParseNumber(index, value, QStringLiteral("SQL"));
        bool ok = false;
        const qint64 truth = number.toLongLong(&ok);
        if (!ok)
            throw EConvertError(QLatin1Char('\'') + number +
                                QStringLiteral("' is not a valid integer value"));
        if (GetDBKind().toLower().contains(QLatin1String("postgres")))
            return WithLiteral(column, truth != 0 ? QStringLiteral("True") : QStringLiteral("False"));
        return WithLiteral(column, QString::number(truth));
    }

    if (column.Kind == ckNumeric)
        return WithLiteral(column, marker ? Null : NumberLiteral(index, value));

    if (marker || IsNullText(value))
        return WithLiteral(column, Null);
    return WithLiteral(column, QLatin1Char('\'') + m_dbHelper->QuoteString(CleanLiteralText(value)) +
                                   QLatin1Char('\''));
}

QString TSqlCreator::NullParamValue(int index) const
{
    const TColumn &column = Column(index);
    return column.Kind == ckDate ? Null : WithLiteral(column, Null);
}

QString TSqlCreator::NumberLiteral(int index, const QString &value)
{
    const QString text = UStringUtil::LineBreaksToSpaces(CleanLiteralText(value)).trimmed();
    static const QStringList nullTexts = {QStringLiteral("null"), QStringLiteral("n/a"),
                                          QStringLiteral("na"),   QStringLiteral("nan"),
                                          QStringLiteral("-"),    QStringLiteral("--")};
    if (text.isEmpty() || nullTexts.contains(text.toLower()))
        return Null;
    const QString number = ParseNumber(index, UnwrapNumberText(text), QStringLiteral("SQL"));
    // Written unquoted into the statement: anything but a number would be SQL of its own.
    if (!UDataTypeUtil::IsNumberText(number))
        throw EConvertError(QLatin1Char('\'') + value + QStringLiteral("' is not a valid number"));
    return number.trimmed();
}

QString TSqlCreator::UnwrapNumberText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith(QLatin1Char('(')) && trimmed.endsWith(QLatin1Char(')'))) {
        // Accounting writes a negative amount in parentheses.
        const QString inner = trimmed.mid(1, trimmed.size() - 2).trimmed();
        if (inner.startsWith(QLatin1Char('-')) || inner.startsWith(QLatin1Char('+')))
            throw EConvertError(QLatin1Char('\'') + text + QStringLiteral("' is not a valid number"));
        return QLatin1Char('-') + inner;
    }
    if (trimmed.contains(QLatin1Char('(')))
        return UStringUtil::TextBetween(trimmed, QStringLiteral("("), QStringLiteral(")"));
    return trimmed;
}

QString TSqlCreator::ParseNumber(int index, const QString &text, const QString &target)
{
    if (index < 0 || static_cast<std::size_t>(index) >= NumberFormats.size())
        throw EArgumentError(QStringLiteral("TSqlCreator: column index out of bounds (%1)").arg(index));
    TNumberFormat &format = NumberFormats[static_cast<std::size_t>(index)];
    if (format == nfUndefined) {
        format = NumberParser->DetectFormat(text);
        TLog::Global()->Debug(QStringLiteral("In TSqlCreator.ParseNumber, ") + GetFieldNames()[index] +
                              QStringLiteral(" => ") + NumberFormatName(format));
    }
    return NumberParser->Normalize(text, format, target);
}

QDateTime TSqlCreator::ParseDate(int index, const QString &text)
{
    CheckTableStruct();
    const QString name = GetFieldNames()[index];
    QString mask = m_tableStruct->DateFormats->Values(name);
    if (mask.isEmpty()) {
        mask = m_tableStruct->DateParser()->DetectFormat(text);
        m_tableStruct->DateFormats->SetValues(name, mask);
        if (static_cast<std::size_t>(index) < m_columns.size())
            SetDateMask(m_columns[static_cast<std::size_t>(index)], mask);
    }
    return m_tableStruct->DateParser()->ParseDateTime(text, mask);
}

QString TSqlCreator::GetParamName(int index) const
{
    return (*ParamNames)[index];
}

TFieldType TSqlCreator::GetFieldType(int index) const
{
    CheckTableStruct();
    return m_tableStruct->FieldType(GetFieldNames()[index]);
}

QString TSqlCreator::GetColumnDBType(int index) const
{
    CheckTableStruct();
    return m_tableStruct->FieldDBTypes->Values(GetFieldNames()[index]);
}

QString TSqlCreator::GetDBKind() const
{
    CheckTableStruct();
    return m_tableStruct->DBKind();
}

QString TSqlCreator::GetSchemaName() const
{
    CheckTableStruct();
    return m_tableStruct->SchemaName;
}

QString TSqlCreator::GetTargetTableName() const
{
    CheckTableStruct();
    return m_tableStruct->TableName;
}

const TStringList &TSqlCreator::GetFieldNames() const
{
    CheckTableStruct();
    return *m_tableStruct->FieldNames;
}

QString TSqlCreator::GetLoadType() const
{
    CheckTableStruct();
    return m_tableStruct->LoadType;
}

QString TSqlCreator::GetUpdateKey() const
{
    CheckTableStruct();
    return m_tableStruct->UpdateKey;
}

TDateFormatParser *TSqlCreator::GetDateParser() const
{
    CheckTableStruct();
    return m_tableStruct->DateParser();
}

bool TSqlCreator::IsNullMarker(const QString &name, const QString &value) const
{
    CheckTableStruct();
    const int index = m_tableStruct->NullIfValues->IndexOfName(name);
    return index >= 0 && value.toUpper() == m_tableStruct->NullIfValues->ValueFromIndex(index).toUpper();
}

bool TSqlCreator::IsNullMarker(int index, const QString &value) const
{
    const TColumn &column = Column(index);
    return column.HasNullMarker && value.toUpper() == column.NullMarker;
}

bool TSqlCreator::IsNullOrZeroDate(const QString &text)
{
    static const QStringList nullTexts = {QString(),
                                          QStringLiteral("-"),
                                          QStringLiteral("--"),
                                          QStringLiteral("null"),
                                          QStringLiteral("1899-12-31"),
                                          QStringLiteral("1899-12-31 00:00:00"),
                                          QStringLiteral("1900-01-01"),
                                          QStringLiteral("1900-01-01 00:00:00"),
                                          QStringLiteral("0000-00-00 00:00:00.0"),
                                          QStringLiteral("00-00-0000"),
                                          QStringLiteral("0/0/0 0:0:0.0")};
    return text.isEmpty() || nullTexts.contains(text) || text.toUpper() == QLatin1String("N/A");
}

bool TSqlCreator::IsNullDate(const QString &text) const
{
    if (!SourceIsDatabase)
        return IsNullOrZeroDate(text);
    return UDBUtil::IsEmptyDateText(text) || text == Null;
}

bool TSqlCreator::IsNullText(const QString &text) const
{
    return !SourceIsDatabase && UDBUtil::IsNullText(text);
}

bool TSqlCreator::IsNullText(QByteArrayView utf8) const
{
    return !SourceIsDatabase && UDBUtil::IsNullText(utf8);
}

bool TSqlCreator::HasColumnType(const QString &typeText) const
{
    CheckTableStruct();
    const TStringList &types = *m_tableStruct->FieldDBTypes;
    for (int i = 0; i < types.Count(); ++i)
        if (types.ValueFromIndex(i) == typeText)
            return true;
    return false;
}

QString TSqlCreator::FormatDateValue(const QString &name, const QString &value)
{
    CheckTableStruct();
    return m_tableStruct->DateParser()->PrepareValue(value, m_tableStruct->DateFormats->Values(name));
}

QString TSqlCreator::FormatDateValue(int index, const QString &value)
{
    const TColumn &column = Column(index);
    if (column.DateValuesKept)
        return value;
    return m_tableStruct->DateParser()->PrepareValue(value, column.DateMask);
}

void TSqlCreator::SetDateMask(TColumn &column, const QString &mask) const
{
    column.DateMask = mask;
    // Asked once per mask instead of once per value: every date cell of a copy passes here.
    column.DateValuesKept = m_tableStruct->DateParser()->KeepsValues(mask);
    column.FixedDateTextsKept = m_tableStruct->DateParser()->KeepsFixedTexts(mask);
}

void TSqlCreator::ClearDateFormats()
{
    CheckTableStruct();
    m_tableStruct->DateFormats->Clear();
    for (TColumn &column : m_columns)
        SetDateMask(column, QString());
}
