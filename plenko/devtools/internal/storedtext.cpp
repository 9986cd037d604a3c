#include "plenko/devtools/internal/storedtext.h"

#include "plenko/base/internal/hexdigit.h"

namespace plenko {

std::string escapeStoredText(const std::string& text)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string word;
    word.reserve(text.size());
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == '%' || byte <= ' ' || byte == 0x7F) {
            word += '%';
            word += kDigits[byte >> 4];
            word += kDigits[byte & 0xF];
        } else {
            word += c;
        }
    }
    return word;
}

bool unescapeStoredText(const std::string& word, std::string& text)
{
    text.clear();
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            text += word[i];
            continue;
        }
        const int high = i + 1 < word.size() ? hexDigit(word[i + 1]) : -1;
        const int low = i + 2 < word.size() ? hexDigit(word[i + 2]) : -1;
        if (high < 0 || low < 0)
            return false;
        text += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

} // namespace plenko
