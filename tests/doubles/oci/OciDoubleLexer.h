#pragma once
// The words of an Oracle statement: names (unquoted ones folded to upper case, quoted ones
// kept exactly), texts, numbers, binds and signs, with the place each starts, so the parser
// can answer a fault with the error a server gives.

#include <cstddef>
#include <string>
#include <vector>

namespace OciDouble {

// A refusal with the server's own error: code and message text without the "ORA-nnnnn: ".
struct EOracle
{
    int Code = 0;
    std::string Text;
};

[[noreturn]] void Refuse(int code, const std::string &text);

enum class ETokenKind {
    Word,    // an unquoted name or keyword, folded to upper case
    Quoted,  // a quoted name, exactly as written
    String,  // a text literal, its value without quotes
    Number,  // a numeric literal as written
    Bind,    // :NAME or :1, the name folded to upper case
    Sign,    // ( ) , . + - * / || = <> < <= > >= and the rest
    End
};

struct TToken
{
    ETokenKind Kind = ETokenKind::End;
    std::string Text;
    bool National = false; // N'...'
    std::size_t Position = 0;
    std::size_t End = 0; // just after the token's last character
};

// The statement's words; a text or quoted name left open is refused as a server refuses it.
// plsql: the text of a PL/SQL unit, whose statements end with ";".
std::vector<TToken> Lex(const std::string &sql, bool plsql = false);

// Oracle's reserved words, which name nothing unless quoted.
bool IsReserved(const std::string &word);

} // namespace OciDouble
