/*
 * Serves rows held in memory through the reader interface. Open puts a 1-based cursor on the first
 * row and Next moves it on. HasNext holds while the cursor lies within the rows, so Close, which
 * zeroes the cursor, ends iteration. Value reads the cell under the cursor. NumberedRows makes
 * rows in which every cell is distinct.
 */
#pragma once
// An in-memory reader for engine tests: rows of texts, counted or not.

#include "UDataReader.h"
#include "UException.h"

#include <QStringList>

#include <vector>

class TMemoryReader : public TDataReader
{
    QM_OBJECT(TMemoryReader, TMemoryReader)
public:
    TMemoryReader(QStringList names, std::vector<QStringList> rows) : Names(std::move(names)), Rows(std::move(rows)) {}

    void Open() override
    {
        m_rowNo = 1;
        ++OpenCount;
    }
    void Close() override { m_rowNo = 0; }
    void GotoIndex(int index) override
    {
        // Only moves forward: an index at or before the cursor leaves the cursor where it is.
        while (m_rowNo < index)
            Next();
    }
    bool HasNext() const override { return m_rowNo >= 1 && m_rowNo <= static_cast<int>(Rows.size()); }
    void Next() override { ++m_rowNo; }
    QString FieldName(int index) const override { return Names.at(index); }
    // "UNREADABLE" stands for a value the source cannot deliver.
    QString Value(int index) const override
    {
        const QString &value = Rows.at(m_rowNo - 1).at(index);
        if (value == QLatin1String("UNREADABLE"))
            throw EConvertError(QStringLiteral("'' is not a valid date and time value"));
        return value;
    }
    // CountFails makes the count -1 instead of the number of rows.
    int RecordCount() const override { return CountFails ? -1 : static_cast<int>(Rows.size()); }
    int FieldCount() const override { return static_cast<int>(Names.size()); }
    QString SourceDescription() const override { return QStringLiteral("From Memory"); }
    QString BadFileName() const override { return BadFile; }

    QStringList Names;
    std::vector<QStringList> Rows;
    bool CountFails = false;
    int OpenCount = 0;
    QString BadFile;
};

inline std::vector<QStringList> NumberedRows(int count, int columns)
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
