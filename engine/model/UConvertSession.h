#pragma once
// A conversion session: the convert type and the option models of every page of its wizard
// in a fixed order (convert type, source set, destination set, item map, rows selection,
// misc options), which is the order of every save, load, comparison and log; and the
// convert item the run fills for each item.

#include "engine/model/UTaskSession.h"

#include <memory>
#include <vector>

class TConvertItem;
class TConvertMiscOptions;
class TConvertRowsSelectOptions;
class TConvertSessionObjectFactory;
class TConvertTypeOptions;
class TDataConvertModel;
class TDestSetOptions;
class TItemMapOptions;
class TMyIniFile;
class TSourceSetOptions;

class TConvertSession final : public TTaskSession
{
    QM_OBJECT(UConvertSession, TConvertSession)
public:
    // The session owns the convert type. Its sets and item map come from the factory given,
    // or from the process-wide SessionObjectFactory when none is given.
    explicit TConvertSession(std::unique_ptr<TConvertTypeOptions> convertType,
                             TConvertSessionObjectFactory *factory = nullptr);
    ~TConvertSession() override;

    // The file is parsed once; each model reads its keys and runs its AfterLoad at once. A
    // model that fails stops the load (the models before it keep what they read). A
    // ConvertType still empty afterwards comes from the file's extension.
    void LoadFromFile(const QString &fileName) override;
    // The same from the file already read.
    void LoadFromFile(const QString &fileName, const TMyIniFile &file);
    // After a load from the file: one warning for each key of the models' section that no
    // model reads or writes (a misspelt "LoadTyp" that left the load type at its default),
    // in file order, naming the keys the models know.
    QStringList UnknownKeyWarnings(const TMyIniFile &file, const QString &fileName);
    bool SameAs(const TTaskSession &other) const override;
    // All models write into one copy of the file held in memory, which then replaces the
    // file in one step; other keys and sections stay as they were.
    void SaveModels(const QString &fileName) override;
    bool IsBlank() const override;
    std::unique_ptr<TTaskSession> NewComparisonSession() const override;
    // "From : " + source text + CR LF + "To : " + destination text.
    QString Description() const override;

    // The run's interface.
    // Every model's CheckBeforeRun, in order.
    void CheckBeforeRun() const;
    int ItemCount() const;
    // Makes item index current and hands its options to the convert item. Raises "Log File
    // can not set to Source Data File." when the run log would overwrite a file source.
    void ConfigOne(int index);
    bool CanConvertCurrent() const;
    void AfterConvertOne(int index);
    QString CurrentSourceName() const;
    QString CurrentDestName() const;

    TConvertTypeOptions *ConvertTypeOptions() const { return m_convertType; }
    TSourceSetOptions *SourceSetOptions() const { return m_sourceSet; }
    TDestSetOptions *DestSetOptions() const { return m_destSet; }
    TItemMapOptions *ItemMapOptions() const { return m_itemMap; }
    TConvertRowsSelectOptions *RowsSelectOptions() const { return m_rowsSelect; }
    TConvertMiscOptions *MiscOptions() const { return m_misc; }
    TConvertItem *ConvertItem() const { return m_convertItem.get(); }
    TConvertSessionObjectFactory &Factory() const { return *m_factory; }
    int ModelCount() const { return static_cast<int>(m_models.size()); }
    TDataConvertModel *Model(int index) const { return m_models.at(index).get(); }

private:
    TConvertSessionObjectFactory *m_factory; // not owned
    std::vector<std::unique_ptr<TDataConvertModel>> m_models;
    // Views of the models above, which own them.
    TConvertTypeOptions *m_convertType = nullptr;
    TSourceSetOptions *m_sourceSet = nullptr;
    TDestSetOptions *m_destSet = nullptr;
    TItemMapOptions *m_itemMap = nullptr;
    TConvertRowsSelectOptions *m_rowsSelect = nullptr;
    TConvertMiscOptions *m_misc = nullptr;
    std::unique_ptr<TConvertItem> m_convertItem;
};
