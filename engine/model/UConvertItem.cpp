#include "engine/model/UConvertItem.h"

#include "engine/io/UBadFileCreator.h"
#include "engine/io/UDataReader.h"
#include "engine/io/UFilterDataReader.h"
#include "engine/model/UConvertMiscOptions.h"
#include "engine/model/UConvertRowsSelectOptions.h"
#include "engine/model/UDestOptions.h"
#include "engine/model/USourceOptions.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UStringList.h"

#include <QStringList>

namespace {
void Step(const QString &name)
{
    TLog::Global()->Debug(name);
}
} // namespace

TConvertItem::TConvertItem() : m_badFileCreator(std::make_unique<TBadFileCreator>()) {}

TConvertItem::~TConvertItem() = default;

void TConvertItem::BeginRun()
{
    m_sharedTargetPrepared = false;
}

bool TConvertItem::IsSharedTarget() const
{
    return DestOptions != nullptr && DestOptions->IsSharedTarget;
}

bool TConvertItem::IsFirstItem() const
{
    return DestOptions != nullptr && DestOptions->IsFirstItem;
}

bool TConvertItem::IsLastItem() const
{
    return DestOptions != nullptr && DestOptions->IsLastItem;
}

void TConvertItem::Prepare()
{
    if (SourceOptions == nullptr || DestOptions == nullptr)
        throw Exception(
            QStringLiteral("TConvertItem.Prepare: the item has no source or destination options"));
    const QString prepareSource = QStringLiteral("SourceOptions.PrepareConvert");
    Step(prepareSource);
    TLog::GetLogger(QStringLiteral("cmdline"))->Debug(prepareSource);
    SourceOptions->PrepareConvert();

    Step(QStringLiteral("SourceOptions.DataReader"));
    m_reader = SourceOptions->DataReader();
    if (m_reader == nullptr)
        throw Exception(QStringLiteral("TConvertItem.Prepare: the source options have no reader"));

    const bool preparesTarget = !IsSharedTarget() || IsFirstItem() || !m_sharedTargetPrepared || m_writer == nullptr;
    if (preparesTarget) {
        Step(QStringLiteral("DestOptions.PrepareConvert"));
        DestOptions->PrepareConvert();
        Step(QStringLiteral("DestOptions.DataWriter"));
        m_writer = DestOptions->DataWriter();
        if (m_writer == nullptr)
            throw Exception(QStringLiteral("TConvertItem.Prepare: the destination options have no writer"));
        m_sharedTargetPrepared = IsSharedTarget();
    }

    Step(QStringLiteral("DestOptions.MapSourceColumns"));
    MapSourceColumns(preparesTarget);

    Step(QStringLiteral("ConfigDataReaderWithConvertRowsSelectOptions"));
    ConfigDataReaderWithConvertRowsSelectOptions();

    if (m_writer->NeedsSourceTableStruct()) {
        Step(QStringLiteral("FDataWriter.InitBySourceTableStruct"));
        m_writer->InitBySourceTableStruct(SourceOptions->TableStruct());
    }
    // Only a file's dates are texts whose masks a sample can tell. A database hands its
    // dates over typed, bound as they are, as with one item; masks read off their texts
    // would refuse what the masks cannot say, a year before Christ among them.
    if (NeedsSample && SourceOptions->IsFileSource() && m_writer->NeedsSourceSample()) {
        Step(QStringLiteral("FDataWriter.ReadSourceSample"));
        m_writer->ReadSourceSample(SourceOptions->SampleRows());
    }

    TLogger *log = TLog::Global();
    log->Debug(SourceOptions->Description());
    log->Debug(DestOptions->Description());
    log->Debug(m_reader->Description());
    log->Debug(m_writer->FullDescription());
}

void TConvertItem::MapSourceColumns(bool fixesFields)
{
    m_columnOrder.reset();
    m_columnMap.reset();
    const std::unique_ptr<TStringList> names = SourceOptions->ReaderColumnNames(m_reader);
    std::unique_ptr<TStringList> order = DestOptions->MapSourceColumns(*names, fixesFields);
    if (order == nullptr)
        return;
    m_columnOrder = std::move(order);
    m_columnMap = std::make_unique<TPartColumnDataReader>(m_reader, m_columnOrder.get());
    m_reader = m_columnMap.get();
}

void TConvertItem::ConfigDataReaderWithConvertRowsSelectOptions()
{
    m_rowWindow.reset();
    if (RowsSelectOptions == nullptr || !RowsSelectOptions->IsRowWindow())
        return;
    // The skip is checked once the reader is open (DoAfterDataReaderOpen): only then does it
    // know its rows.
    auto window = std::make_unique<TPartRowDataReader>(m_reader, static_cast<qint64>(RowsSelectOptions->SkipRows) + 1,
                                                       RowsSelectOptions->LoadRows);
    m_reader = window.get();
    m_rowWindow = std::move(window);
}

void TConvertItem::DoAfterDataReaderOpen()
{
    if (m_rowWindow != nullptr)
        m_rowWindow->CheckSkip();
    m_badFileCreator->SetDataReader(m_reader);
    const int readColumns = m_reader->FieldCount();
    const int writeColumns = m_writer->FieldCount();
    if (readColumns > writeColumns)
        throw Exception(QString::asprintf(
                            "ReadColumnCount: %d > WriteColumnCount: %d, SourceOptions.SelectedColumnCount: "
                            "%d, SourceOptions.OriginColumnCount: %d. ",
                            readColumns, writeColumns, SourceOptions->SelectedColumnCount(),
                            SourceOptions->OriginColumnCount()) +
                        ColumnsWithoutDestination(readColumns, writeColumns));
    m_writer->CheckSourceColumns(*m_reader);
}

QString TConvertItem::ColumnsWithoutDestination(int readColumns, int writeColumns) const
{
    QStringList names;
    for (int i = writeColumns; i < readColumns; ++i)
        names << QLatin1Char('"') + m_reader->FieldName(i) + QLatin1Char('"');
    const QString key = DestOptions->FieldListKey();
    const QString fields = key.isEmpty() ? QStringLiteral("The target takes %1 columns").arg(writeColumns)
                                         : QStringLiteral("The key \"%1\" has %2 entries").arg(key).arg(writeColumns);
    return fields + QStringLiteral(", the source gives %1 columns: ").arg(readColumns) +
           (names.size() == 1 ? QStringLiteral("the column %1 has no destination.").arg(names.first())
                              : QStringLiteral("the columns %1 have no destination.").arg(names.join(QStringLiteral(", "))));
}

int TConvertItem::ErrorsToAllow() const
{
    return MiscOptions != nullptr ? MiscOptions->ErrorsToAllow : 0;
}

bool TConvertItem::DestCopiesData() const
{
    return DestOptions != nullptr && DestOptions->CopiesData();
}
