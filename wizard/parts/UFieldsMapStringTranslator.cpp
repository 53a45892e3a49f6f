#include "wizard/parts/UFieldsMapStringTranslator.h"

#include "engine/model/UDestOptions.h"
#include "engine/model/USourceOptions.h"
#include "foundation/UBoolText.h"
#include "foundation/UException.h"
#include "foundation/UStringList.h"
#include "foundation/UStringUtil.h"
#include "wizard/framework/UListValueText.h"

#include <QStringList>


void TFieldsMapStringTranslator::CheckOptions(const QString &operation) const
{
    if (SourceOptions == nullptr || DestOptions == nullptr)
        throw Exception(QStringLiteral("TFieldsMapStringTranslator.") + operation +
                        QStringLiteral(": the source and destination options are not set"));
}

QString TFieldsMapStringTranslator::ToText() const
{
    CheckOptions(QStringLiteral("ToText"));
    QStringList entries;
    const TStringList &originNames = SourceOptions->OriginColumnNames();
    for (int i = 0; i < originNames.Count(); ++i) {
        const int position = SourceOptions->IndexOfSelectedColumn(i);
        QString destName;
        QString format;
        bool flag = false;
        // The k-th selected column has the k-th destination field.
        if (position >= 0 && position < DestOptions->FieldCount()) {
            destName = DestOptions->GetFieldName(position);
            format = DestOptions->GetDataFormat(position);
            flag = DestOptions->GetFieldFlag(position);
        }
        entries << QStringList{UBoolText::ListPart(position >= 0), originNames[i], destName, format, UBoolText::ListPart(flag)}
                       .join(QLatin1Char(';'));
    }
    return entries.join(QLatin1Char('|'));
}

void TFieldsMapStringTranslator::FromText(const QString &line)
{
    CheckOptions(QStringLiteral("FromText"));
    SourceOptions->ClearSelectedColumns();
    DestOptions->ClearFields();
    TStringList entries;
    UStringUtil::Split(line, QLatin1Char('|'), entries);
    for (int i = 0; i < entries.Count(); ++i) {
        const QStringList parts = entries[i].split(QLatin1Char(';'));
        const auto fail = [&](const QString &reason) {
            return EConvertError(
                QStringLiteral("Field map entry %1 \"%2\": %3").arg(i + 1).arg(entries[i], reason));
        };
        if (parts.size() < 3)
            throw fail(QStringLiteral("fewer than 3 parts"));
        // A ";" written for the "|" between two entries would join them, and the columns
        // after it would land one place off.
        if (parts.size() > 5)
            throw fail(QStringLiteral("more than 5 parts (a \";\" where a \"|\" should part two entries?)"));
        bool selected = false;
        TDestItemInfo info;
        info.Clear();
        try {
            selected = UBoolText::ReadListPart(parts[0]);
            info.Flag = parts.size() >= 5 && UBoolText::ReadListPart(parts[4]);
        } catch (const EConvertError &e) {
            throw fail(e.Message());
        }
        info.FieldName = parts[2];
        if (parts.size() >= 4)
            info.DataFormat = parts[3];
        if (!selected)
            continue;
        SourceOptions->AddSelectedColumn(i, parts[1]);
        DestOptions->AddMappedField(info);
    }
}
