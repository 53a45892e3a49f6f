/*
 * Serves row values, throwing a conversion error for the marker text, and builds numbered test
 * rows.
 */
#include "tests/support/TMemoryReader.h"

QString TMemoryReader::Value(int index) const
{
    // m_rowNo counts from 1, so row 1 is Rows[0].
    const QString &value = Rows.at(m_rowNo - 1).at(index);
    if (value == QLatin1String("UNREADABLE"))
        throw EConvertError(QStringLiteral("'' is not a valid date and time value"));
    return value;
}

std::vector<QStringList> NumberedRows(int count, int columns)
{
    std::vector<QStringList> rows;
    for (int r = 1; r <= count; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << QStringLiteral("r%1c%2").arg(r).arg(c);
        rows.push_back(row);
    }
    return rows;
}
