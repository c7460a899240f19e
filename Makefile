# make run   plays the game (a window where there is a display, else the headless pilot)
# make test  builds everything under the sanitizers and runs every test
JOBS ?= $(shell nproc)
GEN := -G Ninja

.PHONY: run test setup build-run build-test clean

setup:
	@scripts/setup

build-run: setup
	@cmake -S . -B build/run $(GEN) -DCMAKE_BUILD_TYPE=Release -DSKIMBALL_TESTS=OFF -DSKIMBALL_BENCH=OFF >/dev/null
	@cmake --build build/run -j $(JOBS) --target skimball

run: build-run
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  build/run/app/skimball $(ARGS); \
	else \
	  echo "no display: playing three runs with the headless pilot"; \
	  build/run/app/skimball --headless --autoplay 3 $(ARGS); \
	fi

build-test: setup
	@cmake -S . -B build/test $(GEN) -DCMAKE_BUILD_TYPE=Debug -DSKIMBALL_SANITIZE=ON >/dev/null
	@cmake --build build/test -j $(JOBS)

test: build-test
	@cd build/test && ctest --output-on-failure -j $(JOBS) --timeout 300

clean:
	rm -rf build
