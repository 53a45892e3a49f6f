#include "foundation/UStringList.h"

#include "foundation/UException.h"
#include "foundation/UStringUtil.h"

#include <algorithm>

namespace {
// Below this many entries a search is cheap enough; this many searches without a change
// pay for making the hash.
constexpr int MinLookupCount = 32;
constexpr int ScansBeforeLookup = 4;

// The first entry of a key is the one a search from the front finds.
void KeepFirst(QHash<QString, int> &firstIndex, const QString &key, int index)
{
    if (!firstIndex.contains(key))
        firstIndex.insert(key, index);
}
} // namespace

TStringList::TStringList(const QStringList &items)
{
    m_items.reserve(items.size());
    for (const QString &text : items)
        m_items.push_back({text, nullptr});
}

void TStringList::CheckIndex(int index, int limit) const
{
    if (index < 0 || index >= limit)
        throw EArgumentError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

const QString &TStringList::operator[](int index) const
{
    CheckIndex(index, Count());
    return m_items[index].text;
}

void TStringList::SetStrings(int index, const QString &text)
{
    CheckIndex(index, Count());
    m_items[index].text = text;
    Changed();
}

TObject *TStringList::Objects(int index) const
{
    CheckIndex(index, Count());
    return m_items[index].object;
}

void TStringList::SetObjects(int index, TObject *object)
{
    CheckIndex(index, Count());
    m_items[index].object = object;
}

int TStringList::CompareStrings(const QString &a, const QString &b) const
{
    return QString::compare(a, b, CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

QString TStringList::LookupKey(const QString &text) const
{
    return CaseSensitive ? text : UStringUtil::CaseInsensitiveKey(text);
}

bool TStringList::LookupUsable(const Lookup &lookup) const
{
    return lookup.made && lookup.caseSensitive == CaseSensitive && lookup.separator == NameValueSeparator;
}

void TStringList::MakeLookup(Lookup &lookup, bool byName) const
{
    lookup.firstIndex.clear();
    lookup.firstIndex.reserve(Count());
    lookup.made = true;
    lookup.caseSensitive = CaseSensitive;
    lookup.separator = NameValueSeparator;
    for (int i = 0; i < Count(); ++i) {
        const QString &text = m_items[i].text;
        if (!byName) {
            KeepFirst(lookup.firstIndex, LookupKey(text), i);
            continue;
        }
        const qsizetype separator = text.indexOf(NameValueSeparator);
        if (separator >= 0)
            KeepFirst(lookup.firstIndex, LookupKey(text.left(separator)), i);
    }
}

bool TStringList::UseLookup(Lookup &lookup, bool byName) const
{
    if (LookupUsable(lookup))
        return true;
    if (Count() < MinLookupCount || ++lookup.scansSinceChange < ScansBeforeLookup)
        return false;
    MakeLookup(lookup, byName);
    return true;
}

void TStringList::AddToLookups(int index)
{
    const QString &text = m_items[index].text;
    if (LookupUsable(m_textLookup))
        KeepFirst(m_textLookup.firstIndex, LookupKey(text), index);
    if (LookupUsable(m_nameLookup)) {
        const qsizetype separator = text.indexOf(NameValueSeparator);
        if (separator >= 0)
            KeepFirst(m_nameLookup.firstIndex, LookupKey(text.left(separator)), index);
    }
}

void TStringList::Changed()
{
    for (Lookup *lookup : {&m_textLookup, &m_nameLookup}) {
        if (lookup->made)
            *lookup = Lookup();
        lookup->scansSinceChange = 0;
    }
}

int TStringList::Add(const QString &text) { return AddObject(text, nullptr); }

int TStringList::AddObject(const QString &text, TObject *object)
{
    if (!m_sorted) {
        m_items.push_back({text, object});
        AddToLookups(Count() - 1);
        return Count() - 1;
    }
    int index = 0;
    if (Find(text, index)) {
        switch (Duplicates) {
        case dupIgnore:
            return index;
        case dupError:
            throw EArgumentError(QStringLiteral("String list does not allow duplicates"));
        case dupAccept:
            break;
        }
    }
    m_items.insert(m_items.begin() + index, {text, object});
    Changed();
    return index;
}

void TStringList::AddStrings(const TStringList &other)
{
    for (const Item &item : other.m_items)
        AddObject(item.text, item.object);
}

void TStringList::Insert(int index, const QString &text) { InsertObject(index, text, nullptr); }

void TStringList::InsertObject(int index, const QString &text, TObject *object)
{
    if (m_sorted)
        throw EArgumentError(QStringLiteral("Operation not allowed on sorted list"));
    CheckIndex(index, Count() + 1);
    m_items.insert(m_items.begin() + index, {text, object});
    Changed();
}

void TStringList::Delete(int index)
{
    CheckIndex(index, Count());
    m_items.erase(m_items.begin() + index);
    Changed();
}

void TStringList::Move(int from, int to)
{
    if (from == to)
        return;
    CheckIndex(from, Count());
    CheckIndex(to, Count());
    Item item = m_items[from];
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + to, item);
    Changed();
}

void TStringList::Exchange(int first, int second)
{
    CheckIndex(first, Count());
    CheckIndex(second, Count());
    std::swap(m_items[first], m_items[second]);
    Changed();
}

void TStringList::Clear()
{
    m_items.clear();
    Changed();
}

void TStringList::Assign(const TStringList &other)
{
    if (this == &other)
        return;
    m_items = other.m_items;
    Changed();
    Delimiter = other.Delimiter;
    QuoteChar = other.QuoteChar;
    NameValueSeparator = other.NameValueSeparator;
    StrictDelimiter = other.StrictDelimiter;
    CaseSensitive = other.CaseSensitive;
    Duplicates = other.Duplicates;
    LineBreak = other.LineBreak;
    m_sorted = other.m_sorted;
}

int TStringList::IndexOf(const QString &text) const
{
    if (m_sorted) {
        int index = 0;
        return Find(text, index) ? index : -1;
    }
    if (UseLookup(m_textLookup, false))
        return m_textLookup.firstIndex.value(LookupKey(text), -1);
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(m_items[i].text, text) == 0)
            return i;
    return -1;
}

int TStringList::IndexOfName(const QString &name) const
{
    if (UseLookup(m_nameLookup, true))
        return m_nameLookup.firstIndex.value(LookupKey(name), -1);
    for (int i = 0; i < Count(); ++i) {
        const QString &text = m_items[i].text;
        const int separator = text.indexOf(NameValueSeparator);
        if (separator >= 0 && CompareStrings(text.left(separator), name) == 0)
            return i;
    }
    return -1;
}

int TStringList::IndexOfObject(const TObject *object) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[i].object == object)
            return i;
    return -1;
}

QString TStringList::Names(int index) const
{
    const QString &text = (*this)[index];
    const int separator = text.indexOf(NameValueSeparator);
    return separator >= 0 ? text.left(separator) : QString();
}

QString TStringList::ValueFromIndex(int index) const
{
    if (index < 0)
        return QString();
    const QString &text = (*this)[index];
    const int separator = text.indexOf(NameValueSeparator);
    return separator >= 0 ? text.mid(separator + 1) : QString();
}

void TStringList::SetValueFromIndex(int index, const QString &value)
{
    if (value.isEmpty()) {
        Delete(index);
        return;
    }
    SetStrings(index, Names(index) + NameValueSeparator + value);
}

QString TStringList::Values(const QString &name) const { return ValueFromIndex(IndexOfName(name)); }

void TStringList::SetValues(const QString &name, const QString &value)
{
    const int index = IndexOfName(name);
    if (value.isEmpty()) {
        if (index >= 0)
            Delete(index);
        return;
    }
    if (index < 0)
        Add(name + NameValueSeparator + value);
    else
        SetStrings(index, name + NameValueSeparator + value);
}

QString TStringList::Text() const
{
    QString result;
    qsizetype size = 0;
    for (const Item &item : m_items)
        size += item.text.size() + LineBreak.size();
    result.reserve(size);
    for (const Item &item : m_items) {
        result += item.text;
        result += LineBreak;
    }
    return result;
}

void TStringList::SetText(const QString &text)
{
    Clear();
    const qsizetype length = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < length) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            Add(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < length && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < length)
        Add(text.mid(start));
}

namespace {
// U+0000 counts as well: a list read from a file may hold one, and an item loop that stopped
// on it without the blank skip stepping over it would add empty items for ever.
bool IsBlankOrControl(QChar c) { return c.unicode() <= 0x20; }

QString QuoteText(const QString &text, QChar quote)
{
    QString result;
    result.reserve(text.size() + 2);
    result += quote;
    for (const QChar c : text) {
        result += c;
        if (c == quote)
            result += quote;
    }
    result += quote;
    return result;
}
} // namespace

QString TStringList::GetDelimited(QChar delimiter, QChar quote, bool strict) const
{
    if (Count() == 1 && m_items[0].text.isEmpty())
        return QString(quote) + quote;
    QString result;
    for (int i = 0; i < Count(); ++i) {
        const QString &text = m_items[i].text;
        bool needsQuotes = false;
        for (const QChar c : text) {
            if (c.isNull() || c == quote || c == delimiter || (!strict && IsBlankOrControl(c))) {
                needsQuotes = true;
                break;
            }
        }
        if (i > 0)
            result += delimiter;
        result += needsQuotes ? QuoteText(text, quote) : text;
    }
    return result;
}

void TStringList::SetDelimited(const QString &text, QChar delimiter, QChar quote, bool strict)
{
    Clear();
    const qsizetype length = text.size();
    qsizetype p = 0;
    auto skipBlanks = [&] {
        if (!strict)
            while (p < length && IsBlankOrControl(text.at(p)))
                ++p;
    };
    skipBlanks();
    while (p < length) {
        QString item;
        if (text.at(p) == quote) {
            // A quoted item runs to the next single quote; doubled quotes stand for one.
            ++p;
            while (p < length) {
                if (text.at(p) == quote) {
                    if (p + 1 < length && text.at(p + 1) == quote) {
                        item += quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text.at(p++);
            }
        } else {
            const qsizetype start = p;
            while (p < length && text.at(p) != delimiter && (strict || !IsBlankOrControl(text.at(p))))
                ++p;
            item = text.mid(start, p - start);
        }
        Add(item);
        skipBlanks();
        if (p < length && text.at(p) == delimiter) {
            if (p + 1 == length)
                Add(QString());
            do {
                ++p;
            } while (!strict && p < length && IsBlankOrControl(text.at(p)));
        }
    }
}

QString TStringList::CommaText() const
{
    return GetDelimited(QLatin1Char(','), QLatin1Char('"'), false);
}

void TStringList::SetCommaText(const QString &text)
{
    SetDelimited(text, QLatin1Char(','), QLatin1Char('"'), false);
}

QString TStringList::DelimitedText() const { return GetDelimited(Delimiter, QuoteChar, StrictDelimiter); }

void TStringList::SetDelimitedText(const QString &text)
{
    SetDelimited(text, Delimiter, QuoteChar, StrictDelimiter);
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted && !m_sorted)
        Sort();
    m_sorted = sorted;
}

void TStringList::Sort()
{
    std::stable_sort(m_items.begin(), m_items.end(), [this](const Item &a, const Item &b) {
        return CompareStrings(a.text, b.text) < 0;
    });
    Changed();
}

bool TStringList::Find(const QString &text, int &index) const
{
    int low = 0;
    int high = Count() - 1;
    bool found = false;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int compared = CompareStrings(m_items[middle].text, text);
        if (compared < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (compared == 0) {
                found = true;
                if (Duplicates != dupAccept)
                    low = middle;
            }
        }
    }
    index = low;
    return found;
}

QStringList TStringList::ToQStringList() const
{
    QStringList result;
    result.reserve(Count());
    for (const Item &item : m_items)
        result.append(item.text);
    return result;
}
