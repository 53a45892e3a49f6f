#include "foundation/MD5Unit.h"

#include <QCryptographicHash>

QByteArray MD5Unit::Digest(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5);
}
