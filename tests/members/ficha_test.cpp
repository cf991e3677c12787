// The member editor's rules without its window: the boxes of a new member,
// the refusals of a save and what a save writes, browsing by number and the
// deletion of a member who owes nothing.
#include "members/ficha.h"
#include "members/socios.h"
#include "platform/texto/fechas.h"
#include "settings/guardado.h"
#include "support/mesa_prestamos.h"
#include "support/otro_puesto.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using prueba::dia;
using socios::Ficha;
using socios::Modo;

namespace {

// A new member's boxes as a user would fill them, today 10/4/2024.
Ficha nueva(const QString &nuso, const QString &nomb = "Eva", const QString &apel = "Sanz") {
  // Only the number, the names and the three dates are filled; every other field keeps its Ficha
  // default. ALTA is the fixture's today, so a saved ALTA reads back as dia(10).
  Ficha f;
  f.NUSO = nuso;
  f.NOMB = nomb;
  f.APEL = apel;
  f.ALTA = "10/4/2024";
  f.BAJA = "10/4/2025";
  f.NCTO = "3/2/2010";
  return f;
}

// With SOCIOS empty the proposal is 1, and with no member to copy the names stay empty. A
// PeriodoSocio of 365 is added as days: from 10/4/2024 the next 29 February is in 2028, so 365
// days land on 10/4/2025.
TEST(FichaNueva, TablaVaciaPropone1YHoy) {
  prueba::MesaPrestamos m;
  m.app.ajustes.PeriodoSocio = "365";
  const Ficha f = socios::fichaNueva(m.app);
  EXPECT_EQ(f.NUSO, "1");
  EXPECT_TRUE(f.NOMB.isEmpty());
  EXPECT_TRUE(f.APEL.isEmpty());
  EXPECT_EQ(f.ALTA, "10/4/2024");
  EXPECT_EQ(f.NCTO, "10/4/2024");
  EXPECT_EQ(f.BAJA, "10/4/2025"); // 2024 is a leap year: 365 days
}

// The member with the highest number, 12, is copied rather than 3, and the number becomes 12 + 1 =
// 13. The address is not set in this test, so "Calle Mayor 1" comes from what m.socio writes.
TEST(FichaNueva, ProponeElMayorMasUnoCopiandoAlDeMayorNumero) {
  prueba::MesaPrestamos m;
  m.socio(3, "Ana", "Pérez");
  m.socio(12, "Luis", "Gómez", dia(1, 1, 2030));
  // Mail, USARE -1 and VARO 'S' are set on 12 alone, so EMAIL, correo and varon can only have come
  // from it; the old ALTA and NCTO show that dates are not copied.
  m.c.Execute("UPDATE SOCIOS SET EMAIL = 'l@x.es', USARE = -1, VARO = 'S', "
              "ALTA = '2001-01-01', NCTO = '1990-05-05' WHERE NUSO = 12");
  m.app.ajustes.PeriodoSocio = "31/12/2025";
  const Ficha f = socios::fichaNueva(m.app);
  EXPECT_EQ(f.NUSO, "13");
  EXPECT_EQ(f.NOMB, "Luis");
  EXPECT_EQ(f.APEL, "Gómez");
  EXPECT_EQ(f.DIRE, "Calle Mayor 1");
  EXPECT_EQ(f.EMAIL, "l@x.es");
  EXPECT_TRUE(f.varon);
  EXPECT_TRUE(f.correo);
  // Dates are the new member's, not the copied one's.
  EXPECT_EQ(f.ALTA, "10/4/2024");
  EXPECT_EQ(f.NCTO, "10/4/2024");
  EXPECT_EQ(f.BAJA, "31/12/2025");
}

// Days are added to 10/4/2024: 30 days use the 20 left in April and end on 10/5/2024. A date is
// taken as written, and "abc", neither number nor date, adds nothing, so BAJA is today.
TEST(FichaNueva, SocioHastaSegunPeriodoSocio) {
  prueba::MesaPrestamos m;
  const struct {
    const char *periodo, *baja;
  } casos[] = {{"365", "10/4/2025"},
               {"30", "10/5/2024"},
               {"31/12/2025", "31/12/2025"},
               {"abc", "10/4/2024"}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.periodo);
    m.app.ajustes.PeriodoSocio = c.periodo;
    EXPECT_EQ(socios::fichaNueva(m.app).BAJA, c.baja);
  }
}

// One refused save: mensaje is the refusal's message number, caja the box index guardar reports
// (here 0 for the number, 1 for the names, 7, 8 and 9 for ALTA, BAJA and NCTO), propuesto the
// number offered instead, empty when none is.
struct CasoGuardar {
  const char *que;
  Ficha f;
  int mensaje; // 0: written
  int caja;
  const char *propuesto;
};

// Among the dates BAJA is checked first, then ALTA, then NCTO: dosMalas has bad ALTA and BAJA and
// reports box 8, altaMala has bad ALTA and NCTO and reports box 7. For the number in use the offer
// is the highest, 10, plus 1.
TEST(Guardar, RehusaSinEscribirNadaEnSuOrden) {
  Ficha fechaMala = nueva("20");
  fechaMala.BAJA = "31/2/2024";
  Ficha altaMala = nueva("20");
  altaMala.ALTA = "";
  altaMala.NCTO = "x";
  Ficha nctoMala = nueva("20");
  nctoMala.NCTO = "1/13/2000";
  Ficha dosMalas = nueva("20");
  dosMalas.ALTA = "x";
  dosMalas.BAJA = "y";
  const CasoGuardar casos[] = {
      {"socio hasta mala", fechaMala, 155, 8, ""},
      {"alta mala antes que nacimiento", altaMala, 155, 7, ""},
      {"nacimiento mala", nctoMala, 155, 9, ""},
      {"la primera caja mala es socio hasta", dosMalas, 155, 8, ""},
      {"sin nombre ni apellidos", nueva("20", "", ""), 358, 1, ""},
      {"número con letra", nueva("12a"), 770, 0, ""},
      {"número 0", nueva("0"), 770, 0, ""},
      {"número negativo", nueva("-4"), 770, 0, ""},
      {"número vacío", nueva(""), 770, 0, ""},
      {"número en uso", nueva("3"), 359, 0, "11"},
  };
  for (const CasoGuardar &c : casos) {
    SCOPED_TRACE(c.que);
    // Each case gets a fresh table with members 3 and 10, so nothing an earlier case wrote can
    // hide this one's result.
    prueba::MesaPrestamos m;
    m.socio(3, "Ana", "Pérez");
    m.socio(10, "Luis", "Gómez");
    const auto g = socios::guardar(m.app, Modo::Intro, c.f);
    EXPECT_TRUE(g.resultado.rehusado());
    EXPECT_EQ(g.resultado.mensaje, c.mensaje);
    EXPECT_EQ(g.caja, c.caja);
    EXPECT_EQ(g.propuesto, c.propuesto);
    EXPECT_EQ(g.escrito, 0);
    EXPECT_EQ(m.cuenta("SELECT count(*) FROM SOCIOS"), 2);
    // Level 0 shows that a refusal leaves no transaction open, whichever check refused.
    EXPECT_EQ(m.c.nivelTransaccion(), 0);
  }
}

// The text is message 359 and then 329, joined by a newline. With only member 3 the offer is 4,
// and saving under it writes 4; escrito holds the number written.
TEST(Guardar, NumeroEnUsoDaLosDosMensajesYElPropuestoSeGuardaDespues) {
  prueba::MesaPrestamos m;
  m.socio(3, "Ana", "Pérez");
  Ficha f = nueva("3");
  auto g = socios::guardar(m.app, Modo::Intro, f);
  EXPECT_EQ(g.resultado.texto, m.app.TextoMensaje(359) + "\n" + m.app.TextoMensaje(329));
  f.NUSO = g.propuesto;
  g = socios::guardar(m.app, Modo::Intro, f);
  ASSERT_TRUE(g.resultado.hecho()) << g.resultado.texto.toStdString();
  EXPECT_EQ(g.escrito, 4);
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM SOCIOS WHERE NUSO = 4 AND APEL = 'Sanz'"), 1);
}

// A deleted member's finished loans stay in ARCHPRES under the number: a new
// member saved under it took over that history, its statistics and rankings.
TEST(Guardar, UnNumeroConHistoriaDeOtroSocioNoSeProponeNiSeGuarda) {
  prueba::MesaPrestamos m;
  m.socio(3, "Ana", "Pérez");
  m.socio(7, "Luis", "Gómez");
  m.libro(101, "Libro");
  // An archived loan gives number 7 a history that stays after the member is deleted.
  m.c.Execute("INSERT INTO ARCHPRES (NULI, NUSO, FEPE, FEDE) VALUES (101, 7, ?, ?)",
              {dia(1), dia(5)});
  ASSERT_TRUE(socios::borrarSinPendientes(m.app, 7).hecho());
  ASSERT_EQ(m.cuenta("SELECT count(*) FROM ARCHPRES WHERE NUSO = 7"), 1);

  // After the deletion SOCIOS holds only 3, yet the proposal is 8: the 7 in ARCHPRES counts as
  // taken. numeroSiguiente(c, n) gives the next number above n that neither table holds: from 6, 7
  // is skipped for 8; from 3, 4 is free.
  EXPECT_EQ(socios::fichaNueva(m.app).NUSO, "8");
  EXPECT_EQ(socios::numeroSiguiente(m.c, 6), 8);
  EXPECT_EQ(socios::numeroSiguiente(m.c, 3), 4);
  auto g = socios::guardar(m.app, Modo::Intro, nueva("7"));
  EXPECT_TRUE(g.resultado.rehusado());
  EXPECT_EQ(g.resultado.mensaje, 1160);
  EXPECT_EQ(g.resultado.texto, m.app.TextoMensaje(1160));
  EXPECT_EQ(g.caja, 0);
  EXPECT_EQ(g.propuesto, "8");
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM SOCIOS WHERE NUSO = 7"), 0);
  // The number in use offers the same free number.
  EXPECT_EQ(socios::guardar(m.app, Modo::Intro, nueva("3")).propuesto, "8");
  g = socios::guardar(m.app, Modo::Intro, nueva("8"));
  EXPECT_TRUE(g.resultado.hecho());
}

// Two desks add a member under one free number: desk B's commits while
// desk A's save waits for its lock, and A got the engine's "UNIQUE
// constraint failed" instead of the refusal with the next free number.
TEST(Guardar, UnNumeroQueOtraMesaTomaMientrasSeEsperaSeRehusaConElSiguiente) {
  // otro is left uncommitted until A waits; mensaje is the refusal expected once B's row exists:
  // 359 for a member, 1160 for history under the number.
  const struct Caso {
    const char *que;
    const char *otro; // desk B's statement
    int mensaje;
  } casos[] = {
      {"otro socio", "INSERT INTO SOCIOS (NUSO, NOMB, APEL) VALUES (8, 'Luis', 'Gil')", 359},
      {"historial con el número", "INSERT INTO ARCHPRES (NULI, NUSO) VALUES (101, 8)", 1160},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.que);
    prueba::MesaPrestamos m;
    m.socio(3, "Ana", "Pérez");
    m.socio(7, "Luis", "Gómez");
    m.libro(101, "Libro");
    ASSERT_EQ(socios::fichaNueva(m.app).NUSO, "8");
    prueba::OtroPuesto b(m.app);
    b.c.BeginTrans();
    b.sql(QString::fromUtf8(k.otro));
    socios::Guardado g;
    {
      // The callback commits B at the moment A's connection waits, so B's row lands while A's save
      // is under way; esperado() confirms the wait happened, so the race was really exercised.
      prueba::AlEsperar espera(m.c, [&] { b.c.CommitTrans(); });
      g = socios::guardar(m.app, Modo::Intro, nueva("8"));
      EXPECT_TRUE(espera.esperado());
    }
    EXPECT_TRUE(g.resultado.rehusado()) << g.resultado.texto.toStdString();
    EXPECT_EQ(g.resultado.mensaje, k.mensaje);
    // With 8 taken by B's row in either table, the next free number offered is 9, and A's member
    // is written under no number.
    EXPECT_EQ(g.propuesto, "9");
    EXPECT_EQ(g.caja, 0);
    EXPECT_EQ(m.cuenta("SELECT count(*) FROM SOCIOS WHERE APEL = 'Sanz'"), 0);
    EXPECT_EQ(m.c.nivelTransaccion(), 0);
  }
}

// Numbers below the highest or leaving a gap are written as typed, and one of the two names is
// enough. Each row is read back: dates from their d/m/yyyy text, a ticked varon as 'S', CARN 0 and
// SANC Null.
TEST(Guardar, EscribeLoQueMuestranLasCajas) {
  const struct {
    const char *que, *nuso, *nomb, *apel;
  } casos[] = {{"número libre por debajo del mayor", "5", "Eva", "Sanz"},
               {"número que deja un hueco", "40", "Eva", "Sanz"},
               {"solo el nombre", "11", "Eva", ""},
               {"solo los apellidos", "11", "", "Sanz"}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.que);
    prueba::MesaPrestamos m;
    m.socio(10, "Luis", "Gómez");
    Ficha f = nueva(c.nuso, c.nomb, c.apel);
    f.DIRE = "Rúa Nova 2";
    f.EMAIL = "eva@x.es";
    f.varon = true;
    const auto g = socios::guardar(m.app, Modo::Intro, f);
    ASSERT_TRUE(g.resultado.hecho()) << g.resultado.texto.toStdString();
    EXPECT_EQ(g.escrito, QString(c.nuso).toLongLong());
    db::Consulta q = m.c.consulta(
        "SELECT NOMB, APEL, DIRE, EMAIL, ALTA, BAJA, NCTO, VARO, CARN, SANC FROM SOCIOS "
        "WHERE NUSO = ?",
        {g.escrito});
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.campo(0).toString(), c.nomb);
    EXPECT_EQ(q.campo(1).toString(), c.apel);
    EXPECT_EQ(q.campo(2).toString(), "Rúa Nova 2");
    EXPECT_EQ(q.campo(3).toString(), "eva@x.es");
    EXPECT_EQ(db::fecha(q.campo(4)), dia(10));
    EXPECT_EQ(db::fecha(q.campo(5)), dia(10, 4, 2025));
    EXPECT_EQ(db::fecha(q.campo(6)), dia(3, 2, 2010));
    EXPECT_EQ(q.campo(7).toString(), "S");
    EXPECT_EQ(q.campo(8).toInt(), 0);
    EXPECT_TRUE(q.campo(9).isNull());
  }
}

// A ticked box writes -1 with a 5-character address but leaves USARE as it was, -1 or 0, with a
// 3-character one; an unticked box writes 0 whatever was stored.
TEST(Guardar, UsareSegunLaCasillaYLaLongitudDelCorreo) {
  const struct {
    const char *que;
    bool marcada;
    const char *correo;
    int antes, despues;
  } casos[] = {{"marcada, 3 caracteres: no cambia (sí)", true, "a@b", -1, -1},
               {"marcada, 3 caracteres: no cambia (no)", true, "a@b", 0, 0},
               {"marcada, 5 caracteres: sí", true, "a@b.c", 0, -1},
               {"sin marcar: no", false, "ana@correo.es", -1, 0}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.que);
    prueba::MesaPrestamos m;
    m.socio(7, "Ana", "Pérez");
    m.c.Execute("UPDATE SOCIOS SET USARE = ? WHERE NUSO = 7", {c.antes});
    auto f = socios::leerFicha(m.app, 7);
    ASSERT_TRUE(f);
    f->correo = c.marcada;
    f->EMAIL = c.correo;
    ASSERT_TRUE(socios::guardar(m.app, Modo::Modif, *f, 7).resultado.hecho());
    EXPECT_EQ(m.cuenta("SELECT USARE FROM SOCIOS WHERE NUSO = 7"), c.despues);
  }
}

// A member with Null VARO, ALTA and NCTO is read, changed and saved. The 23-character name is cut
// to the field's 15, "Anastasia Maria"; the unticked VARO is written "N"; the 999 in the number
// box is ignored, so the count stays 1.
TEST(Guardar, ModificarReescribeElSocioYRecortaLoPegado) {
  prueba::MesaPrestamos m;
  m.socio(7, "Ana", "Pérez");
  m.c.Execute("UPDATE SOCIOS SET VARO = NULL, ALTA = NULL, NCTO = NULL WHERE NUSO = 7");
  auto f = socios::leerFicha(m.app, 7);
  ASSERT_TRUE(f);
  // Null dates show as today; a Null VARO unticked.
  EXPECT_EQ(f->ALTA, "10/4/2024");
  EXPECT_EQ(f->NCTO, "10/4/2024");
  EXPECT_EQ(f->BAJA, "10/4/2024");
  EXPECT_FALSE(f->varon);
  f->NOMB = "Anastasia Mariana López"; // 23 characters for a field of 15
  // The number box is locked when changing a member: its text is not what is written.
  f->NUSO = "999";
  ASSERT_TRUE(socios::guardar(m.app, Modo::Modif, *f, 7).resultado.hecho());
  EXPECT_EQ(m.c.escalar("SELECT NOMB FROM SOCIOS WHERE NUSO = 7").toString(), "Anastasia Maria");
  EXPECT_EQ(m.c.escalar("SELECT VARO FROM SOCIOS WHERE NUSO = 7").toString(), "N");
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM SOCIOS"), 1);
  // A member deleted meanwhile is not added back.
  m.c.Execute("DELETE FROM SOCIOS");
  // Modif on a number no longer in SOCIOS is refused with 753 rather than inserted.
  const auto g = socios::guardar(m.app, Modo::Modif, *f, 7);
  EXPECT_EQ(g.resultado.mensaje, 753);
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM SOCIOS"), 0);
}

// vecino(c, n, up) returns the nearest member number above or below n, here 9 and 2 from 5, and
// nothing past 9 or below 2.
TEST(Vecino, PorNumeroYNadaPasadoLosExtremos) {
  prueba::MesaPrestamos m;
  for (int n : {2, 5, 9})
    m.socio(n, "A", "B");
  EXPECT_EQ(socios::vecino(m.c, 5, true), 9);
  EXPECT_EQ(socios::vecino(m.c, 5, false), 2);
  EXPECT_FALSE(socios::vecino(m.c, 9, true));
  EXPECT_FALSE(socios::vecino(m.c, 2, false));
  EXPECT_EQ(socios::mayorNumero(m.c), 9);
}

// Surrounding spaces are trimmed; anything but digits, or a value of zero such as "0" and "00",
// gives no number.
TEST(NumeroSocio, SoloEnterosPositivos) {
  EXPECT_EQ(socios::numeroSocio("12"), 12);
  EXPECT_EQ(socios::numeroSocio(" 7 "), 7);
  for (const char *malo : {"", "0", "12a", "-3", "1.5", "a1", "00"})
    EXPECT_FALSE(socios::numeroSocio(malo)) << malo;
}

// One byte is enough for the file to exist; a failed ASSERT here only returns from crear, not from
// the calling test.
void crear(const QString &ruta) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
}

// Loans and reservations are counted together into message 771: two loans and one reservation give
// 3, and the member stays.
TEST(BorrarSinPendientes, ConPrestamosOReservasDa771) {
  const struct {
    const char *que;
    int prestamos, reservas;
  } casos[] = {{"un préstamo", 1, 0}, {"una reserva", 0, 1}, {"dos y una", 2, 1}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.que);
    prueba::MesaPrestamos m;
    m.socio(4, "Ana", "Pérez");
    for (int i = 0; i < c.prestamos; ++i)
      m.prestamo(100 + i, 4, dia(1), dia(16));
    for (int i = 0; i < c.reservas; ++i)
      m.reserva(200 + i, 4, "");
    const auto r = socios::borrarSinPendientes(m.app, 4);
    EXPECT_EQ(r.mensaje, 771);
    EXPECT_EQ(r.texto, m.app.TextoMensaje(771).arg(c.prestamos + c.reservas));
    EXPECT_EQ(m.cuenta("SELECT count(*) FROM SOCIOS"), 1);
  }
}

// Deletion removes the SOCIOS row and both photo names, the eight-digit zero-padded GIF and the
// plain-number JPG, while the ARCHPRES row stays.
TEST(BorrarSinPendientes, BorraElSocioYSusDosFotosYGuardaElHistorial) {
  prueba::MesaPrestamos m;
  m.socio(4, "Ana", "Pérez");
  m.c.Execute("INSERT INTO ARCHPRES (NULI, NUSO, CURS, FEPE, FEDE) VALUES (5, 4, '', ?, ?)",
              {dia(1), dia(2)});
  QDir().mkpath(m.app.ruta("Socios"));
  crear(m.app.ruta("Socios/00000004.GIF"));
  crear(m.app.ruta("Socios/4.JPG"));
  ASSERT_TRUE(socios::borrarSinPendientes(m.app, 4).hecho());
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM SOCIOS"), 0);
  EXPECT_EQ(m.cuenta("SELECT count(*) FROM ARCHPRES WHERE NUSO = 4"), 1);
  EXPECT_FALSE(QFile::exists(m.app.ruta("Socios/00000004.GIF")));
  EXPECT_FALSE(QFile::exists(m.app.ruta("Socios/4.JPG")));
}

} // namespace

// The settings kept "31/02/2005", "1,5" or "2030-12-31" as the membership
// period and the member editor then ended a new member's membership on the
// day they joined; "1e3" was 1 day for the settings and 1000 for the editor.
// One reading now: what the settings keep the editor reads the same way, and
// what it would read as something else the settings refuse. A year not
// written in full ("30/06/30") was 1930 in the settings' question: it is no
// date and no number of days.
TEST(PeriodoSocio, UnaSolaLecturaEnLosAjustesYEnLaFicha) {
  // Each case runs the settings' check and then the editor's proposal on the same text.
  // bajaPropuesta gets "igual" as the box's current text and returns it when the period reads as
  // neither days nor a date.
  prueba::MesaPrestamos m;
  const QDate hoy = m.app.hoy();
  const QLocale es(QLocale::Spanish, QLocale::Spain);
  const auto dias = [&](qint64 n) { return texto::fecha(hoy.addDays(n)); };
  const struct {
    const char *periodo;
    bool guarda;
    QString baja; // what the editor proposes; "igual": the box keeps its date
  } casos[] = {
      {"365", true, dias(365)},
      {"0", true, dias(0)},
      {" 30 ", true, dias(30)},
      {"30 días", true, dias(30)},
      {"32767", true, dias(32767)},
      {"31/12/2025", true, "31/12/2025"},
      {"5-6-2005", true, "5/6/2005"},
      {"5-6-05", false, "igual"},
      {"30/06/30", false, "igual"},
      {"29/2/2024", true, "29/2/2024"},
      {"31/02/2005", false, dias(31)},
      {"1,5", false, dias(1)},
      {"1.5", false, dias(1)},
      {"1e3", false, dias(1)},
      {"2030-12-31", false, dias(2030)},
      {"29/2/2023", false, dias(29)},
      {"-1", false, dias(-1)},
      {"32768", false, dias(32768)},
      {"", false, "igual"},
      {"abc", false, "igual"},
      {"/", false, "igual"},
  };
  // The form is built once from the settings with a Spanish locale; only diasSocio changes from
  // case to case.
  parametros::Formulario f = parametros::desdeAjustes(m.app.ajustes, es);
  for (const auto &c : casos) {
    SCOPED_TRACE(c.periodo);
    f.diasSocio = QString::fromUtf8(c.periodo);
    const auto fallo = parametros::validar(f, m.app, es);
    EXPECT_EQ(!fallo, c.guarda);
    if (fallo) {
      EXPECT_EQ(fallo->control, "TDiasSocio");
      // Every refusal names the TDiasSocio control and fills message 1100 with message 135 and
      // parametros::kMaximo.
      EXPECT_EQ(fallo->mensaje,
                m.app.TextoMensaje(1100).arg(m.app.TextoMensaje(135)).arg(parametros::kMaximo));
    }
    // The text reaches the settings even when refused, so the proposal shows how the editor reads
    // it: "31/02/2005" is no date, and its leading 31 gives today plus 31 days.
    m.app.ajustes.PeriodoSocio = f.diasSocio;
    EXPECT_EQ(socios::bajaPropuesta(m.app, "igual"), c.baja);
  }
}
