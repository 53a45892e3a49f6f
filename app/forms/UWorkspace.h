#pragma once
// What the main window works in: its form manager, which the workspace does not own.

class TConvertFormManager;

class TWorkspace
{
public:
    explicit TWorkspace(TConvertFormManager *formManager);

    TConvertFormManager *FormManager() const { return m_formManager; }

private:
    TConvertFormManager *m_formManager;
};
