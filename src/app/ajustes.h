#pragma once
// The settings of datos.rpt and the report choices of Imprimir.rpt, under the
// names every window reads them by, and the two files' format.
#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Mensajes;
#include <stdexcept>

struct Ajustes {
  // datos.rpt, in file order.
  int EdadAdulto = 0;
  QString ClaveAcceso; // the access key's hash, or a plain value (written before hashing existed)
  QString ClavePrestamo, ClaveRenovacion;
  int DiasPrestamo = 0;
  float MultaDiaria = 0;
  QString PeriodoSocio;
  int LibrosPrestan = 0;
  QString TejueloCentro, TejueloCDU, TejueloAutor, TejueloTitulo, TejueloRegistro;
  QString TextoTejuelo, NombreCentro;
  QString Reservado1;
  double Reservado2 = 0;
  int IdiomaInterfaz = 0;
  QString EsColegio, MultaEnDinero;
  QChar HayDatosDemo = ' ';
  // What a change of two steps (datos.rpt and the database) still has to do,
  // written in the same write as its settings, so that a stop between the two
  // leaves either the old settings or the new ones with the rest to finish;
  // the start finishes it and clears it. Kept in item 21 after HayDatosDemo's
  // one character (";baja=2005-06-05;demo"), which is all a copy that knows
  // nothing of it reads there (and writes back).
  struct Pendiente {
    std::optional<QDate> baja; // every member's end date still to be set
    bool demo = false;         // the sample data's removal still to be finished
    bool vacio() const { return !baja && !demo; }
  } pendiente;
  QString Moneda, ServidorSmtp, NombreBibliotecario, EmailBibliotecario;
  // Imprimir.rpt
  QString InformeTejuelos, InformeCarnets, InformeCodigos;

  // The settings of a new installation.
  static Ajustes porDefecto(int idioma);

  // The one centre with ways of its own: its new documents are numbered by
  // CDU class, and its spine labels always print with kestor.rpt.
  bool centroPropio() const { return NombreCentro == QLatin1String("KESTOR"); }
};

// What reading datos.rpt found.
enum class EstadoDatos {
  Correcto, // 25 items
  Antiguo,  // exactly 21 items: the older layout, to be upgraded
  Danado,   // anything else: `error` says what, `leidos` how many items took
  Falta,    // no file
};

struct LecturaDatos {
  EstadoDatos estado = EstadoDatos::Correcto;
  int leidos = 0;
  QString error;
  // What `error` says, for saying it in the interface language: the item that
  // could not be read (1-25) and its text, or 0 and the number of items.
  int datoMalo = 0;
  QString textoMalo;
  int datos = 0;
};

namespace archivos {

inline constexpr const char *kDatos = "datos.rpt";
inline constexpr const char *kImprimir = "Imprimir.rpt";

// Reads into `a` item by item, so that on an error the items before it are set.
LecturaDatos leerDatos(const QString &ruta, Ajustes &a);
// The upgrade of a 21-item file: one more line with items 22 to 25. The
// values are set in `a` too.
void actualizarDatosAntiguos(const QString &ruta, Ajustes &a);
// A settings file that could not be written; the file it was to replace is
// unchanged. `causa` is the file system's own text; the window that reports
// it says the rest in the interface language.
class ErrorEscritura : public std::runtime_error {
public:
  ErrorEscritura(const QString &ruta, const QString &causa, int codigo = 0);
  QString ruta, causa;
  int codigo; // the system's errno; 0 when what was written did not read back the same
};

// Writes the whole file through a temporary file renamed over the old one.
// `hashClave` turns a plain key into its hash. Throws ErrorEscritura.
void escribirDatos(const QString &ruta, const Ajustes &a);

// datos.rpt is written whole by every copy of the program on the folder: a
// copy that wrote what it held in memory would undo what another copy saved
// since. So a change holds this lock (a file beside datos.rpt), reads the file
// as it is now, sets only the items it changed, and writes it before letting
// go. Another copy waits for the lock up to 20 seconds; when it does not come
// the constructor throws ErrorEscritura with EBUSY.
class CerrojoDatos {
public:
  explicit CerrojoDatos(const QString &ruta);
  ~CerrojoDatos();
  CerrojoDatos(const CerrojoDatos &) = delete;
  CerrojoDatos &operator=(const CerrojoDatos &) = delete;

private:
  struct Cerrojo;
  std::unique_ptr<Cerrojo> c_;
};
// Tests that hold the lock themselves wait `ms` instead of 20 seconds; {}
// restores the wait.
void fijarEsperaCerrojo(std::optional<int> ms);

// The settings datos.rpt holds now; the items it does not hold (an older or
// damaged file, or none) are taken from `memoria`.
Ajustes datosActuales(const QString &ruta, const Ajustes &memoria);

// One change of a few items under the lock: datosActuales with what
// `cambiar` sets, written. Returns what was written.
Ajustes cambiarDatos(const QString &ruta, const Ajustes &memoria,
                     const std::function<void(Ajustes &)> &cambiar);

bool leerImprimir(const QString &ruta, Ajustes &a, QString *error = nullptr);
void escribirImprimir(const QString &ruta, const Ajustes &a);

// What is wrong with a damaged datos.rpt, in language `idioma` of `m`; the
// file system's own text when the file could not be opened.
QString explicarDanos(const LecturaDatos &l, const Mensajes &m, int idioma);

// What a text item may hold: a double quote, CR or LF would break the line.
QString limpiarTexto(const QString &s);

} // namespace archivos
