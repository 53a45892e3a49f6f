/*
 * Holds a destination's field map as four string lists: names in map order, plus formats, NULLIF
 * texts and flagged names keyed by field name. Fields are added one by one after ClearFields. The
 * getters turn an index into a name and look that name up, so fields with the same name share one
 * format, NULLIF and flag. Init makes the writer once, and PrepareConvert configures it after
 * AfterLoad.
 */
#include "engine/model/UDestOptions.h"

#include "engine/io/UDataReader.h"
#include "engine/model/UDateFormatMatcher.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringList.h"

namespace {
bool SameEntries(const TStringList &a, const TStringList &b)
{
    // Compared as QStringLists, so both order and case matter.
    return a.ToQStringList() == b.ToQStringList();
}
} // namespace

void TDestItemInfo::Clear()
{
    FieldName.clear();
    DataFormat.clear();
    NullIf.clear();
    Flag = false;
}

TDestOptions::TDestOptions()
    : m_fieldNames(std::make_unique<TStringList>()), m_dataFormats(std::make_unique<TStringList>()),
      m_nullIfs(std::make_unique<TStringList>()), m_flaggedNames(std::make_unique<TStringList>())
{}

TDestOptions::~TDestOptions() = default;

void TDestOptions::Init()
{
    // Once initialized, later calls keep the current writer, even after FreeWriter has reset it.
    if (m_initialized)
        return;
    m_initialized = true;
    m_writer = CreateWriter();
}

bool TDestOptions::SameAs(const TDataConvertModel &other) const
{
    const auto *options = TRttiUtil::Cast<const TDestOptions>(&other);
    return SameEntries(*m_fieldNames, *options->m_fieldNames) &&
           SameEntries(*m_dataFormats, *options->m_dataFormats) &&
           SameEntries(*m_nullIfs, *options->m_nullIfs);
}

void TDestOptions::FreeWriter()
{
    m_writer.reset();
}

void TDestOptions::PrepareConvert()
{
    // AfterLoad runs first so the subclass's refreshed target structure is in place when the
    // writer is configured.
    AfterLoad();
    ConfigWriter();
}

void TDestOptions::ClearFields()
{
    m_fieldNames->Clear();
    m_dataFormats->Clear();
    m_nullIfs->Clear();
    m_flaggedNames->Clear();
}

void TDestOptions::AddMappedField(const TDestItemInfo &info)
{
    AddFieldEntries(info, false);
}

void TDestOptions::AddField(const TDestItemInfo &info)
{
    AddFieldEntries(info, true);
}

void TDestOptions::AddFieldEntries(const TDestItemInfo &info, bool keepFormat)
{
    const QString &name = info.FieldName;
    // The name is added even when empty, so indexes stay aligned with map rows. An empty name gets
    // no format, NULLIF text or flag.
    m_fieldNames->Add(name);
    if (name.isEmpty())
        return;
    // Stored rows keep any non-empty format. Page rows keep a format only when a matcher is set
    // and calls the field a date field. For example, page row "Amount" with a format and no
    // matcher stores no format.
    const bool isDateField = keepFormat
                                 ? !info.DataFormat.isEmpty()
                                 : m_dateFormatMatcher != nullptr && m_dateFormatMatcher->IsDateField(name);
    if (isDateField)
        m_dataFormats->SetValues(name, info.DataFormat);
    if (!info.NullIf.isEmpty())
        m_nullIfs->SetValues(name, info.NullIf);
    if (info.Flag)
        m_flaggedNames->Add(name);
}

QString TDestOptions::GetFieldName(int index) const
{
    // The index must lie from 0 to FieldCount()-1.
    return (*m_fieldNames)[index];
}

QString TDestOptions::GetDataFormat(int index) const
{
    return m_dataFormats->Values(GetFieldName(index));
}

QString TDestOptions::GetNullIf(int index) const
{
    return m_nullIfs->Values(GetFieldName(index));
}

bool TDestOptions::GetFieldFlag(int index) const
{
    return m_flaggedNames->IndexOf(GetFieldName(index)) >= 0;
}

int TDestOptions::FieldCount() const
{
    return m_fieldNames->Count();
}

void TDestOptions::SetDateFormatMatcher(std::unique_ptr<TDateFormatMatcher> matcher)
{
    m_dateFormatMatcher = std::move(matcher);
}

// The base answers null, so the reader's columns go in their own order.
std::unique_ptr<TStringList> TDestOptions::MapSourceColumns(const TStringList &, bool)
{
    return nullptr;
}
