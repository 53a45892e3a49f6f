/*
 * Keeps the named loggers in one function-local list, searched in order without regard to case.
 * GetLogger adds a logger the first time a name is asked for, and FreeAll destroys every logger
 * and empties the list.
 */
#include "foundation/ULog.h"

#include "foundation/ULogger.h"

#include <memory>
#include <utility>
#include <vector>

namespace {
std::vector<std::pair<QString, std::unique_ptr<TLogger>>> &Registry()
{
    static std::vector<std::pair<QString, std::unique_ptr<TLogger>>> loggers;
    return loggers;
}
} // namespace

TLogger *TLog::GetLogger(const QString &name)
{
    auto &loggers = Registry();
    for (auto &entry : loggers)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second.get();
    // Each logger lives on the heap, so a pointer handed out stays valid when the vector grows.
    loggers.emplace_back(name, std::make_unique<TLogger>());
    return loggers.back().second.get();
}

TLogger *TLog::Global()
{
    static const QString name = QStringLiteral("Global");
    return GetLogger(name);
}

void TLog::FreeAll()
{
    auto &loggers = Registry();
    for (auto &entry : loggers)
        entry.second.reset();
    loggers.clear();
}
