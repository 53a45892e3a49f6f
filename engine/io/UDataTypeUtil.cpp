/*
 * Each column test passes one cell predicate to EveryTestedCell, which rejects a column the first
 * row lacks, passes over empty and "N/A" cells and rows too short for the column, and stops at the
 * first rejected cell.
 */
#include "engine/io/UDataTypeUtil.h"

#include <QLocale>
#include <QRegularExpression>
#include <functional>

namespace {
bool ReachesColumn(const TSampleRows &rows, int column)
{
    return !rows.empty() && column >= 0 && column < rows.front().Count();
}

bool IsSkipped(const QString &cell)
{
    // Only exactly empty text counts as empty: a cell of spaces is tested, and "n/a" matches in
    // any case.
    return cell.isEmpty() || cell.compare(QLatin1String("N/A"), Qt::CaseInsensitive) == 0;
}

// Every tested cell passes; at least one cell is tested.
bool EveryTestedCell(const TSampleRows &rows, int column, const std::function<bool(const QString &)> &test)
{
    if (!ReachesColumn(rows, column))
        return false;
    bool tested = false;
    for (const TStringList &row : rows) {
        if (column >= row.Count() || IsSkipped(row[column]))
            continue;
        if (!test(row[column]))
            return false;
        tested = true;
    }
    return tested;
}
} // namespace

bool UDataTypeUtil::IsNumberText(const QString &text)
{
    // Matches "12", " -3. " and ".5e-2"; rejects "1,5", "1e" and a lone ".".
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    return number.match(text).hasMatch();
}

bool UDataTypeUtil::IsNumberColumn(const TSampleRows &rows, int column)
{
    return EveryTestedCell(rows, column, IsNumberText);
}

bool UDataTypeUtil::IsIntegerColumn(const TSampleRows &rows, int column)
{
    return EveryTestedCell(rows, column, [](const QString &cell) {
        bool ok = false;
        // "3000000000" overflows a 32-bit int and "1.0" is no integer; either one fails the
        // column.
        cell.trimmed().toInt(&ok);
        return ok;
    });
}

bool UDataTypeUtil::IsFloatColumn(const TSampleRows &rows, int column)
{
    const QLocale locale = QLocale::system();
    return EveryTestedCell(rows, column, [&locale](const QString &cell) {
        bool ok = false;
        locale.toDouble(cell.trimmed(), &ok);
        // A cell the system locale rejects may still pass as a plain 64-bit integer.
        if (!ok)
            cell.trimmed().toLongLong(&ok);
        return ok;
    });
}

bool UDataTypeUtil::HasLongText(const TSampleRows &rows, int column)
{
    if (!ReachesColumn(rows, column))
        return false;
    for (const TStringList &row : rows)
        if (column < row.Count() && row[column].size() > 255)
            return true;
    return false;
}
