#include "UDBWriteExecutor.h"

#include "UDBHelper.h"
#include "UDBObjectFactory.h"
#include "UDBUtil.h"
#include "UDacQuery.h"
#include "UException.h"
#include "ULog.h"
#include "ULogger.h"
#include "USqlCreator.h"
#include "UStringList.h"
#include "UStringUtil.h"

#include <QRegularExpression>
#include <limits>

namespace {
const QString CrLf = QStringLiteral("\r\n");

bool IsWholeNumber(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?\\d+$"));
    return pattern.match(text).hasMatch();
}

bool IsPlainDecimal(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return pattern.match(text).hasMatch();
}

// "True" or "False" in any case, or a number (not 0 is true); anything else is false.
bool TextToBool(const QString &text)
{
    const QString trimmed = UStringUtil::Trim(text);
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    return ok && number != 0.0;
}

// A binary value's text holds one byte per character; a text beyond that range did not
// come from bytes and is stored as UTF-8.
QByteArray BlobBytes(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return text.toUtf8();
    return text.toLatin1();
}

EConvertError NotANumber(const QString &text, const char *what)
{
    return EConvertError(QLatin1Char('\'') + text + QStringLiteral("' is not a valid ") +
                         QLatin1String(what));
}
} // namespace

TOneByOneExecutor::TOneByOneExecutor(TSqlCreator *sqlCreator, const TStringList *fieldNames)
    : TDBWriteExecutor(sqlCreator, fieldNames)
{}

TOneByOneExecutor::~TOneByOneExecutor() = default;

void TOneByOneExecutor::SetDataSet(TDacQuery *query)
{
    std::unique_ptr<TDBHelper> helper = TDBObjectFactory::CreateDBHelper(query->Connection()->ProviderName);
    TDBWriteExecutor::SetDataSet(query);
    m_dbHelper = std::move(helper);
}

TOneByOneExecutor::TBindKind TOneByOneExecutor::BindKindOf(TFieldType type)
{
    if (UDBUtil::IsClobFieldType(type))
        return bkClob;
    if (type == ftVarBytes)
        return bkVarBytes;
    if (UDBUtil::IsLobFieldType(type))
        return bkBlob;
    if (UDBUtil::IsDateTimeFieldType(type))
        return bkDate;
    switch (type) {
    case ftBoolean:
        return bkBoolean;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        return bkInteger;
    case ftFloat:
        return bkFloat;
    case ftLargeint:
        return bkLargeInt;
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        return bkDecimal;
    default:
        return bkText;
    }
}

void TOneByOneExecutor::Prepare()
{
    if (Query == nullptr || m_dbHelper == nullptr)
        throw Exception(QStringLiteral("TOneByOneExecutor.Prepare: no statement is set"));
    TDacConnection *connection = Query->Connection();
    ValuesLog.clear();
    ProviderName = connection->ProviderName.toLower();
    // A commit count below 1 would commit never or divide by zero.
    CommitInterval = qMax(1, m_dbHelper->GetCommitCount());
    UseUnicode = TextToBool(connection->SpecificOptions.Values(QStringLiteral("UseUnicode")));
    m_supportsTransaction = m_dbHelper->SupportsTransaction();
    if (m_supportsTransaction && connection->InTransaction())
        connection->Rollback();
    if (Query->Prepared())
        Query->Unprepare();
    Query->AutoPrepare = false;
    const QString sql = SqlCreator->GetWriteSql();
    Query->SetSQL(sql);
    try {
        // Prepared once for the whole target, large-object columns included.
        Query->Prepare();
        if (m_supportsTransaction)
            connection->StartTransaction();
        const int count = FieldNames->Count();
        Params.assign(static_cast<std::size_t>(count), nullptr);
        ColumnTypes.assign(static_cast<std::size_t>(count), ftUnknown);
        m_bindKinds.assign(static_cast<std::size_t>(count), bkText);
        for (int i = 0; i < count; ++i) {
            const auto column = static_cast<std::size_t>(i);
            Params[column] = &Query->ParamByName(SqlCreator->GetParamName(i));
            ColumnTypes[column] = SqlCreator->GetFieldType(i);
            m_bindKinds[column] = BindKindOf(ColumnTypes[column]);
        }
    } catch (const Exception &e) {
        throw Exception(sql + CrLf + e.Message());
    }
}

void TOneByOneExecutor::SetValue(int rowIndex, int index, const QString &text)
{
    try {
        Bind(rowIndex, index, text);
    } catch (const Exception &e) {
        const QString name =
            index >= 0 && index < FieldNames->Count() ? (*FieldNames)[index] : QString::number(index);
        throw Exception(QStringLiteral("TOneByOneExecutor.SetValue ") + name + CrLf + e.Message());
    }
}

void TOneByOneExecutor::Bind(int rowIndex, int index, const QString &text)
{
    if (index < 0 || static_cast<std::size_t>(index) >= Params.size())
        throw EArgumentError(QStringLiteral("Column index out of bounds (%1)").arg(index));
    const auto column = static_cast<std::size_t>(index);
    TDacParam &param = *Params[column];
    const TFieldType type = ColumnTypes[column];
    const TBindKind kind = m_bindKinds[column];
    if (index == 0)
        ValuesLog.clear();
    param.Clear();

    const bool isLob = kind == bkClob || kind == bkBlob || kind == bkVarBytes;
    // "null" in a number or date cell is no value whatever the source; in a text cell from
    // a database it is the text itself.
    const bool nullText = isLob || kind == bkText ? SqlCreator->IsNullText(text) : UDBUtil::IsNullText(text);
    if (nullText || SqlCreator->IsNullMarker(index, text)) {
        param.SetNull(type);
        if (isLob)
            param.ParamType = ptInput;
        return;
    }

    switch (kind) {
    case bkClob:
        param.AsMemo(text, UseUnicode || (ProviderName == QLatin1String("sql server") && type == ftWideMemo)
                               ? ftWideMemo
                               : type);
        param.ParamType = ptInput;
        return;
    case bkVarBytes:
        param.AsString(text);
        param.ParamType = ptInput;
        return;
    case bkBlob:
        param.DataType = type;
        param.AsBytes(BlobBytes(text));
        param.ParamType = ptInput;
        return;
    case bkBoolean:
        if (!text.isEmpty() && text.toUpper() != QLatin1String("N/A"))
            param.AsBoolean(TextToBool(text));
        else
            param.SetNull(type);
        return;
    case bkInteger:
        BindInteger(param, index, text);
        return;
    case bkFloat:
    case bkLargeInt:
    case bkDecimal:
        BindNumber(param, index, kind, text);
        return;
    case bkDate: {
        const QString trimmed = UStringUtil::Trim(text);
        if (rowIndex <= LoggedRows)
            ValuesLog += (*FieldNames)[index] + QStringLiteral("=>\"") + trimmed + QStringLiteral("\"    ");
        if (SqlCreator->IsNullDate(trimmed))
            param.SetNull(type);
        else
            param.AsString(SqlCreator->FormatDateValue(index, trimmed));
        return;
    }
    case bkText: {
        const QString value =
            ProviderName == QLatin1String("sql server") && text.size() > 4000 ? text.left(4000) : text;
        if (UseUnicode)
            param.AsWideString(value);
        else
            param.AsString(value);
        return;
    }
    }
}

QString TOneByOneExecutor::NumberText(int index, const QString &text)
{
    const QString trimmed = UStringUtil::Trim(text);
    if (UDBUtil::IsEmptyNumberText(trimmed))
        return QString();
    // The neutral form (a point, no grouping) binds exactly whatever the user's locale.
    return SqlCreator->ParseNumber(index, TSqlCreator::UnwrapNumberText(trimmed), QStringLiteral("SQL"));
}

void TOneByOneExecutor::BindInteger(TDacParam &param, int index, const QString &text)
{
    const QString number = NumberText(index, text);
    if (number.isEmpty()) {
        param.SetNull(ColumnTypes[static_cast<std::size_t>(index)]);
        return;
    }
    bool ok = false;
    const qint64 value = number.toLongLong(&ok);
    if (ok) {
        if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max())
            param.AsInteger(static_cast<qint32>(value));
        else
            param.AsLargeInt(value);
    } else if (IsWholeNumber(number)) {
        param.AsDecimal(number);
    } else {
        throw NotANumber(number, "integer value");
    }
}

void TOneByOneExecutor::BindNumber(TDacParam &param, int index, TBindKind kind, const QString &text)
{
    const QString number = NumberText(index, text);
    if (number.isEmpty()) {
        param.SetNull(ColumnTypes[static_cast<std::size_t>(index)]);
        return;
    }
    bool ok = false;
    if (kind == bkLargeInt) {
        const qint64 value = number.toLongLong(&ok);
        if (ok) {
            param.AsLargeInt(value);
            return;
        }
    }
    if (kind != bkFloat && IsPlainDecimal(number)) {
        param.AsDecimal(number);
        return;
    }
    const double value = number.toDouble(&ok);
    if (!ok)
        throw NotANumber(number, "floating point value");
    param.AsFloat(value);
}

void TOneByOneExecutor::Write(int rowIndex)
{
    CurrentRow = rowIndex;
    try {
        Query->ExecSQL();
    } catch (const Exception &e) {
        if (rowIndex <= LoggedRows && !ValuesLog.isEmpty()) {
            TLog::Global()->Error(QStringLiteral("In TUniDBWriter.Write, All Date: ") + ValuesLog);
            ValuesLog.clear();
        }
        throw Exception(Query->SQL() + CrLf + e.Message());
    }
    ValuesLog.clear();
    if (m_supportsTransaction && (rowIndex + 1) % CommitInterval == 0) {
        TDacConnection *connection = Query->Connection();
        connection->Commit();
        connection->StartTransaction();
    }
}

void TOneByOneExecutor::Finish()
{
    if (Query == nullptr)
        return;
    TDacConnection *connection = Query->Connection();
    if (m_supportsTransaction && connection->InTransaction())
        connection->Commit();
    Query->Unprepare();
    ValuesLog.clear();
}

void TOneByOneExecutor::Cancel()
{
    if (Query == nullptr)
        return;
    TDacConnection *connection = Query->Connection();
    try {
        if (connection->InTransaction())
            connection->Rollback();
    } catch (const Exception &e) {
        TLog::Global()->Error(QStringLiteral("TOneByOneExecutor.Cancel: ") + e.Message());
    }
    Query->Unprepare();
    ValuesLog.clear();
}
