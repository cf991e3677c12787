#!/usr/bin/env bash
# A school's library never lives where the Makefile deletes: `make run` opens
# one outside the build folder, and keeps using one an older `make run` made in
# build/programa; `make mover` takes that one out whole; `make clean` leaves a
# build folder that holds one. Every case runs on build folders and a home of
# its own under a temporary folder (never the tree's build/), with a stand-in
# executable that prints how it was started. Usage: make_biblioteca.sh ROOT
set -euo pipefail
raiz=$1
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
casa=$t/casa
fallo() {
  echo "FALLO: $*" >&2
  exit 1
}
# make of the tree on build folder $b; `-o build`: the stand-in is the build.
hacer() {
  env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make --no-print-directory -C "$raiz" -o build \
    BUILD="$b" HOME="$casa" "$@" 2>&1
}
nuevo_build() {
  b=$t/$1
  mkdir -p "$b/programa"
  printf '#!/bin/sh\necho "norvi32 $*"\n' >"$b/programa/norvi32"
  chmod +x "$b/programa/norvi32"
}
# A library as a first start and a repair leave it, beside the build's own files.
biblioteca() {
  local c=$1
  mkdir -p "$c/Socios" "$c/ayuda/es"
  for f in QNT.MDB usuarios.mdb QNT.MDB.danada-20260105-093000 QNT.MDB-reparada datos.rpt \
    Socios/7.jpg ayuda/es/index.html; do
    echo "$f" >"$c/$f"
  done
  echo claves >"$c/norvi32.ini"
  chmod 600 "$c/norvi32.ini"
}

# A build folder without a library: run opens the home's folder, made then;
# clean deletes the build folder.
nuevo_build limpio
s=$(hacer run) || fallo "run: $s"
[[ $s == *"norvi32 --carpeta $casa/norvi32"* ]] || fallo "run no abre $casa/norvi32: $s"
[[ -d $casa/norvi32 ]] || fallo "run no crea $casa/norvi32"
s=$(hacer run CARPETA="$t/otra") || fallo "run: $s"
[[ $s == *"norvi32 --carpeta $t/otra"* ]] || fallo "run no abre CARPETA: $s"
s=$(hacer clean) || fallo "clean de un build sin biblioteca: $s"
[[ ! -e $b ]] || fallo "clean deja $b"

# A library anywhere in the build folder stops clean, which names its folder.
for donde in programa otra/carpeta; do
  nuevo_build "con_$(basename "$donde")"
  mkdir -p "$b/$donde"
  echo x >"$b/$donde/usuarios.mdb"
  if s=$(hacer clean); then fallo "clean borra una biblioteca en $donde: $s"; fi
  [[ -f $b/$donde/usuarios.mdb && -x $b/programa/norvi32 ]] || fallo "clean borra algo de $b"
  [[ $s == *"$b/$donde"* && $s == *"make mover"* ]] || fallo "clean no dice dónde: $s"
done

# The library an older run left in build/programa: run keeps using it and
# says so; clean leaves it.
nuevo_build viejo
biblioteca "$b/programa"
cp -a "$b/programa" "$t/original"
s=$(hacer run) || fallo "run: $s"
[[ $s == *"norvi32 --carpeta $b/programa"* && $s == *"make mover"* ]] ||
  fallo "run no sigue con la biblioteca de build/programa: $s"
if s=$(hacer clean); then fallo "clean borra build/programa: $s"; fi
diff -r "$t/original" "$b/programa" || fallo "clean cambia build/programa"

# mover refuses a folder that is not empty, and a library open on a desk.
mkdir -p "$t/llena" && echo x >"$t/llena/notas.txt"
if s=$(hacer mover CARPETA="$t/llena"); then fallo "mover sobre una carpeta llena: $s"; fi
exec 8>>"$b/programa/QNT.lck"
flock -s 8
if s=$(hacer mover); then fallo "mover con el programa abierto: $s"; fi
exec 8>&-
rm "$b/programa/QNT.lck"
diff -r "$t/original" "$b/programa" || fallo "un mover rechazado cambia build/programa"

# mover takes every file, the keys file with its mode; then run opens it there
# and clean deletes the build folder.
s=$(hacer mover) || fallo "mover: $s"
diff -r -x norvi32 "$t/original" "$casa/norvi32" || fallo "mover no lleva cada archivo"
[[ $(stat -c %a "$casa/norvi32/norvi32.ini") == 600 ]] || fallo "mover cambia el modo de norvi32.ini"
[[ $(ls -A "$b/programa") == norvi32 && ! -e $casa/norvi32/norvi32 ]] ||
  fallo "mover deja: $(ls -A "$b/programa")"
s=$(hacer run) || fallo "run: $s"
[[ $s == *"norvi32 --carpeta $casa/norvi32"* ]] || fallo "run tras mover: $s"
if s=$(hacer mover); then fallo "mover sin biblioteca: $s"; fi
hacer clean >/dev/null || fallo "clean tras mover"
[[ ! -e $b ]] || fallo "clean tras mover deja $b"
