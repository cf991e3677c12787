#pragma once
// Text rules of the library's language, shared by the collation and by the
// replaced LIKE: letter case never matters (accented capitals included), accents
// do (the search patterns spell accented forms out themselves).
#include <QString>
#include <string_view>

namespace db {

// Name of the collation that every name and title column is declared with.
inline constexpr const char *kColacion = "IDIOMA";

// Orders like a dictionary: first by letters without accents or case (ñ is a
// letter of its own, after n), then accents, and a difference of case alone is
// equality.
int compararIdioma(std::string_view a, std::string_view b);

// Patterns as the system writes them: * any run, ? one character, # one digit,
// [abc] [a-z] [!abc] one character of (or not of) a set. An unclosed [ is an
// ordinary character. `escape` (0 for none) makes the next character literal.
bool coincideLike(std::string_view patron, std::string_view texto, char32_t escape = 0);

// A table, index or column name as SQL must quote it: in double quotes, each
// double quote inside doubled. Names still come only from fixed lists in code;
// this keeps one that holds a quote, a blank or a keyword one name.
QString identificador(const QString &nombre);

// A text as the collation sees it at the first level (no case, no accents, ñ
// kept apart from n): useful for keys in code that must agree with the
// database. Two folded texts are equal exactly when the collation's first level
// finds them equal; order them with compararIdioma, not by code point, since ñ
// comes before o.
QString plegado(const QString &s);

} // namespace db
