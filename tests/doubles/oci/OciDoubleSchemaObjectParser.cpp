// The definitions of sequences, synonyms and global temporary tables, by the SQL Language
// Reference's syntax of CREATE SEQUENCE, ALTER SEQUENCE, DROP SEQUENCE, CREATE SYNONYM,
// DROP SYNONYM and CREATE TABLE's GLOBAL TEMPORARY.

#include "tests/doubles/oci/OciDoubleParser.h"

#include <cctype>

namespace OciDouble {

namespace {

constexpr int MissingKeyword = 905;

} // namespace

// A signed integer of a sequence option (SQL Language Reference, CREATE SEQUENCE: integers
// of up to 28 digits); anything else is ORA-04001.
std::string TParser::SequenceNumber(const char *option)
{
    const bool negative = AcceptSign("-");
    if (!negative)
        AcceptSign("+");
    const TToken &token = Take();
    bool digits = token.Kind == ETokenKind::Number && !token.Text.empty();
    for (const char c : token.Text)
        digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (!digits)
        Refuse(4001, std::string("sequence parameter ") + option + " must be an integer");
    if (token.Text.size() > 28)
        Refuse(4003, std::string("sequence parameter ") + option + " exceeds maximum size allowed (28 digits)");
    return (negative ? "-" : "") + token.Text;
}

void TParser::SequenceOptions(TSequenceOptions &options, bool alter)
{
    for (;;) {
        if (AcceptWord("START")) {
            ExpectWord("WITH", MissingKeyword, "missing keyword");
            options.StartWith = SequenceNumber("START WITH");
        } else if (AcceptWord("INCREMENT")) {
            ExpectWord("BY", MissingKeyword, "missing keyword");
            options.IncrementBy = SequenceNumber("INCREMENT BY");
        } else if (AcceptWord("MINVALUE")) {
            options.MinValue = SequenceNumber("MINVALUE");
        } else if (AcceptWord("NOMINVALUE")) {
            options.NoMinValue = true;
        } else if (AcceptWord("MAXVALUE")) {
            options.MaxValue = SequenceNumber("MAXVALUE");
        } else if (AcceptWord("NOMAXVALUE")) {
            options.NoMaxValue = true;
        } else if (AcceptWord("CACHE")) {
            options.Cache = SequenceNumber("CACHE");
        } else if (AcceptWord("NOCACHE")) {
            options.NoCache = true;
        } else if (IsWord("CYCLE") || IsWord("NOCYCLE")) {
            options.Cycle = Take().Text == "CYCLE" ? 1 : 0;
        } else if (IsWord("ORDER") || IsWord("NOORDER")) {
            options.Order = Take().Text == "ORDER" ? 1 : 0;
        } else if (alter && AcceptWord("RESTART")) {
            options.Restart = true;
        } else if (!(AcceptWord("KEEP") || AcceptWord("NOKEEP") || AcceptWord("NOSCALE") ||
                     AcceptWord("NOEXTEND") || AcceptWord("NOSHARD") || AcceptWord("GLOBAL"))) {
            return;
        }
    }
}

void TParser::CreateSchemaObject(TStatement &statement)
{
    if (AcceptWord("SEQUENCE")) {
        if (statement.OrReplace)
            Refuse(922, "missing or invalid option");
        statement.Kind = TStatement::Sequence;
        statement.ObjectKind = "SEQUENCE";
        statement.AlterAction = "CREATE";
        statement.Target = TableName(false);
        SequenceOptions(statement.SequenceOptions, false);
        return;
    }
    statement.Public = AcceptWord("PUBLIC");
    ExpectWord("SYNONYM", 901, "invalid CREATE command");
    statement.Kind = TStatement::Synonym;
    statement.ObjectKind = "SYNONYM";
    statement.AlterAction = "CREATE";
    statement.Target = TableName(false);
    // SQL Language Reference, CREATE SYNONYM: a public synonym names no schema of its own.
    if (statement.Public && statement.Target.Name.size() > 1)
        Refuse(933, "SQL command not properly ended");
    ExpectWord("FOR", MissingKeyword, "missing keyword");
    statement.SynonymFor = DottedName(903, "invalid table name");
    if (statement.SynonymFor.size() > 2)
        Refuse(933, "SQL command not properly ended");
}

void TParser::DropSchemaObject(TStatement &statement)
{
    if (AcceptWord("SEQUENCE")) {
        statement.Kind = TStatement::Sequence;
        statement.ObjectKind = "SEQUENCE";
        statement.AlterAction = "DROP";
        statement.Target = TableName(false);
        return;
    }
    statement.Public = AcceptWord("PUBLIC");
    ExpectWord("SYNONYM", 950, "invalid DROP option");
    statement.Kind = TStatement::Synonym;
    statement.ObjectKind = "SYNONYM";
    statement.AlterAction = "DROP";
    statement.Target = TableName(false);
    AcceptWord("FORCE");
}

void TParser::AlterSequence(TStatement &statement)
{
    statement.Kind = TStatement::Sequence;
    statement.ObjectKind = "SEQUENCE";
    statement.AlterAction = "ALTER";
    statement.Target = TableName(false);
    SequenceOptions(statement.SequenceOptions, true);
    // SQL Language Reference, ALTER SEQUENCE: START WITH only with RESTART.
    if (!statement.SequenceOptions.StartWith.empty() && !statement.SequenceOptions.Restart)
        Refuse(2283, "cannot alter starting sequence number");
    const TSequenceOptions &options = statement.SequenceOptions;
    if (options.IncrementBy.empty() && options.MinValue.empty() && options.MaxValue.empty() &&
        options.Cache.empty() && !options.NoMinValue && !options.NoMaxValue && !options.NoCache &&
        options.Cycle < 0 && options.Order < 0 && !options.Restart)
        Refuse(2286, "no options specified for ALTER SEQUENCE");
}

// CREATE GLOBAL TEMPORARY TABLE ... [ON COMMIT {DELETE | PRESERVE} ROWS]: DELETE when the
// definition says nothing (SQL Language Reference, CREATE TABLE, ON COMMIT).
void TParser::TemporaryTable(TStatement &statement)
{
    ExpectWord("GLOBAL", 901, "invalid CREATE command");
    ExpectWord("TEMPORARY", 901, "invalid CREATE command");
    ExpectWord("TABLE", 901, "invalid CREATE command");
    CreateTable(statement);
    statement.OnCommit = "DELETE";
    if (AcceptWord("ON")) {
        ExpectWord("COMMIT", MissingKeyword, "missing keyword");
        if (AcceptWord("PRESERVE"))
            statement.OnCommit = "PRESERVE";
        else
            ExpectWord("DELETE", MissingKeyword, "missing keyword");
        ExpectWord("ROWS", MissingKeyword, "missing keyword");
    }
}

} // namespace OciDouble
