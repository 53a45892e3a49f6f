#pragma once
// The query text of a query source, stored on one session-file line.

#include "engine/model/UDataConvertModel.h"

#include <QString>

class TSourceQueryOptions final : public TDataConvertModel
{
    QM_OBJECT(USourceQueryOptions, TSourceQueryOptions)
public:
    // Key "Sql": every line break written as "{<br>}", read back as CR LF.
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    // The trimmed texts, with case; line breaks count alike whichever editor typed them.
    bool SameAs(const TDataConvertModel &other) const override;

    QString Sql;
};
