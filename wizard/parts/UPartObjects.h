#pragma once
// The process-wide objects that the source and destination parts read: the source and target
// database objects and their reader/writer factories. The application object sets them; a
// part made without them (a tool or test that forgot one) gets an error naming the missing
// object instead of a crash.

class TDBConvertObjectFactory;
class TDBObjectFactory;

namespace UPartObjects {
TDBObjectFactory &SourceDB();
TDBObjectFactory &TargetDB();
TDBConvertObjectFactory &SourceConvertFactory();
TDBConvertObjectFactory &TargetConvertFactory();
} // namespace UPartObjects
