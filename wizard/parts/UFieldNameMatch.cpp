#include "wizard/parts/UFieldNameMatch.h"

#include "foundation/UStringList.h"
#include "foundation/UStringUtil.h"

QString UFieldNameMatch::CleanFieldName(const QString &name)
{
    QString result = name;
    for (const QChar c : {QLatin1Char('.'), QLatin1Char(':'), QLatin1Char('\\')})
        result.replace(c, QLatin1Char('_'));
    return result;
}

QList<int> UFieldNameMatch::MatchNames(const TStringList &sourceNames, const TStringList &targetNames)
{
    TStringList targets;
    targets.Assign(targetNames);
    targets.CaseSensitive = false;
    QList<int> result;
    for (int i = 0; i < sourceNames.Count(); ++i) {
        const QString name = UStringUtil::Trim(sourceNames[i]);
        int index = targets.IndexOf(name);
        if (index < 0)
            index = targets.IndexOf(CleanFieldName(name));
        result << index;
    }
    return result;
}

QList<int> UFieldNameMatch::MatchByName(const TStringList &sourceNames, const TStringList &targetNames,
                                        bool onlyFreePositions)
{
    QList<int> result = MatchNames(sourceNames, targetNames);
    if (sourceNames.Count() != targetNames.Count())
        return result;
    for (int i = 0; i < result.size(); ++i)
        if (result[i] < 0 && !(onlyFreePositions && result.contains(i)))
            result[i] = i;
    return result;
}
