/*
 * Reads and writes the program's two settings files as comma-separated lines in CP1252: datos.rpt
 * with 25 items and Imprimir.rpt with 3. trocear splits the decoded text into items. leerDatos
 * assigns them to Ajustes fields in file order and reports what it found. escribirDatos joins the
 * fields back in that same order and saves them through guardar. cambiarDatos must take
 * CerrojoDatos, read the file as it is now, apply the change and write, in that order, so that one
 * copy does not overwrite what another copy saved.
 */
#include "app/ajustes.h"
#include "app/contrasenas.h"
#include "app/mensajes.h"
#include "platform/archivo/archivo.h"
#include "platform/texto/cp1252.h"

#include <QFile>
#include <QLockFile>
#include <cerrno>
#include <charconv>
#include <stdexcept>

Ajustes Ajustes::porDefecto(int idioma) {
  Ajustes a;
  a.EdadAdulto = 18;
  a.ClaveAcceso = QString();
  a.ClavePrestamo = "N";
  a.ClaveRenovacion = "N";
  a.DiasPrestamo = 15;
  a.MultaDiaria = 1;
  a.PeriodoSocio = "365";
  a.LibrosPrestan = 2;
  a.TejueloCentro = a.TejueloCDU = a.TejueloAutor = a.TejueloTitulo = a.TejueloRegistro = "S";
  a.TextoTejuelo = "Biblioteca";
  a.NombreCentro = "Biblioteca";
  a.Reservado1 = QString();
  a.Reservado2 = 0;
  // Any language outside 1-3 falls back to 1. For example, 5 gives 1.
  a.IdiomaInterfaz = (idioma >= 1 && idioma <= 3) ? idioma : 1;
  a.EsColegio = "S";
  a.MultaEnDinero = "N";
  a.HayDatosDemo = 'S';
  a.Moneda = "euros";
  a.ServidorSmtp = QString();
  a.NombreBibliotecario = "Nombre de usuario";
  a.EmailBibliotecario = QString();
  return a;
}

namespace archivos {

namespace {

struct Item {
  QString texto;
  bool entreComillas = false;
  bool sinCerrar = false; // a quote that runs to the end of the file
};

// Blank lines, trailing blanks and the end-of-file mark that editors add after
// the last item are no items.
QByteArray sinCola(QByteArray b) {
  // Strips spaces, tabs, CR, LF and 0x1A from the end only. For example, "1,2\r\n\r\n\x1a" becomes
  // "1,2".
  while (!b.isEmpty() && QByteArrayView(" \t\r\n\x1a").contains(b.back()))
    b.chop(1);
  return b;
}

// Items separated by commas or line ends; a quoted item runs to the next
// quote, an unquoted one to the next separator without its trailing blanks.
QList<Item> trocear(const QString &s) {
  QList<Item> items;
  int i = 0;
  const int n = s.size();
  auto esFinLinea = [](QChar c) { return c == '\r' || c == '\n'; };
  // Each pass yields one item. A blank line in the middle of the text still yields an empty item:
  // "a\n\nb" gives "a", "" and "b".
  while (i < n) {
    while (i < n && s[i] == ' ')
      ++i;
    Item it;
    if (i < n && s[i] == '"') {
      int fin = s.indexOf('"', i + 1);
      // An unclosed quote takes the rest of the text: `"abc` gives "abc" with sinCerrar set.
      if (fin < 0) {
        fin = n;
        it.sinCerrar = true;
      }
      it.texto = s.mid(i + 1, fin - i - 1);
      it.entreComillas = true;
      i = fin + 1;
      // Whatever follows the closing quote, up to the separator, is dropped: `"ab"cd,` gives "ab".
      while (i < n && s[i] != ',' && !esFinLinea(s[i]))
        ++i;
    } else {
      int j = i;
      while (j < n && s[j] != ',' && !esFinLinea(s[j]))
        ++j;
      QString t = s.mid(i, j - i);
      while (t.endsWith(' '))
        t.chop(1);
      it.texto = t;
      i = j;
    }
    items << it;
    if (i >= n)
      break;
    if (s[i] == ',') {
      ++i;
      // "1,2," gives three items. Without this step the loop would end after "2" and the empty
      // last item would be lost.
      if (i >= n)
        items << Item{}; // a trailing comma leaves one empty item
      continue;
    }
    // A line end: CR LF, LF or CR alone.
    if (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n')
      i += 2;
    else
      ++i;
  }
  return items;
}

// An empty item counts as 0. Text that is not an integer, or lies outside -32768..32767, fails and
// leaves v untouched. For example, "40000" fails.
bool entero16(const Item &it, int &v) {
  if (it.texto.isEmpty()) {
    v = 0;
    return true;
  }
  bool ok = false;
  int x = it.texto.toInt(&ok);
  if (!ok || x < -32768 || x > 32767)
    return false;
  v = x;
  return true;
}

template <typename T> bool real(const Item &it, T &v) {
  if (it.texto.isEmpty()) {
    v = 0;
    return true;
  }
  QByteArray b = it.texto.toLatin1();
  T x{};
  // from_chars must consume the whole text and uses "." regardless of locale. "1.5" reads, while
  // "1,5", "+1" and "1.5x" fail and leave v unchanged.
  auto r = std::from_chars(b.constData(), b.constData() + b.size(), x);
  if (r.ec != std::errc() || r.ptr != b.constData() + b.size())
    return false;
  v = x;
  return true;
}

template <typename T> QString numeroReal(T v) {
  char buf[64];
  // Plain decimal notation with "." whatever the locale; the shortest digits
  // that read back as the same value. A value too large or too small for that
  // in the buffer takes the exponent form (at most 24 characters), which the
  // reader takes as well.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  // Falls back to general format only if the fixed form does not fit in 64 characters.
  if (r.ec != std::errc())
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general);
  return QString::fromLatin1(buf, int(r.ptr - buf));
}

QString comillas(const QString &s) {
  // Cleaning first keeps a quote inside the text from closing the item early.
  return '"' + limpiarTexto(s) + '"';
}

// Item 21: HayDatosDemo, then what is still to finish. Anything else after
// the first character (an older file's "Si") is no mark: it is dropped.
Ajustes::Pendiente pendienteDe(const QString &item) {
  Ajustes::Pendiente p;
  // The first character is HayDatosDemo and the rest splits on ';'. "S;baja=2005-06-05;demo" gives
  // "", "baja=…" and "demo". "Si" gives only "i", which is not empty, so there is no mark. Unknown
  // parts and invalid dates are ignored.
  const QStringList partes = item.mid(1).split(QLatin1Char(';'));
  if (!partes.first().isEmpty())
    return p;
  for (const QString &parte : partes.mid(1)) {
    if (parte == QLatin1String("demo")) {
      p.demo = true;
    } else if (parte.startsWith(QLatin1String("baja="))) {
      const QDate d = QDate::fromString(parte.mid(5), Qt::ISODate);
      if (d.isValid())
        p.baja = d;
    }
  }
  return p;
}

QString item21(const Ajustes &a) {
  // Writes baja before demo. pendienteDe accepts either order.
  QString t(a.HayDatosDemo);
  if (a.pendiente.baja)
    t += QStringLiteral(";baja=") + a.pendiente.baja->toString(Qt::ISODate);
  if (a.pendiente.demo)
    t += QStringLiteral(";demo");
  return t;
}

enum class Acceso { Todos, SoloPropietario };

void guardar(const QString &ruta, const QByteArray &contenido, Acceso acceso = Acceso::Todos) {
  try {
    archivo::escribir(ruta, contenido,
                      acceso == Acceso::SoloPropietario ? archivo::Permisos::SoloPropietario
                                                        : archivo::Permisos::Conservar);
  } catch (const archivo::Error &e) {
    throw ErrorEscritura(ruta, e.causa(), e.codigo());
  }
}

} // namespace

ErrorEscritura::ErrorEscritura(const QString &r, const QString &c, int e)
    : std::runtime_error(QStringLiteral("%1: %2").arg(r, c).toStdString()), ruta(r), causa(c),
      codigo(e) {}

// For example, `a"b\nc` becomes `a'b c`.
QString limpiarTexto(const QString &s) {
  QString t = s;
  t.replace('"', '\'');
  t.replace('\r', ' ');
  t.replace('\n', ' ');
  return t;
}

// The file is checked before any field is set. A missing file returns Falta and a file that will
// not open returns Danado, with `a` untouched in both cases.
LecturaDatos leerDatos(const QString &ruta, Ajustes &a) {
  LecturaDatos r;
  QFile f(ruta);
  if (!f.exists()) {
    r.estado = EstadoDatos::Falta;
    return r;
  }
  if (!f.open(QIODevice::ReadOnly)) {
    r.estado = EstadoDatos::Danado;
    r.error = f.errorString();
    return r;
  }
  const QList<Item> items = trocear(texto::desdeCp1252(sinCola(f.readAll())));
  // numero is 1-based, so items[numero - 1] is the item that just failed.
  auto mal = [&](int numero) {
    r.estado = EstadoDatos::Danado;
    r.error =
        QStringLiteral("el dato %1 (\"%2\") no es válido").arg(numero).arg(items[numero - 1].texto);
    r.datoMalo = numero;
    r.textoMalo = items[numero - 1].texto;
    return r;
  };
  int k = 0;
  // Every case of the switch consumes exactly one item through these helpers or items[k++]; that
  // is how the loop advances. Items beyond the 25th are never read.
  auto texto = [&](QString &dst) { dst = items[k++].texto; };
  auto entero = [&](int &dst) { return entero16(items[k++], dst); };

  for (k = 0; k < items.size() && k < 25;) {
    const int numero = k + 1;
    bool ok = true;
    switch (numero) {
    case 1:
      ok = entero(a.EdadAdulto);
      break;
    case 2:
      texto(a.ClaveAcceso);
      break;
    case 3:
      texto(a.ClavePrestamo);
      break;
    case 4:
      texto(a.ClaveRenovacion);
      break;
    case 5:
      ok = entero(a.DiasPrestamo);
      break;
    case 6:
      ok = real(items[k++], a.MultaDiaria);
      break;
    case 7:
      texto(a.PeriodoSocio);
      break;
    case 8:
      ok = entero(a.LibrosPrestan);
      break;
    case 9:
      texto(a.TejueloCentro);
      break;
    case 10:
      texto(a.TejueloCDU);
      break;
    case 11:
      texto(a.TejueloAutor);
      break;
    case 12:
      texto(a.TejueloTitulo);
      break;
    case 13:
      texto(a.TejueloRegistro);
      break;
    case 14:
      texto(a.TextoTejuelo);
      break;
    case 15:
      texto(a.NombreCentro);
      break;
    case 16:
      texto(a.Reservado1);
      break;
    case 17:
      ok = real(items[k++], a.Reservado2);
      break;
    case 18:
      ok = entero(a.IdiomaInterfaz);
      break;
    case 19:
      texto(a.EsColegio);
      break;
    case 20:
      texto(a.MultaEnDinero);
      break;
    case 21: {
      const QString t = items[k++].texto;
      a.HayDatosDemo = t.isEmpty() ? QChar(' ') : t.at(0);
      a.pendiente = pendienteDe(t);
      break;
    }
    case 22:
      texto(a.Moneda);
      break;
    case 23:
      texto(a.ServidorSmtp);
      break;
    case 24:
      texto(a.NombreBibliotecario);
      break;
    case 25:
      texto(a.EmailBibliotecario);
      break;
    }
    // Fields before the failing item stay set, and the failing field keeps its previous value.
    if (!ok) {
      r.leidos = numero - 1;
      return mal(numero);
    }
  }
  r.leidos = int(std::min<qsizetype>(items.size(), 25));
  if (items.size() == 25)
    return r;
  // Exactly 21 items means Antiguo. Any other count, such as 24, 26 or 0 for an empty file, means
  // Danado, with datos holding the count.
  r.estado = items.size() == 21 ? EstadoDatos::Antiguo : EstadoDatos::Danado;
  if (r.estado == EstadoDatos::Danado) {
    r.error = QStringLiteral("tiene %1 datos y deben ser 25").arg(items.size());
    r.datos = int(items.size());
  }
  return r;
}

// datoMalo takes precedence over datos. When both are 0 (an unopenable file, or one with no
// items), the raw error is returned.
QString explicarDanos(const LecturaDatos &l, const Mensajes &m, int idioma) {
  // Message 703 holds these as its parts 2 and 3.
  const QString t = m.texto(idioma, 703);
  if (l.datoMalo > 0)
    return t.section('|', 2, 2).arg(l.datoMalo).arg(l.textoMalo);
  if (l.datos > 0)
    return t.section('|', 3, 3).arg(l.datos).arg(25);
  return l.error;
}

void actualizarDatosAntiguos(const QString &ruta, Ajustes &a) {
  // These values are set in memory before the file is read, and they match the line appended
  // below.
  a.Moneda = "euros";
  a.ServidorSmtp.clear();
  a.NombreBibliotecario = "Nombre de usuario";
  a.EmailBibliotecario.clear();
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error(QStringLiteral("No se puede leer %1").arg(ruta).toStdString());
  // The old line is kept byte for byte up to its last item; what follows it
  // is one line end. A last item whose quote was never closed is closed
  // first, or the new line would become part of it.
  QByteArray viejo = sinCola(f.readAll());
  f.close();
  const QList<Item> items = trocear(texto::desdeCp1252(viejo));
  // Without the closing quote, trocear would read the new line as part of the unterminated item.
  if (!items.isEmpty() && items.back().sinCerrar)
    viejo += '"';
  viejo += "\r\n";
  viejo += texto::aCp1252(QStringLiteral("\"euros\",\"\",\"Nombre de usuario\",\"\"\r\n"));
  guardar(ruta, viejo, Acceso::SoloPropietario);
}

void escribirDatos(const QString &ruta, const Ajustes &a) {
  // Only a value that is not already a hash gets hashed, so rewriting the file never hashes a
  // hash.
  const QString clave = contrasena::esHash(a.ClaveAcceso)
                            ? a.ClaveAcceso
                            : contrasena::hash(contrasena::claveAcceso(a.ClaveAcceso));
  // The order must stay in step with leerDatos's switch. Numbers are written unquoted and text
  // items quoted.
  QStringList p;
  p << QString::number(a.EdadAdulto) << comillas(clave) << comillas(a.ClavePrestamo)
    << comillas(a.ClaveRenovacion) << QString::number(a.DiasPrestamo) << numeroReal(a.MultaDiaria)
    << comillas(a.PeriodoSocio) << QString::number(a.LibrosPrestan) << comillas(a.TejueloCentro)
    << comillas(a.TejueloCDU) << comillas(a.TejueloAutor) << comillas(a.TejueloTitulo)
    << comillas(a.TejueloRegistro) << comillas(a.TextoTejuelo) << comillas(a.NombreCentro)
    << comillas(a.Reservado1) << numeroReal(a.Reservado2) << QString::number(a.IdiomaInterfaz)
    << comillas(a.EsColegio) << comillas(a.MultaEnDinero) << comillas(item21(a))
    << comillas(a.Moneda) << comillas(a.ServidorSmtp) << comillas(a.NombreBibliotecario)
    << comillas(a.EmailBibliotecario);
  // It holds the access key's hash: owner-only, like the installation file.
  guardar(ruta, texto::aCp1252(p.join(',') + "\r\n"), Acceso::SoloPropietario);
}

struct CerrojoDatos::Cerrojo {
  // The lock is a separate file, the settings path plus ".lck".
  explicit Cerrojo(const QString &ruta) : archivo(ruta + QStringLiteral(".lck")) {}
  QLockFile archivo;
};

namespace {
// A function-local static shared by the whole process. When empty, the 20000 ms default applies.
std::optional<int> &esperaFijada() {
  static std::optional<int> ms;
  return ms;
}
} // namespace

void fijarEsperaCerrojo(std::optional<int> ms) {
  esperaFijada() = ms;
}

CerrojoDatos::CerrojoDatos(const QString &ruta) : c_(std::make_unique<Cerrojo>(ruta)) {
  // If the lock is not taken within the wait, this throws ErrorEscritura with an empty cause and
  // EBUSY.
  if (!c_->archivo.tryLock(esperaFijada().value_or(20000)))
    throw ErrorEscritura(ruta, QString(), EBUSY);
}

CerrojoDatos::~CerrojoDatos() = default;

Ajustes datosActuales(const QString &ruta, const Ajustes &memoria) {
  // Starting from memoria keeps the values for items a 21-item file lacks. A damaged read, which
  // may have set some fields, or a missing file returns memoria whole.
  Ajustes a = memoria;
  const LecturaDatos l = leerDatos(ruta, a);
  // A file that stopped halfway set some items: none of them is trusted.
  if (l.estado != EstadoDatos::Correcto && l.estado != EstadoDatos::Antiguo)
    return memoria;
  return a;
}

Ajustes cambiarDatos(const QString &ruta, const Ajustes &memoria,
                     const std::function<void(Ajustes &)> &cambiar) {
  // The lock is released by the destructor only after the write, and also when cambiar or the
  // write throws.
  const CerrojoDatos cerrojo(ruta);
  Ajustes a = datosActuales(ruta, memoria);
  cambiar(a);
  escribirDatos(ruta, a);
  return a;
}

bool leerImprimir(const QString &ruta, Ajustes &a, QString *error) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error)
      *error = f.errorString();
    return false;
  }
  const QList<Item> items = trocear(texto::desdeCp1252(sinCola(f.readAll())));
  // A file of another shape is used not at all: its items may be anything.
  if (items.size() != 3) {
    if (error)
      *error = QStringLiteral("tiene %1 datos y deben ser 3").arg(items.size());
    return false;
  }
  a.InformeTejuelos = items[0].texto;
  a.InformeCarnets = items[1].texto;
  a.InformeCodigos = items[2].texto;
  return true;
}

void escribirImprimir(const QString &ruta, const Ajustes &a) {
  guardar(ruta, texto::aCp1252(comillas(a.InformeTejuelos) + ',' + comillas(a.InformeCarnets) +
                               ',' + comillas(a.InformeCodigos) + "\r\n"));
}

} // namespace archivos
