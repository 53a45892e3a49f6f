#pragma once
// What the tests' session factories share: the four session kinds by extension, with their
// file settings, as the product registers them; no forms and no item-map columns. Each
// test factory registers its own part classes.

#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UDataConvertModel.h"

#include <QString>
#include <memory>

class TTestSessionFactory : public TConvertSessionObjectFactory
{
public:
    std::unique_ptr<TDataConvertModel> NewItemMapSourceColumnOptions(const QString &) override
    {
        return nullptr;
    }
    std::unique_ptr<TDataConvertModel> NewItemMapDestColumnOptions(const QString &) override
    {
        return nullptr;
    }
    std::unique_ptr<TObject> NewItemMapSourceColumnController(const QString &) override { return nullptr; }
    std::unique_ptr<TObject> NewItemMapDestColumnController(const QString &) override { return nullptr; }
    std::unique_ptr<TObject> NewItemMapFiledsConfigColumnController(const QString &) override
    {
        return nullptr;
    }

protected:
    void RegisterConvertTypes() override
    {
        RegisterConvertType(QStringLiteral(".uld"), QStringLiteral("TableToTable"));
        RegisterConvertType(QStringLiteral(".ulq"), QStringLiteral("QueryToTable"));
        RegisterConvertType(QStringLiteral(".uls"), QStringLiteral("TableSetToTable"));
        RegisterConvertType(QStringLiteral(".ula"), QStringLiteral("TableSetToTableSet"));
    }
    void RegisterSessionFileSettings() override
    {
        const auto setting = [this](const QString &type, const QString &subKey, const QString &ext) {
            RegisterSessionFileSetting(
                type, {subKey, QStringLiteral("Session(*.%1)|*.%1").arg(ext), ext, QStringLiteral("Load")});
        };
        setting(QStringLiteral("TableToTable"), QStringLiteral("TableSessions"), QStringLiteral("uld"));
        setting(QStringLiteral("QueryToTable"), QStringLiteral("QuerySessions"), QStringLiteral("ulq"));
        setting(QStringLiteral("TableSetToTableSet"), QStringLiteral("AllSessions"), QStringLiteral("ula"));
        setting(QStringLiteral("TableSetToTable"), QStringLiteral("SimilarTablesSessions"),
                QStringLiteral("uls"));
    }
    void RegisterForms() override {}
};
