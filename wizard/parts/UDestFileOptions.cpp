#include "wizard/parts/UDestFileOptions.h"

#include "foundation/UBoolText.h"
#include "foundation/UException.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"

namespace {
const QString DestFileKey = QStringLiteral("DestFile");
const QString OldDestFileKey = QStringLiteral("DataFile");
const QString EncodingKey = QStringLiteral("Encoding");
const QString UseUnicodeKey = QStringLiteral("UseUnicode");

} // namespace

void TDestFileOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    ini.WriteString(section, DestFileKey, FileName);
    ini.WriteString(section, EncodingKey, Encoding);
}

void TDestFileOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    FileName = ini.ReadString(section, DestFileKey, QString());
    if (FileName.isEmpty())
        FileName = ini.ReadString(section, OldDestFileKey, QString());
    Encoding = ReadEncoding(ini, section);
}

bool TDestFileOptions::SameAs(const TDataConvertModel &other) const
{
    const auto *options = TRttiUtil::Cast<const TDestFileOptions>(&other);
    return FileName == options->FileName && Encoding == options->Encoding;
}

QString TDestFileOptions::ReadEncoding(const TMyIniFile &ini, const QString &section)
{
    const QString encoding = ini.ReadString(section, EncodingKey, QString());
    if (!encoding.isEmpty())
        return encoding;
    const QString useUnicode = ini.ReadString(section, UseUnicodeKey, QStringLiteral("0"));
    bool unicode = false;
    if (!UBoolText::TryRead(useUnicode, unicode))
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value (%2 in the session file %3)")
                                .arg(useUnicode, UseUnicodeKey, ini.FileName()));
    return unicode ? QStringLiteral("Unicode") : QStringLiteral("ANSI");
}
