#pragma once
// The dialect of a database kind, made by the per-kind class rule.

#include <QString>
#include <memory>

class TDBHelper;

namespace UDBHelperRule {
// Raises the class registry's errors for a kind without a registered dialect.
std::unique_ptr<TDBHelper> CreateDBHelper(const QString &kind);
} // namespace UDBHelperRule
