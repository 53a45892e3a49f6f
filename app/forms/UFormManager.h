#pragma once
// What the main window asks of whoever keeps its child windows: the page to show, how many
// there are, and closing them all (at logoff).

class TFormManager
{
public:
    virtual ~TFormManager() = default;
    virtual void SetActivePage(int index) = 0;
    virtual int PageCount() const = 0;
    virtual void CloseAll() = 0;
};
