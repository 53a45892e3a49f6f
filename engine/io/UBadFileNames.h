#pragma once
// The bad-row file names a run has taken. Items whose readers give one name (the query
// sessions of a workspace all write "_bad.csv", one table name in several schemas) must not
// write into one file, each opening emptying what the one before wrote: a name the run has
// taken is not taken again, and the later item gets the next free one ("orders_bad(2).csv").
// Another run of the program may write the same names at the same time (a scheduled run
// beside a manual one): each name taken stays under an advisory lock until the run ends, and
// a name another run holds is passed over too, so that no run renames or fills a file whose
// rows another run's log points to.

#include <QString>

namespace UBadFileNames {

// While one lives, the names taken belong to one run; when the outermost ends, the run's
// names and locks are let go. A command-line run spans every session it runs, a copy from
// the window its one session.
class TRun
{
public:
    TRun();
    ~TRun();
    TRun(const TRun &) = delete;
    TRun &operator=(const TRun &) = delete;
};

// True while a TRun lives.
bool IsRunning();

// "folder/orders_bad.csv" with the number 2 gives "folder/orders_bad(2).csv"; 1 gives the
// name itself.
QString NumberedName(const QString &baseName, int number);

// The first of baseName, its name numbered 2, 3 and on, that this run has not taken and no
// other run holds; it is taken and locked from then on (made empty when missing, an existing
// file left as it is). Raises EInOutError naming the file when it can not be opened or
// locked for another reason than another run's lock.
QString Take(const QString &baseName);

// True when this run has taken the name or another run holds its file locked: the file is
// then no item's of this run to rename or remove.
bool IsInUse(const QString &fileName);

} // namespace UBadFileNames
