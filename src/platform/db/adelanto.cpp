#include "platform/db/adelanto.h"
#include "platform/db/conexion.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <atomic>
#include <future>
#include <system_error>

namespace db {

namespace {

// What the engine's cipher asks of the library for each file and page: its
// start, the page cipher, the keyed hash of a page, the derivation of the
// hash key and random bytes for a written page's vector. Each first call
// builds what the later ones find ready.
void usarCifrado() {
  OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG | OPENSSL_INIT_ADD_ALL_CIPHERS |
                          OPENSSL_INIT_ADD_ALL_DIGESTS,
                      nullptr);
  unsigned char clave[32] = {}, vector[16] = {}, dentro[32] = {}, fuera[64] = {};
  if (EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new()) {
    int n = 0;
    if (const EVP_CIPHER *c = EVP_get_cipherbyname("aes-256-cbc");
        c && EVP_CipherInit_ex(ctx, c, nullptr, clave, vector, 1) == 1) {
      EVP_CIPHER_CTX_set_padding(ctx, 0);
      EVP_CipherUpdate(ctx, fuera, &n, dentro, int(sizeof dentro));
    }
    EVP_CIPHER_CTX_free(ctx);
  }
  unsigned int largo = 0;
  HMAC(EVP_sha512(), clave, int(sizeof clave), dentro, sizeof dentro, fuera, &largo);
  PKCS5_PBKDF2_HMAC(reinterpret_cast<const char *>(clave), int(sizeof clave), vector,
                    int(sizeof vector), 2, EVP_sha512(), 32, fuera);
  RAND_bytes(fuera, 16);
}

// The engine's own start and the code of the statements the start runs
// first, on a file in memory that no one else sees: the code is read from
// the library once for the whole process.
void usarMotor() {
  sqlite3 *db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    try {
      const QByteArray k = "x'" + claveAleatoria() + "'";
      sqlite3_key(db, k.constData(), int(k.size()));
    } catch (const Error &) {
      // No random key: the warm-up goes on without the cipher.
    }
    sqlite3_exec(db,
                 "PRAGMA cipher_version; CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT); "
                 "CREATE INDEX i ON t (b); INSERT INTO t VALUES (1, 'x'); "
                 "SELECT rowid, * FROM t ORDER BY b LIMIT 1; SELECT count(*) FROM sqlite_master",
                 nullptr, nullptr, nullptr);
  }
  sqlite3_close_v2(db);
}

} // namespace

std::shared_ptr<void> adelantarCifrado() {
  static std::atomic_bool hecho{false};
  if (hecho.exchange(true))
    return nullptr;
  try {
    auto f = std::make_shared<std::future<void>>(std::async(std::launch::async, [] {
      usarCifrado();
      usarMotor();
    }));
    return std::shared_ptr<void>(nullptr, [f](void *) { f->wait(); });
  } catch (const std::system_error &) {
    return nullptr; // no thread: the first file read starts it, as ever
  }
}

} // namespace db
