#include "app/forms/UMDIPager.h"

#include "app/forms/UTabRenameDlg.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/URegistryUtil.h"
#include "foundation/UUserDialogs.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <exception>

namespace {
const char *const TagProperty = "MDIPagerTag";

quintptr TagOf(const QObject *object)
{
    return object->property(TagProperty).value<quintptr>();
}
} // namespace

TMDIPager::TMDIPager(QMdiArea *mainForm, QTabBar *pageControl)
    : m_mainForm(mainForm), m_pageControl(pageControl), m_renameDlg(std::make_unique<TTabRenameDlg>())
{
    connect(m_pageControl, &QTabBar::currentChanged, this, [this] { TabChanged(); });
    // A child brought to the front another way (the window menu, a click into a tiled child)
    // takes its tab along, so the strip always names the child in front.
    connect(m_mainForm, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *child) {
        const int tab = child != nullptr ? TabOfTag(TagOf(child)) : -1;
        if (tab < 0 || tab == m_pageControl->currentIndex())
            return;
        const QSignalBlocker blocker(m_pageControl);
        m_pageControl->setCurrentIndex(tab);
    });
    m_pageControl->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pageControl, &QWidget::customContextMenuRequested, this, &TMDIPager::ContextPopup);
    m_popupMenu = new QMenu(m_pageControl);
    m_popupMenu->setObjectName(QStringLiteral("pmTab"));
    m_closeItem = m_popupMenu->addAction(QStringLiteral("Close"), this, &TMDIPager::CloseTab);
    m_closeItem->setObjectName(QStringLiteral("CloseItem"));
    m_renameItem = m_popupMenu->addAction(QStringLiteral("Rename"), this, &TMDIPager::RenameTab);
    m_renameItem->setObjectName(QStringLiteral("RenameItem"));
}

// Children that outlive the pager lose their connections to it with it.
TMDIPager::~TMDIPager() = default;

QString TMDIPager::UniqueCaption(const QString &caption) const
{
    const auto taken = [this](const QString &text) {
        for (int i = 0; i < m_pageControl->count(); ++i)
            if (m_pageControl->tabText(i) == text)
                return true;
        return false;
    };
    if (!taken(caption))
        return caption;
    int number = 2;
    while (taken(caption + QStringLiteral(" (%1)").arg(number)))
        ++number;
    return caption + QStringLiteral(" (%1)").arg(number);
}

QWidget *TMDIPager::NewChild(const std::function<QWidget *()> &create, const QString &requestedCaption)
{
    // Two windows of one name could not be told apart by their tabs: the second is numbered.
    const QString caption = UniqueCaption(requestedCaption);
    QWidget *form = nullptr;
    try {
        form = create();
        form->setWindowTitle(caption);
        // A form that closes itself closes its frame and tab with it.
        form->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow *child = m_mainForm->addSubWindow(form);
        child->setAttribute(Qt::WA_DeleteOnClose);
        const quintptr tag = m_nextTag++;
        child->setProperty(TagProperty, QVariant::fromValue(tag));
        form->setProperty(TagProperty, QVariant::fromValue(tag));
        connect(child, &QObject::destroyed, this, [this, tag] { ChildClosed(tag); });
        // A form deleted on its own takes its frame along (posted: the frame may be the one
        // deleting it, and a frame that goes first drops what was posted for it).
        connect(form, &QObject::destroyed, child, &QObject::deleteLater);
        child->showMaximized();
        const int index = m_pageControl->addTab(caption);
        m_pageControl->setTabData(index, QVariant::fromValue(tag));
        m_pageControl->setCurrentIndex(index);
        TabChanged();
        m_pageControl->show();
        return form;
    } catch (...) {
        // The user is asked to mail support, so the log must say what went wrong.
        QString reason = QStringLiteral("an unknown error");
        try {
            throw;
        } catch (const std::exception &error) {
            reason = QString::fromUtf8(error.what());
        } catch (...) {
        }
        TLog::Global()->Error(QStringLiteral("Form create error (") + caption + QStringLiteral("): ") + reason);
        if (form != nullptr && form->parent() == nullptr)
            delete form;
        const QString mail = TRegistryFacade::ReadString(SupportMailKey(), QStringLiteral("SupportMail"));
        UUserDialogs::ShowMessage(
            QStringLiteral("Form create error, please send mail to ") + mail + QStringLiteral("!"), mtError);
        return nullptr;
    }
}

QMdiSubWindow *TMDIPager::ChildOfTab(int index) const
{
    if (index < 0 || index >= m_pageControl->count())
        return nullptr;
    const quintptr tag = m_pageControl->tabData(index).value<quintptr>();
    for (QMdiSubWindow *child : m_mainForm->subWindowList())
        if (TagOf(child) == tag)
            return child;
    return nullptr;
}

int TMDIPager::TabOfTag(quintptr tag) const
{
    for (int i = 0; i < m_pageControl->count(); ++i)
        if (m_pageControl->tabData(i).value<quintptr>() == tag)
            return i;
    return -1;
}

void TMDIPager::TabChanged()
{
    if (QMdiSubWindow *child = ChildOfTab(m_pageControl->currentIndex())) {
        m_mainForm->setActiveSubWindow(child);
        child->raise();
    }
}

void TMDIPager::SetActivePage(int index)
{
    m_pageControl->setCurrentIndex(index);
    TabChanged();
}

int TMDIPager::PageCount() const
{
    return m_pageControl->count();
}

void TMDIPager::CloseAll()
{
    const QList<QMdiSubWindow *> children = m_mainForm->subWindowList();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        (*child)->close();
}

void TMDIPager::ContextPopup(const QPoint &position)
{
    m_contextTab = m_pageControl->tabAt(position);
    if (m_contextTab < 0)
        return;
    m_pageControl->setCurrentIndex(m_contextTab);
    TabChanged();
    m_popupMenu->popup(m_pageControl->mapToGlobal(position));
}

void TMDIPager::CloseTab()
{
    if (QMdiSubWindow *child = ChildOfTab(m_contextTab))
        child->close();
}

void TMDIPager::RenameTab()
{
    if (m_contextTab < 0 || m_contextTab >= m_pageControl->count())
        return;
    const int tab = m_contextTab;
    const QString current = m_pageControl->tabText(tab);
    m_renameDlg->lblCurrentName()->setText(current);
    m_renameDlg->edtNewName()->setText(current);
    m_renameDlg->Accepted = false;
    m_renameDlg->exec();
    const QString newName = m_renameDlg->edtNewName()->text();
    if (!m_renameDlg->Accepted || newName.trimmed().isEmpty() || tab >= m_pageControl->count())
        return;
    m_pageControl->setTabText(tab, newName);
    if (QMdiSubWindow *child = ChildOfTab(tab)) {
        child->setWindowTitle(newName);
        if (child->widget() != nullptr)
            child->widget()->setWindowTitle(newName);
    }
}

void TMDIPager::ChildClosed(quintptr tag)
{
    const int tab = TabOfTag(tag);
    if (tab < 0)
        return;
    {
        // The strip would pick a neighbour of its own; the tab before the closed one is shown.
        const QSignalBlocker blocker(m_pageControl);
        m_pageControl->removeTab(tab);
    }
    if (m_pageControl->count() > 0) {
        m_pageControl->setCurrentIndex(tab > 0 ? tab - 1 : m_pageControl->count() - 1);
        TabChanged();
    } else {
        m_pageControl->hide();
    }
}
