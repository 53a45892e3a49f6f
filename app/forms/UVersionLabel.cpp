#include "app/forms/UVersionLabel.h"

#include "foundation/UFileUtil.h"
#include "foundation/UVersionUtil.h"

TVersionLabel::TVersionLabel(QWidget *parent) : QLabel(parent), m_mask(DefaultMask())
{
    RefreshCaption();
}

void TVersionLabel::SetFileName(const QString &fileName)
{
    Q_UNUSED(fileName);
    const QString programFile = UFileUtil::GetProgramFileName();
    if (programFile.compare(m_fileName, Qt::CaseInsensitive) == 0)
        return;
    m_fileName = programFile;
    RefreshCaption();
}

void TVersionLabel::SetMask(const QString &mask)
{
    if (mask == m_mask)
        return;
    m_mask = mask;
    RefreshCaption();
}

QString TVersionLabel::FormatVersion(const QString &mask, const QStringList &parts)
{
    QString text;
    qsizetype start = 0;
    int next = 0;
    for (;;) {
        const qsizetype mark = next < parts.size() ? mask.indexOf(QLatin1String("%s"), start) : -1;
        if (mark < 0)
            break;
        text += mask.mid(start, mark - start) + parts.at(next++);
        start = mark + 2;
    }
    return text + mask.mid(start);
}

void TVersionLabel::RefreshCaption()
{
    const QString programFile = UFileUtil::GetProgramFileName();
    setText(FormatVersion(m_mask, UVersionUtil::SplitVersion(UVersionUtil::GetFileVersion(programFile))));
}
