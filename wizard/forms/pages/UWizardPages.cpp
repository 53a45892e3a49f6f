/*
 * Connects a browse button to a save-file dialog that opens at the edit's current text and writes
 * the chosen name back, while an empty result leaves the edit unchanged.
 */
#include "wizard/forms/pages/UWizardPages.h"

#include "foundation/UFileDialogs.h"

#include <QLineEdit>
#include <QToolButton>

void UWizardPages::WireLogFileBrowse(QToolButton *browse, QLineEdit *edit)
{
    QObject::connect(browse, &QToolButton::clicked, edit, [edit] {
        const QString name = UFileDialogs::SaveFileName(QStringLiteral("Log File"), edit->text(),
                                                        QStringLiteral("Log files (*.log);;All files (*)"));
        if (!name.isEmpty())
            edit->setText(name);
    });
}
