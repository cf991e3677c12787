#pragma once
// A text's place in the IDIOMA collation as bytes made once: a sort of many
// rows builds each key once and compares bytes, instead of decoding both
// texts at every comparison.
#include <string>
#include <string_view>

namespace db {

// Appends the key of a UTF-8 text (as the engine hands the collation its
// bytes) to `clave`. Two keys compare with memcmp order (std::string's <)
// exactly as compararIdioma compares their texts, equal keys included. A
// key is never a proper prefix of a different key, so the keys of several
// columns appended one after the other order as the columns in turn.
void anadirClaveIdioma(std::string &clave, std::string_view texto);

// The engine puts NULL before every text: a NULL column's place, appended
// in the same way (it sorts before the key of any text, the empty one too).
void anadirClaveNula(std::string &clave);

} // namespace db
