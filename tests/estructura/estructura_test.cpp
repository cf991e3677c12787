// The source tree keeps two rules that no compiler checks: no two paths differ
// only by case (a checkout on macOS or Windows would keep one of them), and a
// folder of src/ includes only from itself and the folders listed before it in
// the top CMakeLists.txt.
#include "arbol.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace estructura;

namespace {

const QString kRaiz = QStringLiteral(NORVI_FUENTES);

QString texto(const QString &ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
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
  EXPECT_EQ(inclusiones("#include \"a/b.h\"\n  #  include \"c.h\"\n#include <QString>\n"
                        "// #include \"no.h\"\n"),
            (QStringList{"a/b.h", "c.h"}));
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
      {"void V::keyPressEvent(QKeyEvent *e) {\n  if (e->key() == Qt::Key_Escape)\n    close();\n}\n"
       "void V::closeEvent(QCloseEvent *e) {\n  ui::atender([&] { guardar(); });\n}\n"
       "bool V::eventFilter(QObject *o, QEvent *e) {\n  return ui::atender([&] { return f(o, e); "
       "}, true);\n}\n"
       "  void reject() override { cancelar(); }\n"
       "  void showEvent(QShowEvent *) override;\n"
       "  void accept() override {}\n"
       "  QWidget::keyPressEvent(e);\n",
       {"1: void V::keyPressEvent(QKeyEvent *e) {", "11: void reject() override { cancelar(); }"}},
      // Comments and texts neither hide nor invent a call.
      {"  // connect(b, &QPushButton::clicked, this, &V::x);\n"
       "  const char *t = \"connect(\";\n"
       "  const auto re = R\"re(\"?connect(\\w+)\"?)re\";\n"
       "  /* connect(a,\n     b) */ connect(c, &C::s, this, &V::x);\n",
       {"5: b) */ connect(c, &C::s, this, &V::x);"}},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(manejadoresSinBorde(QString::fromUtf8(c.fuente)), c.senalados) << c.fuente;
}

// Every file of src/ runs its slots and event handlers through ui::conectar,
// ui::protegido and ui::atender.
TEST(Estructura, CadaSlotYManejadorPasaPorElBordeDelPrograma) {
  int leidos = 0;
  for (const QString &ruta : archivos(kRaiz)) {
    if (!ruta.startsWith(QStringLiteral("src/")) ||
        !(ruta.endsWith(QStringLiteral(".cpp")) || ruta.endsWith(QStringLiteral(".h"))) ||
        ruta == QStringLiteral("src/platform/ui/manejadores.h"))
      continue;
    ++leidos;
    for (const QString &s : manejadoresSinBorde(texto(QDir(kRaiz).filePath(ruta))))
      ADD_FAILURE() << ruta.toStdString() << ':' << s.toStdString();
  }
  EXPECT_GT(leidos, 0);
}
