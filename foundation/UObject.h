#pragma once
// Root of every class the registry creates by name: C++ has no readable class names,
// so each such class states its unit and class name through QM_OBJECT.

#include <QString>

#define QM_OBJECT(UnitName, ClassNameText)                                              \
public:                                                                                \
    static QString staticClassName() { return QStringLiteral(#ClassNameText); }        \
    static QString staticUnitName() { return QStringLiteral(#UnitName); }              \
    static QString staticQualifiedName()                                               \
    {                                                                                  \
        return QStringLiteral(#UnitName "." #ClassNameText);                           \
    }                                                                                  \
    QString ClassName() const override { return staticClassName(); }                   \
                                                                                       \
private:

class TObject
{
public:
    TObject() = default;
    TObject(const TObject &) = delete;
    TObject &operator=(const TObject &) = delete;
    virtual ~TObject() = default;

    static QString staticClassName() { return QStringLiteral("TObject"); }
    virtual QString ClassName() const { return staticClassName(); }
};
