#pragma once
// Keeps the MDI frame's children and the tab strip above them together: every child opens
// maximised with a tab of its own, the selected tab brings its child to the front (and a
// child brought to the front another way selects its tab), a closed child takes its tab
// along, and the tab menu offers "Close" and "Rename". A child and its tab carry the same
// tag, and every look-up between them goes through it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPoint;
class QTabBar;
class QWidget;
class TTabRenameDlg;

class TMDIPager final : public QObject
{
    Q_OBJECT

public:
    // The frame owns the children, the tab strip the pop-up menu; neither is owned here.
    TMDIPager(QMdiArea *mainForm, QTabBar *pageControl);
    ~TMDIPager() override;

    // Creates the child through `create`, maximised, with a tab of the caption, numbered
    // " (2)", " (3)", ... when a tab already carries it. A failure
    // shows "Form create error, ..." and gives nullptr: no tab, nothing passed on.
    QWidget *NewChild(const std::function<QWidget *()> &create, const QString &caption);
    template <class TForm> TForm *NewChild(const QString &caption)
    {
        return static_cast<TForm *>(NewChild([] { return new TForm; }, caption));
    }

    void TabChanged();
    // The caption, or the first numbered form of it that no tab carries.
    QString UniqueCaption(const QString &caption) const;
    void SetActivePage(int index);
    int PageCount() const;
    void CloseAll();
    // The tab under the position (in tab-strip coordinates) becomes active and the menu
    // opens over it; nothing outside a tab.
    void ContextPopup(const QPoint &position);
    void CloseTab();
    void RenameTab();

    QMenu *PopupMenu() const { return m_popupMenu; }
    TTabRenameDlg *RenameDlg() const { return m_renameDlg.get(); }
    // The frame's window shown under the tab, or nullptr.
    QMdiSubWindow *ChildOfTab(int index) const;

    // The support address of the create-error message: value "SupportMail" of the program's key.
    static QString SupportMailKey() { return QStringLiteral("Software\\Larkspan\\Quillmere"); }

private:
    void ChildClosed(quintptr tag);
    int TabOfTag(quintptr tag) const;

    QMdiArea *m_mainForm;
    QTabBar *m_pageControl;
    QMenu *m_popupMenu;
    QAction *m_renameItem;
    QAction *m_closeItem;
    std::unique_ptr<TTabRenameDlg> m_renameDlg;
    int m_contextTab = -1;
    quintptr m_nextTag = 1;
};
