#include "foundation/forms/UEventGate.h"

TEventGate::~TEventGate()
{
    DetachEvents();
}

void TEventGate::AddRecipe(std::function<QMetaObject::Connection()> connect)
{
    TRecipe recipe{std::move(connect), {}};
    if (m_attached)
        recipe.connection = recipe.connect();
    m_recipes.push_back(std::move(recipe));
}

void TEventGate::DetachEvents()
{
    for (TRecipe &recipe : m_recipes) {
        if (recipe.connection)
            QObject::disconnect(recipe.connection);
        recipe.connection = {};
    }
    m_attached = false;
}

void TEventGate::AttachEvents()
{
    if (m_attached)
        return;
    for (TRecipe &recipe : m_recipes)
        recipe.connection = recipe.connect();
    m_attached = true;
}

TEventGate::TDetached::TDetached(TEventGate &gate) : m_gate(gate), m_wasAttached(gate.Attached())
{
    m_gate.DetachEvents();
}

TEventGate::TDetached::~TDetached()
{
    if (m_wasAttached)
        m_gate.AttachEvents();
}
