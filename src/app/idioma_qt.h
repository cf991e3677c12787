#pragma once
// Qt's own texts (standard buttons, print, printer and file dialogs) follow
// the interface language: set at start and after every change of language.
class Aplicacion;

void traducirQt(const Aplicacion &app);
