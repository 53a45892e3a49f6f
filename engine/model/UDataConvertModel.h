#pragma once
// Base of every option model: a piece of a session that lives in one section of the
// session file, compares itself with another model of its class and describes itself for
// the run log.
//
// A session writes all its models into one file, and that file must be written once, or a
// failure half-way would leave a half-written session. So the overridable slots are
// SaveToIni and LoadFromIni on an open TMyIniFile: the session opens the file, lets every
// model write into it and saves it once. SaveToFile and LoadFromFile are conveniences for
// a model on its own: they open the file on its absolute name, call the Ini form and, when
// saving, write the file once.

#include "foundation/UObject.h"

#include <QString>

class TMyIniFile;

class TDataConvertModel : public TObject
{
    QM_OBJECT(UDataConvertModel, TDataConvertModel)
public:
    // Keeps the file's other keys and sections; raises EInOutError when it cannot be written.
    void SaveToFile(const QString &fileName, const QString &section) const;
    void LoadFromFile(const QString &fileName, const QString &section);

    virtual void SaveToIni(TMyIniFile &ini, const QString &section) const = 0;
    virtual void LoadFromIni(const TMyIniFile &ini, const QString &section) = 0;
    // other must be of this model's class (EInvalidCast otherwise).
    virtual bool SameAs(const TDataConvertModel &other) const = 0;
    // The session calls it right after the model's load.
    virtual void AfterLoad() {}
    // The run calls it before its first item: a value that loads (the window shows and keeps
    // it) but that the run cannot honour raises here, before anything is written.
    virtual void CheckBeforeRun() const {}
    virtual QString Description() const;

    // A count kept in a session file: a missing or empty key gives the default; a whole
    // decimal number from 0 to 2147483647 is read; anything else raises EConvertError naming
    // the key, the value and the file, because a run that quietly copied other rows or
    // tolerated other errors than asked would look like a success.
    static int ReadCount(const TMyIniFile &ini, const QString &section, const QString &key, int defaultValue);

    // While one lives, the models made are loaded from a session file right after: a default
    // the file's load replaces in any case (the target's schema and its table names) is not
    // asked of a database, which would cost every scheduled run a round trip.
    class TMadeForLoad
    {
    public:
        TMadeForLoad();
        ~TMadeForLoad();
        TMadeForLoad(const TMadeForLoad &) = delete;
        TMadeForLoad &operator=(const TMadeForLoad &) = delete;
    };
    static bool MadeForLoad();
};
