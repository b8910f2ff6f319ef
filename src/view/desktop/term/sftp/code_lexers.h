#pragma once

#include <QString>

class QObject;
class QsciLexer;

// The QScintilla lexer for a grammar of the editor's extension table. Grammars QScintilla has no lexer for
// take the nearest one it has: HAML and Django templates the HTML lexer, Go and Swift the C-family lexer,
// nginx and DNS zone files the properties lexer, SAS none.
class CodeLexers
{
public:
    static QsciLexer *lexerFor(const QString &grammar, QObject *parent);
};
