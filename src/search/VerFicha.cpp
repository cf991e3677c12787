#include "search/VerFicha.h"

#include "access/derechos.h"
#include "app/aplicacion.h"
#include "platform/db/tabla.h"
#include "platform/ui/colocacion.h"
#include "search/textos_ficha.h"
#include "shared/imagenes.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

QLabel *etiqueta(QWidget *padre, const char *nombre) {
  auto *l = new QLabel(padre);
  l->setObjectName(QString::fromLatin1(nombre));
  return l;
}

QLabel *linea(QWidget *padre, const char *nombre, bool negrita = false, bool cursiva = false) {
  QLabel *l = etiqueta(padre, nombre);
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setTextFormat(Qt::PlainText);
  QFont f = l->font();
  f.setBold(negrita);
  f.setItalic(cursiva);
  l->setFont(f);
  return l;
}

// The current LIBROS row, by field name.
busqueda::Fila filaActual(const db::Tabla &t) {
  busqueda::Fila f;
  for (const QString &n : t.nombresCampos())
    f.insert(n, t.campo(n));
  return f;
}

// The name of the row that holds code `codigo` in a lookup table; a missing
// code or a code without a row gives a null value. Codes are 16-bit numbers.
QVariant nombrePorCodigo(db::Tabla &t, const char *indice, const QVariant &codigo, const char *campo = "NOMB") {
  if (codigo.isNull())
    return {};
  bool ok = false;
  const int n = codigo.toInt(&ok);
  if (!ok || n < -32768 || n > 32767)
    return {};
  t.setIndex(QString::fromLatin1(indice));
  t.Seek(QStringLiteral("="), n);
  if (t.NoMatch())
    return {};
  return t.campo(QString::fromLatin1(campo));
}

} // namespace

VerFicha::VerFicha(Aplicacion &app, QWidget *padre) : QWidget(padre), app_(app) {
  setObjectName(QStringLiteral("VerFicha"));
  Frame2 = new QWidget(this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  LSiglas = linea(Frame2, "LSiglas", true);
  LSiglas->setAutoFillBackground(true);
  LSiglas->setMinimumHeight(ui::px(700));
  LRegistro = etiqueta(Frame2, "LRegistro");
  QFont negrita = LRegistro->font();
  negrita.setBold(true);
  LRegistro->setFont(negrita);
  LRegistro->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label1 = etiqueta(Frame2, "Label1");
  Label1->hide();
  // The registration number stands at the right end of the band, over it.
  auto *banda = new QGridLayout(Frame2);
  banda->setContentsMargins(0, 0, 0, 0);
  banda->addWidget(LSiglas, 0, 0);
  banda->addWidget(LRegistro, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
  LRegistro->setContentsMargins(0, 0, ui::px(120), 0);

  TabStrip1 = new QTabWidget(this);
  TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
  Frame1_0 = new QWidget;
  Frame1_0->setObjectName(QStringLiteral("Frame1(0)"));
  Frame1_1 = new QWidget;
  Frame1_1->setObjectName(QStringLiteral("Frame1(1)"));
  Frame1_2 = new QWidget;
  Frame1_2->setObjectName(QStringLiteral("Frame1(2)"));
  for (QWidget *w : {Frame1_0, Frame1_1, Frame1_2})
    TabStrip1->addTab(w, QString());
  TabStrip1->setTabText(0, app_.TextoMensaje(594));
  TabStrip1->setTabText(1, app_.TextoMensaje(595));
  TabStrip1->setTabText(2, app_.TextoMensaje(224));

  Picture2 = etiqueta(Frame1_0, "Picture2");
  Picture2->move(ui::px(120), ui::px(40));
  Image1 = etiqueta(Frame1_0, "Image1");
  Image1->setScaledContents(true);
  Image1->setGeometry(ui::cajaTwips(120, 40, kAnchoPortada, kAltoPortada));
  Picture3 = etiqueta(Frame1_0, "Picture3");
  Picture3->setGeometry(ui::cajaTwips(120, 2400, 480, 480));

  LTitulo = linea(Frame1_0, "LTitulo", true);
  LSubtitulo = linea(Frame1_0, "LSubtitulo", true);
  LTOriginal = linea(Frame1_0, "LTOriginal", false, true);
  LAutores = linea(Frame1_0, "LAutores", true);
  LCuerpo = linea(Frame1_0, "LCuerpo");
  LColeccion = linea(Frame1_0, "LColeccion");
  LObservaciones = linea(Frame1_0, "LObservaciones");
  LUbicacion = linea(Frame1_0, "LUbicacion");
  LNotas = linea(Frame1_0, "LNotas");
  Label2 = etiqueta(Frame1_0, "Label2");
  Label2->hide();
  Label5 = etiqueta(Frame1_0, "Label5");
  Label5->hide();

  Label7 = linea(Frame1_2, "Label7", true);
  List1 = new QListWidget(Frame1_2);
  List1->setObjectName(QStringLiteral("List1"));
  auto *refes = new QVBoxLayout(Frame1_2);
  refes->addWidget(Label7);
  refes->addWidget(List1);

  Command1 = new QPushButton(app_.TextoMensaje(379), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  BtnComprobar = new QPushButton(app_.TextoMensaje(423), this);
  BtnComprobar->setObjectName(QStringLiteral("BtnComprobar"));
  auto *botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(BtnComprobar);
  botones->addWidget(Command1);

  auto *todo = new QVBoxLayout(this);
  todo->addWidget(Frame2);
  todo->addWidget(TabStrip1, 1);
  todo->addLayout(botones);
  Frame1_0->setMinimumSize(ui::px(8700), ui::px(5400));

  Command1->setVisible(acceso::puedePrestar(app_));
}

void VerFicha::apilar(QLabel *l, const QString &texto, int &posicion) {
  if (texto.isEmpty()) {
    l->hide();
    return;
  }
  l->setText(texto);
  const int ancho = ui::px(kAnchoLineas);
  const int alto = l->heightForWidth(ancho);
  l->setGeometry(ui::px(1800), ui::px(posicion), ancho, alto);
  l->show();
  posicion += alto * 15;
}

void VerFicha::FondoDeSignatura() {
  const busqueda::Banda b = busqueda::bandaDe(filaActual(app_.tablas().LIBROS));
  QPalette p = LSiglas->palette();
  p.setColor(QPalette::Window, b.fondo);
  const QColor texto = b.textoBlanco ? QColor(Qt::white) : palette().color(QPalette::ButtonText);
  p.setColor(QPalette::WindowText, texto);
  LSiglas->setPalette(p);
  LSiglas->setText(b.texto);
  QPalette r = LRegistro->palette();
  r.setColor(QPalette::WindowText, texto);
  LRegistro->setPalette(r);
}

void VerFicha::VerDatos() {
  db::Tabla &libros = app_.tablas().LIBROS;
  const busqueda::Fila f = filaActual(libros);
  const int tipo = f.value(QStringLiteral("TIPO")).toInt();
  const busqueda::Lengua lengua{app_.mensajes(), app_.ajustes.IdiomaInterfaz};

  FondoDeSignatura();
  LRegistro->setText(f.value(QStringLiteral("NULI")).toString());
  // A longer number than the last one gets its room now, not at the next
  // event loop pass.
  Frame2->layout()->activate();
  Label7->setText(f.value(QStringLiteral("TITU")).toString());

  int posicion = 40;
  const QString titulo = busqueda::tituloDe(f);
  if (titulo.trimmed().isEmpty())
    LTitulo->hide();
  else
    apilar(LTitulo, titulo, posicion);
  apilar(LSubtitulo, f.value(QStringLiteral("TIT1")).toString(), posicion);
  if (busqueda::tieneTituloOriginal(tipo)) {
    apilar(LTOriginal, f.value(QStringLiteral("TORI")).toString(), posicion);
    posicion += 50;
  } else {
    LTOriginal->hide();
  }

  ponerPortada();
  Picture3->setPixmap(QPixmap(imagenes::buscar(app_.carpeta(), busqueda::iconoDe(tipo))));

  busqueda::Busquedas b;
  auto &t = app_.tablas();
  b.genero = nombrePorCodigo(t.GENECINE, "CineNuGe", f.value(QStringLiteral("GENE")));
  b.calificacion = nombrePorCodigo(t.CALIFICACION, "CaliNuca", f.value(QStringLiteral("PUBL")));
  b.idioma = nombrePorCodigo(t.IDIOMAS, "IdioNuid", f.value(QStringLiteral("IDIO")));
  if (tipo == 10 || tipo == 20 || tipo == 21 || tipo == 30 || tipo == 31 || tipo == 32)
    b.formato = nombrePorCodigo(t.FORMATOS, "FormNufo", f.value(QStringLiteral("FORM")));
  if (tipo == 10 && f.value(QStringLiteral("ADAP")).toString() == QLatin1String("S")) {
    t.ADAPTACIONES.setIndex(QStringLiteral("AdapNuli"));
    t.ADAPTACIONES.Seek(QStringLiteral("="), f.value(QStringLiteral("NULI")));
    b.hayAdaptacion = !t.ADAPTACIONES.NoMatch();
    if (b.hayAdaptacion) {
      b.adaptacionTitulo = t.ADAPTACIONES.campo(QStringLiteral("TITU"));
      b.adaptacionAutor = t.ADAPTACIONES.campo(QStringLiteral("AUTO"));
    }
  }
  const busqueda::Cuerpo c = busqueda::cuerpoDe(tipo, f, b, lengua);
  apilar(LAutores, c.autores, posicion);
  // The body keeps its place even when it has nothing to say.
  LCuerpo->setText(c.cuerpo);
  const int ancho = ui::px(kAnchoLineas);
  const int alto = c.cuerpo.isEmpty() ? LCuerpo->fontMetrics().height() : LCuerpo->heightForWidth(ancho);
  LCuerpo->setGeometry(ui::px(1800), ui::px(posicion), ancho, alto);
  LCuerpo->show();
  posicion += alto * 15;
  apilar(LColeccion, c.coleccion, posicion);

  apilar(LObservaciones, f.value(QStringLiteral("OBSE")).toString(), posicion);
  apilar(LUbicacion, f.value(QStringLiteral("UBIC")).toString(), posicion);
  apilar(LNotas, f.value(QStringLiteral("NOTA")).toString(), posicion);

  switch (busqueda::botonPrestar(f, acceso::puedePrestar(app_))) {
  case busqueda::BotonPrestar::Ocultar:
    Command1->hide();
    Label5->hide();
    break;
  case busqueda::BotonPrestar::Mostrar:
    Command1->show();
    Label5->show();
    break;
  case busqueda::BotonPrestar::Mantener:
    break;
  }

  ponerReferencias();
  BtnComprobar->setEnabled(false);
}

void VerFicha::ponerPortada() {
  const qint64 n = app_.tablas().LIBROS.campo(QStringLiteral("NULI")).toLongLong();
  const busqueda::Portada p = busqueda::portadaDe(app_.ruta(QStringLiteral("Portadas")), n);
  Image1->clear();
  Picture2->clear();
  // A file that is not a picture leaves the box empty; the card is drawn all
  // the same.
  const QPixmap imagen(p.ruta);
  if (p.estirada) {
    Image1->setPixmap(imagen);
    Image1->show();
    Picture2->hide();
  } else {
    Picture2->setPixmap(imagen);
    Picture2->adjustSize();
    Picture2->show();
    Image1->hide();
  }
}

void VerFicha::ponerReferencias() {
  List1->clear();
  auto &t = app_.tablas();
  const QVariant nuli = t.LIBROS.campo(QStringLiteral("NULI"));
  t.CL_REFE.setIndex(QStringLiteral("CL_REFENULI"));
  t.CL_REFE.Seek(QStringLiteral("="), nuli);
  if (t.CL_REFE.NoMatch())
    return;
  t.REFERENC.setIndex(QStringLiteral("RefeNure"));
  for (; !t.CL_REFE.Eof() && t.CL_REFE.campo(QStringLiteral("NULI")) == nuli; t.CL_REFE.MoveNext()) {
    t.REFERENC.Seek(QStringLiteral("="), t.CL_REFE.campo(QStringLiteral("NURE")));
    if (!t.REFERENC.NoMatch())
      List1->addItem(t.REFERENC.campo(QStringLiteral("REFE")).toString());
  }
}
