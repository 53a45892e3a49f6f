#pragma once
// The one string list of the program, with the list semantics session files and logon
// texts were written against: name=value entries, look-up without case, CommaText and
// DelimitedText with the platform's quoting rules.

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class TObject;

enum TDuplicates
{
    dupIgnore,
    dupAccept,
    dupError
};

class TStringList
{
public:
    TStringList() = default;
    explicit TStringList(const QStringList &items);

    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    const QString &operator[](int index) const;
    const QString &Strings(int index) const { return (*this)[index]; }
    void SetStrings(int index, const QString &text);
    TObject *Objects(int index) const;
    void SetObjects(int index, TObject *object);

    int Add(const QString &text);
    int AddObject(const QString &text, TObject *object);
    void AddStrings(const TStringList &other);
    void Insert(int index, const QString &text);
    void InsertObject(int index, const QString &text, TObject *object);
    void Delete(int index);
    void Move(int from, int to);
    void Exchange(int first, int second);
    void Clear();
    void Assign(const TStringList &other);

    int IndexOf(const QString &text) const;
    int IndexOfName(const QString &name) const;
    int IndexOfObject(const TObject *object) const;
    bool Contains(const QString &text) const { return IndexOf(text) >= 0; }

    QString Names(int index) const;
    QString ValueFromIndex(int index) const;
    void SetValueFromIndex(int index, const QString &value);
    QString Values(const QString &name) const;
    // An empty value removes the entry, as the platform's list does.
    void SetValues(const QString &name, const QString &value);

    // Lines joined by LineBreak, each one followed by it.
    QString Text() const;
    // Splits at CR LF, CR or LF; a final line break adds no empty line.
    void SetText(const QString &text);
    QString CommaText() const;
    void SetCommaText(const QString &text);
    QString DelimitedText() const;
    void SetDelimitedText(const QString &text);

    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);
    void Sort();
    // Binary search of a sorted list; index receives the match or the insert position.
    bool Find(const QString &text, int &index) const;

    QStringList ToQStringList() const;

    QChar Delimiter = QLatin1Char(',');
    QChar QuoteChar = QLatin1Char('"');
    QChar NameValueSeparator = QLatin1Char('=');
    bool StrictDelimiter = false;
    bool CaseSensitive = false;
    TDuplicates Duplicates = dupIgnore;
    QString LineBreak = QStringLiteral("\r\n");

private:
    struct Item
    {
        QString text;
        TObject *object = nullptr;
    };

    // A hash of first occurrences by key (texts, or the names of name=value entries), made
    // once a long list is searched again and again without change, and kept up by appends:
    // loops that search a growing list stay linear, and short or changing lists are
    // searched as before.
    struct Lookup
    {
        QHash<QString, int> firstIndex;
        bool made = false;
        int scansSinceChange = 0;
        bool caseSensitive = false;
        QChar separator;
    };
    int CompareStrings(const QString &a, const QString &b) const;
    QString LookupKey(const QString &text) const;
    bool LookupUsable(const Lookup &lookup) const;
    void MakeLookup(Lookup &lookup, bool byName) const;
    // A search through the list is about to run; true when the lookup answers instead.
    bool UseLookup(Lookup &lookup, bool byName) const;
    void AddToLookups(int index);
    void Changed();
    void CheckIndex(int index, int limit) const;
    QString GetDelimited(QChar delimiter, QChar quote, bool strict) const;
    void SetDelimited(const QString &text, QChar delimiter, QChar quote, bool strict);

    std::vector<Item> m_items;
    bool m_sorted = false;
    mutable Lookup m_textLookup;
    mutable Lookup m_nameLookup;

public:
    class const_iterator
    {
    public:
        using inner = std::vector<Item>::const_iterator;
        explicit const_iterator(inner it) : m_it(it) {}
        const QString &operator*() const { return m_it->text; }
        const_iterator &operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator!=(const const_iterator &other) const { return m_it != other.m_it; }
        bool operator==(const const_iterator &other) const { return m_it == other.m_it; }

    private:
        inner m_it;
    };
    const_iterator begin() const { return const_iterator(m_items.cbegin()); }
    const_iterator end() const { return const_iterator(m_items.cend()); }
};
