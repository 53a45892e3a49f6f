#pragma once
// Gives the file and folder names a person would choose, from a queue (an empty name, i.e.
// cancelled, once it is empty), and records every request. Installs itself for its lifetime.

#include "foundation/UFileDialogs.h"

#include <QList>
#include <QString>
#include <deque>

class TScriptedFileDialogs final : public IFileDialogs
{
public:
    enum TKind
    {
        fdOpen,
        fdSave,
        fdDirectory
    };
    struct TRequest
    {
        TKind kind;
        QString caption;
        QString dir;
        QString filter;
    };

    TScriptedFileDialogs() : m_previous(UFileDialogs::Installed()) { UFileDialogs::Install(this); }
    explicit TScriptedFileDialogs(std::initializer_list<QString> names) : TScriptedFileDialogs()
    {
        m_names.assign(names.begin(), names.end());
    }
    ~TScriptedFileDialogs() override { UFileDialogs::Install(m_previous); }
    TScriptedFileDialogs(const TScriptedFileDialogs &) = delete;
    TScriptedFileDialogs &operator=(const TScriptedFileDialogs &) = delete;

    QString OpenFileName(const QString &caption, const QString &dir, const QString &filter) override
    {
        return Next({fdOpen, caption, dir, filter});
    }
    QString SaveFileName(const QString &caption, const QString &dir, const QString &filter) override
    {
        return Next({fdSave, caption, dir, filter});
    }
    QString ExistingDirectory(const QString &caption, const QString &dir) override
    {
        return Next({fdDirectory, caption, dir, {}});
    }

    void Give(const QString &name) { m_names.push_back(name); }
    const QList<TRequest> &Requests() const { return m_requests; }
    size_t PendingNames() const { return m_names.size(); }

private:
    QString Next(const TRequest &request)
    {
        m_requests.append(request);
        if (m_names.empty())
            return {};
        const QString name = m_names.front();
        m_names.pop_front();
        return name;
    }

    IFileDialogs *m_previous;
    std::deque<QString> m_names;
    QList<TRequest> m_requests;
};
