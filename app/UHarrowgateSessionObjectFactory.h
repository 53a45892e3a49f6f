#pragma once
// The session object factory of this product: the four session kinds, the part classes of
// each source and destination type, the product's page forms, the column objects of the
// N-to-N item map and the table field-map controller. Those objects live in the wizard's
// libraries: the column objects and controllers come from the class registry by their
// unit-qualified names, the page forms from the forms this factory was given; one that is
// not registered raises "Can not find class type: " and its name.

#include "engine/model/UConvertSessionObjectFactory.h"

class THarrowgateSessionObjectFactory : public TConvertSessionObjectFactory
{
    QM_OBJECT(UHarrowgateSessionObjectFactory, THarrowgateSessionObjectFactory)

public:
    std::unique_ptr<QObject> NewDlg(const QString &itemType, const QString &dlgType) override;
    // Each accepts only "TableSet"; another type raises
    // "THarrowgateSessionObjectFactory.<operation> Error SourceType: " (or "DestType: ") + type.
    std::unique_ptr<TDataConvertModel> NewItemMapSourceColumnOptions(const QString &sourceType) override;
    std::unique_ptr<TDataConvertModel> NewItemMapDestColumnOptions(const QString &destType) override;
    std::unique_ptr<TObject> NewItemMapSourceColumnController(const QString &sourceType) override;
    std::unique_ptr<TObject> NewItemMapDestColumnController(const QString &destType) override;
    std::unique_ptr<TObject> NewItemMapFiledsConfigColumnController(const QString &destType) override;
    // The table field map for a "Table" destination, else the inherited answer.
    std::unique_ptr<TObject> NewFieldMapController(const TConvertTypeOptions &typeOptions) override;
    // The field-map page of this product has no NULLIF column.
    bool ShowsNullIfColumn() const override { return false; }

protected:
    void RegisterConvertTypes() override;
    void RegisterSessionFileSettings() override;
    void RegisterForms() override;
    void RegisterClasses() override;
};
