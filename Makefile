# make run   plays the game (a window where there is a display, else the headless pilot)
# make test  builds everything under the sanitizers and runs every test
# make reliability  the long crash, soak, leak and Android-fault runs
# make bench        the benchmarks, in a release build
JOBS ?= $(shell nproc)
GEN := -G Ninja
# Emscripten's optimiser needs Debian's acorn module.
WEB_ENV := NODE_PATH=/usr/share/nodejs
BIND ?= 127.0.0.1
PORT ?= 8080

.PHONY: format web serve-web build-web web-test-deps run test setup build-run build-test build-fuzz fuzz clean build-reliability reliability bench

setup:
	@scripts/setup

build-run: setup
	@cmake -S . -B build/run $(GEN) -DCMAKE_BUILD_TYPE=Release -DSKIMBALL_TESTS=OFF -DSKIMBALL_BENCH=OFF >/dev/null
	@cmake --build build/run -j $(JOBS) --target skimball

run: build-run
	@scripts/run build/run/app/skimball $(ARGS)

build-test: setup
	@cmake -S . -B build/test $(GEN) -DCMAKE_BUILD_TYPE=Debug -DSKIMBALL_SANITIZE=ON >/dev/null
	@cmake --build build/test -j $(JOBS)

# The release build too: make run builds it, and -O3 warns where a debug build does not.
test: build-test build-fuzz build-web build-run web-test-deps
	@scripts/check-format
	@cd build/test && ctest --output-on-failure -j $(JOBS) --timeout 300
	@cd build/fuzz && ctest --output-on-failure -j $(JOBS) -L reliability

# The fuzz targets need clang's libFuzzer; make test runs each for a few seconds.
build-fuzz: setup
	@cmake -S . -B build/fuzz $(GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DSKIMBALL_FUZZ=ON -DSKIMBALL_SDL=OFF -DSKIMBALL_BENCH=OFF >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target fuzz_targets

# A long local fuzz run of one target: make fuzz TARGET=word_filter SECONDS=600
fuzz: build-fuzz
	@mkdir -p build/fuzz/long_$(TARGET)
	build/fuzz/tests/reliability/fuzz_$(TARGET) $$(cat build/fuzz/tests/reliability/fuzz_$(TARGET).flags) \
	  -max_total_time=$(or $(SECONDS),600) build/fuzz/long_$(TARGET) tests/reliability/corpus/$(TARGET)

# The long reliability runs (make test runs a short version of each): 100 SIGKILLs with the
# preference journal checked after each, a 2000-run soak with resident memory every 100 runs that
# may grow at most 512 kB after the first sample, a 20-run leak check of the sanitizer build, and
# the simulated channel's faults, 300 runs on a tmpfs with 256 KiB to 6 MiB free, and 200 runs in
# one browser page with its memory sampled. One alone:
# scripts/reliability kills|soak|leaks|faults|fulldisk|web (see scripts/reliability --help).
build-reliability: setup
	@cmake -S . -B build/reliability $(GEN) -DCMAKE_BUILD_TYPE=Release -DSKIMBALL_SDL=OFF -DSKIMBALL_BENCH=OFF >/dev/null
	@cmake --build build/reliability -j $(JOBS) --target skimball prefs_journal_check

reliability: build-reliability build-test build-web web-test-deps
	scripts/reliability all --build build/reliability --asan-build build/test --max-growth-kb 512

bench: setup
	@cmake -S . -B build/bench $(GEN) -DCMAKE_BUILD_TYPE=Release -DSKIMBALL_TESTS=OFF >/dev/null
	@cmake --build build/bench -j $(JOBS) --target game_bench filter_bench prefs_bench empty_gl_start quad_floor skimball
	build/bench/bench/game_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
	  --benchmark_out=build/bench/game_bench.json --benchmark_out_format=json
	build/bench/bench/filter_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
	  --benchmark_out=build/bench/filter_bench.json --benchmark_out_format=json
	build/bench/bench/prefs_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
	@python3 bench/ratios.py build/bench/game_bench.json build/bench/filter_bench.json
	-@python3 bench/startup.py --empty build/bench/bench/empty_gl_start --game build/bench/app/skimball
	-@python3 bench/startup.py --empty build/bench/bench/empty_gl_start --game build/bench/app/skimball --returning
	-@python3 bench/startup.py --empty build/bench/bench/empty_gl_start --game build/bench/app/skimball --window
	-@python3 bench/startup.py --empty build/bench/bench/empty_gl_start --game build/bench/app/skimball --window --returning
	-@python3 bench/frames.py --game build/bench/app/skimball --floor build/bench/bench/quad_floor --runs 3
	-@python3 bench/frames.py --game build/bench/app/skimball --floor build/bench/bench/quad_floor --one-thread --runs 3
	-@python3 bench/frames.py --menu --game build/bench/app/skimball --runs 3

# The browser build in build/web (Emscripten): index.html, skimball.js, .wasm and .data, the
# sounds as MP3, the service worker and the manifest, each beside its .br and .gz.
build-web: setup
	@$(WEB_ENV) emcmake cmake -S . -B build/web $(GEN) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@$(WEB_ENV) cmake --build build/web -j $(JOBS) --target skimball skimball_page

web: build-web
	@echo "web: build/web/index.html is ready; make serve-web serves it on http://$(BIND):$(PORT)/"

# make serve-web BIND=0.0.0.0 to reach it from a phone on the same network.
serve-web: build-web
	@scripts/serve-web --bind $(BIND) --port $(PORT)

# The browser test's driver (puppeteer-core, pinned in web/package-lock.json; it uses Debian's chromium).
web-test-deps: setup
	@if [ ! -f web/node_modules/.package-lock.json ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then \
	  cd web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error; \
	fi

clean:
	rm -rf build

# Lays out every C++ file as .clang-format says.
# Lays every C++ file out as .clang-format says; make test fails while one strays.
format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i
