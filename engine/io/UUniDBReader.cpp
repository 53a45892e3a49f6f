#include "engine/io/UUniDBReader.h"

#include "database/UDBHelper.h"
#include "database/UDBObjectFactory.h"
#include "database/UDBUtil.h"
#include "engine/io/UBlobFileLayout.h"
#include "engine/io/USafeFileName.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UStringUtil.h"
#include "platform/dac/UDacQuery.h"
#include "platform/dac/UDacReadEpoch.h"
#include "platform/dac/UDacScript.h"

#include <algorithm>

namespace {
const QString CrLf = QStringLiteral("\r\n");

void Debug(const QString &message)
{
    TLog::Global()->Debug(message);
}
} // namespace

bool FixedDateTimeText = false;

TUniDBReader::TUniDBReader()
    : m_query(std::make_unique<TDacQuery>()), m_script(std::make_unique<TDacScript>())
{
    m_query->TrimFixedChar = false;
    m_query->UniDirectional = true;
    m_query->FetchRows = 50;
    // The record loop is done with a row when it moves on: a block of large values goes
    // before the next one comes.
    m_query->KeepsLargeRows = false;
    m_query->QueryRecCount = true;
    m_script->SetDataSet(m_query.get());
    m_script->OnError = [](const QString &statement, const QString &message, TErrorAction &) {
        TLog::Global()->Debug(QStringLiteral("Script Error: ") + statement + CrLf + message);
        TLog::GetLogger(QStringLiteral("cmdline"))
            ->Error(QStringLiteral("Run sql error: ") + statement + CrLf + message);
    };
}

TUniDBReader::~TUniDBReader() = default;

void TUniDBReader::SetConnection(TDacConnection *connection)
{
    std::unique_ptr<TDBHelper> helper = TDBObjectFactory::CreateDBHelper(connection->ProviderName);
    m_connection = connection;
    m_query->SetConnection(connection);
    m_script->SetConnection(connection);
    m_query->SpecificOptions.SetValues(QStringLiteral("FetchAll"), QStringLiteral("False"));
    m_query->QueryRecCount = true;
    m_dbHelper = std::move(helper);
}

void TUniDBReader::CheckConnection() const
{
    if (m_connection == nullptr || m_dbHelper == nullptr)
        throw Exception(QStringLiteral("TUniDBReader: no connection is set"));
}

void TUniDBReader::RenewQuery()
{
    auto query = std::make_unique<TDacQuery>(m_connection);
    query->TrimFixedChar = false;
    query->QueryRecCount = m_query->QueryRecCount;
    query->SpecificOptions.SetValues(QStringLiteral("FetchAll"), QStringLiteral("False"));
    query->FetchRows = m_query->FetchRows;
    query->KeepsLargeRows = m_query->KeepsLargeRows;
    m_query = std::move(query);
    m_script->SetDataSet(m_query.get());
}

void TUniDBReader::Open()
{
    CheckConnection();
    Debug(QStringLiteral("TUniDBReader.Open"));
    Debug(SqlText);
    m_query->Close();
    RenewQuery();
    const QString lower = SqlText.toLower();
    // A block that opens a cursor is read with a scrollable query.
    m_query->UniDirectional = !lower.contains(QLatin1String("declare "));
    m_query->QueryRecCount =
        !lower.contains(QLatin1String(" pivot")) && !lower.contains(QLatin1String(" unpivot"));
    m_script->SetSQL(SqlText);
    m_script->Execute();
    if (!m_query->Active())
        throw EDatabaseError(QStringLiteral("TUniDBReader.Open: the statement returns no rows: ") + SqlText);
    ReadColumnKinds();
    FillFieldNames();
    CountRecords();
    m_rowNo = 1;
}

void TUniDBReader::OpenFirst(int count)
{
    m_openFirstError.clear();
    if (Kind == QLatin1String("Query")) {
        Open();
        return;
    }
    CheckConnection();
    SqlText = m_dbHelper->LimitRows(SqlText, count);
    Debug(QStringLiteral("TUniDBReader.OpenFirst"));
    Debug(SqlText);
    m_query->Close();
    m_query->UniDirectional = true;
    m_query->SetSQL(SqlText);
    try {
        try {
            m_query->Open();
        } catch (const Exception &e) {
            if (e.Message().trimmed() != QLatin1String("Invalid expression"))
                throw;
            m_query->Open();
        }
    } catch (const Exception &e) {
        // Sample rows are a preview: a source that cannot show them stays closed, and the
        // page that shows them says why.
        Debug(QStringLiteral("TUniDBReader.OpenFirst error: ") + e.Message());
        m_openFirstError = e.Message();
        return;
    }
    ReadColumnKinds();
    FillFieldNames();
    CountRecords();
    m_rowNo = 1;
}

void TUniDBReader::FillFieldNames()
{
    if (!FieldNames->IsEmpty())
        return;
    for (int i = 0; i < m_query->FieldCount(); ++i)
        FieldNames->Add(m_query->Fields(i).FieldName());
}

void TUniDBReader::ReadColumnKinds()
{
    m_kinds.assign(static_cast<std::size_t>(m_query->FieldCount()), vtPlain);
    m_fixedTextKinds.assign(static_cast<std::size_t>(m_query->FieldCount()), TDacValue::vkNull);
    for (int i = 0; i < m_query->FieldCount(); ++i) {
        const TFieldType type = m_query->Fields(i).DataType();
        if (type == ftDateTime)
            m_fixedTextKinds[static_cast<std::size_t>(i)] = TDacValue::vkDateTime;
        else if (type == ftTimeStamp)
            m_fixedTextKinds[static_cast<std::size_t>(i)] = TDacValue::vkTimeStamp;
        else if (type == ftTimeStampOffset)
            m_fixedTextKinds[static_cast<std::size_t>(i)] = TDacValue::vkTimeStampOffset;
        TValueKind &kind = m_kinds[static_cast<std::size_t>(i)];
        if (type == ftBytes || type == ftVarBytes)
            kind = vtBytes;
        else if (UDBUtil::IsDateTimeFieldType(type))
            kind = vtDateTime;
        else if (UDBUtil::IsLobFieldType(type))
            kind = vtLob;
    }
}

void TUniDBReader::Close()
{
    FieldNames->Clear();
    m_query->Close();
    m_recordCount = 0;
}

void TUniDBReader::GotoIndex(int index)
{
    if (TLog::Global()->IsEnabled(0))
        Debug(QStringLiteral("TUniDBReader.GotoIndex, param index: %1, self index: %2, RecNo: %3")
                  .arg(index)
                  .arg(m_rowNo)
                  .arg(m_query ? m_query->RecNo() : 0));
    if (index == 1 && m_rowNo != 1) {
        if (m_query == nullptr)
            throw Exception(QStringLiteral("Query is nil"));
        if (!m_query->Active())
            throw Exception(QStringLiteral("Query is not active"));
        if (m_query->Eof())
            throw Exception(QStringLiteral("Query is end"));
    }
    while (m_rowNo < index)
        Next();
}

bool TUniDBReader::HasNext() const
{
    return m_query->Active() && !m_query->Eof();
}

void TUniDBReader::Next()
{
    ++m_rowNo;
    if (m_query->Active())
        m_query->Next();
}

QString TUniDBReader::FieldName(int index) const
{
    return m_query->Fields(index).FieldName();
}

QString TUniDBReader::Value(int index) const
{
    return ColumnText(index, false);
}

QString TUniDBReader::FilteredValue(int index) const
{
    return ColumnText(index, true);
}

QString TUniDBReader::ColumnText(int index, bool exportLob) const
{
    const TDacField &field = m_query->Fields(index);
    const bool lob =
        static_cast<std::size_t>(index) < m_kinds.size() && m_kinds[static_cast<std::size_t>(index)] == vtLob;
    // A NULL has no file: it stays NULL.
    if (lob && exportLob && !field.IsNull())
        return ExportLob(field);
    return ValueText(index, field.Value());
}

QString TUniDBReader::ValueText(int index, const TDacValue &value) const
{
    const TValueKind kind =
        static_cast<std::size_t>(index) < m_kinds.size() ? m_kinds[static_cast<std::size_t>(index)] : vtPlain;
    switch (kind) {
    case vtBytes:
        return UStringUtil::BytesToHex(value.AsBytes());
    case vtDateTime:
        if (FixedDateTimeText)
            return UDBUtil::ValueToText(value, m_query->Fields(index).DataType());
        break;
    case vtLob:
    case vtPlain:
        break;
    }
    return value.AsString();
}

void TUniDBReader::KeepRow(TKeptRow &row) const
{
    const std::vector<TDacValue> &current = m_query->CurrentRow();
    const auto count = std::min({static_cast<std::size_t>(std::max(0, FieldCount())),
                                 static_cast<std::size_t>(m_query->FieldCount()), current.size()});
    // Into the room of a row kept before: its values are assigned over, not made anew.
    row.Cells.assign(current.begin(), current.begin() + static_cast<std::ptrdiff_t>(count));
}

QString TUniDBReader::KeptValue(const TKeptRow &row, int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= row.Cells.size())
        throw EArgumentError(QStringLiteral("Column index out of bounds (%1)").arg(index));
    return ValueText(index, row.Cells[static_cast<std::size_t>(index)]);
}

QString TUniDBReader::ShownText(int index, const TDacValue &value) const
{
    // A BLOB, or bytes in a column of no declared type.
    if (value.GetKind() == TDacValue::vkBytes)
        return UStringUtil::BytesToHex(value.AsBytes());
    return ValueText(index, value);
}

QString TUniDBReader::ShownValue(int index) const
{
    return ShownText(index, m_query->Fields(index).Value());
}

QString TUniDBReader::KeptShownValue(const TKeptRow &row, int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= row.Cells.size())
        throw EArgumentError(QStringLiteral("Column index out of bounds (%1)").arg(index));
    return ShownText(index, row.Cells[static_cast<std::size_t>(index)]);
}

TCellKind TUniDBReader::CellKind(int index) const
{
    const TDacValue &value = m_query->Fields(index).Value();
    if (value.IsNull())
        return TCellKind::Null;
    if (value.GetKind() != TDacValue::vkBytes)
        return TCellKind::Text;
    const TValueKind kind =
        static_cast<std::size_t>(index) < m_kinds.size() ? m_kinds[static_cast<std::size_t>(index)] : vtPlain;
    if (kind == vtPlain || (kind == vtLob && !ExportsLobs()))
        return TCellKind::Bytes;
    return TCellKind::Text;
}

const TDacValue *TUniDBReader::CellValue(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_kinds.size())
        return nullptr;
    const auto column = static_cast<std::size_t>(index);
    const TValueKind kind = m_kinds[column];
    // Bytes go on as the bytes fetched: a binary column takes them without a text between.
    // So does a large object's text still in the UTF-8 it came in, for a column that takes it
    // as it is; any other goes as the text made of it.
    if (kind == vtBytes || (kind == vtLob && !ExportsLobs())) {
        const TDacValue &value = m_query->CurrentValue(index);
        const bool utf8Text = kind == vtLob && value.Utf8Bytes().has_value();
        return value.IsNull() || value.GetKind() == TDacValue::vkBytes || utf8Text ? &value : nullptr;
    }
    if (kind != vtPlain && kind != vtDateTime)
        return nullptr;
    const TDacValue &value = m_query->CurrentValue(index);
    switch (value.GetKind()) {
    case TDacValue::vkBytes:
        return nullptr;
    case TDacValue::vkDate:
    case TDacValue::vkTime:
    case TDacValue::vkDateTime:
    case TDacValue::vkTimeStamp:
    case TDacValue::vkTimeStampOffset:
        // The fixed date texts are a value's own only for date-times and timestamps in their
        // own column type, and for date-times only in whole seconds (the fixed text shows
        // milliseconds, the value's own text does not).
        if (kind == vtDateTime && FixedDateTimeText &&
            (value.GetKind() != m_fixedTextKinds[column] ||
             (value.GetKind() == TDacValue::vkDateTime && value.AsDateTime().time().msec() != 0)))
            return nullptr;
        return &value;
    default:
        return &value;
    }
}

TColumnType TUniDBReader::ColumnType(int index) const
{
    if (index < 0 || index >= m_query->FieldCount())
        return {};
    const TDacColumnInfo &info = m_query->Fields(index).Info();
    return {info.DataType, info.NativeType};
}

bool TUniDBReader::ExportsLobs() const
{
    return LobOptions != nullptr && LobOptions->ToSeparateFile;
}

QString TUniDBReader::ExportLob(const TDacField &field) const
{
    if (!ExportsLobs())
        return field.AsString();
    // Column names come from the database: they must not lead the file out of its folder.
    const QString fileName = LobOptions->GetFilePath(m_rowNo) + QLatin1Char('.') +
                             USafeFileName::FileNamePart(field.FieldName()) + QStringLiteral(".blob");
    LobOptions->EnsureFolder(m_rowNo);
    field.SaveToFile(fileName);
    return fileName;
}

QString TUniDBReader::RepeatedReadKey() const
{
    const QString epoch = UDacReadEpoch::Key();
    if (epoch.isEmpty() || m_connection == nullptr)
        return QString();
    return epoch + QLatin1Char('\n') + QString::number(reinterpret_cast<quintptr>(m_connection)) +
           QLatin1Char('\n') + Kind + QLatin1Char('\n') + SqlText;
}

int TUniDBReader::FetchRows() const
{
    return m_query->FetchRows;
}

void TUniDBReader::SetFetchRows(int count)
{
    m_query->FetchRows = count;
}

void TUniDBReader::CountRecords()
{
    CheckConnection();
    // Without its record-count option a query knows only the rows fetched so far.
    if (!m_query->QueryRecCount || !m_dbHelper->CanQueryRecCount(m_connection, SqlText)) {
        CountWithStatement();
        return;
    }
    try {
        m_recordCount = m_query->RecordCount();
    } catch (const Exception &) {
        CountWithStatement();
    }
}

void TUniDBReader::CountWithStatement()
{
    const QString sql = QStringLiteral("select count(1) from (") + SqlText + QStringLiteral(") a");
    try {
        TDacQuery query(m_connection);
        query.SetSQL(sql);
        query.Open();
        m_recordCount =
            query.Eof() || query.FieldCount() == 0 ? -1 : static_cast<int>(query.Fields(0).AsLargeInt());
        query.Close();
    } catch (const Exception &e) {
        Debug(QStringLiteral("count query error: ") + sql + CrLf + e.Message());
        m_recordCount = -1;
    }
}
