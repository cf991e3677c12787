// A page of zeros inside a database file is damage, never a blank page. The
// cipher lets such a page through unchecked (a read past the end of a file
// gives one), so a page a disk zeroed was read as empty without an error: a
// long text whose last overflow page was zeroed came back cut, with NUL
// bytes, and the values after it changed. Every page the cipher wrote carries
// a keyed hash, so no page of ours is ever zeros: this file layer, over the
// default one, fails the read of such a page as damage, before the cipher
// sees it. (A page the cipher refuses stops every later read of the same
// statement; this one stops only the reads that need it, as a page of
// zeros did before for every page but an overflow page.)
//
// A file cut short is damage too (cortado): the pages past its end never
// reach this layer, the engine makes them zeros itself.
//
// A page the cipher refuses reaches the engine as zeros, and only the later
// reads of the same statement fail: a long text whose last page it was came
// back cut with nothing said where it was the statement's last read (a
// record card, a search ending on it), and a repair copied it so. Every
// connection's files are given their key (comprobarFirmas): this layer
// checks each page's keyed hash itself and fails a page the cipher would
// refuse as damage too, in its own read.

// The page's hash is taken with the library's plain SHA-1, whose state is a
// value: this version's general digest interface makes a context on the heap
// for every digest, twice for each page read.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "platform/db/interno.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <optional>

namespace db::interno {

namespace {

constexpr char kNombre[] = "norvi-sin-ceros";

// The file control that sets or clears an Archivo's key of the pages' hash.
constexpr int kFirmas = 0x4e525646;

// The keyed hash of a page (HMAC-SHA1), its inner and outer starts taken
// once for a key: a page costs the two digests of its own bytes and nothing
// else.
class Firmas {
public:
  void con(const unsigned char (&clave)[32]) {
    unsigned char dentro[SHA_CBLOCK], fuera[SHA_CBLOCK];
    for (int i = 0; i < SHA_CBLOCK; ++i) {
      const unsigned char k = i < 32 ? clave[i] : 0;
      dentro[i] = k ^ 0x36;
      fuera[i] = k ^ 0x5c;
    }
    SHA1_Init(&dentro_);
    SHA1_Update(&dentro_, dentro, sizeof dentro);
    SHA1_Init(&fuera_);
    SHA1_Update(&fuera_, fuera, sizeof fuera);
    OPENSSL_cleanse(dentro, sizeof dentro);
    OPENSSL_cleanse(fuera, sizeof fuera);
  }
  bool firmada(const unsigned char *pagina, int tamano, qint64 numero) const {
    unsigned char hash[SHA_DIGEST_LENGTH];
    const int firmado = firmar(pagina, tamano, numero, hash);
    return firmado > 0 && CRYPTO_memcmp(hash, pagina + firmado, kHash) == 0;
  }
  // The hash of `pagina` put in its place.
  bool firmar(unsigned char *pagina, int tamano, qint64 numero) const {
    unsigned char hash[SHA_DIGEST_LENGTH];
    const int firmado = firmar(pagina, tamano, numero, hash);
    if (firmado <= 0)
      return false;
    std::memcpy(pagina + firmado, hash, kHash);
    return true;
  }
  void olvidar() {
    OPENSSL_cleanse(&dentro_, sizeof dentro_);
    OPENSSL_cleanse(&fuera_, sizeof fuera_);
  }

private:
  static constexpr int kHash = 20;
  // The hash of page `numero` in `hash`; how many of its bytes it signs, 0
  // where it is too short to carry one. Past the text, the vector (16 bytes)
  // and the hash (20), in a reserve of 48 bytes, the cipher's block rounded
  // up; the page's number follows the signed bytes, its lowest byte first.
  int firmar(const unsigned char *pagina, int tamano, qint64 numero,
             unsigned char (&hash)[SHA_DIGEST_LENGTH]) const {
    constexpr int kReserva = 48, kVector = 16;
    const int firmado = tamano - kReserva + kVector;
    if (firmado <= 0)
      return 0;
    const unsigned char n[4] = {quint8(numero), quint8(numero >> 8), quint8(numero >> 16),
                                quint8(numero >> 24)};
    unsigned char interior[SHA_DIGEST_LENGTH];
    SHA_CTX h = dentro_;
    SHA1_Update(&h, pagina, size_t(firmado));
    SHA1_Update(&h, n, sizeof n);
    SHA1_Final(interior, &h);
    h = fuera_;
    SHA1_Update(&h, interior, sizeof interior);
    SHA1_Final(hash, &h);
    return firmado;
  }
  SHA_CTX dentro_, fuera_;
};

// The hash key derived from the file's key and salt (raw bytes) as the
// cipher derives it.
bool derivar(const unsigned char (&clave)[32], const unsigned char (&sal)[16],
             unsigned char (&firmas)[32]) {
  unsigned char s[16];
  for (int i = 0; i < 16; ++i)
    s[i] = sal[i] ^ 0x3a;
  return PKCS5_PBKDF2_HMAC_SHA1(reinterpret_cast<const char *>(clave), int(sizeof clave), s,
                                int(sizeof s), 2, int(sizeof firmas), firmas) == 1;
}

struct Archivo {
  sqlite3_file base;
  sqlite3_file *real;
  bool datos;   // a database file, not a journal
  bool firmas;  // each page's keyed hash is checked (comprobarFirmas)
  bool hayHash; // `hash` holds the key of `sal`
  // A stand-in's pages it counts but never holds (Hueco): the bytes from
  // `hueco` on, `huecoLargo` of them, read as damage; those past them stand
  // on disk right after `hueco`.
  qint64 hueco, huecoLargo;
  unsigned char clave[32];
  unsigned char sal[16];
  Firmas hash;
};

// The hash key follows the salt, the first 16 bytes of the file as they
// stand: it is derived again only where a first page read or written carries
// another (a file created empty gets its salt with its first write). A first
// page of zeros carries none, and changes nothing.
void seguirSal(Archivo *a, const unsigned char *primera) {
  if (!a->firmas || (a->hayHash && std::memcmp(primera, a->sal, sizeof a->sal) == 0) ||
      std::all_of(primera, primera + sizeof a->sal, [](unsigned char c) { return c == 0; }))
    return;
  std::memcpy(a->sal, primera, sizeof a->sal);
  unsigned char k[32];
  a->hayHash = derivar(a->clave, a->sal, k);
  if (a->hayHash)
    a->hash.con(k);
  OPENSSL_cleanse(k, sizeof k);
}

sqlite3_file *real(sqlite3_file *f) {
  return reinterpret_cast<Archivo *>(f)->real;
}

// Whatever layer is the default when a file is opened: a test's own layer
// installed later sees the files of every connection.
sqlite3_vfs *debajo() {
  return sqlite3_vfs_find(nullptr);
}

int cerrar(sqlite3_file *f) {
  Archivo *a = reinterpret_cast<Archivo *>(f);
  OPENSSL_cleanse(a->clave, sizeof a->clave);
  a->hash.olvidar();
  const int rc = a->real->pMethods ? a->real->pMethods->xClose(a->real) : SQLITE_OK;
  sqlite3_free(a->real);
  a->real = nullptr;
  return rc;
}

// A read of `n` bytes at `desde` of the file as the engine sees it: the part
// in a stand-in's hole is zeros, the part past it read where it stands.
int leerSinHueco(Archivo *a, unsigned char *b, int n, sqlite3_int64 desde) {
  const qint64 fin = a->hueco + a->huecoLargo;
  if (a->huecoLargo <= 0 || desde + n <= a->hueco)
    return a->real->pMethods->xRead(a->real, b, n, desde);
  if (desde >= fin)
    return a->real->pMethods->xRead(a->real, b, n, desde - a->huecoLargo);
  int rc = SQLITE_OK;
  if (desde < a->hueco) {
    const int antes = int(a->hueco - desde);
    rc = a->real->pMethods->xRead(a->real, b, antes, desde);
    b += antes;
    n -= antes;
    desde = a->hueco;
  }
  const int dentro = int(std::min<qint64>(n, fin - desde));
  std::fill_n(b, dentro, 0);
  if (n > dentro && rc == SQLITE_OK)
    rc = a->real->pMethods->xRead(a->real, b + dentro, n - dentro, a->hueco);
  return rc;
}

int leer(sqlite3_file *f, void *buf, int n, sqlite3_int64 desde) {
  Archivo *a = reinterpret_cast<Archivo *>(f);
  const int rc = leerSinHueco(a, static_cast<unsigned char *>(buf), n, desde);
  // Whole pages only: the engine reads the file's header alone too, and a
  // short read past the end is the engine's own page of zeros. The first
  // page is left to the cipher: a first page that does not read is told from
  // a wrong key by the salt (primera_pagina.cpp); its first bytes are the
  // salt of every other page's hash.
  if (rc != SQLITE_OK || !a->datos || n < 512 || desde % n != 0)
    return rc;
  const auto *b = static_cast<const unsigned char *>(buf);
  if (desde == 0) {
    seguirSal(a, b);
    return rc;
  }
  if (std::all_of(b, b + n, [](unsigned char c) { return c == 0; }))
    return SQLITE_CORRUPT;
  if (a->firmas && a->hayHash && !a->hash.firmada(b, n, desde / n + 1))
    return SQLITE_CORRUPT;
  return rc;
}

int escribir(sqlite3_file *f, const void *b, int n, sqlite3_int64 desde) {
  Archivo *a = reinterpret_cast<Archivo *>(f);
  // Nothing is ever written in a hole: no page of it is read, and the
  // engine puts every new page past the count.
  if (a->huecoLargo > 0 && desde + n > a->hueco) {
    if (desde < a->hueco + a->huecoLargo)
      return SQLITE_IOERR_WRITE;
    desde -= a->huecoLargo;
  }
  const int rc = a->real->pMethods->xWrite(a->real, b, n, desde);
  if (rc == SQLITE_OK && a->datos && desde == 0 && n >= int(sizeof a->sal))
    seguirSal(a, static_cast<const unsigned char *>(b));
  return rc;
}
int truncar(sqlite3_file *f, sqlite3_int64 n) {
  Archivo *a = reinterpret_cast<Archivo *>(f);
  if (a->huecoLargo > 0 && n > a->hueco)
    n = std::max<sqlite3_int64>(a->hueco, n - a->huecoLargo);
  return real(f)->pMethods->xTruncate(real(f), n);
}
int sincronizar(sqlite3_file *f, int flags) {
  return real(f)->pMethods->xSync(real(f), flags);
}
int tamano(sqlite3_file *f, sqlite3_int64 *n) {
  Archivo *a = reinterpret_cast<Archivo *>(f);
  const int rc = real(f)->pMethods->xFileSize(real(f), n);
  if (rc == SQLITE_OK && a->huecoLargo > 0 && *n >= a->hueco)
    *n += a->huecoLargo;
  return rc;
}
int bloquear(sqlite3_file *f, int n) {
  return real(f)->pMethods->xLock(real(f), n);
}
int desbloquear(sqlite3_file *f, int n) {
  return real(f)->pMethods->xUnlock(real(f), n);
}
int reservado(sqlite3_file *f, int *r) {
  return real(f)->pMethods->xCheckReservedLock(real(f), r);
}
int control(sqlite3_file *f, int op, void *arg) {
  if (op != kFirmas)
    return real(f)->pMethods->xFileControl(real(f), op, arg);
  Archivo *a = reinterpret_cast<Archivo *>(f);
  const QByteArray clave = arg ? QByteArray::fromHex(*static_cast<const QByteArray *>(arg)) : "";
  a->firmas = clave.size() == int(sizeof a->clave);
  a->hayHash = false;
  if (!a->firmas)
    return SQLITE_OK;
  std::memcpy(a->clave, clave.constData(), sizeof a->clave);
  unsigned char sal[16];
  if (a->real->pMethods->xRead(a->real, sal, int(sizeof sal), 0) == SQLITE_OK)
    seguirSal(a, sal);
  return SQLITE_OK;
}
int sector(sqlite3_file *f) {
  return real(f)->pMethods->xSectorSize(real(f));
}
int caracteristicas(sqlite3_file *f) {
  return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int shmMap(sqlite3_file *f, int i, int n, int e, void volatile **p) {
  const sqlite3_io_methods *m = real(f)->pMethods;
  return m->iVersion >= 2 && m->xShmMap ? m->xShmMap(real(f), i, n, e, p) : SQLITE_IOERR;
}
int shmLock(sqlite3_file *f, int o, int n, int fl) {
  const sqlite3_io_methods *m = real(f)->pMethods;
  return m->iVersion >= 2 && m->xShmLock ? m->xShmLock(real(f), o, n, fl) : SQLITE_IOERR;
}
void shmBarrier(sqlite3_file *f) {
  const sqlite3_io_methods *m = real(f)->pMethods;
  if (m->iVersion >= 2 && m->xShmBarrier)
    m->xShmBarrier(real(f));
}
int shmUnmap(sqlite3_file *f, int borrar) {
  const sqlite3_io_methods *m = real(f)->pMethods;
  return m->iVersion >= 2 && m->xShmUnmap ? m->xShmUnmap(real(f), borrar) : SQLITE_OK;
}
// No page is handed out mapped: every one goes through leer.
int fetch(sqlite3_file *, sqlite3_int64, int, void **p) {
  *p = nullptr;
  return SQLITE_OK;
}
int unfetch(sqlite3_file *, sqlite3_int64, void *) {
  return SQLITE_OK;
}

const sqlite3_io_methods kMetodos = {
    3,        cerrar,      leer,      escribir, truncar, sincronizar,     tamano,
    bloquear, desbloquear, reservado, control,  sector,  caracteristicas, shmMap,
    shmLock,  shmBarrier,  shmUnmap,  fetch,    unfetch};

int abrir(sqlite3_vfs *, const char *nombre, sqlite3_file *f, int flags, int *salida) {
  Archivo *a = reinterpret_cast<Archivo *>(f);
  a->base.pMethods = nullptr;
  sqlite3_vfs *d = debajo();
  a->real = static_cast<sqlite3_file *>(sqlite3_malloc(d->szOsFile));
  if (!a->real)
    return SQLITE_NOMEM;
  std::fill_n(reinterpret_cast<char *>(a->real), d->szOsFile, 0);
  const int rc = d->xOpen(d, nombre, a->real, flags, salida);
  if (rc != SQLITE_OK) {
    if (a->real->pMethods)
      a->real->pMethods->xClose(a->real);
    sqlite3_free(a->real);
    a->real = nullptr;
    return rc;
  }
  a->datos = (flags & SQLITE_OPEN_MAIN_DB) != 0;
  a->firmas = false;
  a->hayHash = false;
  a->hueco = a->huecoLargo = 0;
  if (const std::optional<Tramo> t =
          a->datos && nombre ? huecoDe(QString::fromUtf8(nombre)) : std::nullopt) {
    a->hueco = t->desde;
    a->huecoLargo = t->hasta - t->desde;
  }
  a->base.pMethods = &kMetodos;
  return SQLITE_OK;
}

int borrar(sqlite3_vfs *, const char *n, int sync) {
  return debajo()->xDelete(debajo(), n, sync);
}
int acceso(sqlite3_vfs *, const char *n, int fl, int *r) {
  return debajo()->xAccess(debajo(), n, fl, r);
}
int rutaEntera(sqlite3_vfs *, const char *n, int largo, char *r) {
  return debajo()->xFullPathname(debajo(), n, largo, r);
}
void *dlAbrir(sqlite3_vfs *, const char *n) {
  return debajo()->xDlOpen(debajo(), n);
}
void dlError(sqlite3_vfs *, int n, char *r) {
  debajo()->xDlError(debajo(), n, r);
}
void (*dlSimbolo(sqlite3_vfs *, void *p, const char *s))(void) {
  return debajo()->xDlSym(debajo(), p, s);
}
void dlCerrar(sqlite3_vfs *, void *p) {
  debajo()->xDlClose(debajo(), p);
}
int azar(sqlite3_vfs *, int n, char *r) {
  return debajo()->xRandomness(debajo(), n, r);
}
int dormir(sqlite3_vfs *, int us) {
  return debajo()->xSleep(debajo(), us);
}
int hora(sqlite3_vfs *, double *t) {
  return debajo()->xCurrentTime(debajo(), t);
}
int ultimoError(sqlite3_vfs *, int n, char *r) {
  return debajo()->xGetLastError ? debajo()->xGetLastError(debajo(), n, r) : 0;
}
int hora64(sqlite3_vfs *, sqlite3_int64 *t) {
  sqlite3_vfs *d = debajo();
  if (d->iVersion >= 2 && d->xCurrentTimeInt64)
    return d->xCurrentTimeInt64(d, t);
  double dias = 0;
  const int rc = d->xCurrentTime(d, &dias);
  *t = sqlite3_int64(dias * 86400000.0);
  return rc;
}

// The holes of the stand-ins being read, by the stand-in's absolute path.
struct Huecos {
  std::mutex cerrojo;
  QHash<QString, Tramo> porRuta;
};
Huecos &huecos() {
  static Huecos h;
  return h;
}

QString absoluta(const QString &ruta) {
  return QDir::cleanPath(QFileInfo(ruta).absoluteFilePath());
}

} // namespace

Hueco::Hueco(const QString &ruta, qint64 desde, qint64 hasta, int tamano) {
  if (hasta <= desde || desde < 1 || tamano <= 0)
    return;
  ruta_ = absoluta(ruta);
  const std::lock_guard<std::mutex> l(huecos().cerrojo);
  huecos().porRuta.insert(ruta_, Tramo{desde * tamano, hasta * tamano});
}

Hueco::~Hueco() {
  if (ruta_.isEmpty())
    return;
  const std::lock_guard<std::mutex> l(huecos().cerrojo);
  huecos().porRuta.remove(ruta_);
}

Hueco::Hueco(const QString &ruta, const QString &de) {
  if (const std::optional<Tramo> t = huecoDe(de)) {
    ruta_ = absoluta(ruta);
    const std::lock_guard<std::mutex> l(huecos().cerrojo);
    huecos().porRuta.insert(ruta_, *t);
  }
}

std::optional<Tramo> huecoDe(const QString &ruta) {
  const std::lock_guard<std::mutex> l(huecos().cerrojo);
  const auto it = huecos().porRuta.constFind(absoluta(ruta));
  return it == huecos().porRuta.cend() ? std::nullopt : std::optional(*it);
}

bool firmar(unsigned char *pagina, int tamano, qint64 numero, const unsigned char (&firmas)[32]) {
  Firmas f;
  f.con(firmas);
  const bool ok = f.firmar(pagina, tamano, numero);
  f.olvidar();
  return ok;
}

bool claveDeFirmas(const QByteArray &clave, const QByteArray &sal, unsigned char (&firmas)[32]) {
  const QByteArray k = QByteArray::fromHex(clave), s = QByteArray::fromHex(sal);
  unsigned char kk[32], ss[16];
  if (k.size() != int(sizeof kk) || s.size() != int(sizeof ss))
    return false;
  std::memcpy(kk, k.constData(), sizeof kk);
  std::memcpy(ss, s.constData(), sizeof ss);
  const bool ok = derivar(kk, ss, firmas);
  OPENSSL_cleanse(kk, sizeof kk);
  return ok;
}

bool firmada(const unsigned char *pagina, int tamano, qint64 numero,
             const unsigned char (&firmas)[32]) {
  Firmas f;
  f.con(firmas);
  return f.firmada(pagina, tamano, numero);
}

void comprobarFirmas(sqlite3 *db, const char *esquema, const QByteArray &clave) {
  sqlite3_file_control(db, esquema, kFirmas, const_cast<QByteArray *>(&clave));
}

bool cortado(sqlite3 *db, const char *esquema) {
  const QByteArray pragma = QByteArray("PRAGMA ") + esquema + '.';
  const qint64 pagina = entero(db, QByteArray(pragma + "page_size").constData());
  if (pagina <= 0)
    return false;
  sqlite3_stmt *st = nullptr;
  const QByteArray cuenta = pragma + "page_count";
  qint64 paginas = -1;
  sqlite3_int64 bytes = -1;
  // The size is asked while the count's statement holds the file's read
  // lock: no other desk's write comes in between.
  if (sqlite3_prepare_v2(db, cuenta.constData(), -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
    paginas = sqlite3_column_int64(st, 0);
    sqlite3_file *f = nullptr;
    if (sqlite3_file_control(db, esquema, SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f ||
        !f->pMethods || f->pMethods->xFileSize(f, &bytes) != SQLITE_OK)
      bytes = -1;
  }
  sqlite3_finalize(st);
  return paginas >= 0 && bytes >= 0 && (bytes % pagina != 0 || bytes < paginas * pagina);
}

const char *sinCeros() {
  static std::once_flag una;
  static sqlite3_vfs vfs{};
  static bool registrada = false;
  std::call_once(una, [] {
    sqlite3_vfs *d = sqlite3_vfs_find(nullptr);
    if (!d)
      return;
    vfs.iVersion = 2;
    vfs.szOsFile = int(sizeof(Archivo));
    vfs.mxPathname = d->mxPathname;
    vfs.zName = kNombre;
    vfs.xOpen = abrir;
    vfs.xDelete = borrar;
    vfs.xAccess = acceso;
    vfs.xFullPathname = rutaEntera;
    vfs.xDlOpen = dlAbrir;
    vfs.xDlError = dlError;
    vfs.xDlSym = dlSimbolo;
    vfs.xDlClose = dlCerrar;
    vfs.xRandomness = azar;
    vfs.xSleep = dormir;
    vfs.xCurrentTime = hora;
    vfs.xGetLastError = ultimoError;
    vfs.xCurrentTimeInt64 = hora64;
    registrada = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
  });
  // Without it the engine's own layer reads as it always did.
  return registrada ? kNombre : nullptr;
}

} // namespace db::interno
