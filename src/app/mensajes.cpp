#include "app/mensajes.h"

#include <QResource>
#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

Mensajes Mensajes::integrada() {
  const QResource r(QStringLiteral(":/norvi32/mensajes.tsv"));
  if (!r.isValid())
    throw std::runtime_error("Falta la tabla de mensajes del programa");
  // Stored unpacked (see src/app/CMakeLists.txt), its bytes stay where the
  // program's image holds them, for as long as the program runs.
  if (r.compressionAlgorithm() == QResource::NoCompression)
    return leer(QByteArray::fromRawData(reinterpret_cast<const char *>(r.data()), r.size()));
  return leer(r.uncompressedData());
}

Mensajes Mensajes::desdeTexto(const QByteArray &utf8) {
  // A copy of its own: the bytes given may be another's buffer, and the rows
  // point into them for as long as the table lives.
  return leer(QByteArray(utf8.constData(), utf8.size()));
}

namespace {

// The number that begins a row. Plain digits are read here, with no string
// made for them; anything else is read as a string's number always was.
bool leerNumero(const char *p, qsizetype largo, int &n) {
  if (largo > 0 && largo <= 9 &&
      std::all_of(p, p + largo, [](char c) { return c >= '0' && c <= '9'; })) {
    n = 0;
    for (qsizetype i = 0; i < largo; ++i)
      n = n * 10 + (p[i] - '0');
    return true;
  }
  bool ok = false;
  n = QString::fromUtf8(p, largo).toInt(&ok);
  return ok;
}

} // namespace

Mensajes Mensajes::leer(QByteArray utf8) {
  if (utf8.size() > std::numeric_limits<qint32>::max())
    throw std::runtime_error("La tabla de mensajes es demasiado grande");
  const char *const base = utf8.constData();
  const qsizetype total = utf8.size();
  Mensajes m;
  m.filas_.reserve(utf8.count('\n'));
  int linea = 0;
  for (qsizetype ini = 0; ini <= total;) {
    const auto *nl = ini < total
                         ? static_cast<const char *>(std::memchr(base + ini, '\n', total - ini))
                         : nullptr;
    const qsizetype desde = ini;
    qsizetype fin = nl ? nl - base : total;
    ini = fin + 1;
    if (++linea == 1)
      continue; // the first line names the columns
    if (fin > desde && base[fin - 1] == '\r')
      --fin;
    if (fin == desde)
      continue;
    // Blanks at either end belong to the texts: split on tabs only. Fields
    // past the fourth are not read; missing ones are null texts.
    std::array<Trozo, 4> c;
    c.fill({0, -1});
    int k = 0;
    for (qsizetype p = desde;;) {
      const auto *tab =
          p < fin ? static_cast<const char *>(std::memchr(base + p, '\t', fin - p)) : nullptr;
      const qsizetype e = tab ? tab - base : fin;
      c[k++] = {qint32(p), qint32(e - p)};
      if (!tab || k == 4)
        break;
      p = e + 1;
    }
    Fila f;
    if (!leerNumero(base + c[0].desde, c[0].largo, f.n))
      throw std::runtime_error(
          QStringLiteral("Línea %1 de la tabla de mensajes sin número").arg(linea).toStdString());
    f.textos = {c[1], c[2], c[3]};
    m.filas_.append(f);
  }
  // The table comes in order; where it does not, a number given twice keeps
  // its later row.
  auto menor = [](const Fila &a, const Fila &b) { return a.n < b.n; };
  if (std::adjacent_find(m.filas_.cbegin(), m.filas_.cend(), [](const Fila &a, const Fila &b) {
        return a.n >= b.n;
      }) != m.filas_.cend()) {
    std::stable_sort(m.filas_.begin(), m.filas_.end(), menor);
    auto fuera = m.filas_.begin();
    for (auto it = m.filas_.begin(); it != m.filas_.end(); ++it)
      if (it + 1 == m.filas_.end() || (it + 1)->n != it->n)
        *fuera++ = *it;
    m.filas_.erase(fuera, m.filas_.end());
  }
  m.utf8_ = std::move(utf8);
  return m;
}

const Mensajes::Fila *Mensajes::buscar(int n) const {
  auto it = std::lower_bound(filas_.cbegin(), filas_.cend(), n,
                             [](const Fila &f, int v) { return f.n < v; });
  return it != filas_.cend() && it->n == n ? &*it : nullptr;
}

qint32 Mensajes::largo(const Fila &f, int idioma) {
  return idioma < 1 || idioma > 3 ? 0 : f.textos[idioma - 1].largo;
}

QString Mensajes::texto(int idioma, int n) const {
  if (idioma < 1 || idioma > 3)
    return {};
  const Fila *f = buscar(n);
  if (!f)
    return {};
  const Trozo t = f->textos[idioma - 1];
  return t.largo < 0 ? QString() : QString::fromUtf8(utf8_.constData() + t.desde, t.largo);
}

QString Mensajes::parte(int idioma, int n, int i) const {
  return parteMensaje(texto(idioma, n), i);
}

QList<int> Mensajes::numeros() const {
  QList<int> ns;
  ns.reserve(filas_.size());
  for (const Fila &f : filas_)
    ns << f.n;
  return ns;
}

QList<int> Mensajes::faltantes(int idioma) const {
  // A text has bytes exactly when it has characters.
  QList<int> f;
  for (const Fila &fila : filas_)
    if (largo(fila, 1) > 0 && largo(fila, idioma) <= 0)
      f << fila.n;
  return f;
}
