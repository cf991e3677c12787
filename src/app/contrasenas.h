#pragma once
// Stored secrets are one-way salted hashes (Argon2id), never the secret.
#include <QString>

namespace contrasena {

// The stored form; it starts with "$argon2" and is longer than any key a user
// types, so it can never be taken for a plain value.
QString hash(const QString &secreto);
bool esHash(const QString &guardada);
// A stored value that is not a hash is a plain value (a file written before
// hashing existed), compared as text (surrounding blanks removed when
// `recortar`).
bool verificar(const QString &tecleada, const QString &guardada, bool recortar = false);

// The one length limit of every password box.
inline constexpr int kLongitudMaxima = 64;
// The access key is shorter: every box that takes it stops at the same
// character, so the key typed is the key kept.
inline constexpr int kLongitudClaveAcceso = 10;
// The one form of the access key wherever it is typed, pasted, stored or
// compared: its first kLongitudClaveAcceso characters, letters a to z in
// capitals as every key box shows them, without surrounding blanks.
QString claveAcceso(const QString &tecleada);
// Whether the typed key opens the stored one: a hash, or a plain value (an
// older file's), compared in that form. A hash of a key saved in small
// letters (pasted into the settings before pasting turned them into
// capitals) is opened by the same key, which the prompt shows in capitals.
bool claveAccesoCorrecta(const QString &tecleada, const QString &guardada);

// Tests run with the smallest cost the library allows.
void usarCosteMinimo(bool si);

} // namespace contrasena
