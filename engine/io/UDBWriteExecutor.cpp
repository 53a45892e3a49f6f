#include "engine/io/UDBWriteExecutor.h"

#include "database/UDBHelper.h"
#include "database/UDBObjectFactory.h"
#include "database/UDBUtil.h"
#include "engine/io/USqlCreator.h"
#include "foundation/UBoolText.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UStringList.h"
#include "foundation/UStringUtil.h"
#include "foundation/UTimeUtil.h"
#include "platform/dac/UDacQuery.h"
#include "platform/dac/UDacValueText.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// NVARCHAR2, NCHAR and NCLOB as the destination's catalog names them: their values must
// reach the server in the national form, or a database whose own character set is not
// Unicode replaces what that set lacks.
bool IsNationalColumnType(const QString &dbType)
{
    const QString type = dbType.trimmed().toUpper();
    return type.startsWith(QLatin1String("NVARCHAR2")) || type.startsWith(QLatin1String("NCHAR")) ||
           type.startsWith(QLatin1String("NCLOB"));
}
const QString CrLf = QStringLiteral("\r\n");

// Bytes from a binary source hold one byte per character; a text is stored as UTF-8, so
// every text of a column has the same encoding whichever characters it holds.
QByteArray BlobBytes(const QString &text, TCellKind kind)
{
    return kind == TCellKind::Bytes ? text.toLatin1() : text.toUtf8();
}

// What the date path binds for a timestamp's own text when its column keeps its values: the
// text AsString binds, made as the bytes a UTF-8 database takes with no UTF-16 form between.
void BindTimeStampText(TDacParam &param, const TSQLTimeStamp &stamp)
{
    char text[UTimeUtil::SQLTimeStampMaxChars];
    const qsizetype length = UTimeUtil::SQLTimeStampToChars(stamp, text);
    param.AsString(TDacValue::FromUtf8(QByteArrayView(text, length)));
}

// A value whose own text parses back to exactly the value: a date, a timestamp without zone,
// a date-time of whole seconds (its text has no milliseconds). A time alone is no date.
bool IsTypedDate(const TDacValue &value)
{
    switch (value.GetKind()) {
    case TDacValue::vkDate:
    case TDacValue::vkTimeStamp:
        return true;
    case TDacValue::vkDateTime:
        return value.AsDateTime().time().msec() == 0;
    default:
        return false;
    }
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
    UseUnicode = UBoolText::ReadOr(connection->SpecificOptions.Values(QStringLiteral("UseUnicode")), false);
    m_supportsTransaction = m_dbHelper->SupportsTransaction();
    if (m_supportsTransaction && connection->InTransaction())
        connection->Rollback();
    if (Query->Prepared())
        Query->Unprepare();
    Query->AutoPrepare = false;
    const QString sql = SqlCreator->GetWriteSql();
    Query->SetSQL(sql);
    m_isUpdate = SqlCreator->GetLoadType().compare(QLatin1String("update"), Qt::CaseInsensitive) == 0;
    m_pendingRows = 0;
    UnmatchedRows = 0;
    m_held.clear();
    m_heldValues.clear();
    m_sent.clear();
    m_sinceCommit.clear();
    m_spareValues.clear();
    m_blockRows = 1;
    m_heldLargeBytes = 0;
    m_rowsAlone = false;
    try {
        // Prepared once for the whole target, large-object columns included.
        Query->Prepare();
        if (Query->SendsRowArrays())
            m_blockRows = BlockRowsLimit(CommitInterval);
        if (m_supportsTransaction)
            connection->StartTransaction();
        const int count = FieldNames->Count();
        Params.assign(static_cast<std::size_t>(count), nullptr);
        ColumnTypes.assign(static_cast<std::size_t>(count), ftUnknown);
        m_bindKinds.assign(static_cast<std::size_t>(count), bkText);
        for (int i = 0; i < count; ++i) {
            const auto column = static_cast<std::size_t>(i);
            Params[column] = &Query->ParamByName(SqlCreator->GetParamName(i));
            Params[column]->National = IsNationalColumnType(SqlCreator->GetColumnDBType(i));
            ColumnTypes[column] = SqlCreator->GetFieldType(i);
            m_bindKinds[column] = BindKindOf(ColumnTypes[column]);
        }
        m_largeValues = std::any_of(m_bindKinds.begin(), m_bindKinds.end(), IsLargeKind);
    } catch (const Exception &e) {
        throw Exception(sql + CrLf + e.Message());
    }
}

void TOneByOneExecutor::SetValue(int rowIndex, int index, const QString &text, TCellKind kind)
{
    try {
        Bind(rowIndex, index, text, kind);
    } catch (const Exception &e) {
        RaiseSetValue(index, e);
    }
}

bool TOneByOneExecutor::SetCellValue(int rowIndex, int index, const TDacValue &value)
{
    try {
        return BindValue(rowIndex, index, value);
    } catch (const Exception &e) {
        RaiseSetValue(index, e);
    }
}

// Out of the way of the cells that bind: every cell passes through the callers.
void TOneByOneExecutor::RaiseSetValue(int index, const Exception &error) const
{
    const QString name = index >= 0 && index < FieldNames->Count() ? (*FieldNames)[index] : QString::number(index);
    throw Exception(QStringLiteral("TOneByOneExecutor.SetValue ") + name + CrLf + error.Message());
}

bool TOneByOneExecutor::BindValue(int rowIndex, int index, const TDacValue &value)
{
    if (index < 0 || static_cast<std::size_t>(index) >= Params.size())
        return false;
    const auto column = static_cast<std::size_t>(index);
    TDacParam &param = *Params[column];
    const TBindKind bindKind = m_bindKinds[column];
    if (value.IsNull()) {
        if (index == 0)
            ValuesLog.clear();
        param.SetNull(ColumnTypes[column]);
        if (IsLargeKind(bindKind))
            param.ParamType = ptInput;
        return true;
    }
    if (SqlCreator->HasNullMarker(index))
        return false;
    if (bindKind == bkDate)
        return BindDateCellValue(param, rowIndex, index, value);
    if (!BindPlainValue(param, index, bindKind, value))
        return false;
    if (index == 0)
        ValuesLog.clear();
    return true;
}

bool TOneByOneExecutor::BindDateCellValue(TDacParam &param, int rowIndex, int index, const TDacValue &value)
{
    // Past the logged rows, a timestamp whose column keeps its values needs none of the date
    // text's checks: its own text has no blanks to trim and is never empty, a placeholder or
    // a zero date.
    if (value.GetKind() == TDacValue::vkTimeStamp && rowIndex > LoggedRows && SqlCreator->KeepsDateValues(index)) {
        if (index == 0)
            ValuesLog.clear();
        if (SqlCreator->BindsDateValues(index))
            BindTimeStampValue(param, index, value.AsTimeStamp());
        else
            BindTimeStampText(param, value.AsTimeStamp());
        return true;
    }
    // Past the logged rows, a date or timestamp whose text the column's mask keeps is the
    // value its text would be parsed to: it goes as that value, with no text between.
    if (rowIndex > LoggedRows && IsTypedDate(value) && SqlCreator->BindsTypedDates(index)) {
        if (index == 0)
            ValuesLog.clear();
        BindTimeStampValue(param, index, value.AsTimeStamp());
        return true;
    }
    // A date reaches the column as its text would: the reader's text is this text.
    const QString text = value.AsString();
    if (UDBUtil::IsNullText(text))
        return false;
    if (index == 0)
        ValuesLog.clear();
    BindDate(param, rowIndex, index, text);
    return true;
}

// Each case binds what Bind makes of value.AsString(): an integer's digits read back as the
// same integer, a finite double's shortest digits as the same double, an exact decimal's
// text is the text itself. Zeros go as text: Qt writes the sign of -0 its own way.
bool TOneByOneExecutor::BindPlainValue(TDacParam &param, int index, TBindKind bindKind, const TDacValue &value)
{
    const bool plainNumbers = SqlCreator->HasNormalNumberFormat(index);
    switch (value.GetKind()) {
    case TDacValue::vkInteger:
        return plainNumbers && BindIntegerValue(param, bindKind, value.AsInteger());
    case TDacValue::vkFloat: {
        const double number = value.AsFloat();
        if (!plainNumbers || bindKind != bkFloat || !std::isfinite(number) || number == 0.0)
            return false;
        param.AsFloat(number);
        return true;
    }
    case TDacValue::vkDecimal:
        if (!plainNumbers || bindKind != bkDecimal)
            return false;
        // An exact decimal's text has the plain form by construction (a sign, digits, at most
        // one point): the value goes as it is, as AsDecimal would take its text.
        param.AsDecimal(value);
        return true;
    case TDacValue::vkString:
        if (bindKind == bkClob)
            return BindClobValue(param, index, value);
        if (bindKind != bkText || !BindTextValue(param, value))
            return false;
        KeepIntervalType(param, index);
        return true;
    case TDacValue::vkBytes:
        // A binary column takes the bytes as they came, shared with the fetched value; any
        // other column takes the cell's text.
        if (bindKind != bkBlob && bindKind != bkVarBytes)
            return false;
        BindBytes(param, index, value.AsBytes());
        return true;
    default:
        return false;
    }
}

bool TOneByOneExecutor::BindIntegerValue(TDacParam &param, TBindKind bindKind, qint64 number)
{
    switch (bindKind) {
    case bkInteger:
        if (number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max())
            param.AsInteger(static_cast<qint32>(number));
        else
            param.AsLargeInt(number);
        return true;
    case bkLargeInt:
        param.AsLargeInt(number);
        return true;
    case bkFloat:
        // Both round the exact integer to the nearest double.
        param.AsFloat(static_cast<double>(number));
        return true;
    case bkDecimal:
        param.AsDecimal(UDacValueText::IntegerText(number));
        return true;
    default:
        return false;
    }
}

bool TOneByOneExecutor::BindTextValue(TDacParam &param, const TDacValue &value)
{
    // A text read as UTF-8 goes on as it is: its UTF-16 form is made only if the driver
    // wants one. No cut applies: a text of at most 4000 bytes has at most 4000 characters.
    const auto utf8 = value.Utf8Bytes();
    if (utf8 && (utf8->size() <= 4000 || ProviderName != QLatin1String("sql server"))) {
        if (SqlCreator->IsNullText(*utf8))
            return false;
        if (UseUnicode)
            param.AsWideString(value);
        else
            param.AsString(value);
        return true;
    }
    const QString text = value.AsString();
    if (SqlCreator->IsNullText(text))
        return false;
    const QString bound = ProviderName == QLatin1String("sql server") && text.size() > 4000 ? text.left(4000) : text;
    if (UseUnicode)
        param.AsWideString(bound);
    else
        param.AsString(bound);
    return true;
}

bool TOneByOneExecutor::BindClobValue(TDacParam &param, int index, const TDacValue &value)
{
    // A large text still in the UTF-8 it was read in goes as it is, as Bind's large-object
    // case binds its text. An empty one, a null text and any other text take the text's way.
    const auto utf8 = value.Utf8Bytes();
    if (!utf8 || utf8->isEmpty() || SqlCreator->IsNullText(*utf8))
        return false;
    const TFieldType type = ColumnTypes[static_cast<std::size_t>(index)];
    param.SetValue(value);
    param.DataType =
        UseUnicode || (ProviderName == QLatin1String("sql server") && type == ftWideMemo) ? ftWideMemo : type;
    param.ParamType = ptInput;
    return true;
}

void TOneByOneExecutor::Bind(int rowIndex, int index, const QString &text, TCellKind kind)
{
    if (index < 0 || static_cast<std::size_t>(index) >= Params.size())
        throw EArgumentError(QStringLiteral("Column index out of bounds (%1)").arg(index));
    const auto column = static_cast<std::size_t>(index);
    TDacParam &param = *Params[column];
    const TFieldType type = ColumnTypes[column];
    const TBindKind bindKind = m_bindKinds[column];
    if (index == 0)
        ValuesLog.clear();
    param.Clear();

    const bool isLob = IsLargeKind(bindKind);
    // "null" in a number or date cell is no value whatever the source; in a text cell from
    // a database it is the text itself.
    const bool nullText =
        kind == TCellKind::Null ||
        (isLob || bindKind == bkText ? SqlCreator->IsNullText(text) : UDBUtil::IsNullText(text));
    if (nullText || SqlCreator->IsNullMarker(index, text)) {
        param.SetNull(type);
        if (isLob)
            param.ParamType = ptInput;
        return;
    }

    switch (bindKind) {
    case bkClob:
        // An empty text keeps the column's own type: bound as a wide memo it would go as a
        // long text, which Oracle stores as NULL instead of an empty large object.
        param.AsMemo(text, !text.isEmpty() && (UseUnicode || (ProviderName == QLatin1String("sql server") &&
                                                              type == ftWideMemo))
                               ? ftWideMemo
                               : type);
        param.ParamType = ptInput;
        return;
    case bkVarBytes:
        // A text is the hexadecimal a RAW column reads it as; bytes go as they are.
        if (kind == TCellKind::Bytes) {
            BindBytes(param, index, text.toLatin1());
            return;
        }
        param.AsString(text);
        param.ParamType = ptInput;
        return;
    case bkBlob:
        BindBytes(param, index, BlobBytes(text, kind));
        return;
    case bkBoolean:
        if (!text.isEmpty() && text.toUpper() != QLatin1String("N/A"))
            param.AsBoolean(UBoolText::ReadOr(text, false));
        else
            param.SetNull(type);
        return;
    case bkInteger:
        BindInteger(param, index, text);
        return;
    case bkFloat:
    case bkLargeInt:
    case bkDecimal:
        BindNumber(param, index, bindKind, text);
        return;
    case bkDate:
        BindDate(param, rowIndex, index, text);
        return;
    case bkText: {
        const QString value =
            ProviderName == QLatin1String("sql server") && text.size() > 4000 ? text.left(4000) : text;
        if (UseUnicode)
            param.AsWideString(value);
        else
            param.AsString(value);
        KeepIntervalType(param, index);
        return;
    }
    }
}

void TOneByOneExecutor::BindBytes(TDacParam &param, int index, const QByteArray &bytes) const
{
    param.DataType = ColumnTypes[static_cast<std::size_t>(index)];
    param.AsBytes(bytes);
    param.ParamType = ptInput;
}

void TOneByOneExecutor::KeepIntervalType(TDacParam &param, int index) const
{
    // The text of an interval column goes as the interval it names, which the driver binds
    // by its fields where it can.
    if (ColumnTypes[static_cast<std::size_t>(index)] == ftOraInterval)
        param.DataType = ftOraInterval;
}

void TOneByOneExecutor::BindDate(TDacParam &param, int rowIndex, int index, const QString &text)
{
    const QString trimmed = UStringUtil::Trim(text);
    if (rowIndex <= LoggedRows)
        ValuesLog += (*FieldNames)[index] + QStringLiteral("=>\"") + trimmed + QStringLiteral("\"    ");
    if (SqlCreator->IsNullDate(trimmed)) {
        param.SetNull(ColumnTypes[static_cast<std::size_t>(index)]);
        return;
    }
    const QString value = SqlCreator->FormatDateValue(index, trimmed);
    if (!SqlCreator->BindsDateValues(index) || !BindDateValue(param, index, value))
        param.AsString(value);
}

bool TOneByOneExecutor::BindDateValue(TDacParam &param, int index, const QString &text) const
{
    TSQLTimeStamp stamp;
    if (UDacValueText::ParseTimeStamp(text, stamp)) {
        BindTimeStampValue(param, index, stamp);
        return true;
    }
    TSQLTimeStampOffset zoned;
    if (!UDacValueText::ParseTimeStampOffset(text, zoned))
        return false;
    param.AsTimeStampOffset(zoned);
    return true;
}

void TOneByOneExecutor::BindTimeStampValue(TDacParam &param, int index, const TSQLTimeStamp &stamp) const
{
    param.AsTimeStamp(stamp);
    // The column's own type: a DATE takes a whole-second value in the client's date form.
    param.DataType = ColumnTypes[static_cast<std::size_t>(index)];
}

QString TOneByOneExecutor::NumberText(int index, const QString &text)
{
    // A plain number needs none of the clean-up once the column's format is the normal one.
    if (UDacValueText::IsNumberText(text) && SqlCreator->HasNormalNumberFormat(index))
        return text;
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
    const qint64 value = UDacValueText::TextToInteger(number, ok);
    if (ok) {
        if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max())
            param.AsInteger(static_cast<qint32>(value));
        else
            param.AsLargeInt(value);
    } else if (UDacValueText::IsWholeNumberText(number)) {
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
        const qint64 value = UDacValueText::TextToInteger(number, ok);
        if (ok) {
            param.AsLargeInt(value);
            return;
        }
    }
    if (kind != bkFloat && UDacValueText::IsDecimalText(number)) {
        param.AsDecimal(number);
        return;
    }
    // An exponent is no reason to pass an exact column's digits through a double.
    if (kind != bkFloat) {
        const QString plain = UDacValueText::ExponentToDecimalText(number);
        if (!plain.isEmpty()) {
            param.AsDecimal(plain);
            return;
        }
    }
    const double value = UDacValueText::TextToFloat(number, ok);
    if (!ok)
        throw NotANumber(number, "floating point value");
    param.AsFloat(value);
}

void TOneByOneExecutor::Write(int rowIndex)
{
    CurrentRow = rowIndex;
    if (m_blockRows > 1 && !m_rowsAlone) {
        HoldRow(rowIndex);
        return;
    }
    // The block before was settled: from here to the commit nothing is written again.
    if (m_rowsAlone)
        RecycleSinceCommit();
    try {
        Query->ExecSQL();
    } catch (const Exception &e) {
        ReleaseLargeParams();
        RaiseWrite(rowIndex, ValuesLog, e.Message());
    }
    ReleaseLargeParams();
    ValuesLog.clear();
    if (m_isUpdate && Query->RowsAffected() == 0)
        ++UnmatchedRows;
    ++m_pendingRows;
    if (m_supportsTransaction && (rowIndex + 1) % CommitInterval == 0)
        Commit(true);
}

void TOneByOneExecutor::ReleaseLargeParams()
{
    // Written, a large value is not kept until the next row's value replaces it.
    if (!m_largeValues)
        return;
    for (std::size_t column = 0; column < Params.size(); ++column)
        if (IsLargeKind(m_bindKinds[column]))
            Params[column]->Clear();
}

void TOneByOneExecutor::RaiseWrite(int rowIndex, QString &valuesLog, const QString &message) const
{
    if (rowIndex <= LoggedRows && !valuesLog.isEmpty()) {
        TLog::Global()->Error(QStringLiteral("In TUniDBWriter.Write, All Date: ") + valuesLog);
        valuesLog.clear();
    }
    throw Exception(Query->SQL() + CrLf + message);
}

void TOneByOneExecutor::Commit(bool startNext)
{
    TDacConnection *connection = Query->Connection();
    RecycleSinceCommit();
    m_rowsAlone = false;
    if (BeforeCommit)
        BeforeCommit();
    try {
        connection->Commit();
    } catch (const Exception &e) {
        const int lost = m_pendingRows;
        m_pendingRows = 0;
        // A transaction whose commit failed stays open and would hold its locks; it is
        // given up, and nothing after it may run outside a transaction.
        try {
            if (connection->InTransaction())
                connection->Rollback();
            // Items that share the target go on writing after this one fails.
            if (startNext)
                connection->StartTransaction();
        } catch (const Exception &rollbackError) {
            TLog::Global()->Error(QStringLiteral("TOneByOneExecutor.Commit, rollback: ") + rollbackError.Message());
        }
        throw ECommitError(QStringLiteral("Commit failed, the %1 rows written since the last commit are not stored: ")
                                   .arg(lost) +
                               e.Message(),
                           lost);
    }
    m_pendingRows = 0;
    if (startNext)
        connection->StartTransaction();
}

void TOneByOneExecutor::Finish()
{
    if (Query == nullptr)
        return;
    TDacConnection *connection = Query->Connection();
    // The record loop settles every row before the target finishes; rows still held here
    // are written all the same.
    SendHeldRows();
    // The statement and its values go whether or not the last commit succeeds.
    const auto release = qScopeGuard([this] {
        Query->Unprepare();
        ValuesLog.clear();
    });
    if (m_supportsTransaction && connection->InTransaction())
        Commit(false);
}

void TOneByOneExecutor::Cancel()
{
    if (Query == nullptr)
        return;
    TDacConnection *connection = Query->Connection();
    m_held.clear();
    m_heldValues.clear();
    m_sent.clear();
    m_sinceCommit.clear();
    m_spareValues.clear();
    m_heldLargeBytes = 0;
    m_rowsAlone = false;
    try {
        if (connection->InTransaction())
            connection->Rollback();
    } catch (const Exception &e) {
        TLog::Global()->Error(QStringLiteral("TOneByOneExecutor.Cancel: ") + e.Message());
    }
    Query->Unprepare();
    ValuesLog.clear();
}
