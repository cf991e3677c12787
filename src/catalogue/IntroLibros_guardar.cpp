// The catalogue editor's document: showing a stored one, the save, the
// moves to its neighbours and the start of another new one.
#include "catalogue/IntroLibros.h"
#include "catalogue/ficha.h"
#include "catalogue/frmAdaptacion.h"
#include "catalogue/guardar.h"
#include "catalogue/tipos.h"

#include "app/aplicacion.h"
#include "app/frontera.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/nombres_ventanas.h"
#include "platform/ui/pitido.h"
#include "shared/Calendar2.h"
#include "shared/textos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

// A new document must name a language and, where it has one, a format, but
// only when the table offers some. Asked once, when the document is saved:
// asked on leaving the box, the question came back at every attempt to leave
// it and before the close question.
bool IntroLibros::faltaLista() {
  if (modo_ != Edicion::Alta)
    return false;
  // The types whose layout has a format box, as the save stores it.
  const int t = TipoActual;
  const bool conFormato = t == 10 || t == 20 || t == 21 || (t >= 30 && t <= 32);
  const struct {
    QComboBox *c;
    int mensaje;
    bool pide;
  } listas[] = {{Idioma, 549, true}, {Formato, 550, conFormato}};
  for (const auto &l : listas) {
    if (!l.pide || !l.c->currentText().isEmpty() || l.c->count() < 2)
      continue;
    ui::mensaje(this, msg(l.mensaje), msg(ui::kMensajeAtencion), ui::Icono::Exclamacion);
    TabStrip1->setCurrentIndex(1); // the tab that holds both lists
    l.c->setFocus();
    return true;
  }
  return false;
}

void IntroLibros::AsignarLibro() {
  db::Tabla &libros = app_.tablas().LIBROS;
  const catalogo::Ficha f = catalogo::fichaDe(app_.conexion(), libros);
  db::Conexion &c = app_.conexion();
  TipoActual = f.tipo;
  Combo1->clear();
  for (int n : catalogo::kSoportes)
    Combo1->addItem(msg(n));
  if (const auto combos = catalogo::combosDe(f.tipo)) {
    elegirSoporte(combos->soporte);
    if (combos->subtipo > 0)
      elegirSubtipo(combos->subtipo);
  } else {
    Combo1->setCurrentIndex(-1);
    Combo2->clear();
  }
  TipoActual = f.tipo;
  if (f.grupo) {
    GeneroActivo = f.grupo;
    mostrarGenero(f.grupo);
    QComboBox *g = Genero[f.grupo];
    g->setCurrentIndex(f.genero.isEmpty() ? 0 : qMax(0, g->findText(f.genero)));
  }
  if (f.tipo == 10) {
    llenarOpciones(Fotografia, 540, 541);
    Fotografia->setCurrentIndex(-1);
    Fotografia->setEditText(f.foto);
  } else if (f.tipo == 20 || f.tipo == 21) {
    llenarOpciones(Sonido, 544, 545);
    Sonido->setCurrentIndex(-1);
    Sonido->setEditText(f.foto);
  }
  auto elegir = [](QComboBox *combo, const QString &nombre) {
    combo->setCurrentIndex(nombre.isEmpty() ? 0 : qMax(0, combo->findText(nombre)));
  };
  if (f.conFormato) {
    const QStringList n = catalogo::nombres(c, catalogo::Lista::Formatos);
    if (!n.isEmpty()) {
      llenarLista(Formato, n);
      elegir(Formato, f.formato);
    }
  }
  const struct {
    QComboBox *combo;
    catalogo::Lista lista;
    const QString &nombre;
  } listas[] = {{Publico, catalogo::Lista::Publicos, f.publico},
                {Idioma, catalogo::Lista::Idiomas, f.idioma}};
  for (const auto &l : listas) {
    const QStringList n = catalogo::nombres(c, l.lista);
    if (n.isEmpty())
      continue;
    llenarLista(l.combo, n);
    elegir(l.combo, l.nombre);
  }
  for (int i = 0; i <= 26; ++i)
    ponerTexto(i, f.texto[i]);
  Text[0]->setReadOnly(true);
  ChDesi->setChecked(f.desiderata);
  // The boxes follow the document: a document that adapts nothing must not
  // keep the previous one's adaptation, which its save would store.
  if (auto *a = qobject_cast<frmAdaptacion *>(app_.ventanas().abierta(ventanas::kAdaptacion))) {
    a->ponerObra(f.adaptacion
                     ? std::optional(catalogo::Adaptacion{f.adaptacionTitulo, f.adaptacionAutor})
                     : std::nullopt);
  }
  Label10->setText(texto(1));
  Label11->setText(texto(1));
  Label12->setText(texto(0));
  Label13->setText(texto(0));
  ColocarForm();
  // First: the references tab lists the document as loaded.
  recordarCarga();
  MostrarReferencias();
}

void IntroLibros::recordarCarga() {
  cargado_ = catalogo::leerCargado(app_.conexion(), app_.tablas().LIBROS, valores());
}

catalogo::Valores IntroLibros::valores() const {
  catalogo::Valores v;
  v.tipo = TipoActual;
  v.grupo = GeneroActivo;
  for (int i = 0; i < 26; ++i)
    v.texto[i] = texto(i);
  v.texto[26] = catalogo::contenidoAGuardar(contenidoGuardado_, contenidoMostrado_, texto(26));
  v.desiderata = ChDesi->isChecked();
  v.idioma = Idioma->currentText();
  v.formato = Formato->currentText();
  v.publico = Publico->currentText();
  if (GeneroActivo >= 1 && GeneroActivo <= 4)
    v.genero = Genero[GeneroActivo]->currentText();
  v.fotografia = Fotografia->currentText();
  v.sonido = Sonido->currentText();
  if (auto *a = qobject_cast<frmAdaptacion *>(app_.ventanas().abierta(ventanas::kAdaptacion))) {
    const catalogo::Adaptacion obra = a->obra();
    v.adaptacionTitulo = obra.titulo;
    v.adaptacionAutor = obra.autor;
  }
  return v;
}

bool IntroLibros::BtnAceptar_Click() {
  if (faltaLista())
    return false;
  const catalogo::Valores v = valores();
  const catalogo::Guardado g = catalogo::guardar(
      app_, v,
      [this](const QString &pregunta) {
        return ui::mensaje(this, pregunta, windowTitle(), ui::Icono::Pregunta, ui::Botones::SiNo) ==
               ui::Respuesta::Si;
      },
      modo_ == Edicion::Cambio ? &cargado_ : nullptr);
  const Resultado &r = g.resultado;
  if (r.hecho()) {
    contenidoGuardado_ = v.texto[26];
    contenidoMostrado_ = texto(26);
    if (modo_ == Edicion::Cambio) {
      // What another desk saved in the fields left alone here is shown too.
      if (g.mezclado) {
        app_.tablas().LIBROS.irAMarcador(cargado_.fila.rowid);
        AsignarLibro();
      } else {
        Text[7]->setText(g.adaptacion);
        recordarCarga();
      }
      cambios_.fijar();
      return true;
    }
    nuevo_ = {g.numero, g.fila};
    // The new document is stored: its three data tabs are closed until
    // another document is started (an edit there would be saved as one more
    // new document); references can be attached now.
    TabStrip1->setCurrentIndex(0);
    TabStrip1->setEnabled(false);
    Text[1]->setEnabled(false);
    for (int k = 0; k < 3; ++k)
      Frame1[k]->setEnabled(false);
    BtnOtroLibro->setEnabled(true);
    BtnReferenciar->setEnabled(true);
    BtnAceptar->setEnabled(false);
    cambios_.fijar();
    return true;
  }
  if (r.mensaje == 110 || r.mensaje == 1101) { // the number refused, another proposed
    mostrar(this, r, windowTitle());
    Text[0]->setText(QString::number(g.numero));
    return false;
  }
  // A failure shows the engine's text; the refusals keep the boxes they have
  // always had: no icon for a missing title or date, the critical one for a
  // number with a loan history.
  if (r.fallo()) {
    mostrar(this, r, windowTitle(), ui::Icono::Critico);
  } else if (r.mensaje == 813) {
    ui::mensaje(this, r.texto, windowTitle());
    TabStrip1->setCurrentIndex(0);
  } else if (r.mensaje == 155) {
    // A click on a button leaves the box, which has just said it.
    if (!Calendar2::avisada(Text[10]))
      ui::mensaje(this, r.texto, QLatin1String(ui::kTituloPrograma));
  } else if (r.mensaje) {
    ui::mensaje(this, r.texto, windowTitle(), ui::Icono::Critico);
  }
  if (g.foco >= 0 && g.foco < 26) {
    Text[g.foco]->setFocus();
    if (g.foco == 10)
      Text[10]->setSelection(0, 20);
  }
  return false;
}

void IntroLibros::BtnAnterior_Click() {
  mover(false);
}

void IntroLibros::BtnSiguiente_Click() {
  mover(true);
}

// A document left unchanged is not written again, and one whose save was
// refused stays on screen with what was typed.
void IntroLibros::mover(bool adelante) {
  if (HayCambios() && !BtnAceptar_Click())
    return;
  db::Tabla &libros = app_.tablas().LIBROS;
  if (adelante)
    libros.MoveNext();
  else
    libros.MovePrevious();
  if (adelante ? libros.Eof() : libros.Bof()) {
    ui::pitido();
    if (adelante)
      libros.MoveLast();
    else
      libros.MoveFirst();
    ui::mensaje(this, msg(402), windowTitle(), ui::Icono::Critico);
  } else {
    AsignarLibro();
    cambios_.fijar();
  }
  BtnEliminarR->hide();
}

bool IntroLibros::preguntarGuardar() {
  if (!HayCambios())
    return true;
  if (ui::mensaje(this, msg(898), windowTitle(), ui::Icono::Pregunta, ui::Botones::SiNo) !=
      ui::Respuesta::Si)
    return true;
  return BtnAceptar_Click();
}

void IntroLibros::BtnOtroLibro_Click() {
  if (!preguntarGuardar())
    return;
  if (modo_ != Edicion::Alta) {
    close();
    return;
  }
  // The next new document keeps every other box as its template; it has no
  // references until it is stored.
  nuevo_ = {};
  TabStrip1->setCurrentIndex(0);
  // The number after the last one, unless it is past the highest number or a
  // deleted document's loan history holds it: then the one RegistroSiguiente
  // gives.
  qint64 siguiente = catalogo::numeroRegistro(texto(0)) + 1;
  if (siguiente > kMaximoRegistro || RegistroConHistoria(app_.conexion(), siguiente))
    siguiente = RegistroSiguiente(app_.conexion());
  Text[0]->setText(QString::number(siguiente));
  BtnAceptar->setEnabled(true);
  BtnOtroLibro->setEnabled(false);
  BtnReferenciar->setEnabled(false);
  Text[7]->setText(QStringLiteral("N"));
  ponerTexto(26, QString());
  TabStrip1->setEnabled(true);
  for (int k = 0; k < 3; ++k)
    Frame1[k]->setEnabled(true);
  Text[1]->setEnabled(true);
  Text[1]->setFocus();
  cambios_.fijar();
}

void IntroLibros::BtnSalir_Click() {
  if (preguntarGuardar())
    close();
}
