/*
 * Answers the main window's questions about one database object; with no object, it reports logged
 * off and gives empty texts.
 */
#include "app/forms/UDBFacade.h"

#include "database/UDBDictionary.h"
#include "database/UDBLogon.h"
#include "database/UDBObjectFactory.h"
#include "platform/dac/UDacConnection.h"

bool TDBFacade::IsLoggedOn() const
{
    return m_database != nullptr && m_database->GetConnection() != nullptr &&
           m_database->GetConnection()->Connected();
}

bool TDBFacade::Logoff()
{
    if (m_database == nullptr)
        return true;
    m_database->GetDBLogon()->Logoff();
    // The result is read back rather than assumed, so a logoff that leaves the connection open
    // answers false.
    return !IsLoggedOn();
}

QString TDBFacade::GetConnectionText() const
{
    return m_database != nullptr ? m_database->GetDBDictionary()->GetConnectionText() : QString();
}

QString TDBFacade::GetProviderName() const
{
    return m_database != nullptr ? m_database->GetDBDictionary()->GetProviderName() : QString();
}
