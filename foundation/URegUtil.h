#pragma once
// Text values under HKEY_CURRENT_USER for the program's own settings (update check, start
// dialog). The reading is URegistryUtil's: one operation under both unit names.

#include <QString>

namespace URegUtil {
// A missing value is created empty, so it exists from then on; an empty text is returned.
QString ReadRegString(const QString &keyPath, const QString &valueName);
// Creates the key when missing; nothing when the store cannot be written.
void WriteRegString(const QString &keyPath, const QString &valueName, const QString &value);
} // namespace URegUtil
