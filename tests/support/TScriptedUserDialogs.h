#pragma once
// Answers the program's messages and questions in tests: records every message and question,
// and answers Confirm from a queue (No once the queue is empty, as an unattended run would).
// Installs itself for its lifetime.

#include "foundation/UUserDialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

class TScriptedUserDialogs final : public IUserDialogs
{
public:
    struct TMessage
    {
        QString text;
        TMsgDlgType type;
    };

    TScriptedUserDialogs() : m_previous(UUserDialogs::Installed()) { UUserDialogs::Install(this); }
    explicit TScriptedUserDialogs(std::initializer_list<bool> answers) : TScriptedUserDialogs()
    {
        m_answers.assign(answers.begin(), answers.end());
    }
    ~TScriptedUserDialogs() override { UUserDialogs::Install(m_previous); }
    TScriptedUserDialogs(const TScriptedUserDialogs &) = delete;
    TScriptedUserDialogs &operator=(const TScriptedUserDialogs &) = delete;

    void ShowMessage(const QString &text, TMsgDlgType type) override { m_messages.append({text, type}); }
    bool Confirm(const QString &text) override
    {
        m_questions.append(text);
        if (m_answers.empty())
            return false;
        const bool answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    void Answer(bool yes) { m_answers.push_back(yes); }
    const QList<TMessage> &Messages() const { return m_messages; }
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const TMessage &message : m_messages)
            texts.append(message.text);
        return texts;
    }
    const QStringList &Questions() const { return m_questions; }
    size_t PendingAnswers() const { return m_answers.size(); }
    void Clear()
    {
        m_messages.clear();
        m_questions.clear();
        m_answers.clear();
    }

private:
    IUserDialogs *m_previous;
    std::deque<bool> m_answers;
    QList<TMessage> m_messages;
    QStringList m_questions;
};
