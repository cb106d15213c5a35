/*
 * Splits text into words or directory entries in one pass from left to right, with no escapes and
 * no error result.
 */
#include "platform/command_words.h"

namespace zevra {

std::vector<std::string> split_command_words(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    bool quoted = false;
    for (char c : line) {
        // Quotes switch the mode without ending the word, so A"B C"D is the single word AB CD. A
        // quote left open runs to the end of the line.
        if (c == '"') {
            quoted = !quoted;
            in_word = true;  // "" is an empty word of its own
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (in_word) words.push_back(std::move(word));
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word) words.push_back(std::move(word));
    return words;
}

std::vector<std::string> split_dir_list(std::string_view list, const char* separators) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    // "a::b" gives a and b; the last step sets start past the size, which ends the loop.
    while (start <= list.size()) {
        std::size_t end = list.find_first_of(separators, start);
        if (end == std::string_view::npos) end = list.size();
        if (end > start) entries.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

}  // namespace zevra
