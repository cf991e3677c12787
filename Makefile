# make run   install what is missing, build, start the program
# make test  install what is missing, build, run every test (fails when any fails or none ran)
BUILD   ?= build
JOBS    ?= $(shell nproc)
PAQUETES = cmake g++ ninja-build pkg-config qt6-base-dev qt6-tools-dev qt6-l10n-tools \
           fonts-dejavu-core libsqlcipher-dev sqlcipher sqlite3 libzint-dev \
           libcurl4-openssl-dev libsodium-dev libgtest-dev libbenchmark-dev \
           python3-aiosmtpd poppler-utils

.PHONY: run test build deps bench clean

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
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/programa/norvi32

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j $(JOBS)

# Only the benchmark executables: the folder also holds CMake's own (*_autogen).
bench: build
	@for b in $(BUILD)/bench/bench_*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then QT_QPA_PLATFORM=offscreen "$$b" || exit 1; fi; \
	done

clean:
	rm -rf $(BUILD)
