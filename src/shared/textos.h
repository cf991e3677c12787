#pragma once
// Text and registration-number helpers.
#include <QString>

class Nucleo;
namespace db {
class Conexion;
}

// Today as "5 de Marzo de 2004", the month named in the interface language
// (no name for a language without month names).
QString FechaEnLetras(const Nucleo &app);

// A text ending in "de " and the name after it, joined as the interface
// language `idioma` writes them: Catalan elides "de" before a vowel or a mute
// h ("Llistat de socis d'Escola Prova", "d'Hostalric", but "de Huelva" and
// "de Iolanda", whose i and u sound as consonants); Spanish and Galician join
// them as they are.
QString unirDe(int idioma, const QString &antes, const QString &nombre);

// The pattern piece of one character: a vowel or n with its accented forms
// ("[Aaáàäâ]", "[Iiíìïîİ]", "[nNñÑ]"), any other character in lower case;
// always one character for one ("İ" is an i).
QString ClaseLetra(QChar c);

// A pattern for the program's LIKE that matches the text without regard to
// accents or case. Blanks between words are kept, so "la casa" finds "La casa
// de los espíritus" (blanks before the first word and after the last are left
// out); "*", "?" and "#" keep their wildcard meaning; a "[" is an ordinary
// character. No wildcard is added. The pattern is meant to be bound
// as a parameter ("... WHERE TITU LIKE ?" with "*" + pattern + "*"), never
// written into the statement.
QString PatronSinAcentos(const QString &texto);

// The highest registration number a document may have.
inline constexpr qint64 kMaximoRegistro = 2147483647;

// The number to propose for a new document: the highest number a document
// holds or held + 1 (1 when there is none). A deleted document's loan
// history keeps its number, which a new document may not take. When that
// highest number is kMaximoRegistro, the lowest number nobody has used (0 in
// the impossible case that none is left): never one past the limit, which
// every save would refuse.
qint64 RegistroSiguiente(db::Conexion &c);

// Whether the loan history holds the number (a new document may not take it).
bool RegistroConHistoria(db::Conexion &c, qint64 numero);

// The registration number of a new document (while ModoIntro is Alta):
// 0, a negative or fractional number, or a number in use is refused with
// messages 110 and 111 (TextoRegistroEnUso, for the window to show), and
// RegistroSiguiente is proposed: RegistroPropuesto set to 1, and returned. An
// accepted number returns 0 and leaves RegistroPropuesto at 0. Any other mode
// accepts everything.
qint64 ComprobarRegistro(Nucleo &app, double numero);
// Messages 110 and 111: the number is in use, type another or take the proposal.
QString TextoRegistroEnUso(const Nucleo &app);
