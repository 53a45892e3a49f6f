#include "engine/io/UTableStruct.h"

#include "database/UDBUtil.h"
#include "engine/io/UDBConvertObjectFactory.h"
#include "engine/io/UDataTypeUtil.h"
#include "foundation/UDateFormatParser.h"
#include "foundation/UException.h"

namespace {
std::unique_ptr<TStringList> NewList()
{
    return std::make_unique<TStringList>();
}
} // namespace

TTableStruct::TTableStruct()
    : DateFormats(NewList()), NullIfValues(NewList()), NumericFields(NewList()), AllFieldNames(NewList()),
      FieldDBTypes(NewList()), FieldNames(NewList())
{}

TTableStruct::~TTableStruct() = default;

void TTableStruct::Clear()
{
    SchemaName.clear();
    TableName.clear();
    UpdateKey.clear();
    LoadType = QStringLiteral("Replace");
    AllFieldNames->Clear();
    FieldDBTypes->Clear();
    FieldTypes.clear();
    DateFormats->Clear();
    NullIfValues->Clear();
    NumericFields->Clear();
    FieldNames->Clear();
}

void TTableStruct::SetDBKind(const QString &kind)
{
    if (kind == m_dbKind)
        return;
    // The new parser is made first: a kind without a parser class keeps the old pair.
    std::unique_ptr<TDateFormatParser> parser =
        kind.isEmpty() ? nullptr : TDBConvertObjectFactory::NewUninitializedDateFormatParser(kind);
    m_dbKind = kind;
    m_dateParser = std::move(parser);
}

TDateFormatParser *TTableStruct::DateParser() const
{
    if (!m_dateParser)
        m_dateParser = TDateFormatParser::Create();
    else
        m_dateParser->Init();
    return m_dateParser.get();
}

void TTableStruct::SetSourceFieldNames(const TStringList &names)
{
    FieldNames->Assign(names);
}

std::unique_ptr<TStringList> TTableStruct::GetFieldTypeList() const
{
    auto list = NewList();
    for (const QString &name : *FieldNames)
        list->Add(name + QLatin1Char('=') + FieldTypeName(FieldType(name)));
    return list;
}

TFieldType TTableStruct::FieldType(const QString &name) const
{
    return FieldTypes.value(name, ftUnknown);
}

bool TTableStruct::IsDateTimeField(const QString &name) const
{
    return UDBUtil::IsDateTimeFieldType(FieldType(name));
}

bool TTableStruct::IsAutoDetect(const QString &mask)
{
    return mask.compare(QLatin1String("auto detect"), Qt::CaseInsensitive) == 0;
}

bool TTableStruct::HasAutoDetectFormat() const
{
    for (int i = 0; i < DateFormats->Count(); ++i)
        if (IsAutoDetect(DateFormats->ValueFromIndex(i)))
            return true;
    return false;
}

void TTableStruct::CheckColumn(const QString &operation, const QString &name, int index, int width)
{
    if (index > width - 1)
        throw Exception(QStringLiteral("TTableStruct.") + operation + QStringLiteral(", FieldName: ") + name +
                        QStringLiteral(" FieldIndex: ") + QString::number(index) +
                        QStringLiteral(" >  Source Column Count: ") + QString::number(width) +
                        QStringLiteral(" - 1"));
}

bool TTableStruct::IsDateMask(const QString &mask)
{
    const QString upper = mask.toUpper();
    return upper != QLatin1String("CANNOT DETECT") && !upper.contains(QLatin1String("EXCEL")) &&
           mask != QLatin1String("yyyymm") && mask != QLatin1String("yymmdd");
}

void TTableStruct::ReadSourceSample(const TSampleRows &rows)
{
    if (DateFormats->IsEmpty() || rows.empty())
        return;
    const int width = rows.front().Count();
    for (int i = 0; i < DateFormats->Count(); ++i) {
        if (!IsAutoDetect(DateFormats->ValueFromIndex(i)))
            continue;
        const QString name = DateFormats->Names(i);
        const int index = FieldNames->IndexOf(name);
        CheckColumn(QStringLiteral("ReadSourceSample"), name, index, width);
        DateFormats->SetValueFromIndex(i, DateParser()->DetectColumnDBFormat(rows, index));
    }
}

void TTableStruct::ReadSourceSampleForToFile(const TSampleRows &rows)
{
    if (rows.empty())
        return;
    DateFormats->Clear();
    NumericFields->Clear();
    const int width = rows.front().Count();
    for (int index = 0; index < FieldNames->Count(); ++index) {
        const QString &name = (*FieldNames)[index];
        CheckColumn(QStringLiteral("ReadSourceSampleForToFile"), name, index, width);
        const QString mask = DateParser()->DetectColumnFormat(rows, index);
        if (IsDateMask(mask))
            DateFormats->Add(name + QLatin1Char('=') + DateParser()->ToDBFormat(mask));
        else if (UDataTypeUtil::IsNumberColumn(rows, index))
            NumericFields->Add(name);
    }
}

void TTableStruct::ReadSourceSampleForFieldTypes(const TSampleRows &rows)
{
    FieldTypes.clear();
    for (const QString &name : *FieldNames)
        FieldTypes.insert(name, ftString);
    if (rows.empty())
        return;
    const int width = rows.front().Count();
    for (int index = 0; index < FieldNames->Count(); ++index) {
        const QString &name = (*FieldNames)[index];
        CheckColumn(QStringLiteral("ReadSourceSampleForFieldTypes"), name, index, width);
        TFieldType type = ftString;
        const QString mask = DateParser()->DetectColumnFormat(rows, index);
        if (UDataTypeUtil::HasLongText(rows, index))
            type = ftMemo;
        else if (IsDateMask(mask))
            type = DateParser()->ToDBFormat(mask).contains(QLatin1String("ff"), Qt::CaseInsensitive)
                       ? ftTimeStamp
                       : ftDateTime;
        else if (UDataTypeUtil::IsIntegerColumn(rows, index))
            type = ftInteger;
        else if (UDataTypeUtil::IsFloatColumn(rows, index))
            type = ftFloat;
        FieldTypes.insert(name, type);
    }
}
