# Quorvane: the two commands a user needs.
#   make run   - install what is missing, build, start the editor
#   make test  - install what is missing, build, run every test
# make test SANITIZE=address,undefined builds in its own folder with those
# sanitizers and runs the same tests there.
# make install [PREFIX=/usr/local] [DESTDIR=...] installs the program, its
# data (share/quorvane), the desktop entry and the icon.
# make fuzz [FUZZ_SECONDS=60] builds the fuzz targets of tests/fuzz with clang
# in build-fuzz and runs each for that many seconds (a tool, not a test);
# new inputs go to build-fuzz/corpus/<target>, faults to build-fuzz/crashes.
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= 2
SANITIZE ?=
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local

# ccache, when installed, makes rebuilds in fresh folders cheap.
CCACHE := $(shell command -v ccache 2>/dev/null)
ifneq ($(CCACHE),)
CMAKE_LAUNCHER := -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE)
endif

ifeq ($(SANITIZE),)
BUILD_DIR ?= build
CMAKE_EXTRA :=
else
BUILD_DIR ?= build-sanitize
CMAKE_EXTRA := -DQV_SANITIZE=$(SANITIZE)
# The browser engine's own code trips the sized-delete check; ours is checked
# by everything else.
export ASAN_OPTIONS ?= detect_leaks=0:abort_on_error=1:new_delete_type_mismatch=0
export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1
endif

.PHONY: all deps configure build run test install bench fuzz clean

all: build

deps:
	@bash scripts/deps.sh

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_LAUNCHER) $(CMAKE_EXTRA); \
	fi

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

run: build
	./$(BUILD_DIR)/src/quorvane $(ARGS)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

# DESTDIR (from the command line or the environment) reaches cmake --install
# through the environment, as it does for any Linux package build.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

bench: build
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/bench/bench_paralist $(BENCH_ARGS)
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/bench/bench_editor $(BENCH_ARGS)
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/bench/bench_libraries $(BENCH_ARGS)
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/bench/bench_wizards $(BENCH_ARGS)
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/bench/bench_macros $(BENCH_ARGS)
	QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu ./$(BUILD_DIR)/bench/bench_imagemap $(BENCH_ARGS)
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/bench/bench_spell $(BENCH_ARGS)
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/bench/bench_preview $(BENCH_ARGS)
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/bench/bench_recovery $(BENCH_ARGS)

FUZZ_DIR ?= build-fuzz

fuzz:
	@bash scripts/deps.sh fuzz
	@if [ ! -f $(FUZZ_DIR)/build.ninja ]; then \
	  cmake -S tests/fuzz -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_LAUNCHER); \
	fi
	cmake --build $(FUZZ_DIR) -j$(JOBS)
	@mkdir -p $(FUZZ_DIR)/crashes; status=0; \
	for t in $$(tr ';' ' ' < $(FUZZ_DIR)/targets.txt); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$t; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ./$(FUZZ_DIR)/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_DIR)/crashes/$$t- \
	    $(FUZZ_DIR)/corpus/$$t tests/fuzz/corpus/$$t || status=1; \
	done; exit $$status

clean:
	rm -rf build build-sanitize build-fuzz
