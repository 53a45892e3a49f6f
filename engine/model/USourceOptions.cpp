/*
 * Keeps the column selection of a copy's source and a sample of its first rows, and prepares the
 * reader a run takes. The session file numbers columns from 1, while Columns holds indexes from 0
 * as text, with SelectedColumnNames beside it position by position. AfterLoad reads the sample,
 * which fills the source's column names that validation and resolution look names up in.
 * PrepareConvert runs the steps in order, and DataReader then gives the reader itself or the
 * adapter over the selection.
 */
#include "engine/model/USourceOptions.h"

#include "database/UDBUtil.h"
#include "engine/io/UFilterDataReader.h"
#include "engine/io/UTableStruct.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringList.h"
#include "foundation/UStringUtil.h"
#include "platform/dac/UDacReadEpoch.h"

#include <QScopeGuard>
#include <algorithm>

namespace {
const QString ColumnsKey = QStringLiteral("Columns");
const QString SelectedColumnNamesKey = QStringLiteral("SelectedColumnNames");
const QString MapColumnsKey = QStringLiteral("MapColumns");

// Trims before parsing, so " 3" reads as 3; any other text that is not an integer raises
// EConvertError quoting the untrimmed text.
int ToInteger(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QLatin1Char('\'') + text + QStringLiteral("' is not a valid integer value"));
    return value;
}

QString Joined(const TStringList &list, const QString &separator)
{
    return list.ToQStringList().join(separator);
}

bool SameEntries(const TStringList &a, const TStringList &b)
{
    return a.ToQStringList() == b.ToQStringList();
}
} // namespace

TSourceOptions::TSourceOptions()
    : Columns(std::make_unique<TStringList>()), SelectedColumnNames(std::make_unique<TStringList>()),
      m_setType(QStringLiteral("SetType1To1")), m_originColumnNames(std::make_unique<TStringList>())
{}

TSourceOptions::~TSourceOptions() = default;

// The second construction phase: it runs after the constructor, so NewTableStruct and CreateReader
// are the derived class's overrides; a repeated call changes nothing.
void TSourceOptions::Init()
{
    if (m_initialized)
        return;
    m_initialized = true;
    m_tableStruct = NewTableStruct();
    m_reader = CreateReader();
    m_columnAdapter = std::make_unique<TPartColumnDataReaderAdapter>();
}

void TSourceOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    // Columns holds indexes from 0 and the file numbers from 1: the entries "0" and "2" are
    // written as "1|3".
    QStringList numbers;
    for (const QString &entry : *Columns)
        numbers << QString::number(ToInteger(entry) + 1);
    ini.WriteString(section, ColumnsKey, numbers.join(QLatin1Char('|')));
    ini.WriteString(section, SelectedColumnNamesKey, Joined(*SelectedColumnNames, QStringLiteral("|")));
    ini.WriteBool(section, MapColumnsKey, MapColumns);
}

void TSourceOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    MapColumns = ini.ReadBool(section, MapColumnsKey, false);
    const QString columns = ini.ReadString(section, ColumnsKey, QString());
    if (!columns.isEmpty()) {
        TStringList entries;
        UStringUtil::Split(columns, QLatin1Char('|'), entries);
        TStringList indexes;
        for (const QString &entry : entries) {
            const int number = ToInteger(entry);
            // The file counts from 1: a 0 would become no column at all and shift the ones
            // after it into the wrong target columns.
            if (number < 1)
                throw EConvertError(QStringLiteral("The key \"%1\" has the entry \"%2\" in %3: its entries "
                                                   "count the source's columns from 1")
                                        .arg(ColumnsKey, entry.trimmed(), columns));
            // "1|3" is read back as "0" and "2", written by QString::number so text lookups such
            // as IndexOfSelectedColumn find them.
            indexes.Add(QString::number(number - 1));
        }
        Columns->Assign(indexes);
    }
    const QString names = ini.ReadString(section, SelectedColumnNamesKey, QString());
    if (!names.isEmpty())
        UStringUtil::Split(names, QLatin1Char('|'), *SelectedColumnNames);
}

bool TSourceOptions::SameAs(const TDataConvertModel &other) const
{
    const auto *options = TRttiUtil::Cast<const TSourceOptions>(&other);
    return SameEntries(*Columns, *options->Columns) &&
           SameEntries(*SelectedColumnNames, *options->SelectedColumnNames) &&
           MapColumns == options->MapColumns;
}

// The origin column names belong to the sample too: after this the source counts as having no
// columns until the next read.
void TSourceOptions::ForgetSample()
{
    m_sampleKey.clear();
    m_originColumnNames->Clear();
    m_sampleRows.clear();
    m_sampleKinds.clear();
    m_sampleError.clear();
    m_sampleOpenError.clear();
}

void TSourceOptions::AfterLoad()
{
    QString key;
    m_tableStruct->Clear();
    try {
        ConfigSampleReader();
        // An empty key never counts as a match below, so a reader that gives none is sampled on
        // every call.
        key = m_reader->RepeatedReadKey();
    } catch (const Exception &) {
        // A failed set-up drops the sample, so a later call cannot reuse an old sample under a
        // matching key.
        ForgetSample();
        throw;
    }
    // The run read these rows already, and nothing since could have changed them.
    if (!key.isEmpty() && key == m_sampleKey)
        return;
    ForgetSample();
    // The epoch is taken before the read; the key is kept only when neither the open nor a cell
    // failed and the epoch did not move.
    const QString epoch = UDacReadEpoch::Key();
    ReadSample();
    // A read that ran more than queries (a source script that writes) is made again.
    if (m_sampleError.isEmpty() && m_sampleOpenError.isEmpty() && UDacReadEpoch::Key() == epoch)
        m_sampleKey = key;
}

void TSourceOptions::ReadSample()
{
    // Fills the origin column names, then keeps each row's values with their cell kinds; a cell
    // that cannot be read sets and logs m_sampleError, drops its row and ends the sample.
    TDataReader &reader = *m_reader;
    reader.OpenFirst(SampleRowCount);
    m_sampleOpenError = reader.OpenFirstError();
    if (m_sampleOpenError.isEmpty())
        SampleOpened(reader);
    // A failed sample closes the reader too; a failure to close it then is not reported,
    // since the first failure is the one to report.
    auto closeOnFailure = qScopeGuard([&reader] {
        try {
            reader.Close();
        } catch (const Exception &) {
        }
    });
    const int recordCount = reader.RecordCount();
    const int fieldCount = reader.FieldCount();
    for (int i = 0; i < fieldCount; ++i)
        m_originColumnNames->Add(reader.FieldName(i));
    // A record count of 3 with a larger SampleRowCount reads three rows; Next runs after the first
    // two only, never past the last sampled row.
    const int rowCount = std::min(recordCount, SampleRowCount);
    std::vector<bool> largeObjects;
    for (int i = 0; i < fieldCount; ++i)
        largeObjects.push_back(UDBUtil::IsLobFieldType(reader.ColumnType(i).FieldType));
    // The count may be older than the rows: a reader that ends early ends the sample.
    for (int r = 0; r < rowCount && reader.HasNext(); ++r) {
        TStringList row;
        std::vector<TCellKind> kinds;
        for (int i = 0; i < fieldCount && m_sampleError.isEmpty(); ++i) {
            try {
                row.Add(SampleValue(reader, i, largeObjects[static_cast<std::size_t>(i)]));
                kinds.push_back(reader.CellKind(i));
            } catch (const Exception &e) {
                m_sampleError = QStringLiteral("Can not read the sample rows ") + reader.SourceDescription() +
                                QStringLiteral(", column ") + reader.FieldName(i) + QLatin1Char(',') +
                                reader.RowText() + QStringLiteral(": ") + e.Message();
                TLog::Global()->Error(m_sampleError);
            }
        }
        if (!m_sampleError.isEmpty())
            break;
        m_sampleRows.push_back(std::move(row));
        m_sampleKinds.push_back(std::move(kinds));
        if (r + 1 < rowCount)
            reader.Next();
    }
    // On success the guard is dismissed and Close runs unguarded, so a failure to close reaches
    // the caller.
    closeOnFailure.dismiss();
    reader.Close();
}

QString TSourceOptions::SampleValue(const TDataReader &reader, int i, bool largeObject)
{
    // A large object keeps only its first SampleLobLength bytes or characters; bytes go through
    // Latin-1, one character per byte, so SampleText can turn them back.
    if (!largeObject)
        return reader.Value(i);
    // Only the part kept is made into text: a binary value's text is twice its bytes.
    if (const TDacValue *value = reader.CellValue(i); value != nullptr && value->GetKind() == TDacValue::vkBytes) {
        const QByteArray bytes = value->AsBytes();
        return QString::fromLatin1(QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), SampleLobLength)));
    }
    return reader.Value(i).left(SampleLobLength);
}

bool TSourceOptions::SampleIsNull(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(m_sampleKinds.size()))
        return false;
    const std::vector<TCellKind> &kinds = m_sampleKinds[static_cast<std::size_t>(row)];
    return column >= 0 && column < static_cast<int>(kinds.size()) &&
           kinds[static_cast<std::size_t>(column)] == TCellKind::Null;
}

QString TSourceOptions::SampleText(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(m_sampleRows.size()))
        return QString();
    const TStringList &values = m_sampleRows[static_cast<std::size_t>(row)];
    if (column < 0 || column >= values.Count())
        return QString();
    const std::vector<TCellKind> &kinds = m_sampleKinds[static_cast<std::size_t>(row)];
    // A binary value is one character per byte: unreadable as it is.
    if (static_cast<std::size_t>(column) < kinds.size() && kinds[static_cast<std::size_t>(column)] == TCellKind::Bytes)
        return UStringUtil::BytesToHex(values[column].toLatin1());
    return values[column];
}

QString TSourceOptions::Description() const
{
    return TDataConvertModel::Description() + QStringLiteral("\r\nSource:") + GetSourceText();
}

std::unique_ptr<TTableStruct> TSourceOptions::NewTableStruct()
{
    return std::make_unique<TTableStruct>();
}

TDataReader *TSourceOptions::DataReader()
{
    // With all columns selected the reader is used directly; otherwise the names are resolved to
    // indexes and checked, and the adapter wraps the reader with Columns.
    if (IsAllColumnsSelected())
        return m_reader.get();
    ResolveSelectedColumns();
    CheckSelectedColumns();
    return m_columnAdapter->Wrap(m_reader.get(), Columns.get());
}

void TSourceOptions::ApplySelectedColumns()
{
    m_tableStruct->SetSourceFieldNames(*SelectedColumnNames);
}

std::unique_ptr<TStringList> TSourceOptions::GetSelectedColumnNames() const
{
    auto names = std::make_unique<TStringList>();
    for (const QString &entry : *Columns) {
        const int index = ToInteger(entry);
        // An index outside the source's columns gives an empty name at its position, so the list
        // stays as long as Columns.
        names->Add(index >= 0 && index < m_originColumnNames->Count() ? (*m_originColumnNames)[index]
                                                                      : QString());
    }
    return names;
}

std::unique_ptr<TStringList> TSourceOptions::ReaderColumnNames(const TDataReader *reader) const
{
    if (reader == m_reader.get())
        return std::make_unique<TStringList>(*m_originColumnNames);
    return GetSelectedColumnNames();
}

void TSourceOptions::ValidateColumns()
{
    // A source that gave no columns is gone or unreadable: that is the cause to name.
    if (OriginColumnCount() == 0 && (!SelectedColumnNames->IsEmpty() || !Columns->IsEmpty()))
        throw Exception(QStringLiteral("The source %1 can not be read: it does not exist or has no columns")
                            .arg(GetSourceText()));
    // The names decide where there are any: the reader is resolved from them.
    if (!SelectedColumnNames->IsEmpty()) {
        // Every name must be one of the source's columns; the message lists those columns so the
        // wrong entry can be found.
        for (int i = 0; i < SelectedColumnNames->Count(); ++i)
            if (ColumnIndexOf((*SelectedColumnNames)[i]) < 0)
                throw Exception(QStringLiteral("The selected column %1 does not exist in the source (%2): the key "
                                               "\"%3\" has the entry \"%4\" (the source's columns: %5)")
                                    .arg(SelectedColumnLabel(i), GetSourceText(), SelectedColumnNamesKey,
                                         (*SelectedColumnNames)[i], Joined(*m_originColumnNames, QStringLiteral(", "))));
        return;
    }
    CheckSelectedColumns();
}

void TSourceOptions::CheckSelectedColumns() const
{
    // A source of 3 columns accepts the indexes 0 to 2; the index 3 is reported as "number 4", the
    // number the session file uses.
    const int count = OriginColumnCount();
    for (int i = 0; i < Columns->Count(); ++i) {
        const int index = ToInteger((*Columns)[i]);
        if (index < 0 || index >= count)
            throw Exception(
                QStringLiteral("The selected column %1 does not exist in the source (%2), which has %3 "
                               "columns")
                    .arg(SelectedColumnLabel(i), GetSourceText())
                    .arg(count));
    }
}

QString TSourceOptions::SelectedColumnLabel(int position) const
{
    // The name is quoted when the position has one; otherwise the Columns entry is shown counted
    // from 1, or as it stands when it is not a number.
    if (position < SelectedColumnNames->Count() && !(*SelectedColumnNames)[position].isEmpty())
        return QLatin1Char('"') + (*SelectedColumnNames)[position] + QLatin1Char('"');
    // As the session file numbers it.
    bool ok = false;
    const int index = (*Columns)[position].trimmed().toInt(&ok);
    return QStringLiteral("number %1").arg(ok ? QString::number(index + 1) : (*Columns)[position]);
}

int TSourceOptions::ColumnIndexOf(const QString &name) const
{
    return m_originColumnNames->IndexOf(name);
}

void TSourceOptions::PrepareConvert()
{
    // AfterLoad must come first: it fills the column names that validation and resolution look up,
    // and a failed sample is then the error named rather than a column check.
    BeforePrepare();
    AfterLoad();
    if (!m_sampleError.isEmpty())
        throw Exception(m_sampleError);
    ValidateColumns();
    // "Columns" may say other columns than the names (a hand-edited file): the reader, the
    // statement and the column map all take the ones named.
    ResolveSelectedColumns();
    // Nothing selected means every column: both lists are filled so ApplySelectedColumns gets all
    // the names.
    if (Columns->IsEmpty())
        SelectAllColumns();
    ApplySelectedColumns();
    ConfigReader();
}

void TSourceOptions::SelectAllColumns()
{
    Columns->Clear();
    for (int i = 0; i < m_originColumnNames->Count(); ++i)
        Columns->Add(QString::number(i));
    SelectedColumnNames->Assign(*m_originColumnNames);
}

void TSourceOptions::ResolveSelectedColumns()
{
    if (SelectedColumnNames->IsEmpty())
        return;
    TStringList resolved;
    QList<int> taken;
    // Each position takes one index, and taken keeps a column of a repeated name from going to two
    // positions.
    for (int i = 0; i < SelectedColumnNames->Count(); ++i) {
        const int index = ResolvedColumnIndex(i, taken);
        taken << index;
        resolved.Add(QString::number(index));
    }
    Columns->Assign(resolved);
}

int TSourceOptions::ResolvedColumnIndex(int position, const QList<int> &taken) const
{
    const QString &name = (*SelectedColumnNames)[position];
    // A source may have two columns of one name (a join): the entry of Columns tells which,
    // where it names a column of that name.
    bool ok = false;
    // The stated index wins when it is in range and its column has the name, case aside.
    const int stated = position < Columns->Count() ? (*Columns)[position].trimmed().toInt(&ok) : -1;
    if (ok && stated >= 0 && stated < OriginColumnCount() &&
        (*m_originColumnNames)[stated].compare(name, Qt::CaseInsensitive) == 0)
        return stated;
    // Otherwise the first untaken column of that name from the first match on is taken: origin
    // names "ID", "Name", "ID" with selected "ID", "ID" and no indexes give 0 and 2.
    const int first = ColumnIndexOf(name);
    for (int index = first; index >= 0 && index < OriginColumnCount(); ++index)
        if ((*m_originColumnNames)[index].compare(name, Qt::CaseInsensitive) == 0 && !taken.contains(index))
            return index;
    // A name not found gives -1, since the loop does not run; a name whose columns are all taken
    // gives its first column again.
    return first;
}

bool TSourceOptions::IsAllColumnsSelected() const
{
    // By name, the selection is all only when its names equal the source's in order; otherwise
    // only the counts are compared.
    if (SelectsByName() && !SelectedColumnNames->IsEmpty())
        return SelectedColumnNames->Text().trimmed() == m_originColumnNames->Text().trimmed();
    return Columns->Count() == m_originColumnNames->Count();
}

int TSourceOptions::SelectedColumnCount() const
{
    return Columns->Count();
}

int TSourceOptions::OriginColumnCount() const
{
    return m_originColumnNames->Count();
}

bool TSourceOptions::IsColumnSelected(int index) const
{
    return IndexOfSelectedColumn(index) >= 0;
}

int TSourceOptions::IndexOfSelectedColumn(int index) const
{
    // Looks up the index's text among the entries, so the result is the position within the
    // selection, -1 when not selected.
    return Columns->IndexOf(QString::number(index));
}

void TSourceOptions::ClearSelectedColumns()
{
    Columns->Clear();
    SelectedColumnNames->Clear();
}

void TSourceOptions::ClearSelectedColumnsIfNotMapped()
{
    if (!MapColumns)
        ClearSelectedColumns();
}

void TSourceOptions::AddSelectedColumn(int index, const QString &name)
{
    // Both lists grow together, keeping each name at the same position as its index.
    Columns->Add(QString::number(index));
    SelectedColumnNames->Add(name);
}

std::unique_ptr<TStringList> TSourceOptions::GetFieldTypes() const
{
    return m_tableStruct->GetFieldTypeList();
}

void TSourceOptions::SetSourceNameAndTitle(const QString &name, const QString &title)
{
    m_sourceName = name;
    m_sourceTitle = title;
}
