// The source tree keeps rules that no compiler checks: no two paths differ only
// by case (a checkout on macOS or Windows would keep one of them); a folder of
// src/ includes only from itself and the folders listed before it in the top
// CMakeLists.txt; every slot and event handler goes through the program's
// edge; and every C++ file has the layout of .clang-format.
#include "arbol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace estructura;

namespace {

const QString kRaiz = QStringLiteral(NORVI_FUENTES);

QString texto(const QString &ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The folders built whole that are window code: the platform's window layers
// and the program itself.
const QStringList kVentanasEnteras{"platform/ui", "platform/vista", "app/programa"};

// The C++ files of src/; of them the headers that declare a window class, and
// the files the build puts into a windows library (the window names of their
// folder's CMakeLists.txt, or a folder of kVentanasEnteras).
struct Arbol {
  QStringList fuentes, deVentana, compiladasComoVentana;
};

Arbol fuentesYVentanas() {
  QMap<QString, QString> cabeceras;
  Arbol a;
  for (const QString &ruta : archivos(kRaiz)) {
    if (!ruta.startsWith(QStringLiteral("src/")) ||
        !(ruta.endsWith(QStringLiteral(".cpp")) || ruta.endsWith(QStringLiteral(".h"))))
      continue;
    a.fuentes << ruta;
    if (ruta.endsWith(QStringLiteral(".h")))
      cabeceras[ruta] = texto(QDir(kRaiz).filePath(ruta));
  }
  a.deVentana = cabecerasDeVentana(cabeceras);
  const QStringList orden = capas();
  for (const QString &ruta : a.fuentes) {
    const QString enSrc = ruta.mid(4);
    const QString capa = capaDe(orden, enSrc);
    if (capa.isEmpty())
      continue;
    const auto nombres = nombresDeVentana(texto(kRaiz + "/src/" + capa + "/CMakeLists.txt"));
    const bool enSuCarpeta = enSrc.section(QLatin1Char('/'), 0, -2) == capa;
    if (kVentanasEnteras.contains(capa) ||
        (nombres && enSuCarpeta &&
         ventanaParaLaCompilacion(*nombres, enSrc.section(QLatin1Char('/'), -1))))
      a.compiladasComoVentana << ruta;
  }
  return a;
}

// The names the files of src/ give to the types the checks look for: one
// declared in a header counts in every file.
Alias aliasDelArbol() {
  Alias a;
  for (const QString &ruta : fuentesYVentanas().fuentes)
    a = alias(texto(QDir(kRaiz).filePath(ruta)), a);
  return a;
}

} // namespace

TEST(Estructura, LasColisionesPorMayusculasSeHallanEnArchivosYCarpetas) {
  struct Caso {
    QStringList rutas;
    QList<QStringList> esperadas;
  } casos[] = {
      {{"src/circulation/Rapido.cpp", "src/circulation/rapido.cpp"},
       {{"src/circulation/Rapido.cpp", "src/circulation/rapido.cpp"}}},
      {{"src/Main/a.cpp", "src/main/b.cpp"}, {{"src/Main", "src/main"}}},
      {{"docs/LÉEME.md", "docs/léeme.md"}, {{"docs/LÉEME.md", "docs/léeme.md"}}},
      {{"src/a/Rapido.cpp", "src/b/rapido.cpp", "src/a/Rapido.h"}, {}},
      {{"src/a/rapido.cpp", "src/a/rapido.cpp"}, {}},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(colisiones(c.rutas), c.esperadas) << c.rutas.join(' ').toStdString();
}

// The checks read the files on disk: a file not yet added to git is checked
// like any other, and neither git's folder nor a build folder is the tree.
TEST(Estructura, ElArbolSonLosArchivosEnDiscoNoLosDelIndice) {
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  const QDir raiz(d.path());
  auto escribir = [&](const QString &ruta) {
    raiz.mkpath(QFileInfo(raiz.filePath(ruta)).path());
    QFile f(raiz.filePath(ruta));
    return f.open(QIODevice::WriteOnly) && f.write("//\n") == 3;
  };
  for (const char *r : {"src/a/anadido.cpp", "src/a/nuevo.cpp", ".gitignore",
                        "build/src/a/generado.cpp", "build-ubsan/x.cpp", "tests/.oculto/x.cpp"})
    ASSERT_TRUE(escribir(r)) << r;
  QProcess git;
  git.setWorkingDirectory(d.path());
  git.start("git", {"-c", "init.defaultBranch=x", "init", "-q", "."});
  git.waitForFinished(60000);
  git.start("git", {"add", "src/a/anadido.cpp"});
  git.waitForFinished(60000);
  EXPECT_EQ(archivos(d.path()), (QStringList{".gitignore", "src/a/anadido.cpp", "src/a/nuevo.cpp",
                                             "tests/.oculto/x.cpp"}));
}

TEST(Estructura, NingunaRutaDifiereDeOtraSoloEnMayusculas) {
  const QStringList rutas = archivos(kRaiz);
  ASSERT_TRUE(rutas.contains("CMakeLists.txt")) << "no se leyó el árbol de " << kRaiz.toStdString();
  for (const QStringList &g : colisiones(rutas))
    ADD_FAILURE() << "una sola ruta en macOS o Windows: " << g.join(", ").toStdString();
}

TEST(Estructura, UnaInclusionHaciaUnaCapaPosteriorSeSenala) {
  const QStringList orden{"platform/db", "data", "app", "main", "app/programa"};
  QMap<QString, QStringList> incluidos;
  incluidos["data/migraciones.cpp"] = {"data/datos.h", "platform/db/conexion.h", "ui_x.h"};
  incluidos["app/arranque.cpp"] = {"data/datos.h", "main/ventanas.h", "app/programa/x.h"};
  incluidos["app/programa/main.cpp"] = {"main/ventanas.h", "app/frontera.h"};
  incluidos["platform/db/tabla.cpp"] = {"platform/db/tabla.h", "comun.h"};
  incluidos["otra/cosa.cpp"] = {"main/ventanas.h"}; // not a listed folder
  EXPECT_EQ(
      inclusionesHaciaArriba(orden, incluidos),
      (QStringList{"app/arranque.cpp: main/ventanas.h", "app/arranque.cpp: app/programa/x.h"}));
  // Either form names a file of the tree: the compiler finds src/main/ventanas.h
  // by <main/ventanas.h> as well.
  struct Caso {
    const char *fuente;
    QStringList incluidos;
  } casos[] = {
      {"#include \"a/b.h\"\n  #  include \"c.h\"\n", {"a/b.h", "c.h"}},
      {"#include <main/ventanas.h>\n#include<search/lista_resultados.h>\n",
       {"main/ventanas.h", "search/lista_resultados.h"}},
      {"#include <QString>\n  # include <sqlcipher/sqlite3.h> // the engine\n",
       {"QString", "sqlcipher/sqlite3.h"}},
      {"// #include \"no.h\"\n  // #include <main/no.h>\nx = a < b && c > d;\n", {}},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(inclusiones(c.fuente), c.incluidos) << c.fuente;
  const QStringList conMain{"platform/db", "circulation", "search", "main"};
  QMap<QString, QStringList> regla;
  regla["circulation/multas.cpp"] = inclusiones("#include <main/ventanas.h>\n"
                                                "#include <search/lista_resultados.h>\n");
  EXPECT_EQ(inclusionesHaciaArriba(conMain, regla),
            (QStringList{"circulation/multas.cpp: main/ventanas.h",
                         "circulation/multas.cpp: search/lista_resultados.h"}));
}

TEST(Estructura, CadaCarpetaIncluyeSoloSuCapaYLasAnteriores) {
  const QStringList orden = capas();
  ASSERT_TRUE(orden.contains("platform/db") && orden.contains("main")) << NORVI_CAPAS;
  const QDir src(kRaiz + QStringLiteral("/src"));
  QMap<QString, QStringList> incluidos;
  for (const QString &ruta : archivos(kRaiz)) {
    if (!ruta.startsWith(QStringLiteral("src/")) ||
        !(ruta.endsWith(QStringLiteral(".cpp")) || ruta.endsWith(QStringLiteral(".h"))))
      continue;
    const QString enSrc = ruta.mid(4);
    EXPECT_FALSE(capaDe(orden, enSrc).isEmpty())
        << enSrc.toStdString() << " está en una carpeta que la lista de capas no nombra";
    incluidos[enSrc] = inclusiones(texto(src.filePath(enSrc)));
  }
  ASSERT_GT(incluidos.size(), 100);
  for (const QString &f : inclusionesHaciaArriba(orden, incluidos))
    ADD_FAILURE() << "incluye una capa posterior: " << f.toStdString();
}

TEST(Estructura, UnManejadorSinElBordeDelProgramaSeSenala) {
  struct Caso {
    const char *fuente;
    QStringList senalados;
  } casos[] = {
      {"void V::iniciar() {\n  connect(b, &QPushButton::clicked, this, &V::Guardar);\n}\n",
       {"2: connect(b, &QPushButton::clicked, this, &V::Guardar);"}},
      {"  QObject::connect(a, &QAction::triggered, [this] { x(); });\n",
       {"1: QObject::connect(a, &QAction::triggered, [this] { x(); });"}},
      {"  ui::conectar(b, &QPushButton::clicked, this, &V::Guardar);\n"
       "  disconnect(b, nullptr, this, nullptr);\n",
       {}},
      {"  QTimer::singleShot(0, this, [this] { cerrar(); });\n"
       "  QTimer::singleShot(0, this, ui::protegido([this] { cerrar(); }));\n"
       "  QTimer::singleShot(0, this, &V::cerrar);\n"
       "  menu->addAction(texto);\n"
       "  menu->addAction(texto, this, [this](bool) { abrir(); });\n",
       {"1: QTimer::singleShot(0, this, [this] { cerrar(); });",
        "3: QTimer::singleShot(0, this, &V::cerrar);",
        "5: menu->addAction(texto, this, [this](bool) { abrir(); });"}},
      // A capture that indexes is still a lambda; an index alone is not one.
      {"  QTimer::singleShot(0, Text[1], [t = Text[1]] { t->setFocus(); });\n"
       "  QTimer::singleShot(0, Text[i], [t = Text[i], &m = mapa[k[0]]]() mutable { m = t; });\n"
       "  QTimer::singleShot(0, Text[1], ui::protegido([t = Text[1]] { t->setFocus(); }));\n"
       "  QMetaObject::invokeMethod(Text[i], \"selectAll\", Qt::QueuedConnection);\n"
       "  QTimer::singleShot(tiempos[1], Text[2], Text[3]->metaObject());\n",
       {"1: QTimer::singleShot(0, Text[1], [t = Text[1]] { t->setFocus(); });",
        "2: QTimer::singleShot(0, Text[i], [t = Text[i], &m = mapa[k[0]]]() mutable { m = t; });"}},
      {"void V::keyPressEvent(QKeyEvent *e) {\n  if (e->key() == Qt::Key_Escape)\n    close();\n}\n"
       "void V::closeEvent(QCloseEvent *e) {\n  ui::atender([&] { guardar(); });\n}\n"
       "bool V::eventFilter(QObject *o, QEvent *e) {\n  return ui::atender([&] { return f(o, e); "
       "}, true);\n}\n"
       "  void reject() override { cancelar(); }\n"
       "  void showEvent(QShowEvent *) override;\n"
       "  void accept() override {}\n"
       "  QWidget::keyPressEvent(e);\n",
       {"1: void V::keyPressEvent(QKeyEvent *e) {", "11: void reject() override { cancelar(); }"}},
      // A functor held in a variable is handed to Qt all the same; one that
      // ui::protegido already wraps is not.
      {"  auto cerrarLuego = [this] { cerrar(); };\n"
       "  QTimer::singleShot(0, this, cerrarLuego);\n"
       "  const auto protegida = ui::protegido([this] { cerrar(); });\n"
       "  QTimer::singleShot(0, this, protegida);\n"
       "  std::function<void()> g{[this] { x(); }};\n"
       "  QMetaObject::invokeMethod(this, g, Qt::QueuedConnection);\n"
       "  auto m = &V::cerrar;\n"
       "  temporizador->callOnTimeout(this, m);\n"
       "  auto n = contar(filas);\n"
       "  QTimer::singleShot(n, this, ui::protegido(cerrarLuego));\n",
       {"2: QTimer::singleShot(0, this, cerrarLuego);",
        "6: QMetaObject::invokeMethod(this, g, Qt::QueuedConnection);",
        "8: temporizador->callOnTimeout(this, m);"}},
      // Comments and texts neither hide nor invent a call.
      {"  // connect(b, &QPushButton::clicked, this, &V::x);\n"
       "  const char *t = \"connect(\";\n"
       "  const auto re = R\"re(\"?connect(\\w+)\"?)re\";\n"
       "  /* connect(a,\n     b) */ connect(c, &C::s, this, &V::x);\n",
       {"5: b) */ connect(c, &C::s, this, &V::x);"}},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(manejadoresSinBorde(QString::fromUtf8(c.fuente)), c.senalados) << c.fuente;
  // A variable of another name of std::function, given here or in another
  // file, holds a functor all the same.
  const struct {
    const char *fuente;
    Alias deFuera;
    QStringList senalados;
  } conAlias[] = {
      {"using Accion = std::function<void()>;\n"
       "  Accion luego = [this] { cerrar(); };\n"
       "  QTimer::singleShot(0, this, luego);\n",
       {},
       {"3: QTimer::singleShot(0, this, luego);"}},
      {"typedef std::function<void()> Tarea;\nusing Otra = Tarea;\n"
       "  const Otra t{&V::cerrar};\n  temporizador->callOnTimeout(this, t);\n",
       {},
       {"4: temporizador->callOnTimeout(this, t);"}},
      {"  ui::Accion luego = [this] { x(); };\n  QTimer::singleShot(0, this, luego);\n",
       {{}, {}, {"Accion"}},
       {"2: QTimer::singleShot(0, this, luego);"}},
      {"  Accion luego = ui::protegido([this] { x(); });\n"
       "  QTimer::singleShot(0, this, luego);\n  Otra n = 3;\n",
       {{}, {}, {"Accion"}},
       {}},
  };
  for (const auto &c : conAlias)
    EXPECT_EQ(manejadoresSinBorde(QString::fromUtf8(c.fuente), c.deFuera), c.senalados) << c.fuente;
}

// Every file of src/ runs its slots and event handlers through ui::conectar,
// ui::protegido and ui::atender.
TEST(Estructura, CadaSlotYManejadorPasaPorElBordeDelPrograma) {
  const Alias nombres = aliasDelArbol();
  int leidos = 0;
  for (const QString &ruta : archivos(kRaiz)) {
    if (!ruta.startsWith(QStringLiteral("src/")) ||
        !(ruta.endsWith(QStringLiteral(".cpp")) || ruta.endsWith(QStringLiteral(".h"))) ||
        ruta == QStringLiteral("src/platform/ui/manejadores.h"))
      continue;
    ++leidos;
    for (const QString &s : manejadoresSinBorde(texto(QDir(kRaiz).filePath(ruta)), nombres))
      ADD_FAILURE() << ruta.toStdString() << ':' << s.toStdString();
  }
  EXPECT_GT(leidos, 0);
}

TEST(Estructura, UnaVentanaSeReconoceAunqueDeriveDeOtraVentana) {
  QMap<QString, QString> cabeceras;
  cabeceras["src/a/Base.h"] = "class Base : public QDialog {\n};\n";
  cabeceras["src/a/Tejuelo.h"] = "class Tejuelo final : public Base {\n  Q_OBJECT\n};\n";
  cabeceras["src/a/Lista.h"] = "class Lista : public QObject, public ui::Recargable {\n};\n";
  cabeceras["src/a/Panel.h"] =
      "// class No : public QWidget {\nclass Panel : public QTableWidget {\n};\n";
  cabeceras["src/a/reglas.h"] = "struct Regla {\n};\nclass QWidget;\n";
  const QStringList deVentana = cabecerasDeVentana(cabeceras);
  EXPECT_EQ(deVentana, (QStringList{"src/a/Base.h", "src/a/Panel.h", "src/a/Tejuelo.h"}));
  EXPECT_TRUE(esDeVentana(deVentana, "src/a/Tejuelo.cpp"));
  EXPECT_TRUE(esDeVentana(deVentana, "src/a/Panel_celdas.cpp"));
  EXPECT_FALSE(esDeVentana(deVentana, "src/a/reglas.cpp"));
  EXPECT_FALSE(esDeVentana(deVentana, "src/b/Tejuelo.cpp"));
  EXPECT_EQ(usosDeVentanas("  ui::mensaje(this, t, titulo);\n"
                           "  // QMessageBox::information(...)\n"
                           "  const char *s = \"QWidget\";\n"
                           "void f(QWidget *padre, QWidget *otro);\n"),
            (QStringList{"1: ui::mensaje(this, t, titulo);",
                         "4: void f(QWidget *padre, QWidget *otro);"}));
  EXPECT_EQ(sqlEnTexto("  c.consulta(QStringLiteral(\"SELECT TITU FROM LIBROS\"));\n"
                       "  // c.Execute(\"DELETE FROM SOCIOS\");\n"
                       "  setText(\"Selecciona un socio\");\n"
                       "  c.Execute(\"delete from ESTPREST\");\n"),
            (QStringList{"1: c.consulta(QStringLiteral(\"SELECT TITU FROM LIBROS\"));",
                         "4: c.Execute(\"delete from ESTPREST\");"}));
}

// The rules return; the windows speak. Outside the files the build puts into
// a windows library nothing shows a box or takes a widget, and those files
// hold no SQL: what a window reads or writes is a rule's. Every file is one or
// the other, with no list of exceptions.
TEST(Estructura, SoloLasVentanasMuestranCuadrosOTocanWidgets) {
  const Arbol a = fuentesYVentanas();
  ASSERT_TRUE(a.compiladasComoVentana.contains("src/circulation/Prestar.cpp"))
      << a.compiladasComoVentana.join(' ').toStdString();
  ASSERT_TRUE(a.compiladasComoVentana.contains("src/platform/ui/cuadros.cpp"));
  for (const QString &ruta : a.fuentes) {
    const QString fuente = texto(QDir(kRaiz).filePath(ruta));
    if (a.compiladasComoVentana.contains(ruta)) {
      for (const QString &q : sqlEnTexto(fuente))
        ADD_FAILURE() << ruta.toStdString() << ':' << q.toStdString();
    } else {
      for (const QString &u : usosDeVentanas(fuente))
        ADD_FAILURE() << ruta.toStdString() << ':' << u.toStdString();
    }
  }
}

// Only the database layer calls the engine: everything else goes through its
// connection, cursor and result set, so a second engine would change one
// folder. What a failure was is read elsewhere by its kind (db::Error::tipo()).
TEST(Estructura, SoloLaCapaDeBaseDeDatosLlamaAlMotor) {
  // A call, and every way past the call's spelling: a macro, a pointer, a
  // declaration of its own, a function looked up by name or at run time.
  EXPECT_EQ(
      llamadasAlMotor("  sqlite3_db_readonly(db, \"main\");\n"
                      "  // sqlite3_close(db);\n"
                      "  case SQLITE_BUSY:\n"
                      "  const char *t = \"sqlite3_exec(\";\n"
                      "  sqlite3 *db = nullptr;\n"
                      "#define CERRAR sqlite3_close\n"
                      "#define LLAMAR(f) sqlite3_##f\n"
                      "  auto f = &sqlite3_exec;\n"
                      "extern \"C\" int sqlite3_close(void *);\n"
                      "  void *h = dlopen(\"libsqlcipher.so.0\", RTLD_NOW);\n"
                      "  f = dlsym(RTLD_DEFAULT, nombre);\n"
                      "  /* sqlite3_open */ QString s = \"sqlite_master\";\n"),
      (QStringList{"1: sqlite3_db_readonly(db, \"main\");", "4: const char *t = \"sqlite3_exec(\";",
                   "6: #define CERRAR sqlite3_close", "7: #define LLAMAR(f) sqlite3_##f",
                   "8: auto f = &sqlite3_exec;", "9: extern \"C\" int sqlite3_close(void *);",
                   "10: void *h = dlopen(\"libsqlcipher.so.0\", RTLD_NOW);",
                   "11: f = dlsym(RTLD_DEFAULT, nombre);"}));
  int leidos = 0;
  for (const QString &ruta : archivos(kRaiz)) {
    if (!ruta.startsWith(QStringLiteral("src/")) ||
        ruta.startsWith(QStringLiteral("src/platform/db/")) ||
        !(ruta.endsWith(QStringLiteral(".cpp")) || ruta.endsWith(QStringLiteral(".h"))))
      continue;
    ++leidos;
    for (const QString &l : llamadasAlMotor(texto(QDir(kRaiz).filePath(ruta))))
      ADD_FAILURE() << ruta.toStdString() << ':' << l.toStdString();
  }
  EXPECT_GT(leidos, 100);
}

// The build gives the engine's headers to src/platform/db alone: any other
// library of src/ that names them, in any form, stops compiling there.
TEST(Estructura, SoloLaCapaDeBaseDeDatosCompilaConLasCabecerasDelMotor) {
  QMap<QString, QStringList> carpetas;
  for (const QString &b : QStringLiteral(NORVI_INCLUSIONES).split(QLatin1Char('|'))) {
    QStringList args;
    for (const QString &d :
         b.section(QLatin1Char('='), 1).split(QLatin1Char(':'), Qt::SkipEmptyParts))
      args << QStringLiteral("-I") + d;
    carpetas[b.section(QLatin1Char('='), 0, 0)] = args;
  }
  ASSERT_EQ(carpetas.size(), 5) << NORVI_INCLUSIONES;
  // Whether a source compiles with a library's include folders, and what the
  // compiler said.
  auto compila = [](const QStringList &inclusiones, const QByteArray &fuente) {
    QProcess p;
    p.start(QStringLiteral(NORVI_COMPILADOR),
            QStringList{"-fsyntax-only", "-x", "c++", "-"} + inclusiones);
    p.write(fuente);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return std::make_pair(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                          QString::fromLocal8Bit(p.readAllStandardError()));
  };
  const QByteArray formas[] = {"#include <sqlite3.h>\nint x = SQLITE_BUSY;\n",
                               "#include \"sqlite3.h\"\nint x = SQLITE_BUSY;\n",
                               "#  include <sqlcipher/sqlite3.h>\nint x = SQLITE_BUSY;\n"};
  for (auto it = carpetas.begin(); it != carpetas.end(); ++it)
    for (const QByteArray &f : formas) {
      const auto [bien, dicho] = compila(it.value(), f);
      if (it.key() == QStringLiteral("norvi_db")) {
        EXPECT_TRUE(bien) << f.constData() << dicho.toStdString();
      } else {
        EXPECT_FALSE(bien) << it.key().toStdString() << " compila " << f.constData();
        EXPECT_TRUE(dicho.contains(QStringLiteral("only src/platform/db talks to the database")))
            << dicho.toStdString();
      }
    }
}

// The engine's English reached the user from every window that said a
// failure itself ("No se ha guardado el documento: database is locked").
// Outside the engine's own layers, an engine error is said only through
// textos_error::motor.
TEST(Estructura, UnErrorDelMotorSoloLlegaAlUsuarioPorSuTraduccion) {
  // Each spelling that showed an engine text: by reference, by value, by a
  // name taken with using, as a standard exception, as a parameter.
  struct Caso {
    const char *fuente;
    QStringList senalados;
  } casos[] = {
      {"  } catch (const db::Error &e) {\n    mostrar(e.texto()); // the engine's words\n  }\n",
       {"2: mostrar(e.texto()); // the engine's words"}},
      {"  } catch (db::Error e) {\n    mostrar(e.what());\n  }\n", {"2: mostrar(e.what());"}},
      {"using db::Error;\n  } catch (const Error &e) {\n    mostrar(e.texto());\n  }\n",
       {"3: mostrar(e.texto());"}},
      {"  } catch (const std::exception &e) {\n    r.texto = QString::fromUtf8(e.what());\n  }\n",
       {"2: r.texto = QString::fromUtf8(e.what());"}},
      {"  } catch (std::runtime_error const &x) {\n    mostrar(x.what());\n  }\n",
       {"2: mostrar(x.what());"}},
      {"  } catch (const std::runtime_error *x) {\n    mostrar(x->what());\n  }\n",
       {"2: mostrar(x->what());"}},
      {"Resultado fallo(const Nucleo &app, const db::ErrorApertura &err, bool b) {\n"
       "  return Resultado::fallar(QString::number(err.codigo()) + err.what());\n}\n",
       {"2: return Resultado::fallar(QString::number(err.codigo()) + err.what());"}},
      {"QString h(const db::Error &e) { return textos_error::motor(app, e) + db::textoDe(e); }\n",
       {"1: QString h(const db::Error &e) { return textos_error::motor(app, e) + "
        "db::textoDe(e); }"}},
      // Not the engine's: a template's own error, its code, a declaration, a comment.
      {"using namespace db;\n  } catch (const informes::Error &e) {\n    t = e.texto();\n  }\n"
       "  } catch (const db::Error &e) {\n    n = e.codigo(); // e.texto()\n  }\n"
       "QString motor(const Nucleo &app, const std::exception &e);\nint x = e.what();\n",
       {}},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(textosDelMotor(QString::fromUtf8(c.fuente)), c.senalados) << c.fuente;
  // Under another name of the type, given here or in another file.
  const struct {
    const char *fuente;
    Alias deFuera;
    QStringList senalados;
  } conAlias[] = {
      {"using Fallo = std::exception;\n  } catch (const Fallo &f) {\n    mostrar(f.what());\n  }\n",
       {},
       {"3: mostrar(f.what());"}},
      {"typedef const std::runtime_error R;\nusing S = R;\n"
       "  } catch (S &x) {\n    mostrar(x.what());\n  }\n",
       {},
       {"4: mostrar(x.what());"}},
      {"using std::exception;\n  } catch (const exception &e) {\n    mostrar(e.what());\n  }\n",
       {},
       {"3: mostrar(e.what());"}},
      {"using E = db::ErrorApertura;\n  } catch (const E &e) {\n    t = e.texto();\n  }\n",
       {},
       {"3: t = e.texto();"}},
      {"  } catch (const app::Fallo &f) {\n    mostrar(f.what());\n  }\n",
       {{"Fallo"}, {}, {}},
       {"2: mostrar(f.what());"}},
      // Another name's own words stay its own.
      {"using Fallo = std::exception;\n  } catch (const Fallo &f) {\n    f.texto();\n  }\n",
       {},
       {}},
  };
  for (const auto &c : conAlias)
    EXPECT_EQ(textosDelMotor(QString::fromUtf8(c.fuente), c.deFuera), c.senalados) << c.fuente;
  const Alias nombres = aliasDelArbol();
  const QMap<QString, const char *> propios{
      {"src/app/textos_error.cpp", "the translation itself"},
      {"src/app/avisos_mantenimiento.cpp", "a compaction's or repair's reasons, part of it"},
      {"src/app/frontera.cpp", "the boundary before any application object exists to say it"}};
  for (const QString &ruta : fuentesYVentanas().fuentes) {
    if (ruta.startsWith(QStringLiteral("src/platform/")) || propios.contains(ruta))
      continue;
    for (const QString &u : textosDelMotor(texto(QDir(kRaiz).filePath(ruta)), nombres))
      ADD_FAILURE() << ruta.toStdString() << ':' << u.toStdString();
  }
}

TEST(Estructura, LosNombresDeVentanaDeUnaCarpetaSeLeenDeSuCMakeLists) {
  EXPECT_EQ(nombresDeVentana("norvi_biblioteca(norvi_x DEPENDE Qt6::Widgets)"), std::nullopt);
  EXPECT_EQ(nombresDeVentana("# norvi_subsistema(norvi_y VENTANAS No)\n"
                             "norvi_subsistema(norvi_x REGLAS norvi_x_reglas\n"
                             "  VENTANAS Prestar comun # shared by the windows\n"
                             "  REGLAS_DEPENDE norvi_nucleo DEPENDE norvi_app)\n"),
            (QStringList{"Prestar", "comun"}));
  const QStringList nombres{"Prestar", "IntroLibros"};
  for (const char *a : {"Prestar.h", "Prestar.cpp", "IntroLibros_referencias.cpp"})
    EXPECT_TRUE(ventanaParaLaCompilacion(nombres, a)) << a;
  for (const char *a : {"prestamos.cpp", "Prestar_x.h", "IntroLibrosB.cpp"})
    EXPECT_FALSE(ventanaParaLaCompilacion(nombres, a)) << a;
}

// A folder built as rules and windows puts into its windows library every file
// that declares a window class (and the helpers only its windows use), and its
// rules reach no window.
// The build stops a rule that calls a widget or a printer, whatever header it
// named: norvi_reglas_sin_widgets (tests/estructura/CMakeLists.txt) links every
// rules library whole with QtCore and QtGui alone. This stops a rule that
// includes a window header of the tree or the platform's window layers, which
// that link would only catch once the rule calls what it included. A folder
// built whole is one of those window layers, the program, or links no window.
TEST(Estructura, LasBibliotecasDeReglasYVentanasSeparanLosArchivosComoEstaPrueba) {
  const Arbol arbol = fuentesYVentanas();
  const QStringList &fuentes = arbol.fuentes, &deVentana = arbol.deVentana;
  QStringList cabecerasVentana;
  for (const QString &ruta : arbol.compiladasComoVentana)
    if (ruta.endsWith(QStringLiteral(".h")))
      cabecerasVentana << ruta.mid(4);
  // The windows libraries, which a folder built as one library may not link.
  static const QRegularExpression deVentanas(
      QStringLiteral(R"re(\bnorvi_subsistema\s*\(\s*(\w+))re"));
  QStringList bibliotecasDeVentanas{"Qt6::Widgets", "Qt6::PrintSupport", "norvi_ui", "norvi_vista"};
  for (const QString &capa : capas()) {
    const auto m = deVentanas.match(texto(kRaiz + "/src/" + capa + "/CMakeLists.txt"));
    if (m.hasMatch())
      bibliotecasDeVentanas << m.captured(1);
  }
  // A call through a virtual function names no symbol, so the link that
  // holds the rules to QtCore and QtGui lets it through: what stops it is
  // that a rule cannot have the class, whose header it may not include,
  // the tree's or Qt's (<QDialog>, <QtWidgets/QDialog>, <qdialog.h>).
  const QStringList qtVentanas =
      QStringLiteral(NORVI_QT_VENTANAS).split(QLatin1Char('|'), Qt::SkipEmptyParts);
  ASSERT_EQ(qtVentanas.size(), 2) << NORVI_QT_VENTANAS;
  auto esDeVentanas = [&](const QString &inc) {
    if (cabecerasVentana.contains(inc) || inc.startsWith(QStringLiteral("platform/ui/")) ||
        inc.startsWith(QStringLiteral("platform/vista/")))
      return true;
    for (const QString &d : qtVentanas) {
      const QString modulo = d.section(QLatin1Char('/'), -1);
      if (inc == modulo || inc.startsWith(modulo + QLatin1Char('/')) ||
          QFileInfo::exists(d + QLatin1Char('/') + inc))
        return true;
    }
    return false;
  };
  auto incluyeVentanas = [&](const QString &ruta) {
    for (const QString &inc : inclusiones(texto(QDir(kRaiz).filePath(ruta))))
      if (esDeVentanas(inc))
        ADD_FAILURE() << ruta.toStdString() << " es una regla e incluye " << inc.toStdString();
  };
  EXPECT_TRUE(esDeVentanas("QDialog") && esDeVentanas("QtWidgets/QDialog") &&
              esDeVentanas("QtWidgets") && esDeVentanas("qprinter.h") &&
              esDeVentanas("QtPrintSupport/QPrinter"));
  EXPECT_FALSE(esDeVentanas("QString") || esDeVentanas("QtGui/QImage") ||
               esDeVentanas("QPdfWriter"));
  int divididas = 0;
  for (const QString &capa : capas()) {
    const QString cmake = texto(kRaiz + "/src/" + capa + "/CMakeLists.txt");
    const auto nombres = nombresDeVentana(cmake);
    if (!nombres) {
      // Built whole: the platform's window layers and the program itself, or
      // a folder with no window at all.
      if (kVentanasEnteras.contains(capa))
        continue;
      for (const QString &b : bibliotecasDeVentanas)
        if (cmake.contains(QRegularExpression(QStringLiteral("(^|[\\s(])") +
                                              QRegularExpression::escape(b) +
                                              QStringLiteral("([\\s)]|$)"))))
          ADD_FAILURE() << capa.toStdString() << " se construye entera y enlaza " << b.toStdString()
                        << ": sepárela con norvi_subsistema";
      for (const QString &ruta : fuentes)
        if (capaDe(capas(), ruta.mid(4)) == capa)
          incluyeVentanas(ruta);
      continue;
    }
    ++divididas;
    for (const QString &ruta : fuentes) {
      const QString enSrc = ruta.mid(4);
      if (enSrc.section(QLatin1Char('/'), 0, -2) != capa)
        continue;
      const bool compilada =
          ventanaParaLaCompilacion(*nombres, enSrc.section(QLatin1Char('/'), -1));
      if (!compilada && esDeVentana(deVentana, ruta))
        ADD_FAILURE() << ruta.toStdString() << " es de ventana y va a la biblioteca de reglas";
      if (!compilada)
        incluyeVentanas(ruta);
    }
  }
  EXPECT_GT(divididas, 0);
}

namespace {

// The C++ files of src/ but `salvo`.
QStringList fuentesDeSrc(const QStringList &salvo) {
  QStringList r;
  for (const QString &ruta : archivos(kRaiz))
    if (ruta.startsWith(QStringLiteral("src/")) &&
        (ruta.endsWith(QStringLiteral(".cpp")) || ruta.endsWith(QStringLiteral(".h"))) &&
        !salvo.contains(ruta))
      r << ruta;
  return r;
}

} // namespace

// Every report runs through EjecutarInforme, which takes a fresh element, runs
// it and clears it. A file that drives the report element itself writes that
// protocol out again, and sooner or later lets a run inherit another's
// formulas or selection. The compiler refuses the taking and the running
// (rechazos/); no file but the shell's names the shell's element either.
TEST(Estructura, CadaInformeSeEjecutaPorEjecutarInforme) {
  const QStringList propios{"src/app/fcrystal.h", "src/app/fcrystal.cpp", "src/app/aplicacion.h",
                            "src/app/aplicacion.cpp"};
  static const QRegularExpression elemento(QStringLiteral("\\bControlInforme\\b"));
  const QStringList fuentes = fuentesDeSrc(propios);
  for (const QString &ruta : fuentes)
    EXPECT_FALSE(texto(QDir(kRaiz).filePath(ruta)).contains(elemento))
        << ruta.toStdString() << " maneja el elemento del informe: use EjecutarInforme";
  EXPECT_GT(fuentes.size(), 100);
}

// A window holds another only through its ui::Retencion, which gives the hold
// back whatever way the window closes: a hold written by hand was forgotten,
// or gave back another window's, on one road after another. The window names
// a hold or a lookup uses are spelt once, in platform/ui/nombres_ventanas.h.
TEST(Estructura, CadaRetencionPasaPorSuMiembroYCadaNombreEsUnaConstante) {
  const QStringList propios{"src/platform/ui/registro.h", "src/platform/ui/retencion.cpp"};
  static const QRegularExpression aMano(QStringLiteral("\\bventanas\\(\\)\\.(retener|soltar)\\("));
  static const QRegularExpression literal(QStringLiteral(
      "\\.(retener|soltar|tomar|abierta|mostrar|ventana|visible|retenida|retiene)(<[^>]*>)?\\("
      "(QStringLiteral|QLatin1String)\\(\"(Principal|VerFicha|nLibros|BSocios|modisoci|"
      "IntroLibros|modelo1|Comprobar|Reservas|Devolver)\"\\)"));
  const QStringList fuentes = fuentesDeSrc(propios);
  for (const QString &ruta : fuentes) {
    const QString fuente = texto(QDir(kRaiz).filePath(ruta));
    EXPECT_FALSE(fuente.contains(aMano)) << ruta.toStdString() << ": use ui::Retencion";
    EXPECT_FALSE(fuente.contains(literal))
        << ruta.toStdString() << ": use the constant of platform/ui/nombres_ventanas.h";
  }
  EXPECT_GT(fuentes.size(), 100);
}

// `make ubsan` runs every test executable the build makes: the fuzz corpus'
// replay, declared apart from the folders' own, was left out once.
TEST(Estructura, MakeUbsanEjecutaCadaEjecutableDePruebas) {
  QProcess make;
  make.setWorkingDirectory(kRaiz);
  make.start(QStringLiteral("make"), {"-s", "-n", "ubsan"});
  ASSERT_TRUE(make.waitForFinished(60000));
  static const QRegularExpression objetivo(QStringLiteral(R"re(\bpruebas_\w+)re"));
  QSet<QString> enUbsan;
  for (auto it = objetivo.globalMatch(QString::fromUtf8(make.readAllStandardOutput()));
       it.hasNext();)
    enUbsan.insert(it.next().captured());
  const QStringList hechos =
      QDir(QStringLiteral(NORVI_BINARIO "/pruebas")).entryList({"pruebas_*"}, QDir::Files);
  ASSERT_TRUE(hechos.contains("pruebas_estructura") && hechos.contains("pruebas_fuzz"))
      << hechos.join(' ').toStdString();
  for (const QString &h : hechos)
    EXPECT_TRUE(enUbsan.contains(h)) << h.toStdString() << " no se ejecuta con make ubsan";
}

// Every C++ file keeps the layout of .clang-format, so a diff shows what
// changed and not how an editor wraps lines. Run clang-format -i on the files
// named to mend it.
TEST(Estructura, CadaArchivoTieneElFormatoDeClangFormat) {
  const QString programa = QStringLiteral(NORVI_CLANG_FORMAT);
  ASSERT_FALSE(programa.isEmpty() || programa.endsWith(QStringLiteral("NOTFOUND")))
      << "clang-format is missing: `make deps` installs it";
  QStringList fuentes;
  for (const QString &ruta : archivos(kRaiz))
    if (ruta.endsWith(QStringLiteral(".cpp")) || ruta.endsWith(QStringLiteral(".h")))
      fuentes << ruta;
  ASSERT_FALSE(fuentes.isEmpty());
  QProcess p;
  p.setWorkingDirectory(kRaiz);
  p.start(programa, QStringList{QStringLiteral("--dry-run"), QStringLiteral("--Werror")} + fuentes);
  ASSERT_TRUE(p.waitForFinished(240000)) << p.errorString().toStdString();
  // One complaint per changed place; the file is what a maintainer needs.
  QStringList malos;
  static const QRegularExpression queja(QStringLiteral("^(\\S+):\\d+:\\d+: (?:error|warning):"),
                                        QRegularExpression::MultilineOption);
  for (auto m = queja.globalMatch(QString::fromLocal8Bit(p.readAllStandardError())); m.hasNext();) {
    const QString archivo = m.next().captured(1);
    if (!malos.contains(archivo))
      malos << archivo;
  }
  EXPECT_TRUE(malos.isEmpty()) << "clang-format -i " << malos.join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(p.exitCode(), 0);
}

namespace {

// The rows of the first Markdown table after `cabecera` (a header line) in
// `texto`, each split into its trimmed cells.
QList<QStringList> tabla(const QString &texto, const QString &cabecera) {
  QList<QStringList> filas;
  const qsizetype ini = texto.indexOf(cabecera);
  if (ini < 0)
    return filas;
  const QStringList lineas = texto.mid(ini).split(QLatin1Char('\n'));
  for (qsizetype i = 2; i < lineas.size() && lineas[i].startsWith(QLatin1Char('|')); ++i) {
    QStringList celdas = lineas[i].split(QLatin1Char('|'));
    celdas = celdas.mid(1, celdas.size() - 2);
    for (QString &c : celdas)
      c = c.trimmed();
    filas << celdas;
  }
  return filas;
}

const QString kArquitectura = QStringLiteral("docs/ARCHITECTURE.md");

} // namespace

// The architecture document's message blocks hold every number of the table:
// a text added outside them was given a number nobody reserved.
TEST(Arquitectura, CadaNumeroDeMensajeEstaEnUnBloqueDelDocumento) {
  const QString doc = texto(QDir(kRaiz).filePath(kArquitectura));
  const QList<QStringList> filas = tabla(doc, QStringLiteral("| numbers | what they hold |"));
  ASSERT_GT(filas.size(), 5) << "no se encontró la tabla de bloques";
  QList<QPair<int, int>> bloques;
  static const QRegularExpression rango(QStringLiteral("(\\d+)(?:\\x{2013}(\\d+))?"));
  for (const QStringList &f : filas)
    for (auto it = rango.globalMatch(f.value(0)); it.hasNext();) {
      const auto m = it.next();
      const int desde = m.captured(1).toInt();
      bloques << qMakePair(desde, m.captured(2).isEmpty() ? desde : m.captured(2).toInt());
    }
  const QStringList lineas =
      texto(QDir(kRaiz).filePath(QStringLiteral("resources/mensajes.tsv"))).split('\n');
  int numeros = 0;
  for (const QString &l : lineas) {
    bool esNumero = false;
    const int n = l.section(QLatin1Char('\t'), 0, 0).toInt(&esNumero);
    if (!esNumero)
      continue;
    ++numeros;
    const bool dentro = std::any_of(bloques.begin(), bloques.end(), [n](const QPair<int, int> &b) {
      return n >= b.first && n <= b.second;
    });
    EXPECT_TRUE(dentro) << n << " no está en ningún bloque de " << kArquitectura.toStdString();
  }
  EXPECT_GT(numeros, 600);
}

// The windows table names, for each window, its rules files: files of the
// folder's rules library, never a window file; and its tests, files of the
// folder's tests.
TEST(Arquitectura, LosArchivosDeReglasDeLaTablaDeVentanasSonReglas) {
  const QString doc = texto(QDir(kRaiz).filePath(kArquitectura));
  const QList<QStringList> filas =
      tabla(doc, QStringLiteral("| window | opened by | folder | rules file | tests |"));
  ASSERT_GT(filas.size(), 20) << "no se encontró la tabla de ventanas";
  const Arbol a = fuentesYVentanas();
  static const QRegularExpression aparte(QStringLiteral("\\([^)]*\\)"));
  for (const QStringList &f : filas) {
    const QString carpeta = f.value(2);
    QString reglas = f.value(3);
    reglas.remove(aparte);
    for (QString nombre : reglas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      nombre = nombre.trimmed();
      if (nombre.isEmpty() || nombre == QStringLiteral("\u2014"))
        continue;
      const QString cpp = QStringLiteral("src/%1/%2.cpp").arg(carpeta, nombre);
      const QString h = QStringLiteral("src/%1/%2.h").arg(carpeta, nombre);
      const QString ruta = a.fuentes.contains(cpp) ? cpp : h;
      EXPECT_TRUE(a.fuentes.contains(ruta))
          << f.value(0).toStdString() << ": " << ruta.toStdString() << " no existe";
      EXPECT_FALSE(a.compiladasComoVentana.contains(ruta))
          << f.value(0).toStdString() << ": " << ruta.toStdString() << " es de ventana";
    }
    QString pruebas = f.value(4);
    pruebas.remove(aparte);
    for (const QString &nombre : pruebas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      const QString ruta = QStringLiteral("tests/%1/%2.cpp").arg(carpeta, nombre.trimmed());
      EXPECT_TRUE(QFile::exists(QDir(kRaiz).filePath(ruta)))
          << f.value(0).toStdString() << ": " << ruta.toStdString() << " no existe";
    }
  }
}

TEST(Arquitectura, UnValorDelProcesoSeHallaEnFuncionClaseONamespace) {
  EXPECT_EQ(
      valoresDelProceso(R"(namespace {
thread_local int profundidad = 0;
std::atomic<bool> listo{false};
const QString kTitulo = QStringLiteral("Norvi32");
inline constexpr int kMaximo = 7;
static const QMap<int, QString> kNombres{};
int contar(const QString &s);
Conexion::Conexion() = default;
// int comentado = 0;
} // namespace
void f() {
  static std::function<void(int)> aviso;
  static const QRegularExpression re("x");
  static constexpr int n = 3;
  int local = 0;
}
class C {
  static C *unica;
  static QString nombre(int i);
public:
  int miembro = 0;
};
)"),
      (QStringList{"2: thread_local int profundidad = 0;", "3: std::atomic<bool> listo{false};",
                   "12: static std::function<void(int)> aviso;", "18: static C *unica;"}));
}

// The values kept for the whole process are each named, with why, in the
// architecture document.
TEST(Arquitectura, CadaValorDelProcesoEstaNombradoEnElDocumento) {
  const QString doc = texto(QDir(kRaiz).filePath(kArquitectura));
  int halladas = 0;
  for (const QString &ruta : archivos(kRaiz)) {
    if (!ruta.startsWith(QStringLiteral("src/")) ||
        !(ruta.endsWith(QStringLiteral(".cpp")) || ruta.endsWith(QStringLiteral(".h"))))
      continue;
    const QStringList valores = valoresDelProceso(texto(QDir(kRaiz).filePath(ruta)));
    if (valores.isEmpty())
      continue;
    ++halladas;
    EXPECT_TRUE(doc.contains(QStringLiteral("`%1`").arg(ruta.mid(4))))
        << ruta.toStdString() << " guarda un valor del proceso que " << kArquitectura.toStdString()
        << " no nombra: " << valores.join(QStringLiteral("; ")).toStdString();
  }
  EXPECT_GT(halladas, 0);
}
