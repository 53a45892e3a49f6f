#pragma once
// Sequences as a server keeps them: one set per database, shared by every session of every
// process, whose numbers move on outside any transaction (a rolled-back insert keeps its
// number used), and each session's CURRVAL of its own. They live in a database of their own
// beside the server's, written by one connection of each process in its own short
// transactions, so no session's open transaction holds them.

#include <sqlite3.h>
#include <string>

namespace OciDouble {

// A session's sequence functions: qm_sequence(name, 'NEXTVAL' | 'CURRVAL'), the definition
// call qm_sequence_define(action, name, options) and qm_shown_default(text, owner), which
// shows a default naming a sequence as the catalog does ("OWNER"."SEQ"."NEXTVAL").
bool InstallSequenceFunctions(sqlite3 *db, const std::string &database, std::string &failure);

// Whether the database of the session holds the sequence.
bool SequenceExists(sqlite3 *db, const std::string &name);

// Before a statement reads ALL_SEQUENCES or USER_SEQUENCES: the session's view of the
// sequences as they are now.
bool RefreshSequenceView(sqlite3 *db, const std::string &view, std::string &failure);

} // namespace OciDouble
