#include "app/forms/UMDIFormManager.h"

#include "app/forms/UMDIPager.h"

TMDIFormManager::TMDIFormManager(QMdiArea *ownerForm, QTabBar *pageControl)
    : m_ownerForm(ownerForm), m_pager(std::make_unique<TMDIPager>(ownerForm, pageControl))
{}

TMDIFormManager::~TMDIFormManager() = default;

void TMDIFormManager::SetActivePage(int index)
{
    m_pager->SetActivePage(index);
}

int TMDIFormManager::PageCount() const
{
    return m_pager->PageCount();
}

void TMDIFormManager::CloseAll()
{
    m_pager->CloseAll();
}
