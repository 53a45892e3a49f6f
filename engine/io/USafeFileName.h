#pragma once
// Names read from a database or a session file become parts of file paths (bad-row files,
// exported large objects). A name must never leave its folder: separators and ".." go.

#include <QString>

namespace USafeFileName {
// The name with "/", "\" and ":" replaced by "_" and every ".." run replaced by "_";
// control characters become "_" too. An empty name stays empty.
QString FileNamePart(const QString &name);
} // namespace USafeFileName
