#include "UFilterDataReader.h"

#include "UException.h"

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

TPartColumnDataReader *TPartColumnDataReaderAdapter::Wrap(TDataReader *reader, const TStringList *columns)
{
    m_reader = std::make_unique<TPartColumnDataReader>(reader, columns);
    return m_reader.get();
}

int TPartRowDataReader::RecordCount() const
{
    const int total = Inner->RecordCount();
    if (total < 0)
        return RowCount;
    const int remaining = total - StartRow + 1;
    const int result = remaining >= RowCount ? RowCount : remaining;
    return result < 0 ? 0 : result;
}
