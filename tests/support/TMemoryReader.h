/*
 * An in-memory reader with a 1-based cursor: Open puts it on row 1, Next advances it, HasNext
 * holds while the cursor lies within the rows, and Close sets it to 0 so HasNext fails.
 */
#pragma once
// An in-memory reader: rows of texts, counted or not.

#include "engine/io/UDataReader.h"
#include "foundation/UException.h"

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
        // OpenCount lets a test see how many times the reader was opened.
        ++OpenCount;
    }
    void Close() override { m_rowNo = 0; }
    void GotoIndex(int index) override
    {
        // Only moves forward; an index at or below the current row leaves the cursor where it is.
        while (m_rowNo < index)
            Next();
    }
    // With 3 rows, HasNext is true for cursor 1 to 3; after Open and three Next calls the cursor
    // is 4 and reading ends.
    bool HasNext() const override { return m_rowNo >= 1 && m_rowNo <= static_cast<int>(Rows.size()); }
    void Next() override { ++m_rowNo; }
    QString FieldName(int index) const override { return Names.at(index); }
    // "UNREADABLE" stands for a value the source cannot deliver.
    QString Value(int index) const override;
    // CountFails reports -1 in place of the row count.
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

// Rows "r<row>c<column>", both counted from 1 and 0.
std::vector<QStringList> NumberedRows(int count, int columns);
