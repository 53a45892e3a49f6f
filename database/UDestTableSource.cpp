/*
 * Keeps the one reader of source options in a function-local static. SetReader replaces it, and
 * Read calls it, raising while none is set.
 */
#include "database/UDestTableSource.h"

#include "foundation/UException.h"

namespace {
UDestTableSource::TReader &Reader()
{
    static UDestTableSource::TReader reader;
    return reader;
}
} // namespace

void UDestTableSource::SetReader(TReader reader)
{
    Reader() = std::move(reader);
}

TDestTableSource UDestTableSource::Read(TObject &sourceOptions)
{
    if (!Reader())
        throw Exception(QStringLiteral("TDestTableCreator: no reader of source options is registered"));
    return Reader()(sourceOptions);
}
