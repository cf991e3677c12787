# make run   install what is missing, build, start the program on the library in CARPETA
#            (~/norvi32 unless set; made when missing), outside the build folder. A library
#            an older `make run` made in $(BUILD)/programa stays in use there, and it says so.
# make mover take that library, every file of it, to CARPETA, which must be missing or
#            empty; with the program closed on every desk
# make clean delete $(BUILD); fails, deleting nothing, while a library lives in it, and says where
# make test  install what is missing, build, run every test (fails when any fails or none ran);
#            a warning in the project's own code stops the build
# make bench install what is missing, build the benchmarks alone and run each: every goal
#            beside its ratio (median and minimum of interleaved rounds)
# make fuzz  install clang when missing, build the fuzz targets in $(FUZZ_BUILD) and run each
#            for FUZZ_SEGUNDOS seconds; a crash is left in $(FUZZ_BUILD)/hallazgos/. Once
#            mended, copy it into tests/fuzz/corpus/<target>/, which `make test` replays.
#            Then the damage campaign runs new seeds for FUZZ_SEGUNDOS seconds too
#            (CAMPANA_HILOS at once); each failing seed goes to
#            $(FUZZ_BUILD)/hallazgos/campana.txt. Once mended, add it to
#            tests/app/campana/semillas.txt, which `make test` replays.
# make ubsan build with the undefined-behaviour sanitizer in $(UBSAN_BUILD) and run the test
#            executables of UBSAN_PRUEBAS (every one by default; UBSAN_PRUEBAS="db app" runs
#            those two); the first finding fails the run. `make test` is not affected.
BUILD   ?= build
JOBS    ?= $(shell nproc)
PAQUETES = cmake g++ ninja-build pkg-config qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n \
           fonts-dejavu-core libfontconfig-dev libsqlcipher-dev libssl-dev sqlcipher sqlite3 libzint-dev \
           libcurl4-openssl-dev libsodium-dev libgtest-dev libbenchmark-dev \
           python3-aiosmtpd poppler-utils zbar-tools clang-format
# The school's library that `make run` opens: databases, norvi32.ini with the only copy of
# their keys, photos and covers. Never under $(BUILD), which `make clean` deletes.
CARPETA ?= $(HOME)/norvi32
PROGRAMA = $(BUILD)/programa
# The names only a library's files have (the databases, the keys file, and what a first
# start or a repair leaves beside them), never a build's.
BIBLIOTECA = \( -name 'QNT.MDB*' -o -name 'usuarios.mdb*' -o -name 'norvi32.ini*' \)
FUZZ_BUILD     ?= build-fuzz
FUZZ_SEGUNDOS  ?= 180
FUZZ_OBJETIVOS ?= plantilla formula ajustes like
CAMPANA_HILOS  ?= $(shell n=$$(($$(nproc) / 2)); [ $$n -ge 1 ] && echo $$n || echo 1)
PAQUETES_FUZZ   = clang libclang-rt-dev
UBSAN_BUILD    ?= build-ubsan
# Every test executable: the folders whose CMakeLists.txt declares one, the
# rules tests a folder builds apart (REGLAS: pruebas_<folder>_reglas), the
# replay of the fuzz corpus (tests/fuzz) and the tree's own checks.
CMAKE_PRUEBAS   = $(wildcard tests/*/CMakeLists.txt tests/*/*/CMakeLists.txt)
UBSAN_PRUEBAS  ?= $(sort estructura fuzz \
                    $(shell sed -n 's/^norvi_pruebas.pruebas_\([a-z_]*\).*/\1/p' $(CMAKE_PRUEBAS)) \
                    $(shell for f in $(CMAKE_PRUEBAS); do grep -q '^ *REGLAS ' $$f && \
                      sed -n 's/^norvi_pruebas.pruebas_\([a-z_]*\).*/\1_reglas/p' $$f; done))

.PHONY: run test build deps bench clean mover fuzz ubsan

deps:
	@falta=""; for p in $(PAQUETES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || falta="$$falta $$p"; \
	done; \
	if [ -n "$$falta" ]; then \
	  echo "Instalando:$$falta"; \
	  SUDO=""; [ "$$(id -u)" -ne 0 ] && SUDO=sudo; \
	  $$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	  $$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$falta; \
	fi

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVI_WERROR=ON

# A build folder configured before, or by hand, is held to -Werror too.
build: deps $(BUILD)/build.ninja
	@grep -q '^NORVI_WERROR:BOOL=ON$$' $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) -DNORVI_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -n "$$(find $(PROGRAMA) -maxdepth 1 $(BIBLIOTECA) -print -quit 2>/dev/null)" ]; then \
	  echo "Biblioteca: $(PROGRAMA), la que hizo un make run anterior; se sigue usando allí."; \
	  echo "make clean no la borra; make mover la lleva a $(CARPETA)."; \
	  exec $(PROGRAMA)/norvi32 --carpeta "$$(cd $(PROGRAMA) && pwd)"; \
	fi; \
	[ -n "$(CARPETA)" ] || { echo "CARPETA está vacía: nombra la carpeta de la biblioteca."; exit 1; }; \
	mkdir -p "$(CARPETA)" && carpeta="$$(cd "$(CARPETA)" && pwd)" && \
	echo "Biblioteca: $$carpeta" && exec $(PROGRAMA)/norvi32 --carpeta "$$carpeta"

# The copy is whole in its new place before anything leaves $(PROGRAMA), and
# the files that make that folder a library leave it first: a stop at any point
# leaves one whole library where the next `make run` looks. The executable stays;
# the next build puts its templates and help pages back.
mover:
	@set -e; p=$(PROGRAMA); \
	[ -n "$$(find $$p -maxdepth 1 $(BIBLIOTECA) -print -quit 2>/dev/null)" ] || \
	  { echo "No hay ninguna biblioteca en $$p."; exit 1; }; \
	[ -n "$(CARPETA)" ] || { echo "CARPETA está vacía: nombra la carpeta de destino."; exit 1; }; \
	destino=$$(realpath -m "$(CARPETA)"); \
	if [ -e "$$destino" ] && [ -n "$$(ls -A "$$destino")" ]; then \
	  echo "No se mueve nada: $$destino no está vacía."; exit 1; fi; \
	exec 9>>$$p/QNT.lck; flock -xn 9 || \
	  { echo "No se mueve nada: el programa está abierto sobre $$p en algún puesto."; exit 1; }; \
	mkdir -p "$$destino"; \
	copia=$$(mktemp -d "$$destino.XXXXXX"); trap 'rm -rf "$$copia"' EXIT; \
	cp -a $$p/. "$$copia"; rm -f "$$copia/norvi32" "$$copia/QNT.lck"; \
	mv -T "$$copia" "$$destino"; trap - EXIT; \
	find $$p -maxdepth 1 $(BIBLIOTECA) -exec rm -f {} +; \
	find $$p -mindepth 1 -maxdepth 1 ! -name norvi32 -exec rm -rf {} +; \
	echo "Biblioteca movida de $$p a $$destino; make run la usa allí."

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j $(JOBS)

$(FUZZ_BUILD)/build.ninja: | deps
	@$(MAKE) --no-print-directory deps PAQUETES="$(PAQUETES_FUZZ)"
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DNORVI_FUZZ=ON

fuzz: deps $(FUZZ_BUILD)/build.ninja $(BUILD)/build.ninja
	@$(MAKE) --no-print-directory deps PAQUETES="$(PAQUETES_FUZZ)"
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_OBJETIVOS))
	@mkdir -p $(FUZZ_BUILD)/hallazgos
	@for o in $(FUZZ_OBJETIVOS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$o; \
	  echo "== fuzz_$$o, $(FUZZ_SEGUNDOS) s"; \
	  QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$(CURDIR)/tests/fuzz/fugas.supp \
	    $(FUZZ_BUILD)/fuzz/fuzz_$$o -max_total_time=$(FUZZ_SEGUNDOS) \
	    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/hallazgos/$$o- \
	    $(FUZZ_BUILD)/corpus/$$o tests/fuzz/corpus/$$o || exit 1; \
	done
	cmake --build $(BUILD) -j $(JOBS) --target campana_danos
	@echo "== campana_danos, $(FUZZ_SEGUNDOS) s"
	QT_QPA_PLATFORM=offscreen $(BUILD)/pruebas/campana_danos --segundos $(FUZZ_SEGUNDOS) \
	  --hilos $(CAMPANA_HILOS) --fallos $(FUZZ_BUILD)/hallazgos/campana.txt

$(UBSAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(UBSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVI_UBSAN=ON

ubsan: deps $(UBSAN_BUILD)/build.ninja
	cmake --build $(UBSAN_BUILD) -j $(JOBS) --target norvi_recursos $(addprefix pruebas_,$(UBSAN_PRUEBAS))
	@for p in $(UBSAN_PRUEBAS); do \
	  echo "== pruebas_$$p under UBSan"; \
	  QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    $(UBSAN_BUILD)/pruebas/pruebas_$$p --gtest_brief=1 || exit 1; \
	done

# Builds the benchmarks alone (not the tests), then runs each; the folder also
# holds CMake's own (*_autogen). A benchmark fails when its two sides differ.
bench: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target bancos
	@for b in $(BUILD)/bench/bench_*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then QT_QPA_PLATFORM=offscreen "$$b" || exit 1; fi; \
	done

clean:
	@hay="$$(find $(BUILD) $(BIBLIOTECA) -printf '%h\n' 2>/dev/null | sort -u)"; \
	if [ -n "$$hay" ]; then \
	  echo "No se borra $(BUILD): guarda la biblioteca de un centro en"; \
	  echo "$$hay" | sed 's/^/  /'; \
	  echo "Con el programa cerrado en todos los puestos, make mover lleva la de"; \
	  echo "$(PROGRAMA) a $(CARPETA); otra, muévela entera a mano."; \
	  exit 1; \
	fi
	rm -rf $(BUILD)
