// Checks a run report against expectations given on the command line:
//   routes_check REPORT.json [--scene-sequence A,B,C] [--sound-played F] ...
// Exit 0 when every expectation holds, 1 when one fails (each failure on
// its own line), 2 for a bad command line or an unreadable report.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/Json.h"
#include "desktop/ReportCheck.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: routes_check REPORT.json [expectations...]\n");
        return 2;
    }
    const std::string path = argv[1];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "routes_check: cannot read the report '%s'\n", path.c_str());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const desk::JsonValue report = desk::JsonValue::parse(text.str(), error);
    if (!error.empty()) {
        std::fprintf(stderr, "routes_check: '%s' is not valid JSON: %s\n", path.c_str(), error.c_str());
        return 2;
    }

    const std::vector<std::string> expectations(argv + 2, argv + argc);
    const desk::ReportCheckResult result = desk::checkReport(report, expectations);
    if (!result.usageError.empty()) {
        std::fprintf(stderr, "routes_check: %s\n", result.usageError.c_str());
        return 2;
    }
    for (const std::string& f : result.failures)
        std::fprintf(stderr, "routes_check: %s: %s\n", path.c_str(), f.c_str());
    if (!result.ok()) return 1;
    std::printf("routes_check: %s: every expectation holds\n", path.c_str());
    return 0;
}
