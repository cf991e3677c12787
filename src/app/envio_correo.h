#pragma once
// What the mail layer needs from this installation, and what its failures
// say to the user.
#include "app/nucleo.h"
#include "platform/correo/envio.h"

// The installation's own trusted certificate, when it names one.
correo::Opciones opcionesCorreo(const Nucleo &app);

// Why a mail was not sent, in the interface language (messages 783-786; a
// refusal is followed by the server's reply). Empty for a mail that was sent.
QString textoFalloCorreo(const Nucleo &app, const correo::Resultado &r);
