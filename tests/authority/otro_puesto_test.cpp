// Two desks on one program folder: what the authority windows write when the
// other desk changed the entries they listed.
#include "ventana.h"

#include "support/otro_puesto.h"

#include <functional>

using namespace autoridad;
using prueba::textos;

namespace {

class AutoridadOtroPuesto : public prueba::VentanaAutoridad {
protected:
  // The mode's table, row by row, and every document's codes and links.
  QStringList foto(const DefModo &m) {
    const QString tabla = m.modo == Modo::CDU ? QStringLiteral("CDU") : QLatin1String(m.tabla);
    QStringList r =
        textos(app(), QStringLiteral("SELECT rowid || '|' || %1 || '|' || %2 "
                                     "FROM %3 ORDER BY rowid")
                          .arg(QLatin1String(m.campoNombre), QLatin1String(m.campoCodigo), tabla));
    r << textos(app(), "SELECT 'enlace ' || NULI || '|' || NURE FROM CL_REFE ORDER BY NULI, NURE");
    r << textos(app(), "SELECT 'documento ' || NULI || '|' || ifnull(GENE, '') || '|' || "
                       "ifnull(FORM, '') || '|' || ifnull(IDIO, '') || '|' || ifnull(PUBL, '') "
                       "|| '|' || ifnull(NUCO, '') FROM LIBROS ORDER BY NULI");
    return r;
  }

  // The names the window would list if it were opened now.
  QStringList comoEsta(const DefModo &m) {
    Fichero f(app(), m);
    QStringList r;
    for (const Entrada &e : m.lista == Lista::PorBusqueda ? f.buscar({}).filas : f.listaInicial())
      r << e.nombre;
    return r;
  }
};

// A document that refers to the entry: a reference's link, or the code in
// the document's field for the mode. CDU subjects and courses have none here.
void referir(db::Conexion &c, const DefModo &m, int nuli, qint64 clave) {
  if (m.modo == Modo::Referencias)
    c.Execute(QStringLiteral("INSERT INTO CL_REFE (NULI, NURE) VALUES (?1, ?2)"), {nuli, clave});
  else if (*m.campoLibros)
    c.Execute(QStringLiteral("INSERT INTO LIBROS (NULI, %1) VALUES (?1, ?2)")
                  .arg(QLatin1String(m.campoLibros)),
              {nuli, clave});
}

} // namespace

// Desk A lists "Pintura española", the newest entry of its table, with a
// document, and renames or deletes it; desk B meanwhile deletes it, deletes it
// and adds "Nueva de B" with a document of its own (a reference takes the
// highest number + 1 and a CDU subject the last row, so both get A's key
// again), or renames it. A writes nothing over what B left, reads its list
// again and says what became of the entry.
TEST_F(AutoridadOtroPuesto, SoloSeRenombraOBorraLaEntradaComoLaListaLaMostro) {
  enum Otro { Borrada, Sustituida, Renombrada };
  enum Accion { Renombrar, Borrar };
  const char *nombresOtro[] = {"borrada", "sustituida", "renombrada"};
  const QString nombre = QString::fromUtf8("Pintura española");

  // Every box A sees is answered Yes; B acts while A's first question is open.
  QStringList vistos;
  std::function<void()> alPreguntar;
  ui::fijarContestador([&](const ui::Cuadro &c) {
    vistos << c.texto;
    if (auto f = std::exchange(alPreguntar, {}))
      f();
    return ui::Contestacion{ui::Respuesta::Si, {}};
  });

  for (const char *ctx : {"MRe", "CDU", "MCu", "GCi", "GLi", "GMu", "PPe", "FVi", "FId", "FCa"})
    for (const Otro otro : {Borrada, Sustituida, Renombrada})
      for (const Accion accion : {Renombrar, Borrar}) {
        SCOPED_TRACE(std::string(ctx) + ", " + nombresOtro[otro] + ", A " +
                     (accion == Borrar ? "borra" : "renombra"));
        preparar();
        const DefModo &m = *modoDe(prueba::contextoDe(QLatin1String(ctx)));
        const bool claveRepetida = m.lista == Lista::PorBusqueda;
        const QString segundo = m.modo == Modo::CDU      ? QStringLiteral("75")
                                : m.modo == Modo::Cursos ? QStringLiteral("N")
                                                         : QString();
        const Entrada e = Fichero(app(), m).anadir(nombre, segundo).entrada;
        ASSERT_NE(e.clave, 0);
        referir(app().conexion(), m, 21, e.clave);

        CineGene *w = abrir(ctx);
        if (claveRepetida)
          buscar("");
        ASSERT_GE(fila(nombre), 0);
        pulsarFila(fila(nombre));

        QStringList antes;
        auto otroPuesto = [&] {
          prueba::OtroPrograma b(app());
          Fichero f(b.nucleo, m);
          if (otro == Renombrada) {
            EXPECT_TRUE(f.modificar(e, "Renombrada por B", segundo).ok());
          } else {
            EXPECT_TRUE(f.borrar(e).ok());
            if (otro == Sustituida) {
              const Entrada nueva = f.anadir("Nueva de B", segundo).entrada;
              EXPECT_EQ(nueva.clave == e.clave, claveRepetida);
              referir(b.nucleo.conexion(), m, 9, nueva.clave);
            }
          }
          antes = foto(m);
        };
        vistos.clear();
        if (accion == Renombrar) {
          w->BtnModificar->click();
          otroPuesto();
          w->Text2->setText("Renombrada por A");
          w->BtnAceptar->click();
        } else {
          alPreguntar = otroPuesto;
          w->BtnEliminar->click();
        }

        // The same key with other values is said as a change; a key gone, as
        // a deletion.
        const bool cambiada = otro == Renombrada || (otro == Sustituida && claveRepetida);
        const int n = (cambiada ? 1252 : 1250) + (accion == Borrar ? 1 : 0);
        QStringList esperados{msg(n).arg(nombre)};
        if (accion == Borrar)
          esperados.prepend(msg(173) + nombre.toUpper() + '?');
        EXPECT_EQ(vistos, esperados);
        EXPECT_EQ(foto(m), antes);
        EXPECT_EQ(columna(), comoEsta(m));
        EXPECT_TRUE(visto(w->Text1));
        EXPECT_FALSE(visto(w->BtnAceptar));
        EXPECT_EQ(app().conexion().nivelTransaccion(), 0);
        w->close();
        asentar();
      }
}

// Desk A chooses "Amistad" (document 17) to be replaced by "Aventuras" or,
// in CDU mode, "Novela" (class 82-3, document 17) by "Narrativa" (N), the
// newest entry of its table; desk B changes one of the two before A presses
// Aceptar. No document moves, A is told which entry changed, and the lists
// are read again with the entry still on file still chosen.
TEST_F(AutoridadOtroPuesto, UnReemplazoSoloMueveDocumentosEntreEntradasComoSeListaron) {
  enum Otro { NuevaBorrada, NuevaSustituida, ViejaBorrada, ViejaRenombrada, NuevaRenombrada };
  const char *nombresOtro[] = {"nueva borrada", "nueva sustituida", "vieja borrada",
                               "vieja renombrada", "nueva renombrada"};
  for (const char *ctx : {"MRe", "CDU"})
    for (const Otro otro :
         {NuevaBorrada, NuevaSustituida, ViejaBorrada, ViejaRenombrada, NuevaRenombrada}) {
      SCOPED_TRACE(std::string(ctx) + ", " + nombresOtro[otro]);
      preparar();
      const DefModo &m = *modoDe(prueba::contextoDe(QLatin1String(ctx)));
      const bool refe = m.modo == Modo::Referencias;
      if (refe) {
        prueba::referencia(app(), 1, "Amistad");
        prueba::referencia(app(), 2, "Aventuras");
        prueba::enlace(app(), 17, 1);
        prueba::enlace(app(), 18, 2);
      } else {
        prueba::clasesCDU(app(), "CDU", {{"82-3", "Novela"}, {"N", "Narrativa"}});
        prueba::documento(app(), 17, "NUCO", "82-3");
      }
      const Entrada vieja =
          refe ? Entrada{1, "Amistad", "1", {}} : Entrada{1, "Novela", "82-3", {}};
      const Entrada nueva =
          refe ? Entrada{2, "Aventuras", "2", {}} : Entrada{2, "Narrativa", "N", {}};

      CambiarReferencias *w = abrirCambio(ctx);
      w->Combo1->setCurrentIndex(items(w->Combo1).indexOf(vieja.nombre));
      w->Combo3->setCurrentIndex(items(w->Combo3).indexOf(nueva.nombre));
      ASSERT_TRUE(w->BtnAceptar->isEnabled());

      {
        prueba::OtroPrograma b(app());
        Fichero f(b.nucleo, m);
        switch (otro) {
        case NuevaBorrada:
          EXPECT_TRUE(f.borrar(nueva).ok());
          break;
        case NuevaSustituida:
          EXPECT_TRUE(f.borrar(nueva).ok());
          EXPECT_EQ(f.anadir("Nueva de B", "59").entrada.clave, nueva.clave);
          break;
        case ViejaBorrada:
          // A class in use is not deleted: B's document takes another first.
          if (!refe)
            b.nucleo.conexion().Execute("UPDATE LIBROS SET NUCO = '91' WHERE NULI = 17");
          EXPECT_TRUE(f.borrar(vieja).ok());
          break;
        case ViejaRenombrada:
          EXPECT_TRUE(f.modificar(vieja, "Renombrada por B", vieja.codigo).ok());
          break;
        case NuevaRenombrada:
          EXPECT_TRUE(f.modificar(nueva, "Renombrada por B", nueva.codigo).ok());
          break;
        }
      }
      const QStringList antes = foto(m);
      cuadros.vistos.clear();
      w->BtnAceptar->click();

      const bool cambioVieja = otro == ViejaBorrada || otro == ViejaRenombrada;
      const Entrada &cambiada = cambioVieja ? vieja : nueva;
      const QString linea =
          refe ? msg(1260).arg(cambiada.nombre) : msg(1261).arg(cambiada.nombre, cambiada.codigo);
      ASSERT_EQ(cuadros.vistos.size(), 1);
      EXPECT_EQ(cuadros.vistos[0].texto, linea + "\r\n" + msg(1262));
      EXPECT_EQ(cuadros.vistos[0].icono, ui::Icono::Exclamacion);
      EXPECT_EQ(foto(m), antes);
      EXPECT_EQ(items(w->Combo1), comoEsta(m));
      EXPECT_EQ(items(w->Combo3), comoEsta(m));
      EXPECT_EQ(w->Combo1->currentText(), cambioVieja ? QString() : vieja.nombre);
      EXPECT_EQ(w->Combo3->currentText(), cambioVieja ? nueva.nombre : QString());
      EXPECT_EQ(w->Combo2->currentIndex(), w->Combo1->currentIndex());
      EXPECT_EQ(w->Combo4->currentIndex(), w->Combo3->currentIndex());
      EXPECT_FALSE(w->BtnAceptar->isEnabled());
      EXPECT_EQ(app().conexion().nivelTransaccion(), 0);
      w->close();
      asentar();
    }
}
