// A search of 20,000 hits while another desk works on the same folder: the
// other desk opens the library and reads at any moment, and the search holds
// the write lock only while it moves the marks, never while it reads its hits.
#include "search/busqueda.h"
#include "search/consulta_busqueda.h"

#include "platform/db/conexion.h"
#include "support/app_temporal.h"

#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

constexpr int kAciertos = 20000;

// What the other desk saw at one moment of the search.
struct Sondeo {
  bool abre = false, lee = false, escribiria = false;
  QStringList enCurso; // the search's statements running at that moment
};

class OtroPuesto {
public:
  explicit OtroPuesto(Aplicacion &app) : app_(app) {}

  // Called by the engine while the search runs, every so many instructions.
  static int progreso(void *p) {
    auto *o = static_cast<OtroPuesto *>(p);
    if (++o->llamadas_ % 8 == 0)
      o->sondear();
    return 0;
  }

  void sondear() {
    Sondeo s;
    sqlite3 *busca = app_.conexion().nativa();
    for (sqlite3_stmt *st = sqlite3_next_stmt(busca, nullptr); st;
         st = sqlite3_next_stmt(busca, st))
      if (sqlite3_stmt_busy(st))
        s.enCurso << QString::fromUtf8(sqlite3_sql(st));
    db::Conexion otra;
    try {
      const db::Claves &k = app_.instalacion.claves;
      otra.abrir(app_.conexion().rutaPrincipal(), k.principal, app_.conexion().rutaUsuarios(),
                 k.usuarios);
      s.abre = true;
      s.lee = otra.escalar(QStringLiteral("SELECT count(*) FROM LIBROS")).toInt() > kAciertos;
      // Would a write start now? Asked without waiting: the search runs on
      // this same thread.
      sqlite3_busy_timeout(otra.nativa(), 0);
      if (sqlite3_exec(otra.nativa(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        s.escribiria = true;
        sqlite3_exec(otra.nativa(), "ROLLBACK", nullptr, nullptr, nullptr);
      }
    } catch (const db::Error &) {
    }
    sondeos << s;
  }

  QList<Sondeo> sondeos;

private:
  Aplicacion &app_;
  qint64 llamadas_ = 0;
};

struct Caso {
  const char *nombre;
  std::function<qsizetype(Aplicacion &)> buscar;
  const char *lectura; // how the statement that reads the hits begins
};

const Caso kCasos[] = {
    {"consulta por autor",
     [](Aplicacion &a) {
       return consulta::buscar(a.conexion(), consulta::Pestana::Autores, "garcia").size();
     },
     "SELECT LIBROS.NULI"},
    {"búsqueda por título",
     [](Aplicacion &a) {
       busqueda::Eleccion e;
       e.primera.campo = 0; // the title
       e.primera.valor = QStringLiteral("cuentos");
       return busqueda::Buscar(a, e).filas.size();
     },
     "INSERT OR IGNORE INTO temp.HALLADOS"},
};

} // namespace

TEST(BusquedaConcurrente, OtroPuestoAbreYLeeMientrasCorreUnaBusquedaDeVeinteMilAciertos) {
  prueba::AppTemporal a(prueba::OpcionesApp{.demo = false});
  db::Conexion &c = a->conexion();
  {
    db::Transaccion t(c);
    for (int i = 1; i <= kAciertos + 500; ++i)
      c.Execute("INSERT INTO LIBROS (NULI, TITU, AUTO) VALUES (?, ?, ?)",
                {i, i <= kAciertos ? QStringLiteral("Cuentos %1").arg(i) : QStringLiteral("Mar"),
                 i <= kAciertos ? QStringLiteral("García, Ana") : QStringLiteral("Ruiz")});
    t.confirmar();
  }
  for (const Caso &k : kCasos) {
    SCOPED_TRACE(k.nombre);
    OtroPuesto otro(a.app());
    sqlite3_progress_handler(c.nativa(), 20000, &OtroPuesto::progreso, &otro);
    const qsizetype filas = k.buscar(a.app());
    sqlite3_progress_handler(c.nativa(), 0, nullptr, nullptr);
    EXPECT_EQ(filas, kAciertos);
    ASSERT_FALSE(otro.sondeos.isEmpty());
    bool leyendoSinCerrojo = false;
    for (const Sondeo &s : std::as_const(otro.sondeos)) {
      const QString enCurso = s.enCurso.join(" | ");
      EXPECT_TRUE(s.abre && s.lee) << enCurso.toStdString();
      const bool leyendo = enCurso.contains(QLatin1String(k.lectura));
      if (leyendo) {
        // The hits are read while the other desk can still start writing.
        EXPECT_TRUE(s.escribiria) << enCurso.toStdString();
        leyendoSinCerrojo = leyendoSinCerrojo || s.escribiria;
      }
      if (!s.escribiria) {
        EXPECT_TRUE(enCurso.contains(QLatin1String("UPDATE LIBROS SET CONS")))
            << "the write lock held outside the marks: " << enCurso.toStdString();
      }
    }
    EXPECT_TRUE(leyendoSinCerrojo) << "no moment of the reading was seen";
  }
}
