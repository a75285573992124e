// Reads our manifest files: one entry per asset, its head line at the start
// of a line and its drawing steps (for pictures) on the indented lines below
// it. Tokens are split on blanks; "double quotes" keep blanks (names such as
// "Cream Pour.mp3"). A head may carry a range A..B: the entry then stands for
// one asset per number, with every %d in its tokens replaced by the number.
#pragma once

#include <string>
#include <vector>

namespace gen {

struct Token {
    std::string text;
    bool quoted = false;
};

struct ManifestEntry {
    std::string file;  // where it was written, for messages
    int line = 0;
    int number = 1;  // the range number this copy stands for (1 without a range)
    std::vector<Token> head;
    std::vector<std::vector<Token>> steps;

    std::string where() const { return file + ":" + std::to_string(line); }
};

// Splits one line into tokens; a '#' token start outside quotes begins a
// comment only at the start of the line. Returns false with a message on an
// unclosed quote.
bool tokenizeLine(const std::string& line, std::vector<Token>& out, std::string& error);

// Reads a whole manifest. Problems are appended to errors as "file:line: what"
// and the faulty entries are left out.
std::vector<ManifestEntry> readManifest(const std::string& path, std::vector<std::string>& errors);

}  // namespace gen
