/*
 * TFilterDataReader forwards everything to Inner, and the two subclasses change the column mapping
 * or the row numbering. TPartColumnDataReader parses its column list once and maps each of its
 * indexes to an inner one, and TPartColumnDataReaderAdapter owns one such wrapper at a time.
 * TPartRowDataReader shifts row numbers by StartRow, computing in 64 bits and clamping back to
 * int.
 */
#include "engine/io/UFilterDataReader.h"

#include "foundation/UException.h"

#include <limits>

QString TFilterDataReader::Description() const
{
    return QStringLiteral("FilterDataReader class ") + ClassName() + QStringLiteral("\r\n ") + Inner->Description();
}

TPartColumnDataReader::TPartColumnDataReader(TDataReader *inner, const TStringList *columns)
    : TFilterDataReader(inner), Columns(columns)
{
    m_indexes.reserve(columns->Count());
    m_invalid.reserve(columns->Count());
    for (const QString &entry : *columns) {
        bool ok = false;
        // A bad entry is not rejected here: "2", " 0" and "x" give indexes 2, 0 and -1 with only
        // the third flagged, and the error comes when column 2 is first read.
        const int index = entry.trimmed().toInt(&ok);
        m_indexes.push_back(ok ? index : -1);
        m_invalid.push_back(!ok);
    }
}

int TPartColumnDataReader::InnerIndex(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw EArgumentError(QStringLiteral("Column index out of bounds (%1)").arg(index));
    if (m_invalid[index])
        throw EConvertError(QLatin1Char('\'') + (*Columns)[index] + QStringLiteral("' is not a valid integer value"));
    return m_indexes[index];
}

QString TPartColumnDataReader::FieldName(int index) const
{
    const int inner = InnerIndex(index);
    return inner == -1 ? QString() : Inner->FieldName(inner);
}

QString TPartColumnDataReader::Value(int index) const
{
    const int inner = InnerIndex(index);
    return inner == -1 ? QString() : Inner->Value(inner);
}

QString TPartColumnDataReader::KeptValue(const TKeptRow &row, int index) const
{
    const int inner = InnerIndex(index);
    return inner == -1 ? QString() : Inner->KeptValue(row, inner);
}

QString TPartColumnDataReader::ShownValue(int index) const
{
    const int inner = InnerIndex(index);
    return inner == -1 ? QString() : Inner->ShownValue(inner);
}

QString TPartColumnDataReader::KeptShownValue(const TKeptRow &row, int index) const
{
    const int inner = InnerIndex(index);
    return inner == -1 ? QString() : Inner->KeptShownValue(row, inner);
}

QString TPartColumnDataReader::FilteredValue(int index) const
{
    const int inner = InnerIndex(index);
    return inner == -1 ? QString() : Inner->FilteredValue(inner);
}

TCellKind TPartColumnDataReader::CellKind(int index) const
{
    const int inner = InnerIndex(index);
    return inner == -1 ? TCellKind::Text : Inner->CellKind(inner);
}

const TDacValue *TPartColumnDataReader::CellValue(int index) const
{
    const int inner = InnerIndex(index);
    return inner == -1 ? nullptr : Inner->CellValue(inner);
}

TColumnType TPartColumnDataReader::ColumnType(int index) const
{
    const int inner = InnerIndex(index);
    return inner == -1 ? TColumnType() : Inner->ColumnType(inner);
}

TPartColumnDataReader *TPartColumnDataReaderAdapter::Wrap(TDataReader *reader, const TStringList *columns)
{
    // Replaces and destroys the wrapper from an earlier call, so its pointer must not be used
    // after this.
    m_reader = std::make_unique<TPartColumnDataReader>(reader, columns);
    return m_reader.get();
}

namespace {
int ClampToInt(qint64 value)
{
    const qint64 lowest = std::numeric_limits<int>::min();
    const qint64 highest = std::numeric_limits<int>::max();
    // Keeps a 64-bit result inside int instead of letting the cast wrap.
    return static_cast<int>(value < lowest ? lowest : value > highest ? highest : value);
}

Exception SkipError(qint64 skip, qint64 total)
{
    return Exception(QStringLiteral("Error: Skip rows (") + QString::number(skip) +
                     QStringLiteral(") >= Total rows (") + QString::number(total) + QStringLiteral(")"));
}
} // namespace

int TPartRowDataReader::RowNo() const
{
    return ClampToInt(Inner->RowNo() - StartRow + 1);
}

void TPartRowDataReader::GotoIndex(int index)
{
    // Computed in 64 bits: index 1 with StartRow 11 targets source row 11.
    const qint64 target = index + StartRow - 1;
    if (Inner->RecordCount() >= 0) {
        Inner->GotoIndex(ClampToInt(target));
        return;
    }
    // An uncounted source is walked forward with Next until its row number reaches the target or
    // it runs out.
    while (Inner->RowNo() < target && Inner->HasNext())
        Inner->Next();
    // Only a real skip fails; a window from row 1 on an empty source just delivers nothing.
    if (SkipRows() > 0 && (Inner->RowNo() < target || !Inner->HasNext()))
        throw SkipError(SkipRows(), Inner->RowNo() - 1);
}

void TPartRowDataReader::CheckSkip() const
{
    const int total = Inner->RecordCount();
    // Skipping 10 of 10 rows fails, while skipping 9 of 10 leaves one. An unknown count (-1) is
    // left to GotoIndex.
    if (total >= 0 && SkipRows() > 0 && SkipRows() >= total)
        throw SkipError(SkipRows(), total);
}

int TPartRowDataReader::RecordCount() const
{
    const int total = Inner->RecordCount();
    if (total < 0)
        return RowCount > 0 ? RowCount : -1;
    // With total 100 and StartRow 11, 90 rows remain: RowCount 50 gives 50, RowCount 200 or 0
    // gives 90, and a StartRow past the end gives 0.
    const qint64 remaining = qMax<qint64>(0, total - StartRow + 1);
    return RowCount > 0 && remaining >= RowCount ? RowCount : ClampToInt(remaining);
}
