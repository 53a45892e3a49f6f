#include "foundation/forms/UAccessibleNames.h"

#include <QLabel>

void UAccessibleNames::NameFromLabels(QWidget *form)
{
    for (const QLabel *label : form->findChildren<QLabel *>()) {
        QWidget *named = label->buddy();
        if (named == nullptr || !named->accessibleName().isEmpty())
            continue;
        // "&&" is a shown "&"; a single "&" marks the mnemonic.
        QString text = label->text();
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        named->setAccessibleName(text.trimmed());
    }
}
