/*
 * Hashes and checks secrets with libsodium's Argon2id string form, and brings the access key to
 * one form. iniciar starts libsodium once per process before any library call; if that start
 * failed, every later call throws again without retrying. A process-wide flag set by
 * usarCosteMinimo makes new hashes use the library's lowest limits instead of the interactive
 * ones. A stored value that libsodium cannot read as an Argon2 string is compared as plain text.
 */
#include "app/contrasenas.h"
#include "platform/texto/mayusculas.h"

#include <new>
#include <sodium.h>
#include <stdexcept>

namespace contrasena {

namespace {
// A function-local static, so the flag is already false before any caller reaches it.
bool &minimo() {
  static bool m = false;
  return m;
}
void iniciar() {
  static const bool listo = sodium_init() >= 0;
  if (!listo)
    throw std::runtime_error("libsodium no se pudo iniciar");
}
} // namespace

void usarCosteMinimo(bool si) {
  minimo() = si;
}

QString hash(const QString &secreto) {
  iniciar();
  QByteArray s = secreto.toUtf8();
  char out[crypto_pwhash_STRBYTES];
  unsigned long long ops =
      minimo() ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  size_t mem = minimo() ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  // The output string carries the salt, algorithm and limits, so verification needs nothing else.
  if (crypto_pwhash_str_alg(out, s.constData(), size_t(s.size()), ops, mem,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::bad_alloc(); // the only way it fails: its working memory
  // The UTF-8 copy of the secret is wiped before it is freed.
  sodium_memzero(s.data(), size_t(s.size()));
  return QString::fromLatin1(out);
}

bool esHash(const QString &g) {
  if (!g.startsWith(QLatin1String("$argon2")))
    return false;
  // The library's own reading of the string: -1 when it is not a hash it can
  // parse (a cut or altered text that only starts like one).
  iniciar();
  const QByteArray s = g.toLatin1();
  // The limits passed only decide between 0 and 1, so a hash made at the minimum cost still counts
  // as a hash.
  return crypto_pwhash_str_needs_rehash(s.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}

bool verificar(const QString &tecleada, const QString &guardada, bool recortar) {
  if (!esHash(guardada)) {
    if (recortar)
      return tecleada.trimmed() == guardada.trimmed();
    return tecleada == guardada;
  }
  iniciar();
  QByteArray s = (recortar ? tecleada.trimmed() : tecleada).toUtf8();
  QByteArray g = guardada.toLatin1();
  // The cost is read from the stored string itself, so a minimum-cost hash verifies too.
  bool ok = crypto_pwhash_str_verify(g.constData(), s.constData(), size_t(s.size())) == 0;
  sodium_memzero(s.data(), size_t(s.size()));
  return ok;
}

QString claveAcceso(const QString &tecleada) {
  return texto::mayusculasAZ(tecleada.left(kLongitudClaveAcceso)).trimmed();
}

bool claveAccesoCorrecta(const QString &tecleada, const QString &guardada) {
  const QString clave = claveAcceso(tecleada);
  // The plain value is brought to key form too, so a stored "abc " matches a typed "ABC".
  if (!esHash(guardada))
    return clave == claveAcceso(guardada);
  if (verificar(clave, guardada))
    return true;
  QString minusculas = clave;
  // Only A to Z are lowered by adding 32, e.g. 'K' (0x4B) becomes 'k' (0x6B); other letters stay
  // as they are.
  for (QChar &c : minusculas)
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
      c = QChar(c.unicode() + 32);
  // When lowering changed nothing, a second check would only repeat the first.
  return minusculas != clave && verificar(minusculas, guardada);
}

} // namespace contrasena
