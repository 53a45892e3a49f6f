#pragma once
// One exception hierarchy for the whole program: every failure carries the text the user
// or the log sees, and entry points catch `Exception` before it crosses a slot or thread.

#include <QString>

#include <exception>

class Exception : public std::exception
{
public:
    explicit Exception(QString message);
    const QString &Message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A text that does not convert to the value asked for (dates, numbers, casts of values).
class EConvertError final : public Exception
{
public:
    using Exception::Exception;
};

// A file or folder that cannot be opened, created, read or written.
class EInOutError final : public Exception
{
public:
    using Exception::Exception;
};

// An object of another class than the one asked for.
class EInvalidCast final : public Exception
{
public:
    using Exception::Exception;
};

// An argument outside what the operation accepts (an index out of range, a bad name).
class EArgumentError final : public Exception
{
public:
    using Exception::Exception;
};

// Where a failing statement stands in the script it came from: its number and the line it
// starts on, both from 1; 0 where the statement came alone.
struct TStatementPlace
{
    int Number = 0;
    int Line = 0;
};

// A failure reported by a database or the data-access layer, with the database's own text.
// Beside it the server's code (Oracle's error number, 904 for ORA-00904; SQLite's extended
// result code), 0 when the data-access layer failed on its own: code that must know which
// error happened compares the code, as the text may be translated or worded otherwise.
class EDatabaseError : public Exception
{
public:
    explicit EDatabaseError(QString message, int errorCode = 0, TStatementPlace place = {});
    int ErrorCode() const { return m_errorCode; }
    const TStatementPlace &Place() const { return m_place; }
    // Places the failure in its script; set on the caught error before it is thrown on, so
    // that a refusal of a kind of its own keeps its kind.
    void SetPlace(TStatementPlace place) { m_place = place; }

private:
    int m_errorCode = 0;
    TStatementPlace m_place;
};

// A silent stop: the user cancelled; callers unwind without reporting an error.
class EAbort final : public Exception
{
public:
    using Exception::Exception;
};
