// The buttons of CineGene that change entries (add, modify and save, delete,
// cancel), the list report and the way to the replacement window.
#include "app/frontera.h"
#include "authority/CineGene.h"
#include "authority/listados.h"

#include "app/aplicacion.h"
#include "app/textos_error.h"
#include "platform/ui/cuadros.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

using namespace autoridad;

// A refusal whose Resultado carries message 0 stays silent. Examples are Protegida, and
// LetraNoValida as built by rechazo without a number.
void CineGene::rehusar(const autoridad::Resultado &r) {
  if (r.mensaje)
    ui::mensaje(this, texto(r.mensaje), windowTitle(), ui::Icono::Exclamacion);
}

// The add, save and delete buttons run through this wrapper, so a db::Error from a write becomes a
// critical message and the window stays open. Any other exception is not caught here.
void CineGene::protegido(const std::function<void()> &f) {
  try {
    f();
  } catch (const db::Error &e) {
    ui::mensaje(this, textos_error::motor(app_, e), windowTitle(), ui::Icono::Critico);
  }
}

namespace {

// What the window says of an entry another desk deleted, or renamed or
// replaced under its key, since the list showed it: on saving an edit and on
// deleting.
constexpr int kBorradaAlGuardar = 1250, kBorradaAlBorrar = 1251, kCambiadaAlGuardar = 1252,
              kCambiadaAlBorrar = 1253;

} // namespace

// The name is copied first because releer ends in volverAlListado, which clears elegida_. The list
// is reloaded before the message. For example, Cambiada while deleting gives kCambiadaAlBorrar,
// and NoExiste while saving gives kBorradaAlGuardar.
void CineGene::cambiadaEnOtroPuesto(Motivo m, bool borrando) {
  const QString nombre = elegida_.nombre;
  releer();
  const int n = m == Motivo::NoExiste ? (borrando ? kBorradaAlBorrar : kBorradaAlGuardar)
                                      : (borrando ? kCambiadaAlBorrar : kCambiadaAlGuardar);
  ui::mensaje(this, texto(n).arg(nombre), windowTitle(), ui::Icono::Exclamacion);
}

// Modes with a list at opening refill it. Search modes rerun the kept search, if there is one.
// Without a mode, the list stays empty.
void CineGene::releer() {
  vaciarLista();
  if (modo_ && modo_->lista != Lista::PorBusqueda)
    llenarLista();
  else if (modo_ && busqueda_)
    for (const Entrada &e : fichero_->buscar(*busqueda_).filas)
      anadirFila(e);
  Flex->setEnabled(Flex->rowCount() > 0);
  volverAlListado();
}

// The resting state: the search box empty and enabled, nothing chosen.
void CineGene::volverAlListado() {
  BtnCancelar->hide();
  BtnSalir->show();
  Text1->setEnabled(true);
  Text1->clear();
  Text3->clear();
  Text3->setEnabled(true);
  PrepararBusqueda();
  for (QToolButton *b : {BtnEliminar, BtnAceptar, BtnModificar})
    b->hide();
  BtnEliminar->setEnabled(true);
  // FilaElegida at -1 marks that nothing is chosen. BtnModificar_Click, aceptar and eliminar
  // return early on it.
  FilaElegida = -1;
  elegida_ = {};
  Text1->setFocus();
}

void CineGene::BtnAnadir_Click() {
  protegido([this] { anadir(); });
}

void CineGene::anadir() {
  if (!modo_)
    return;
  Flex->setEnabled(true);
  const Modo m = modo_->modo;
  // The second value is the class typed in Text3 for the CDU and the text of Text4 for other
  // modes. Fichero::anadir uses it only for the CDU and courses.
  const QString segundo = m == Modo::CDU ? Text3->text() : Text4->text();
  const autoridad::Resultado r = fichero_->anadir(Text1->text(), segundo);
  // On a refusal the typed text stays. The exceptions are an empty reference, which clears Text1,
  // and a CDU subject without a class, which sends focus to Text3.
  if (!r.ok()) {
    rehusar(r);
    if (r.motivo == Motivo::SinTexto) {
      Text1->clear();
      Text1->setFocus();
    } else if (r.motivo == Motivo::SinClase) {
      Text3->setFocus();
    }
    return;
  }
  // r.entrada is the row read back after the insert, so the list shows the text as stored, cut to
  // the column's size.
  anadirFila(r.entrada);
  BtnAnadir->hide();
  if (m == Modo::CDU || m == Modo::Referencias)
    Text3->hide();
  Text1->setEnabled(true);
  Text1->clear();
  Text1->setFocus();
}

void CineGene::BtnModificar_Click() {
  if (!modo_ || FilaElegida < 0)
    return;
  BtnAceptar->show();
  PrepararEdicion();
  BtnEliminar->hide();
  BtnModificar->hide();
  BtnCancelar->show();
  Text1->setEnabled(true);
  // The chosen name is selected so typing replaces it. For courses, Text4 takes Text3's place so
  // the S or N letter can be edited.
  Text2->setText(elegida_.nombre);
  Text2->selectAll();
  Text2->setEnabled(true);
  Text2->setFocus();
  if (modo_->modo == Modo::Cursos) {
    Text3->hide();
    Text4->setEnabled(true);
    Text4->show();
  }
  // Text4 is filled in every mode. aceptar always sends it, but Fichero::modificar stores it only
  // for courses and the CDU.
  Text4->setText(elegida_.codigo);
}

void CineGene::BtnAceptar_Click() {
  protegido([this] { aceptar(); });
}

void CineGene::aceptar() {
  if (!modo_ || FilaElegida < 0)
    return;
  const autoridad::Resultado r = fichero_->modificar(elegida_, Text2->text(), Text4->text());
  switch (r.motivo) {
  case Motivo::Ninguno:
    break;
  // A course letter other than S or N is reset to N with no message, and the edit stays open.
  case Motivo::LetraNoValida:
    Text4->setText(QStringLiteral("N"));
    Text4->setFocus();
    return;
  case Motivo::NoExiste:
  // An entry deleted or changed at another desk ends the edit, rereads the list and explains why.
  case Motivo::Cambiada:
    cambiadaEnOtroPuesto(r.motivo, false);
    return;
  // Other refusals, such as a duplicate name, keep the edit open with the typed text.
  default:
    rehusar(r);
    return;
  }
  // The row is rewritten in place with the values read back after the update.
  ponerFila(FilaElegida, r.entrada);
  BtnAceptar->hide();
  Text1->setEnabled(true);
  Text1->clear();
  PrepararBusqueda();
  Text1->setFocus();
  BtnCancelar->hide();
  BtnSalir->show();
  FilaElegida = -1;
  elegida_ = {};
}

void CineGene::BtnEliminar_Click() {
  protegido([this] { eliminar(); });
}

void CineGene::eliminar() {
  if (!modo_ || FilaElegida < 0)
    return;
  // The question joins message 173 with the upper-cased name and a question mark. The default
  // branch reuses it as its second line.
  const QString pregunta = texto(173) + elegida_.nombre.toUpper() + '?';
  auto noBorrar = [](std::initializer_list<QToolButton *> ocultar) {
    for (QToolButton *b : ocultar)
      b->hide();
  };
  if (ui::mensaje(this, pregunta, windowTitle(), ui::Icono::Pregunta, ui::Botones::SiNo) !=
      ui::Respuesta::Si) {
    noBorrar({BtnModificar, BtnEliminar, BtnAceptar, BtnCancelar});
    return;
  }
  // Another desk may have acted on it while the question was open: the
  // questions that follow would count another entry's documents.
  if (const Motivo m = fichero_->comoSeCargo(elegida_); m != Motivo::Ninguno) {
    cambiadaEnOtroPuesto(m, true);
    return;
  }
  const Uso uso = fichero_->uso(elegida_);
  switch (modo_->modo) {
  // A reference with linked documents needs a second confirmation, because borrar deletes its
  // links.
  case Modo::Referencias:
    if (uso.documentos > 0 && ui::mensaje(this, texto(382), windowTitle(), ui::Icono::Pregunta,
                                          ui::Botones::SiNo) != ui::Respuesta::Si) {
      noBorrar({BtnModificar, BtnEliminar, BtnCancelar, BtnAceptar});
      return;
    }
    break;
  case Modo::CDU:
    // A CDU class that documents use cannot be deleted at all.
    if (uso.documentos > 0) {
      ui::mensaje(this, texto(511) + QStringLiteral("\r\n") + texto(512), windowTitle(),
                  ui::Icono::Critico);
      noBorrar({BtnEliminar, BtnAceptar, BtnModificar});
      return;
    }
    break;
  case Modo::Cursos:
    break;
  default:
    // Name lists ask again with the mode's in-use message. On deletion, the documents get the
    // fallback code.
    if (uso.documentos > 0 &&
        ui::mensaje(this, texto(modo_->msgEnUso) + QStringLiteral("\r\n") + pregunta, windowTitle(),
                    ui::Icono::Exclamacion, ui::Botones::SiNo) != ui::Respuesta::Si)
      return;
  }

  const autoridad::Resultado r = fichero_->borrar(elegida_);
  // borrar repeats the check inside its transaction, so a change made after the recheck still ends
  // in a reread.
  if (r.motivo == Motivo::NoExiste || r.motivo == Motivo::Cambiada) {
    cambiadaEnOtroPuesto(r.motivo, true);
    return;
  }
  if (r.motivo == Motivo::EnUso) {
    // Documents got the class between the question and the deletion.
    ui::mensaje(this, texto(511) + QStringLiteral("\r\n") + texto(512), windowTitle(),
                ui::Icono::Critico);
    noBorrar({BtnEliminar, BtnAceptar, BtnModificar});
    return;
  }
  // Any other refusal, such as Protegida, returns without a message and leaves the buttons as they
  // are.
  if (!r.ok())
    return;
  Flex->removeRow(FilaElegida);
  // Deleting the last row runs the exit button's handler instead of returning to the list.
  if (Flex->rowCount() == 0) {
    BtnSalir_Click();
    return;
  }
  volverAlListado();
}

void CineGene::BtnCancelar_Click() {
  BtnCancelar->hide();
  BtnSalir->show();
  Text1->clear();
  Text3->clear();
  PrepararBusqueda();
  Text1->setEnabled(true);
  Text1->setFocus();
  // Name lists keep the delete, save and modify buttons visible. Other lists hide them.
  if (modo_ && modo_->lista != Lista::Nombres)
    for (QToolButton *b : {BtnEliminar, BtnAceptar, BtnModificar})
      b->hide();
  BtnEliminar->setEnabled(true);
  FilaElegida = -1;
  elegida_ = {};
}

void CineGene::BtnImprimir_Click() {
  // With no PDF name, the report runs into the preview window. The Resultado is passed to mostrar
  // with the window title.
  mostrar(this, imprimirLista(app_), windowTitle());
}

void CineGene::abrirReemplazo(Contexto contexto) {
  // The exit handler runs before Contexto is set. The replacement window is then opened by name
  // and works on the mode given in contexto.
  BtnSalir_Click();
  app_.estado.Contexto = contexto;
  app_.ventanas().mostrar(QStringLiteral("CambiarReferencias"));
}

void CineGene::BtnCambiarReferencias_Click() {
  abrirReemplazo(Contexto::Referencias);
}

void CineGene::BtnCambiarCDU_Click() {
  abrirReemplazo(Contexto::CDU);
}
