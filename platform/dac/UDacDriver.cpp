/*
 * Supplies the default ExecuteRows: one Execute per row, storing each row's count or
 * EDatabaseError message at its index; any other exception ends the loop.
 */
#include "platform/dac/UDacDriver.h"

#include "foundation/UException.h"

void IDacDriverStatement::ExecuteRows(const std::vector<std::vector<TDacBindValue>> &rows,
                                      std::vector<TDacRowOutcome> &outcomes)
{
    outcomes.assign(rows.size(), TDacRowOutcome());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        try {
            Execute(rows[row]);
            outcomes[row].RowsAffected = RowsAffected();
        } catch (const EDatabaseError &e) {
            outcomes[row].Error = e.Message();
        }
    }
}
