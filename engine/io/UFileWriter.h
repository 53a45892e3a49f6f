#pragma once
// What every writer into a file shares: the file name with its time placeholders, the
// encoding, the target's and the source's column names and the source's field types.

#include "engine/io/UDataReader.h"
#include "platform/dac/UDacTypes.h"

#include <QHash>
#include <QString>
#include <memory>

class TTableStruct;

class TFileWriter : public TDataWriter
{
    QM_OBJECT(UFileWriter, TFileWriter)
public:
    TFileWriter();
    ~TFileWriter() override;

    const TStringList &FieldNames() const override { return *m_fieldNames; }
    QString Description() const override;
    void InitBySourceTableStruct(TTableStruct *tableStruct) override;
    // Keeps the structure; its column names become the writer's.
    virtual void SetTargetStruct(TTableStruct *tableStruct);

    // "ANSI", "UTF-8", "UTF-8 + BOM", "Unicode", "Unicode Big Endian"; empty is UTF-8.
    void SetEncoding(const QString &name) { m_encoding = name; }
    const QString &Encoding() const { return m_encoding; }
    // The working name is the template with #yyyy#, #mm#, #dd#, #hh#, #mi#, #ss# replaced
    // by the time of this call.
    void SetFileName(const QString &fileNameTemplate);
    const QString &FileNameTemplate() const { return m_fileNameTemplate; }
    const QString &FileName() const { return m_fileName; }
    // Makes every missing folder of the working file's path.
    void EnsureFolder() const;
    void SetFieldNames(const TStringList &names);
    void SetSourceFieldNames(const TStringList &names);
    const TStringList &SourceFieldNames() const { return *m_sourceFieldNames; }
    const QString &SourceName() const { return m_sourceName; }
    TTableStruct *TargetStruct() const { return m_targetStruct; }
    // ftUnknown for a name without a type.
    TFieldType FieldType(const QString &name) const { return m_fieldTypes.value(name, ftUnknown); }
    // The type of the source's column index is numeric.
    bool IsNumericSourceField(int index) const;

protected:
    QString m_sourceName;
    QHash<QString, TFieldType> m_fieldTypes;
    QString m_encoding;
    QString m_fileNameTemplate;
    QString m_fileName;
    std::unique_ptr<TStringList> m_fieldNames;
    std::unique_ptr<TStringList> m_sourceFieldNames;
    TTableStruct *m_targetStruct = nullptr; // not owned
};
