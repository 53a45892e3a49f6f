#pragma once
// One source item of a copy: which of its columns are copied and in which order, and the
// reader with the sample rows that the pages and the run read. The table, query and file
// sources derive from it.
//
// Two construction phases: the reader and the table structure come from virtual operations,
// which a constructor cannot reach in the subclass, so Init makes them once the object is
// complete. Create does both; the session object factory calls Init on what it creates.

#include "engine/io/UDataReader.h"
#include "engine/model/UDataConvertModel.h"

#include <QList>
#include <QString>

#include <memory>

class TDataReader;
class TPartColumnDataReaderAdapter;
class TStringList;
class TTableStruct;

class TSourceOptions : public TDataConvertModel
{
    QM_OBJECT(USourceOptions, TSourceOptions)
public:
    static constexpr int SampleRowCount = 10;

    TSourceOptions();
    ~TSourceOptions() override;

    // The second phase: NewTableStruct, CreateReader, the column adapter. Runs once.
    void Init();
    template <typename T, typename... Args> static std::unique_ptr<T> Create(Args &&...args)
    {
        auto options = std::make_unique<T>(std::forward<Args>(args)...);
        options->Init();
        return options;
    }

    // Keys "Columns" (1-based, "|"-joined), "SelectedColumnNames" ("|"-joined), "MapColumns".
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    // A "Columns" entry that is no whole number raises EConvertError; an empty key leaves its
    // list as it was.
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;
    // Reads the sample: the origin column names and at most SampleRowCount rows. A value
    // that cannot be read ends the sample without raising: the session still loads, and
    // PrepareConvert fails this item with the message naming the table, column and row.
    void AfterLoad() override;
    // Empty when the last sample read went through.
    const QString &SampleError() const { return m_sampleError; }
    // The database's message when the last sample could not be opened at all (the reader
    // then shows no rows, and the run meets the same error when it opens the source);
    // empty when it opened.
    const QString &SampleOpenError() const { return m_sampleOpenError; }
    QString Description() const override;

    virtual std::unique_ptr<TTableStruct> NewTableStruct();
    // The reader the run uses: the reader itself when all columns are selected, else the
    // column decorator over it. Raises, naming the column, when a selected name is gone.
    virtual TDataReader *DataReader();
    virtual std::unique_ptr<TDataReader> CreateReader() = 0;
    virtual void ConfigReader() = 0;
    virtual void ConfigSampleReader() { ConfigReader(); }
    virtual void ApplySelectedColumns();
    // The origin names at the indexes of Columns; the caller owns the list.
    virtual std::unique_ptr<TStringList> GetSelectedColumnNames() const;
    // The names of the columns reader (what DataReader returned) delivers, in its order:
    // the origin columns from the reader itself, the selected ones from the decorator.
    virtual std::unique_ptr<TStringList> ReaderColumnNames(const TDataReader *reader) const;
    // Fails, naming the column, when a selected column is not among the origin columns.
    virtual void ValidateColumns();
    virtual bool SelectsByName() const { return true; }
    virtual void BeforePrepare() {}
    // -1 when absent; names compared without case.
    virtual int ColumnIndexOf(const QString &name) const;
    virtual void PrepareTableStruct() { ApplySelectedColumns(); }
    virtual QString GetSourceText() const = 0;
    virtual QString GetItemName() const = 0;
    virtual void SetSourceName(const QString &name) = 0;
    virtual void SetParam(const QString &name, const QString &value) = 0;
    virtual QString GetParam(const QString &name) const = 0;
    // File sources answer true: a run must not write its log over their data file.
    virtual bool IsFileSource() const { return false; }

    // The convert item calls it before each run of the item.
    void PrepareConvert();
    void SelectAllColumns();
    // Rebuilds Columns from SelectedColumnNames ("-1" for a name the source lacks): the names
    // decide.
    void ResolveSelectedColumns();
    bool IsAllColumnsSelected() const;
    int SelectedColumnCount() const;
    int OriginColumnCount() const;
    bool IsColumnSelected(int index) const;
    int IndexOfSelectedColumn(int index) const;
    void ClearSelectedColumns();
    void ClearSelectedColumnsIfNotMapped();
    void AddSelectedColumn(int index, const QString &name);
    // name=type lines of the table structure; the caller owns the list.
    std::unique_ptr<TStringList> GetFieldTypes() const;

    // "SetType1To1", or "SetTypeNTo1" / "SetTypeNToN" in a set of items.
    const QString &SetType() const { return m_setType; }
    void SetSetType(const QString &setType) { m_setType = setType; }
    const QString &SourceName() const { return m_sourceName; }
    const QString &SourceTitle() const { return m_sourceTitle; }
    const TStringList &OriginColumnNames() const { return *m_originColumnNames; }
    // The first rows' raw values. A large object keeps only its first SampleLobLength
    // characters (bytes of a binary one): all a preview shows of it, where ten whole values
    // would be held for the whole run.
    const TSampleRows &SampleRows() const { return m_sampleRows; }
    // A sample cell as the previews show it, made when they ask: a binary cell in
    // hexadecimal, as the SQL window shows it; any other cell as in SampleRows.
    QString SampleText(int row, int column) const;
    // Whether the sample's cell holds no value (its text is empty, as an empty text's is).
    bool SampleIsNull(int row, int column) const;
    static constexpr int SampleLobLength = 4000;
    TDataReader *Reader() const { return m_reader.get(); }
    TTableStruct *TableStruct() const { return m_tableStruct.get(); }

    bool MapColumns = false;
    // 0-based column indexes as decimal texts, in copy order.
    std::unique_ptr<TStringList> Columns;
    // Parallel to Columns.
    std::unique_ptr<TStringList> SelectedColumnNames;

protected:
    // The sample's reader, opened at its first row: a source may keep what the open told of
    // its columns.
    virtual void SampleOpened(TDataReader &reader) {}
    void SetSourceNameAndTitle(const QString &name, const QString &title);

private:
    void ForgetSample();
    // The first rows of the configured reader and the origin column names.
    void ReadSample();
    // Column i's raw value in the reader's current row, a large object's cut as SampleRows says.
    static QString SampleValue(const TDataReader &reader, int i, bool largeObject);
    // Raises when entry i of Columns (or its name) is not an origin column.
    void CheckSelectedColumns() const;
    QString SelectedColumnLabel(int position) const;
    // The origin column of entry position of SelectedColumnNames, -1 when the source lacks
    // it; of two columns of one name, the one Columns names there, else the first not taken.
    int ResolvedColumnIndex(int position, const QList<int> &taken) const;

    bool m_initialized = false;
    QString m_setType;
    QString m_sourceName;
    QString m_sourceTitle;
    std::unique_ptr<TStringList> m_originColumnNames;
    TSampleRows m_sampleRows;
    std::vector<std::vector<TCellKind>> m_sampleKinds;
    QString m_sampleError;
    QString m_sampleOpenError;
    // The reader's RepeatedReadKey when the sample was read whole; empty when it was not.
    QString m_sampleKey;
    std::unique_ptr<TDataReader> m_reader;
    std::unique_ptr<TTableStruct> m_tableStruct;
    std::unique_ptr<TPartColumnDataReaderAdapter> m_columnAdapter;
};
