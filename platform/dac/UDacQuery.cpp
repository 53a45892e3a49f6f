/*
 * Runs SQL text through a connection's driver and presents any result as a cursor of rows fetched
 * in blocks. SetSQL builds one TDacParam per parameter name and keeps the values of names that
 * remain. Prepare creates the driver statement and the reusable bind list. Execute copies each
 * parameter's type, value and National flag into that list, runs the statement, and, when rows
 * come back, OpenCursor builds the TDacField objects and fetches the first block. Next, SetRecNo
 * and RecordCount pull further blocks through FetchBlock, and each field reads the current row
 * through CurrentValue. Close ends the cursor and, for a query prepared only for one run, also
 * unprepares it.
 */
#include "platform/dac/UDacQuery.h"

#include "foundation/UAnsiCodec.h"
#include "foundation/UException.h"
#include "foundation/UStringUtil.h"
#include "platform/dac/UDacReadEpoch.h"
#include "platform/dac/UDacSqlText.h"

#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>
#include <algorithm>
#include <limits>
#include <utility>

namespace {
bool IsWideTextType(TFieldType type)
{
    return type == ftWideMemo || type == ftWideString || type == ftFixedWideChar;
}

bool IsTextType(TFieldType type)
{
    return IsWideTextType(type) || type == ftMemo || type == ftFmtMemo || type == ftOraClob ||
           type == ftString || type == ftFixedChar;
}

QString DecodeText(const QByteArray &bytes, TFieldType type)
{
    if (IsWideTextType(type)) {
        QStringDecoder decoder(QStringDecoder::Utf16);
        return decoder.decode(bytes);
    }
    // A leading UTF-8 byte-order mark is dropped and the rest is read as UTF-8; text without it
    // goes to the ANSI codec.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    return UAnsiCodec::Decode(bytes);
}

bool IsFixedCharColumn(const TDacColumnInfo &info)
{
    // Either the mapped type or the native type name, compared upper-case, marks a column as
    // fixed-width, so a "char" column reported as a plain string type is still trimmed.
    if (info.DataType == ftFixedChar || info.DataType == ftFixedWideChar)
        return true;
    const QString type = info.NativeType.toUpper();
    return type == QLatin1String("CHAR") || type == QLatin1String("NCHAR") ||
           type == QLatin1String("CHARACTER");
}

bool IsTrue(const QString &text)
{
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// The statement without what would break it inside "( ... )": a final ";" and blanks.
QString CountableText(const QString &sql)
{
    qsizetype end = sql.size();
    // Trailing characters at or below 0x20 and semicolons are stripped in any mix, so "select 1
    // ;\n" becomes "select 1", which can then sit inside the count statement's parentheses.
    while (end > 0 && (sql.at(end - 1).unicode() <= 0x20 || sql.at(end - 1) == QLatin1Char(';')))
        --end;
    return sql.left(end);
}
} // namespace

void TDacParam::AsString(const QString &text) { AsString(TDacValue::FromString(text)); }

void TDacParam::AsWideString(const QString &text) { AsWideString(TDacValue::FromString(text)); }

void TDacParam::AsString(const TDacValue &text)
{
    DataType = ftString;
    m_value = text;
}

void TDacParam::AsWideString(const TDacValue &text)
{
    DataType = ftWideString;
    m_value = text;
}

void TDacParam::AsInteger(qint32 value)
{
    DataType = ftInteger;
    m_value = TDacValue::FromInteger(value);
}

void TDacParam::AsLargeInt(qint64 value)
{
    DataType = ftLargeint;
    m_value = TDacValue::FromInteger(value);
}

void TDacParam::AsFloat(double value)
{
    DataType = ftFloat;
    m_value = TDacValue::FromFloat(value);
}

void TDacParam::AsDecimal(const QString &exactText) { AsDecimal(TDacValue::FromDecimal(exactText)); }

void TDacParam::AsDecimal(const TDacValue &exact)
{
    m_value = exact;
    DataType = ftFMTBcd;
}

void TDacParam::AsBoolean(bool value)
{
    DataType = ftBoolean;
    m_value = TDacValue::FromBoolean(value);
}

void TDacParam::AsDateTime(const QDateTime &value)
{
    DataType = ftDateTime;
    m_value = TDacValue::FromDateTime(value);
}

void TDacParam::AsTimeStamp(const TSQLTimeStamp &value)
{
    DataType = ftTimeStamp;
    m_value = TDacValue::FromTimeStamp(value);
}

void TDacParam::AsTimeStampOffset(const TSQLTimeStampOffset &value)
{
    DataType = ftTimeStampOffset;
    m_value = TDacValue::FromTimeStampOffset(value);
}

void TDacParam::AsBytes(const QByteArray &value)
{
    // A blob type chosen earlier (say by SetNull(ftBlob)) is kept; any other type becomes
    // ftVarBytes.
    if (DataType != ftBlob && DataType != ftOraBlob && DataType != ftGraphic)
        DataType = ftVarBytes;
    m_value = TDacValue::FromBytes(value);
}

void TDacParam::LoadFromStream(QIODevice &stream, TFieldType type)
{
    if (!stream.isReadable())
        throw EInOutError(QStringLiteral("Parameter '%1': the stream is not readable").arg(m_name));
    // Reads from the device's current position to its end.
    const QByteArray bytes = stream.readAll();
    DataType = type;
    // Text types are decoded into a string value; every other type keeps the raw bytes.
    m_value = IsTextType(type) ? TDacValue::FromString(DecodeText(bytes, type)) : TDacValue::FromBytes(bytes);
}

void TDacParam::AsMemo(const QString &text, TFieldType type)
{
    DataType = type;
    m_value = TDacValue::FromString(text);
}

TDacField::TDacField(const TDacQuery *query, int index, TDacColumnInfo info)
    : m_query(query), m_index(index), m_info(std::move(info))
{}

const TDacValue &TDacField::Value() const
{
    // The field holds no value of its own: it reads whatever row the query's cursor is on now.
    return m_query->CurrentValue(m_index);
}

qint32 TDacField::AsInteger() const
{
    const qint64 value = Value().AsInteger();
    // The 64-bit value is range-checked, so 3000000000 raises EConvertError instead of wrapping to
    // a negative number.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw EConvertError(QStringLiteral("%1 is not a valid 32-bit integer value of field '%2'")
                                .arg(value)
                                .arg(FieldName()));
    return static_cast<qint32>(value);
}

void TDacField::SaveToFile(const QString &fileName) const
{
    const TDacValue &value = Value();
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    // Byte values are written raw; a value of any other kind goes through its string form as
    // UTF-8.
    const QByteArray bytes =
        value.GetKind() == TDacValue::vkBytes ? value.AsBytes() : value.AsString().toUtf8();
    // A short write and a failed flush both raise, so a partly written file is never reported as
    // saved.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
}

TDacQuery::TDacQuery(TDacConnection *connection)
{
    SetConnection(connection);
}

TDacQuery::~TDacQuery()
{
    // The cursor and the driver statement go first, then the connection drops this query from its
    // list.
    ReleaseStatement();
    if (m_connection != nullptr)
        m_connection->DetachQuery(this);
}

void TDacQuery::SetConnection(TDacConnection *connection)
{
    if (connection == m_connection)
        return;
    // The driver statement was made by the old connection's driver, so it cannot be kept across
    // connections.
    ReleaseStatement();
    if (m_connection != nullptr)
        m_connection->DetachQuery(this);
    m_connection = connection;
    if (m_connection != nullptr)
        m_connection->AttachQuery(this);
}

void TDacQuery::SetSQL(const QString &sql)
{
    Close();
    Unprepare();
    m_sql = sql;
    // With ParamCheck off the query has no parameters at all, so a ":name" in the text is left
    // alone.
    m_paramNames = ParamCheck ? UDacSqlText::ParamNames(sql) : std::vector<QString>();
    std::vector<std::unique_ptr<TDacParam>> params;
    params.reserve(m_paramNames.size());
    QHash<QString, int> index;
    index.reserve(static_cast<qsizetype>(m_paramNames.size()));
    for (const QString &name : m_paramNames) {
        const QString key = UStringUtil::CaseInsensitiveKey(name);
        // A parameter whose case-insensitive key remains is moved over, keeping its value, type
        // and National flag. If two names share one key, the first takes the old parameter and the
        // second gets a new one, because the move left the old slot null.
        const int kept = m_paramIndex.value(key, -1);
        if (kept >= 0 && m_params[static_cast<std::size_t>(kept)] != nullptr)
            params.push_back(std::move(m_params[static_cast<std::size_t>(kept)]));
        else
            params.push_back(std::make_unique<TDacParam>(name));
        index.insert(key, static_cast<int>(params.size()) - 1);
    }
    // Old parameters not carried over are destroyed here, so references from Params or FindParam
    // to them must not be used afterwards.
    m_params = std::move(params);
    m_paramIndex = std::move(index);
}

TDacParam &TDacQuery::Params(int index)
{
    if (index < 0 || index >= ParamCount())
        throw EArgumentError(QStringLiteral("Parameter index out of bounds (%1)").arg(index));
    return *m_params[index];
}

TDacParam *TDacQuery::FindParam(const QString &name)
{
    const int index = m_paramIndex.value(UStringUtil::CaseInsensitiveKey(name), -1);
    return index < 0 ? nullptr : m_params[static_cast<std::size_t>(index)].get();
}

TDacParam &TDacQuery::ParamByName(const QString &name)
{
    TDacParam *param = FindParam(name);
    if (param == nullptr)
        throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
    return *param;
}

void TDacQuery::CheckConnected() const
{
    if (m_connection == nullptr)
        throw EDatabaseError(QStringLiteral("Connection is not defined"));
    if (!m_connection->Connected())
        throw EDatabaseError(QStringLiteral("Connection is closed"));
    m_connection->CheckNotBusy();
}

void TDacQuery::Prepare()
{
    if (Prepared())
        return;
    CheckConnected();
    // An existing driver statement is prepared again rather than replaced.
    if (m_statement == nullptr)
        m_statement = m_connection->Driver().CreateStatement();
    m_statement->Prepare(m_sql, m_paramNames);
    m_prepared = true;
    m_unprepareOnClose = false;
    // The bind list is sized and named once per prepare; Execute only refreshes type, value and
    // National flag.
    m_binds.resize(m_paramNames.size());
    for (std::size_t i = 0; i < m_paramNames.size(); ++i)
        m_binds[i].Name = m_paramNames[i];
}

void TDacQuery::Unprepare()
{
    // Close runs first; if it unprepares by itself, the nested Close returns at once because
    // m_active is already false.
    Close();
    m_statement.reset();
    m_prepared = false;
    m_unprepareOnClose = false;
}

void TDacQuery::Open()
{
    // The statement has already run, with its effects, by the time the missing result raises.
    Execute();
    if (!m_active)
        throw EDatabaseError(QStringLiteral("SQL statement doesn't return rows"));
}

namespace {
// A statement that only reads: its first word, past blanks, comments and parentheses, is
// SELECT or WITH.
bool IsQueryText(const QString &sql)
{
    qsizetype at = 0;
    const qsizetype size = sql.size();
    for (;;) {
        while (at < size && (sql.at(at).isSpace() || sql.at(at) == QLatin1Char('(')))
            ++at;
        if (sql.mid(at, 2) == QLatin1String("--")) {
            // The loop's next pass skips the newline itself as whitespace.
            at = sql.indexOf(QLatin1Char('\n'), at);
            if (at < 0)
                return false;
        } else if (sql.mid(at, 2) == QLatin1String("/*")) {
            at = sql.indexOf(QLatin1String("*/"), at + 2);
            if (at < 0)
                return false;
            at += 2;
        } else {
            break;
        }
    }
    const auto word = [&](QLatin1String keyword) {
        const qsizetype end = at + keyword.size();
        // The keyword must end the word, so "selected" or "with_x" do not match.
        return sql.mid(at, keyword.size()).compare(keyword, Qt::CaseInsensitive) == 0 &&
               (end >= size || !(sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_')));
    };
    return word(QLatin1String("select")) || word(QLatin1String("with"));
}
} // namespace

void TDacQuery::Execute()
{
    CheckConnected();
    // Anything but a query may change what a repeated read would find.
    if (!IsQueryText(m_sql))
        UDacReadEpoch::Advance();
    Close();
    if (!Prepared()) {
        Prepare();
        // With AutoPrepare off, a query prepared only for this run is marked to unprepare when its
        // cursor closes.
        m_unprepareOnClose = !AutoPrepare;
    }
    // Binds and parameters line up by position because both come from m_paramNames, and SetSQL
    // unprepares before rebuilding the parameters.
    for (std::size_t i = 0; i < m_binds.size(); ++i) {
        m_binds[i].DataType = m_params[i]->DataType;
        m_binds[i].Value = m_params[i]->Value();
        m_binds[i].National = m_params[i]->National;
    }
    if (m_connection->HasTraceHook()) {
        TDacTraceEvent event;
        event.EventKind = TDacTraceEvent::teExecute;
        event.Sql = m_sql;
        event.Params = m_binds;
        m_connection->Trace(event);
    }
    // A first block that failed leaves no half-open cursor behind.
    auto closeOnFailure = qScopeGuard([this] {
        Close();
        if (m_unprepareOnClose)
            Unprepare();
    });
    // Reset first, so a failed run leaves no warning from an earlier one.
    m_warning = TDacWarning();
    const bool hasResult = m_statement->Execute(m_binds);
    m_rowsAffected = m_statement->RowsAffected();
    m_warning = m_statement->Warning();
    if (hasResult)
        OpenCursor();
    closeOnFailure.dismiss();
    // No cursor will close to trigger it, so the one-run preparation is dropped now.
    if (!hasResult && m_unprepareOnClose)
        Unprepare();
}

void TDacQuery::ExecSQL()
{
    Execute();
    // Any result the statement returned is closed straight away.
    Close();
}

bool TDacQuery::SendsRowArrays()
{
    if (!Prepared())
        Prepare();
    return m_statement->SendsRowArrays();
}

std::vector<TDacBindValue> TDacQuery::RowValues()
{
    std::vector<TDacBindValue> row;
    RowValues(row);
    return row;
}

void TDacQuery::RowValues(std::vector<TDacBindValue> &row)
{
    if (!Prepared())
        Prepare();
    if (row.size() != m_binds.size())
        row = m_binds;
    for (std::size_t i = 0; i < row.size(); ++i) {
        TDacBindValue &value = row[i];
        // A name that already shares data with the bind name is left alone, which avoids a
        // reference-count write per column.
        if (!value.Name.isSharedWith(m_binds[i].Name))
            value.Name = m_binds[i].Name;
        const TDacParam &param = *m_params[i];
        value.DataType = param.DataType;
        value.Value = param.Value();
        value.National = param.National;
    }
}

void TDacQuery::ExecRows(const std::vector<std::vector<TDacBindValue>> &rows, std::vector<TDacRowOutcome> &outcomes)
{
    CheckConnected();
    // Unlike Execute, the epoch always advances here, and the rows are sent as given, not taken
    // from the parameters.
    UDacReadEpoch::Advance();
    Close();
    if (!Prepared())
        Prepare();
    if (m_connection->HasTraceHook()) {
        // One trace event per row, all before any row is sent.
        for (const std::vector<TDacBindValue> &row : rows) {
            TDacTraceEvent event;
            event.EventKind = TDacTraceEvent::teExecute;
            event.Sql = m_sql;
            event.Params = row;
            m_connection->Trace(event);
        }
    }
    m_statement->ExecuteRows(rows, outcomes);
    m_rowsAffected = 0;
    // Rows affected is the sum over the outcomes, so outcomes of 1, 1 and 0 give 2.
    for (const TDacRowOutcome &outcome : outcomes)
        m_rowsAffected += outcome.RowsAffected;
}

void TDacQuery::OpenCursor()
{
    m_fields.clear();
    m_fixedCharColumns.clear();
    const std::vector<TDacColumnInfo> &columns = m_statement->Columns();
    m_fields.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        m_fields.push_back(std::make_unique<TDacField>(this, static_cast<int>(i), columns[i]));
        if (TrimFixedChar && IsFixedCharColumn(columns[i]))
            m_fixedCharColumns.push_back(static_cast<int>(i));
    }
    m_rows.clear();
    m_rowIndex = 0;
    m_fetched = 0;
    // -1 marks the count as not yet known.
    m_recordCount = -1;
    m_pendingFailure = nullptr;
    m_exhausted = false;
    m_cutShort = false;
    m_active = true;
    // The first block is fetched now, so Eof and RecNo are right as soon as the query opens.
    FetchBlock();
    // FetchAll, matched case-insensitively against "True", drains every block, but only on a
    // scrollable query.
    if (!UniDirectional && IsTrue(SpecificOptions.Values(QStringLiteral("FetchAll")))) {
        while (FetchBlock()) {
        }
    }
    m_eof = m_rows.empty();
    m_recNo = m_eof ? 0 : 1;
}

bool TDacQuery::FetchBlock()
{
    // The rows before a failure were handed out by the previous call; this call raises that
    // failure, and m_exhausted makes every later call return false.
    if (m_pendingFailure) {
        // No cursor reads on after its failure (SQLite's would start over).
        m_exhausted = true;
        std::rethrow_exception(std::exchange(m_pendingFailure, nullptr));
    }
    if (m_exhausted)
        return false;
    if (m_connection != nullptr)
        m_connection->CheckNotBusy();
    // A FetchRows below 1 is treated as 1.
    const int count = std::max(FetchRows, 1);
    // A forward-only query keeps only one block; the current row stays until the next one
    // has arrived, so Eof leaves the last row readable.
    std::vector<std::vector<TDacValue>> &target = UniDirectional ? m_spareRows : m_rows;
    if (UniDirectional)
        m_spareRows.clear();
    // With KeepsLargeRows off, the current block's values are reset to empty values before the
    // next fetch; if no row follows, the last row reads NULL.
    if (UniDirectional && !KeepsLargeRows && m_cutShort)
        for (std::vector<TDacValue> &row : m_rows)
            std::fill(row.begin(), row.end(), TDacValue());
    // A scrollable query appends, so "before" is the number of rows already held; a forward-only
    // query starts from an empty spare vector.
    const std::size_t before = target.size();
    bool fetched = false;
    try {
        fetched = m_statement->Fetch(count, target);
    } catch (const Exception &) {
        // A row the driver had begun when it failed is not a row.
        while (target.size() > before && target.back().size() != m_fields.size())
            target.pop_back();
        m_exhausted = true;
        // If no whole row arrived, the failure is raised now; otherwise it is kept until the rows
        // that did arrive have been read.
        if (target.size() == before)
            throw;
        m_pendingFailure = std::current_exception();
        fetched = true;
    }
    if (!fetched || target.size() == before) {
        m_exhausted = true;
        return false;
    }
    for (std::size_t row = before; row < target.size(); ++row) {
        for (int column : m_fixedCharColumns) {
            // Only trailing spaces are trimmed, and only from string values: "AB   " becomes "AB",
            // and NULL or byte values are untouched.
            TDacValue &value = target[row][column];
            if (value.GetKind() != TDacValue::vkString)
                continue;
            const QString text = value.AsString();
            qsizetype end = text.size();
            while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
                --end;
            if (end != text.size())
                value = TDacValue::FromString(text.left(end));
        }
    }
    const auto arrived = static_cast<qint64>(target.size() - before);
    m_fetched += arrived;
    m_cutShort = m_statement->FetchCutShort();
    // A short block is the result's last, unless the driver cut it for its large values: the
    // rows are all known, and counted.
    if (arrived < count && !m_cutShort)
        m_exhausted = true;
    if (UniDirectional) {
        // The new block becomes current at index 0; the old one moves to the spare vector and is
        // cleared on the next fetch.
        m_rows.swap(m_spareRows);
        m_rowIndex = 0;
    }
    return true;
}

void TDacQuery::Close()
{
    if (!m_active)
        return;
    m_active = false;
    m_eof = true;
    m_recNo = 0;
    m_recordCount = -1;
    m_fields.clear();
    m_rows.clear();
    m_spareRows.clear();
    m_rowIndex = 0;
    // A failure not yet raised is dropped with the cursor.
    m_pendingFailure = nullptr;
    if (m_statement != nullptr)
        m_statement->CloseCursor();
    if (m_unprepareOnClose)
        Unprepare();
}

void TDacQuery::CheckActive() const
{
    if (!m_active)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TDacQuery::CheckScrollable() const
{
    CheckActive();
    if (UniDirectional)
        throw EDatabaseError(QStringLiteral("Operation not allowed on a unidirectional dataset"));
}

bool TDacQuery::IsEmpty() const
{
    // This counts fetched rows, so a forward-only query that has moved past its first block is
    // still not empty.
    return !m_active || m_fetched == 0;
}

void TDacQuery::Next()
{
    CheckActive();
    if (m_eof)
        return;
    // Inside the current block the cursor only advances; no fetch is needed.
    if (m_rowIndex + 1 < static_cast<qsizetype>(m_rows.size())) {
        ++m_rowIndex;
        ++m_recNo;
        return;
    }
    try {
        if (!FetchBlock()) {
            m_eof = true;
            return;
        }
    } catch (const Exception &) {
        // The result ends at the row that failed; the row before it stays current, so a
        // reader that goes on finds the end, not that row a second time.
        m_eof = true;
        throw;
    }
    // A scrollable query appended the new rows after the current one; a forward-only swap already
    // set the index to 0, the first new row.
    if (!UniDirectional)
        ++m_rowIndex;
    ++m_recNo;
}

void TDacQuery::First()
{
    CheckActive();
    // A forward-only query may still call First on its first row, such as right after Open; past
    // that row it raises.
    if (UniDirectional && m_recNo > 1)
        CheckScrollable();
    m_rowIndex = 0;
    m_eof = m_rows.empty();
    m_recNo = m_eof ? 0 : 1;
}

void TDacQuery::Prior()
{
    CheckScrollable();
    // At the first row Prior stays put and does not raise.
    if (m_rowIndex > 0) {
        --m_rowIndex;
        --m_recNo;
    }
    m_eof = m_rows.empty();
}

void TDacQuery::SetRecNo(int recNo)
{
    CheckScrollable();
    // Numbers below 1 become 1; a number past the end lands on the last row, so with 40 rows a
    // request for 100 gives RecNo 40.
    recNo = std::max(recNo, 1);
    while (static_cast<int>(m_rows.size()) < recNo && FetchBlock()) {
    }
    // On an empty result the position stays as it was.
    if (m_rows.empty())
        return;
    m_rowIndex = std::min<qsizetype>(recNo, static_cast<qsizetype>(m_rows.size())) - 1;
    m_recNo = static_cast<int>(m_rowIndex) + 1;
    m_eof = false;
}

int TDacQuery::RecordCount()
{
    if (!m_active)
        return 0;
    if (!QueryRecCount)
        return static_cast<int>(m_fetched);
    // Once every row has arrived they are the count; no statement needs to run.
    if (m_recordCount < 0 && m_exhausted)
        m_recordCount = static_cast<int>(std::min<qint64>(m_fetched, std::numeric_limits<int>::max()));
    if (m_recordCount < 0)
        CountRecords();
    return m_recordCount;
}

void TDacQuery::CountRecords()
{
    // "select * from t;" becomes "select count(*) from (\nselect * from t\n) a".
    const QString sql =
        QStringLiteral("select count(*) from (\n") + CountableText(m_sql) + QStringLiteral("\n) a");
    // A separate driver statement leaves the open cursor alone; it binds m_binds from the last
    // Execute, whose names match m_paramNames.
    std::unique_ptr<IDacDriverStatement> statement = m_connection->Driver().CreateStatement();
    statement->Prepare(sql, m_paramNames);
    if (m_connection->HasTraceHook()) {
        TDacTraceEvent event;
        event.EventKind = TDacTraceEvent::teExecute;
        event.Sql = sql;
        event.Params = m_binds;
        m_connection->Trace(event);
    }
    std::vector<std::vector<TDacValue>> rows;
    if (!statement->Execute(m_binds) || !statement->Fetch(1, rows) || rows.empty() || rows.front().empty())
        throw EDatabaseError(QStringLiteral("The record count statement returned no rows"));
    const qint64 count = rows.front().front().AsInteger();
    statement->CloseCursor();
    m_recordCount = static_cast<int>(std::min<qint64>(count, std::numeric_limits<int>::max()));
}

TDacField &TDacQuery::Fields(int index)
{
    if (index < 0 || index >= FieldCount())
        throw EArgumentError(QStringLiteral("Field index out of bounds (%1)").arg(index));
    return *m_fields[index];
}

TDacField *TDacQuery::FindField(const QString &name)
{
    for (const auto &field : m_fields) {
        // The search is linear and case-insensitive; with duplicate names the first column wins.
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

TDacField &TDacQuery::FieldByName(const QString &name)
{
    TDacField *field = FindField(name);
    if (field == nullptr)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return *field;
}

QStringList TDacQuery::FieldNames() const
{
    QStringList names;
    names.reserve(static_cast<qsizetype>(m_fields.size()));
    for (const auto &field : m_fields)
        names.append(field->FieldName());
    return names;
}

const TDacValue &TDacQuery::CurrentValue(int column) const
{
    // At Eof after the last row, the index still points at that row, so its values stay readable.
    if (!m_active || m_rows.empty())
        throw EDatabaseError(QStringLiteral("No current record"));
    const std::vector<TDacValue> &row = m_rows[static_cast<std::size_t>(m_rowIndex)];
    if (column < 0 || column >= static_cast<int>(row.size()))
        throw EArgumentError(QStringLiteral("Field index out of bounds (%1)").arg(column));
    return row[static_cast<std::size_t>(column)];
}

const std::vector<TDacValue> &TDacQuery::CurrentRow() const
{
    if (!m_active || m_rows.empty())
        throw EDatabaseError(QStringLiteral("No current record"));
    return m_rows[static_cast<std::size_t>(m_rowIndex)];
}

void TDacQuery::ReleaseStatement()
{
    if (m_active) {
        m_active = false;
        m_eof = true;
        m_recNo = 0;
        m_fields.clear();
        m_rows.clear();
        m_spareRows.clear();
        if (m_statement != nullptr) {
            // The statement is dropped next, so a failure while closing its cursor is ignored;
            // unlike Close, this never goes through Unprepare.
            try {
                m_statement->CloseCursor();
            } catch (const Exception &) {
                // The statement is dropped next; its cursor goes with it.
            }
        }
    }
    m_statement.reset();
    m_prepared = false;
    m_unprepareOnClose = false;
}

std::vector<QString> UDacSql::ParamNames(const QString &sql)
{
    // The same scan SetSQL uses to build the parameter list.
    return UDacSqlText::ParamNames(sql);
}
