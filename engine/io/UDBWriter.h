#pragma once
// The writer contract tied to a target table structure and its statement builder.

#include "engine/io/UDataReader.h"

#include <memory>

class TSqlCreator;
class TTableStruct;

class TDBWriter : public TDataWriter
{
    QM_OBJECT(UDBWriter, TDBWriter)
public:
    TDBWriter();
    ~TDBWriter() override;

    // The structure's column names; empty while no structure is set.
    const TStringList &FieldNames() const override;
    bool NeedsSourceTableStruct() const override { return false; }
    // Only a structure with "auto detect" masks needs the source's sample rows.
    bool NeedsSourceSample() const override;
    void ReadSourceSample(const TSampleRows &rows) override;

    // Makes the statement builder's dialect for the structure's kind.
    void SetTableStruct(TTableStruct *tableStruct);
    TTableStruct *TableStruct() const { return m_tableStruct; }
    QString LoadType() const;
    // Whether rows come from a database: their texts "null" and real dates are values.
    void SetSourceIsDatabase(bool value);

    std::unique_ptr<TSqlCreator> SqlCreator;

protected:
    TTableStruct *m_tableStruct = nullptr; // not owned
};
