#pragma once
// What one session kind needs beyond its models: where its most-recent list lives, how the
// file dialogs offer it and which section of the file its models use.

#include <QString>

struct TSessionFileSetting
{
    // Registry subkey of the kind's most-recent list under "Software\Larkspan\Quillmere\".
    QString SubKey;
    // File-dialog filter, "Import From Table Session(*.uld)|*.uld".
    QString Filter;
    // Without the dot.
    QString DefaultExt;
    // "Load" for every kind of this product; the session falls back to "Convert".
    QString Section;
};
