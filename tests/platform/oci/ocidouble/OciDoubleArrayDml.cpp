// Array DML: one execution with several iterations, each iteration a statement of its own
// on the server (a failing row leaves no change of its own behind). Without batch errors the
// first failing row ends the call and the rows before it stay done; with OCI_BATCH_ERRORS
// every row runs, the call succeeds with information (ORA-24381), and each failing row's
// error and iteration are read through OCI_ATTR_NUM_DML_ERRORS, OCIParamGet on the error
// handle and OCI_ATTR_DML_ROW_OFFSET. OCI_RETURN_ROW_COUNT_ARRAY keeps the rows each
// iteration changed for OCI_ATTR_DML_ROW_COUNT_ARRAY.

#include "tests/platform/oci/ocidouble/OciDoubleCore.h"

using namespace UOci;

namespace OciDouble {

TBind RowOf(const TBind &bind, ub4 row)
{
    TBind value = bind;
    value.Value = static_cast<char *>(value.Value) + static_cast<std::size_t>(value.ValueSize) * row;
    if (value.Indicator != nullptr)
        value.Indicator += row;
    if (value.Length != nullptr)
        value.Length += row;
    return value;
}

sword ExecuteArrayDml(TStmt &stmt, ub4 iters, ub4 mode, OCIError *errhp, TRunRow runRow, void *context)
{
    auto *errors = Find<TErrorHandle>(errhp, OCI_HTYPE_ERROR);
    const bool batch = (mode & OCI_BATCH_ERRORS) != 0;
    const bool rowCounts = (mode & OCI_RETURN_ROW_COUNT_ARRAY) != 0;
    errors->BatchErrors.clear();
    stmt.RowCounts.assign(rowCounts ? iters : 0, 0);
    stmt.DmlErrors = 0;
    ub8 total = 0;
    for (ub4 row = 0; row < iters; ++row) {
        ub8 changed = 0;
        const sword status = runRow(context, row, errhp, changed);
        if (status == OCI_SUCCESS) {
            total += changed;
            if (rowCounts)
                stmt.RowCounts[row] = changed;
            continue;
        }
        if (!batch) {
            stmt.RowCount = static_cast<ub4>(total);
            return status;
        }
        errors->BatchErrors.emplace_back(row, errors->LastError);
    }
    stmt.RowCount = static_cast<ub4>(total);
    stmt.DmlErrors = static_cast<ub4>(errors->BatchErrors.size());
    if (stmt.DmlErrors == 0)
        return OCI_SUCCESS;
    Fail(errhp, 24381, "error(s) in array DML");
    return OCI_SUCCESS_WITH_INFO;
}

bool BatchErrorParam(const void *hndlp, ub4 htype, OCIError *errhp, void **parmdpp, ub4 pos, sword &result)
{
    if (htype != OCI_HTYPE_ERROR)
        return false;
    auto *errors = Find<TErrorHandle>(hndlp, OCI_HTYPE_ERROR);
    if (errors == nullptr || parmdpp == nullptr) {
        result = OCI_INVALID_HANDLE;
        return true;
    }
    // Positions count from 0 here, unlike a select list's.
    if (pos >= errors->BatchErrors.size()) {
        result = Fail(errhp, 24334, "no descriptor for this position");
        return true;
    }
    // A client passes an error handle of its own to fill, and may pass it again for the
    // next row.
    auto *rowError = Find<TErrorHandle>(*parmdpp, OCI_HTYPE_ERROR);
    if (rowError == nullptr || rowError == errors)
        rowError = Adopt(std::make_unique<TErrorHandle>(), errors);
    rowError->RowOffset = errors->BatchErrors[pos].first;
    rowError->LastError = errors->BatchErrors[pos].second;
    *parmdpp = rowError;
    result = OCI_SUCCESS;
    return true;
}

bool ArrayDmlAttribute(THandle *target, ub4 attrtype, void *attributep, ub4 *sizep, sword &result)
{
    result = OCI_SUCCESS;
    if (target->Type == OCI_HTYPE_ERROR && attrtype == OCI_ATTR_DML_ROW_OFFSET) {
        *static_cast<ub4 *>(attributep) = static_cast<TErrorHandle *>(target)->RowOffset;
        return true;
    }
    if (target->Type != OCI_HTYPE_STMT)
        return false;
    auto *stmt = static_cast<TStmt *>(target);
    if (attrtype == OCI_ATTR_NUM_DML_ERRORS) {
        *static_cast<ub4 *>(attributep) = stmt->DmlErrors;
        return true;
    }
    if (attrtype == OCI_ATTR_DML_ROW_COUNT_ARRAY) {
        *static_cast<ub8 **>(attributep) = stmt->RowCounts.empty() ? nullptr : stmt->RowCounts.data();
        if (sizep != nullptr)
            *sizep = static_cast<ub4>(stmt->RowCounts.size());
        return true;
    }
    return false;
}

} // namespace OciDouble
