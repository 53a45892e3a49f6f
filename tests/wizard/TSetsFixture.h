/*
 * TSetsSessionFactory maps the "Table" type to real options classes for both the single-item kinds
 * and the set kinds, then adds the wizard's and the engine's framework classes. It answers every
 * request for item-map column options with the table versions, whatever name is asked.
 * TSetsFixture builds that factory on top of the published databases of TPartsFixture. It makes
 * sessions from a convert type or from a session file, then runs one and collects the printed
 * lines.
 */
#pragma once
// What the set and item-map tests share: the source and target SQLite databases of the part
// tests, and a session factory that registers the parts of the table, similar-tables and
// all-tables sessions as the product does, with the run's executor.

#include "engine/UEngineClassInit.h"
#include "engine/model/UConvertSession.h"
#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UConvertTypeOptions.h"
#include "engine/model/UDestOptions.h"
#include "engine/model/UDestSetOptions.h"
#include "engine/model/USourceOptions.h"
#include "engine/model/USourceSetOptions.h"
#include "engine/run/UConvertSessionExecutor.h"
#include "engine/run/ULogConvertOutputer.h"
#include "tests/support/TLinesOutputer.h"
#include "tests/support/TTestSessionFactory.h"
#include "tests/wizard/TPartsFixture.h"
#include "wizard/UWizardClassInit.h"
#include "wizard/parts/UTableItemMapDestColumnOptions.h"
#include "wizard/parts/UTableItemMapSourceColumnOptions.h"

#include <QStringList>

class TSetsSessionFactory : public TTestSessionFactory
{
    QM_OBJECT(USetsSessionFactory, TSetsSessionFactory)
public:
    // The name is ignored, so every item-map source column is a table column, and the destination
    // side below works the same way.
    std::unique_ptr<TDataConvertModel> NewItemMapSourceColumnOptions(const QString &) override
    {
        return std::make_unique<TTableItemMapSourceColumnOptions>();
    }
    std::unique_ptr<TDataConvertModel> NewItemMapDestColumnOptions(const QString &) override
    {
        return std::make_unique<TTableItemMapDestColumnOptions>();
    }

protected:
    void RegisterClasses() override
    {
        namespace Kind = UConvertSessionObjectFactory;
        // "Table" is registered once per kind. SourceOptions serves a single table, and
        // SourceSetChoiceOptions picks the tables of a set. The destination does the same with
        // DestOptions and DestSetContainOptions.
        RegisterSourceTypeClass(QStringLiteral("Table"), Kind::SourceOptions,
                                QStringLiteral("TableSourceOptions"));
        RegisterSourceTypeClass(QStringLiteral("Table"), Kind::SourceSetChoiceOptions,
                                QStringLiteral("SchemaChoiceOptions"));
        RegisterDestTypeClass(QStringLiteral("Table"), Kind::DestOptions, QStringLiteral("TableDestOptions"));
        RegisterDestTypeClass(QStringLiteral("Table"), Kind::DestSetContainOptions,
                              QStringLiteral("SchemaContainOptions"));
        // Wizard classes come first, then the wizard's and the engine's framework classes, all
        // registered into this same factory.
        UWizardClassInit::RegisterClasses();
        UWizardClassInit::RegisterFrameworkClasses(*this);
        UEngineClassInit::RegisterFrameworkClasses(*this);
    }
};

class TSetsFixture : public TPartsFixture
{
public:
    // Base classes are built before members, so the databases are already published when the
    // factory is created.
    TSetsFixture() : Factory(TConvertSessionObjectFactory::Create<TSetsSessionFactory>()) {}

    // The convert type chooses the type options, and the factory builds a fresh session from them.
    std::unique_ptr<TConvertSession> NewSession(const QString &convertType) const
    {
        return Factory->NewSessionFromTypeOptions(TConvertTypeOptions::NewFromConvertType(convertType));
    }
    // path is a session file, such as one from WriteIni or Saved.
    std::unique_ptr<TConvertSession> Load(const QString &path) const
    {
        return Factory->NewConvertSession(path);
    }

    // Runs every item; the run's lines.
    QStringList Run(TConvertSession &session, int *failedItems = nullptr) const
    {
        // The executor and outputer exist only for this call. The session is only pointed to, not
        // taken over.
        TConvertSessionExecutor executor;
        TLinesOutputer outputer;
        executor.SetSession(&session);
        executor.SetOutputer(&outputer);
        executor.Execute();
        // failedItems is optional. With null the count is not reported, and the lines are returned
        // either way.
        if (failedItems != nullptr)
            *failedItems = executor.FailedItemCount();
        return outputer.Lines;
    }

    std::unique_ptr<TSetsSessionFactory> Factory;
};
