# make run    install what building and running need, build, and start the program
# make test   the same plus the test tools, build, and run every test headless
# make sanitize   the tests again, built with AddressSanitizer and UBSan
# make bench  the benchmarks (ZANTORIN_TICKS=15 make bench: a short tick-lag sample;
#             ZANTORIN_STARTUP_RUNS=5 ZANTORIN_STARTUP_ROUNDS=1: a short start-up sample)
# make fuzz   the libFuzzer targets, built with clang, FUZZ_SECONDS (60) each
# make format apply .clang-format to the sources
# make format-check  fail, naming each line, where a source is not laid out as make format would
# make package  the Debian package zantorin_<version>_<arch>.deb, in $(BUILD), checked by lintian
#               and, as root, installed into a fresh root and purged again
# make screenshot  the README's pictures: the main window in a light and a dark theme, the phone list
#
# Every build here has warnings as errors, and $(BUILD) is configured with the tests as
# well, and the benchmarks once make test or make bench has configured it; make run builds
# the program alone, and so does a plain `cmake -S . -B build`.

BUILD ?= build
SAN_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
FUZZ_SECONDS ?= 60
# The release the sources are laid out with: another one lays some lines out otherwise.
CLANG_FORMAT ?= clang-format-14
DEV_FLAGS = -DZANTORIN_WERROR=ON -DBUILD_TESTING=ON

.PHONY: run test sanitize bench fuzz build format format-check screenshot package deb

# Configures and builds $(BUILD), with any further CMake flags given (and, second, the
# targets to build when not all); each target first installs the packages its job needs.
define build_tree
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(DEV_FLAGS) $(1)
	cmake --build $(BUILD) -j $(JOBS) $(2)
endef

# Running needs the program, not the tests beside it.
build:
	scripts/deps.sh run
	$(call build_tree,,--target zantorin)

run: build
	./$(BUILD)/bin/zantorin

test:
	scripts/deps.sh test
	$(call build_tree,-DZANTORIN_BENCH=ON)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

sanitize:
	scripts/deps.sh test
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZANTORIN_SANITIZE=ON $(DEV_FLAGS) \
	    -DZANTORIN_BENCH=OFF
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && QT_QPA_PLATFORM=offscreen \
	    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --output-on-failure -j $(JOBS)

bench:
	scripts/deps.sh test
	$(call build_tree,-DZANTORIN_BENCH=ON)
	for b in $(BUILD)/bench/bench_*; do \
	    if [ -f "$$b" ] && [ -x "$$b" ]; then QT_QPA_PLATFORM=offscreen "$$b" || exit 1; fi; \
	done

fuzz:
	JOBS=$(JOBS) scripts/fuzz.sh $(FUZZ_SECONDS)

screenshot: build
	scripts/deps.sh screenshot
	scripts/screenshot.sh $(BUILD)/bin/zantorin docs/main-window.png docs/phone-list.png \
	    docs/main-window-dark.png

package:
	scripts/deps.sh package
	$(call build_tree)
	cd $(BUILD) && cpack -G DEB
	scripts/lintian.sh $(BUILD)
	if [ "$$(id -u)" -eq 0 ]; then scripts/package-install-check.sh $(BUILD); fi

deb: package

format:
	scripts/deps.sh format
	$(CLANG_FORMAT) -i $$(git ls-files '*.cpp' '*.h')

format-check:
	scripts/deps.sh format
	$(CLANG_FORMAT) --dry-run -Werror $$(git ls-files '*.cpp' '*.h')
