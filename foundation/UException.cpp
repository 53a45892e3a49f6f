/*
 * Builds the exceptions; the base encodes its message to UTF-8 once, for what().
 */
#include "foundation/UException.h"

Exception::Exception(QString message)
    : m_message(std::move(message)),
      m_utf8(m_message.toUtf8())
{
}

EDatabaseError::EDatabaseError(QString message, int errorCode, TStatementPlace place)
    : Exception(std::move(message)),
      m_errorCode(errorCode),
      m_place(place)
{
}
