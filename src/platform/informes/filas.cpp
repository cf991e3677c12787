#include "platform/informes/filas.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstring>

namespace informes {

namespace {

using Clase = db::Consulta::Clase;

// A few hundred rows a block: what a block leaves unused at its end is a
// fraction of a row each.
constexpr size_t kBloque = size_t(64) << 10;

size_t bytesLongitud(size_t n) {
  size_t b = 1;
  for (; n >= 0x80; n >>= 7)
    ++b;
  return b;
}

char *ponerLongitud(char *p, size_t n) {
  for (; n >= 0x80; n >>= 7)
    *p++ = char(0x80 | (n & 0x7f));
  *p++ = char(n);
  return p;
}

const char *leerLongitud(const char *p, size_t &n) {
  n = 0;
  for (int desplazamiento = 0;; desplazamiento += 7) {
    const auto b = static_cast<unsigned char>(*p++);
    n |= size_t(b & 0x7f) << desplazamiento;
    if (!(b & 0x80))
      return p;
  }
}

// A value read in place: its class, and its payload after the class.
struct Valor {
  Clase clase;
  const char *datos;
  size_t bytes; // of a text or a blob
};

Valor leer(const char *p) {
  Valor v{Clase(static_cast<unsigned char>(*p)), p + 1, 0};
  if (v.clase == Clase::Texto || v.clase == Clase::Blob)
    v.datos = leerLongitud(v.datos, v.bytes);
  return v;
}

const char *despues(const Valor &v) {
  switch (v.clase) {
  case Clase::Entero:
  case Clase::Real:
    return v.datos + 8;
  case Clase::Texto:
  case Clase::Blob:
    return v.datos + v.bytes;
  case Clase::Nulo:
    break;
  }
  return v.datos;
}

} // namespace

Filas::Filas(int columnas) : columnas_(std::max(1, columnas)), clases_(size_t(columnas_)) {}

char *Filas::reservar(size_t bytes) {
  if (capacidad_ - usados_ < bytes) {
    // A row longer than a block (a long summary) has a block of its own.
    capacidad_ = std::max(kBloque, bytes);
    // Not zeroed: every byte a row takes is written by anadir().
    bloques_.push_back(std::make_unique_for_overwrite<char[]>(capacidad_));
    usados_ = 0;
  }
  char *p = bloques_.back().get() + usados_;
  usados_ += bytes;
  return p;
}

void Filas::anadir(const db::Consulta &q) {
  // Each class read once, before any value: reading a blob as text makes the
  // engine call it a text from then on.
  size_t bytes = 0;
  for (int i = 0; i < columnas_; ++i) {
    const Clase c = clases_[size_t(i)] = q.clase(i);
    if (c == Clase::Entero || c == Clase::Real) {
      bytes += 1 + 8;
    } else if (c == Clase::Texto || c == Clase::Blob) {
      const size_t n = q.texto(i).size();
      bytes += 1 + bytesLongitud(n) + n;
    } else {
      bytes += 1;
    }
  }
  char *p = reservar(bytes);
  filas_.push_back(p);
  for (int i = 0; i < columnas_; ++i) {
    const Clase c = clases_[size_t(i)];
    *p++ = char(c);
    switch (c) {
    case Clase::Entero: {
      const qint64 e = q.entero(i);
      std::memcpy(p, &e, 8);
      p += 8;
      break;
    }
    case Clase::Real: {
      const double r = q.real(i);
      std::memcpy(p, &r, 8);
      p += 8;
      break;
    }
    case Clase::Texto:
    case Clase::Blob: {
      const std::string_view t = q.texto(i);
      p = ponerLongitud(p, t.size());
      if (!t.empty())
        std::memcpy(p, t.data(), t.size());
      p += t.size();
      break;
    }
    case Clase::Nulo:
      break;
    }
  }
}

const char *Filas::buscar(qsizetype fila, int columna) const {
  Q_ASSERT(fila >= 0 && fila < size() && columna >= 0 && columna < columnas_);
  const char *p = filas_[size_t(fila)];
  for (int i = 0; i < columna; ++i)
    p = despues(leer(p));
  return p;
}

namespace {

// The variant db::Consulta::campo gives for the value.
QVariant variante(const Valor &v) {
  switch (v.clase) {
  case Clase::Entero: {
    qint64 e;
    std::memcpy(&e, v.datos, 8);
    return QVariant(qlonglong(e));
  }
  case Clase::Real: {
    double r;
    std::memcpy(&r, v.datos, 8);
    return QVariant(r);
  }
  case Clase::Texto:
    return QVariant(QString::fromUtf8(v.datos, qsizetype(v.bytes)));
  case Clase::Blob: // the engine gives an empty blob as no bytes at all
    return QVariant(v.bytes ? QByteArray(v.datos, qsizetype(v.bytes)) : QByteArray());
  case Clase::Nulo:
    break;
  }
  return QVariant();
}

} // namespace

QVariant Filas::valor(qsizetype fila, int columna) const {
  return variante(leer(buscar(fila, columna)));
}

QVariantList Filas::fila(qsizetype fila) const {
  // One walk along the row: each value starts where the one before ends.
  QVariantList f;
  f.reserve(columnas_);
  const char *p = buscar(fila, 0);
  for (int i = 0; i < columnas_; ++i) {
    const Valor v = leer(p);
    f.append(variante(v));
    p = despues(v);
  }
  return f;
}

std::optional<std::string_view> Filas::texto(qsizetype fila, int columna) const {
  const Valor v = leer(buscar(fila, columna));
  if (v.clase != Clase::Texto)
    return std::nullopt;
  return std::string_view(v.datos, v.bytes);
}

} // namespace informes
