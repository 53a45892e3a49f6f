#include "engine/io/UTxtWriter.h"

namespace {
const QString CrLf = QStringLiteral("\r\n");
}

void TTxtWriter::BeforeWork()
{
    OpenFile();
    if (m_writeHeader)
        WriteText(HeaderLine());
}

QString TTxtWriter::HeaderLine() const
{
    // Names go out as they are: a header is for people, not for a reader that unescapes.
    QString line;
    const int count = m_fieldNames->Count();
    for (int i = 0; i < count; ++i) {
        line += m_quote + m_fieldNames->Strings(i) + m_quote;
        if (i < count - 1 || m_trailingDelimiter)
            line += m_delimiter;
    }
    return line + CrLf;
}

void TTxtWriter::SetValue(int index, const QString &value)
{
    SetCell(index, value, TCellKind::Text);
}

void TTxtWriter::SetCell(int index, const QString &value, TCellKind kind)
{
    if (kind != TCellKind::Null) {
        if (!m_quoteAllValues && IsNumericSourceField(index))
            m_currentLine += value;
        else
            m_currentLine += m_quote + Escaped(value) + m_quote;
    }
    if (index < m_fieldNames->Count() - 1 || m_trailingDelimiter)
        m_currentLine += m_delimiter;
}

void TTxtWriter::Write()
{
    WriteText(m_currentLine + CrLf);
}

QString TTxtWriter::Escaped(const QString &value) const
{
    QString text = value;
    if (m_quote == QLatin1String("\""))
        text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    if (m_flattenLineBreaks) {
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.remove(QLatin1Char('\n'));
    }
    return text;
}
