#pragma once
// The runner of one PL/SQL unit's call: its variables, and each statement translated with them
// as binds when it runs. Compiling is the same walk translating without running.

#include "tests/doubles/oci/OciDoublePlsql.h"
#include "tests/doubles/oci/OciDoubleTranslate.h"

#include <string>
#include <vector>

namespace OciDouble {

struct TPlVariable
{
    std::string Name;
    std::string Declared; // the type as SQLite keeps a column's
    TValue Value;
    bool Constant = false;
    bool Exception = false; // a declared exception, no value
};

// Binds a value as SQLite holds it.
void BindPlValue(sqlite3_stmt *statement, int index, const TValue &value);

class TPlRunner
{
public:
    // where: how the error stack names the unit: empty for an anonymous block (ORA-06512: at
    // line N), else "OWNER.NAME".
    TPlRunner(sqlite3 *db, const std::string &owner, const std::string &where);

    // Every error the unit's text holds, with the variables given (parameters, :NEW, :OLD).
    std::vector<TPlError> Compile(const TPlUnit &unit, std::vector<TPlVariable> variables);
    // Runs the unit's block; a failure leaves with EOracle, its text ending in the stack.
    void Run(const TPlUnit &unit, std::vector<TPlVariable> &variables);
    // Whether a trigger's WHEN condition holds for the row the variables hold.
    bool Holds(const std::string &condition, const std::vector<TPlVariable> &variables);
    // A function's value once it returned.
    const TValue &Returned() const { return m_returned; }
    const std::string &ReturnedKind() const { return m_returnedKind; }

    // The declared type of a PL/SQL type's name, as far as the double stores it; empty for
    // one that names nothing.
    static std::string DeclaredType(sqlite3 *db, const std::string &written);
    // The variables every unit has: INSERTING, UPDATING, DELETING, SQL%ROWCOUNT, SQLERRM, SQLCODE.
    static void AddImplicitVariables(std::vector<TPlVariable> &variables);
    // A value converted to a declared type by the server's store rules.
    static TValue Converted(sqlite3 *db, const TValue &value, const std::string &fromKind, const std::string &declared);

private:
    void Block(const TPlBlock &block);
    void Statements(const std::vector<TPlStatement> &statements);
    void Statement(const TPlStatement &statement);
    void Handle(const TPlBlock &block, const EOracle &failure);
    void Assign(const std::string &target, const std::string &expression);
    bool Condition(const std::string &condition);
    TValue Evaluate(const std::string &expression, std::string &kind);
    void SelectInto(const TPlStatement &statement);
    void Sql(const std::string &text);
    void RaiseError(const TPlStatement &statement);
    void Raise(const TPlStatement &statement);
    void Call(const TPlStatement &statement);
    void Execute(const std::string &expression);
    void Declare(const TPlDeclaration &declaration);
    TPlVariable *Variable(const std::string &name);
    void SetVariable(const std::string &name, const TValue &value);

    // Translating and running one piece of SQL with the variables bound.
    TTranslateContext Context() const;
    sqlite3_stmt *Prepared(const std::string &sql) const;
    [[noreturn]] void Fail() const;
    void CompileFailure(const TPlStatement &statement, const EOracle &failure, bool embedded);

    sqlite3 *m_db;
    std::string m_owner;
    std::string m_where;
    std::vector<TPlVariable> m_variables;
    bool m_compiling = false;
    std::vector<TPlError> m_errors;
    std::size_t m_failLine = 0;
    EOracle m_current; // the error a handler runs for, which RAISE; raises again
    std::string m_raisedName; // a declared exception's name while it is raised
    TValue m_returned;
    std::string m_returnedKind;
    std::string m_returnType;
    bool m_afterTrigger = false;
    bool m_rowTrigger = false;
    bool m_trigger = false;
};

} // namespace OciDouble
