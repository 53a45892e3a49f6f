#include "engine/io/USqlTemplate.h"

#include "database/UDBHelper.h"
#include "foundation/UException.h"
#include "foundation/UStringList.h"

namespace {
const QString CrLf = QStringLiteral("\r\n");
// Noncharacters: they never stand in names, so they can mark value slots in a statement a
// dialect builds from them.
const QChar SlotStart = QChar(0xFDD0);
const QChar SlotEnd = QChar(0xFDD1);
} // namespace

void TSqlTemplate::AddText(const QString &text)
{
    if (!m_pieces.empty() && m_pieces.back().Column < 0)
        m_pieces.back().Text += text;
    else
        m_pieces.push_back({text, -1});
}

void TSqlTemplate::AddSlot(int column)
{
    m_pieces.push_back({QString(), column});
}

QString TSqlTemplate::Render(const std::vector<QString> &values) const
{
    QString result;
    for (const TPiece &piece : m_pieces) {
        if (piece.Column < 0) {
            result += piece.Text;
            continue;
        }
        const auto column = static_cast<std::size_t>(piece.Column);
        if (column < values.size() && !values[column].isEmpty())
            result += values[column];
        else if (column < m_placeholders.size())
            result += m_placeholders[column];
    }
    return result;
}

QString TSqlTemplate::Param(const QString &name)
{
    return QLatin1Char(':') + name;
}

TSqlTemplate TSqlTemplate::Insert(const TDBHelper &dialect, const QString &tableName,
                                  const TStringList &names, std::vector<QString> placeholders)
{
    TSqlTemplate result(std::move(placeholders));
    result.AddText(QStringLiteral("insert into ") + tableName + QStringLiteral(" (") +
                   dialect.QuoteNames(names) + QStringLiteral(") ") + CrLf + QStringLiteral("  values ("));
    for (int i = 0; i < names.Count(); ++i) {
        if (i > 0)
            result.AddText(QStringLiteral(","));
        result.AddSlot(i);
    }
    result.AddText(QStringLiteral(") "));
    return result;
}

TSqlTemplate TSqlTemplate::Update(const TDBHelper &dialect, const QString &tableName, const QString &key,
                                  const TStringList &names, std::vector<QString> placeholders)
{
    TSqlTemplate result(std::move(placeholders));
    result.AddText(QStringLiteral("update ") + tableName + QStringLiteral(" set "));
    bool first = true;
    int keyIndex = -1;
    for (int i = 0; i < names.Count(); ++i) {
        if (names[i].toUpper() == key.toUpper()) {
            if (keyIndex < 0)
                keyIndex = i;
            continue;
        }
        result.AddText((first ? QString() : QStringLiteral(",")) + dialect.QuoteName(names[i]) +
                       QLatin1Char('='));
        result.AddSlot(i);
        first = false;
    }
    result.AddText(CrLf + QStringLiteral("where ") + dialect.QuoteName(key) + QLatin1Char('='));
    result.AddSlot(keyIndex);
    result.AddText(QStringLiteral(" "));
    return result;
}

TSqlTemplate TSqlTemplate::Upsert(const TDBHelper &dialect, const QString &schemaName, const QString &table,
                                  const QString &tableName, const QString &key, const TStringList &names,
                                  std::vector<QString> placeholders)
{
    const auto holdsMark = [](const QString &text) {
        return text.contains(SlotStart) || text.contains(SlotEnd);
    };
    bool marked = holdsMark(schemaName) || holdsMark(table);
    TStringList slotMarks;
    for (int i = 0; i < names.Count(); ++i) {
        marked = marked || holdsMark(names[i]);
        slotMarks.Add(SlotStart + QString::number(i) + SlotEnd);
    }
    if (marked)
        throw Exception(QStringLiteral("A name of ") + tableName +
                        QStringLiteral(" holds a character that cannot stand in a statement"));
    const QString text = dialect.GetUpsertSql(schemaName, table, key, names, slotMarks);

    TSqlTemplate result(std::move(placeholders));
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype start = text.indexOf(SlotStart, position);
        const qsizetype end = start < 0 ? -1 : text.indexOf(SlotEnd, start);
        if (start < 0 || end < 0) {
            result.AddText(text.mid(position));
            break;
        }
        result.AddText(text.mid(position, start - position));
        result.AddSlot(text.mid(start + 1, end - start - 1).toInt());
        position = end + 1;
    }
    return result;
}

QString TSqlTemplate::InsertWithParams(const TDBHelper &dialect, const QString &tableName,
                                       const TStringList &names)
{
    QStringList values;
    for (const QString &name : names)
        values << Param(name);
    return QStringLiteral("insert into ") + tableName + QStringLiteral(" (") + dialect.QuoteNames(names) +
           QStringLiteral(") ") + CrLf + QStringLiteral("  values (") + values.join(QLatin1Char(',')) +
           QStringLiteral(") ");
}
