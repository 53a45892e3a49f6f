#pragma once
// The source options of a copy whose source is a data file, possibly fetched from a web
// address first. The readers of the file kinds derive from TFileReader; each file kind
// brings its own options class on this one with the reader it creates.

#include "engine/model/USourceOptions.h"

#include <QString>

class TFileSourceOptions : public TSourceOptions
{
    QM_OBJECT(UFileSourceOptions, TFileSourceOptions)
public:
    // The base keys, then "SourceFile" and "SourceUrl".
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    // "SourceFile", else the older "DataFile". With an address the file is fetched again
    // on the command line, in a window only when it is missing; a failed fetch raises
    // "Download exception: " with the reason.
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    // In a single copy ("SetType1To1") the same data file without an address, or the same
    // address; then the base's comparison.
    bool SameAs(const TDataConvertModel &other) const override;
    // The reader must be a TFileReader; it gets the file-name column settings.
    void ConfigReader() override;
    // A file has the columns that it has.
    void ValidateColumns() override {}
    // Every column, typed by a guess over the sample rows.
    void PrepareTableStruct() override;
    // The address when there is one, else the data file.
    QString GetSourceText() const override;
    // The data file's name without folder.
    QString GetItemName() const override;
    void SetSourceName(const QString &name) override { SetDataFile(name); }
    // "url" (any case) sets the address; other names are ignored.
    void SetParam(const QString &name, const QString &value) override;
    // "url" and "datafile" (any case); other names give the empty text.
    QString GetParam(const QString &name) const override;
    bool IsFileSource() const override { return true; }

    // Source name and title become the name without folder and extension.
    void SetDataFile(const QString &name);
    const QString &GetDataFile() const { return m_dataFile; }
    // Logged on "cmdline" without the address's user name and password.
    void DownloadSource();

    QString Url;
    bool AddFileNameColumn = false;
    bool FileNameWithoutExt = false;

private:
    QString m_dataFile;
};
