#pragma once
// Answers every message box and prompt of the code under test, in order, and
// keeps what was shown. Message boxes and prompts take their answers from one
// queue; when it is empty a box gets OK and a prompt is cancelled. Installed
// for the life of the object. A file dialog is answered like a prompt: the
// text is the path picked.
#include "platform/ui/cuadros.h"

#include <QList>
#include <QQueue>

namespace prueba {

class Cuadros {
public:
  Cuadros() {
    ui::fijarContestador([this](const ui::Cuadro &c) {
      vistos.append(c);
      if (respuestas.isEmpty())
        return ui::Contestacion{c.pideTexto || c.pideArchivo || c.guardaArchivo
                                    ? ui::Respuesta::Cancelar
                                    : ui::Respuesta::Aceptar,
                                {}};
      return respuestas.dequeue();
    });
  }
  ~Cuadros() { ui::fijarContestador({}); }
  void responder(ui::Respuesta r, const QString &texto = {}) { respuestas.enqueue({r, texto}); }
  void teclear(const QString &texto) { respuestas.enqueue({ui::Respuesta::Aceptar, texto}); }
  QString ultimoTexto() const { return vistos.isEmpty() ? QString() : vistos.last().texto; }

  QList<ui::Cuadro> vistos;
  QQueue<ui::Contestacion> respuestas;
};

} // namespace prueba
