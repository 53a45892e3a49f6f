/*
 * Runs memory sessions with faults placed in their rows. On top of the memory session's classes,
 * TRunSessionFactory registers, under the Table type name, a source that reads MemoryTables
 * through TFaultyReader and a destination that writes into TRecordingWriter. It also registers the
 * engine's framework classes. The reader raises its faults only outside the sample opened by
 * OpenFirst. The writer buffers rows as pending and moves them to Committed.
 * TRecordingBatchOutputer turns each progress call into a line of text, so tests can compare the
 * order of calls.
 */
#pragma once
// Memory sessions whose rows carry their own faults, for the record loop and the session
// executor: a value "BAD_READ" cannot be read, "BAD_SET" cannot be set, "BAD_WRITE" makes
// its row's write fail, and a row whose first value is "STUCK" cannot be moved past. The
// writer keeps the rows it committed, a commit every CommitInterval rows and at the end.

#include "engine/UEngineClassInit.h"
#include "engine/run/UBatchOutputer.h"
#include "engine/run/UConvertSessionExecutor.h"
#include "engine/run/ULogConvertOutputer.h"
#include "foundation/UException.h"
#include "tests/support/TLinesOutputer.h"
#include "tests/support/TMemorySession.h"

#include <QSet>
#include <vector>

class TFaultyReader : public TMemoryReader
{
    QM_OBJECT(TFaultyReader, TFaultyReader)
public:
    TFaultyReader() : TMemoryReader(QStringList(), std::vector<QStringList>()) {}

    QString FilteredValue(int index) const override
    {
        // Value is read first, so an UNREADABLE cell still fails through the base reader, even
        // while sampling.
        const QString value = Value(index);
        if (!m_sampling && value == QLatin1String("BAD_READ"))
            throw EConvertError(QStringLiteral("cannot read column %1").arg(index));
        return value;
    }
    void Open() override
    {
        // Thrown before anything is reset, so the cursor and NextCalls keep their earlier values.
        if (FailOpen)
            throw EDatabaseError(QStringLiteral("cannot open the rows"));
        m_sampling = false;
        NextCalls = 0;
        TMemoryReader::Open();
    }
    // The sample of the source options reads past the faults.
    void OpenFirst(int count) override
    {
        // The count is not used: the sample sees all rows. It opens through the base reader, which
        // also raises OpenCount.
        TMemoryReader::Open();
        m_sampling = true;
    }
    void Next() override
    {
        // Counted even when the move fails, so a test sees each attempt on a stuck row.
        ++NextCalls;
        // Looks at column 0 of the row under the cursor and throws before advancing, so the cursor
        // stays on that row for every later call.
        if (!m_sampling && HasNext() && Rows.at(m_rowNo - 1).value(0) == QLatin1String("STUCK"))
            throw EDatabaseError(QStringLiteral("fetch failed"));
        TMemoryReader::Next();
    }
    bool HasRowLimit() const override { return false; }
    // Same rule as TMemoryTableReader: a stale count of 0 or more wins.
    int RecordCount() const override { return StaleCount >= 0 ? StaleCount : TMemoryReader::RecordCount(); }

    int StaleCount = -1;
    int NextCalls = 0;
    // The sample still reads.
    bool FailOpen = false;

private:
    bool m_sampling = false;
};

// Reads the memory table of its name; a name without table fails as a missing table does,
// and the rows of "UNOPENABLE" cannot be opened for the run.
class TFaultySourceOptions : public TNamedTableSourceOptions
{
    QM_OBJECT(UFaultySourceOptions, TFaultySourceOptions)
public:
    // Only the base options are compared; the table name plays no part.
    bool SameAs(const TDataConvertModel &other) const override { return TSourceOptions::SameAs(other); }
    std::unique_ptr<TDataReader> CreateReader() override
    {
        auto reader = std::make_unique<TFaultyReader>();
        m_reader = reader.get();
        return reader;
    }
    void ConfigReader() override
    {
        // Unlike the memory source, an unknown name is an error raised at configure time.
        if (!MemoryTables().contains(Table))
            throw EDatabaseError(QStringLiteral("no such table: ") + Table);
        const TMemoryTable &table = MemoryTables()[Table];
        m_reader->Names = table.Names;
        m_reader->Rows = table.Rows;
        m_reader->CountFails = table.CountFails;
        m_reader->StaleCount = table.StaleCount;
        m_reader->BadFile = BadFile;
        // Only the name UNOPENABLE makes the run's Open fail.
        m_reader->FailOpen = Table == QLatin1String("UNOPENABLE");
    }
    // Always prefixed, even for an empty name.
    QString GetSourceText() const override { return QStringLiteral("Memory: ") + Table; }

    TFaultyReader *FaultyReader() const { return m_reader; }

    QString BadFile;

private:
    TFaultyReader *m_reader = nullptr;
};

class TRecordingWriter : public TDataWriter
{
    QM_OBJECT(TRecordingWriter, TRecordingWriter)
public:
    const TStringList &FieldNames() const override { return Names; }
    void BeforeWork() override
    {
        ++BeforeWorkCount;
        // Pending rows are dropped before the failure check, so even a failed start discards them.
        // Committed is kept across runs.
        Pending.clear();
        if (FailBeforeWork)
            throw EDatabaseError(QStringLiteral("target cannot be emptied"));
    }
    void AfterWork() override
    {
        ++AfterWorkCount;
        // A failing end throws before Commit, so rows still pending are not committed.
        if (FailAfterWork)
            throw EDatabaseError(QStringLiteral("commit failed"));
        Commit();
    }
    void BeginRow() override { m_row.clear(); }
    void SetValue(int index, const QString &value) override
    {
        // The rejected value is not added to the row.
        if (value == QLatin1String("BAD_SET"))
            throw EConvertError(QStringLiteral("not a valid value: ") + value);
        m_row << value;
    }
    void Write() override
    {
        // A rejected row is never queued, so it ends up neither pending nor committed.
        if (m_row.contains(QStringLiteral("BAD_WRITE")))
            throw EDatabaseError(QStringLiteral("constraint failed"));
        Pending.push_back(m_row);
        // With CommitInterval 2 and 5 rows, commits follow rows 2 and 4, and row 5 waits for
        // AfterWork.
        if (static_cast<int>(Pending.size()) >= CommitInterval)
            Commit();
    }
    QString Description() const override { return QStringLiteral("To Memory: ") + Target; }

    void Commit()
    {
        Committed.insert(Committed.end(), Pending.begin(), Pending.end());
        Pending.clear();
    }

    TStringList Names;
    QString Target;
    std::vector<QStringList> Pending;
    std::vector<QStringList> Committed;
    int CommitInterval = 1000;
    int BeforeWorkCount = 0;
    int AfterWorkCount = 0;
    bool FailBeforeWork = false;
    bool FailAfterWork = false;

private:
    QStringList m_row;
};

// The target's columns are those of the memory table named DestColumnsOf, else the fields.
class TRecordingDestOptions : public TMemoryDestOptions
{
    QM_OBJECT(URecordingDestOptions, TRecordingDestOptions)
public:
    std::unique_ptr<TDataWriter> CreateWriter() override { return std::make_unique<TRecordingWriter>(); }
    void ConfigWriter() override
    {
        TRecordingWriter &writer = Writer();
        writer.Target = Table;
        // Columns, when set, replace the field names as the writer's names.
        if (!Columns.isEmpty())
            writer.Names = TStringList(Columns);
        else
            writer.Names.Assign(FieldNames());
        ++ConfigCount;
    }
    // A target whose name ends in "STRUCT" only receives its structure.
    bool CopiesData() const override
    {
        // A target named ORDERS_STRUCT gets no rows, even when StructOnly is false.
        return TMemoryDestOptions::CopiesData() && !Table.endsWith(QLatin1String("STRUCT"));
    }
    // Valid only once the framework has created the writer through CreateWriter.
    TRecordingWriter &Writer() const { return *static_cast<TRecordingWriter *>(DataWriter()); }

    QStringList Columns;
    int ConfigCount = 0;
};

class TRecordingBatchOutputer : public TBatchOutputer
{
    QM_OBJECT(TRecordingBatchOutputer, TRecordingBatchOutputer)
public:
    // Each call becomes one line, for example SetRows(5) gives "rows 5", so a test compares the
    // whole sequence.
    void SetCurrentItem(const QString &name) override { Calls << QStringLiteral("item ") + name; }
    void SetState(const QString &state) override { Calls << QStringLiteral("state ") + state; }
    void SetRows(int rows) override { Calls << QStringLiteral("rows %1").arg(rows); }
    void SetDest(const QString &name) override { Calls << QStringLiteral("dest ") + name; }
    void Start() override { Calls << QStringLiteral("start"); }
    void SetItemCount(int count) override { Calls << QStringLiteral("count %1").arg(count); }
    void Finish(int totalRows) override { Calls << QStringLiteral("finish %1").arg(totalRows); }
    void Notify(const QString &text) override { Calls << QStringLiteral("notify ") + text; }

    QStringList Calls;
};

class TRunSessionFactory : public TMemorySessionFactory
{
    QM_OBJECT(URunSessionFactory, TRunSessionFactory)
protected:
    void RegisterClasses() override
    {
        // The base registrations come first; the faulty and recording classes are then registered
        // for the same Table type names.
        TMemorySessionFactory::RegisterClasses();
        TRttiUtil::RegisterClass<TFaultySourceOptions>();
        TRttiUtil::RegisterClass<TRecordingDestOptions>();
        const QString sourceOptions = UConvertSessionObjectFactory::SourceOptions;
        RegisterSourceTypeClass(QStringLiteral("Table"), sourceOptions,
                                QStringLiteral("FaultySourceOptions"));
        RegisterDestTypeClass(QStringLiteral("Table"), UConvertSessionObjectFactory::DestOptions,
                              QStringLiteral("RecordingDestOptions"));
        // The engine's own framework classes are registered through this factory as well.
        UEngineClassInit::RegisterFrameworkClasses(*this);
    }
};

// A memory table of rows "r<row>c<column>" with the faults placed: faults[row] is the
// value of column 1 of that 1-based row.
inline TMemoryTable FaultyTable(int rows, const QHash<int, QString> &faults = {}, int columns = 3)
{
    TMemoryTable table;
    for (int c = 0; c < columns; ++c)
        table.Names << QStringLiteral("C%1").arg(c);
    table.Rows = NumberedRows(rows, columns);
    // Keys are 1-based row numbers and must lie within 1..rows. FaultyTable(3, {{2, BAD_SET}})
    // gives row 2 as r2c0, BAD_SET, r2c2.
    for (auto it = faults.cbegin(); it != faults.cend(); ++it) {
        // STUCK goes into column 0, where Next looks for it; every other fault goes into column 1.
        if (it.value() == QLatin1String("STUCK"))
            table.Rows[static_cast<std::size_t>(it.key() - 1)][0] = it.value();
        else
            table.Rows[static_cast<std::size_t>(it.key() - 1)][1] = it.value();
    }
    return table;
}
