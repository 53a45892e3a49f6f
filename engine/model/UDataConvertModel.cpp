/*
 * Implements the parts shared by every option model: file-level save and load around the
 * per-section virtual calls, a process-wide counter that marks models as made for loading, and a
 * strict reader for count values.
 */
#include "engine/model/UDataConvertModel.h"

#include "foundation/UException.h"
#include "foundation/UMyIniFile.h"

#include <QFileInfo>

#include <limits>

namespace {
// A counter rather than a flag, so nested TMadeForLoad scopes keep the mark until the outermost
// one ends. It is one plain global for the whole process.
int MadeForLoadDepth = 0;
} // namespace

TDataConvertModel::TMadeForLoad::TMadeForLoad()
{
    ++MadeForLoadDepth;
}

TDataConvertModel::TMadeForLoad::~TMadeForLoad()
{
    --MadeForLoadDepth;
}

bool TDataConvertModel::MadeForLoad()
{
    return MadeForLoadDepth > 0;
}

void TDataConvertModel::SaveToFile(const QString &fileName, const QString &section) const
{
    TMyIniFile ini(QFileInfo(fileName).absoluteFilePath());
    SaveToIni(ini, section);
    // The file is written once, after the subclass has filled its keys.
    ini.UpdateFile();
}

void TDataConvertModel::LoadFromFile(const QString &fileName, const QString &section)
{
    const TMyIniFile ini(QFileInfo(fileName).absoluteFilePath());
    LoadFromIni(ini, section);
}

QString TDataConvertModel::Description() const
{
    return QStringLiteral("DataConvertModel class ") + ClassName();
}

int TDataConvertModel::ReadCount(const TMyIniFile &ini, const QString &section, const QString &key,
                                 int defaultValue)
{
    const QString text = ini.ReadString(section, key, QString()).trimmed();
    if (text.isEmpty())
        return defaultValue;
    // Only digits are accepted, so a sign, a decimal point or an inner space is rejected. The
    // limit of 18 digits keeps toLongLong within qlonglong.
    bool digitsOnly = true;
    for (const QChar c : text)
        digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    bool ok = false;
    const qlonglong value = digitsOnly && text.size() <= 18 ? text.toLongLong(&ok) : 0;
    // "2147483648" parses but exceeds the int maximum and raises. "-1" fails the digit check and
    // raises too.
    if (!ok || value > std::numeric_limits<int>::max())
        throw EConvertError(QStringLiteral("Invalid value of %1 in the session file %2: \"%3\" "
                                           "(a whole number from 0 to %4 is expected)")
                                .arg(key, ini.FileName(), text)
                                .arg(std::numeric_limits<int>::max()));
    return static_cast<int>(value);
}
