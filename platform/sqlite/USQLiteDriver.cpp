#include "platform/sqlite/USQLiteDriver.h"

#include "foundation/UException.h"
#include "foundation/UStringList.h"
#include "foundation/UTimeUtil.h"
#include "platform/dac/UDacValueText.h"

#include <QFileInfo>
#include <QStringEncoder>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

using namespace USQLiteTypes;

namespace {
QString ErrorText(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

bool IsTrue(const QString &text) { return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0; }

bool IsMidnight(const TSQLTimeStamp &value)
{
    return value.Hour == 0 && value.Minute == 0 && value.Second == 0 && value.Fractions == 0;
}

// Dates and times are stored as text in the form their column type reads; a value is never
// cut to fit (a date column gets a time part when the value has one). The forms that are a
// timestamp's text, or its date part (all of it before the blank, so a year of more or fewer
// than four digits keeps every digit), are written here as ASCII at out (room for
// UTimeUtil::SQLTimeStampMaxChars), with no UTF-16 text to encode; 0 for every other value
// and form, which BoundText writes.
qsizetype StampChars(const TDacValue &value, TFieldType type, char *out)
{
    const TDacValue::Kind kind = value.GetKind();
    if ((kind != TDacValue::vkDate && kind != TDacValue::vkDateTime && kind != TDacValue::vkTimeStamp) ||
        type == ftTimeStampOffset)
        return 0;
    const TSQLTimeStamp stamp = value.AsTimeStamp();
    if (type == ftTimeStamp)
        return UTimeUtil::SQLTimeStampToChars(stamp, out);
    if (type == ftTime && stamp.Year == 1899 && stamp.Month == 12 && stamp.Day == 30)
        return 0;
    if (IsMidnight(stamp) && (type == ftDate || kind == TDacValue::vkDate)) {
        const qsizetype length = UTimeUtil::SQLTimeStampToChars(stamp, out);
        return std::find(out, out + length, ' ') - out;
    }
    if (kind == TDacValue::vkTimeStamp && stamp.Fractions % 1000000 != 0)
        return UTimeUtil::SQLTimeStampToChars(stamp, out);
    return 0;
}

// The text of every value StampChars leaves.
QString BoundText(const TDacValue &value, TFieldType type)
{
    switch (value.GetKind()) {
    case TDacValue::vkTime:
        return UDacValueText::TimeToText(value.AsDateTime().time());
    case TDacValue::vkTimeStampOffset:
        return UTimeUtil::SQLTimeStampOffsetToText(value.AsTimeStampOffset());
    case TDacValue::vkDate:
    case TDacValue::vkDateTime:
    case TDacValue::vkTimeStamp:
        if (type == ftTimeStampOffset)
            return UTimeUtil::SQLTimeStampOffsetToText(value.AsTimeStampOffset());
        if (type == ftTime) {
            const TSQLTimeStamp stamp = value.AsTimeStamp();
            if (stamp.Year == 1899 && stamp.Month == 12 && stamp.Day == 30)
                return UDacValueText::TimeToText(value.AsDateTime().time());
        }
        return UDacValueText::DateTimeToText(value.AsDateTime());
    default:
        return value.AsString();
    }
}

// A parsed timestamp as the lightest value that holds it exactly.
TDacValue StampValue(const TSQLTimeStamp &stamp)
{
    if (stamp.Fractions % 1000000 != 0)
        return TDacValue::FromTimeStamp(stamp);
    return TDacValue::FromDateTime(
        UTimeUtil::CalendarDateTime(QDate(stamp.Year, stamp.Month, stamp.Day),
                                    QTime(stamp.Hour, stamp.Minute, stamp.Second,
                                          static_cast<int>(stamp.Fractions / 1000000))));
}

bool ParseInteger(QByteArrayView text, qint64 &value)
{
    const char *end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && !text.isEmpty();
}

bool ParseFloat(QByteArrayView text, double &value)
{
    const char *end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && !text.isEmpty();
}

// A cell's text as SQLite holds it, valid until the statement steps on.
QByteArrayView ColumnText(sqlite3_stmt *statement, int column)
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QByteArrayView(data, sqlite3_column_bytes(statement, column));
}
} // namespace

TSQLiteDriverStatement::~TSQLiteDriverStatement() { Finalize(); }

void TSQLiteDriverStatement::RaiseError() const { throw EDatabaseError(ErrorText(m_db), sqlite3_extended_errcode(m_db)); }

void TSQLiteDriverStatement::Finalize()
{
    if (m_statement != nullptr)
        sqlite3_finalize(m_statement);
    m_statement = nullptr;
    m_rowPending = false;
}

void TSQLiteDriverStatement::Prepare(const QString &sql, const std::vector<QString> &paramNames)
{
    Finalize();
    m_described = false;
    m_columns.clear();
    m_readKinds.clear();
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    if (sqlite3_prepare_v3(m_db, text.constData(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                           &m_statement, &tail)
        != SQLITE_OK)
        RaiseError();
    if (m_statement == nullptr)
        throw EDatabaseError(QStringLiteral("SQL statement is empty"));
    // SQLite prepares only the first statement of a text and would drop the rest silently.
    const char *end = text.constData() + text.size();
    while (tail != nullptr && tail < end) {
        sqlite3_stmt *extra = nullptr;
        const char *next = nullptr;
        const int rc = sqlite3_prepare_v2(m_db, tail, static_cast<int>(end - tail), &extra, &next);
        if (extra != nullptr)
            sqlite3_finalize(extra);
        if (rc != SQLITE_OK || extra != nullptr) {
            const QString rest = QString::fromUtf8(tail, end - tail).trimmed();
            Finalize();
            throw EDatabaseError(QStringLiteral("Only one SQL statement can be run at a time; the text goes on with: ")
                                 + rest.left(80));
        }
        if (next == tail)
            break;
        tail = next;
    }
    const int count = sqlite3_bind_parameter_count(m_statement);
    m_paramIndex.assign(static_cast<std::size_t>(count), -1);
    m_boundValues.assign(static_cast<std::size_t>(count), TDacValue());
    m_boundTexts.assign(static_cast<std::size_t>(count), QByteArray());
    for (int i = 0; i < count; ++i) {
        const char *name = sqlite3_bind_parameter_name(m_statement, i + 1);
        if (name == nullptr || name[0] == '\0')
            continue;
        const QString plain = QString::fromUtf8(name + 1);
        for (std::size_t p = 0; p < paramNames.size(); ++p) {
            if (paramNames[p].compare(plain, Qt::CaseInsensitive) == 0) {
                m_paramIndex[static_cast<std::size_t>(i)] = static_cast<int>(p);
                break;
            }
        }
    }
}

void TSQLiteDriverStatement::Bind(int index, const TDacBindValue &param)
{
    const std::size_t slot = static_cast<std::size_t>(index - 1);
    const TDacValue &value = param.Value;
    int rc = SQLITE_OK;
    switch (value.GetKind()) {
    case TDacValue::vkNull:
        rc = sqlite3_bind_null(m_statement, index);
        break;
    case TDacValue::vkBoolean:
    case TDacValue::vkInteger:
        rc = sqlite3_bind_int64(m_statement, index, value.AsInteger());
        break;
    case TDacValue::vkFloat:
        rc = sqlite3_bind_double(m_statement, index, value.AsFloat());
        break;
    case TDacValue::vkBytes: {
        // Kept until the next execution: the statement reads the bytes from the kept copy.
        m_boundValues[slot] = value;
        const QByteArray bytes = m_boundValues[slot].AsBytes();
        rc = sqlite3_bind_blob64(m_statement, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                 SQLITE_STATIC);
        break;
    }
    case TDacValue::vkDecimal: {
        // An exact decimal's text is ASCII (a sign, digits, a point): a byte per character, with
        // no encoder on the way. The buffer keeps its room from row to row.
        const QString text = value.AsDecimalText();
        QByteArray &bytes = m_boundTexts[slot];
        bytes.resize(text.size());
        char *out = bytes.data();
        const QChar *in = text.constData();
        for (qsizetype i = 0; i < text.size(); ++i)
            out[i] = static_cast<char>(in[i].unicode());
        rc = sqlite3_bind_text64(m_statement, index, out, static_cast<sqlite3_uint64>(text.size()), SQLITE_STATIC,
                                 SQLITE_UTF8);
        break;
    }
    case TDacValue::vkString:
        if (value.Utf8Bytes()) {
            // Kept until the next execution, as bytes are; a text read as UTF-8 is bound as
            // read, with no UTF-16 form on the way.
            m_boundValues[slot] = value;
            const QByteArrayView text = *m_boundValues[slot].Utf8Bytes();
            rc = sqlite3_bind_text64(m_statement, index, text.isEmpty() ? "" : text.data(),
                                     static_cast<sqlite3_uint64>(text.size()), SQLITE_STATIC, SQLITE_UTF8);
            break;
        }
        [[fallthrough]];
    default: {
        QByteArray &bytes = m_boundTexts[slot];
        char stamp[UTimeUtil::SQLTimeStampMaxChars];
        if (const qsizetype stampLength = StampChars(value, param.DataType, stamp); stampLength > 0) {
            bytes.resize(stampLength);
            std::memcpy(bytes.data(), stamp, static_cast<std::size_t>(stampLength));
            rc = sqlite3_bind_text64(m_statement, index, bytes.constData(), static_cast<sqlite3_uint64>(stampLength),
                                     SQLITE_STATIC, SQLITE_UTF8);
            break;
        }
        const QString text = BoundText(value, param.DataType);
        // At most three bytes per UTF-16 unit; the buffer keeps its room from row to row.
        bytes.resize(text.size() * 3);
        QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        char *start = bytes.data();
        const qsizetype length = encoder.appendToBuffer(start, text) - start;
        // A null pointer would bind NULL: an empty text stays an empty text.
        rc = sqlite3_bind_text64(m_statement, index, length == 0 ? "" : start,
                                 static_cast<sqlite3_uint64>(length), SQLITE_STATIC, SQLITE_UTF8);
        break;
    }
    }
    if (rc != SQLITE_OK)
        RaiseError();
}

void TSQLiteDriverStatement::Step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) {
        m_rowPending = true;
        return;
    }
    m_rowPending = false;
    if (rc == SQLITE_DONE)
        return;
    // Read before the reset, which may leave another code behind.
    const EDatabaseError failure(ErrorText(m_db), sqlite3_extended_errcode(m_db));
    sqlite3_reset(m_statement);
    throw failure;
}

bool TSQLiteDriverStatement::Execute(const std::vector<TDacBindValue> &params)
{
    if (m_statement == nullptr)
        throw EDatabaseError(QStringLiteral("SQL statement is not prepared"));
    sqlite3_reset(m_statement);
    m_rowPending = false;
    // Every parameter is bound anew, one without a value as NULL: no old binding stays, so
    // nothing needs clearing first.
    for (std::size_t i = 0; i < m_paramIndex.size(); ++i) {
        const int param = m_paramIndex[i];
        if (param >= 0 && static_cast<std::size_t>(param) < params.size())
            Bind(static_cast<int>(i) + 1, params[static_cast<std::size_t>(param)]);
        else if (sqlite3_bind_null(m_statement, static_cast<int>(i) + 1) != SQLITE_OK)
            RaiseError();
    }
    const sqlite3_int64 changesBefore = sqlite3_total_changes64(m_db);
    Step();
    const int columnCount = sqlite3_column_count(m_statement);
    m_rowsAffected = columnCount == 0 && sqlite3_total_changes64(m_db) != changesBefore ? sqlite3_changes64(m_db) : 0;
    if (columnCount == 0)
        return false;
    if (!m_described)
        DescribeColumns();
    return true;
}

void TSQLiteDriverStatement::DescribeColumns()
{
    const int count = sqlite3_column_count(m_statement);
    m_columns.clear();
    m_readKinds.clear();
    m_columns.reserve(static_cast<std::size_t>(count));
    for (int c = 0; c < count; ++c) {
        const char *declared = sqlite3_column_decltype(m_statement, c);
        TDacColumnInfo info = ColumnInfo(QString::fromUtf8(sqlite3_column_name(m_statement, c)),
                                         declared != nullptr ? QString::fromUtf8(declared) : QString());
        if (info.DataType == ftUnknown) {
            info.DataType = FieldTypeOfStorage(m_rowPending ? sqlite3_column_type(m_statement, c) : SQLITE_NULL);
            m_readKinds.push_back(rkNatural);
        } else {
            m_readKinds.push_back(ReadKindOf(info.DataType));
        }
        m_columns.push_back(std::move(info));
    }
    m_described = true;
}

TDacValue TSQLiteDriverStatement::ReadNatural(int column, int storage)
{
    switch (storage) {
    case SQLITE_INTEGER:
        return TDacValue::FromInteger(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT:
        return TDacValue::FromFloat(sqlite3_column_double(m_statement, column));
    case SQLITE_BLOB: {
        const void *data = sqlite3_column_blob(m_statement, column);
        return TDacValue::FromBytes(
            QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(m_statement, column)));
    }
    default:
        // Kept as read: a copy into another SQLite file binds these bytes again.
        return TDacValue::FromUtf8(ColumnText(m_statement, column), &m_texts);
    }
}

TDacValue TSQLiteDriverStatement::ReadNumber(TReadKind kind, int column, int storage)
{
    const bool isText = storage == SQLITE_TEXT;
    switch (kind) {
    case rkInteger: {
        qint64 value = 0;
        if (isText && ParseInteger(ColumnText(m_statement, column), value))
            return TDacValue::FromInteger(value);
        break;
    }
    case rkFloat: {
        double value = 0;
        if (storage == SQLITE_INTEGER)
            return TDacValue::FromFloat(static_cast<double>(sqlite3_column_int64(m_statement, column)));
        if (isText && ParseFloat(ColumnText(m_statement, column), value))
            return TDacValue::FromFloat(value);
        break;
    }
    case rkDecimal:
        if (storage == SQLITE_INTEGER)
            return TDacValue::FromDecimal(
                UDacValueText::IntegerText(sqlite3_column_int64(m_statement, column)));
        if (storage == SQLITE_FLOAT) {
            const double value = sqlite3_column_double(m_statement, column);
            return std::isfinite(value) ? TDacValue::FromFloatAsDecimal(value) : TDacValue::FromFloat(value);
        }
        if (isText) {
            const QByteArrayView text = ColumnText(m_statement, column);
            if (UDacValueText::IsDecimalText(text))
                return TDacValue::FromDecimal(QString::fromLatin1(text));
        }
        break;
    case rkBoolean:
        if (storage == SQLITE_INTEGER)
            return TDacValue::FromBoolean(sqlite3_column_int64(m_statement, column) != 0);
        if (isText) {
            const QByteArrayView value = ColumnText(m_statement, column);
            if (value.compare("true", Qt::CaseInsensitive) == 0 || value == "1")
                return TDacValue::FromBoolean(true);
            if (value.compare("false", Qt::CaseInsensitive) == 0 || value == "0")
                return TDacValue::FromBoolean(false);
        }
        break;
    default:
        break;
    }
    return ReadNatural(column, storage);
}

TDacValue TSQLiteDriverStatement::ReadDateOrTime(TReadKind kind, int column, int storage)
{
    // Only a stored text is read as a date or time.
    if (storage != SQLITE_TEXT)
        return ReadNatural(column, storage);
    const QByteArrayView text = ColumnText(m_statement, column);
    switch (kind) {
    case rkDate: {
        QDate date;
        TSQLTimeStamp stamp;
        if (UDacValueText::ParseDate(text, date))
            return TDacValue::FromDate(date);
        if (UDacValueText::ParseTimeStamp(text, stamp))
            return StampValue(stamp);
        break;
    }
    case rkTime: {
        QTime time;
        std::uint32_t nanoseconds = 0;
        if (UDacValueText::ParseTime(text, time, nanoseconds) && nanoseconds % 1000000 == 0)
            return TDacValue::FromTime(time);
        break;
    }
    case rkDateTime: {
        TSQLTimeStamp stamp;
        if (UDacValueText::ParseTimeStamp(text, stamp))
            return StampValue(stamp);
        break;
    }
    case rkTimeStamp: {
        TSQLTimeStamp stamp;
        if (UDacValueText::ParseTimeStamp(text, stamp))
            return TDacValue::FromTimeStamp(stamp);
        break;
    }
    case rkTimeStampOffset: {
        TSQLTimeStampOffset stamp;
        if (UDacValueText::ParseTimeStampOffset(text, stamp))
            return TDacValue::FromTimeStampOffset(stamp);
        break;
    }
    default:
        break;
    }
    return ReadNatural(column, storage);
}

TDacValue TSQLiteDriverStatement::ReadValue(int column)
{
    const int storage = sqlite3_column_type(m_statement, column);
    if (storage == SQLITE_NULL)
        return TDacValue();
    switch (const TReadKind kind = m_readKinds[static_cast<std::size_t>(column)]) {
    case rkNatural:
        break;
    case rkInteger:
    case rkFloat:
    case rkDecimal:
    case rkBoolean:
        return ReadNumber(kind, column, storage);
    case rkDate:
    case rkTime:
    case rkDateTime:
    case rkTimeStamp:
    case rkTimeStampOffset:
        return ReadDateOrTime(kind, column, storage);
    case rkString:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return TDacValue::FromString(ReadNatural(column, storage).AsString());
        break;
    case rkBytes:
        if (storage == SQLITE_TEXT)
            return TDacValue::FromBytes(ColumnText(m_statement, column).toByteArray());
        break;
    }
    return ReadNatural(column, storage);
}

bool TSQLiteDriverStatement::Fetch(int maxRows, std::vector<std::vector<TDacValue>> &rows)
{
    if (m_statement == nullptr)
        return false;
    const std::size_t columns = m_columns.size();
    int fetched = 0;
    while (fetched < maxRows && m_rowPending) {
        std::vector<TDacValue> &row = rows.emplace_back();
        row.reserve(columns);
        for (std::size_t c = 0; c < columns; ++c)
            row.push_back(ReadValue(static_cast<int>(c)));
        ++fetched;
        Step();
    }
    return fetched > 0;
}

void TSQLiteDriverStatement::CloseCursor()
{
    if (m_statement != nullptr)
        sqlite3_reset(m_statement);
    m_rowPending = false;
}

TSQLiteDriverConnection::~TSQLiteDriverConnection() { Disconnect(); }

void TSQLiteDriverConnection::Connect(const TDacConnectParams &params)
{
    Disconnect();
    const QString path = params.Database;
    if (path.isEmpty())
        throw EDatabaseError(QStringLiteral("SQLite database file name is empty"));
    const TStringList *options = params.SpecificOptions;
    const bool create = options != nullptr && IsTrue(options->Values(QStringLiteral("ForceCreateDatabase")));
    const bool memory = path == QLatin1String(":memory:");
    if (!memory && !create && !QFileInfo::exists(path))
        throw EDatabaseError(QStringLiteral("SQLite database file \"%1\" does not exist").arg(path));
    int timeout = 5000;
    if (options != nullptr && !options->Values(QStringLiteral("BusyTimeout")).isEmpty()) {
        bool ok = false;
        timeout = options->Values(QStringLiteral("BusyTimeout")).toInt(&ok);
        if (!ok || timeout < 0)
            throw EDatabaseError(QStringLiteral("Invalid BusyTimeout: ") + options->Values(QStringLiteral("BusyTimeout")));
    }
    sqlite3 *db = nullptr;
    // A connection and its statements are used by one thread at a time (the layer above keeps
    // unguarded state per connection and statement anyway), so SQLite's own lock around every
    // call, a tenth of a copy's CPU, guards nothing: the connection opens without it.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    // Before the first read: a file another connection holds locked is waited for.
    if (rc == SQLITE_OK)
        sqlite3_busy_timeout(db, timeout);
    // Opening is lazy: reading the schema proves the file is a database.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db != nullptr ? ErrorText(db) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        throw EDatabaseError(QStringLiteral("Cannot open SQLite database \"%1\": %2").arg(path, message), rc);
    }
    sqlite3_extended_result_codes(db, 1);
    m_db = db;
    m_database = path;
    InstallProgressHandler();
}

void TSQLiteDriverConnection::SetWaitHook(std::function<void()> hook)
{
    m_waitHook = std::move(hook);
    InstallProgressHandler();
}

void TSQLiteDriverConnection::InstallProgressHandler()
{
    if (m_db == nullptr)
        return;
    if (!m_waitHook) {
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        return;
    }
    // A few thousand instructions take well under a millisecond, so the hook is asked often
    // enough for a window to repaint; it spaces its own work. Returning 0 lets the statement go on.
    constexpr int InstructionsPerCall = 4000;
    sqlite3_progress_handler(
        m_db, InstructionsPerCall,
        [](void *connection) -> int {
            const std::function<void()> &hook = static_cast<TSQLiteDriverConnection *>(connection)->m_waitHook;
            try {
                if (hook)
                    hook();
            } catch (...) {
                // Nothing unwinds through SQLite's frames.
            }
            return 0;
        },
        this);
}

void TSQLiteDriverConnection::Disconnect()
{
    if (m_db == nullptr)
        return;
    // Statements still alive keep the handle until they are finalized.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

sqlite3 *TSQLiteDriverConnection::Db() const
{
    if (m_db == nullptr)
        throw EDatabaseError(QStringLiteral("Connection is closed"));
    return m_db;
}

void TSQLiteDriverConnection::Exec(const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(Db(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = error != nullptr ? QString::fromUtf8(error) : ErrorText(m_db);
        sqlite3_free(error);
        throw EDatabaseError(message, sqlite3_extended_errcode(m_db));
    }
}

void TSQLiteDriverConnection::StartTransaction() { Exec("BEGIN"); }

void TSQLiteDriverConnection::Commit() { Exec("COMMIT"); }

void TSQLiteDriverConnection::Rollback() { Exec("ROLLBACK"); }

std::unique_ptr<IDacDriverStatement> TSQLiteDriverConnection::CreateStatement()
{
    return std::make_unique<TSQLiteDriverStatement>(Db());
}

QString TSQLiteDriverConnection::ServerVersion() const { return QString::fromLatin1(sqlite3_libversion()); }
