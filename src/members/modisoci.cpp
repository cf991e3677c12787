#include "members/modisoci.h"
#include "members/BSocios.h"
#include "shared/imagenes.h"

#include "app/aplicacion.h"
#include "data/datos.h"
#include "members/carnets.h"
#include "members/socios.h"
#include "platform/db/conexion.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/impresoras.h"
#include "platform/ui/manejadores.h"
#include "platform/ui/nombres_ventanas.h"
#include "platform/ui/pitido.h"
#include "platform/ui/seleccion.h"
#include "shared/Calendar2.h"
#include "shared/plantillas.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

using ui::control;

QString indice(const char *nombre, int i) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(nombre)).arg(i);
}

// The field each box holds, for its size.
const char *const kCampos[11] = {"NUSO", "NOMB", "APEL", "DIRE", "CODI", "TELE",
                                 "OBSE", "ALTA", "BAJA", "NCTO", "EMAIL"};
const int kEtiquetas[11] = {355, 349, 350, 351, 352, 353, 101, 354, 371, 873, 32};

// A box the user cannot type into shows in the button-face colour.
void bloquear(QLineEdit *t, bool bloqueada) {
  t->setReadOnly(bloqueada);
  QPalette p = t->palette();
  p.setColor(QPalette::Base,
             bloqueada ? p.color(QPalette::Button) : QPalette().color(QPalette::Base));
  t->setPalette(p);
}

} // namespace

modisoci::modisoci(Aplicacion &app, QWidget *padre)
    : QWidget(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      modo_(app.estado.ModoIntro == Edicion::Cambio ? socios::Modo::Modif : socios::Modo::Intro),
      retencion_(app.ventanas(), this) {
  setObjectName(QStringLiteral("modisoci"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(ui::px(9120), ui::px(7200));

  SSFrame1 = control(new QGroupBox(this), QStringLiteral("SSFrame1"), 120, 120, 8880, 5040);
  // Names, address and the like one under the other; the three dates side by side.
  for (int i = 0; i <= 6; ++i) {
    Label1[i] = control(new QLabel(SSFrame1), indice("Label1", i), 240, 390 + i * 420, 1900, 300);
    const int ancho = i == 0 ? 1500 : (i == 5 ? 2000 : 4600);
    Text[i] = control(new QLineEdit(SSFrame1), indice("Text", i), 2200, 360 + i * 420, ancho, 345);
  }
  for (int i = 7; i <= 9; ++i) {
    const int x = 240 + (i - 7) * 2300;
    Label1[i] = control(new QLabel(SSFrame1), indice("Label1", i), x, 3380, 2200, 300);
    Text[i] = control(new QLineEdit(SSFrame1), indice("Text", i), x, 3660, 1900, 345);
    // A click opens the date picker; a date can be typed as well.
    Calendar2::admitirTecleo(app_, Text[i]);
    Text[i]->setCursor(Qt::PointingHandCursor);
  }
  Label1[10] = control(new QLabel(SSFrame1), indice("Label1", 10), 240, 4330, 1900, 300);
  Text[10] = control(new QLineEdit(SSFrame1), indice("Text", 10), 2200, 4300, 4600, 345);
  ChHombre = control(new QCheckBox(SSFrame1), QStringLiteral("ChHombre"), 7000, 3660, 1800, 345);
  ChEmail = control(new QCheckBox(SSFrame1), QStringLiteral("ChEmail"), 7000, 4300, 1800, 345);
  Picture1 = control(new QLabel(SSFrame1), QStringLiteral("Picture1"), 7300, 360, 1335, 1695);
  Image1 = control(new QLabel(SSFrame1), QStringLiteral("Image1"), 7300, 360, 1335, 1695);
  Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Picture1->setTextFormat(Qt::PlainText);
  Picture1->setWordWrap(true);
  Image1->setScaledContents(true);
  for (int i = 0; i < 11; ++i) {
    Label1[i]->setText(app_.TextoMensaje(kEtiquetas[i]));
    const int tamano = datos::tamanoCampo(QStringLiteral("SOCIOS"), QLatin1String(kCampos[i]));
    if (tamano > 0)
      Text[i]->setMaxLength(tamano);
  }
  Text[0]->setMaxLength(18);

  Frame1 = control(new QGroupBox(this), QStringLiteral("Frame1"), 120, 5280, 8880, 960);
  Command1 = control(new QPushButton(Frame1), QStringLiteral("Command1"), 240, 330, 2400, 480);
  Command2 = control(new QPushButton(Frame1), QStringLiteral("Command2"), 2760, 330, 4260, 480);
  BtnImprimir = control(ui::boton(Frame1, QStringLiteral("BtnImprimir"), 122),
                        QStringLiteral("BtnImprimir"), 7140, 330, 1620, 480);
  BtnAnterior = control(ui::boton(this, QStringLiteral("BtnAnterior"), 121),
                        QStringLiteral("BtnAnterior"), 120, 6480, 600, 565);
  BtnSiguiente = control(ui::boton(this, QStringLiteral("BtnSiguiente"), 120),
                         QStringLiteral("BtnSiguiente"), 780, 6480, 600, 565);
  BtnEliminar = control(ui::boton(this, QStringLiteral("BtnEliminar"), 111),
                        QStringLiteral("BtnEliminar"), 3420, 6480, 1800, 565);
  BtnAceptar = control(ui::boton(this, QStringLiteral("BtnAceptar"), 101),
                       QStringLiteral("BtnAceptar"), 5310, 6480, 1800, 565);
  BtnOtroSocio = control(ui::boton(this, QStringLiteral("BtnOtroSocio"), 124),
                         QStringLiteral("BtnOtroSocio"), 5310, 6480, 1800, 565);
  BtnSalir = control(ui::boton(this, QStringLiteral("BtnSalir"), 102), QStringLiteral("BtnSalir"),
                     7200, 6480, 1800, 565);

  ChEmail->setText(app_.TextoMensaje(729).mid(1));
  ChHombre->setText(app_.TextoMensaje(874));
  BtnAceptar->setText(app_.TextoMensaje(18));
  BtnOtroSocio->setText(app_.TextoMensaje(356));
  BtnEliminar->setText(app_.TextoMensaje(119));
  BtnSalir->setText(app_.TextoMensaje(19));
  BtnAnterior->setToolTip(app_.TextoMensaje(287));
  BtnSiguiente->setToolTip(app_.TextoMensaje(288));
  BtnImprimir->setText(app_.TextoMensaje(357));
  Frame1->setTitle(app_.TextoMensaje(842));

  ui::conectar(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptar_Click(); });
  ui::conectar(BtnAnterior, &QPushButton::clicked, this, &modisoci::BtnAnterior_Click);
  ui::conectar(BtnSiguiente, &QPushButton::clicked, this, &modisoci::BtnSiguiente_Click);
  ui::conectar(BtnOtroSocio, &QPushButton::clicked, this, &modisoci::BtnOtroSocio_Click);
  ui::conectar(BtnEliminar, &QPushButton::clicked, this, &modisoci::BtnEliminar_Click);
  ui::conectar(BtnSalir, &QPushButton::clicked, this, &modisoci::BtnSalir_Click);
  ui::conectar(BtnImprimir, &QPushButton::clicked, this, &modisoci::BtnImprimir_Click);
  ui::conectar(Command1, &QPushButton::clicked, this, &modisoci::Command1_Click);
  ui::conectar(Command2, &QPushButton::clicked, this, &modisoci::Command2_Click);

  // The load.
  Command1->setText(ui::impresoraElegida());
  Command1->setVisible(ui::numeroImpresoras() > 1);
  if (plantilla().isEmpty())
    plantillas::elegir(app_, plantillas::Clase::Carnets, this);
  Command2->setText(plantillas::rotulo(app_, plantillas::Clase::Carnets));
  Command2->setToolTip(Command2->text());

  setWindowTitle(caption());
  QList<QWidget *> vigilados(Text.begin(), Text.end());
  vigilados << ChEmail << ChHombre;
  cambios_.vigilar(vigilados);
  if (!intro()) {
    SSFrame1->setTitle(app_.TextoMensaje(370));
    BtnOtroSocio->hide();
    buscador_ = qobject_cast<BSocios *>(app_.ventanas().abierta(ventanas::kBuscadorSocios));
    retencion_.tomar(ventanas::kBuscadorSocios);
    Cursores &t = app_.tablas();
    if (t.SOCIOS.hayActual())
      nuso_ = t.SOCIOS.campo(QStringLiteral("NUSO")).toLongLong();
    if (auto f = socios::leerFicha(app_, nuso_)) {
      AsignarSocio(*f);
      cargada_ = *f;
    }
  } else {
    SSFrame1->setTitle(app_.TextoMensaje(348));
    for (QWidget *w : {(QWidget *)BtnEliminar, (QWidget *)BtnSiguiente, (QWidget *)BtnAnterior,
                       (QWidget *)BtnOtroSocio, (QWidget *)Command2})
      w->hide();
    retencion_.tomar(ventanas::kPrincipal);
    // A member for the loan road goes back to the finder that asked for it,
    // and that finder waits meanwhile; the flag is the editor's own from
    // here on, so no later editor takes itself for the loan road.
    Estado &e = app_.estado;
    if (e.AltaDesdePrestamo) {
      e.AltaDesdePrestamo = false;
      buscador_ = qobject_cast<BSocios *>(app_.ventanas().abierta(ventanas::kBuscadorSocios));
      if (buscador_ && buscador_->proposito() == Proposito::Prestamo)
        retencion_.tomar(ventanas::kBuscadorSocios);
      else
        buscador_ = nullptr;
    }
    AsignarSocio(socios::fichaNueva(app_));
  }
  botonesCarnet();
  cambios_.fijar();
  // Enter and Esc reach the window from every control (but the number box).
  for (QWidget *w : findChildren<QWidget *>())
    w->installEventFilter(this);
  for (int i = 0; i <= 6; ++i)
    ui::seleccionarAlEntrar(Text[i]);
  ui::colocar(this);
  QTimer::singleShot(0, Text[1], ui::protegido([t = Text[1]] { t->setFocus(); }));
}

QString modisoci::caption() const {
  return app_.TextoMensaje(intro() ? 347 : 369);
}

QString modisoci::plantilla() {
  return plantillas::elegida(app_, plantillas::Clase::Carnets, this);
}

socios::Ficha modisoci::ficha() const {
  socios::Ficha f;
  f.NUSO = Text[0]->text();
  f.NOMB = Text[1]->text();
  f.APEL = Text[2]->text();
  f.DIRE = Text[3]->text();
  f.CODI = Text[4]->text();
  f.TELE = Text[5]->text();
  f.OBSE = Text[6]->text();
  f.ALTA = Text[7]->text();
  f.BAJA = Text[8]->text();
  f.NCTO = Text[9]->text();
  f.EMAIL = Text[10]->text();
  f.varon = ChHombre->isChecked();
  f.correo = ChEmail->isChecked();
  return f;
}

void modisoci::AsignarSocio(const socios::Ficha &f) {
  const QString valores[11] = {f.NUSO, f.NOMB, f.APEL, f.DIRE, f.CODI, f.TELE,
                               f.OBSE, f.ALTA, f.BAJA, f.NCTO, f.EMAIL};
  for (int i = 0; i < 11; ++i)
    Text[i]->setText(valores[i]);
  ChHombre->setChecked(f.varon);
  ChEmail->setChecked(f.correo);
  // An existing member's number cannot be changed.
  bloquear(Text[0], !intro());
  mostrarFoto(f.NUSO);
}

void modisoci::mostrarFoto(const QString &numero) {
  Picture1->clear();
  Image1->clear();
  Picture1->hide();
  Image1->hide();
  const auto n = socios::numeroSocio(numero);
  if (!n)
    return;
  const QString ruta = socios::fotoEditor(app_, *n);
  QPixmap foto;
  if (ruta.isEmpty() || !foto.load(ruta)) {
    // The program attaches no photo itself: say which file it would show.
    const QString gif = imagenes::nombreGif(*n);
    if (gif.isEmpty())
      return;
    // Zero-width spaces let the name break after the folder and before the
    // extension: the frame is narrower than "Socios/00000006.GIF".
    const QChar corte(0x200B);
    const auto partido = [corte](QString nombre) {
      return QStringLiteral("Socios/") + corte +
             nombre.replace(QLatin1Char('.'), QString(corte) + QLatin1Char('.'));
    };
    Picture1->setFrameShape(QFrame::Box);
    // The text keeps off the frame's line.
    Picture1->setMargin(3);
    Picture1->setText(app_.TextoMensaje(731).arg(partido(gif), partido(imagenes::nombreJpg(*n))));
    Picture1->show();
    return;
  }
  Picture1->setText(QString());
  Picture1->setMargin(0);
  QLabel *donde = ruta.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ? Image1 : Picture1;
  donde->setFrameShape(QFrame::Box);
  donde->setPixmap(foto);
  donde->show();
}

void modisoci::situarCursor(qint64 nuso) {
  // The windows that read the shared cursor after this one find the member shown.
  db::Tabla &t = app_.tablas().SOCIOS;
  t.setIndex(QStringLiteral("SociNuso"));
  t.Seek(QStringLiteral("="), nuso);
}

void modisoci::botonesCarnet() {
  const QString n = app_.ajustes.InformeCarnets;
  const bool hay = !n.isEmpty() && plantillas::nombreValido(n, plantillas::Clase::Carnets) == n;
  if (intro()) {
    BtnImprimir->setVisible(hay && guardadoAhora_);
    Command2->setVisible(guardadoAhora_);
  } else {
    BtnImprimir->setVisible(hay);
  }
}

bool modisoci::BtnAceptar_Click() {
  const socios::Guardado g = socios::guardar(
      app_, modo_, ficha(), nuso_, intro() ? nullptr : &cargada_, [this](const QString &pregunta) {
        return ui::mensaje(this, pregunta, caption(), ui::Icono::Pregunta, ui::Botones::SiNo) ==
               ui::Respuesta::Si;
      });
  const Resultado &r = g.resultado;
  if (!r.hecho()) {
    if (!g.propuesto.isEmpty())
      Text[0]->setText(g.propuesto);
    // The librarian said No to writing over another desk's change.
    if (r.texto.isEmpty())
      return false;
    ui::mensaje(this, r.texto, caption(),
                r.fallo() || r.mensaje == 753 ? ui::Icono::Critico : ui::Icono::Exclamacion);
    if (g.caja >= 0)
      Text[g.caja]->setFocus();
    return false;
  }
  if (intro()) {
    escrito_ = g.escrito;
    apelEscrito_ = Text[2]->text();
    nombEscrito_ = Text[1]->text();
    guardadoAhora_ = true;
    BtnAceptar->hide();
    BtnOtroSocio->show();
    botonesCarnet();
  } else {
    if (auto f = socios::leerFicha(app_, nuso_)) {
      // What another desk saved in the fields left alone here is shown too.
      if (g.mezclado)
        AsignarSocio(*f);
      cargada_ = *f;
    }
    situarCursor(nuso_);
    Text[1]->setFocus();
  }
  cambios_.fijar();
  return true;
}

void modisoci::mover(bool siguiente) {
  if (intro())
    return;
  // A refused save keeps the member on screen, changes and all.
  if (cambios_.hay() && !BtnAceptar_Click())
    return;
  const auto v = socios::vecino(app_.conexion(), nuso_, siguiente);
  if (!v) {
    ui::pitido();
    ui::mensaje(this, app_.TextoMensaje(291), caption(), ui::Icono::Critico);
    return;
  }
  if (auto f = socios::leerFicha(app_, *v)) {
    nuso_ = *v;
    AsignarSocio(*f);
    cargada_ = *f;
    situarCursor(nuso_);
    cambios_.fijar();
  }
  Text[1]->setFocus();
}

void modisoci::BtnAnterior_Click() {
  mover(false);
}

void modisoci::BtnSiguiente_Click() {
  mover(true);
}

void modisoci::BtnOtroSocio_Click() {
  const auto n = socios::numeroSocio(Text[0]->text());
  Text[0]->setText(QString::number(n ? socios::numeroSiguiente(app_.conexion(), *n)
                                     : socios::numeroNuevo(app_.conexion())));
  mostrarFoto(Text[0]->text());
  guardadoAhora_ = false;
  BtnOtroSocio->hide();
  BtnAceptar->show();
  botonesCarnet();
  cambios_.fijar();
  Text[1]->setFocus();
}

void modisoci::BtnEliminar_Click() {
  if (intro() || nuso_ <= 0)
    return;
  const QString quien = (Text[1]->text() + QLatin1Char(' ') + Text[2]->text()).toUpper();
  if (ui::mensaje(this, app_.TextoMensaje(372) + quien + QLatin1Char('?'), caption(),
                  ui::Icono::Pregunta, ui::Botones::SiNo) != ui::Respuesta::Si)
    return;
  const Resultado r = socios::borrarCargado(app_, cargada_);
  if (!r.hecho()) {
    // Changed at another desk: shown as it is now before anyone deletes it.
    if (r.mensaje == 1201)
      if (auto f = socios::leerFicha(app_, nuso_)) {
        AsignarSocio(*f);
        cargada_ = *f;
        cambios_.fijar();
      }
    ui::mensaje(this, r.texto, caption(), r.fallo() ? ui::Icono::Critico : ui::Icono::Exclamacion);
    return;
  }
  db::Conexion &c = app_.conexion();
  auto v = socios::vecino(c, nuso_, true);
  if (!v)
    v = socios::vecino(c, nuso_, false);
  if (!v) {
    close();
    return;
  }
  nuso_ = *v;
  if (auto f = socios::leerFicha(app_, nuso_)) {
    AsignarSocio(*f);
    cargada_ = *f;
  }
  situarCursor(nuso_);
  cambios_.fijar();
}

void modisoci::BtnSalir_Click() {
  if (cambios_.hay() &&
      ui::mensaje(this, app_.TextoMensaje(898), caption(), ui::Icono::Pregunta,
                  ui::Botones::SiNo) == ui::Respuesta::Si &&
      !BtnAceptar_Click())
    return; // a refused save keeps the window open, nothing lost
  if (!intro() && buscador_)
    buscador_->vaciarBusqueda();
  close();
}

void modisoci::BtnImprimir_Click() {
  const qint64 n = socio();
  if (n <= 0)
    return;
  const QString p = plantilla();
  if (p.isEmpty()) {
    Command2_Click();
    return;
  }
  const carnets::Corrida c = carnets::imprimirSocio(app_, n, p, intro() ? 0 : cargada_.fila);
  const carnets::Fin fin = c.fin;
  if (fin == carnets::Fin::SinSocio) {
    ui::mensaje(this, c.texto, caption(), ui::Icono::Exclamacion);
    return;
  }
  if (!c.texto.isEmpty())
    ui::mensaje(this, c.texto, app_.TextoMensaje(112), ui::Icono::Critico);
  if (fin == carnets::Fin::NoSeAbre) {
    Command2_Click();
    return;
  }
  if (fin == carnets::Fin::Hecho && intro()) {
    BtnImprimir->hide();
    Command2->hide();
  }
}

void modisoci::Command1_Click() {
  if (ui::elegirImpresora(this, app_.TextoMensaje(270), app_.TextoMensaje(18)))
    Command1->setText(ui::impresoraElegida());
}

void modisoci::Command2_Click() {
  plantillas::elegir(app_, plantillas::Clase::Carnets, this);
  Command2->setText(plantillas::rotulo(app_, plantillas::Clase::Carnets));
  Command2->setToolTip(Command2->text());
  botonesCarnet();
}

void modisoci::Text_Click(int i) {
  if (i < 7 || i > 9)
    return;
  app_.estado.CajaFecha = i - 6;
  Calendar2::Elegir(app_, Text[i]);
}

bool modisoci::eventFilter(QObject *o, QEvent *e) {
  return ui::atender(
      [&] {
        for (int i = 0; i < 11; ++i) {
          if (o != Text[i])
            continue;
          if (e->type() == QEvent::MouseButtonRelease &&
              static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
            Text_Click(i);
        }
        // A key the number box leaves unused travels up to its frame, which takes
        // no keys of its own: only a control's own keys count.
        if (e->type() == QEvent::KeyPress && o != Text[0] && o != SSFrame1 && o != Frame1) {
          auto *k = static_cast<QKeyEvent *>(e);
          if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
          }
          if (k->key() == Qt::Key_Escape) {
            close();
            return true;
          }
        }
        return QWidget::eventFilter(o, e);
      },
      true);
}

void modisoci::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    if (!cerrada_) {
      cerrada_ = true;
      Estado &es = app_.estado;
      // The work table is emptied as a courtesy: every report that fills it
      // empties it first, so rows left by a failed delete are never printed.
      // Letting the error out here would stop the close half-way and leave the
      // finder disabled.
      try {
        socios::vaciarTablaInformes(app_.conexion());
      } catch (const db::Error &) {
      }
      // The main window and the finder wait no longer for this editor; the
      // windows still open on their road hold them on their own.
      retencion_.soltar(ventanas::kPrincipal);
      retencion_.soltar(ventanas::kBuscadorSocios);
      // The finder it was opened from, when it is still there for the same
      // purpose (a finder shown again meanwhile is another's).
      BSocios *finder = buscador_;
      if (finder &&
          finder->proposito() != (intro() ? Proposito::Prestamo : Proposito::ModificarSocio))
        finder = nullptr;
      if (!intro()) {
        if (finder) {
          finder->seleccionarBusqueda();
          if (app_.tablas().SOCIOS.RecordCount() == 0)
            finder->close();
        }
      } else if (buscador_) {
        es.ModoIntro = Edicion::Ninguna;
        // Only a member actually written goes back to the finder.
        if (finder)
          finder->mostrarSocio(escrito_, apelEscrito_, nombEscrito_);
      }
      es.CajaFecha = 0;
    }
    QWidget::closeEvent(e);
  });
}
