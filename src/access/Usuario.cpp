/*
 * Builds the user-profile editor, which adds a user when ModoUsuario is Alta and otherwise edits
 * the current USUARIOS row. For each profile list it shows a bold one-line header list above a
 * check list, in four columns, with the name, password and loan check below. mostrar() puts a
 * profile into the widgets and perfil() reads it back. perfiles::comprobar and then
 * perfiles::guardar or perfiles::eliminar do the checks and writes, and each result becomes a
 * message or a close. rellenando_ keeps the tick handlers from reacting while code sets ticks, and
 * propio_ marks closes the window starts itself.
 */
#include "access/Usuario.h"
#include "app/aplicacion.h"
#include "app/contrasenas.h"
#include "app/textos_inicio.h"
#include "data/datos.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The lists of each column of the frame, by list number (-1: none).
constexpr int kColumnas[4][2] = {{0, 4}, {1, 6}, {2, -1}, {3, 5}};

// "The changes are not saved: drop them?"
constexpr int kDescartar = 1112;
// The user was deleted at another desk and another one added under the name.
constexpr int kReemplazado = 1236;
// Another desk changed the password this window is about to write over.
constexpr int kClaveCambiada = 1237;

// A check list as tall as its lines, so no list scrolls.
void ajustarAltura(QListWidget *l) {
  // All rows are taken to be the height of the first, with a floor of 14 pixels when it reports
  // less or the list is empty. Example: a 16-pixel row, 5 lines and a 1-pixel frame give 16*5+2+2
  // = 84.
  const int fila = std::max(l->sizeHintForRow(0), 14);
  l->setFixedHeight(fila * l->count() + 2 * l->frameWidth() + 2);
}

} // namespace

Usuario::Usuario(Aplicacion &app, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app) {
  setObjectName(QStringLiteral("Usuario"));
  setAttribute(Qt::WA_DeleteOnClose);
  // The mode is read once here; the window does not follow later changes of ModoUsuario.
  nuevo_ = app_.estado.ModoUsuario == Edicion::Alta;
  construir();

  auto m = [this](int n) { return app_.TextoMensaje(n); };
  Label1->setText(m(16));
  Label2->setText(m(17));
  Check2->setText(m(59));
  BtnAceptar->setText(m(18));
  btnSalir->setText(m(19));
  BtnEliminar->setText(m(119));
  // .mid(1) drops the first character of message 990 or 991.
  setWindowTitle(m(nuevo_ ? 990 : 991).mid(1));
  BtnEliminar->setVisible(!nuevo_);
  // An existing user's name cannot be edited, and the delete passes the name as shown.
  Text1->setReadOnly(!nuevo_);

  perfiles::Perfil p = perfiles::nuevo();
  // In edit mode with no current row, the form shows a new profile and cargado_ stays empty.
  // Saving then passes a null loaded profile and deleting passes row 0.
  if (!nuevo_) {
    db::Tabla &u = app_.tablas().USUARIOS;
    if (u.hayActual()) {
      p = perfiles::leer(u);
      cargado_ = p;
    }
  }
  mostrar(p);
  cambios_.vigilar({Text1, Text2, Check2});
  cambios_.fijar();
  adjustSize();
  setFixedSize(size());
  ui::colocar(this);
}

void Usuario::construir() {
  auto *marco = new QGroupBox(this);
  marco->setObjectName(QStringLiteral("Frame1"));
  QFont negrita = font();
  negrita.setBold(true);
  // List l gets its items in a widget named List(l+1) and its header in List(l+12); for example,
  // list 0 is List1 under List12.
  for (int l = 0; l < perfiles::kListas; ++l) {
    auto *items = new QListWidget(marco);
    items->setObjectName(QStringLiteral("List%1").arg(l + 1));
    items->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    items->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *cab = new QListWidget(marco);
    cab->setObjectName(QStringLiteral("List%1").arg(l + 12));
    cab->setFont(negrita);
    cab->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cab->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listas_[size_t(l)] = items;
    cabeceras_[size_t(l)] = cab;
    // itemChanged and itemClicked both reach itemTocado, so a click that toggles a tick calls it
    // twice; the second call finds the header already ticked.
    ui::conectar(items, &QListWidget::itemChanged, this, [this, l] { itemTocado(l); });
    ui::conectar(items, &QListWidget::itemClicked, this, [this, l] { itemTocado(l); });
    ui::conectar(cab, &QListWidget::itemChanged, this,
                 [this, l](QListWidgetItem *i) { cabeceraTocada(l, i); });
  }
  // Four columns: List12/List1 and List16/List5; List13/List2 and List18/List7;
  // List14 over the tall List3; List15/List4 and List17/List6.
  auto *columnas = new QHBoxLayout(marco);
  // A column stacks its pairs with 8 pixels between them. The -1 in the third column leaves List3
  // alone there, and the stretch keeps the lists at the top.
  for (const auto &col : kColumnas) {
    auto *v = new QVBoxLayout;
    v->setSpacing(0);
    for (int l : col) {
      if (l < 0)
        continue;
      if (v->count())
        v->addSpacing(8);
      v->addWidget(cabeceras_[size_t(l)]);
      v->addWidget(listas_[size_t(l)]);
    }
    v->addStretch();
    columnas->addLayout(v);
  }

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  // The name box's length follows the size of the Usuario field of USUARIOS.
  Text1->setMaxLength(datos::tamanoCampo("USUARIOS", "Usuario"));
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setEchoMode(QLineEdit::Password);
  Text2->setMaxLength(contrasena::kLongitudMaxima);
  Check2 = new QCheckBox(this);
  Check2->setObjectName(QStringLiteral("Check2"));

  BtnAceptar = ui::boton(this, QStringLiteral("BtnAceptar"), 101);
  // Because BtnAceptar is the dialog's default button, Enter in the name or password box saves.
  BtnAceptar->setDefault(true);
  btnSalir = ui::boton(this, QStringLiteral("btnSalir"), 102);
  BtnEliminar = ui::boton(this, QStringLiteral("BtnEliminar"), 111);
  ui::conectar(BtnAceptar, &QPushButton::clicked, this, &Usuario::BtnAceptar_Click);
  ui::conectar(btnSalir, &QPushButton::clicked, this, &Usuario::btnSalir_Click);
  ui::conectar(BtnEliminar, &QPushButton::clicked, this, &Usuario::BtnEliminar_Click);

  auto *datosUsuario = new QGridLayout;
  datosUsuario->addWidget(Label1, 0, 0);
  datosUsuario->addWidget(Label2, 0, 1);
  datosUsuario->addWidget(Text1, 1, 0);
  datosUsuario->addWidget(Text2, 1, 1);
  datosUsuario->addWidget(Check2, 1, 2);
  auto *abajo = new QHBoxLayout;
  abajo->addLayout(datosUsuario);
  abajo->addStretch();
  abajo->addWidget(BtnEliminar);
  abajo->addWidget(btnSalir);
  abajo->addWidget(BtnAceptar);
  auto *raiz = new QVBoxLayout(this);
  raiz->addWidget(marco);
  raiz->addLayout(abajo);
  setTabOrder(Text1, Text2);
  setTabOrder(Text2, Check2);
}

void Usuario::mostrar(const perfiles::Perfil &p) {
  // rellenando_ stays set for the whole fill, so clear() and setCheckState do not run the tick
  // handlers or mark the form as touched.
  rellenando_ = true;
  for (int l = 0; l < perfiles::kListas; ++l) {
    QListWidget *items = listas_[size_t(l)];
    items->clear();
    const QStringList textos = perfiles::textosLista(app_, l);
    for (int i = 0; i < textos.size(); ++i) {
      auto *it = new QListWidgetItem(textos[i], items);
      it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      // value(i) gives false past the end of the stored ticks, so lines beyond a shorter stored
      // list start unticked.
      it->setCheckState(p.items[size_t(l)].value(i) ? Qt::Checked : Qt::Unchecked);
    }
    ajustarAltura(items);
    QListWidget *cab = cabeceras_[size_t(l)];
    cab->clear();
    auto *c = new QListWidgetItem(perfiles::textoCabecera(app_, l), cab);
    c->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    c->setCheckState(p.cabeceras[size_t(l)] ? Qt::Checked : Qt::Unchecked);
    ajustarAltura(cab);
  }
  // A column as wide as its widest line, in whatever language.
  for (const auto &col : kColumnas) {
    // Each column is at least 160 pixels wide. All lists of a column share the widest hint plus
    // the frames and 6 pixels.
    int ancho = 160;
    for (int l : col)
      if (l >= 0)
        for (QListWidget *w : {listas_[size_t(l)], cabeceras_[size_t(l)]})
          ancho = std::max(ancho, w->sizeHintForColumn(0) + 2 * w->frameWidth() + 6);
    for (int l : col)
      if (l >= 0)
        for (QListWidget *w : {listas_[size_t(l)], cabeceras_[size_t(l)]})
          w->setFixedWidth(ancho);
  }
  Check2->setChecked(p.prestar);
  Text1->setText(p.usuario);
  // The password box always starts empty, also when editing, so no stored password is shown.
  Text2->clear();
  rellenando_ = false;
}

// The ticks are read in list order, one bool per line, plus each header's only line. clave is
// whatever is typed, and is empty when nothing was.
perfiles::Perfil Usuario::perfil() const {
  perfiles::Perfil p;
  p.usuario = Text1->text();
  p.clave = Text2->text();
  p.prestar = Check2->isChecked();
  for (int l = 0; l < perfiles::kListas; ++l) {
    QListWidget *items = listas_[size_t(l)];
    for (int i = 0; i < items->count(); ++i)
      p.items[size_t(l)] << (items->item(i)->checkState() == Qt::Checked);
    p.cabeceras[size_t(l)] = cabeceras_[size_t(l)]->item(0)->checkState() == Qt::Checked;
  }
  return p;
}

// A line of an item list touched: its header is ticked, also when the line
// was cleared (a header only clears, it never follows its items).
void Usuario::itemTocado(int lista) {
  if (rellenando_)
    return;
  tocado_ = true;
  QListWidgetItem *c = cabeceras_[size_t(lista)]->item(0);
  if (c && c->checkState() != Qt::Checked)
    c->setCheckState(Qt::Checked);
}

// Unticking a header clears every line of its list. rellenando_ is held meanwhile so those changes
// do not tick the header back through itemTocado. Ticking a header changes no lines.
void Usuario::cabeceraTocada(int lista, QListWidgetItem *linea) {
  if (rellenando_)
    return;
  tocado_ = true;
  if (linea->checkState() == Qt::Checked)
    return;
  rellenando_ = true;
  QListWidget *items = listas_[size_t(lista)];
  for (int i = 0; i < items->count(); ++i)
    items->item(i)->setCheckState(Qt::Unchecked);
  rellenando_ = false;
}

void Usuario::aviso(const QString &texto, bool critico) {
  ui::mensaje(this, texto, QString::fromLatin1(ui::kTituloPrograma),
              critico ? ui::Icono::Critico : ui::Icono::Ninguno);
}

void Usuario::BtnAceptar_Click() {
  const perfiles::Perfil p = perfil();
  // Each of the three results handled here warns and puts the focus on the box at fault; any other
  // result goes on to the save.
  switch (perfiles::comprobar(app_, p, nuevo_)) {
  case perfiles::Resultado::NombreVacio:
    aviso(app_.TextoMensaje(672));
    Text1->setFocus();
    return;
  case perfiles::Resultado::Existe:
    aviso(app_.TextoMensaje(885));
    Text1->setFocus();
    return;
  case perfiles::Resultado::ClaveVacia:
    aviso(app_.TextoParte(inicio::kMensaje, inicio::ContrasenaUsuarioVacia));
    Text2->setFocus();
    return;
  default:
    break;
  }
  QString clave;
  // Adding a user also asks for a separate text with message 24. Cancelling that prompt abandons
  // the save and leaves the form as typed.
  if (nuevo_) {
    if (!ui::pedirTexto(this, windowTitle(), app_.TextoMensaje(24), clave, true,
                        contrasena::kLongitudMaxima))
      return;
  }
  // preguntar is handed to guardar and returns true only for a Yes to message kClaveCambiada.
  const auto preguntar = [this] {
    return ui::mensaje(this, app_.TextoMensaje(kClaveCambiada), windowTitle(), ui::Icono::Pregunta,
                       ui::Botones::SiNo) == ui::Respuesta::Si;
  };
  const perfiles::Salida s =
      perfiles::guardar(app_, p, nuevo_, clave, cargado_ ? &*cargado_ : nullptr, preguntar);
  switch (s.r) {
  case perfiles::Resultado::Hecho:
    cerrar();
    return;
  case perfiles::Resultado::Cancelado:
    return;
  case perfiles::Resultado::Reemplazado:
    aviso(app_.TextoMensaje(kReemplazado));
    return;
  case perfiles::Resultado::ClaveAdministrador:
    ui::mensaje(this, app_.TextoMensaje(26), windowTitle(), ui::Icono::Exclamacion);
    return;
  case perfiles::Resultado::Administrador:
    aviso(app_.TextoMensaje(1), false);
    return;
  case perfiles::Resultado::NoExiste:
    aviso(app_.TextoMensaje(674));
    return;
  // Any other result shows the error text carried in the Salida.
  default:
    aviso(s.error);
    return;
  }
}

void Usuario::BtnEliminar_Click() {
  if (nuevo_)
    return;
  // Without a loaded profile the row passed is 0.
  const perfiles::Salida s = perfiles::eliminar(app_, Text1->text(), cargado_ ? cargado_->fila : 0);
  switch (s.r) {
  case perfiles::Resultado::Hecho:
  // A user that no longer exists closes the window, the same as a completed deletion.
  case perfiles::Resultado::NoExiste:
    cerrar();
    return;
  case perfiles::Resultado::Reemplazado:
    aviso(app_.TextoMensaje(kReemplazado));
    return;
  case perfiles::Resultado::Administrador:
    aviso(app_.TextoMensaje(1), false);
    return;
  case perfiles::Resultado::Propio:
    aviso(app_.TextoMensaje(673));
    return;
  default:
    aviso(s.error);
    return;
  }
}

// propio_ lets closeEvent skip the discard question. It is cleared again if the close is refused,
// so a later outside close still asks.
void Usuario::cerrar() {
  propio_ = true;
  if (!close())
    propio_ = false;
}

void Usuario::btnSalir_Click() {
  cerrar();
}

// Escape and QDialog's own rejects go through cerrar(), so they count as the window's own close
// and drop unsaved changes without asking.
void Usuario::reject() {
  ui::atender([&] { cerrar(); });
}

// QDialog's own closing would call reject(), which closes. The editor never
// holds the main window, so its closing gives nothing back. Closed from
// outside (shown again for another user or mode), a profile typed and not
// saved stays unless its user drops it.
void Usuario::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    // hayCambios is consulted only for outside closes, and any answer but Yes keeps the window
    // open with its typed profile.
    if (!propio_ && hayCambios() &&
        ui::mensaje(this, app_.TextoMensaje(kDescartar), windowTitle(), ui::Icono::Pregunta,
                    ui::Botones::SiNo) != ui::Respuesta::Si) {
      e->ignore();
      return;
    }
    e->accept();
  });
}
