// Runs a fuzz target without libFuzzer, so that gcc builds and CI runs it:
// a fixed-seed pass of generated inputs, or the files named on the command
// line. Usage:
//   fuzz-NAME [iterations [seed]]    generated inputs (default 2000, seed 1)
//   fuzz-NAME FILE...                replay inputs, e.g. a crash found before
// A longer run is the same command with more iterations and another seed,
// for example `build/tests/fuzz/fuzz-time-code 5000000 $RANDOM`; with clang
// and -DVANTREL_LIBFUZZER=ON the targets are real libFuzzer programs:
// `build/tests/fuzz/fuzz-ini -max_total_time=600`.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Pieces the parsers care about, so that random inputs reach past the
// first check.
const char* const kTokens[] = {
    ":",  "::", "$",    "0x",         "0X", "e",      "E",          "-",        "+",
    ".",  ",",  " ",    "\t",         "\n", "\r\n",   "\r",         "[",        "]",
    "=",  "\"", "'",    ";",          "\\", "\0",     "1e300",      "7FFFFFFF", "2147483648",
    "9",  "00", "1000", "1001",       "-1", "[Main]", "Para=",      "Sort=1",   "List=0",
    "0=", "1=", "cmd=", "ReadOnly=1", "-y", "-i",     "/tmp/x.mp4", "Caption=", "Value=",
};

std::string Generate(std::mt19937& random) {
    std::string input;
    const int pieces = std::uniform_int_distribution<int>(0, 40)(random);
    for (int i = 0; i < pieces; ++i) {
        if (random() % 3 == 0) {
            input += char(random() % 256);
        } else {
            const auto& token = kTokens[random() % std::size(kTokens)];
            input += token[0] == '\0' ? std::string(1, '\0') : std::string(token);
        }
    }
    return input;
}

int Run(const std::string& input) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]).find_first_not_of("0123456789") != std::string::npos) {
        for (int i = 1; i < argc; ++i) {
            std::ifstream file(argv[i], std::ios::binary);
            Run(std::string(std::istreambuf_iterator<char>(file), {}));
        }
        return 0;
    }
    const long iterations = argc > 1 ? std::atol(argv[1]) : 2000;
    std::mt19937 random(argc > 2 ? unsigned(std::atol(argv[2])) : 1u);
    for (long i = 0; i < iterations; ++i) Run(Generate(random));
    std::printf("%ld inputs, no fault\n", iterations);
    return 0;
}
