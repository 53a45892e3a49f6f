#pragma once
// How a database writer sends its rows. This product writes one row at a time: a statement
// prepared once per target, parameters bound per row, a commit every GetCommitCount rows.

#include "UDacTypes.h"
#include "UDataReader.h"
#include "UObject.h"

#include <QString>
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

    // The rows of the last failed group, for writers that send groups.
    QString BadRecordText;
    TDacQuery *Query = nullptr; // not owned
    int CommitInterval = 1000;
    TSqlCreator *SqlCreator;       // not owned
    const TStringList *FieldNames; // not owned
    int CurrentRow = 0;
};

class TOneByOneExecutor : public TDBWriteExecutor
{
    QM_OBJECT(UDBWriteExecutor, TOneByOneExecutor)
public:
    TOneByOneExecutor(TSqlCreator *sqlCreator, const TStringList *fieldNames);
    ~TOneByOneExecutor() override;

    // Also makes the dialect of the query connection's kind.
    void SetDataSet(TDacQuery *query) override;
    void Prepare() override;
    void Finish() override;
    // Commits after every CommitInterval-th row (0-based index + 1).
    void Write(int rowIndex) override;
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
    void Bind(int rowIndex, int index, const QString &text, TCellKind kind);
    bool BindValue(int rowIndex, int index, const TDacValue &value);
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

    std::unique_ptr<TDBHelper> m_dbHelper;
    bool m_supportsTransaction = true;
    bool m_isUpdate = false;
    // Rows written since the last commit.
    int m_pendingRows = 0;
    std::vector<TBindKind> m_bindKinds;
    // Only the first rows' failures log their dates; later rows build no log text.
    static constexpr int LoggedRows = 20;
};
