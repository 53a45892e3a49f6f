/*
 * Reads a whole catalog result from the driver at Open and walks it by index; FieldByName finds a
 * column without case and returns its value in the current row.
 */
#include "platform/dac/UDacMetaData.h"

#include "foundation/UException.h"

void TDacMetaData::Open()
{
    // Closing first means a failing driver call leaves the object inactive and empty, not holding
    // the previous result.
    Close();
    if (m_connection == nullptr)
        throw EDatabaseError(QStringLiteral("Connection is not defined"));
    m_connection->Driver().GetMetaData(MetaDataKind, Restrictions, m_columns, m_rows);
    m_index = 0;
    m_active = true;
}

void TDacMetaData::Close()
{
    m_active = false;
    m_columns.clear();
    m_rows.clear();
    m_index = 0;
}

const TDacValue &TDacMetaData::FieldByName(const QString &name) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].Name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!m_active || Eof())
            throw EDatabaseError(QStringLiteral("No current record"));
        return m_rows[m_index][i];
    }
    throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}
