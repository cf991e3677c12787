// The report work table ESTPREST at two desks on one folder: what a desk's
// report fills is what that desk's report reads, whenever the other desk
// fills or empties its own, and a fill takes no write lock on the files.
#include "app/aplicacion.h"
#include "app/fcrystal.h"
#include "correspondence/cartas.h"
#include "correspondence/mesa.h"
#include "main/informes_principal.h"
#include "members/buscador.h"
#include "members/ficha.h"
#include "platform/db/consulta.h"
#include "platform/vista/vista_previa.h"
#include "printing/periodos.h"
#include "search/consulta_informes.h"
#include "support/app_temporal.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

const QDate kHoy(2024, 3, 10);

// A report path as its window takes it: the fill, then the run. At a desk
// without windows the run prints nothing and the fill is all there is.
struct Camino {
  const char *nombre;
  std::function<void(Nucleo &)> correr;
  bool imprime = true;
};

const QList<Camino> &caminos() {
  static const QList<Camino> c = {
      {"historial del documento 6 (Consultas)",
       [](Nucleo &app) {
         consulta::llenarHistoria(app.conexion(), 6);
         consulta::ImprimirHistoria(app, 0);
       }},
      {"historial del socio 3 (BSocios)",
       [](Nucleo &app) {
         socios::llenarHistorial(app.conexion(), 3);
         socios::ImprimirHistorialSocio(app, 0);
       }},
      {"carta de reclamación del socio 1",
       [](Nucleo &app) {
         app.estado.Proposito = Proposito::CartaSocio;
         app.estado.SocioActual = 1;
         cartas::reclamar(app, kHoy.addDays(10), prueba::modeloCarta(app, 1));
       }},
      {"cartas de reclamación de todos los socios",
       [](Nucleo &app) {
         app.estado.Proposito = Proposito::CartasTodos;
         cartas::reclamar(app, kHoy.addDays(10), prueba::modeloCarta(app, 1));
       }},
      {"reservas", [](Nucleo &app) { principal::ListadoReservas(app); }},
      {"documentos más leídos del periodo",
       [](Nucleo &app) {
         periodos::ImprimirClasificacion(app, Proposito::DocumentosMasLeidos, QDate(2024, 1, 1),
                                         kHoy, {});
       }},
      {"el editor de socios se cierra",
       [](Nucleo &app) { socios::vaciarTablaInformes(app.conexion()); }, false},
  };
  return c;
}

struct DosPuestos : prueba::AppTemporal {
  std::unique_ptr<Nucleo> b;

  DosPuestos() {
    for (const char *p : {"HisLibro.rpt", "HisSocio.rpt", "carta.rpt", "circular.rpt",
                          "Reservas.rpt", "lmleidos.rpt"})
      copiarDelPrograma(p);
    db::Conexion &c = app().conexion();
    c.Execute("INSERT INTO ARCHPRES (NUSO, NULI, FEPE, FEDE, CURS) VALUES "
              "(3, 10, '2024-01-08', '2024-01-22', ''), (4, 6, '2024-02-01', '2024-02-15', '')");
    c.Execute("INSERT INTO RESERVAS (NUSO, NULI, FEDE, CURS) VALUES "
              "(2, 6, '2024-03-01', '1º ESO A'), (5, 10, '2024-03-08', '2º ESO B')");
    c.Execute("INSERT INTO MODELOS (NUMO, RESU, TIPO, PAR1, PAR2, FIRM, FECH) "
              "VALUES (1, 'Aviso', 'D', 'Le recordamos', 'Gracias', 'La bibliotecaria', 'N')");
    // The other desk: a copy of the program on the same folder, without windows.
    b = std::make_unique<Nucleo>(carpeta());
    b->fijarHoy([] { return kHoy; });
    b->fijarMensajes(Mensajes::integrada());
    b->ajustes = app().ajustes;
    b->instalacion = app().instalacion;
    b->AbrirBasesDatos();
  }
  ~DosPuestos() {
    fijarRegistroInformes({});
    for (informes::VistaPrevia *v : fcrystal(app()).vistas())
      delete v;
  }

  // What the last report of this desk laid out.
  QString impreso() {
    const ControlInforme *cr = fcrystal(app()).ultimo();
    return cr && cr->documento() ? cr->documento()->texto() : QString();
  }
  // Runs `camino` here with `entretanto` run once between its fill and its
  // report's reading, as the other desk's work lands at any moment.
  QString imprimir(const Camino &camino, std::function<void()> entretanto = {}) {
    fijarRegistroInformes([&entretanto](const EjecucionInforme &) {
      if (auto f = std::exchange(entretanto, {}))
        f();
    });
    const int antes = fcrystal(app()).ultimo()->indice();
    camino.correr(app());
    fijarRegistroInformes({});
    EXPECT_FALSE(entretanto) << "the report never ran";
    EXPECT_GT(fcrystal(app()).ultimo()->indice(), antes) << "the report never ran";
    return impreso();
  }
};

QList<QVariantList> filas(Nucleo &app) {
  return app.conexion()
      .consulta("SELECT NULI, NUSO, SOLI, CURS, TITU, NOMB, PAR1 FROM ESTPREST ORDER BY rowid")
      .todas();
}

TEST(TablaDeTrabajo, LoQueUnPuestoLlenaEsLoQueLeeSuInformeHagaLoQueHagaElOtro) {
  DosPuestos t;
  for (const Camino &a : caminos()) {
    if (!a.imprime)
      continue;
    SCOPED_TRACE(a.nombre);
    const QString solo = t.imprimir(a);
    ASSERT_FALSE(solo.isEmpty());
    for (const Camino &otro : caminos()) {
      if (&otro == &a)
        continue;
      SCOPED_TRACE(std::string("en el otro puesto: ") + otro.nombre);
      // The other desk's fill before this one's, and again between this
      // desk's fill and its report's reading.
      otro.correr(*t.b);
      const QList<QVariantList> suyas = filas(*t.b);
      EXPECT_EQ(t.imprimir(a, [&] { otro.correr(*t.b); }).toStdString(), solo.toStdString());
      EXPECT_EQ(filas(*t.b), suyas) << "this desk's fill reached the other desk's rows";
    }
  }
}

// Another desk in the middle of a save holds the files' write lock for as
// long as it takes: a report reads the files and writes nothing to them, so
// it neither waits for that desk nor fails as the file in use.
TEST(TablaDeTrabajo, UnInformeNoEsperaAlPuestoQueEstaGuardando) {
  DosPuestos t;
  QHash<QString, QString> solos;
  for (const Camino &a : caminos())
    if (a.imprime)
      solos.insert(a.nombre, t.imprimir(a));
  t->conexion().fijarEspera(50);
  db::Transaccion guardando(t.b->conexion());
  t.b->conexion().Execute("UPDATE SOCIOS SET OBSE = 'a medias' WHERE NUSO = 1");
  for (const Camino &a : caminos()) {
    if (!a.imprime)
      continue;
    SCOPED_TRACE(a.nombre);
    EXPECT_EQ(t.imprimir(a).toStdString(), solos.value(a.nombre).toStdString());
  }
  socios::vaciarTablaInformes(t->conexion());
  EXPECT_TRUE(filas(t.app()).isEmpty());
}

} // namespace
