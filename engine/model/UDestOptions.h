#pragma once
// One destination item of a copy: the target field names in map order with their data
// formats, NULLIF texts and flags, and the writer. The table and file destinations derive
// from it.
//
// Two construction phases, as for the source options: CreateWriter is virtual, so Init makes
// the writer once the object is complete. Create does both.

#include "engine/model/UDataConvertModel.h"

#include <QString>

#include <memory>

class TDataWriter;
class TDateFormatMatcher;
class TStringList;

// One destination field as the field-map page passes it.
struct TDestItemInfo
{
    QString FieldName;
    QString DataFormat;
    QString NullIf;
    bool Flag = false;

    // A loader clears the record before each entry, so no format carries over.
    void Clear();
};

class TDestOptions : public TDataConvertModel
{
    QM_OBJECT(UDestOptions, TDestOptions)
public:
    TDestOptions();
    ~TDestOptions() override;

    void Init();
    template <typename T, typename... Args> static std::unique_ptr<T> Create(Args &&...args)
    {
        auto options = std::make_unique<T>(std::forward<Args>(args)...);
        options->Init();
        return options;
    }

    // Field names, data formats and NULLIF texts, list by list; the flags are not compared.
    bool SameAs(const TDataConvertModel &other) const override;

    virtual std::unique_ptr<TDataWriter> CreateWriter() = 0;
    virtual void FreeWriter();
    virtual void ConfigWriter() = 0;
    // False for a target that only receives its structure: the run skips the item's rows.
    virtual bool CopiesData() const { return true; }
    virtual QString GetDestText() const = 0;
    virtual QString GetItemName() const = 0;
    // One mapped field per target field, format "auto detect".
    virtual void MapAllFields() = 0;
    // The convert item calls it once both sides are prepared, with the names of the columns
    // the reader delivers, in their order; fixesFields is true when the destination was just
    // prepared for this item (a later item of a shared target writes into the fields the
    // first one fixed). A destination that has no stored field list maps the columns itself.
    // The answer: per writer column the reader column (0-based, as text, -1 for none) that
    // feeds it, or null when the reader's columns go in their own order.
    virtual std::unique_ptr<TStringList> MapSourceColumns(const TStringList &sourceNames, bool fixesFields);
    // The session-file key of the stored field list that gives the writer its columns, when
    // the fields came from one; empty otherwise.
    virtual QString FieldListKey() const { return {}; }

    // The subclass refreshes its target structure in AfterLoad; then the writer is configured.
    void PrepareConvert();
    void ClearFields();
    // The page's rows: a data format is kept only for a field the matcher calls a date field.
    void AddMappedField(const TDestItemInfo &info);
    // Loaded rows: a data format is kept as stored.
    void AddField(const TDestItemInfo &info);
    QString GetFieldName(int index) const;
    QString GetDataFormat(int index) const;
    QString GetNullIf(int index) const;
    bool GetFieldFlag(int index) const;
    int FieldCount() const;

    TDataWriter *DataWriter() const { return m_writer.get(); }
    TDateFormatMatcher *DateFormatMatcher() const { return m_dateFormatMatcher.get(); }
    void SetDateFormatMatcher(std::unique_ptr<TDateFormatMatcher> matcher);

    const TStringList &FieldNames() const { return *m_fieldNames; }
    // name=format lines.
    const TStringList &DataFormats() const { return *m_dataFormats; }
    // name=text lines.
    const TStringList &NullIfs() const { return *m_nullIfs; }
    const TStringList &FlaggedNames() const { return *m_flaggedNames; }

    // Set by the N-to-N item map: the destination serves one item of that map.
    bool IsMappedItem = false;
    // Set by the N-to-1 item map for every item: several items write into this target.
    bool IsSharedTarget = false;
    bool IsFirstItem = false;
    bool IsLastItem = false;

private:
    void AddFieldEntries(const TDestItemInfo &info, bool keepFormat);

    bool m_initialized = false;
    std::unique_ptr<TStringList> m_fieldNames;
    std::unique_ptr<TStringList> m_dataFormats;
    std::unique_ptr<TStringList> m_nullIfs;
    std::unique_ptr<TStringList> m_flaggedNames;
    std::unique_ptr<TDataWriter> m_writer;
    std::unique_ptr<TDateFormatMatcher> m_dateFormatMatcher;
};
