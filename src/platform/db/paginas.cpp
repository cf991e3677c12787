#include "platform/db/paginas.h"
#include "platform/db/interno.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace db::paginas {

namespace {

// Each page ends in the cipher's reserve: the vector of its text (16 bytes),
// then its keyed hash, the whole rounded up to the cipher's block. The first
// page begins with the salt, outside the text.
constexpr int kReserva = 48, kVector = 16, kSal = 16;

quint32 be16(const unsigned char *p) {
  return quint32(p[0]) << 8 | p[1];
}
quint32 be32(const unsigned char *p) {
  return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

// The engine's variable-length number at `p` (at most 9 bytes, the last one
// whole); false where it runs past `fin`.
bool varint(const unsigned char *p, const unsigned char *fin, qint64 &v) {
  quint64 r = 0;
  for (int i = 0; i < 9; ++i) {
    if (p + i >= fin)
      return false;
    if (i == 8) {
      r = r << 8 | p[i];
      break;
    }
    r = r << 7 | (p[i] & 0x7f);
    if (!(p[i] & 0x80))
      break;
  }
  v = qint64(r);
  return true;
}

// How many bytes the variable-length number at `p` takes.
int largo(const unsigned char *p) {
  int i = 0;
  while (i < 8 && (p[i] & 0x80))
    ++i;
  return i + 1;
}

// How many values each row of the table's leaf `t` (its header at `h`, its
// usable part `fin` bytes) holds, read from the header of each row's record:
// its length, then one type for each value. A row whose header is not
// wholly on the page (a value too long for it goes on to other pages), or
// any cell that does not fit, leaves the page's counts unread.
void valores(const unsigned char *t, int h, int fin, Pagina &r) {
  const quint32 celdas = be16(t + h + 3);
  if (celdas == 0 || h + 8 + 2 * qint64(celdas) > fin)
    return;
  // The part of a row's record kept on the page, as the engine lays it out.
  const qint64 maximo = fin - 35, minimo = (qint64(fin) - 12) * 32 / 255 - 23;
  int menos = std::numeric_limits<int>::max(), mas = -1;
  for (quint32 i = 0; i < celdas; ++i) {
    const quint32 celda = be16(t + h + 8 + 2 * i);
    const unsigned char *p = t + celda, *fin_ = t + fin;
    qint64 tamano = 0, rowid = 0, cabecera = 0;
    if (celda < quint32(h + 8) || celda >= quint32(fin) || !varint(p, fin_, tamano))
      return;
    p += largo(p);
    if (!varint(p, fin_, rowid))
      return;
    p += largo(p);
    qint64 local = tamano;
    if (tamano > maximo) {
      local = minimo + (tamano - minimo) % (fin - 4);
      if (local > maximo)
        local = minimo;
    }
    if (!varint(p, fin_, cabecera) || cabecera < 1 || cabecera > local || p + cabecera > fin_)
      return;
    int n = 0;
    for (const unsigned char *q = p + largo(p), *hasta = p + cabecera; q < hasta; q += largo(q)) {
      qint64 tipo = 0;
      if (!varint(q, hasta, tipo))
        return;
      ++n;
    }
    menos = std::min(menos, n);
    mas = std::max(mas, n);
  }
  r.menosValores = menos;
  r.masValores = mas;
}

} // namespace

struct Lector::Estado {
  QFile archivo;
  int tamano = 0;
  qint64 paginas = 0;
  bool abierto = false;
  unsigned char clave[32] = {};
  unsigned char firmas[32] = {};
  EVP_CIPHER_CTX *cifrado = nullptr;
  QByteArray pagina, texto;
  ~Estado() {
    OPENSSL_cleanse(clave, sizeof clave);
    OPENSSL_cleanse(firmas, sizeof firmas);
    if (!texto.isEmpty())
      OPENSSL_cleanse(texto.data(), size_t(texto.size()));
    EVP_CIPHER_CTX_free(cifrado);
  }
};

Lector::Lector(const QString &ruta, const QByteArray &clave, int tamano)
    : e_(std::make_unique<Estado>()) {
  Estado &e = *e_;
  e.tamano = tamano;
  e.archivo.setFileName(ruta);
  const QByteArray k = QByteArray::fromHex(clave);
  if (tamano < 512 || tamano % 16 != 0 || k.size() != int(sizeof e.clave) ||
      !e.archivo.open(QIODevice::ReadOnly))
    return;
  std::memcpy(e.clave, k.constData(), sizeof e.clave);
  const QByteArray sal = e.archivo.read(kSal);
  e.paginas = e.archivo.size() / tamano;
  e.cifrado = EVP_CIPHER_CTX_new();
  e.pagina.resize(tamano);
  e.texto.resize(tamano);
  e.abierto =
      e.cifrado && sal.size() == kSal && interno::claveDeFirmas(clave, sal.toHex(), e.firmas);
}

Lector::~Lector() = default;

bool Lector::abierto() const {
  return e_->abierto;
}

qint64 Lector::paginas() const {
  return e_->paginas;
}

const unsigned char *Lector::descifrar(qint64 numero) {
  Estado &e = *e_;
  if (!e.abierto || numero < 1 || numero > e.paginas || !e.archivo.seek((numero - 1) * e.tamano) ||
      e.archivo.read(e.pagina.data(), e.tamano) != e.tamano)
    return nullptr;
  auto *p = reinterpret_cast<unsigned char *>(e.pagina.data());
  auto *t = reinterpret_cast<unsigned char *>(e.texto.data());
  const int desde = numero == 1 ? kSal : 0, fin = e.tamano - kReserva;
  if (std::all_of(p, p + e.tamano, [](unsigned char c) { return c == 0; }) ||
      !interno::firmada(p + desde, e.tamano - desde, numero, e.firmas))
    return nullptr;
  int n = 0, m = 0;
  if (EVP_DecryptInit_ex(e.cifrado, EVP_aes_256_cbc(), nullptr, e.clave, p + fin) != 1 ||
      EVP_CIPHER_CTX_set_padding(e.cifrado, 0) != 1 ||
      EVP_DecryptUpdate(e.cifrado, t + desde, &n, p + desde, fin - desde) != 1 ||
      EVP_DecryptFinal_ex(e.cifrado, t + desde + n, &m) != 1 || n + m != fin - desde)
    return nullptr;
  return t;
}

QSet<qint64> Lector::libres(bool &entera) {
  entera = false;
  const unsigned char *t = descifrar(1);
  if (!t)
    return {};
  // The header gives the list's first page and how many pages it holds in
  // all; each of its pages gives the next, then how many it names, then
  // those (the free pages whose text is left as it was).
  qint64 siguiente = be32(t + 32);
  const qint64 total = be32(t + 36);
  const int fin = e_->tamano - kReserva;
  QSet<qint64> r;
  while (siguiente != 0) {
    if (siguiente < 2 || siguiente > e_->paginas || r.contains(siguiente) ||
        !(t = descifrar(siguiente)))
      return r;
    r.insert(siguiente);
    const qint64 hojas = be32(t + 4);
    if (8 + 4 * hojas > fin)
      return r;
    for (qint64 i = 0; i < hojas; ++i)
      r.insert(be32(t + 8 + 4 * i));
    siguiente = be32(t);
  }
  entera = r.size() == total;
  return r;
}

Pagina Lector::leer(qint64 numero) {
  Pagina r;
  const unsigned char *t = descifrar(numero);
  if (!t)
    return r;
  const int fin = e_->tamano - kReserva;
  // The tree's header follows the file's on the first page.
  const int h = numero == 1 ? 100 : 0;
  r.clase = Clase::Otra;
  switch (t[h]) {
  case 0x0D:
    r.clase = Clase::HojaTabla;
    if (const int celdas = int(be16(t + h + 3)); h + 8 + 2 * celdas <= fin)
      r.celdas = celdas;
    valores(t, h, fin, r);
    return r;
  case 0x0A:
    r.clase = Clase::HojaIndice;
    return r;
  case 0x05:
  case 0x02:
    break;
  default:
    return r;
  }
  // An inner page: each cell begins with the page below it, the last one
  // stands in the header. A page whose cells do not fit in it is no page of
  // a tree.
  const quint32 celdas = be16(t + h + 3);
  if (h + 12 + 2 * qint64(celdas) > fin)
    return r;
  const bool tabla = t[h] == 0x05;
  QList<qint64> hijas, claves;
  hijas.reserve(celdas + 1);
  for (quint32 i = 0; i < celdas; ++i) {
    const quint32 celda = be16(t + h + 12 + 2 * i);
    qint64 clave = 0;
    if (celda < quint32(h + 12) || celda + 4 > quint32(fin) ||
        (tabla && !varint(t + celda + 4, t + fin, clave)))
      return r;
    hijas << be32(t + celda);
    if (tabla)
      claves << clave;
  }
  hijas << be32(t + h + 8);
  for (qint64 hija : std::as_const(hijas))
    if (hija < 2 || hija > e_->paginas)
      return r;
  r.clase = tabla ? Clase::InteriorTabla : Clase::InteriorIndice;
  r.hijas = std::move(hijas);
  r.claves = std::move(claves);
  return r;
}

} // namespace db::paginas
