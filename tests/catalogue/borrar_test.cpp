// Deleting the document shown in the catalogue editor, and the numbers a
// deleted document's loan history keeps from later documents.
#include "editor.h"

#include "catalogue/documentos.h"
#include "support/otro_puesto.h"

#include <QDir>
#include <QFile>
#include <QPointer>

using prueba::Editor;

namespace {

void borrarPendientes() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Documents 41, 42 and 43; 42 has two links, contents, an adaptation, loan
// history and both covers; 41 shares a reference with it and has covers too.
struct Borrar : Editor {
  QString portadas;
  explicit Borrar(qint64 grande = 0) : Editor(prueba::sesion(false)) {
    for (qint64 n : {qint64(41), qint64(42), qint64(43), grande})
      if (n)
        prueba::documento(c(), n, 0, QStringLiteral("TITU=Título %1|AUTO=Autor").arg(n));
    c().Execute("INSERT INTO REFERENC (NURE, REFE) VALUES (1, 'Mar'), (2, 'Río')");
    c().Execute("INSERT INTO CL_REFE (NULI, NURE) VALUES (42, 1), (42, 2), (41, 1)");
    c().Execute("INSERT INTO CONTENIDO (NULI, CONTMEMO) VALUES (42, 'Índice')");
    c().Execute("INSERT INTO ADAPTACIONES (NULI, TITU, AUTO) VALUES (42, 'Obra', 'Otro')");
    c().Execute("INSERT INTO ARCHPRES (NULI, NUSO) VALUES (42, 1)");
    portadas = app().ruta("Portadas");
    QDir().mkpath(portadas);
    for (const char *f : {"00000042.GIF", "42.jpg", "00000041.GIF", "41.JPG"})
      crear(f);
  }
  void crear(const QString &nombre) {
    QFile f(QDir(portadas).filePath(nombre));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  QStringList archivos() { return QDir(portadas).entryList(QDir::Files, QDir::Name); }
  IntroLibros *modificar(qint64 nuli) {
    if (!abrirPrompt())
      return nullptr;
    pedir(QString::number(nuli));
    return editor();
  }
  QList<QVariantList> filas() {
    QList<QVariantList> r;
    for (const char *t : {"LIBROS", "CL_REFE", "CONTENIDO", "ADAPTACIONES", "ARCHPRES"})
      r += c().consulta(QStringLiteral("SELECT '%1', NULI FROM %1 ORDER BY NULI").arg(t)).todas();
    return r;
  }
  qint64 cuenta(const char *tabla, qint64 nuli) {
    return c()
        .escalar(QStringLiteral("SELECT count(*) FROM %1 WHERE NULI = ?1").arg(tabla), {nuli})
        .toLongLong();
  }
};

// Sees the removal of cover files while it lives: those named in `fallan`
// stay.
struct QuitarFalla {
  explicit QuitarFalla(QStringList fallan) {
    catalogo::fijarQuitarArchivo([fallan](const QString &ruta) {
      return fallan.contains(QFileInfo(ruta).fileName()) ? false : QFile::remove(ruta);
    });
  }
  ~QuitarFalla() { catalogo::fijarQuitarArchivo({}); }
};

TEST(BorrarDocumento, QuitaSusFilasYPortadasYMuestraElVecino) {
  const struct Caso {
    qint64 nuli;
    qint64 grande; // a nine-digit document added to the fixture
    qint64 siguiente;
    QStringList quedan; // the cover files left
  } casos[] = {
      {42, 0, 43, {"00000041.GIF", "41.JPG"}},
      {43, 0, 42, {"00000041.GIF", "00000042.GIF", "41.JPG", "42.jpg"}},
      {123456789,
       123456789,
       43,
       {"00000041.GIF", "00000042.GIF", "123456789.JPG", "41.JPG", "42.jpg"}},
  };
  for (const Caso &k : casos) {
    Borrar s(k.grande);
    if (k.grande)
      s.crear("123456789.JPG");
    IntroLibros *e = s.modificar(k.nuli);
    ASSERT_TRUE(e) << k.nuli;
    e->List3->setCurrentRow(0);
    s.cuadros.responder(ui::Respuesta::Si);
    e->BtnEliminar->click();
    ASSERT_EQ(s.cuadros.vistos.size(), 1) << k.nuli;
    EXPECT_EQ(s.cuadros.vistos[0].texto, s.msg(295) + QStringLiteral("TÍTULO %1?").arg(k.nuli));
    EXPECT_EQ(s.cuadros.vistos[0].titulo, s.msg(293));
    EXPECT_EQ(s.cuadros.vistos[0].icono, ui::Icono::Pregunta);
    for (const char *t : {"LIBROS", "CL_REFE", "CONTENIDO", "ADAPTACIONES"})
      EXPECT_EQ(s.cuenta(t, k.nuli), 0) << k.nuli << " " << t;
    EXPECT_EQ(s.cuenta("ARCHPRES", 42), 1) << "the history stays for the statistics";
    EXPECT_EQ(s.cuenta("CL_REFE", 41), 1) << "other documents keep their links";
    EXPECT_EQ(s.codigo("SELECT count(*) FROM REFERENC"), 2) << "references stay";
    EXPECT_EQ(s.archivos(), k.quedan) << k.nuli;
    EXPECT_EQ(e->texto(0), QString::number(k.siguiente));
    EXPECT_EQ(s.app().tablas().LIBROS.campo("NULI").toLongLong(), k.siguiente);
    EXPECT_EQ(e->List3->count(), k.siguiente == 42 ? 2 : 0);
    EXPECT_FALSE(prueba::visto(e->BtnEliminarR));
    EXPECT_FALSE(e->HayCambios());
    e->close();
  }
}

TEST(BorrarDocumento, LoQueNoSeBorraDejaTodoComoEstaba) {
  const struct Caso {
    const char *nombre;
    const char *preparar; // SQL run before the deletion
    ui::Respuesta respuesta;
    int mensaje; // the message shown after the question (0 none)
    bool pregunta;
  } casos[] = {
      {"No", nullptr, ui::Respuesta::No, 0, true},
      {"prestado", "INSERT INTO ALUMNOS (NUSO, NULI) VALUES (1, 42)", ui::Respuesta::Si, 685,
       false},
      {"reservado", "INSERT INTO RESERVAS (NUSO, NULI) VALUES (1, 42)", ui::Respuesta::Si, 686,
       false},
      {"fallo tras los enlaces",
       "CREATE TRIGGER t BEFORE DELETE ON CONTENIDO BEGIN SELECT RAISE(ABORT, 'contenido roto'); "
       "END",
       ui::Respuesta::Si, 700, true},
  };
  for (const Caso &k : casos) {
    Borrar s;
    if (k.preparar)
      s.c().Execute(QString::fromUtf8(k.preparar));
    const QList<QVariantList> antes = s.filas();
    const QStringList archivos = s.archivos();
    IntroLibros *e = s.modificar(42);
    ASSERT_TRUE(e) << k.nombre;
    s.cuadros.responder(k.respuesta);
    e->BtnEliminar->click();
    EXPECT_EQ(s.filas(), antes) << k.nombre;
    EXPECT_EQ(s.archivos(), archivos) << k.nombre;
    EXPECT_EQ(e->texto(0), "42") << k.nombre;
    EXPECT_EQ(s.app().tablas().LIBROS.campo("NULI").toLongLong(), 42) << k.nombre;
    EXPECT_EQ(s.c().nivelTransaccion(), 0);
    QStringList vistos = s.textosVistos();
    if (k.pregunta) {
      ASSERT_FALSE(vistos.isEmpty()) << k.nombre;
      EXPECT_TRUE(vistos.takeFirst().startsWith(s.msg(295))) << k.nombre;
    }
    if (k.mensaje == 700) {
      ASSERT_EQ(vistos.size(), 1) << k.nombre;
      EXPECT_EQ(vistos[0], s.msg(700) + "\n19 contenido roto"); // the engine's code and text
    } else if (k.mensaje) {
      EXPECT_EQ(vistos, QStringList{s.msg(k.mensaje)}) << k.nombre;
    } else {
      EXPECT_TRUE(vistos.isEmpty()) << k.nombre;
    }
    e->close();
  }
}

// Two desks on one folder: the editor deletes only the document it loaded.
// Desk B deleted 42 and catalogued a new 42, and desk A's Eliminar deleted
// B's document with its links, contents and covers; after a renumbering it
// deleted nothing and said nothing.
TEST(BorrarDocumento, SoloElDocumentoQueElEditorCargo) {
  const struct Caso {
    const char *nombre;
    qint64 nuli;
    const char *otro;   // what desk B does while the editor shows `nuli`
    int mensaje;        // 0: deleted
    const char *titulo; // what the editor shows after a refusal
  } casos[] = {
      {"borrado", 42, "DELETE FROM LIBROS WHERE NULI = 42", 1200, "Título 42"},
      {"renumerado", 42, "UPDATE LIBROS SET NULI = 900 WHERE NULI = 42", 1200, "Título 42"},
      {"número vuelto a usar", 42,
       "DELETE FROM LIBROS WHERE NULI = 42; "
       "INSERT INTO LIBROS (NULI, TITU) VALUES (42, 'Documento nuevo de B')",
       1200, "Título 42"},
      // The highest rowid: the new document is still given another one.
      {"número vuelto a usar tras borrar el más reciente", 43,
       "DELETE FROM LIBROS WHERE NULI = 43; "
       "INSERT INTO LIBROS (NULI, TITU) VALUES (43, 'Documento nuevo de B')",
       1200, "Título 43"},
      // Written under the deleted one's rowid, which only a rowid given
      // outright does: it is told apart by what it holds.
      {"número y fila vueltos a usar", 43,
       "CREATE TEMP TABLE fila AS SELECT rowid AS r FROM LIBROS WHERE NULI = 43; "
       "DELETE FROM LIBROS WHERE NULI = 43; "
       "INSERT INTO LIBROS (rowid, NULI, TITU) SELECT r, 43, 'Documento nuevo de B' FROM fila",
       1201, "Documento nuevo de B"},
      {"otro dato cambiado", 42, "UPDATE LIBROS SET UBIC = 'Sala B' WHERE NULI = 42", 1201,
       "Título 42"},
      {"una búsqueda lo marcó", 42, "UPDATE LIBROS SET CONS = -1, FICH = -1 WHERE NULI = 42", 0,
       nullptr},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    Borrar s;
    IntroLibros *e = s.modificar(k.nuli);
    ASSERT_TRUE(e);
    prueba::OtroPuesto b(s.app());
    for (const QString &sql : QString::fromUtf8(k.otro).split("; "))
      b.sql(sql);
    const auto antes = b.c.consulta("SELECT rowid, * FROM LIBROS ORDER BY NULI").todas();
    const qint64 enlaces = s.codigo("SELECT count(*) FROM CL_REFE");
    s.cuadros.responder(ui::Respuesta::Si);
    e->BtnEliminar->click();
    if (!k.mensaje) {
      EXPECT_EQ(s.cuenta("LIBROS", k.nuli), 0);
      e->close();
      continue;
    }
    EXPECT_EQ(b.c.consulta("SELECT rowid, * FROM LIBROS ORDER BY NULI").todas(), antes);
    EXPECT_EQ(s.codigo("SELECT count(*) FROM CL_REFE"), enlaces);
    ASSERT_EQ(s.textosVistos().size(), 2);
    EXPECT_EQ(s.textosVistos()[1], s.msg(k.mensaje));
    EXPECT_EQ(e->texto(1), QString::fromUtf8(k.titulo));
    if (k.mensaje == 1201) {
      // Seen as it is now, the next Eliminar asks about it and deletes it.
      if (QString::fromUtf8(k.otro).contains("UBIC")) {
        EXPECT_EQ(e->texto(24), "Sala B");
      }
      s.cuadros.responder(ui::Respuesta::Si);
      e->BtnEliminar->click();
      EXPECT_EQ(s.cuenta("LIBROS", k.nuli), 0);
      EXPECT_EQ(s.textosVistos().value(2),
                s.msg(295) + QString::fromUtf8(k.titulo).toUpper() + "?");
    }
    e->close();
  }
}

TEST(BorrarDocumento, UnaPortadaQueNoSeBorraSeNombraYElDocumentoQuedaBorrado) {
  Borrar s;
  QuitarFalla falla({"42.jpg"});
  IntroLibros *e = s.modificar(42);
  ASSERT_TRUE(e);
  s.cuadros.responder(ui::Respuesta::Si);
  e->BtnEliminar->click();
  EXPECT_EQ(s.cuenta("LIBROS", 42), 0);
  EXPECT_EQ(s.textosVistos().value(1), s.msg(689) + "42.jpg");
  EXPECT_EQ(s.cuadros.vistos.value(1).icono, ui::Icono::Exclamacion);
  EXPECT_EQ(s.archivos(), (QStringList{"00000041.GIF", "41.JPG", "42.jpg"}));
  EXPECT_EQ(e->texto(0), "43");
  e->close();
}

TEST(BorrarDocumento, ElUnicoDocumentoCierraEditorYPrompt) {
  Editor s(prueba::sesion(false));
  prueba::documento(s.c(), 42, 0, "TITU=Solo");
  s.abrirPrompt();
  QPointer<nLibros> p = s.prompt();
  s.pedir("42");
  QPointer<IntroLibros> e = s.editor();
  ASSERT_TRUE(e);
  s.cuadros.responder(ui::Respuesta::Si);
  e->BtnEliminar->click();
  borrarPendientes();
  EXPECT_FALSE(e);
  EXPECT_FALSE(p);
  EXPECT_TRUE(s.p->isEnabled());
  EXPECT_EQ(s.codigo("SELECT count(*) FROM LIBROS"), 0);
}

// A document given a freed number would inherit the loan history of the one
// deleted; the save refuses that number and keeps the proposal.
TEST(NumeroConHistorial, UnDocumentoNuevoNoTomaElNumeroDeUnoBorradoConPrestamos) {
  for (const auto &[numero, guardado] : {std::pair{"42", false}, {"44", true}}) {
    Borrar s;
    s.c().Execute("DELETE FROM LIBROS WHERE NULI = 42");
    IntroLibros *e = s.abrirIntro();
    ASSERT_TRUE(e) << numero;
    e->ponerTexto(0, numero);
    e->ponerTexto(1, "Nuevo");
    s.cuadros.responder(ui::Respuesta::Si); // the question before adding
    s.cuadros.vistos.clear();
    EXPECT_EQ(e->BtnAceptar_Click(), guardado) << numero;
    EXPECT_EQ(s.codigo("SELECT count(*) FROM LIBROS WHERE TITU = 'Nuevo'"), guardado ? 1 : 0);
    if (!guardado) {
      EXPECT_EQ(s.textosVistos().last(), s.msg(687));
      EXPECT_EQ(e->focusWidget(), e->Text[0]);
      EXPECT_EQ(e->texto(0), "42");
    }
    e->close();
  }
}

} // namespace
