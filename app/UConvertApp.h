#pragma once
// The application object of the conversion framework: it owns the session object factory
// and the logon batch-file creator and publishes the process-wide references while it
// lives. Built in two phases: the constructor claims the singleton, Init then creates the
// services through the virtual operations, so that the concrete class's overrides count.

#include "app/UApp.h"

#include <memory>

class TConvertSessionObjectFactory;
class TDBLogonOption;
class TLogonBatchFileCreator;

class TConvertApp : public TApp
{
    QM_OBJECT(UConvertApp, TConvertApp)

public:
    // Raises EAbort, leaving the existing object untouched, when a singleton exists.
    TConvertApp();
    // Frees the services and clears every process-wide reference, the singleton last.
    ~TConvertApp() override;

    // Creates the services. A failure is reported (the exception report in window mode,
    // standard error on the command line) and raises EAbort; the caller then frees the
    // half-built object.
    void Init();

    // The run, then the singleton ends when it was made by a class accessor.
    int Run() override;

    // The singleton as a TConvertApp; raises "TConvertApp not create." when there is none
    // and the cast error for a singleton of another class.
    static TConvertApp *GetConvertApp();

    TConvertSessionObjectFactory *GetSessionObjectFactory() const { return m_sessionObjectFactory.get(); }
    TLogonBatchFileCreator *GetLogonBatchFileCreator() const { return m_batchFileCreator.get(); }
    // The source's or the target's logon option (not owned, or nullptr), so that a report can
    // keep its passwords out of what it shows and sends.
    TDBLogonOption *GetLogonOption(bool source) const
    {
        return source ? GetSourceLogonOption() : GetTargetLogonOption();
    }

protected:
    virtual void CreateDatabases() = 0;
    // Each subclass that makes databases also calls its own from its destructor.
    virtual void FreeDatabases() = 0;
    // Stores the new factory with SetSessionObjectFactory.
    virtual void CreateSessionObjectFactory() = 0;
    virtual bool UseFixedDateTimeText() const { return false; }
    // The logon options of the two database objects (not owned), or nullptr.
    virtual TDBLogonOption *GetSourceLogonOption() const = 0;
    virtual TDBLogonOption *GetTargetLogonOption() const = 0;

    void SetSessionObjectFactory(std::unique_ptr<TConvertSessionObjectFactory> factory);
    // The factory goes before the databases when the object ends.
    void FreeSessionObjectFactory();

    // Makes the singleton of class T on first use (constructor, then Init) and owns it
    // until its run ends.
    template <typename T> static T *InstanceOf()
    {
        if (Singleton() == nullptr) {
            auto app = std::make_unique<T>();
            app->Init();
            AdoptSingleton(std::move(app));
        }
        return static_cast<T *>(GetConvertApp());
    }

private:
    void ReportStartFailure(const QString &message) const;

    std::unique_ptr<TConvertSessionObjectFactory> m_sessionObjectFactory;
    // The session manager joins with the session save dialogs.
    std::unique_ptr<TLogonBatchFileCreator> m_batchFileCreator;
};
