#pragma once
// The first model of every session: which kind of copy it is and which source and
// destination types it joins; from them each end is one item or a set of items.

#include "engine/model/UDataConvertModel.h"

#include <memory>

class TConvertTypeOptions final : public TDataConvertModel
{
    QM_OBJECT(UConvertTypeOptions, TConvertTypeOptions)
public:
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;

    // Source and destination split at the first "To" ("QueryToTable": "Query", "Table").
    static std::unique_ptr<TConvertTypeOptions> NewFromConvertType(const QString &convertType);
    // Empty when the file has no known section or names no source or destination type.
    // Raises EInOutError when the file cannot be read.
    static std::unique_ptr<TConvertTypeOptions> NewFromSessionFile(const QString &fileName);
    static std::unique_ptr<TConvertTypeOptions> NewFromSessionFile(const TMyIniFile &file);
    // "Load", "Unload", "Import", "Export" or "Convert": the first of these, in this order,
    // whose header stands anywhere in the file; empty when none does.
    static QString GetSessionSection(const QString &fileName);
    static QString GetSessionSection(const TMyIniFile &file);
    // The destination type of the older "Unload" layout; "CSV" becomes "Txt".
    static QString GetUnloadDestType(const QString &fileName);
    static QString GetUnloadDestType(const TMyIniFile &file);
    // A copy whose empty ends are taken from the convert type.
    static std::unique_ptr<TConvertTypeOptions> Clone(const TConvertTypeOptions &options);

    QString ToString() const;

    QString ConvertType;
    QString SourceType;
    QString DestType;
    // "Url" for a source fetched from a web address first; empty in this product.
    QString SourceStoreType;
};

// The three shapes of a session.
namespace UConvertTypeOptions {
bool IsOneToOne(const TConvertTypeOptions &options);
bool IsSetToOne(const TConvertTypeOptions &options);
bool IsSetToSet(const TConvertTypeOptions &options);
} // namespace UConvertTypeOptions
