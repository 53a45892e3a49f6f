#pragma once
// The column map between one source (table or query) and one target table: the rows come
// from the source's columns, the destination column offers the target table's fields, and
// a change of either end maps the columns again by name. A mapped row gets no NULLIF text
// of its own: the person's text alone turns a value into a null.

#include "wizard/forms/framework/UFieldMapController.h"

class TTableDestOptions;

class TTableFieldMapView final : public TFieldMapView
{
    QM_OBJECT(UTableFieldMapController, TTableFieldMapView)
public:
    using TFieldMapView::TFieldMapView;
    // The choice the row holds; empty for none.
    QString GetDestFieldName(int row) const override;
    // The choice of that name, without case; a name that is no choice leaves the row empty.
    void SetDestFieldName(int row, const QString &name) override;
    QStringList DestFieldChoices() const override { return m_choices; }
    void DestFieldPicked(int row, const QString &name) override;

    void SetDestFieldChoices(const QStringList &names);
    // The entry the person picked last in the destination list.
    const QString &GetSelectedChoice() const { return m_selectedChoice; }

    TNotifyEvent OnDestFieldSelect;

private:
    int ChoiceIndex(const QString &name) const;

    QStringList m_choices;
    QString m_selectedChoice;
};

class TTableFieldMapController final : public TFieldMapController
{
    QM_OBJECT(UTableFieldMapController, TTableFieldMapController)
public:
    void BindUIPackage() override;
    // The update key of an updating load must be a checked row's destination.
    bool DoValidate() override;
    void FillSourceFields(const QString &mappingText) override;
    void FillDestFields() override;
    // Raises the cast error for destination options of another kind.
    void SetDestOptions(TDestOptions *destOptions) override;
    void SourceChanged() override;
    void DestChanged() override;
    // As stored; a session that stores no fields is copied by name, so its rows are mapped
    // that way too rather than shown without a destination.
    void DoLoadSessionOptions() override;

    // By name, by cleaned name, then by position when both sides have as many columns.
    void AutoMap();
    // "Please check Update Key: " + the key when no checked row goes into it (exact case).
    bool CheckUpdateKey();
    // The format the target field takes from the source's samples, for the row picked.
    void DestFieldSelected(QObject *sender);

    TTableFieldMapView *TableView() const { return m_tableView; }
    TTableDestOptions *TableDestOptions() const { return m_tableDestOptions; }

private:
    void MapByName();

    TTableFieldMapView *m_tableView = nullptr;
    TTableDestOptions *m_tableDestOptions = nullptr;
};
