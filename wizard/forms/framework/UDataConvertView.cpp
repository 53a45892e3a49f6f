#include "wizard/forms/framework/UDataConvertView.h"

#include "foundation/UException.h"

void TNotifyEventMap::Add(const QString &key, TNotifyEvent handler)
{
    m_entries.emplace_back(key, std::move(handler));
}

const TNotifyEvent &TNotifyEventMap::GetHandler(const QString &key) const
{
    for (const auto &entry : m_entries)
        if (entry.first == key)
            return entry.second;
    throw Exception(QStringLiteral("List index out of bounds (-1)"));
}

TDataConvertView::TDataConvertView() : m_receiver(std::make_unique<QObject>()) {}

TDataConvertView::~TDataConvertView()
{
    m_gate.DetachEvents();
}

void TDataConvertView::DetachEvents()
{
    m_gate.DetachEvents();
}

void TDataConvertView::AttachEvents()
{
    m_gate.AttachEvents();
}

void TDataConvertView::DoChange(QObject *sender)
{
    if (OnChange)
        OnChange(sender);
}
