/*
 * Turns a grammar name into a newly created syntax lexer by way of a table of factory functions.
 * Each call makes its own lexer and hands it to the given parent, so editors do not share one. A
 * name outside the table gives null, which the caller has to expect.
 */
#include "view/desktop/term/sftp/code_lexers.h"

#include <Qsci/qscilexerbash.h>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerjson.h>
#include <Qsci/qscilexerlua.h>
#include <Qsci/qscilexermakefile.h>
#include <Qsci/qscilexermarkdown.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexerpython.h>
#include <Qsci/qscilexerruby.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qscilexeryaml.h>

#include <QHash>

#include <functional>

QsciLexer *CodeLexers::lexerFor(const QString &grammar, QObject *parent)
{
    using Make = std::function<QsciLexer *(QObject *)>;
    // Built once, on the first call, and only read afterwards. Keys are matched exactly, case
    // included; a further grammar needs just one more row here.
    static const QHash<QString, Make> lexers{
        {"json", [](QObject *p) { return new QsciLexerJSON(p); }},
        {"yaml", [](QObject *p) { return new QsciLexerYAML(p); }},
        {"javascript", [](QObject *p) { return new QsciLexerJavaScript(p); }},
        {"haml", [](QObject *p) { return new QsciLexerHTML(p); }},
        {"django", [](QObject *p) { return new QsciLexerHTML(p); }},
        {"php", [](QObject *p) { return new QsciLexerHTML(p); }},
        {"xml", [](QObject *p) { return new QsciLexerXML(p); }},
        {"css", [](QObject *p) { return new QsciLexerCSS(p); }},
        {"scss", [](QObject *p) {
             auto *lexer = new QsciLexerCSS(p);
             // Plain CSS and SCSS share one lexer class; without this switch SCSS syntax such as
             // variables and nested rules would be styled by the plain CSS rules.
             lexer->setSCSSLanguage(true);
             return lexer;
         }},
        {"python", [](QObject *p) { return new QsciLexerPython(p); }},
        {"ruby", [](QObject *p) { return new QsciLexerRuby(p); }},
        {"java", [](QObject *p) { return new QsciLexerJava(p); }},
        {"cpp", [](QObject *p) { return new QsciLexerCPP(p); }},
        {"c", [](QObject *p) { return new QsciLexerCPP(p); }},
        {"go", [](QObject *p) { return new QsciLexerCPP(p); }},
        {"swift", [](QObject *p) { return new QsciLexerCPP(p); }},
        {"bash", [](QObject *p) { return new QsciLexerBash(p); }},
        {"lua", [](QObject *p) { return new QsciLexerLua(p); }},
        {"makefile", [](QObject *p) { return new QsciLexerMakefile(p); }},
        {"markdown", [](QObject *p) { return new QsciLexerMarkdown(p); }},
        {"pgsql", [](QObject *p) { return new QsciLexerSQL(p); }},
        {"nginx", [](QObject *p) { return new QsciLexerProperties(p); }},
        {"dns", [](QObject *p) { return new QsciLexerProperties(p); }},
    };
    // For an unknown name value() returns an empty std::function and adds nothing to the table.
    // Calling an empty function would throw, hence the test before the call.
    const Make make = lexers.value(grammar);
    return make ? make(parent) : nullptr;
}
