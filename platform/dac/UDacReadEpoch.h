#pragma once
// The reads a run repeats while nothing it did could have changed their answers: a table's
// catalog entries, the columns of its statement, its sample rows. A run's set-up reads them
// once when the session is loaded and again when each item is prepared; the second read
// may take the first one's answer, but only while no statement but a query has run on any
// connection of the process and no transaction has ended (either could have changed what a
// read finds: a table created, altered or filled by the run itself), and only while a run
// lasts that asked for it. A window may show a table's answers again at any later time, so
// it asks for none.

#include <QString>
#include <QtGlobal>

namespace UDacReadEpoch {

// A new epoch: what the process did may have changed any read's answer.
void Advance();
// Empty when no run remembers its reads, else the current epoch as text, for keys of
// remembered answers: an answer kept under an older epoch is never taken.
QString Key();

// Turns the remembering on for its lifetime (a run from the command line).
class TRun
{
public:
    TRun();
    ~TRun();
    TRun(const TRun &) = delete;
    TRun &operator=(const TRun &) = delete;
};

} // namespace UDacReadEpoch
