#pragma once
// The object browser of one logged-on database: a tree of the database, its tables and its
// views with a pop-up menu to refresh, create and drop a table and to show a table's
// structure or data, and the schema list that picks whose objects the tree shows. The
// controls belong to the main window (a TDBObjectPanel places one set); the browser fills
// and drives them.

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TCreateTableDlg;
class TDBDictionary;
class TDBObjectFactory;
class TUniSqlExecutor;

class TDBObjectView
{
public:
    TDBObjectView();
    ~TDBObjectView();
    TDBObjectView(const TDBObjectView &) = delete;
    TDBObjectView &operator=(const TDBObjectView &) = delete;

    // Not owned; set once by the main window after construction. Images by index: the
    // database, "Tables", "Views", a table, a view (Qt's standard icons when not set).
    void SetControls(QTreeWidget *tree, QLabel *schemaLabel, QComboBox *schemaList, QMenu *popupMenu);
    void SetImages(const QList<QIcon> &images) { m_images = images; }
    // Run for "View Table Data" and a double click in the tree, with the tree as the sender.
    std::function<void(QObject *sender)> OnViewData;

    // Not owned; binds the browser and fills it. Catalog failures reach the caller.
    void SetDB(TDBObjectFactory *database);
    void Clear();
    void Refresh();
    QString GetSchema() const;
    // The selected node's text when it is a table; else empty.
    QString GetSelectedTable() const;
    // The selected node's text when it is a table or a view; else empty.
    QString GetSelectedObject() const;
    // The statement that shows the selected table's or view's rows, its name quoted as the
    // catalog gave it; empty when nothing of the kind is selected.
    QString GetSelectedObjectSql() const;

    // The menu's own commands.
    void CreateTable();
    void DropTable();
    void ViewTableStruct();

    // The five items the browser put on the pop-up menu: "Refresh", "Create Table",
    // "Drop Table", "View Table Struct", "View Table Data".
    const QList<QAction *> &MenuItems() const { return m_menuItems; }
    TCreateTableDlg *StructDialog() const { return m_createTableDlg.get(); }
    TDBObjectFactory *Database() const { return m_database; }

private:
    void LoadSchemas();
    void SetupTree();
    void CreateMenuItems();
    void SetMenuItemsEnabled(bool enabled);
    void LoadNames(QTreeWidgetItem *folder, const QStringList &names, int image);
    void SchemaChange();
    void SelectionChange();
    QTreeWidgetItem *SelectedChildOf(const QTreeWidgetItem *folder) const;
    QIcon Image(int index) const;
    void ViewData();

    QTreeWidget *m_tree = nullptr;
    QLabel *m_schemaLabel = nullptr;
    QComboBox *m_schemaList = nullptr;
    QMenu *m_popupMenu = nullptr;
    QList<QIcon> m_images;
    TDBObjectFactory *m_database = nullptr;
    TDBDictionary *m_dictionary = nullptr;
    std::unique_ptr<TUniSqlExecutor> m_sqlExecutor;
    std::unique_ptr<TCreateTableDlg> m_createTableDlg;
    QList<QAction *> m_menuItems;
    QTreeWidgetItem *m_root = nullptr;
    QTreeWidgetItem *m_tablesNode = nullptr;
    QTreeWidgetItem *m_viewsNode = nullptr;
    // Ties the controls' signals to this browser; a later SetDB hooks them once only.
    std::unique_ptr<QObject> m_hooks;
};

// One set of the browser's controls as a page of the main window lays them out: a top
// panel with the "Schema" label and the (disabled) schema list, the tree below with its
// selection kept visible, and the tree's pop-up menu. Names follow the side ("Source",
// "Target"): lbl<Side>Schema, cbb<Side>Schema, tv<Side>DB, pm<Side>DBTree.
class TDBObjectPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit TDBObjectPanel(const QString &side, QWidget *parent = nullptr);

    QTreeWidget *Tree() const { return m_tree; }
    QLabel *SchemaLabel() const { return m_schemaLabel; }
    QComboBox *SchemaList() const { return m_schemaList; }
    QMenu *PopupMenu() const { return m_popupMenu; }

private:
    QTreeWidget *m_tree;
    QLabel *m_schemaLabel;
    QComboBox *m_schemaList;
    QMenu *m_popupMenu;
};
