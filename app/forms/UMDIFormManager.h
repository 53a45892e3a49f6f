#pragma once
// The form manager of an MDI frame: one tab per child window, kept by its pager. The main
// window's own form managers derive from it and open their windows through Pager().

#include "app/forms/UFormManager.h"

#include <memory>

class QMdiArea;
class QTabBar;
class TMDIPager;

class TMDIFormManager : public TFormManager
{
public:
    // Neither the frame nor the tab strip is owned.
    TMDIFormManager(QMdiArea *ownerForm, QTabBar *pageControl);
    ~TMDIFormManager() override;

    void SetActivePage(int index) override;
    int PageCount() const override;
    void CloseAll() override;

    QMdiArea *OwnerForm() const { return m_ownerForm; }
    TMDIPager *Pager() const { return m_pager.get(); }

private:
    QMdiArea *m_ownerForm;
    std::unique_ptr<TMDIPager> m_pager;
};
