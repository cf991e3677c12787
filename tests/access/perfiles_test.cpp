#include "access/Usuario.h"
#include "access/VerUsuarios.h"
#include "access/perfiles.h"
#include "app/aplicacion.h"
#include "app/contrasenas.h"
#include "app/mensajes.h"
#include "app/textos_inicio.h"
#include "data/datos.h"
#include "platform/db/consulta.h"
#include "support/app_temporal.h"
#include "support/cuadros_prueba.h"
#include "support/escribir.h"
#include "support/modal_prueba.h"
#include "support/otro_puesto.h"

#include <QCheckBox>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace d = datos::derechos;

namespace {

// An installation with the administrator signed in, the cursor on his row.
struct Sesion : prueba::AppTemporal {
  explicit Sesion(int idioma = 1) : prueba::AppTemporal(prueba::OpcionesApp{idioma}) {
    app().estado.UsuarioActual = "Administrador";
    perfiles::volverAlUsuarioActual(app());
  }
  QString usuarioDelCursor() {
    db::Tabla &u = app().tablas().USUARIOS;
    return u.hayActual() ? u.campo("Usuario").toString() : QString();
  }
  // The row of a user by name; empty when it is not there.
  QVariantList fila(const QString &nombre) {
    QVariantList r;
    db::Consulta c =
        app().conexion().consulta("SELECT * FROM usuarios.USUARIOS WHERE Usuario = ?", {nombre});
    if (!c.Eof())
      for (int i = 0; i < c.numCampos(); ++i)
        r << c.campo(i);
    return r;
  }
};

perfiles::Perfil nombrado(const QString &nombre, const QString &clave = {}) {
  perfiles::Perfil p = perfiles::nuevo();
  p.usuario = nombre;
  p.clave = clave;
  return p;
}

} // namespace

TEST(PerfilesListas, LineasPosicionesYTextos) {
  prueba::AppTemporal t;
  const int lineas[] = {9, 14, 22, 9, 7, 13, 6};
  for (int l = 0; l < perfiles::kListas; ++l) {
    EXPECT_EQ(perfiles::numLineas(l), lineas[l]) << l;
    EXPECT_EQ(perfiles::textosLista(t.app(), l).size(), lineas[l]) << l;
  }
  // Every right position once, and only right positions.
  QList<int> vistas;
  for (int l = 0; l < perfiles::kListas; ++l)
    for (int i = 0; i < perfiles::numLineas(l); ++i) {
      const int p = perfiles::posicion(l, i);
      EXPECT_TRUE(d::esDerecho(p)) << l << " " << i;
      EXPECT_FALSE(vistas.contains(p)) << p;
      vistas << p;
    }
  EXPECT_EQ(vistas.size(), 80);
  EXPECT_EQ(perfiles::posicion(4, 0), 54); // mCorres starts at item 1
  EXPECT_EQ(perfiles::posicion(5, 11), 112);
  EXPECT_EQ(perfiles::posicion(5, 12), 113);
  EXPECT_EQ(perfiles::posicion(6, 5), 77);

  const QStringList gestion = perfiles::textosLista(t.app(), 0);
  EXPECT_EQ(gestion[0], "Consultar Ficheros");
  EXPECT_EQ(gestion[2], QString(38, '-'));
  const QStringList herr = perfiles::textosLista(t.app(), 5);
  EXPECT_EQ(herr[11], QString(38, '-'));
  EXPECT_EQ(herr[12], "E-mail a todos los socios");
  EXPECT_EQ(perfiles::textoCabecera(t.app(), 0), QString::fromUtf8("Gestión"));
  EXPECT_EQ(perfiles::textoCabecera(t.app(), 6), "Ayuda");
}

TEST(PerfilesDerechos, LasCabecerasYLosSubmenusSiguenASusLineas) {
  auto valor = [](const perfiles::Perfil &p, int pos) {
    for (const auto &[q, si] : perfiles::derechos(p))
      if (q == pos)
        return int(si);
    return -1;
  };
  perfiles::Perfil p = perfiles::nuevo();
  EXPECT_FALSE(p.prestar);
  EXPECT_EQ(valor(p, 112), 0);
  EXPECT_EQ(valor(p, 113), 0);
  EXPECT_EQ(valor(p, 100), 1);
  for (int pos = 0; pos <= 77; ++pos)
    EXPECT_EQ(valor(p, pos), 1) << pos;

  // Every line of List7 cleared: its header is no, whatever its line shows.
  p.items[6] = QList<bool>(6, false);
  p.cabeceras[6] = true;
  EXPECT_EQ(valor(p, 101), 0);
  // Only the separator, or only the last item, of the tools list.
  p.items[5] = QList<bool>(13, false);
  p.items[5][11] = true;
  EXPECT_EQ(valor(p, 100), 1);
  EXPECT_EQ(valor(p, 112), 1);
  p.items[5][11] = false;
  p.items[5][12] = true;
  EXPECT_EQ(valor(p, 100), 1);
  p.items[5][12] = false;
  EXPECT_EQ(valor(p, 100), 0);
  // Submenu fields follow their parent items.
  p.items[1][11] = false;
  p.items[1][13] = true;
  p.items[2][21] = false;
  for (int k = 0; k < 2; ++k)
    EXPECT_EQ(valor(p, d::MCDU1 + k), 0);
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(valor(p, d::MSoc0 + k), 1);
  for (int k = 0; k < 7; ++k)
    EXPECT_EQ(valor(p, d::MIFT0 + k), 0);
  p.prestar = true;
  EXPECT_EQ(valor(p, d::CampoPrestar), 1);
}

TEST(PerfilesGuardar, NuevoCambiadoYEliminadoConElCursorDeVueltaCadaVez) {
  Sesion s;
  // A new profile needs the administrator's password.
  EXPECT_EQ(perfiles::guardar(s.app(), nombrado("Ana", "clave"), true, "mala").r,
            perfiles::Resultado::ClaveAdministrador);
  EXPECT_TRUE(s.fila("Ana").isEmpty());
  EXPECT_EQ(s.usuarioDelCursor(), "Administrador");

  perfiles::Perfil p = nombrado("Ana", "clave");
  p.prestar = true;
  p.items[3][0] = false;
  ASSERT_EQ(perfiles::guardar(s.app(), p, true, "admin").r, perfiles::Resultado::Hecho);
  EXPECT_EQ(s.usuarioDelCursor(), "Administrador");
  QVariantList f = s.fila("Ana");
  ASSERT_FALSE(f.isEmpty());
  EXPECT_TRUE(contrasena::esHash(f[d::Clave].toString()));
  EXPECT_TRUE(contrasena::verificar("clave", f[d::Clave].toString()));
  EXPECT_EQ(f[d::CampoPrestar].toInt(), -1);
  EXPECT_EQ(f[45].toInt(), 0);
  EXPECT_EQ(f[46].toInt(), -1);
  EXPECT_EQ(f[d::HerrItem11].toInt(), 0);

  // The same name in other letters is the same user.
  EXPECT_EQ(perfiles::guardar(s.app(), nombrado("ANA"), true, "admin").r,
            perfiles::Resultado::Existe);

  // Changed with an empty password box: the password stays.
  s->tablas().USUARIOS.Seek("=", "Ana");
  perfiles::Perfil q = perfiles::leer(s->tablas().USUARIOS);
  EXPECT_TRUE(q.prestar);
  EXPECT_FALSE(q.items[3][0]);
  q.prestar = false;
  q.clave.clear();
  ASSERT_EQ(perfiles::guardar(s.app(), q, false).r, perfiles::Resultado::Hecho);
  EXPECT_EQ(s.usuarioDelCursor(), "Administrador");
  f = s.fila("Ana");
  EXPECT_EQ(f[d::CampoPrestar].toInt(), 0);
  EXPECT_TRUE(contrasena::verificar("clave", f[d::Clave].toString()));
  // A typed one replaces it.
  q.clave = "otra";
  ASSERT_EQ(perfiles::guardar(s.app(), q, false).r, perfiles::Resultado::Hecho);
  EXPECT_TRUE(contrasena::verificar("otra", s.fila("Ana")[d::Clave].toString()));

  ASSERT_EQ(perfiles::eliminar(s.app(), "Ana").r, perfiles::Resultado::Hecho);
  EXPECT_TRUE(s.fila("Ana").isEmpty());
  EXPECT_EQ(s.usuarioDelCursor(), "Administrador");
}

TEST(PerfilesGuardar, NombreVacioAdministradorYElPropioPerfil) {
  Sesion s;
  // A new profile without a password would sign in with an empty box.
  EXPECT_EQ(perfiles::guardar(s.app(), nombrado("Luis"), true, "admin").r,
            perfiles::Resultado::ClaveVacia);
  EXPECT_TRUE(s.fila("Luis").isEmpty());
  EXPECT_EQ(perfiles::guardar(s.app(), nombrado(""), true, "admin").r,
            perfiles::Resultado::NombreVacio);
  EXPECT_EQ(perfiles::guardar(s.app(), nombrado("   "), true, "admin").r,
            perfiles::Resultado::NombreVacio);
  EXPECT_EQ(perfiles::guardar(s.app(), nombrado("Administrador"), false).r,
            perfiles::Resultado::Administrador);
  EXPECT_EQ(perfiles::eliminar(s.app(), "administrador").r, perfiles::Resultado::Administrador);
  ASSERT_EQ(perfiles::guardar(s.app(), nombrado("Luis", "x"), true, "admin").r,
            perfiles::Resultado::Hecho);
  s->estado.UsuarioActual = "Luis";
  EXPECT_EQ(perfiles::eliminar(s.app(), "LUIS").r, perfiles::Resultado::Propio);
  EXPECT_FALSE(s.fila("Luis").isEmpty());
  EXPECT_EQ(s.usuarioDelCursor(), "Luis");
}

TEST(PerfilesGuardar, ClaveAntiguaEnClaroSeGuardaComoHash) {
  Sesion s;
  ASSERT_EQ(perfiles::guardar(s.app(), nombrado("Eva", "x"), true, "admin").r,
            perfiles::Resultado::Hecho);
  s->conexion().Execute("UPDATE usuarios.USUARIOS SET Clave = 'Vieja' WHERE Usuario = 'Eva'");
  ASSERT_EQ(perfiles::guardar(s.app(), nombrado("Eva"), false).r, perfiles::Resultado::Hecho);
  const QString c = s.fila("Eva")[d::Clave].toString();
  EXPECT_TRUE(contrasena::esHash(c));
  EXPECT_TRUE(contrasena::verificar("Vieja", c));
  EXPECT_FALSE(contrasena::verificar("vieja", c));
}

TEST(PerfilesGuardar, UnErrorDelMotorNoEscribeNada) {
  Sesion s;
  s->conexion().Execute("CREATE TRIGGER usuarios.bloqueo BEFORE INSERT ON USUARIOS "
                        "BEGIN SELECT RAISE(ABORT, 'usuarios bloqueados'); END");
  const perfiles::Salida r = perfiles::guardar(s.app(), nombrado("Ana", "x"), true, "admin");
  EXPECT_EQ(r.r, perfiles::Resultado::Error);
  EXPECT_TRUE(r.error.contains("usuarios bloqueados"));
  EXPECT_TRUE(s.fila("Ana").isEmpty());
  EXPECT_EQ(s.usuarioDelCursor(), "Administrador");
  EXPECT_EQ(perfiles::usuarios(s.app()), QStringList{"Administrador"});
}

// A profile saved or deleted on a database that cannot be written said the
// engine's English text inside a Catalan window.
TEST(PerfilesGuardar, UnaBaseQueNoSePuedeEscribirSeDiceEnSuIdioma) {
  Sesion s(2);
  s->conexion().Execute("PRAGMA query_only = 1");
  const QString texto = s->TextoMensaje(1055);
  const perfiles::Salida nuevo = perfiles::guardar(s.app(), nombrado("Ana", "x"), true, "admin");
  EXPECT_EQ(nuevo.r, perfiles::Resultado::Error);
  EXPECT_EQ(nuevo.error, texto);
  s->conexion().Execute("PRAGMA query_only = 0");
  ASSERT_EQ(perfiles::guardar(s.app(), nombrado("Ana", "x"), true, "admin").r,
            perfiles::Resultado::Hecho);
  s->conexion().Execute("PRAGMA query_only = 1");
  const perfiles::Salida baja = perfiles::eliminar(s.app(), "Ana");
  EXPECT_EQ(baja.r, perfiles::Resultado::Error);
  EXPECT_EQ(baja.error, texto);
  EXPECT_FALSE(s.fila("Ana").isEmpty());
}

namespace {

// The windows as the main window opens them, by name through the registry.
struct Ventanas : Sesion {
  prueba::Cuadros cuadros;
  QWidget *principal = new QWidget;

  Ventanas() {
    app().ventanas().anotar("Principal", principal);
    app().ventanas().registrar("Usuario", [this] { return new Usuario(app()); });
    app().ventanas().registrar("VerUsuarios", [this] { return new VerUsuarios(app()); });
  }
  template <typename T> T *abrir(const char *nombre, Edicion modo) {
    app().estado.ModoUsuario = modo;
    auto *w = qobject_cast<T *>(app().ventanas().ventana(QString::fromLatin1(nombre)));
    w->show();
    return w;
  }
  void asentar() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  template <typename T = QWidget> T *hijo(QWidget *w, const char *nombre) {
    T *x = w->findChild<T *>(QString::fromLatin1(nombre));
    EXPECT_TRUE(x) << nombre;
    return x;
  }
  QListWidgetItem *linea(QWidget *w, int lista, int i) {
    return hijo<QListWidget>(w, qPrintable(QStringLiteral("List%1").arg(lista)))->item(i);
  }
  // From the list: a row clicked, a password typed, Enter.
  void elegir(VerUsuarios *l, const QString &nombre, const QString &clave) {
    auto *flex = hijo<QTableWidget>(l, "Flex");
    const auto encontrados = flex->findItems(nombre, Qt::MatchExactly);
    ASSERT_EQ(encontrados.size(), 1);
    const QRect r = flex->visualItemRect(encontrados[0]);
    QTest::mouseClick(flex->viewport(), Qt::LeftButton, {}, r.center());
    auto *texto = hijo<QLineEdit>(l, "Text1");
    texto->clear();
    prueba::teclear(texto, clave);
    QTest::keyClick(texto, Qt::Key_Return);
  }
};

} // namespace

// The list opens the editor on the chosen row; a name that is gone leaves the
// cursor where every other user of it expects it, on the signed-in user.
TEST(PerfilesSituar, ElPerfilElegidoOElUsuarioActualSiYaNoEsta) {
  Sesion s;
  ASSERT_EQ(perfiles::guardar(s.app(), nombrado("Ana", "clave"), true, "admin").r,
            perfiles::Resultado::Hecho);
  struct Caso {
    const char *nombre;
    bool esta;
    const char *cursor;
  } casos[] = {
      {"Ana", true, "Ana"},
      {"ANA", true, "Ana"}, // letter case does not count in the name
      {"Nadie", false, "Administrador"},
      {"", false, "Administrador"},
  };
  for (const Caso &c : casos) {
    EXPECT_EQ(perfiles::situarEnPerfil(s.app(), c.nombre), c.esta) << c.nombre;
    EXPECT_EQ(s.usuarioDelCursor(), c.cursor) << c.nombre;
    perfiles::volverAlUsuarioActual(s.app());
  }
}

// A system shutdown closes every window: the user editor closed while its
// own "Contraseña del Administrador" prompt was open ended the program with
// "double free or corruption". The prompt ends first (as cancelled: nothing
// is saved), and the window closes once the save that asked has returned.
TEST(UsuarioVentanas, CerradoConSuPreguntaAbiertaLaPreguntaTerminaPrimero) {
  Ventanas v;
  QPointer<Usuario> u = v.abrir<Usuario>("Usuario", Edicion::Alta);
  ASSERT_TRUE(u);
  prueba::teclear(v.hijo<QLineEdit>(u, "Text1"), QString::fromUtf8("Begoña"));
  prueba::teclear(v.hijo<QLineEdit>(u, "Text2"), "clave");
  ui::fijarContestador({}); // the prompt is Qt's own, running its loop
  bool cerrada = false;
  prueba::conModal([&] { v.hijo<QPushButton>(u, "BtnAceptar")->click(); },
                   [&](QWidget *pregunta) {
                     EXPECT_TRUE(qobject_cast<QInputDialog *>(pregunta));
                     // The question the close asks (drop the typed profile) is answered Yes.
                     ui::fijarContestador([](const ui::Cuadro &) {
                       return ui::Contestacion{ui::Respuesta::Si, {}};
                     });
                     cerrada = u->close();
                     EXPECT_FALSE(pregunta->isVisible());
                   });
  EXPECT_FALSE(cerrada);
  QTest::qWait(20); // the close asked for, done now
  v.asentar();
  EXPECT_TRUE(u.isNull());
  EXPECT_TRUE(v.fila(QString::fromUtf8("Begoña")).isEmpty());
}

TEST(UsuarioVentanas, PerfilCreadoCambiadoYEliminadoPorLasVentanas) {
  Ventanas v;
  // Created.
  QPointer<Usuario> u = v.abrir<Usuario>("Usuario", Edicion::Alta);
  EXPECT_EQ(u->windowTitle(), "Nuevo Usuario");
  EXPECT_TRUE(v.hijo<QPushButton>(u, "BtnEliminar")->isHidden());
  for (int l = 1; l <= 7; ++l) {
    auto *lista = v.hijo<QListWidget>(u, qPrintable(QStringLiteral("List%1").arg(l)));
    for (int i = 0; i < lista->count(); ++i)
      EXPECT_EQ(lista->item(i)->checkState() == Qt::Checked, !(l == 6 && i >= 11)) << l << " " << i;
    EXPECT_EQ(v.linea(u, l + 11, 0)->checkState(), Qt::Checked);
  }
  EXPECT_FALSE(v.hijo<QCheckBox>(u, "Check2")->isChecked());
  prueba::teclear(v.hijo<QLineEdit>(u, "Text1"), QString::fromUtf8("Begoña"));
  prueba::teclear(v.hijo<QLineEdit>(u, "Text2"), "clave");
  v.hijo<QCheckBox>(u, "Check2")->setChecked(true);
  v.linea(u, 4, 0)->setCheckState(Qt::Unchecked);
  v.cuadros.teclear("admin");
  QTest::keyClick(v.hijo<QLineEdit>(u, "Text2"), Qt::Key_Return);
  v.asentar();
  ASSERT_TRUE(u.isNull()) << v.cuadros.ultimoTexto().toStdString();
  ASSERT_EQ(v.cuadros.vistos.size(), 1);
  EXPECT_TRUE(v.cuadros.vistos[0].pideTexto && v.cuadros.vistos[0].oculto);
  EXPECT_EQ(v.cuadros.vistos[0].texto, v->TextoMensaje(24));
  QVariantList f = v.fila(QString::fromUtf8("Begoña"));
  ASSERT_FALSE(f.isEmpty());
  EXPECT_EQ(f[45].toInt(), 0);
  EXPECT_EQ(f[d::CampoPrestar].toInt(), -1);
  EXPECT_EQ(v.usuarioDelCursor(), "Administrador");

  // Changed, through the list.
  QPointer<VerUsuarios> l = v.abrir<VerUsuarios>("VerUsuarios", Edicion::Cambio);
  EXPECT_FALSE(v.principal->isEnabled());
  auto *flex = v.hijo<QTableWidget>(l, "Flex");
  EXPECT_EQ(flex->rowCount(), 2);
  EXPECT_EQ(flex->horizontalHeaderItem(0)->text(), "Usuario");
  EXPECT_TRUE(v.hijo<QLineEdit>(l, "Text1")->isHidden());
  v.elegir(l, QString::fromUtf8("Begoña"), "mala");
  v.asentar();
  ASSERT_FALSE(l.isNull()); // a wrong password only empties the box
  EXPECT_TRUE(v.hijo<QLineEdit>(l, "Text1")->text().isEmpty());
  EXPECT_TRUE(v.cuadros.vistos.size() == 1);
  v.elegir(l, QString::fromUtf8("Begoña"), "admin");
  v.asentar();
  ASSERT_TRUE(l.isNull());
  EXPECT_TRUE(v.principal->isEnabled());
  EXPECT_EQ(v.usuarioDelCursor(), "Administrador");
  u = qobject_cast<Usuario *>(v->ventanas().abierta("Usuario"));
  ASSERT_TRUE(u);
  EXPECT_EQ(u->windowTitle(), "Modificar Usuarios");
  EXPECT_EQ(v.hijo<QLineEdit>(u, "Text1")->text(), QString::fromUtf8("Begoña"));
  EXPECT_TRUE(v.hijo<QLineEdit>(u, "Text1")->isReadOnly());
  EXPECT_FALSE(v.hijo<QPushButton>(u, "BtnEliminar")->isHidden());
  EXPECT_TRUE(v.hijo<QCheckBox>(u, "Check2")->isChecked());
  EXPECT_EQ(v.linea(u, 4, 0)->checkState(), Qt::Unchecked);
  // Clearing the header of mAyud clears its items; the header right follows.
  v.linea(u, 18, 0)->setCheckState(Qt::Unchecked);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(v.linea(u, 7, i)->checkState(), Qt::Unchecked);
  v.hijo<QPushButton>(u, "BtnAceptar")->click();
  v.asentar();
  ASSERT_TRUE(u.isNull());
  f = v.fila(QString::fromUtf8("Begoña"));
  EXPECT_EQ(f[101].toInt(), 0);
  EXPECT_EQ(f[72].toInt(), 0);
  EXPECT_TRUE(contrasena::verificar("clave", f[d::Clave].toString()));
  EXPECT_EQ(v.usuarioDelCursor(), "Administrador");

  // Deleted.
  l = v.abrir<VerUsuarios>("VerUsuarios", Edicion::Cambio);
  v.elegir(l, QString::fromUtf8("Begoña"), "admin");
  u = qobject_cast<Usuario *>(v->ventanas().abierta("Usuario"));
  ASSERT_TRUE(u);
  v.hijo<QPushButton>(u, "BtnEliminar")->click();
  v.asentar();
  EXPECT_TRUE(u.isNull());
  EXPECT_TRUE(v.fila(QString::fromUtf8("Begoña")).isEmpty());
  EXPECT_EQ(v.usuarioDelCursor(), "Administrador");
  EXPECT_EQ(v.cuadros.vistos.size(), 1);
}

// A new profile saved without a password signed in with an empty box.
TEST(UsuarioVentanas, NombreVacioOEnUsoContrasenaVaciaYClaveDelAdministradorErronea) {
  const Mensajes m = Mensajes::integrada();
  struct Caso {
    const char *nombre;
    const char *contrasena; // the new profile's
    const char *clave;      // the administrator's, when it is asked
    QString esperado;
    const char *foco; // the box that gets the focus, when the window says it
  } casos[] = {
      {"", "x", nullptr, m.texto(1, 672), "Text1"},
      {"administrador", "x", nullptr, m.texto(1, 885), "Text1"},
      {"Pepe", "", nullptr, m.parte(1, inicio::kMensaje, inicio::ContrasenaUsuarioVacia), "Text2"},
      {"Pepe", "x", "mala", m.texto(1, 26), nullptr},
  };
  for (const Caso &c : casos) {
    Ventanas v;
    QPointer<Usuario> u = v.abrir<Usuario>("Usuario", Edicion::Alta);
    prueba::teclear(v.hijo<QLineEdit>(u, "Text1"), QString::fromUtf8(c.nombre));
    prueba::teclear(v.hijo<QLineEdit>(u, "Text2"), QString::fromUtf8(c.contrasena));
    if (c.clave)
      v.cuadros.teclear(QString::fromLatin1(c.clave));
    v.hijo<QPushButton>(u, "BtnAceptar")->click();
    v.asentar();
    ASSERT_FALSE(u.isNull()) << c.nombre;
    EXPECT_FALSE(c.esperado.isEmpty());
    EXPECT_EQ(v.cuadros.ultimoTexto(), c.esperado) << c.nombre;
    if (c.foco) {
      EXPECT_EQ(v.cuadros.vistos.size(), 1) << c.nombre; // the administrator was not asked
      EXPECT_EQ(v.cuadros.vistos.last().titulo, "Norvi32");
      EXPECT_EQ(u->focusWidget(), v.hijo<QWidget>(u, c.foco));
    }
    EXPECT_EQ(perfiles::usuarios(v.app()), QStringList{"Administrador"});
    delete u.data();
  }
}

TEST(UsuarioVentanas, ElAdministradorNoSeAbreDesdeLaLista) {
  Ventanas v;
  QPointer<VerUsuarios> l = v.abrir<VerUsuarios>("VerUsuarios", Edicion::Cambio);
  v.elegir(l, "Administrador", "admin");
  v.asentar();
  ASSERT_FALSE(l.isNull());
  ASSERT_EQ(v.cuadros.vistos.size(), 1);
  EXPECT_EQ(v.cuadros.vistos[0].texto, v->TextoMensaje(1));
  EXPECT_EQ(v.cuadros.vistos[0].titulo, "Norvi32");
  EXPECT_FALSE(v->ventanas().abierta("Usuario"));
  QTest::keyClick(l, Qt::Key_Escape);
  v.asentar();
  EXPECT_TRUE(l.isNull());
  EXPECT_TRUE(v.principal->isEnabled());
}

TEST(UsuarioVentanas, UnaLineaMarcaSuCabecera) {
  Ventanas v;
  QPointer<Usuario> u = v.abrir<Usuario>("Usuario", Edicion::Alta);
  v.linea(u, 13, 0)->setCheckState(Qt::Unchecked);
  for (int i = 0; i < 14; ++i)
    EXPECT_EQ(v.linea(u, 2, i)->checkState(), Qt::Unchecked);
  // Clearing a line still ticks the header.
  v.linea(u, 2, 3)->setCheckState(Qt::Checked);
  v.linea(u, 13, 0)->setCheckState(Qt::Unchecked);
  auto *lista = v.hijo<QListWidget>(u, "List2");
  QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                    lista->visualItemRect(lista->item(5)).center());
  EXPECT_EQ(v.linea(u, 13, 0)->checkState(), Qt::Checked);
  delete u.data();
}

TEST(UsuarioVentanas, Captura) {
  QDir().mkpath(QStringLiteral(NORVI_CARPETA_PROGRAMA "/../capturas"));
  for (int idioma : {1, 2}) {
    Ventanas v;
    v->ajustes.IdiomaInterfaz = idioma;
    QPointer<Usuario> u = v.abrir<Usuario>("Usuario", Edicion::Alta);
    EXPECT_TRUE(u->grab().save(
        QStringLiteral(NORVI_CARPETA_PROGRAMA "/../capturas/Usuario_%1.png").arg(idioma)));
    for (QListWidget *l : u->findChildren<QListWidget *>())
      EXPECT_EQ(l->verticalScrollBar()->maximum(), 0) << l->objectName().toStdString();
    delete u.data();
  }
}

// "Ana", "Ana " and " Ana" looked the same in the user list, and signing in
// as "Ana" never reached "Ana ".
TEST(UsuarioVentanas, UnNombreQueSoloCambiaEnBlancosOMayusculasSeRehusa) {
  const Mensajes m = Mensajes::integrada();
  Ventanas v;
  ASSERT_EQ(perfiles::guardar(v.app(), nombrado("Ana", "clave"), true, "admin").r,
            perfiles::Resultado::Hecho);
  for (const char *nombre : {"Ana ", " Ana", "ANA", "  ana  ", "Administrador ", " ADMINISTRADOR",
                             "Ana\u200b", "\u200eAna", "An\u2060a"}) {
    QPointer<Usuario> u = v.abrir<Usuario>("Usuario", Edicion::Alta);
    prueba::teclear(v.hijo<QLineEdit>(u, "Text1"), QString::fromUtf8(nombre));
    prueba::teclear(v.hijo<QLineEdit>(u, "Text2"), "x");
    v.cuadros.vistos.clear();
    v.hijo<QPushButton>(u, "BtnAceptar")->click();
    v.asentar();
    ASSERT_FALSE(u.isNull()) << nombre;
    ASSERT_EQ(v.cuadros.vistos.size(), 1) << nombre; // the administrator was not asked
    EXPECT_EQ(v.cuadros.ultimoTexto(), m.texto(1, 885)) << nombre;
    delete u.data();
  }
  EXPECT_EQ(perfiles::usuarios(v.app()), (QStringList{"Administrador", "Ana"}));
  // Nor past the box: characters nobody sees make no new name.
  EXPECT_NE(
      perfiles::guardar(v.app(), nombrado(QString::fromUtf8("Ana\u200b"), "clave"), true, "admin")
          .r,
      perfiles::Resultado::Hecho);
  EXPECT_EQ(perfiles::usuarios(v.app()), (QStringList{"Administrador", "Ana"}));

  // A name typed with blanks around it is stored without them, and one that
  // only looks like another in part is a user of its own.
  for (const char *nombre : {"  Luis ", "Ana María"}) {
    QPointer<Usuario> u = v.abrir<Usuario>("Usuario", Edicion::Alta);
    prueba::teclear(v.hijo<QLineEdit>(u, "Text1"), QString::fromUtf8(nombre));
    prueba::teclear(v.hijo<QLineEdit>(u, "Text2"), "x");
    v.cuadros.teclear("admin");
    v.hijo<QPushButton>(u, "BtnAceptar")->click();
    v.asentar();
    EXPECT_TRUE(u.isNull()) << nombre << ": " << v.cuadros.ultimoTexto().toStdString();
  }
  EXPECT_EQ(perfiles::usuarios(v.app()),
            (QStringList{"Administrador", "Ana", QString::fromUtf8("Ana María"), "Luis"}));
}

namespace {

// Pepe, with the lend right and every menu right of a new profile, opened in
// the editor from the list as the administrator does.
struct EditorDePepe : Ventanas {
  QPointer<Usuario> u;
  EditorDePepe() {
    perfiles::Perfil p = nombrado("Pepe", "clave");
    p.prestar = true;
    EXPECT_EQ(perfiles::guardar(app(), p, true, "admin").r, perfiles::Resultado::Hecho);
    QPointer<VerUsuarios> l = abrir<VerUsuarios>("VerUsuarios", Edicion::Cambio);
    elegir(l, "Pepe", "admin");
    asentar();
    u = qobject_cast<Usuario *>(app().ventanas().abierta("Usuario"));
    EXPECT_TRUE(u);
    cuadros.vistos.clear();
  }
};

} // namespace

// Two desks open Pepe. The other withdraws a right or changes the password,
// deletes Pepe, or deletes him and adds a new Pepe; then this desk withdraws
// mEstad(0) (and types a password where said) and saves. The editor wrote
// every right it showed: a right withdrawn at the other desk came back, and a
// new Pepe took the old one's rights.
TEST(UsuarioOtroPuesto, GuardarSoloEscribeLoQueCambioYNuncaSobreOtroUsuario) {
  const QString nuevoPepe =
      QStringLiteral("INSERT INTO usuarios.USUARIOS (Usuario, Clave, CampoPrestar, mAyud0) "
                     "VALUES ('Pepe', 'de B', -1, -1)");
  const QString deB = contrasena::hash("de B");
  const struct Caso {
    const char *nombre;
    QStringList otro;                            // the other desk's statements
    const char *clave = "";                      // typed here
    ui::Respuesta respuesta = ui::Respuesta::Si; // to 1237, when asked
    int mensaje = 0;                             // shown (0: none)
    bool guardado = true;                        // this desk's changes written
  } casos[] = {
      {"otro derecho",
       {"UPDATE usuarios.USUARIOS SET CampoPrestar = 0, mAyud0 = 0 "
        "WHERE Usuario = 'Pepe'"}},
      {"otro derecho de la misma lista: la cabecera sigue a las dos",
       {"UPDATE usuarios.USUARIOS SET mEstad1 = 0, mEstad2 = 0, mEstad3 = 0, mEstad4 = 0, "
        "mEstad5 = 0, mEstad6 = 0, mEstad7 = 0, mEstad8 = 0 WHERE Usuario = 'Pepe'"},
       "",
       ui::Respuesta::Si,
       0,
       true},
      {"el mismo derecho", {"UPDATE usuarios.USUARIOS SET mEstad0 = 0 WHERE Usuario = 'Pepe'"}},
      {"la contraseña en los dos, Sí",
       {"UPDATE usuarios.USUARIOS SET Clave = '%H' WHERE Usuario = 'Pepe'"},
       "de A",
       ui::Respuesta::Si,
       1237},
      {"la contraseña en los dos, No",
       {"UPDATE usuarios.USUARIOS SET Clave = '%H' WHERE Usuario = 'Pepe'"},
       "de A",
       ui::Respuesta::No,
       1237,
       false},
      {"la contraseña allí, no aquí",
       {"UPDATE usuarios.USUARIOS SET Clave = '%H' WHERE Usuario = 'Pepe'"}},
      {"eliminado",
       {"DELETE FROM usuarios.USUARIOS WHERE Usuario = 'Pepe'"},
       "",
       ui::Respuesta::Si,
       674,
       false},
      {"eliminado y dado de alta otra vez",
       {"DELETE FROM usuarios.USUARIOS WHERE Usuario = 'Pepe'", nuevoPepe},
       "de A",
       ui::Respuesta::Si,
       1236,
       false},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    EditorDePepe v;
    ASSERT_TRUE(v.u);
    prueba::OtroPuesto b(v.app());
    for (QString sql : k.otro)
      b.sql(sql.replace("%H", deB));
    const QVariantList suya = v.fila("Pepe"); // as the other desk left it
    v.linea(v.u, 4, 0)->setCheckState(Qt::Unchecked);
    prueba::teclear(v.hijo<QLineEdit>(v.u, "Text2"), QString::fromUtf8(k.clave));
    if (k.mensaje == 1237)
      v.cuadros.responder(k.respuesta);
    v.hijo<QPushButton>(v.u, "BtnAceptar")->click();
    v.asentar();
    QStringList vistos;
    for (const ui::Cuadro &c : v.cuadros.vistos)
      vistos << c.texto;
    EXPECT_EQ(vistos, k.mensaje ? QStringList{v->TextoMensaje(k.mensaje)} : QStringList{});
    EXPECT_EQ(v.u.isNull(), k.guardado);
    EXPECT_EQ(v.usuarioDelCursor(), "Administrador");
    EXPECT_EQ(v->conexion().nivelTransaccion(), 0);

    // The row holds what the other desk left, with this desk's changes when
    // they were written, and nothing else of what the editor showed.
    QVariantList esperada = suya;
    if (k.guardado && !esperada.isEmpty()) {
      esperada[45] = 0; // mEstad(0), withdrawn here
      bool alguno = false;
      for (int p = 45; p <= 53; ++p)
        alguno = alguno || esperada[p].toInt() != 0;
      esperada[d::Cabeceras + 3] = alguno ? -1 : 0;
    }
    QVariantList ahora = v.fila("Pepe");
    ASSERT_EQ(ahora.size(), esperada.size());
    if (ahora.isEmpty())
      continue;
    const QString clave = ahora[d::Clave].toString();
    if (k.guardado && *k.clave) {
      EXPECT_TRUE(contrasena::verificar(QString::fromUtf8(k.clave), clave));
    } else {
      EXPECT_EQ(clave, esperada[d::Clave].toString());
    }
    ahora[d::Clave] = esperada[d::Clave] = QVariant();
    for (int p = 0; p < ahora.size(); ++p)
      EXPECT_EQ(ahora[p].toString(), esperada[p].toString()) << "posición " << p;
    delete v.u.data();
  }
}

// The editor's Eliminar deletes the user it shows, and only him.
TEST(UsuarioOtroPuesto, EliminarSoloElUsuarioQueElEditorCargo) {
  const struct Caso {
    const char *nombre;
    QStringList otro;
    int mensaje; // shown (0: none)
    bool queda;  // a Pepe left afterwards
  } casos[] = {
      {"otro derecho",
       {"UPDATE usuarios.USUARIOS SET CampoPrestar = 0 WHERE Usuario = 'Pepe'"},
       0,
       false},
      {"eliminado", {"DELETE FROM usuarios.USUARIOS WHERE Usuario = 'Pepe'"}, 0, false},
      {"eliminado y dado de alta otra vez",
       {"DELETE FROM usuarios.USUARIOS WHERE Usuario = 'Pepe'",
        "INSERT INTO usuarios.USUARIOS (Usuario, Clave) VALUES ('Pepe', 'de B')"},
       1236,
       true},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    EditorDePepe v;
    ASSERT_TRUE(v.u);
    prueba::OtroPuesto b(v.app());
    for (const QString &sql : k.otro)
      b.sql(sql);
    v.hijo<QPushButton>(v.u, "BtnEliminar")->click();
    v.asentar();
    QStringList vistos;
    for (const ui::Cuadro &c : v.cuadros.vistos)
      vistos << c.texto;
    EXPECT_EQ(vistos, k.mensaje ? QStringList{v->TextoMensaje(k.mensaje)} : QStringList{});
    EXPECT_EQ(v.u.isNull(), !k.mensaje);
    EXPECT_EQ(v.fila("Pepe").isEmpty(), !k.queda);
    if (k.queda) {
      EXPECT_EQ(v.fila("Pepe")[d::Clave].toString(), "de B");
    }
    EXPECT_EQ(v.usuarioDelCursor(), "Administrador");
    delete v.u.data();
  }
}
