#pragma once
// Text rules of the library's language, shared by the collation and by the
// replaced LIKE: letter case never matters (accented capitals included), accents
// do (the search patterns spell accented forms out themselves).
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// A pattern read once and matched against many texts (a search tries it on
// every document): the answers of coincideLike without reading the pattern
// anew for each text.
class PatronLike {
public:
  explicit PatronLike(std::string_view patron, char32_t escape = 0);
  bool coincide(std::string_view texto) const;
  // Whether it was read from this pattern and escape.
  bool es(std::string_view patron, char32_t escape) const;

private:
  // One step of the pattern: a run of any letters, or exactly one letter.
  struct Elemento {
    enum Tipo : uint8_t { Letra, Estrella, Uno, Digito, Clase } tipo = Letra;
    bool niega = false;
    char32_t letra = 0;              // Letra: without case
    uint32_t desde = 0, hasta = 0;   // Clase: its ranges in rangos_
    std::array<uint64_t, 2> ascii{}; // Clase: its answer for each ASCII letter
  };
  bool enRangos(const Elemento &e, char32_t c) const;
  bool aceptaOtra(const Elemento &e, char32_t c) const; // beyond ASCII
  bool acepta(const Elemento &e, char32_t c) const;     // c without case
  // The first bytes of every character the step can take, or false when it
  // can take one the text's first bytes do not show.
  bool primerosBytes(const Elemento &e, std::array<uint64_t, 4> &bytes) const;
  void prepararFiltros();
  bool puedeCoincidir(std::string_view texto) const; // from the raw bytes alone

  std::vector<Elemento> elementos_;
  std::vector<std::pair<char32_t, char32_t>> rangos_;
  std::string patron_;
  char32_t escape_;
  // Filters that refuse most texts before any letter is decoded.
  size_t minimo_ = 0;                 // bytes: each step takes at least one
  uint64_t requeridas_ = 0;           // ASCII letters every match holds, as presence bits
  uint64_t finTramo_ = 0;             // the bit of a run's last step, or 0 for no run
  std::array<uint64_t, 256> tramo_{}; // per byte: the run's steps it can begin
};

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
