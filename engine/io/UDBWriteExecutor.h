#pragma once
// How a database writer sends its rows. This product writes one row at a time: a statement
// prepared once per target, parameters bound per row, a commit every GetCommitCount rows.

#include "engine/io/UDataReader.h"
#include "foundation/UObject.h"
#include "platform/dac/UDacDriver.h"
#include "platform/dac/UDacTypes.h"
#include "platform/dac/UDacValue.h"

#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class Exception;
class TDacParam;
class TDacQuery;
class TDBHelper;
class TSqlCreator;
class TStringList;

class TDBWriteExecutor : public TObject
{
    QM_OBJECT(UDBWriteExecutor, TDBWriteExecutor)
public:
    TDBWriteExecutor(TSqlCreator *sqlCreator, const TStringList *fieldNames)
        : SqlCreator(sqlCreator), FieldNames(fieldNames)
    {}

    virtual void Prepare() = 0;
    // Sends what is pending and commits.
    virtual void Finish() = 0;
    virtual void Write(int rowIndex) = 0;
    // A NULL cell binds NULL whatever its column; bytes go into a binary column as they are.
    virtual void SetValue(int rowIndex, int index, const QString &text, TCellKind kind) = 0;
    // A reader's typed value (TDataReader::CellValue), bound exactly as SetValue would bind
    // its text; false when the column takes it only as text (nothing is set then).
    virtual bool SetCellValue(int rowIndex, int index, const TDacValue &value) { return false; }
    virtual void SetDataSet(TDacQuery *query) { Query = query; }
    // Gives up a target whose work cannot start: nothing pending is committed.
    virtual void Cancel() {}
    // Rows whose statement ran but changed nothing (an update whose key matched no row).
    int UnmatchedRows = 0;
    // Rows sent in blocks, as TDataWriter documents them; this base sends each row alone.
    virtual bool HoldsRows() const { return false; }
    virtual int HeldRows() const { return 0; }
    virtual void SendHeldRows() {}
    virtual int SentRows() const { return 0; }
    virtual void SettleRow() {}
    virtual void DropUnsettledRows() {}

    // The writer's TDataWriter::BeforeCommit, called before every commit.
    std::function<void()> BeforeCommit;
    // The rows of the last failed group, for writers that send groups.
    QString BadRecordText;
    TDacQuery *Query = nullptr; // not owned
    int CommitInterval = 1000;
    TSqlCreator *SqlCreator;       // not owned
    const TStringList *FieldNames; // not owned
    int CurrentRow = 0;
};

class TOneByOneExecutor final : public TDBWriteExecutor
{
    QM_OBJECT(UDBWriteExecutor, TOneByOneExecutor)
public:
    TOneByOneExecutor(TSqlCreator *sqlCreator, const TStringList *fieldNames);
    ~TOneByOneExecutor() override;

    // Also makes the dialect of the query connection's kind.
    void SetDataSet(TDacQuery *query) override;
    void Prepare() override;
    void Finish() override;
    // Commits after every CommitInterval-th row (0-based index + 1). Where the driver sends
    // rows in arrays, the rows up to each commit go as one block.
    void Write(int rowIndex) override;
    // Rows go alone after a block that its large values cut short, up to the next commit.
    bool HoldsRows() const override { return m_blockRows > 1 && !m_rowsAlone; }
    int HeldRows() const override { return static_cast<int>(m_held.size() + m_sent.size()); }
    void SendHeldRows() override;
    int SentRows() const override { return static_cast<int>(m_sent.size()); }
    // Commits after a row at a commit, as Write does row by row.
    void SettleRow() override;
    // Rolls back to the last commit and writes again the rows settled since.
    void DropUnsettledRows() override;
    // The most rows a block holds: QUILLMERE_WRITE_BLOCK_ROWS when set (1 writes row by
    // row), else the commit interval.
    static int BlockRowsLimit(int commitInterval);
    // Binds the text by the column's field type: exact integers and decimals, floats,
    // bytes, memos, booleans, date texts in the column's mask, strings.
    void SetValue(int rowIndex, int index, const QString &text, TCellKind kind) override;
    // NULLs, numbers and texts whose column takes them without clean-up (a column whose
    // first value fixed the normal number format, with no NULLIF text), and any value of a
    // date column without a NULLIF text: what the text would come to, bound without the
    // record loop's text path.
    bool SetCellValue(int rowIndex, int index, const TDacValue &value) override;
    void Cancel() override;

    // The date values set for the current row, for the log of a failed early row.
    QString ValuesLog;
    QString ProviderName; // lower case
    bool UseUnicode = false;
    std::vector<TDacParam *> Params; // not owned: the statement's parameters
    std::vector<TFieldType> ColumnTypes;

private:
    enum TBindKind
    {
        bkText,
        bkClob,
        bkVarBytes,
        bkBlob,
        bkBoolean,
        bkInteger,
        bkFloat,
        bkLargeInt,
        bkDecimal,
        bkDate
    };

    static TBindKind BindKindOf(TFieldType type);
    // Large objects and raw bytes: bound as such, and let go once written.
    static bool IsLargeKind(TBindKind kind) { return kind == bkClob || kind == bkBlob || kind == bkVarBytes; }
    void Bind(int rowIndex, int index, const QString &text, TCellKind kind);
    // A cell's typed value bound as its text would bind; false where only the text can tell.
    bool BindValue(int rowIndex, int index, const TDacValue &value);
    bool BindDateCellValue(TDacParam &param, int rowIndex, int index, const TDacValue &value);
    bool BindPlainValue(TDacParam &param, int index, TBindKind bindKind, const TDacValue &value);
    static bool BindIntegerValue(TDacParam &param, TBindKind bindKind, qint64 number);
    bool BindTextValue(TDacParam &param, const TDacValue &value);
    bool BindClobValue(TDacParam &param, int index, const TDacValue &value);
    // Bytes into a binary column, bound as the column's own type.
    void BindBytes(TDacParam &param, int index, const QByteArray &bytes) const;
    void KeepIntervalType(TDacParam &param, int index) const;
    // The failure of a cell, raised again naming its column.
    [[noreturn]] void RaiseSetValue(int index, const Exception &error) const;
    // A date cell's text: trimmed, logged for the early rows, NULL for the empty texts, else
    // in the column's mask.
    void BindDate(TDacParam &param, int rowIndex, int index, const QString &text);
    // A date text in one of the fixed forms (a date, a timestamp, a timestamp with its zone)
    // bound as that value, for a column that takes its dates as values; false for any other
    // text, which is then bound as text.
    bool BindDateValue(TDacParam &param, int index, const QString &text) const;
    void BindTimeStampValue(TDacParam &param, int index, const TSQLTimeStamp &stamp) const;
    void BindInteger(TDacParam &param, int index, const QString &text);
    void BindNumber(TDacParam &param, int index, TBindKind kind, const QString &text);
    // The cleaned number text in the neutral form; empty for a cell that holds no number.
    QString NumberText(int index, const QString &text);

    // Commits the open transaction, a new one started after it when asked; a failure rolls
    // back and raises ECommitError with the rows that are lost.
    void Commit(bool startNext);
    // A row held for the next block, and the outcome of a sent one.
    struct THeldRow
    {
        int RowIndex = 0;
        bool CommitAfter = false;
        QString ValuesLog; // of the logged rows only
        TDacRowOutcome Outcome;
    };
    using TRowValues = std::vector<TDacBindValue>;
    void HoldRow(int rowIndex);
    void ReleaseLargeParams();
    // The bytes of a row's large values (bytes and texts of a target with large-object or
    // binary columns).
    static qsizetype LargeBytes(const TRowValues &values);
    // A row's values back for another row to take, with the room they have.
    void Recycle(TRowValues &values);
    void RecycleSinceCommit();
    // The failure of a row, as Write raises it, after the log of its dates.
    [[noreturn]] void RaiseWrite(int rowIndex, QString &valuesLog, const QString &message) const;

    std::unique_ptr<TDBHelper> m_dbHelper;
    bool m_supportsTransaction = true;
    bool m_isUpdate = false;
    // Rows written since the last commit.
    int m_pendingRows = 0;
    std::vector<TBindKind> m_bindKinds;
    // Rows a block holds at most; 1 sends each row alone.
    int m_blockRows = 1;
    std::vector<THeldRow> m_held;
    // The held rows' values, in the order of m_held.
    std::vector<TRowValues> m_heldValues;
    std::deque<THeldRow> m_sent;
    // The values of the rows written since the last commit, for writing them again.
    std::vector<TRowValues> m_sinceCommit;
    // Rows' values done with, for the next rows: a block allocates no values of its own.
    std::vector<TRowValues> m_spareValues;
    // The target has large-object or binary columns: rows are measured by their large values,
    // and values done with are let go rather than kept in the spare rows.
    bool m_largeValues = false;
    // Bytes of the held rows' values of a row holding LargeRowBytes or more.
    qsizetype m_heldLargeBytes = 0;
    // A block was cut by its large values: each row goes alone until the next commit, as
    // one_by_one writes it, so that no row is kept for writing again. A block holding them
    // all until the commit would hold them all at once.
    bool m_rowsAlone = false;
    static constexpr qsizetype LargeRowBytes = 1024 * 1024;
    static constexpr qsizetype MaxBlockLargeBytes = 8 * 1024 * 1024;
    // Only the first rows' failures log their dates; later rows build no log text.
    static constexpr int LoggedRows = 20;
};
