// Each file's roots kept beside it. Small (a row a table or index), read at
// every start to tell whether they are still the file's, and written only
// when they are not.
#include "platform/archivo/archivo.h"
#include "platform/db/consulta.h"
#include "platform/db/mantenimiento.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

// What comes before the keyed hash of the rest: a file without it (an edited
// one, one of the earlier unsigned form) reads as none.
constexpr char kFirma[] = "raices hmac-sha256 ";
constexpr int kHash = 32;

QByteArray hmac(const QByteArray &clave, const QByteArray &texto) {
  unsigned char r[EVP_MAX_MD_SIZE];
  unsigned int largo = 0;
  if (!HMAC(EVP_sha256(), clave.constData(), int(clave.size()),
            reinterpret_cast<const unsigned char *>(texto.constData()), size_t(texto.size()), r,
            &largo) ||
      largo != kHash)
    return {};
  return QByteArray(reinterpret_cast<const char *>(r), int(largo));
}

// The key of the hash, derived from the file's own key (64 hex digits) for
// this use alone: the side file says nothing of the key itself, and one made
// under another installation's key, or by hand, never matches. None for a key
// that is not one of ours: no side file is then written or believed.
QByteArray claveDeRaices(const QByteArray &clave) {
  const QByteArray bruta = QByteArray::fromHex(clave);
  if (clave.size() != 2 * kHash || bruta.size() != kHash || bruta.toHex() != clave.toLower())
    return {};
  return hmac(bruta, QByteArrayLiteral("Norvi32: raices de un archivo"));
}

// Whether `texto` (the side file as read) is a list signed under `clave`;
// its list in `cuerpo`.
bool firmado(const QByteArray &texto, const QByteArray &clave, QByteArray &cuerpo) {
  const QByteArray k = claveDeRaices(clave);
  const int salto = int(texto.indexOf('\n'));
  if (k.isEmpty() || !texto.startsWith(kFirma) || salto != int(sizeof kFirma - 1) + 2 * kHash)
    return false;
  const QByteArray dicha = QByteArray::fromHex(texto.mid(sizeof kFirma - 1, 2 * kHash));
  cuerpo = texto.mid(salto + 1);
  const QByteArray hecha = hmac(k, cuerpo);
  return dicha.size() == kHash && hecha.size() == kHash &&
         CRYPTO_memcmp(dicha.constData(), hecha.constData(), kHash) == 0;
}

// Far larger than any file of ours needs.
constexpr qint64 kMayor = 1 << 20;

// The text of `ruta` where it is a regular file of at most kMayor bytes.
// What its name leads to is asked of the open file, not of the name: a side
// file that is a link to /dev/zero was read until the memory ran out, and a
// pipe would hold the start waiting at its open. Never more than one byte
// past the bound is read, whatever the file says of its size.
std::optional<QByteArray> leerAcotado(const QString &ruta) {
  const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return std::nullopt;
  struct Cerrar {
    int fd;
    ~Cerrar() { ::close(fd); }
  } cerrar{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMayor)
    return std::nullopt;
  QByteArray r(kMayor + 1, Qt::Uninitialized);
  qint64 leidos = 0;
  while (leidos < r.size()) {
    const ssize_t n = ::read(fd, r.data() + leidos, size_t(r.size() - leidos));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return std::nullopt;
    if (n == 0)
      break;
    leidos += n;
  }
  if (leidos > kMayor)
    return std::nullopt;
  r.truncate(leidos);
  return r;
}

} // namespace

QString archivoDeRaices(const QString &archivo) {
  return archivo + QStringLiteral("-raices");
}

QList<Raices> leerRaices(const QString &archivo, const QByteArray &clave) {
  const std::optional<QByteArray> texto = leerAcotado(archivoDeRaices(archivo));
  QByteArray cuerpo;
  if (!texto || !firmado(*texto, clave, cuerpo))
    return {};
  const QJsonDocument doc = QJsonDocument::fromJson(cuerpo);
  QList<Raices> r;
  for (const QJsonValue &j : doc.object().value(QStringLiteral("juegos")).toArray()) {
    const QJsonObject o = j.toObject();
    Raices juego;
    juego.esquema = o.value(QStringLiteral("esquema")).toInteger(-1);
    juego.paginas = o.value(QStringLiteral("paginas")).toInteger(-1);
    bool valido = juego.esquema >= 0 && juego.paginas >= 0;
    for (const QJsonValue &v : o.value(QStringLiteral("objetos")).toArray()) {
      const QJsonArray a = v.toArray();
      const Raices::Objeto obj{a.at(0).toString(), a.at(1).toString(), a.at(2).toString(),
                               a.at(3).toInteger(0)};
      // A row that says no kind, no name or no page is no root.
      if (a.size() != 4 || obj.tipo.isEmpty() || obj.nombre.isEmpty() || obj.raiz < 0) {
        valido = false;
        break;
      }
      juego.objetos << obj;
    }
    if (valido)
      r << juego;
  }
  return r;
}

bool escribirRaices(const QString &archivo, const QByteArray &clave, const QList<Raices> &juegos) {
  const QByteArray k = claveDeRaices(clave);
  if (k.isEmpty())
    return false;
  QJsonArray lista;
  for (const Raices &juego : juegos) {
    QJsonArray objetos;
    for (const Raices::Objeto &o : juego.objetos)
      objetos.append(QJsonArray{o.tipo, o.nombre, o.tabla, o.raiz});
    lista.append(QJsonObject{{QStringLiteral("esquema"), juego.esquema},
                             {QStringLiteral("paginas"), juego.paginas},
                             {QStringLiteral("objetos"), objetos}});
  }
  const QByteArray cuerpo = QJsonDocument(QJsonObject{{QStringLiteral("juegos"), lista}}).toJson();
  const QByteArray hash = hmac(k, cuerpo);
  if (hash.isEmpty())
    return false;
  try {
    archivo::escribir(archivoDeRaices(archivo), kFirma + hash.toHex() + '\n' + cuerpo);
    return true;
  } catch (const archivo::Error &) {
    return false;
  }
}

Raices raicesDe(Conexion &c, const QString &esquema) {
  Raices r;
  r.esquema = c.escalar(QStringLiteral("PRAGMA %1.schema_version").arg(esquema)).toLongLong();
  r.paginas = c.escalar(QStringLiteral("PRAGMA %1.page_count").arg(esquema)).toLongLong();
  for (Consulta q = c.consulta(
           QStringLiteral("SELECT type, name, tbl_name, rootpage FROM %1.sqlite_master ORDER BY "
                          "rowid")
               .arg(esquema));
       !q.Eof(); q.MoveNext())
    r.objetos << Raices::Objeto{q.campo(0).toString(), q.campo(1).toString(), q.campo(2).toString(),
                                q.campo(3).toLongLong()};
  return r;
}

void guardarRaices(Conexion &c, const QString &esquema, const QString &archivo,
                   const QByteArray &clave) {
  try {
    const Raices ahora = raicesDe(c, esquema);
    // The whole set is compared, not only the schema number: a file put back
    // from a copy may carry the same number with other roots. A side file
    // that is not the installation's own reads as none, and is replaced.
    if (leerRaices(archivo, clave) != QList<Raices>{ahora})
      escribirRaices(archivo, clave, {ahora});
  } catch (const Error &) {
  }
}

} // namespace db
