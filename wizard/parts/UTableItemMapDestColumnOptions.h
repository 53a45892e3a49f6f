#pragma once
// The "Destination Item" and "Fields" columns of an all-tables item map, as the session
// stores and runs them: which target table each source table goes to ("To Be Created" for
// a table the run makes), the column map of every pair, and the making of new target
// tables with their indexes.
//
// Keys: "TableMaps", the items as checked;source;destination joined by "|"; "FieldsMaps",
// source item=field-map line entries as one comma-delimited text.

#include "wizard/framework/UItemMapDestColumnOptions.h"

#include <memory>

class TCreateDestTableCommand;
class TDestOptions;
class TFieldsMapStringTranslator;
class TSchemaContainOptions;
class TSourceOptions;
class TStringList;
class TTableCreateHelper;

class TTableItemMapDestColumnOptions final : public TItemMapDestColumnOptions
{
    QM_OBJECT(UTableItemMapDestColumnOptions, TTableItemMapDestColumnOptions)
public:
    TTableItemMapDestColumnOptions();
    ~TTableItemMapDestColumnOptions() override;

    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    // "TableMaps" replaces the item list by its checked items; an entry of fewer than three
    // parts, or whose flag is no boolean (an empty value included), raises naming the entry.
    // Older files wrote "#" for ";" throughout.
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    // The same field maps in the same order, with case.
    bool SameAs(const TDataConvertModel &other) const override;

    // A table made for the item gets all its columns; an existing table gets the stored
    // field map, or, when none is stored, the source columns mapped by name.
    void SyncItemFieldMap(const QString &sourceItemName) override;
    // Makes the target table when the destination schema does not hold the name; returns
    // the table's name. Raises when the table cannot be made.
    QString ResolveDestItemName(const QString &name) override;
    // The index statements of a table made for the last item.
    void CreateNewDestItems() override;
    QString GetDestItemName(int index) const override;
    bool CreatesDestItems() const override { return true; }
    // "Created the table ... for the source table ..." of the last table made.
    QString TakeCreatedDestItem() override;

    // The select statement of a destination item in the chosen destination schema: its data
    // as "View Data" shows it.
    QString GetSelectSql(const QString &destItemName) const;

    // source item=field-map line.
    TStringList &FieldsMaps() const { return *m_fieldsMaps; }
    // True when the last ResolveDestItemName made a table.
    bool NewItem() const { return m_newItem; }

private:
    TSchemaContainOptions &Container() const;
    TSourceOptions &CurrentSourceOptions() const;
    TDestOptions &CurrentDestOptions() const;
    TCreateDestTableCommand &CreateCommand();
    void ReadTableMaps(const QString &text);
    void MapFieldsByName(const QString &sourceItemName);

    std::unique_ptr<TStringList> m_fieldsMaps;
    bool m_newItem = false;
    QString m_createdText;
    std::unique_ptr<TTableCreateHelper> m_createHelper;
    // Made on first use, on the target database object of that time.
    std::unique_ptr<TCreateDestTableCommand> m_createCommand;
    std::unique_ptr<TFieldsMapStringTranslator> m_translator;
};
