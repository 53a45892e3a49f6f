/*
 * The browser, TDBObjectView, owns no widgets. SetControls hands it a tree, a label, a schema list
 * and a menu. SetDB binds a database, connects the signals once, loads the schemas, rebuilds the
 * tree, lists the tables and views and turns the menu on. Refresh re-reads the names for the
 * current schema into the Tables and Views folders, and each selection change enables the
 * table-only commands just for table nodes. The menu commands run the dictionary's SQL through the
 * owned executor or show the owned view-only structure dialog; TDBObjectPanel builds and lays out
 * one set of the controls.
 */
#include "app/forms/UDBObjectView.h"

#include "database/UDBDictionary.h"
#include "database/UDBObjectFactory.h"
#include "database/USqlExecutor.h"
#include "database/UTableCreator.h"
#include "database/UTableInfo.h"
#include "database/forms/UCreateTableCommand.h"
#include "database/forms/UCreateTableDlg.h"
#include "foundation/UUserDialogs.h"
#include "foundation/forms/UWaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Indexes into m_images and into the fallback in Image; the order matches the list SetImages
// expects: database, Tables, Views, table, view.
enum TImage
{
    imgDatabase,
    imgTables,
    imgViews,
    imgTable,
    imgView
};

const QString NoTableSelected = QStringLiteral("Please select a table.");
} // namespace

TDBObjectView::TDBObjectView()
    : m_sqlExecutor(std::make_unique<TUniSqlExecutor>()),
      m_createTableDlg(std::make_unique<TCreateTableDlg>())
{
    // One structure dialog is made here and reused by every ViewTableStruct call, so it is set to
    // view-only just once.
    m_createTableDlg->SetViewOnly();
}

TDBObjectView::~TDBObjectView() = default;

void TDBObjectView::SetControls(QTreeWidget *tree, QLabel *schemaLabel, QComboBox *schemaList,
                                QMenu *popupMenu)
{
    m_tree = tree;
    m_schemaLabel = schemaLabel;
    m_schemaList = schemaList;
    m_popupMenu = popupMenu;
}

void TDBObjectView::SetDB(TDBObjectFactory *database)
{
    m_database = database;
    // The dictionary and the executor's connection are taken anew on each SetDB, so a later SetDB
    // rebinds every command that follows.
    m_dictionary = database->GetDBDictionary();
    m_sqlExecutor->SetConnection(database->GetConnection());

    // The hooks are made once; they reach the browser's current database at each event.
    if (m_hooks == nullptr) {
        // Every lambda below captures this; with m_hooks as their context object, they are
        // disconnected when the browser, and with it m_hooks, is destroyed.
        m_hooks = std::make_unique<QObject>();
        QObject::connect(m_schemaList, &QComboBox::activated, m_hooks.get(), [this] { SchemaChange(); });
        QObject::connect(m_tree, &QTreeWidget::itemSelectionChanged, m_hooks.get(),
                         [this] { SelectionChange(); });
        QObject::connect(m_tree, &QTreeWidget::itemDoubleClicked, m_hooks.get(), [this] { ViewData(); });
        // Shift+F10 pops the tree's menu as the Menu key does, on the current node.
        auto *menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), m_tree, nullptr, nullptr,
                                      Qt::WidgetWithChildrenShortcut);
        menuKey->setObjectName(QStringLiteral("scMenuKey"));
        QObject::connect(menuKey, &QShortcut::activated, m_hooks.get(), [this] {
            QTreeWidgetItem *item = m_tree->currentItem();
            const QPoint point =
                item != nullptr ? m_tree->visualItemRect(item).center() : m_tree->viewport()->rect().center();
            // The point is in viewport coordinates, the same frame the pop-up lambda maps to
            // global. With no current node, the menu opens at the viewport's centre.
            QContextMenuEvent event(QContextMenuEvent::Keyboard, point, m_tree->viewport()->mapToGlobal(point));
            QCoreApplication::sendEvent(m_tree->viewport(), &event);
        });
        // A tree whose owner already pops a menu of its own keeps that; else the browser pops
        // the pop-up menu it was given, on the node under the pointer.
        if (m_tree->contextMenuPolicy() != Qt::CustomContextMenu) {
            m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
            QObject::connect(m_tree, &QWidget::customContextMenuRequested, m_hooks.get(),
                             [this](const QPoint &point) {
                                 // A right click on a node makes it current before the menu opens,
                                 // so the commands act on that node. A click on empty space leaves
                                 // the current node as it was.
                                 if (QTreeWidgetItem *item = m_tree->itemAt(point))
                                     m_tree->setCurrentItem(item);
                                 m_popupMenu->popup(m_tree->viewport()->mapToGlobal(point));
                             });
        }
    }
    // The order matters. The schema list must be filled before Refresh reads GetSchema, and
    // SetupTree must create m_root, since Refresh returns at once while it is null.
    // SelectionChange runs last, after every item was enabled, to turn Drop and Struct off again
    // when no table is selected.
    LoadSchemas();
    SetupTree();
    Refresh();
    SetMenuItemsEnabled(true);
    SelectionChange();
}

void TDBObjectView::LoadSchemas()
{
    // With no schema support, the list stays empty and hidden, so GetSchema gives empty text to
    // every catalog call.
    m_schemaList->clear();
    const bool supportsSchema = m_dictionary->SupportsSchema();
    m_schemaLabel->setVisible(supportsSchema);
    m_schemaList->setVisible(supportsSchema);
    if (!supportsSchema)
        return;
    m_schemaList->addItems(m_dictionary->GetSchemas().ToQStringList());
    // findText gives -1 when the current schema is not in the list; that leaves no current item,
    // so DefaultSchema becomes empty.
    m_schemaList->setCurrentIndex(m_schemaList->findText(m_dictionary->GetCurrentSchema()));
    m_schemaList->setEnabled(true);
    m_dictionary->DefaultSchema = m_schemaList->currentText();
}

void TDBObjectView::SetupTree()
{
    // CreateMenuItems adds actions only the first time, so a second SetDB rebuilds the tree but
    // keeps a single set of menu actions.
    CreateMenuItems();
    // clear deletes the old nodes; the pointers assigned below are the only valid ones afterwards.
    m_tree->clear();
    m_tree->setHeaderHidden(true);
    m_root = new QTreeWidgetItem(m_tree, QStringList(m_dictionary->GetDatabaseName()));
    m_root->setIcon(0, Image(imgDatabase));
    m_tablesNode = new QTreeWidgetItem(m_root, QStringList(QStringLiteral("Tables")));
    m_tablesNode->setIcon(0, Image(imgTables));
    // The folders show an expand mark even when they hold no names.
    m_tablesNode->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    m_viewsNode = new QTreeWidgetItem(m_root, QStringList(QStringLiteral("Views")));
    m_viewsNode->setIcon(0, Image(imgViews));
    m_viewsNode->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void TDBObjectView::CreateMenuItems()
{
    if (!m_menuItems.isEmpty())
        return;
    struct TItem
    {
        const char *name;
        const char *caption;
        const char *hint;
        std::function<void()> action;
    };
    const TItem items[] = {
        {"pmiRefresh", "&Refresh", "Refresh Object Tree", [this] { Refresh(); }},
        {"pmiCreateTable", "&Create Table", "Create New Table", [this] { CreateTable(); }},
        {"pmiDropTable", "&Drop Table", "Drop Table", [this] { DropTable(); }},
        {"pmiViewTableStruct", "View Table Str&uct", "View Table Struct", [this] { ViewTableStruct(); }},
        {"pmiViewTableData", "&View Table Data", "View Table Data", [this] { ViewData(); }},
    };
    // The browser's items go in front of whatever the owner already put on the menu, with a
    // separator between them. On an empty menu they are appended and no separator is added.
    QAction *before = m_popupMenu->actions().isEmpty() ? nullptr : m_popupMenu->actions().first();
    for (const TItem &item : items) {
        auto *action = new QAction(QString::fromLatin1(item.caption), m_popupMenu);
        action->setObjectName(QString::fromLatin1(item.name));
        action->setStatusTip(QString::fromLatin1(item.hint));
        action->setToolTip(QString::fromLatin1(item.hint));
        // Each action keeps its own copy of the std::function. The connection's context is the
        // menu, so the connection ends with the menu.
        QObject::connect(action, &QAction::triggered, m_popupMenu, [action = item.action] { action(); });
        m_popupMenu->insertAction(before, action);
        m_menuItems.append(action);
    }
    if (before != nullptr)
        m_popupMenu->insertSeparator(before);
}

void TDBObjectView::SetMenuItemsEnabled(bool enabled)
{
    for (QAction *action : m_menuItems)
        action->setEnabled(enabled);
}

void TDBObjectView::Clear()
{
    if (m_schemaList != nullptr)
        m_schemaList->clear();
    if (m_tree != nullptr)
        m_tree->clear();
    // With these null, Refresh and SchemaChange return at once and SelectionChange leaves the
    // items alone until the next SetDB.
    m_root = m_tablesNode = m_viewsNode = nullptr;
    SetMenuItemsEnabled(false);
}

void TDBObjectView::Refresh()
{
    if (m_dictionary == nullptr || m_root == nullptr)
        return;
    TWaitCursor waitCursor;
    const QString schema = GetSchema();
    // Each folder's children are replaced, so after a create or a drop the tree shows the catalog
    // as it now stands.
    LoadNames(m_tablesNode, m_dictionary->GetTableNames(schema).ToQStringList(), imgTable);
    m_root->setExpanded(true);
    m_tablesNode->setExpanded(true);
    LoadNames(m_viewsNode, m_dictionary->GetViewNames(schema).ToQStringList(), imgView);
    m_viewsNode->setExpanded(true);
    m_tree->scrollToTop();
}

void TDBObjectView::LoadNames(QTreeWidgetItem *folder, const QStringList &names, int image)
{
    // takeChildren hands ownership of the detached nodes to the caller, so qDeleteAll is what
    // frees them.
    qDeleteAll(folder->takeChildren());
    for (const QString &name : names)
        (new QTreeWidgetItem(folder, QStringList(name)))->setIcon(0, Image(image));
}

void TDBObjectView::SchemaChange()
{
    if (m_root == nullptr)
        return;
    // The root's text becomes the schema name, replacing the database name SetupTree gave it.
    m_root->setText(0, m_schemaList->currentText());
    Refresh();
    // DefaultSchema changes only after Refresh returns; if the catalog read throws, the old
    // default stays.
    m_dictionary->DefaultSchema = m_schemaList->currentText();
}

void TDBObjectView::SelectionChange()
{
    const bool tableSelected = !GetSelectedTable().isEmpty();
    // Indexes 2 and 3 are "Drop Table" and "View Table Struct", in the order CreateMenuItems adds
    // them, and the size check keeps them in range. For example, selecting a view gives
    // tableSelected false, which disables both; Refresh, Create and View Data keep whatever state
    // SetMenuItemsEnabled left.
    if (m_menuItems.size() == 5 && m_database != nullptr && m_root != nullptr) {
        m_menuItems[2]->setEnabled(tableSelected);
        m_menuItems[3]->setEnabled(tableSelected);
    }
}

QString TDBObjectView::GetSchema() const
{
    return m_schemaList != nullptr ? m_schemaList->currentText() : QString();
}

QTreeWidgetItem *TDBObjectView::SelectedChildOf(const QTreeWidgetItem *folder) const
{
    // By node, not by text: a table named "Views" is still a table.
    QTreeWidgetItem *item = m_tree != nullptr ? m_tree->currentItem() : nullptr;
    // A current node the user has deselected counts as no selection, as does any node that is not
    // a direct child of the folder.
    if (item == nullptr || folder == nullptr || item->parent() != folder || !item->isSelected())
        return nullptr;
    return item;
}

QString TDBObjectView::GetSelectedTable() const
{
    QTreeWidgetItem *item = SelectedChildOf(m_tablesNode);
    return item != nullptr ? item->text(0) : QString();
}

QString TDBObjectView::GetSelectedObject() const
{
    QTreeWidgetItem *item = SelectedChildOf(m_tablesNode);
    if (item == nullptr)
        item = SelectedChildOf(m_viewsNode);
    return item != nullptr ? item->text(0) : QString();
}

QString TDBObjectView::GetSelectedObjectSql() const
{
    const QString name = GetSelectedObject();
    if (name.isEmpty() || m_dictionary == nullptr)
        return QString();
    return m_dictionary->GetCatalogSelectSql(GetSchema(), name);
}

void TDBObjectView::CreateTable()
{
    TNewTableCreator creator;
    creator.SetDBObject(m_database);
    // The tree shows what is there even when the dialog was cancelled after a failed try.
    struct TRefreshAfter
    {
        TDBObjectView *view;
        ~TRefreshAfter() { view->Refresh(); }
    } refreshAfter{this};
    creator.Execute();
}

void TDBObjectView::DropTable()
{
    const QString table = GetSelectedTable();
    if (table.isEmpty()) {
        UUserDialogs::ShowMessage(NoTableSelected, mtInformation);
        return;
    }
    // Cancel stops before any SQL is run.
    if (!UUserDialogs::ConfirmOkCancel(QStringLiteral("Drop table ") + table + QLatin1Char('?')))
        return;
    // If the statement throws, the exception leaves before Refresh, and the tree keeps its old
    // names.
    m_sqlExecutor->ExecuteStatement(m_dictionary->GetDropTableSql(GetSchema(), table));
    Refresh();
}

void TDBObjectView::ViewTableStruct()
{
    const QString table = GetSelectedTable();
    if (table.isEmpty()) {
        UUserDialogs::ShowMessage(NoTableSelected, mtInformation);
        return;
    }
    const std::unique_ptr<TTableInfo> info = m_dictionary->GetTableInfo(GetSchema(), table);
    // The table creator is chosen by the database's name and lives only until exec returns.
    const std::unique_ptr<TTableCreator> creator =
        TDBObjectFactory::CreateTableCreator(m_database->GetName());
    m_createTableDlg->SetTableCreator(creator.get());
    m_createTableDlg->SetDBDictionary(m_dictionary);
    m_createTableDlg->LoadTableInfo(*info);
    m_createTableDlg->exec();
}

void TDBObjectView::ViewData()
{
    // When OnViewData is unset, both the menu command and a double click do nothing.
    if (OnViewData)
        OnViewData(m_tree);
}

QIcon TDBObjectView::Image(int index) const
{
    // An index past the images that were set falls back to a style icon. For example, with only
    // three images set, imgTable (3) and imgView (4) get the file and file-link icons.
    if (index < m_images.size())
        return m_images.at(index);
    QStyle *style = QApplication::style();
    switch (index) {
    case imgDatabase:
        return style->standardIcon(QStyle::SP_DriveHDIcon);
    case imgTables:
    case imgViews:
        return style->standardIcon(QStyle::SP_DirIcon);
    case imgTable:
        return style->standardIcon(QStyle::SP_FileIcon);
    default:
        return style->standardIcon(QStyle::SP_FileLinkIcon);
    }
}

TDBObjectPanel::TDBObjectPanel(const QString &side, QWidget *parent)
    : QWidget(parent), m_tree(new QTreeWidget(this)),
      m_schemaLabel(new QLabel(QStringLiteral("Schema"), this)), m_schemaList(new QComboBox(this)),
      m_popupMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("pnl") + side + QStringLiteral("DB"));
    m_schemaLabel->setObjectName(QStringLiteral("lbl") + side + QStringLiteral("Schema"));
    m_schemaList->setObjectName(QStringLiteral("cbb") + side + QStringLiteral("Schema"));
    m_tree->setObjectName(QStringLiteral("tv") + side + QStringLiteral("DB"));
    m_popupMenu->setObjectName(QStringLiteral("pm") + side + QStringLiteral("DBTree"));
    m_schemaLabel->setBuddy(m_schemaList);
    // Named as its page's tab ("Source DB"), which no label next to it repeats.
    m_tree->setAccessibleName(side + QStringLiteral(" DB"));
    // The list stays disabled until LoadSchemas fills it for a database that supports schemas.
    m_schemaList->setEnabled(false);
    m_schemaList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_tree->setHeaderHidden(true);
    // Keeps the selected node visible when the tree loses focus.
    QPalette palette = m_tree->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    m_tree->setPalette(palette);

    auto *top = new QHBoxLayout;
    top->addWidget(m_schemaLabel);
    top->addWidget(m_schemaList);
    auto *layout = new QVBoxLayout(this);
    // Zero margins so the panel fills its page edge to edge.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(m_tree);
}
