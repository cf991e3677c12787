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

// How much of a cell's content `tamano` bytes long the engine keeps on a page
// whose usable part is `fin` bytes, where a cell of its tree holds at most
// `maximo` on it: the rest goes on over a chain of pages, each naming the next.
qint64 enLaPagina(qint64 tamano, qint64 maximo, int fin) {
  if (tamano <= maximo)
    return tamano;
  const qint64 minimo = (qint64(fin) - 12) * 32 / 255 - 23,
               local = minimo + (tamano - minimo) % (fin - 4);
  return local > maximo ? minimo : local;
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
    // The part of a row's record kept on the page: a table's leaf keeps all
    // but 35 bytes of the page.
    const qint64 local = enLaPagina(tamano, fin - 35, fin);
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

// The values of the record `r` (a row's or an index entry's), as the engine
// gives them; nothing where its header or its values do not take it exactly,
// or a type is one the engine never writes. Texts are UTF-8, the engine's
// own encoding, in which the program creates its files.
std::optional<QVariantList> registro(const QByteArray &r) {
  const auto *p = reinterpret_cast<const unsigned char *>(r.constData());
  const unsigned char *fin = p + r.size();
  qint64 cabecera = 0;
  if (!varint(p, fin, cabecera) || cabecera < 1 || cabecera > r.size())
    return std::nullopt;
  const unsigned char *finCabecera = p + cabecera, *valor = finCabecera;
  QVariantList v;
  for (const unsigned char *q = p + largo(p); q < finCabecera; q += largo(q)) {
    qint64 tipo = 0;
    if (!varint(q, finCabecera, tipo) || tipo < 0)
      return std::nullopt;
    static constexpr int kBytes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    const qint64 n = tipo < 10 ? kBytes[tipo] : tipo >= 12 ? (tipo - 12) / 2 : -1;
    if (n < 0 || n > fin - valor)
      return std::nullopt;
    if (tipo == 0) {
      v << QVariant();
    } else if (tipo <= 6) {
      quint64 x = valor[0] & 0x80 ? ~quint64(0) : 0;
      for (qint64 i = 0; i < n; ++i)
        x = x << 8 | valor[i];
      v << QVariant(qlonglong(x));
    } else if (tipo == 7) {
      quint64 x = 0;
      for (int i = 0; i < 8; ++i)
        x = x << 8 | valor[i];
      double d = 0;
      std::memcpy(&d, &x, sizeof d);
      v << QVariant(d);
    } else if (tipo <= 9) {
      v << QVariant(qlonglong(tipo - 8));
    } else if (tipo % 2 == 0) {
      v << QVariant(QByteArray(reinterpret_cast<const char *>(valor), qsizetype(n)));
    } else {
      v << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(valor), qsizetype(n)));
    }
    valor += n;
  }
  if (valor != fin)
    return std::nullopt;
  return v;
}

// The page a cell's value goes on to, where it is too long for the page
// (0 where it is not, or the cell does not read): `p` is the cell's value
// length, then the value, whose part kept on a page of `util` bytes the
// engine lays out by the page's kind (`tabla`: a table's leaf).
qint64 desborde(const unsigned char *p, const unsigned char *fin, int util, bool tabla,
                bool rowid) {
  qint64 tamano = 0, id = 0;
  if (!varint(p, fin, tamano))
    return 0;
  p += largo(p);
  if (rowid) {
    if (!varint(p, fin, id))
      return 0;
    p += largo(p);
  }
  const qint64 maximo = tabla ? util - 35 : (qint64(util) - 12) * 64 / 255 - 23;
  if (tamano <= maximo)
    return 0;
  const qint64 local = enLaPagina(tamano, maximo, util);
  return p + local + 4 <= fin ? be32(p + local) : 0;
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
  interno::Tramo hueco; // a stand-in's (interno::Hueco), in pages
  ~Estado() {
    OPENSSL_cleanse(clave, sizeof clave);
    OPENSSL_cleanse(firmas, sizeof firmas);
    if (!texto.isEmpty())
      OPENSSL_cleanse(texto.data(), size_t(texto.size()));
    EVP_CIPHER_CTX_free(cifrado);
  }
};

Lector::Lector(const QString &ruta, const QByteArray &clave, int tamano, const QByteArray &sal)
    : e_(std::make_unique<Estado>()) {
  Estado &e = *e_;
  e.tamano = tamano;
  e.archivo.setFileName(ruta);
  const QByteArray k = QByteArray::fromHex(clave);
  if (tamano < 512 || tamano % 16 != 0 || k.size() != int(sizeof e.clave) ||
      !e.archivo.open(QIODevice::ReadOnly))
    return;
  std::memcpy(e.clave, k.constData(), sizeof e.clave);
  const QByteArray propia = e.archivo.read(kSal);
  const QByteArray suya = sal.isEmpty() ? propia : QByteArray::fromHex(sal);
  e.paginas = e.archivo.size() / tamano;
  if (const std::optional<interno::Tramo> h = interno::huecoDe(ruta);
      h && e.paginas >= h->desde / tamano) {
    e.hueco = {h->desde / tamano, h->hasta / tamano};
    e.paginas += e.hueco.hasta - e.hueco.desde;
  }
  e.cifrado = EVP_CIPHER_CTX_new();
  e.pagina.resize(tamano);
  e.texto.resize(tamano);
  e.abierto =
      e.cifrado && suya.size() == kSal && interno::claveDeFirmas(clave, suya.toHex(), e.firmas);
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
  // A page of a stand-in's hole stands nowhere: damage, as the engine reads it.
  const bool pasado = e.hueco.hasta > e.hueco.desde && numero > e.hueco.desde;
  if (pasado && numero <= e.hueco.hasta)
    return nullptr;
  const qint64 donde = pasado ? numero - (e.hueco.hasta - e.hueco.desde) : numero;
  if (!e.abierto || numero < 1 || numero > e.paginas || !e.archivo.seek((donde - 1) * e.tamano) ||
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

std::optional<QList<QVariantList>> Lector::entradas(qint64 raiz) {
  const int fin = e_->tamano - kReserva;
  // An index's page keeps at most a quarter of itself of each entry, so that
  // it holds four at least.
  const qint64 maximo = (qint64(fin) - 12) * 64 / 255 - 23;
  QList<QVariantList> r;
  QSet<qint64> vistas;
  int hondo = -1; // the leaves'
  QList<std::pair<qint64, int>> pendientes{{raiz, 0}};
  while (!pendientes.isEmpty()) {
    const auto [p, nivel] = pendientes.takeLast();
    if (p < 2 || vistas.contains(p))
      return std::nullopt;
    vistas.insert(p);
    const unsigned char *t = descifrar(p);
    if (!t || (t[0] != 0x0A && t[0] != 0x02))
      return std::nullopt;
    const bool hoja = t[0] == 0x0A;
    const int cabecera = hoja ? 8 : 12;
    const quint32 celdas = be16(t + 3);
    if (cabecera + 2 * qint64(celdas) > fin || (hoja && hondo >= 0 && hondo != nivel))
      return std::nullopt;
    if (hoja)
      hondo = nivel;
    else
      pendientes << std::pair{qint64(be32(t + 8)), nivel + 1};
    // A long entry's pages are deciphered over this one's text.
    const QByteArray pagina(reinterpret_cast<const char *>(t), fin);
    const auto *u = reinterpret_cast<const unsigned char *>(pagina.constData());
    for (quint32 i = 0; i < celdas; ++i) {
      const quint32 celda = be16(u + cabecera + 2 * i);
      if (celda < cabecera + 2 * celdas || celda >= quint32(fin))
        return std::nullopt;
      const unsigned char *c = u + celda, *hasta = u + fin;
      if (!hoja) {
        if (hasta - c < 4)
          return std::nullopt;
        pendientes << std::pair{qint64(be32(c)), nivel + 1};
        c += 4;
      }
      qint64 tamano = 0;
      if (!varint(c, hasta, tamano) || tamano < 1 || tamano > e_->paginas * fin)
        return std::nullopt;
      c += largo(c);
      const qint64 local = enLaPagina(tamano, maximo, fin);
      if (hasta - c < local + (local < tamano ? 4 : 0))
        return std::nullopt;
      QByteArray carga(reinterpret_cast<const char *>(c), qsizetype(local));
      if (local < tamano) {
        qint64 siguiente = be32(c + local);
        while (carga.size() < tamano) {
          if (siguiente < 2 || vistas.contains(siguiente))
            return std::nullopt;
          vistas.insert(siguiente);
          const unsigned char *o = descifrar(siguiente);
          if (!o)
            return std::nullopt;
          carga.append(reinterpret_cast<const char *>(o + 4),
                       qsizetype(std::min<qint64>(fin - 4, tamano - carga.size())));
          siguiente = be32(o);
        }
        if (siguiente != 0)
          return std::nullopt;
      }
      std::optional<QVariantList> valores = registro(carga);
      if (!valores || valores->size() < 2 || valores->last().typeId() != QMetaType::LongLong)
        return std::nullopt;
      r << std::move(*valores);
    }
  }
  return r;
}

QList<qint64> Lector::nombradas(qint64 numero) {
  const unsigned char *t = descifrar(numero);
  QList<qint64> r;
  if (!t)
    return r;
  const int fin = e_->tamano - kReserva, h = numero == 1 ? 100 : 0;
  const quint8 clase = t[h];
  if (clase != 0x0D && clase != 0x0A && clase != 0x05 && clase != 0x02) {
    // A page of a long value, or of the free list, begins with the next one.
    if (numero > 1 && be32(t) > 0)
      r << be32(t);
    return r;
  }
  const bool interior = clase == 0x05 || clase == 0x02;
  const int cabecera = h + (interior ? 12 : 8);
  const quint32 celdas = be16(t + h + 3);
  if (cabecera + 2 * qint64(celdas) > fin)
    return r;
  if (interior)
    r << be32(t + h + 8);
  for (quint32 i = 0; i < celdas; ++i) {
    const quint32 celda = be16(t + cabecera + 2 * i);
    if (celda < quint32(cabecera) || celda + (interior ? 4 : 1) > quint32(fin))
      continue;
    if (interior)
      r << be32(t + celda);
    // A table's inner page holds keys alone; every other cell a value.
    if (clase != 0x05)
      if (const qint64 d =
              desborde(t + celda + (interior ? 4 : 0), t + fin, fin, clase == 0x0D, clase == 0x0D))
        r << d;
  }
  return r;
}

bool contarPaginas(QByteArray &primera, const QByteArray &clave, qint64 cuenta) {
  const int tamano = int(primera.size()), fin = tamano - kReserva;
  const QByteArray k = QByteArray::fromHex(clave);
  unsigned char firmas[32];
  if (tamano < 512 || tamano % 16 != 0 || k.size() != 32 || cuenta < 1 || cuenta > 0xffffffffLL ||
      !interno::claveDeFirmas(clave, primera.left(kSal).toHex(), firmas))
    return false;
  auto *p = reinterpret_cast<unsigned char *>(primera.data());
  const auto *llave = reinterpret_cast<const unsigned char *>(k.constData());
  QByteArray texto(tamano, '\0');
  auto *t = reinterpret_cast<unsigned char *>(texto.data());
  EVP_CIPHER_CTX *cifrado = EVP_CIPHER_CTX_new();
  int n = 0, m = 0;
  // Deciphered, its count set, and ciphered again under its own vector.
  bool ok = cifrado && interno::firmada(p + kSal, tamano - kSal, 1, firmas) &&
            EVP_DecryptInit_ex(cifrado, EVP_aes_256_cbc(), nullptr, llave, p + fin) == 1 &&
            EVP_CIPHER_CTX_set_padding(cifrado, 0) == 1 &&
            EVP_DecryptUpdate(cifrado, t + kSal, &n, p + kSal, fin - kSal) == 1 &&
            EVP_DecryptFinal_ex(cifrado, t + kSal + n, &m) == 1 && n + m == fin - kSal;
  if (ok) {
    for (int i = 0; i < 4; ++i)
      t[28 + i] = quint8(quint64(cuenta) >> (24 - 8 * i));
    ok = EVP_EncryptInit_ex(cifrado, EVP_aes_256_cbc(), nullptr, llave, p + fin) == 1 &&
         EVP_CIPHER_CTX_set_padding(cifrado, 0) == 1 &&
         EVP_EncryptUpdate(cifrado, p + kSal, &n, t + kSal, fin - kSal) == 1 &&
         EVP_EncryptFinal_ex(cifrado, p + kSal + n, &m) == 1 && n + m == fin - kSal &&
         interno::firmar(p + kSal, tamano - kSal, 1, firmas);
  }
  EVP_CIPHER_CTX_free(cifrado);
  OPENSSL_cleanse(t, size_t(tamano));
  OPENSSL_cleanse(firmas, sizeof firmas);
  return ok;
}

} // namespace db::paginas
