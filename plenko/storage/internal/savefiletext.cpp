#include "plenko/storage/internal/savefiletext.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "plenko/base/internal/regularfile.h"

namespace plenko {

namespace {

// How many zero bytes follow the content handed to TinyXML (see
// parseSaveText).
constexpr std::size_t kStepPadding = 4;

// A store of scores and settings is kilobytes; TinyXML holds a document of
// many times its file's size, so a file beyond this is not read at all.
constexpr std::size_t kMaxSaveBytes = 64u << 20;

// The bytes with their line ends made "\n", as TinyXML's LoadFile folds them.
std::string foldLineEnds(const std::string& raw)
{
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\r')
            text.push_back(raw[i]);
        else if (i + 1 >= raw.size() || raw[i + 1] != '\n')
            text.push_back('\n');
    }
    return text;
}

} // namespace

bool readSaveFile(const std::string& path, std::string& content, std::string* error)
{
    return readRegularFile(path, kMaxSaveBytes, content, error);
}

std::string parseSaveText(const std::string& content, TiXmlDocument& document)
{
    // TinyXML 2.6 steps over a UTF-8 lead byte and the continuation bytes it
    // announces without looking for the end of its buffer: bytes that end
    // inside a character (or its left-overs after line ends were folded)
    // make it parse on past the buffer. Zero bytes after the content stop it
    // inside (a step is at most four bytes) and end the parse where it ended
    // anyway.
    std::string text = foldLineEnds(content);
    const std::size_t length = text.size();
    text.append(kStepPadding, '\0');
    // Parse, not LoadFile: TinyXML stops without an error at the first thing
    // that does not start a node (plain text, a zero byte) and calls a file
    // empty when that comes first; only Parse tells where it stopped, so
    // what follows can be checked too. An empty file, or one of white space
    // only, is an empty store (after clearAll).
    const char* stopped = document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    char reason[256];
    if (document.Error() && document.ErrorId() != TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY) {
        std::snprintf(reason, sizeof reason, "%s at line %d", document.ErrorDesc(), document.ErrorRow());
        return reason;
    }
    // Null with no error comes back both for text that starts with no node
    // (nothing was read) and for a document whose last element ends where
    // the text ends (it was read whole); what was read tells them apart.
    std::size_t from = stopped ? static_cast<std::size_t>(stopped - text.c_str()) : document.FirstChild() ? length : 0;
    std::size_t rest = text.find_first_not_of(" \t\n", from);
    if (rest == std::string::npos || rest >= length)
        return "";
    long line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(rest), '\n');
    std::snprintf(reason, sizeof reason, "text that is no element at line %ld", line);
    return reason;
}

bool printSaveDocument(const TiXmlDocument& document, std::string& text)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    if (!memory)
        return false;
    document.SaveFile(memory);
    std::fclose(memory);
    text.assign(buffer, size);
    std::free(buffer);
    return true;
}

} // namespace plenko
